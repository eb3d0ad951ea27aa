#pragma once
// How the program's allocator keeps memory: a block of 1 MiB or more (a
// request's body, a file read whole, a long answer) is mapped for itself and
// given back to the system when freed. Left to itself, glibc raises that
// threshold to the largest block freed so far (up to 32 MiB), and each worker
// thread's arena then keeps every large block it once held: 100 failed
// requests of 16 MB each held about 550 MB.

namespace corvano::app {

// Call once at start, before any thread is started.
void keep_large_blocks_apart();

}  // namespace corvano::app
