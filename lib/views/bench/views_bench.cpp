// How long the show screen and the start list of the largest class take on a
// 100,000-operation show: the view built from the replayed state, and the
// view with its JSON value as the command answers it.

#include <benchmark/benchmark.h>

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

void BM_ShowView(benchmark::State& bench) {
  const show::ShowState& state = big_show();
  for (auto _ : bench) benchmark::DoNotOptimize(views::build_show_view(state, "big"));
}
BENCHMARK(BM_ShowView)->Unit(benchmark::kMillisecond);

void BM_ShowViewAnswer(benchmark::State& bench) {
  const show::ShowState& state = big_show();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(base::json::to_value(views::build_show_view(state, "big")));
  }
}
BENCHMARK(BM_ShowViewAnswer)->Unit(benchmark::kMillisecond);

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
