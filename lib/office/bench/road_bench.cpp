// The editing road and the show view on synthetic shows of 10,000, 100,000
// and 300,000 operations, each set beside its floor measured in the same
// run: an edit, a finalisation and an edit followed by the class's ranking
// against a bare commit of one row on a copy of the same file; the show view's
// text against writing its answer as text; the show view right after an
// edit against a copy of its bytes after an edit; and a small show's view while a
// large show opens, edits or finalises, against the same view alone.
//
// Times are wall times of single commands through `Office::call`; the
// figures are medians (and the slowest, where waiting is the question).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/sqlite.hpp"
#include "corvano/show/synthetic_show.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first class of the synthetic show is a jumping class; its first entry.
constexpr const char* kClass = "class-1";
constexpr std::uint64_t kEntry = 100000;

double milliseconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double slowest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The synthetic show's scoring tables name their blocks' fields only, which
// is enough for replaying its results but not for entering one through the
// office: each table is given the visible and defined fields of its two
// rounds, as an imported table has them.
void define_result_fields(const fs::path& file) {
  constexpr std::string_view kBare = R"({\"bloecke\":[{\"felder\":[\"zeit\",\"strafpunkte\"]}]})";
  constexpr std::string_view kDefined =
      R"({\"sichtbare_felder\":[\"zeit_initial_1\",\"strafpunkte_initial_1\",)"
      R"(\"zeit_stechen_1\",\"strafpunkte_stechen_1\"],)"
      R"(\"bloecke\":[{\"definierte_felder\":[\"strafpunkte_initial_1\",\"zeit_initial_1\"],)"
      R"(\"zeit\":[\"zeit_initial_1\"],\"strafpunkte\":[\"strafpunkte_initial_1\"]},)"
      R"({\"definierte_felder\":[\"strafpunkte_stechen_1\",\"zeit_stechen_1\"],)"
      R"(\"zeit\":[\"zeit_stechen_1\"],\"strafpunkte\":[\"strafpunkte_stechen_1\"]}]})";
  show::sqlite::Connection database =
      show::sqlite::Connection::open(file, show::sqlite::OpenMode::ReadWriteCreate);
  database.prepare("UPDATE operations SET change = replace(change, ?1, ?2) WHERE instr(change, ?1)")
      .bind(1, kBare)
      .bind(2, kDefined)
      .run();
  if (database.changes() != 1)
    throw std::runtime_error("the synthetic show's import was not found");
}

// A library folder with the synthetic show "big" of a given size and a
// small one, "small", made once per run and removed at exit; and a copy of
// the big show's file for the bare commits.
class Library {
 public:
  explicit Library(std::size_t operations) {
    std::string folder = (fs::temp_directory_path() / "corvano-road-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    fs::create_directories(folder_ / "library");
    show::write_synthetic_show_file(folder_ / "library" / "big.show", operations);
    show::write_synthetic_show_file(folder_ / "library" / "small.show", 300);
    define_result_fields(folder_ / "library" / "big.show");
    fs::copy_file(folder_ / "library" / "big.show", floor_file());
  }
  ~Library() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  fs::path library() const { return folder_ / "library"; }
  fs::path floor_file() const { return folder_ / "floor.show"; }

 private:
  fs::path folder_;
};

Library& library_of(std::size_t operations) {
  static std::map<std::size_t, std::unique_ptr<Library>> libraries;
  auto& library = libraries[operations];
  if (!library) library = std::make_unique<Library>(operations);
  return *library;
}

std::unique_ptr<Office> open_office(const Library& library) {
  return Office::open(library.library(), "bench-1", std::make_unique<MemoryTokenStore>(),
                      OfficeOptions{.now = {}, .draw_state = 1, .author = "bench"});
}

json call(Office& office, std::string_view command, const json& args) {
  CommandAnswer answer = office.call(command, args);
  if (!answer.ok()) throw std::runtime_error(std::string(command) + ": " + answer.error);
  return std::move(*answer.value);
}

json edit_args(std::uint64_t n) {
  return {{"show", "big"},
          {"class", kClass},
          {"entry", kEntry},
          {"values", {{"zeit_initial_1", std::to_string(60 + n % 30) + ".25"}}}};
}

// The bare commit: one row of the size of an edit's, in its own
// transaction, on the copy of the show's file.
class BareCommit {
 public:
  explicit BareCommit(const fs::path& file)
      : database_(show::sqlite::Connection::open(file, show::sqlite::OpenMode::ReadWriteCreate)) {}
  double once() {
    static std::uint64_t n = 0;
    ++n;
    return milliseconds_of([&] {
      database_.execute("BEGIN DEFERRED");
      show::sqlite::Statement insert = database_.prepare(
          "INSERT INTO operations (id, millis, counter, device, author, change, synced) "
          "VALUES (?1, ?2, 0, 'bench-1', 'bench', ?3, 0)");
      insert.bind(1, "bench-1:" + std::to_string(n))
          .bind(2, static_cast<std::int64_t>(4'000'000'000'000 + n))
          .bind(3, std::string(
                       R"({"kind":"ResultEdited","class":"class-1","entry":100000,)"
                       R"("changes":[{"field":"zeit_initial_1","from":"61.25","to":"62.25"}]})"))
          .run();
      database_.execute("COMMIT");
    });
  }

 private:
  show::sqlite::Connection database_;
};

// An office with the big show open and its first class reopened.
struct Opened {
  std::unique_ptr<Office> office;
  BareCommit floor;
  explicit Opened(const Library& library)
      : office(open_office(library)), floor(library.floor_file()) {
    call(*office, "show", {{"show", "big"}});
    call(*office, "reopen", {{"show", "big"}, {"class", kClass}, {"reason", "bench"}});
  }
};

void report(benchmark::State& state, const std::vector<double>& road,
            const std::vector<double>& floor, const char* name) {
  state.counters[std::string(name) + "_ms"] = median(road);
  state.counters["slowest_ms"] = slowest(road);
  state.counters["floor_ms"] = median(floor);
  state.counters[std::string(name) + "/floor"] = median(road) / median(floor);
}

template <class Work>
void run_against_floor(benchmark::State& state, const char* name, Work&& work) {
  try {
    Opened opened(library_of(static_cast<std::size_t>(state.range(0))));
    std::vector<double> road;
    std::vector<double> floor;
    std::uint64_t n = 0;
    for (auto _ : state) {
      road.push_back(work(*opened.office, n++));
      floor.push_back(opened.floor.once());
      state.SetIterationTime(road.back() / 1000);
    }
    report(state, road, floor, name);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void BM_EditResult(benchmark::State& state) {
  run_against_floor(state, "edit", [](Office& office, std::uint64_t n) {
    return milliseconds_of([&] { call(office, "edit_result", edit_args(n)); });
  });
}

// Each finalisation is followed (outside the timing) by a reopening and an
// edit, so that the next one has something to cover.
void BM_Finalise(benchmark::State& state) {
  run_against_floor(state, "finalise", [](Office& office, std::uint64_t n) {
    const double ms = milliseconds_of([&] {
      call(office, "finalise", {{"show", "big"}, {"class", kClass}});
    });
    call(office, "reopen", {{"show", "big"}, {"class", kClass}, {"reason", "bench"}});
    call(office, "edit_result", edit_args(n));
    return ms;
  });
}

void BM_EditThenRanking(benchmark::State& state) {
  run_against_floor(state, "edit_ranking", [](Office& office, std::uint64_t n) {
    return milliseconds_of([&] {
      call(office, "edit_result", edit_args(n));
      benchmark::DoNotOptimize(call(office, "ranking", {{"show", "big"}, {"class", kClass}}));
    });
  });
}

// The view's text as the command answers it to the window and the
// development server (kept with the show while it does not change), against
// the writing of the same answer's text from its value alone. The view
// against the same text served as a static file is app/bench's.
void BM_ShowView(benchmark::State& state) {
  try {
    const Library& library = library_of(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<Office> office = open_office(library);
    const json answer = call(*office, "show", {{"show", "big"}});
    std::vector<double> road;
    std::vector<double> floor;
    for (auto _ : state) {
      road.push_back(milliseconds_of([&] {
        CommandTextAnswer text = office->call_text("show", {{"show", "big"}});
        if (!text.ok()) throw std::runtime_error("show: " + text.error);
        benchmark::DoNotOptimize(text.text);
      }));
      floor.push_back(milliseconds_of([&] { benchmark::DoNotOptimize(answer.dump()); }));
      state.SetIterationTime(road.back() / 1000);
    }
    report(state, road, floor, "view");
    state.counters["answer_kB"] = static_cast<double>(answer.dump().size()) / 1024;
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// The view's text right after an edit of the show (the edit itself is not
// timed): range(1) 0 the first class's time, 1 a result of its first rider,
// 2 that rider's entry not starting and starting again; against the copy of
// the same answer's bytes into a new text right after another such edit,
// which is the least an answer of them costs in the same conditions (the
// edit's commit leaves the caches cold). Through the development server
// against a static file is app/bench's.
void BM_ShowViewAfterAnEdit(benchmark::State& state) {
  static constexpr const char* kWhat[] = {"class edited", "result edited", "entry edited"};
  const int what = static_cast<int>(state.range(1));
  state.SetLabel(kWhat[what]);
  try {
    Opened opened(library_of(static_cast<std::size_t>(state.range(0))));
    Office& office = *opened.office;
    std::uint64_t n = 0;
    const auto edit = [&] {
      if (what == 0) {
        call(office, "edit_class",
             {{"show", "big"}, {"class", kClass}, {"time", n % 2 ? "08:01" : "08:00"}});
      } else if (what == 1) {
        call(office, "edit_result", edit_args(n));
      } else {
        call(office, "edit_entry",
             {{"show", "big"}, {"entry", kEntry}, {"not_starting", n % 2 == 0}});
      }
      ++n;
    };
    const json view = {{"show", "big"}};
    std::string answer;
    std::vector<double> road;
    std::vector<double> floor;
    for (auto _ : state) {
      edit();
      road.push_back(milliseconds_of([&] {
        CommandTextAnswer text = office.call_text("show", view);
        if (!text.ok()) throw std::runtime_error("show: " + text.error);
        answer = std::move(*text.text);
      }));
      edit();
      floor.push_back(milliseconds_of([&] {
        std::string copy(answer.data(), answer.size());
        benchmark::DoNotOptimize(copy);
      }));
      state.SetIterationTime(road.back() / 1000);
    }
    report(state, road, floor, "view");
    state.counters["answer_kB"] = static_cast<double>(answer.size()) / 1024;
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// The small show's view, again and again, while `large` runs on another
// thread; answers the times of the views.
std::vector<double> small_views_during(Office& office, const std::function<void()>& large) {
  std::atomic<bool> done{false};
  std::string failure;
  std::thread other([&] {
    try {
      large();
    } catch (const std::exception& error) {
      failure = error.what();
    }
    done = true;
  });
  std::vector<double> views;
  while (!done) {
    views.push_back(milliseconds_of([&] { call(office, "show", {{"show", "small"}}); }));
  }
  other.join();
  if (!failure.empty()) throw std::runtime_error(failure);
  return views;
}

// range(1): 0 the large show opens, 1 it takes 20 edits, 2 it is finalised
// and reopened 5 times.
void BM_SmallShowWhileLarge(benchmark::State& state) {
  static constexpr const char* kWhat[] = {"opens", "edits", "finalises"};
  const int what = static_cast<int>(state.range(1));
  state.SetLabel(std::string("large show ") + kWhat[what]);
  try {
    const Library& library = library_of(static_cast<std::size_t>(state.range(0)));
    std::vector<double> alone;
    std::vector<double> during;
    for (auto _ : state) {
      std::unique_ptr<Office> office = open_office(library);
      call(*office, "show", {{"show", "small"}});
      for (int i = 0; i < 20; ++i) {
        alone.push_back(milliseconds_of([&] { call(*office, "show", {{"show", "small"}}); }));
      }
      if (what > 0) {
        call(*office, "show", {{"show", "big"}});
        call(*office, "reopen", {{"show", "big"}, {"class", kClass}, {"reason", "bench"}});
      }
      std::vector<double> views = small_views_during(*office, [&] {
        if (what == 0) {
          call(*office, "show", {{"show", "big"}});
        } else if (what == 1) {
          for (std::uint64_t n = 0; n < 20; ++n) call(*office, "edit_result", edit_args(n));
        } else {
          for (std::uint64_t n = 0; n < 5; ++n) {
            call(*office, "finalise", {{"show", "big"}, {"class", kClass}});
            call(*office, "reopen", {{"show", "big"}, {"class", kClass}, {"reason", "bench"}});
          }
        }
      });
      during.insert(during.end(), views.begin(), views.end());
      state.SetIterationTime(median(views) / 1000);
    }
    state.counters["alone_ms"] = median(alone);
    state.counters["during_ms"] = median(during);
    state.counters["during_slowest_ms"] = slowest(during);
    state.counters["slowest/alone"] = slowest(during) / median(alone);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void sizes(benchmark::internal::Benchmark* bench) {
  for (std::int64_t operations : {10'000, 100'000, 300'000}) bench->Arg(operations);
}

BENCHMARK(BM_EditResult)
    ->Apply(sizes)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Finalise)
    ->Apply(sizes)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditThenRanking)
    ->Apply(sizes)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowView)
    ->Apply(sizes)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowViewAfterAnEdit)
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1, 2}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallShowWhileLarge)
    ->ArgsProduct({{300'000}, {0, 1, 2}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::office
