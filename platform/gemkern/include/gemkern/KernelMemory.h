#pragma once

// The kernel's memory manager. The kernel reads its choice once, at its
// first allocation, which it makes while its own library starts: a program
// chooses by calling this before the libraries start (its pre-initialisation).
// The scalable allocator serves the kernel's many small blocks from
// per-thread pools; a choice made in the environment (MMGT_OPT) stays.
// Builds with the address sanitizer keep the C library's allocator, so that
// the leak check sees every block the kernel holds.
void ChooseKernelMemoryManager();
