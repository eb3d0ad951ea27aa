// Typesetting speed with a warm print helper: a start list of 72 starters
// (the size of the practice show's largest class, three pages) and one of
// 680 (twenty-one pages). The first print of the process starts the helper and loads
// its fonts, and the engine's first prints fill its caches of faces and
// glyphs; the process renders three lists before it times any, so the
// benchmarks measure warm prints.
//
// Every timed print is a list the engine has not laid out before (the
// riders' and horses' names carry the print's number), as when the office
// prints one class after another; printing the very same data again is
// answered from the engine's caches and would measure only the exchange.
//
// BM_RenderStartList is the whole `render_pdf`, as the print command sees
// it; BM_EngineStartList is the same prints timed by the helper around the
// engine's compile and export alone; BM_RenderAgainstBareCompile sets each
// print beside the engine alone in a process of its own, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bare_compile.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/typeset/render.hpp"

namespace {

using nlohmann::json;
using namespace corvano;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

json start_list_data(int starters, int print) {
  const show::ShowState state;
  // Appended rather than joined with +, on which g++ 12 warns falsely once
  // this is inlined.
  std::string tag = " ";
  tag += std::to_string(print);
  json data = typeset::print_event_head(state, typeset::Language::French, "Liste de départ 12",
                                        "14.12.2026 21:30");
  json lines = json::array();
  for (int i = 1; i <= starters; ++i) {
    lines.push_back({{"kind", "starter"},
                     {"position", i},
                     {"time", "10:00"},
                     {"number", i},
                     {"rider", "Rider " + std::to_string(i) + tag},
                     {"rider_sub", "Bern · Reitclub"},
                     {"horse", "Horse " + std::to_string(i) + tag},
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

// Prints a new list each iteration, numbered across all the runs of the
// process so that no run prints a list of another again; `engine_only`
// times the helper's own figure instead of the whole call.
void run_prints(benchmark::State& state, bool engine_only) {
  static int print = 0;
  const int starters = static_cast<int>(state.range(0));
  static const bool warm = [] {
    for (int i = 0; i < 3; ++i) typeset::render_pdf(0, start_list_data(72, print++));
    return true;
  }();
  (void)warm;
  std::uint32_t pages = 0;
  double engine = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const json data = start_list_data(starters, print++);
    state.ResumeTiming();
    const typeset::RenderedPdf pdf = typeset::render_pdf(0, data);
    pages = pdf.pages;
    engine += pdf.engine_seconds;
    if (engine_only) state.SetIterationTime(pdf.engine_seconds);
  }
  state.counters["pages"] = pages;
  state.counters["engine_ms"] =
      benchmark::Counter(engine * 1000, benchmark::Counter::kAvgIterations);
}

void BM_RenderStartList(benchmark::State& state) {
  run_prints(state, false);
}
void BM_EngineStartList(benchmark::State& state) {
  run_prints(state, true);
}

// About 34 starters a page. Fixed counts of prints: enough for a steady
// figure, few enough that the twenty-page case ends in seconds.
BENCHMARK(BM_RenderStartList)->Arg(72)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStartList)->Arg(680)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStartList)
    ->Arg(72)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStartList)
    ->Arg(680)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// `render_pdf` against the bare compile of the very same document
// (bare_compile.hpp), alternately, in the same run: the floor of what the
// helper's road costs beside the engine (the request's bytes, the shadow
// files, the PDF's bytes back). range(1) 0: a new list each print; 1: the
// same list printed again, only its printed stamp changed, as after an edit.
void BM_RenderAgainstBareCompile(benchmark::State& state) {
  static int print = 100'000;
  const int starters = static_cast<int>(state.range(0));
  const bool again = state.range(1) == 1;
  state.SetLabel(again ? "again" : "new");
  typeset::bench::BareCompiler floor;
  const std::string main(*typeset::print_template_text(0));
  const std::string common(typeset::common_template_text());
  const int same = print++;
  int minute = 0;
  std::vector<double> prints;
  std::vector<double> bare;
  std::vector<double> engine;
  auto one = [&] {
    json data = start_list_data(starters, again ? same : print++);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "14.12.2026 %02d:%02d", 10 + minute / 60 % 12, minute % 60);
    data["printed"] = stamp;
    ++minute;
    const auto start = std::chrono::steady_clock::now();
    const typeset::RenderedPdf pdf = typeset::render_pdf(0, data);
    prints.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    engine.push_back(pdf.engine_seconds * 1000);
    std::vector<typeset::PrintImage> images;
    bare.push_back(floor.compile(main, common, typeset::print_data_text(data, images)));
  };
  for (int i = 0; i < 3; ++i) one();
  prints.clear();
  bare.clear();
  engine.clear();
  for (auto _ : state) {
    one();
    state.SetIterationTime(prints.back() / 1000);
  }
  state.counters["print_ms"] = median(prints);
  state.counters["engine_ms"] = median(engine);
  state.counters["floor_ms"] = median(bare);
  state.counters["print/floor"] = median(prints) / median(bare);
}

BENCHMARK(BM_RenderAgainstBareCompile)
    ->ArgsProduct({{72}, {0, 1}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAgainstBareCompile)
    ->ArgsProduct({{680}, {0, 1}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
