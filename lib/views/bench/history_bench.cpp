// How long a show's history takes on a 100,000-operation show: the default
// 300 lines, and every line of the log, built from the log and the replayed
// state; and the default lines as the command makes them, the whole log read
// from the show file first.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/history.hpp"

namespace {

using namespace corvano;

// Times the building of history lines and their JSON. The in-memory benchmarks share one sorted
// log and its replayed state through big_log and differ only in the language, query and limit they
// hand to run_history. The last one writes a show file of its own and reads the log back in each
// iteration.
struct BigLog {
  std::vector<show::Operation> operations;
  show::ShowState state;
};

const BigLog& big_log() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const BigLog log = [] {
    BigLog out;
    out.operations = show::synthetic_show();
    show::sort_by_stamp(out.operations);
    out.state = show::rebuild_show_state(out.operations);
    return out;
  }();
  return log;
}

void run_history(benchmark::State& bench, views::HistoryLanguage language, const char* query,
                 std::size_t limit) {
  // Fetched before the loop, so making the log is not timed.
  const BigLog& log = big_log();
  bench.SetLabel(std::to_string(log.operations.size()) + " operations");
  for (auto _ : bench) {
    benchmark::DoNotOptimize(
        views::history_json(views::history_lines(log.operations, log.state, language, query, limit)));
  }
}

void BM_HistoryDefaultLimit(benchmark::State& bench) {
  run_history(bench, views::HistoryLanguage::French, "", views::kDefaultHistoryLimit);
}
BENCHMARK(BM_HistoryDefaultLimit)->Unit(benchmark::kMillisecond);

void BM_HistoryWholeLogItalian(benchmark::State& bench) {
  // A limit of SIZE_MAX cannot cut the log short.
  run_history(bench, views::HistoryLanguage::Italian, "", SIZE_MAX);
}
BENCHMARK(BM_HistoryWholeLogItalian)->Unit(benchmark::kMillisecond);

void BM_HistoryQueryMatchingNothing(benchmark::State& bench) {
  // With no matching line the limit is never reached, so it cannot end the search early.
  run_history(bench, views::HistoryLanguage::German, "zzzz", views::kDefaultHistoryLimit);
}
BENCHMARK(BM_HistoryQueryMatchingNothing)->Unit(benchmark::kMillisecond);

void BM_HistoryFromShowFile(benchmark::State& bench) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("history-bench-" + std::to_string(::getpid()) + ".show");
  // Clears a leftover of the same name, so the recording starts from no file; a missing file is no
  // error.
  std::filesystem::remove(path);
  {
    // The inner block destroys the writing store before the file is opened again.
    show::ShowStore store = show::store_open(path);
    show::store_record(store, show::synthetic_show());
  }
  // Opened outside the loop: the time covers reading the operations and building the lines, not
  // the opening.
  show::ShowStore store = show::store_open(path);
  for (auto _ : bench) {
    const std::vector<show::Operation> operations = show::store_all_operations(store);
    benchmark::DoNotOptimize(views::history_json(views::history_lines(
        operations, store.state, views::HistoryLanguage::French, "", views::kDefaultHistoryLimit)));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_HistoryFromShowFile)->Unit(benchmark::kMillisecond);

}  // namespace
