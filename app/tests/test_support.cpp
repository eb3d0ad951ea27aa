/*
 * Gives the tests a temporary folder, whole-file reading and writing, and a way to run command
 * lines with their output captured.
 */
#include "test_support.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvano::app::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so it needs a writable buffer.
  std::string pattern = (fs::temp_directory_path() / "corvano-app-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken its own rights on the folder away, which would block the removal.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

Ran run(const std::string& command) {
  Ran ran;
  // In a chain such as a && b the redirection belongs to b alone.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) ran.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  // A command ended by a signal has no exit code and gives -1.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // A quote cannot stand inside single quotes, so it's becomes 'it'\''s'.
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace corvano::app::testing
