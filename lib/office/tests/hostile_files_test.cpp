// Files that are not what a command expects, through `Office::call`: a FIFO
// with no writer, a folder, a file that cannot be read, and writes and
// imports cut short by a full disk or a crash. Each answers a clear text that
// names the file, and every show and archive stays as it was.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "corvano/show/archive.hpp"
#include "corvano/show/oplog.hpp"
#include "library_fixture.hpp"

namespace corvano::office::testing {
namespace hostile_files_test {

// The arguments of each command that reads a file the user chose.
std::vector<std::pair<std::string, json>> file_readers(const std::string& path) {
  return {
      {"import_show", {{"path", path}}},
      {"veltra_events", {{"path", path}}},
      {"import_veltra", {{"path", path}, {"event", "1"}, {"mode", "ended"}}},
      {"import_results", {{"path", path}, {"class", "J1"}, {"show", "Bern"}}},
  };
}

TEST_F(OfficeTest, FilesThatAreNotRegularFilesAreRefusedAtOnce) {
  create_show_with_operations(office(), "Bern", event_show(5, "E-5"));
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  const std::pair<std::string, std::string> cases[] = {
      {fifo.string(), fifo.string() + ": not a regular file"},  // once waited forever
      {folder.string(), folder.string() + ": Is a directory"},
      {"/proc/self/mem", "/proc/self/mem: Input/output error"},  // once an empty answer
  };
  for (const auto& [path, message] : cases) {
    for (const auto& [command, args] : file_readers(path)) {
      SCOPED_TRACE(command + " " + path);
      EXPECT_EQ(error(command, args), message);
    }
  }
  EXPECT_EQ(ok("library").size(), 1u);
}

// Runs `body` in a child process whose files may grow to at most `limit`
// bytes; with `crash` the first write past it ends the child (as a crash
// would), else the write fails as on a full disk. Answers the child's exit:
// its code, or 128 and the signal.
int in_child_with_file_limit(rlim_t limit, bool crash, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!crash) ::signal(SIGXFSZ, SIG_IGN);
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &bound);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// A show whose archive is larger than the file limit of the children: its
// title is letters no compression shortens much.
std::vector<show::Operation> large_show(std::uint64_t event, const std::string& number) {
  std::vector<show::Operation> operations = event_show(event, number);
  std::string title;
  std::uint32_t state = 12345;
  for (int i = 0; i < 300'000; ++i) {
    state = state * 1'103'515'245u + 12'345u;
    title.push_back(static_cast<char>('a' + (state >> 16) % 26));
  }
  std::get<show::EventImported>(operations[0].change).event.title = {title};
  return operations;
}

TEST_F(OfficeTest, AnExportCutShortKeepsTheOldArchive) {
  create_show_with_operations(office(), "Bern", large_show(5, "E-5"));
  const fs::path archive = dir_ / "bern.zip";
  write_file(archive, "the old archive");
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "full disk");
    const int exit = in_child_with_file_limit(64 << 10, crash, [&] {
      const CommandAnswer answer =
          office().call("export_show", {{"show", "Bern"}, {"path", archive.string()}});
      return !answer.ok() && answer.error == archive.string() + ": File too large" ? 3 : 4;
    });
    EXPECT_EQ(exit, crash ? 128 + SIGXFSZ : 3);
    EXPECT_EQ(read_file(archive), "the old archive");
    if (crash) continue;  // a crash may leave its temporary file beside the archive
    // A failed write takes its temporary file away.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().starts_with("bern"))
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{"bern.zip"});
  }
}

TEST_F(OfficeTest, AnImportCutShortLeavesNoShowInTheLibrary) {
  create_show_with_operations(office(), "Bern", large_show(5, "E-5"));
  const fs::path archive = dir_ / "bern.zip";
  ok("export_show", {{"show", "Bern"}, {"path", archive.string()}});
  ok("delete_show", {{"show", "Bern"}});
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "full disk");
    const int exit = in_child_with_file_limit(64 << 10, crash, [&] {
      return office().call("import_show", {{"path", archive.string()}}).ok() ? 3 : 4;
    });
    EXPECT_EQ(exit, crash ? 128 + SIGXFSZ : 4);
    EXPECT_EQ(ok("library"), json::array());
    EXPECT_FALSE(fs::exists(library() / "E-5.show"));
  }
  // A whole import afterwards takes the event's name.
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", 1}, {"merged", false}, {"show", "E-5"}}));
  EXPECT_EQ(ok("library").size(), 1u);
}

TEST_F(OfficeTest, AChangeTheOpenWouldNotReadLeavesNoShowInTheLibrary) {
  // An archive line holds a change past the bound that the open reads.
  show::Change wide = event_imported(5, "E-5");
  std::get<show::EventImported>(wide).event.place = std::string(show::kOperationTextLimit, 'x');
  const std::size_t bytes = show::write_change_json(wide).size();
  const fs::path archive = dir_ / "wide.zip";
  write_file(archive, show::write_show_archive({operation("desk-0:1:0", 1, wide)}, false, "0.1.0",
                                               "2024-05-01T08:00:00Z"));
  EXPECT_EQ(error("import_show", {{"path", archive.string()}}),
            "operation desk-0:1:0: a change of " + std::to_string(bytes) +
                " bytes, more than the " + std::to_string(show::kOperationTextLimit) +
                " bytes a change may hold");
  // The road of every new show made of imported operations (a Veltra
  // take-over among them) once stored the change and left the show that
  // its open then refused.
  try {
    create_show_with_operations(office(), "E-5", {operation("desk-0:1:0", 1, wide)});
    ADD_FAILURE() << "the show was made";
  } catch (const base::Failure& failure) {
    EXPECT_THAT(failure.message(), ::testing::HasSubstr("bytes a change may hold"));
  }
  EXPECT_EQ(ok("library"), json::array());
  EXPECT_FALSE(fs::exists(library() / "E-5.show"));
  for (const auto& entry : fs::directory_iterator(library() / kImportingFolder)) {
    ADD_FAILURE() << entry.path();
  }
}

// The files in "importing", by name.
std::vector<std::string> importing_files(const fs::path& library) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(library / kImportingFolder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(OfficeTest, WhatACrashedImportLeftIsClearedWhenTheOfficeStartsAgain) {
  create_show_with_operations(office(), "Zug", event_show(7, "E-7"));
  create_show_with_operations(office(), "Bern", large_show(5, "E-5"));
  const fs::path archive = dir_ / "bern.zip";
  ok("export_show", {{"show", "Bern"}, {"path", archive.string()}});
  ok("delete_show", {{"show", "Bern"}});
  const json shows = ok("library");
  const std::string zug = read_file(library() / "Zug.show");
  EXPECT_EQ(in_child_with_file_limit(
                64 << 10, true,
                [&] {
                  return office().call("import_show", {{"path", archive.string()}}).ok() ? 3 : 4;
                }),
            128 + SIGXFSZ);
  ASSERT_FALSE(importing_files(library()).empty());  // the crashed build's file
  // A show this (running) process is building, and a file of no build.
  const std::string building = std::to_string(::getpid()) + "-77.show";
  write_file(library() / kImportingFolder / building, "being built");
  write_file(library() / kImportingFolder / "notes.txt", "kept");

  reopen();
  EXPECT_EQ(importing_files(library()), (std::vector<std::string>{building, "notes.txt"}));
  EXPECT_EQ(ok("library"), shows);
  EXPECT_EQ(read_file(library() / "Zug.show"), zug);
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}})["show"], "E-5");
}

}  // namespace hostile_files_test
}  // namespace corvano::office::testing
