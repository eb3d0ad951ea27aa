// A show appended in one go costs memory in proportion to what it holds:
// the import of a long show with large classes runs in a child process
// under a data limit far above what the opened show takes and far below
// what an append costs that keeps something per operation in proportion to
// its class.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "corvano/show/archive.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "library_fixture.hpp"

namespace corvano::office::testing {
namespace library_import_memory_test {

// The process's data segment (VmData), which the data limit bounds.
std::optional<rlim_t> data_in_use() {
  std::optional<rlim_t> bytes;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "VmData: %lu kB", &kilobytes) == 1) {
        bytes = static_cast<rlim_t>(kilobytes) << 10;
        break;
      }
    }
    std::fclose(status);
  }
  return bytes;
}

// Runs `body` in a child process that may take `room` bytes of data beyond
// what it inherited; answers the child's exit code, or 128 and the signal.
int in_child_with_room(rlim_t room, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::optional<rlim_t> in_use = data_in_use();
    if (!in_use) ::_exit(99);
    const rlimit bound{*in_use + room, *in_use + room};
    ::setrlimit(RLIMIT_DATA, &bound);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_F(OfficeTest, ALongShowWithLargeClassesImportsWithinTheMemoryOfWhatItHolds) {
  // Two classes of 500 starters and 30,000 operations: the opened show holds
  // some tens of megabytes; a copy of a class's start list or of its result
  // operations for each operation is gigabytes.
  const std::vector<show::Operation> log =
      show::synthetic_show({.entries = 1000, .classes = 2, .operations = 30'000});
  const fs::path archive = dir_ / "big.zip";
  std::ofstream(archive, std::ios::binary)
      << show::write_show_archive(log, false, "test", "2026-01-01T00:00:00Z");
  const int exit = in_child_with_room(rlim_t{1} << 30, [&] {
    const CommandAnswer answer = office().call("import_show", {{"path", archive.string()}});
    if (!answer.ok()) {
      std::fprintf(stderr, "import_show: %s\n", answer.error.c_str());
      return 1;
    }
    // The import landed whole.
    return answer.value->at("added") == log.size() ? 0 : 2;
  });
  EXPECT_EQ(exit, 0);
}

}  // namespace library_import_memory_test
}  // namespace corvano::office::testing
