// An archive whose headers lie about its size: reading it costs memory in
// proportion to its bytes, not to what it declares.

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/show/archive.hpp"

// The largest single allocation while watching is on. The replacement is the
// only one in this test program; it replaces every plain, nothrow and
// array form, so the sanitizer never sees memory taken by one allocator given
// back to another.
namespace archive_hostile_test {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largest{0};
}  // namespace archive_hostile_test

void* operator new(std::size_t size) {
  if (archive_hostile_test::watching.load(std::memory_order_relaxed)) {
    std::size_t seen = archive_hostile_test::largest.load(std::memory_order_relaxed);
    while (size > seen && !archive_hostile_test::largest.compare_exchange_weak(seen, size)) {
    }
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

namespace corvano::show {
namespace archive_hostile_test {

using ::archive_hostile_test::largest;
using ::archive_hostile_test::watching;

// A stored (uncompressed) ZIP archive of these two entries, made with libzip.
std::string stored_zip(const std::string& manifest, const std::string& operations) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  const std::pair<const char*, const std::string*> entries[] = {{"manifest.json", &manifest},
                                                                {"operations.jsonl", &operations}};
  for (const auto& [name, content] : entries) {
    zip_source_t* data = zip_source_buffer(archive, content->data(), content->size(), 0);
    const zip_int64_t index = zip_file_add(archive, name, data, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  zip_source_open(target);
  std::string bytes;
  char buffer[4096];
  zip_int64_t n = 0;
  while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Every header of the entry `name` (local and central) declares `size`
// unpacked bytes.
void declare_size(std::string& bytes, const std::string& name, std::uint32_t size) {
  int patched = 0;
  for (std::size_t at = bytes.find("PK"); at != std::string::npos; at = bytes.find("PK", at + 1)) {
    const std::string_view rest(bytes.data() + at, bytes.size() - at);
    const bool local = rest.starts_with(std::string_view("PK\3\4", 4));
    const bool central = rest.starts_with(std::string_view("PK\1\2", 4));
    const std::size_t name_at = local ? 30 : 46;
    if ((!local && !central) || rest.size() < name_at + name.size()) continue;
    if (rest.substr(name_at, name.size()) != name) continue;
    put_u32(bytes, at + (local ? 22 : 24), size);
    ++patched;
  }
  ASSERT_EQ(patched, 2);
}

TEST(ArchiveHostile, ALyingHeaderDoesNotReserveItsDeclaredSize) {
  std::string bytes =
      stored_zip(R"({"format":"Corvano show","version":1,"app_version":"0","exported_at":"t",)"
                 R"("event":null,"operations":0,"private_data":false})",
                 "\n");
  constexpr std::uint32_t kDeclared = 200u << 20;  // under the entry bound
  declare_size(bytes, "operations.jsonl", kDeclared);
  ASSERT_LT(bytes.size(), 1024u);

  ArchiveReader reader = ArchiveReader::open(bytes);
  largest = 0;
  watching = true;
  try {
    read_archive_entry(reader, kOperationsEntry);
  } catch (const base::Failure&) {
    // Whether the short entry reads or fails, it must not have cost its size.
  }
  try {
    import_show_archive(bytes);
  } catch (const base::Failure&) {
  }
  watching = false;
  EXPECT_LE(largest.load(), std::size_t{2} << 20);
}

}  // namespace archive_hostile_test
}  // namespace corvano::show
