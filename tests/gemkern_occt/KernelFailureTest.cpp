// A failure inside the geometry library leaves the kernel as its fallback
// result and a message in the system's words: the library's own texts name
// its classes and routines, which tell a user nothing.

#include "Occt.h"

#include <Standard_RangeError.hxx>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(KernelFailure, IsToldInTheSystemsWordsWhateverTheLibraryThrows) {
  struct Case {
    const char* name;
    void (*thrower)();
  };
  const Case cases[] = {
      {"library_failure", [] { throw Standard_RangeError("NCollection_Array1::Create"); }},
      {"library_failure_without_text", [] { throw Standard_Failure(); }},
      {"standard_exception", [] { throw std::length_error("vector::_M_default_append"); }},
      {"anything_else", [] { throw 42; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const int result = gemkern::occt::Guarded(&error, "sweep", -1, [&] {
      c.thrower();
      return 1;
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, "sweep: the geometry kernel cannot make it from these inputs");
  }
}
