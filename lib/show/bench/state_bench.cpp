// The cost of opening a show: the replay of a synthetic show's whole log, and
// the application of its operations one at a time as appends bring them.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>

#include "corvano/show/synthetic_show.hpp"

namespace {

using namespace corvano::show;

// Bytes in use on the heap, mapped blocks included (glibc).
double heap_megabytes() {
  const struct mallinfo2 info = mallinfo2();
  // Large allocations are mapped outside the arena and show up in hblkhd alone, so a big vector
  // would be missed without it.
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

struct Show {
  std::vector<Operation> log;
  double megabytes = 0;  // the heap the log holds
};

// Makes the log of each size once; the benchmark library may call a function several times, and
// the later calls reuse it. A std::map never moves its nodes, so references handed out stay valid
// when other sizes are added.
const Show& show(std::size_t operations) {
  static std::map<std::size_t, Show> shows;
  auto [it, fresh] = shows.try_emplace(operations);
  if (fresh) {
    const double before = heap_megabytes();
    it->second.log = synthetic_show(SyntheticShowSize{.operations = operations});
    it->second.megabytes = heap_megabytes() - before;
  }
  return it->second;
}

void report(benchmark::State& run, const std::vector<Operation>& log, const ShowState& state) {
  // Counting one item per operation makes the reported rate operations per second, comparable
  // between log sizes.
  run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations() * log.size()));
  run.counters["operations"] = static_cast<double>(log.size());
  run.counters["conflicts"] = static_cast<double>(state.conflicts.size());
  run.counters["conflict_records"] = static_cast<double>(state.conflict_records.size());
}

void BM_RebuildShowState(benchmark::State& run) {
  const Show& show_data = show(static_cast<std::size_t>(run.range(0)));
  const std::vector<Operation>& log = show_data.log;
  ShowState last;
  double state_megabytes = 0;
  for (auto _ : run) {
    run.PauseTiming();
    // The last iteration's state is dropped before the heap is read, else it would count in the
    // baseline.
    last = ShowState{};
    std::vector<Operation> copy = log;
    // With 10 MB of other data, a 100 MB log and its equal copy, the heap is 210 and the baseline
    // 110. If the heap is 260 after the replay, the state counts as 150, including whatever it
    // took over from the copy.
    const double before = heap_megabytes() - show_data.megabytes;  // without the copy
    run.ResumeTiming();
    ShowState state = rebuild_show_state(std::move(copy));
    benchmark::DoNotOptimize(state);
    run.PauseTiming();
    state_megabytes = heap_megabytes() - before;
    // Moved out while the clock stands, so that freeing the state is not timed when the iteration
    // ends.
    last = std::move(state);
    run.ResumeTiming();
  }
  report(run, log, last);
  run.counters["log_MB"] = show_data.megabytes;
  run.counters["state_MB"] = state_megabytes;
}
BENCHMARK(BM_RebuildShowState)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_StateApplyOperation(benchmark::State& run) {
  const std::vector<Operation>& log = show(static_cast<std::size_t>(run.range(0))).log;
  ShowState last;
  for (auto _ : run) {
    run.PauseTiming();
    ShowState state;
    // The finalisations of the whole log are set before the first operation is applied, and
    // outside the timing: only the applying is measured.
    set_finalisations(state, collect_finalisations(log));
    run.ResumeTiming();
    for (const Operation& operation : log) state_apply_operation(state, operation);
    run.PauseTiming();
    last = std::move(state);
    run.ResumeTiming();
  }
  report(run, log, last);
}
BENCHMARK(BM_StateApplyOperation)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
