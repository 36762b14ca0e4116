#pragma once
// The framework's assertion. Non-fatal: a failed assertion is counted, kept
// with its text and place, and written to the host journal; the caller then
// returns without effect.
#include <string>

namespace debug {

bool IsSkipAsserts();
void SetSkipAsserts(bool skip);
// True when the condition failed and should be reported.
bool CheckAssert(bool condition, const char* text, const char* file, int line);
void Assert(const char* text, const char* file, int line);

struct AssertRecord {
  std::string text;
  std::string file;
  int line = 0;
};
int AssertCount();
const AssertRecord& LastAssert();
void ResetAsserts();

}  // namespace debug

// The convention for unreachable cases: report "(false)" here.
#define MARDUNE_ASSERT_FALSE()                                      \
  do {                                                              \
    if (!debug::IsSkipAsserts() &&                                  \
        debug::CheckAssert(false, "(false)", __FILE__, __LINE__))   \
      debug::Assert("(false)", __FILE__, __LINE__);                 \
  } while (0)
