// Memory running out inside a command: the command answers its error and the
// office goes on answering.

#include <atomic>
#include <cstdlib>
#include <new>

#include "core_fixture.hpp"
#include "corvano/show/store.hpp"

// When armed, the allocation that brings the count to zero fails once. The
// replacement is the only one in this test program; it replaces every
// plain, nothrow and array form, so the sanitizer never sees memory taken by
// one allocator given back to another.
namespace core_out_of_memory_test {
std::atomic<int> allocations_until_failure{0};
}  // namespace core_out_of_memory_test

void* operator new(std::size_t size) {
  if (core_out_of_memory_test::allocations_until_failure.load(std::memory_order_relaxed) > 0 &&
      core_out_of_memory_test::allocations_until_failure.fetch_sub(1) == 1) {
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace corvano::office::testing {
namespace core_out_of_memory_test {

using ::core_out_of_memory_test::allocations_until_failure;

TEST_F(OfficeTest, MemoryRunningOutInACommandIsItsError) {
  show::store_open(library() / "a.show");
  const json listing = ok("library");
  const json args = json::object();
  allocations_until_failure = 1;  // the body's first allocation
  const CommandAnswer answer = office().call("library", args);
  allocations_until_failure = 0;
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error, "out of memory while running library");
  EXPECT_EQ(ok("library"), listing);  // the office goes on
  const json ring = ok("error_log");
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0]["error"], "out of memory while running library");
}

}  // namespace core_out_of_memory_test
}  // namespace corvano::office::testing
