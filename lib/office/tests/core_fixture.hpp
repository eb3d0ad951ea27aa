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

// The show's archive, private data and all, imported into an office on an
// empty library (with this library's settings, at this office's time, under
// its device, so that what a view says of this computer's changes reads the
// same):
// expects the new show to read as the show does, in its show, participants
// and conflicts views and each class's start list and ranking (a refusal
// read as the same refusal). Answers the import's answer.
inline json expect_travels_as_itself(Office& office, const std::string& show) {
  SCOPED_TRACE("the archive of " + show);
  TempDir elsewhere;
  const fs::path archive = elsewhere / "show.corvano";
  const CommandAnswer exported =
      office.call("export_show", {{"show", show}, {"path", archive.string()}, {"private", true}});
  EXPECT_TRUE(exported.ok()) << exported.error;
  const fs::path library = elsewhere / "library";
  fs::create_directories(library);
  std::error_code no_settings;
  fs::copy_file(office.library_dir() / "settings.json", library / "settings.json", no_settings);
  OfficeOptions options;
  options.now = [now = office.now_millis()] { return now; };
  options.author = "someone else";
  std::unique_ptr<Office> empty =
      Office::open(library, office.device_id(), std::make_unique<MemoryTokenStore>(), options);
  const CommandAnswer imported = empty->call("import_show", {{"path", archive.string()}});
  EXPECT_TRUE(imported.ok()) << imported.error;
  if (!imported.ok()) return json::object();
  const json answer = *imported.value;
  EXPECT_EQ(answer.value("merged", true), false);
  const std::string made = answer.value("show", "");
  const auto read = [](Office& on, const std::string& name, std::string_view view,
                       json args = json::object()) {
    args["show"] = name;
    const CommandAnswer read = on.call(view, args);
    json value = read.ok() ? *read.value : json{{"refused", read.error}};
    // The show view carries the name the show has in its library; which
    // conflicts were seen is kept by each computer for itself.
    if (view == "show" && value.is_object()) value.erase("id");
    if (view == "conflicts" && value.is_object()) {
      value.erase("unseen");
      if (value.contains("conflicts")) {
        for (json& conflict : value["conflicts"]) conflict.erase("seen");
      }
    }
    return value;
  };
  const json here = read(office, show, "show");
  EXPECT_EQ(read(*empty, made, "show"), here);
  for (const char* view : {"participants", "conflicts"}) {
    EXPECT_EQ(read(*empty, made, view), read(office, show, view)) << view;
  }
  for (const json& day : here.value("days", json::array())) {
    for (const json& cls : day.value("classes", json::array())) {
      const json args{{"class", cls.value("id", "")}};
      for (const char* view : {"start_list", "ranking"}) {
        EXPECT_EQ(read(*empty, made, view, args), read(office, show, view, args))
            << view << " " << args.dump();
      }
    }
  }
  return answer;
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
