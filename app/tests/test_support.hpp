#pragma once
// Helpers of the shell's tests: temporary folders and running real tools.

#include <filesystem>
#include <string>

namespace corvano::app::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Ran {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs a shell command line and waits for it.
Ran run(const std::string& command);

// Quotes a text for the shell.
std::string quoted(const std::string& text);

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& content);

}  // namespace corvano::app::testing
