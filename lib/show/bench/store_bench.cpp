// Show file speed on a synthetic show of 100,000 operations: opening (load and
// replay) against a bare ordered select of the same rows, and the append of
// one edit.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"

namespace corvano::show {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kOperations = 100'000;

// An edit made after everything in the synthetic log.
Operation later_edit(std::uint64_t n) {
  ResultEntered change;
  change.class_id = "c1";
  change.entry = 1;
  change.values["zeit"] = base::Decimal::from_parts(false, 60'000 + n % 9'000, 2);
  return Operation{"bench:" + std::to_string(n), Stamp{4'000'000'000'000 + n, 0, "bench"}, "anna",
                   std::move(change)};
}

// The synthetic show file, made once per run in a folder removed at exit.
class SyntheticShow {
 public:
  SyntheticShow() {
    std::string folder = (fs::temp_directory_path() / "corvano-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    ShowStore store = store_open(file());
    const std::vector<Operation> log = synthetic_show(SyntheticShowSize{.operations = kOperations});
    for (std::size_t at = 0; at < log.size(); at += 5'000) {
      const std::size_t end = std::min(log.size(), at + 5'000);
      store_record(store, std::vector<Operation>(log.begin() + at, log.begin() + end));
    }
  }
  ~SyntheticShow() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SyntheticShow(const SyntheticShow&) = delete;
  SyntheticShow& operator=(const SyntheticShow&) = delete;
  fs::path file() const { return folder_ / "synthetic.show"; }

 private:
  fs::path folder_;
};

fs::path show_file() {
  static const SyntheticShow show;
  return show.file();
}

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both measured in every iteration of one run, so the ratio compares like
// with like.
void BM_OpenAgainstBareSelect(benchmark::State& state) {
  const fs::path file = show_file();
  double open_total = 0;
  double select_total = 0;
  double load_total = 0;
  for (auto _ : state) {
    select_total += seconds_of([&] {
      sqlite::Connection database =
          sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
      sqlite::Statement select =
          database.prepare("SELECT change FROM operations ORDER BY millis, counter, device");
      std::size_t bytes = 0;
      while (select.step()) bytes += select.column_text(0).size();
      benchmark::DoNotOptimize(bytes);
    });
    load_total += seconds_of([&] {
      sqlite::Connection database =
          sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
      benchmark::DoNotOptimize(store_load_operations(database).size());
    });
    open_total += seconds_of([&] {
      ShowStore store = store_open(file);
      benchmark::DoNotOptimize(store.state.results.size());
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_ms"] = 1000 * open_total / n;
  state.counters["select_ms"] = 1000 * select_total / n;
  state.counters["load_ms"] = 1000 * load_total / n;
  state.counters["ratio"] = open_total / select_total;
}
BENCHMARK(BM_OpenAgainstBareSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

// One edit on the big show: its transaction and the one-by-one apply.
void BM_RecordOneEdit(benchmark::State& state) {
  ShowStore store = store_open(show_file());
  std::uint64_t n = 10'000'000;
  for (auto _ : state) {
    store_record(store, {later_edit(n)});
    ++n;
  }
}
BENCHMARK(BM_RecordOneEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvano::show
