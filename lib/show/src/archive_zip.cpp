// ZIP archives in memory on libzip: the writer and the reader of entries.

#include "archive_zip.hpp"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/archive.hpp"
#include "store_text.hpp"

namespace corvano::show {

using base::Failure;

namespace {

constexpr zip_uint16_t kDosDate1980 = 0x0021;  // 1980-01-01
constexpr zip_uint16_t kDosTimeMidnight = 0;
constexpr zip_uint32_t kRegularFile644 = 0100644;

// The most an entry's declared size may reserve before its bytes are read.
constexpr zip_uint64_t kReserveFromHeader = 1u << 20;

struct ErrorText {
  zip_error_t error;
  ErrorText() { zip_error_init(&error); }
  ~ErrorText() { zip_error_fini(&error); }
  ErrorText(const ErrorText&) = delete;
  ErrorText& operator=(const ErrorText&) = delete;
  std::string text() { return zip_error_strerror(&error); }
};

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;

struct FileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The whole content of a source that a finished archive was written into.
std::string source_bytes(zip_source_t* source) {
  if (zip_source_open(source) < 0) throw Failure(zip_error_strerror(zip_source_error(source)));
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
    if (n < 0) {
      std::string text = zip_error_strerror(zip_source_error(source));
      zip_source_close(source);
      throw Failure(std::move(text));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  zip_source_close(source);
  return bytes;
}

}  // namespace

std::string detail::write_zip(const std::vector<ZipEntry>& entries) {
  ErrorText error;
  SourceHandle target(zip_source_buffer_create(nullptr, 0, 0, &error.error));
  if (!target) throw Failure(error.text());
  // The archive frees its source when it closes; keep ours for reading back.
  zip_source_keep(target.get());
  ArchiveHandle archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error.error));
  if (!archive) {
    zip_source_free(target.get());  // the reference the archive did not take
    throw Failure(error.text());
  }
  for (const auto& [name, content] : entries) {
    const std::string entry_name(name);
    zip_source_t* data = zip_source_buffer(archive.get(), content.data(), content.size(), 0);
    if (data == nullptr) throw Failure(zip_strerror(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), entry_name.c_str(), data, 0);
    if (index < 0) {
      zip_source_free(data);
      throw Failure(zip_strerror(archive.get()));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 6) < 0 ||
        zip_file_set_dostime(archive.get(), at, kDosTimeMidnight, kDosDate1980, 0) < 0 ||
        zip_file_set_external_attributes(archive.get(), at, 0, ZIP_OPSYS_UNIX,
                                         kRegularFile644 << 16) < 0) {
      throw Failure(zip_strerror(archive.get()));
    }
  }
  if (zip_close(archive.get()) < 0) throw Failure(zip_strerror(archive.get()));
  archive.release();  // closed: freed by zip_close
  return source_bytes(target.get());
}

ArchiveReader ArchiveReader::open(std::string_view bytes) {
  // libzip takes empty bytes for a new, empty archive; they are no archive.
  if (bytes.empty()) {
    zip_error_t error;
    zip_error_init_with_code(&error, ZIP_ER_NOZIP);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw Failure(std::move(text));
  }
  ErrorText error;
  SourceHandle source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error.error));
  if (!source) throw Failure(error.text());
  zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY, &error.error);
  if (archive == nullptr) throw Failure(error.text());
  source.release();  // the archive owns it now
  return ArchiveReader(archive);
}

ArchiveReader::ArchiveReader(ArchiveReader&& other) noexcept
    : zip_(std::exchange(other.zip_, nullptr)) {}

ArchiveReader& ArchiveReader::operator=(ArchiveReader&& other) noexcept {
  if (this != &other) {
    if (zip_ != nullptr) zip_discard(zip_);
    zip_ = std::exchange(other.zip_, nullptr);
  }
  return *this;
}

ArchiveReader::~ArchiveReader() {
  if (zip_ != nullptr) zip_discard(zip_);
}

std::string read_archive_entry(ArchiveReader& archive, std::string_view name) {
  const std::string entry_name(name);
  const zip_int64_t index = zip_name_locate(archive.handle(), entry_name.c_str(), 0);
  std::unique_ptr<zip_file_t, FileClose> file;
  if (index >= 0)
    file.reset(zip_fopen_index(archive.handle(), static_cast<zip_uint64_t>(index), 0));
  if (!file) base::fail("not an Corvano show file (no {})", name);

  const auto too_large = [&] {
    base::fail("{}: unpacks to more than {} MB, more than any show holds", name,
               kArchiveEntryLimit >> 20);
  };
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.handle(), static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kArchiveEntryLimit) {
    too_large();
  }
  // The declared size is only a hint from the file: reserve at most a small
  // amount from it, so that a header that lies costs no memory; the text grows
  // with the bytes actually unpacked.
  std::string text;
  if ((stat.valid & ZIP_STAT_SIZE) != 0) {
    text.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, kReserveFromHeader)));
  }
  char buffer[1 << 16];
  // Read to the end: the CRC-32 is compared there. The declared size may lie,
  // so the bound is kept while reading, too.
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) base::fail("{}: {}", name, zip_file_strerror(file.get()));
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kArchiveEntryLimit) too_large();
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!is_valid_utf8(text)) base::fail("{}: the text is not valid UTF-8", name);
  return text;
}

}  // namespace corvano::show
