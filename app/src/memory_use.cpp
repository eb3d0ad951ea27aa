#include "memory_use.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace corvano::app {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// How much the heap grows at a time, and how much free room it keeps at its
// top when blocks are given back: a multiple of the huge page.
constexpr int kHeapReserve = 256 << 20;

}  // namespace

void keep_large_blocks_apart() {
  // A fixed threshold also turns off glibc's dynamic raising of it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

void keep_the_heap_in_huge_pages() {
  // Worker threads would otherwise get arenas of their own, mapped 64 MiB at
  // a time where the advice below does not reach.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TOP_PAD, kHeapReserve);
  // A block larger than the heap's free top (yet below the mapping threshold)
  // makes the heap grow now, by the reserve; given back, it leaves the reserve
  // as the heap's free top.
  const std::size_t grow = mallinfo2().keepcost + (64 << 10);
  void* block = std::malloc(grow);
  if (block == nullptr) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  std::free(block);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // The advice is a wish: a system without transparent huge pages refuses it,
  // and the heap then stays in small pages as before.
  if (end > from) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}

}  // namespace corvano::app
