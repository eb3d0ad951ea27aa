/*
 * Reads a chosen file in pieces while keeping the total within a byte limit. The constructor opens
 * the file and refuses one that is not regular or is already too large; `next` then hands out
 * pieces until an empty one marks the end, and `restart` goes back to the first byte.
 * `read_chosen_file` joins the pieces into one string.
 */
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

[[noreturn]] void fail_errno(const std::filesystem::path& path, int error) {
  throw base::Failure(path_error_text(path, std::error_code(error, std::generic_category())));
}

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

}  // namespace

ChosenFile::ChosenFile(const std::filesystem::path& path, std::size_t limit, std::string too_large)
    : path_(path), limit_(limit), too_large_(std::move(too_large)) {
  // Without O_NONBLOCK, opening a FIFO waits for its writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) fail_errno(path, errno);
  // The destructor does not run when the constructor throws, so the descriptor is closed here.
  try {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail_errno(path, errno);
    if (S_ISDIR(info.st_mode)) fail_errno(path, EISDIR);
    if (!S_ISREG(info.st_mode)) throw base::Failure(path_error_text(path, "not a regular file"));
    if (static_cast<std::uintmax_t>(info.st_size) > limit) throw base::Failure(too_large_);
    announced_ = static_cast<std::size_t>(info.st_size);
  } catch (...) {
    ::close(fd_);
    throw;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

ChosenFile::~ChosenFile() {
  ::close(fd_);
}

// The view points into `buffer_`, so it holds only until the next call.
std::string_view ChosenFile::next() {
  buffer_.resize(kPieceBytes);
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail_errno(path_, errno);
    // The file may have grown since `fstat`, so the limit is checked again. `read_` never passes
    // `limit_`, so the subtraction cannot wrap: with a limit of 10 and 8 read, a piece of 3 fails.
    if (static_cast<std::size_t>(n) > limit_ - read_) throw base::Failure(too_large_);
    read_ += static_cast<std::size_t>(n);
    return std::string_view(buffer_.data(), static_cast<std::size_t>(n));
  }
}

void ChosenFile::restart() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) fail_errno(path_, errno);
  read_ = 0;
}

std::string read_chosen_file(const std::filesystem::path& path, std::size_t limit,
                             const std::string& too_large) {
  ChosenFile file(path, limit, too_large);
  std::string bytes;
  bytes.reserve(file.announced_size());
  for (std::string_view piece = file.next(); !piece.empty(); piece = file.next())
    bytes.append(piece);
  return bytes;
}

}  // namespace corvano::office
