// How long the show screen and the start list of the largest class take on a
// 100,000-operation show (the show screen also at 10,000 and 300,000): the
// view built from the replayed state, the view with its JSON value, that
// value's text, the text written straight from the view, and the kept
// view's text right after an edit. The start list and the ranking of a class
// of 70 and of 700 starters, as the office answers them, beside the copy of
// the same answer's bytes measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state_trial.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/show_view.hpp"
#include "corvano/views/show_view_kept.hpp"
#include "corvano/views/start_list_view.hpp"

namespace {

using namespace corvano;

const show::ShowState& big_show() {
  static const show::ShowState state = show::rebuild_show_state(show::synthetic_show());
  return state;
}

std::string largest_class(const show::ShowState& state) {
  std::string largest;
  std::size_t starts = 0;
  for (const auto& [id, list] : state.start_lists) {
    if (state.classes.contains(id) && list.size() > starts) {
      starts = list.size();
      largest = id;
    }
  }
  return largest;
}

// The replayed synthetic show of that many operations, made once.
const show::ShowState& show_of(std::size_t operations) {
  static std::map<std::size_t, show::ShowState> states;
  auto found = states.find(operations);
  if (found == states.end()) {
    found = states
                .emplace(operations, show::rebuild_show_state(
                                         show::synthetic_show(show::synthetic_show_of(operations))))
                .first;
  }
  return found->second;
}

void sizes(benchmark::internal::Benchmark* bench) {
  for (std::int64_t operations : {10'000, 100'000, 300'000}) bench->Arg(operations);
}

void BM_ShowView(benchmark::State& bench) {
  const show::ShowState& state = show_of(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) benchmark::DoNotOptimize(views::build_show_view(state, "big"));
}
BENCHMARK(BM_ShowView)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_ShowViewAnswer(benchmark::State& bench) {
  const show::ShowState& state = show_of(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) {
    benchmark::DoNotOptimize(base::json::to_value(views::build_show_view(state, "big")));
  }
}
BENCHMARK(BM_ShowViewAnswer)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_ShowViewAnswerText(benchmark::State& bench) {
  const show::ShowState& state = show_of(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) {
    benchmark::DoNotOptimize(base::json::to_value(views::build_show_view(state, "big")).dump());
  }
}
BENCHMARK(BM_ShowViewAnswerText)->Apply(sizes)->Unit(benchmark::kMillisecond);

double milliseconds_of(const std::function<void()>& work);
double median(std::vector<double> values);

// The kept show view's text right after an edit the state took: range(1) 0
// a result of the first class's first rider, 1 the first class's time. The
// edit itself is not timed; beside the text, the copy of its bytes into a
// new text (the least any answer of them costs), and the full view's text
// is BM_ShowViewText.
void BM_KeptShowViewAfterAnEdit(benchmark::State& bench) {
  static std::map<std::size_t, show::ShowState> copies;
  const auto size = static_cast<std::size_t>(bench.range(0));
  if (!copies.contains(size)) copies.emplace(size, show_of(size));
  show::ShowState& state = copies.at(size);
  const bool result = bench.range(1) == 0;
  bench.SetLabel(result ? "result edited" : "class edited");
  const std::string class_id = "class-1";
  const std::uint64_t entry = state.start_lists.at(class_id).front().entry;
  views::KeptShowView kept(state, "big");
  std::vector<double> road;
  std::vector<double> floor;
  std::string text;
  std::uint64_t n = 0;
  for (auto _ : bench) {
    std::vector<show::Change> changes;
    if (result) {
      changes.push_back(show::ResultEntered{
          class_id,
          entry,
          {{"zeit_initial_1", show::Decimal(static_cast<std::int64_t>(60 + n % 30))}},
          {}});
    } else {
      show::Class cls = state.classes.at(class_id);
      cls.time_text = n % 2 ? "08:01" : "08:00";
      changes.push_back(show::ClassSet{cls, std::nullopt});
    }
    kept.note(state, changes);
    const std::uint64_t millis = state.last_stamp->millis + 1;
    show::state_append_operation(
        state, show::Operation{"b:" + std::to_string(n), show::Stamp{millis, 0, "b"}, "bench",
                               std::move(changes.front())});
    ++n;
    road.push_back(milliseconds_of([&] { text = kept.text(state); }));
    floor.push_back(milliseconds_of([&] {
      std::string copy(text.data(), text.size());
      benchmark::DoNotOptimize(copy);
    }));
    bench.SetIterationTime(road.back() / 1000);
  }
  bench.counters["text_ms"] = median(road);
  bench.counters["copy_ms"] = median(floor);
  bench.counters["text/copy"] = median(road) / median(floor);
  bench.counters["answer_kB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_KeptShowViewAfterAnEdit)
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The full view's text, as the kept view's is written.
void BM_ShowViewText(benchmark::State& bench) {
  const show::ShowState& state = show_of(static_cast<std::size_t>(bench.range(0)));
  for (auto _ : bench) {
    benchmark::DoNotOptimize(base::json::to_value_text(views::build_show_view(state, "big")));
  }
}
BENCHMARK(BM_ShowViewText)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_StartListLargestClass(benchmark::State& bench) {
  const show::ShowState& state = big_show();
  const std::string class_id = largest_class(state);
  bench.SetLabel(class_id + ", " + std::to_string(state.start_lists.at(class_id).size()) +
                 " starts");
  for (auto _ : bench) {
    benchmark::DoNotOptimize(views::build_start_list_view(state, class_id, false));
  }
}
BENCHMARK(BM_StartListLargestClass)->Unit(benchmark::kMillisecond);

void BM_StartListLargestClassAnswer(benchmark::State& bench) {
  const show::ShowState& state = big_show();
  const std::string class_id = largest_class(state);
  for (auto _ : bench) {
    benchmark::DoNotOptimize(
        base::json::to_value(views::build_start_list_view(state, class_id, false)));
  }
}
BENCHMARK(BM_StartListLargestClassAnswer)->Unit(benchmark::kMillisecond);

// A show of three classes of `starters` each (two jumping, one dressage),
// drawn, with results entered and corrected, made once. Its scoring tables
// define their round's fields, as an imported table does, so that its
// jumping classes can be ranked.
const show::ShowState& show_of_classes_of(std::size_t starters) {
  static std::map<std::size_t, show::ShowState> states;
  auto found = states.find(starters);
  if (found == states.end()) {
    const show::SyntheticShowSize size{
        .entries = starters * 3, .classes = 3, .operations = starters * 3 * 3 + 100};
    show::ShowState state = show::rebuild_show_state(show::synthetic_show(size));
    for (auto& [id, table] : state.scoring_tables) {
      table.definition =
          R"({"sichtbare_felder":["zeit_initial_1","strafpunkte_initial_1"],)"
          R"("bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
          R"("zeit":["zeit_initial_1"],"strafpunkte":["strafpunkte_initial_1"]}]})";
    }
    found = states.emplace(starters, std::move(state)).first;
  }
  return found->second;
}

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

// Each iteration times the answer's text and, beside it, the copy of the
// same bytes into a new text (the floor of any answer that has to be
// written out); the counters give both medians and their ratio.
void against_copy(benchmark::State& bench, const std::function<std::string()>& answer) {
  const std::string bytes = answer();
  std::vector<double> road;
  std::vector<double> floor;
  for (auto _ : bench) {
    road.push_back(milliseconds_of([&] { benchmark::DoNotOptimize(answer()); }));
    floor.push_back(milliseconds_of([&] {
      std::string copy(bytes.data(), bytes.size());
      benchmark::DoNotOptimize(copy);
    }));
    bench.SetIterationTime(road.back() / 1000);
  }
  bench.counters["answer_ms"] = median(road);
  bench.counters["copy_ms"] = median(floor);
  bench.counters["answer/copy"] = median(road) / median(floor);
  bench.counters["answer_kB"] = static_cast<double>(bytes.size()) / 1024;
}

// range(0) starters per class; range(1) 0 the answer's text written from the
// view, 1 the view's JSON value and its dump (the road the answers took
// before they were written straight), 2 the answer the office gives: the
// lines written one after the other, never held.
void BM_StartListOfClassAnswer(benchmark::State& bench) {
  const show::ShowState& state = show_of_classes_of(static_cast<std::size_t>(bench.range(0)));
  const std::int64_t road = bench.range(1);
  bench.SetLabel(road == 0 ? "text written straight"
                           : (road == 1 ? "value dumped" : "written line by line"));
  against_copy(bench, [&] {
    if (road == 2) return views::start_list_view_text(state, "class-1");
    const views::StartListView view = views::build_start_list_view(state, "class-1", false);
    return road == 0 ? base::json::to_value_text(view) : base::json::to_value(view).dump();
  });
}
BENCHMARK(BM_StartListOfClassAnswer)
    ->ArgsProduct({{70, 700}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same before the start numbers are assigned: the page's list of the
// riders alone in the drawn order, after the built list by name.
const show::ShowState& unnumbered_show_of_classes_of(std::size_t starters) {
  static std::map<std::size_t, show::ShowState> states;
  auto found = states.find(starters);
  if (found == states.end()) {
    show::ShowState state = show_of_classes_of(starters);
    if (state.event) state.event->start_numbers_assigned = false;
    for (auto& [id, cls] : state.classes) cls.start_numbers_assigned = false;
    found = states.emplace(starters, std::move(state)).first;
  }
  return found->second;
}

void BM_StartListOfUnnumberedClassAnswer(benchmark::State& bench) {
  const show::ShowState& state =
      unnumbered_show_of_classes_of(static_cast<std::size_t>(bench.range(0)));
  against_copy(bench, [&] {
    return base::json::to_value_text(views::build_start_list_view(state, "class-1", false));
  });
}
BENCHMARK(BM_StartListOfUnnumberedClassAnswer)
    ->Arg(70)
    ->Arg(700)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// range(1) 0 and 1 as for the start list, 2 the answer the office gives:
// each line written as the ranking is walked, no view held.
void BM_RankingOfClassAnswer(benchmark::State& bench) {
  const show::ShowState& state = show_of_classes_of(static_cast<std::size_t>(bench.range(0)));
  const std::int64_t road = bench.range(1);
  bench.SetLabel(road == 0 ? "text written straight"
                           : (road == 1 ? "value dumped" : "written line by line"));
  against_copy(bench, [&] {
    if (road == 2) return views::ranking_view_text(state, "class-1");
    const views::RankingView view = views::build_ranking_view(state, "class-1");
    return road == 0 ? base::json::to_value_text(view) : base::json::to_value(view).dump();
  });
}
BENCHMARK(BM_RankingOfClassAnswer)
    ->ArgsProduct({{70, 700}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
