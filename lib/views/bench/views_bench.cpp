// How long the show screen and the start list of the largest class take on a
// 100,000-operation show (the show screen also at 10,000 and 300,000): the
// view built from the replayed state, the view with its JSON value as the
// command answers it, and that value's text.

#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "corvano/base/json_form.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/show_view.hpp"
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

}  // namespace
