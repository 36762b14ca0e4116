#include "gemkern/KernelMemory.h"

#include <Standard.hxx>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define GEMKERN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GEMKERN_SANITIZED 1
#endif
#endif

void ChooseKernelMemoryManager() {
#ifndef GEMKERN_SANITIZED
  // Blocks stay cleared, as the kernel expects by default. The variable is
  // read at the first allocation below and dropped again: the choice is the
  // program's, not its children's.
  const bool chosen = std::getenv("MMGT_OPT") != nullptr;
  if (!chosen)
    setenv("MMGT_OPT", "2", 0);
  Standard::Free(Standard::Allocate(1));
  if (!chosen)
    unsetenv("MMGT_OPT");
#endif
}
