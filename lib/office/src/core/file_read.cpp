#include "corvano/office/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"

namespace corvano::office {

namespace {

// Closes the descriptor on every road out.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void fail_errno(const std::filesystem::path& path, int error) {
  throw base::Failure(path_error_text(path, std::error_code(error, std::generic_category())));
}

}  // namespace

std::string read_chosen_file(const std::filesystem::path& path, std::size_t limit,
                             const std::string& too_large) {
  // Without O_NONBLOCK, opening a FIFO waits for its writer.
  OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) fail_errno(path, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail_errno(path, errno);
  if (S_ISDIR(info.st_mode)) fail_errno(path, EISDIR);
  if (!S_ISREG(info.st_mode)) throw base::Failure(path_error_text(path, "not a regular file"));
  if (static_cast<std::uintmax_t>(info.st_size) > limit) throw base::Failure(too_large);
  const int flags = ::fcntl(file.fd, F_GETFL);
  if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail_errno(path, errno);
    if (n == 0) return bytes;
    if (static_cast<std::size_t>(n) > limit - bytes.size()) throw base::Failure(too_large);
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace corvano::office
