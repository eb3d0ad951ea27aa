// The roads that append a whole show at once, each beside the open of the
// show it made: the import of the show's archive (`import_show`), the
// Veltra import of the ended show (`import_veltra`), and the download of the
// online show, a pull of all its operations in the pages of the web
// service's stand-in (`download_show`). The shows are synthetic, of 100,000
// operations: 3,000 entries in 43 classes (about 70 starters a class) and
// 2,800 entries in 4 classes (700 starters a class).
//
// Each figure is a process of its own, corvano-append-road, so that its peak
// resident memory (its VmHWM, which a spawned child does not inherit from
// this process as its ru_maxrss does) is the road's alone; the times are
// the command's, measured inside the process, on the clock and in processor
// time (a download waits for the stand-in, which compresses every page).
// Counters, each for the road, the open (the `show` command on the show the
// road made) and the rows (the show's rows written into a new file, as the
// road writes them): peak in MB, wall and processor milliseconds. Beside
// them the goals' ratios: the road's peak over twice the open's plus
// 256 MB, and the road's processor time over twice the open's plus the
// rows' (each at most 1 when the goal is met). A road that fails
// (corvano-append-road runs under a data limit of 8 GiB) ends its benchmark
// with the process's error.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/web_service_fake.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"

extern char** environ;

namespace corvano::office {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kOperations = 100'000;
constexpr const char* kEmail = "bench@example.ch";
constexpr const char* kPassword = "secret";

struct Road {
  bool ok = false;
  double ms = 0;
  double cpu_ms = 0;
  double peak_mb = 0;
  std::string show;
  std::string error;
};

// Runs corvano-append-road with these words; its answer is
// "<ms> <processor ms> <peak kB> <show>".
Road run_road(const std::vector<std::string>& words) {
  std::vector<std::string> command = {CORVANO_APPEND_ROAD};
  command.insert(command.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  Road road;
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    road.error = "corvano-append-road did not start";
    return road;
  }
  auto drain = [](int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
  };
  // The answers are short: the pipes never fill before the child ends.
  const std::string answer = drain(out[0]);
  const std::string error = drain(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  road.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!road.ok) {
    road.error = error.empty() ? "corvano-append-road ended by signal " +
                                     std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                               : error;
    return road;
  }
  std::istringstream words_of(answer);
  double kilobytes = 0;
  words_of >> road.ms >> road.cpu_ms >> kilobytes;
  road.peak_mb = kilobytes / 1024.0;
  std::getline(words_of >> std::ws, road.show);
  return road;
}

// A synthetic show of 100,000 operations with classes of that many starters,
// its archive, its Veltra export and its online copy on the stand-in of the
// web service; made once per class size, removed at exit.
class Source {
 public:
  explicit Source(std::size_t starters) {
    std::string folder = (fs::temp_directory_path() / "corvano-append-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    const std::size_t classes = starters >= 700 ? 4 : 43;
    const std::vector<show::Operation> log =
        show::synthetic_show({.entries = starters >= 700 ? std::size_t{2800} : std::size_t{3000},
                              .classes = classes,
                              .operations = kOperations});
    fs::create_directories(folder_ / "source");
    {
      show::ShowStore store = show::store_open(folder_ / "source" / "big.show");
      // In pieces, as a show is recorded.
      for (std::size_t at = 0; at < log.size(); at += 1000) {
        show::store_record(
            store, std::vector<show::Operation>(
                       log.begin() + static_cast<std::ptrdiff_t>(at),
                       log.begin() + static_cast<std::ptrdiff_t>(std::min(log.size(), at + 1000))));
      }
    }
    {
      OfficeOptions options;
      options.draw_state = 1;
      options.author = "bench";
      auto office = Office::open(folder_ / "source", "bench-source",
                                 std::make_unique<MemoryTokenStore>(), std::move(options));
      expect(office->call("export_show", {{"show", "big"}, {"path", archive().string()}}));
      expect(office->call("export_veltra", {{"show", "big"}, {"path", veltra().string()}}));
      const CommandAnswer events = office->call("veltra_events", {{"path", veltra().string()}});
      expect(events);
      event_ = events.value->at(0)["id"].get<std::string>();
    }
    const std::int64_t user = service_.add_user("Bench", kEmail, kPassword);
    remote_ = service_.add_show(user, "Big");
    std::vector<json> ops;
    ops.reserve(log.size());
    for (const show::Operation& operation : log) ops.push_back(show::operation_to_value(operation));
    service_.add_ops(remote_, ops);
  }
  ~Source() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  fs::path archive() const { return folder_ / "big.zip"; }
  fs::path veltra() const { return folder_ / "big.veltra"; }
  const std::string& event() const { return event_; }
  std::string server() const { return service_.base(); }
  const std::string& remote() const { return remote_; }

  // An empty library of its own for one run of a road.
  fs::path fresh_library() {
    const fs::path library = folder_ / ("run-" + std::to_string(++runs_)) / "library";
    fs::create_directories(library);
    return library;
  }

 private:
  static void expect(const CommandAnswer& answer) {
    if (!answer.ok()) throw std::runtime_error(answer.error);
  }

  fs::path folder_;
  std::string event_;
  testing::FakeService service_;
  std::string remote_;
  int runs_ = 0;
};

Source& source_of(std::size_t starters) {
  static std::map<std::size_t, std::unique_ptr<Source>> made;
  auto& source = made[starters];
  if (!source) source = std::make_unique<Source>(starters);
  return *source;
}

enum class Way { Import, Veltra, Download };

void BM_AppendRoadAgainstOpen(benchmark::State& state, Way way) {
  Source& source = source_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const fs::path library = source.fresh_library();
    const std::string folder = library.string();
    Road road;
    switch (way) {
      case Way::Import:
        road = run_road({"import", folder, source.archive().string()});
        break;
      case Way::Veltra:
        road = run_road({"veltra", folder, source.veltra().string(), source.event()});
        break;
      case Way::Download:
        road = run_road({"download", folder, source.server(), kEmail, kPassword, source.remote()});
        break;
    }
    if (!road.ok) {
      state.SkipWithError(road.error.c_str());
      return;
    }
    // The file's pages are in the cache for the open as for the road.
    const Road open = run_road({"open", folder, road.show});
    const Road rows = open.ok ? run_road({"rows", folder, road.show}) : open;
    if (!rows.ok) {
      state.SkipWithError(rows.error.c_str());
      return;
    }
    state.SetIterationTime(road.ms / 1000.0);
    state.counters["road_peak_MB"] = road.peak_mb;
    state.counters["road_ms"] = road.ms;
    state.counters["road_cpu_ms"] = road.cpu_ms;
    state.counters["open_peak_MB"] = open.peak_mb;
    state.counters["open_ms"] = open.ms;
    state.counters["open_cpu_ms"] = open.cpu_ms;
    state.counters["rows_ms"] = rows.ms;
    state.counters["rows_cpu_ms"] = rows.cpu_ms;
    state.counters["peak_goal"] = road.peak_mb / (2 * open.peak_mb + 256);
    state.counters["time_goal"] = road.cpu_ms / (2 * open.cpu_ms + rows.cpu_ms);
    fs::remove_all(library.parent_path());
  }
}
BENCHMARK_CAPTURE(BM_AppendRoadAgainstOpen, Import, Way::Import)
    ->Arg(70)
    ->Arg(700)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppendRoadAgainstOpen, Veltra, Way::Veltra)
    ->Arg(70)
    ->Arg(700)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppendRoadAgainstOpen, Download, Way::Download)
    ->Arg(70)
    ->Arg(700)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::office
