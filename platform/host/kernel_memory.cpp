// The kernel's memory manager is chosen before any library of the process
// starts (gemkern/KernelMemory.h): an executable's pre-initialisation runs
// after the libraries are loaded and before their own start. Linked into the
// host program and the benchmarks.
#include "gemkern/KernelMemory.h"

namespace {

void BeforeTheLibraries(int, char**, char**) { ChooseKernelMemoryManager(); }

}  // namespace

__attribute__((section(".preinit_array"), used)) void (*const beforeTheLibraries)(int, char**, char**) =
    BeforeTheLibraries;
