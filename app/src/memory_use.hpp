#pragma once
// How the program's allocator keeps memory.
//
// A block of 1 MiB or more (a request's body, a file read whole, a long
// answer) is mapped for itself and given back to the system when freed. Left
// to itself, glibc raises that threshold to the largest block freed so far
// (up to 32 MiB), and each worker thread's arena then keeps every large block
// it once held: 100 failed requests of 16 MB each held about 550 MB.
//
// The states of open shows are built of millions of small blocks: a show of
// 300,000 operations takes about 130 MB. Built in 4 KiB pages, that is some
// 34,000 page faults and many TLB misses as the state's trees are walked; in
// 2 MiB pages, opening it takes about half the processor time. So every
// thread allocates from the one heap, the heap grows 256 MiB at a time
// (address space: pages are only taken when they are touched), and the system
// is asked to back the first 256 MiB with huge pages (what the heap grows
// beyond them stays in small pages). The price: up to 256 MiB given back at
// the heap's top stays with the process instead of going back to the system.
// All of it is set inside the process: nothing of it passes to the programs
// it starts (WebKit's processes), unlike glibc's tunables, which go through
// the environment.

namespace corvano::app {

// Call once at start, before any thread is started, in this order.
void keep_large_blocks_apart();
void keep_the_heap_in_huge_pages();

}  // namespace corvano::app
