// Show file speed on synthetic shows of 10,000, 100,000 and 300,000
// operations: the bare ordered select of the rows, the load of the log, the
// replay of the loaded log and the whole open, with their ratios to the
// select; the peak heap while opening beside the heap of the opened state;
// and the append of one edit (on 100,000 operations).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"

// Every allocation of the program through operator new is counted, so that
// the peak of an open can be set beside what the opened state keeps. SQLite's
// own cache (plain malloc) is not counted.
namespace store_bench {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* counted(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  const std::size_t now =
      live_bytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
      malloc_usable_size(block);
  std::size_t peak = peak_bytes.load(std::memory_order_relaxed);
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  live_bytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

void* aligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  return counted(
      std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align));
}

}  // namespace store_bench

void* operator new(std::size_t size) {
  return store_bench::counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new[](std::size_t size) {
  return store_bench::counted(std::malloc(std::max<std::size_t>(size, 1)));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return store_bench::aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return store_bench::aligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept {
  store_bench::release(block);
}
void operator delete[](void* block) noexcept {
  store_bench::release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  store_bench::release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  store_bench::release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  store_bench::release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  store_bench::release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  store_bench::release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  store_bench::release(block);
}

namespace corvano::show {
namespace {

namespace fs = std::filesystem;

// An edit made after everything in the synthetic log.
Operation later_edit(std::uint64_t n) {
  ResultEntered change;
  change.class_id = "c1";
  change.entry = 1;
  change.values["zeit"] = base::Decimal::from_parts(false, 60'000 + n % 9'000, 2);
  return Operation{"bench:" + std::to_string(n), Stamp{4'000'000'000'000 + n, 0, "bench"}, "anna",
                   std::move(change)};
}

// A synthetic show file, made once per run in a folder removed at exit. The
// event's size follows the log's (the default show has 100,000 operations).
class SyntheticShow {
 public:
  explicit SyntheticShow(std::size_t operations) {
    std::string folder = (fs::temp_directory_path() / "corvano-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    write_synthetic_show_file(file(), operations);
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

fs::path show_file(std::size_t operations) {
  static std::map<std::size_t, std::unique_ptr<SyntheticShow>> shows;
  auto& show = shows[operations];
  if (!show) show = std::make_unique<SyntheticShow>(operations);
  return show->file();
}

// The processor time of this thread (a shared machine's load would count in
// wall time), of the whole process (the open reads its rows on a thread of
// its own), and the wall time.
struct Seconds {
  double thread = 0;
  double process = 0;
  double wall = 0;
  Seconds& operator+=(const Seconds& more) {
    thread += more.thread;
    process += more.process;
    wall += more.wall;
    return *this;
  }
};

double clock_seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Seconds seconds_of(const std::function<void()>& work) {
  const double thread = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
  const double process = clock_seconds(CLOCK_PROCESS_CPUTIME_ID);
  const auto wall = std::chrono::steady_clock::now();
  work();
  return Seconds{clock_seconds(CLOCK_THREAD_CPUTIME_ID) - thread,
                 clock_seconds(CLOCK_PROCESS_CPUTIME_ID) - process,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count()};
}

double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Every part measured in every iteration of one run, so the ratios compare
// like with like. The select reads the six columns the load reads, without
// making anything of them, on one thread; the open reads them on a thread of
// its own while the opening thread applies them. So the open is measured as
// it is waited for, in wall time, against the select's wall time, and its
// processor time on all threads against the select's; the load and the
// replay of the loaded log in the thread's processor time.
void BM_StoreOpenAgainstBareSelect(benchmark::State& state) {
  const fs::path file = show_file(static_cast<std::size_t>(state.range(0)));
  Seconds select_total;
  Seconds load_total;
  Seconds replay_total;
  Seconds open_total;
  std::size_t peak = 0;
  std::size_t kept = 0;
  const auto bare_select = [&](const char* sql) {
    sqlite::Connection database =
        sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
    sqlite::Statement select = database.prepare(sql);
    std::size_t bytes = 0;
    while (select.step()) {
      bytes += static_cast<std::size_t>(select.column_int64(1) + select.column_int64(2));
      for (int column : {0, 3, 4, 5}) bytes += select.column_text(column).size();
    }
    benchmark::DoNotOptimize(bytes);
  };
  // Each iteration's open against its own select, run one after the other:
  // their median holds where a busy machine slows a few iterations.
  std::vector<double> open_by_select;
  for (auto _ : state) {
    const Seconds select = seconds_of([&] {
      bare_select(
          "SELECT id, millis, counter, device, author, change FROM operations "
          "ORDER BY millis, counter, device");
    });
    select_total += select;
    // The opened state is dropped outside the timing: a show's closing is
    // not part of its opening.
    const std::size_t before = store_bench::live_bytes.load();
    store_bench::peak_bytes.store(before);
    std::optional<ShowStore> store;
    const Seconds open = seconds_of([&] { store.emplace(store_open(file)); });
    open_total += open;
    open_by_select.push_back(open.wall / select.wall);
    peak = store_bench::peak_bytes.load() - before;
    kept = store_bench::live_bytes.load() - before;
    benchmark::DoNotOptimize(store->state.results.size());
    store.reset();
    std::vector<Operation> log;
    load_total += seconds_of([&] {
      sqlite::Connection database =
          sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
      log = store_load_operations(database);
    });
    std::optional<ShowState> replayed;
    replay_total += seconds_of([&] { replayed.emplace(rebuild_show_state(std::move(log))); });
    benchmark::DoNotOptimize(replayed->results.size());
    replayed.reset();
    log = {};
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["select_ms"] = 1000 * select_total.wall / n;
  state.counters["select_cpu_ms"] = 1000 * select_total.thread / n;
  state.counters["load_ms"] = 1000 * load_total.thread / n;
  state.counters["replay_ms"] = 1000 * replay_total.thread / n;
  state.counters["open_ms"] = 1000 * open_total.wall / n;
  state.counters["open_cpu_ms"] = 1000 * open_total.process / n;
  state.counters["load/select"] = load_total.thread / select_total.thread;
  state.counters["replay/select"] = replay_total.thread / select_total.thread;
  state.counters["open/select"] = open_total.wall / select_total.wall;
  state.counters["open/select_median"] = median_of(open_by_select);
  state.counters["open_cpu/select_cpu"] = open_total.process / select_total.thread;
  state.counters["open_peak_MB"] = megabytes(peak);
  state.counters["state_MB"] = megabytes(kept);
  state.counters["peak/state"] = static_cast<double>(peak) / static_cast<double>(kept);
}
BENCHMARK(BM_StoreOpenAgainstBareSelect)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One edit on the big show: its transaction and the one-by-one apply.
// The edits' numbers go on from run to run (the benchmark runs this function
// more than once on the same file), so that each one is new to the file.
void BM_StoreRecordOneEdit(benchmark::State& state) {
  ShowStore store = store_open(show_file(100'000));
  static std::uint64_t n = 10'000'000;
  std::size_t inserted = 0;
  for (auto _ : state) inserted += store_append(store, {later_edit(n++)}, false);
  if (inserted != static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("an edit was not new to the file");
  state.counters["conflicts"] = static_cast<double>(store.state.conflicts.size());
}
BENCHMARK(BM_StoreRecordOneEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editing road's append on synthetic shows of 10,000, 100,000 and
// 300,000 operations, against a bare commit of one row on a copy of the same
// file, in the same run: range(1) 0 tries the edit on a copy of the whole
// state before the append (the road as it was), 1 tries it on the state in
// place (`store_record_if_taken`). A finalisation the same way: 0 replays
// the whole file after the append (as every finalisation did), 1 appends it
// at once.
class BareCommitOnCopy {
 public:
  explicit BareCommitOnCopy(const fs::path& show) : copy_(show.string() + ".floor") {
    fs::copy_file(show, copy_, fs::copy_options::overwrite_existing);
    database_.emplace(sqlite::Connection::open(copy_, sqlite::OpenMode::ReadWriteCreate));
  }
  ~BareCommitOnCopy() {
    database_.reset();
    std::error_code ignored;
    fs::remove(copy_, ignored);
  }
  double once() {
    static std::uint64_t n = 0;
    ++n;
    return seconds_of([&] {
             sqlite::with_transaction(*database_, [&] {
               database_
                   ->prepare(
                       "INSERT INTO operations (id, millis, counter, device, author, change, "
                       "synced) VALUES (?1, ?2, 0, 'floor', 'anna', ?3, 0)")
                   .bind(1, "floor:" + std::to_string(n))
                   .bind(2, static_cast<std::int64_t>(5'000'000'000'000 + n))
                   .bind(3, write_change_json(later_edit(n).change))
                   .run();
             });
           })
        .wall;
  }

 private:
  fs::path copy_;
  std::optional<sqlite::Connection> database_;
};

// The road as it was: the operations tried on a copy of the state first.
void record_after_copy_trial(ShowStore& store, const std::vector<Operation>& operations) {
  ShowState trial = store.state;
  for (const Operation& operation : operations) state_apply_operation(trial, operation);
  store_record(store, operations);
}

void BM_EditRoadAgainstBareCommit(benchmark::State& state) {
  const fs::path file = show_file(static_cast<std::size_t>(state.range(0)));
  ShowStore store = store_open(file);
  BareCommitOnCopy floor(file);
  const bool in_place = state.range(1) == 1;
  state.SetLabel(in_place ? "trial in place" : "trial on a copy");
  static std::uint64_t n = 20'000'000;
  std::vector<double> road;
  std::vector<double> bare;
  for (auto _ : state) {
    const std::vector<Operation> edit{later_edit(n++)};
    road.push_back(seconds_of([&] {
                     if (in_place) {
                       store_record_if_taken(store, edit);
                     } else {
                       record_after_copy_trial(store, edit);
                     }
                   }).wall);
    bare.push_back(floor.once());
    state.SetIterationTime(road.back());
  }
  state.counters["edit_ms"] = 1000 * median_of(road);
  state.counters["commit_ms"] = 1000 * median_of(bare);
  state.counters["edit/commit"] = median_of(road) / median_of(bare);
}
BENCHMARK(BM_EditRoadAgainstBareCommit)
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// An operation made after everything in the synthetic log.
Operation later(std::uint64_t n, Change change) {
  return Operation{"bench:" + std::to_string(n), Stamp{4'000'000'000'000 + n, 0, "bench"}, "anna",
                   std::move(change)};
}

// A finalisation of the first class of the show, listing its operations;
// before each, a result entered in it, after each its reopening (untimed).
void BM_FinaliseAgainstBareCommit(benchmark::State& state) {
  const fs::path file = show_file(static_cast<std::size_t>(state.range(0)));
  ShowStore store = store_open(file);
  BareCommitOnCopy floor(file);
  const bool at_once = state.range(1) == 1;
  state.SetLabel(at_once ? "appended at once" : "file replayed");
  static std::uint64_t n = 30'000'000;
  const std::string class_id = "class-1";
  store_record(store, {later(n++, ClassReopened{class_id, "bench"})});
  std::vector<double> road;
  std::vector<double> bare;
  for (auto _ : state) {
    store_record(
        store,
        {later(n++, ResultEntered{class_id, 100'000, {{"zeit", Decimal(60)}}, std::nullopt})});
    const std::vector<Operation> finalise{later(n++, finalisation_change(store.state, class_id))};
    road.push_back(seconds_of([&] {
                     if (at_once) {
                       store_record_if_taken(store, finalise);
                     } else {
                       record_after_copy_trial(store, finalise);
                       store.state = rebuild_show_state(store_load_operations(store.database));
                     }
                   }).wall);
    bare.push_back(floor.once());
    state.SetIterationTime(road.back());
    store_record(store, {later(n++, ClassReopened{class_id, "bench"})});
  }
  state.counters["finalise_ms"] = 1000 * median_of(road);
  state.counters["commit_ms"] = 1000 * median_of(bare);
  state.counters["finalise/commit"] = median_of(road) / median_of(bare);
  state.counters["conflicts"] = static_cast<double>(store.state.conflicts.size());
}
BENCHMARK(BM_FinaliseAgainstBareCommit)
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::show
