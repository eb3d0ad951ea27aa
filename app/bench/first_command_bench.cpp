// The first command of a fresh process against the sqlite3 program doing the
// bare ordered select of the same show file, on synthetic shows of 10,000,
// 100,000 and 300,000 operations. Each iteration starts both, one after the
// other, as processes of their own: corvano-first-command (start, office,
// opening the show, the answer) and `sqlite3 FILE "SELECT …"`, both writing
// to /dev/null. The figures are medians over the iterations: wall times,
// processor times (user + system) and minor page faults of each process, and
// the ratios of the first command to the select.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvano/show/synthetic_show.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSelect =
    "SELECT id, millis, counter, device, author, change FROM operations "
    "ORDER BY millis, counter, device";

// A data folder whose library holds the synthetic show "synthetic", made
// once per size and removed at exit.
class SyntheticData {
 public:
  explicit SyntheticData(std::size_t operations) {
    std::string folder = (fs::temp_directory_path() / "corvano-first-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    fs::create_directories(folder_ / "library");
    corvano::show::write_synthetic_show_file(show_file(), operations);
  }
  ~SyntheticData() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SyntheticData(const SyntheticData&) = delete;
  SyntheticData& operator=(const SyntheticData&) = delete;
  const fs::path& folder() const { return folder_; }
  fs::path show_file() const { return folder_ / "library" / "synthetic.show"; }

 private:
  fs::path folder_;
};

const SyntheticData& data_of(std::size_t operations) {
  static std::map<std::size_t, std::unique_ptr<SyntheticData>> made;
  auto& data = made[operations];
  if (!data) data = std::make_unique<SyntheticData>(operations);
  return *data;
}

struct Run {
  double wall_ms = 0;
  double cpu_ms = 0;
  double minor_faults = 0;
  bool ok = false;
};

double ms_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) * 1e-3;
}

// Runs the program (looked up on PATH) with its output thrown away.
Run run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Run result;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return result;
  result.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  result.cpu_ms = ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
  result.minor_faults = static_cast<double>(usage.ru_minflt);
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_FirstCommandAgainstSqliteSelect(benchmark::State& state) {
  const SyntheticData& data = data_of(static_cast<std::size_t>(state.range(0)));
  const std::vector<std::string> first = {CORVANO_FIRST_COMMAND, data.folder().string(),
                                          "synthetic", "class-1"};
  const std::vector<std::string> select = {"sqlite3", "-readonly", data.show_file().string(),
                                           kSelect};
  // One run of each first, not counted: the file's pages are in the cache.
  if (!run(first).ok || !run(select).ok) {
    state.SkipWithError("corvano-first-command or sqlite3 failed to run");
    return;
  }
  std::vector<double> wall, cpu, faults, select_wall, select_cpu, select_faults, ratio, cpu_ratio;
  for (auto _ : state) {
    const Run a = run(first);
    const Run b = run(select);
    if (!a.ok || !b.ok) {
      state.SkipWithError("corvano-first-command or sqlite3 failed");
      return;
    }
    state.SetIterationTime(a.wall_ms / 1000);
    wall.push_back(a.wall_ms);
    cpu.push_back(a.cpu_ms);
    faults.push_back(a.minor_faults);
    select_wall.push_back(b.wall_ms);
    select_cpu.push_back(b.cpu_ms);
    select_faults.push_back(b.minor_faults);
    ratio.push_back(a.wall_ms / b.wall_ms);
    cpu_ratio.push_back(a.cpu_ms / std::max(b.cpu_ms, 0.001));
  }
  state.counters["first_ms"] = median(wall);
  state.counters["first_cpu_ms"] = median(cpu);
  state.counters["first_minflt"] = median(faults);
  state.counters["sqlite3_ms"] = median(select_wall);
  state.counters["sqlite3_cpu_ms"] = median(select_cpu);
  state.counters["sqlite3_minflt"] = median(select_faults);
  state.counters["first/sqlite3"] = median(ratio);
  state.counters["first_cpu/sqlite3_cpu"] = median(cpu_ratio);
}
BENCHMARK(BM_FirstCommandAgainstSqliteSelect)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
