// Typesetting speed with a warm print helper: a start list of about one page
// (the size of the practice show's largest class) and one of twenty pages.
// The first print of the process starts the helper and loads its fonts;
// the benchmarks render once before they time, so they measure warm prints.

#include <benchmark/benchmark.h>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/typeset/render.hpp"

namespace {

using nlohmann::json;
using namespace corvano;

json start_list_data(int starters) {
  const show::ShowState state;
  json data = typeset::print_event_head(state, typeset::Language::French, "Liste de départ 12",
                                        "14.12.2026 21:30");
  json lines = json::array();
  for (int i = 1; i <= starters; ++i) {
    lines.push_back({{"kind", "starter"},
                     {"position", i},
                     {"time", "10:00"},
                     {"number", i},
                     {"rider", "Rider " + std::to_string(i)},
                     {"rider_sub", "Bern · Reitclub"},
                     {"horse", "Horse " + std::to_string(i)},
                     {"horse_sub", "Stall Nord · braun"},
                     {"mark", ""},
                     {"not_starting", false},
                     {"carried", nullptr}});
  }
  data["classes"] =
      json::array({json{{"number", "12"},
                        {"name", "Prix"},
                        {"details", json::array({json::array({"Date", "samedi"})})},
                        {"columns", {{"time", true}, {"number", true}, {"carried", false}}},
                        {"lines", std::move(lines)}}});
  return data;
}

void BM_RenderStartList(benchmark::State& state) {
  const json data = start_list_data(static_cast<int>(state.range(0)));
  std::uint32_t pages = typeset::render_pdf(0, data).pages;
  for (auto _ : state) pages = typeset::render_pdf(0, data).pages;
  state.counters["pages"] = pages;
}
// About 25 starters a page.
BENCHMARK(BM_RenderStartList)->Arg(60)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace
