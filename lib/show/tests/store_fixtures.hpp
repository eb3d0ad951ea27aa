#pragma once
// Real files for the store and archive tests: a temporary folder, the sqlite3
// and unzip tools, and small operations.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show::store_testing {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvano-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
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

// Runs a shell command; answers its standard output and exit status.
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

// Runs SQL on a database file with the sqlite3 command-line tool; a failing
// script fails the test.
inline std::string sqlite3_cli(const fs::path& database, const std::string& sql) {
  const fs::path script = database.parent_path() / "script.sql";
  write_file(script, sql);
  auto [output, status] =
      shell("sqlite3 -batch -bail " + quoted(database) + " < " + quoted(script) + " 2>&1");
  EXPECT_EQ(status, 0) << sql << "\n" << output;
  return output;
}

inline Operation op(std::string id, std::uint64_t millis, std::uint32_t counter, std::string device,
                    Change change, std::string author = "anna") {
  return Operation{std::move(id), Stamp{millis, counter, std::move(device)}, std::move(author),
                   std::move(change)};
}

inline Event event(std::uint64_t id, std::string number) {
  Event event;
  event.id = id;
  event.number = std::move(number);
  event.title = {"Springen", "Dressur"};
  event.place = "Bern";
  event.from = "2024-05-01";
  event.to = "2024-05-02";
  return event;
}

inline Change event_imported(std::uint64_t id, std::string number) {
  EventImported change;
  change.event = event(id, std::move(number));
  return change;
}

inline Change class_set(std::string id, std::string number) {
  ClassSet change;
  change.class_->id = std::move(id);
  change.class_->number = std::move(number);
  change.class_->published = 1;
  return change;
}

// Refused by every state without that assignment: "unknown assignment {tag}".
inline Change refused(std::string tag) {
  return AssignmentLookedUp{std::move(tag), std::nullopt};
}

inline std::vector<std::string> ids_of(const std::vector<Operation>& operations) {
  std::vector<std::string> ids;
  for (const Operation& operation : operations) ids.push_back(operation.id);
  return ids;
}

inline std::vector<std::string> conflict_ids(const ShowState& state) {
  std::vector<std::string> ids;
  for (const Conflict& conflict : state.conflicts) ids.push_back(conflict.operation);
  return ids;
}

}  // namespace corvano::show::store_testing
