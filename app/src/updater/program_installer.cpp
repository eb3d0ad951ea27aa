/*
 * Replaces the program's file on disk with new bytes, then runs the new file in the same process.
 * replace writes a sibling file, flushes it and renames it over program_; restart executes
 * whatever stands at that path, so it belongs after replace. Both report failure by throwing
 * through fail.
 */
#include "program_installer.hpp"

#include <corvano/base/failure.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvano::app {

namespace fs = std::filesystem;
using base::fail;

ProgramInstaller::ProgramInstaller(fs::path program, std::vector<std::string> arguments)
    : program_(std::move(program)), arguments_(std::move(arguments)) {}

fs::path ProgramInstaller::running_program() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) fail("the program's own file cannot be found: {}", error.message());
  return program;
}

void ProgramInstaller::replace(const std::string& bytes) {
  fs::path fresh = program_;
  fresh += ".update";
  // Reads errno before unlink can overwrite it, removes the partial file and throws.
  auto system_failure = [&](const fs::path& path) {
    int code = errno;
    ::unlink(fresh.c_str());
    fail("{}: {}", path.string(), std::strerror(code));
  };
  int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (fd < 0) system_failure(fresh);
  std::size_t written = 0;
  // write may take fewer bytes than offered, so the next round goes on from written.
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      system_failure(fresh);
    }
    written += static_cast<std::size_t>(n);
  }
  // fchmod sets the mode whatever the umask took from open's mode; fsync comes before the rename,
  // so that the bytes are flushed before they become the program.
  if (::fchmod(fd, 0755) != 0 || ::fsync(fd) != 0) {
    ::close(fd);
    system_failure(fresh);
  }
  if (::close(fd) != 0) system_failure(fresh);
  if (::rename(fresh.c_str(), program_.c_str()) != 0) system_failure(program_);
}

void ProgramInstaller::restart() {
  std::vector<char*> argv;
  std::string program = program_.string();
  argv.push_back(program.data());
  for (auto& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  // Reached only when execv fails.
  fail("{}: {}", program, std::strerror(errno));
}

}  // namespace corvano::app
