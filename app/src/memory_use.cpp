#include "memory_use.hpp"

#include <malloc.h>

namespace corvano::app {

void keep_large_blocks_apart() {
  // A fixed threshold also turns off glibc's dynamic raising of it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace corvano::app
