#include "corvano/office/file_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"

namespace corvano::office {

namespace {

std::atomic<std::uint64_t> temporary_counter{0};

[[noreturn]] void fail_path(const std::filesystem::path& path, int error) {
  throw base::Failure(path_error_text(path, std::error_code(error, std::generic_category())));
}

}  // namespace

std::filesystem::path unused_path(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path candidate = path;
  candidate += std::string(suffix);
  std::error_code error;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++n) {
    candidate = path;
    candidate += std::string(suffix) + "-" + std::to_string(n);
  }
  return candidate;
}

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes, Flush flush) {
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporary_counter);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fail_path(path, errno);
  // A file that is not flushed gets its blocks before it is written: ext4
  // otherwise starts writing a file's new blocks out when it is renamed over
  // an older one, which delays the rename, and by tens of milliseconds while
  // the disk is busy. A system that cannot reserve the space writes as it
  // would without (a full disk still fails at the write).
  if (flush == Flush::no && !bytes.empty()) {
    ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size()));
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temporary.c_str());
      fail_path(path, error);
    }
    written += static_cast<std::size_t>(n);
  }
  if ((flush == Flush::yes && ::fsync(fd) != 0) || ::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    fail_path(path, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    fail_path(path, error);
  }
}

}  // namespace corvano::office
