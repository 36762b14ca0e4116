// The host program's allocator policy.
#include <malloc.h>

#include "session.h"

namespace zkhost {

void KeepFreedMemory() {
  // The kernel allocates and frees large blocks for every solid it makes; by
  // default the C library hands freed memory at the top of the heap back to
  // the system and maps large blocks afresh each time, and the process pays
  // for the pages again at the next solid. A modelling session reuses its
  // memory: keep up to 256 MB of it, and serve blocks below 32 MB from the
  // heap.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace zkhost
