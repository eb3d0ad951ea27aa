#pragma once
// An office on a fresh library folder with a fixed clock and draw state, and
// the real tools the tests judge files with.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"

namespace corvano::office::testing {

namespace fs = std::filesystem;
using nlohmann::json;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvano-office-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::pair<std::string, int> shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

inline std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// An office whose clock stands still at `now` (tests move it) and whose draw
// generator starts at 1.
class OfficeTest : public ::testing::Test {
 protected:
  OfficeTest() { reopen(); }

  void reopen() {
    office_.reset();
    OfficeOptions options;
    options.now = [this] { return now_.load(); };
    options.draw_state = 1;
    options.author = "anna";
    office_ =
        Office::open(library(), "desk-1", std::make_unique<MemoryTokenStore>(), std::move(options));
  }

  fs::path library() const { return dir_ / "library"; }
  Office& office() { return *office_; }

  // The answer's value; a failure fails the test.
  json ok(std::string_view command, const json& args = json::object()) {
    CommandAnswer answer = office_->call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  }
  // The answer's error text; a success fails the test.
  std::string error(std::string_view command, const json& args = json::object()) {
    CommandAnswer answer = office_->call(command, args);
    EXPECT_FALSE(answer.ok()) << command << " answered " << answer.value->dump();
    return answer.error;
  }

  TempDir dir_;
  std::atomic<std::uint64_t> now_{1'700'000'000'000};
  std::unique_ptr<Office> office_;
};

}  // namespace corvano::office::testing
