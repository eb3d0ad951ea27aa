// The print command's start list of a class of 72 starters (three pages)
// and of 680 (twenty-one), through `Office::call` as the page asks for it:
// the show read under its lock, the print data built, sent to the print
// helper, typeset, exported to PDF, the file written, the answer made. Set
// beside its floor measured in the same run: the same document (the same
// template text and the same data.json) compiled and exported by the same
// engine in a Node.js process that runs nothing else
// (lib/typeset/bench/bare_compile.hpp).
//
// Two kinds of print. "new": every print is a class the engine has not laid
// out before, as when the office prints one class after another; each class
// of the synthetic show has starters of its own. "again": the same class
// printed once more a minute later, as after an edit of one line; the
// engine's caches keep the class's layout and only the stamp of the print
// changes, so the export of the PDF is most of what it costs.
//
// The first prints of the process start the helper and fill the engine's
// caches of faces and glyphs; three prints are made before any is timed,
// and the bare process compiles the same three. Each print's document goes
// to the bare process right after the print. Times are wall times; the
// figures are medians; data_ms is the print data built alone and text_ms
// its data.json text written alone (both parts of print_ms).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../typeset/bench/bare_compile.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/print.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/typeset/render.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::size_t kClasses = 24;
constexpr std::size_t kWarm = 3;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// A library with the show "s<starters>": `kClasses` classes of that many
// starters each, drawn and judged; removed at exit.
class Library {
 public:
  Library() {
    std::string folder = (fs::temp_directory_path() / "corvano-print-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    fs::create_directories(folder_ / "library");
  }
  ~Library() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  std::string show_of(std::size_t starters) {
    const std::string name = "s" + std::to_string(starters);
    const fs::path file = folder_ / "library" / (name + ".show");
    if (!fs::exists(file)) {
      show::ShowStore store = show::store_open(file);
      show::store_record(store, show::synthetic_show({.entries = starters * kClasses,
                                                      .classes = kClasses,
                                                      .operations = kClasses * 400}));
    }
    return name;
  }
  fs::path library() const { return folder_ / "library"; }

 private:
  fs::path folder_;
};

Library& library() {
  static Library instance;
  return instance;
}

// The office's clock, moved a minute on for every print.
std::uint64_t clock_millis = 1'773'135'000'000;

std::unique_ptr<Office> open_office() {
  return Office::open(
      library().library(), "bench-1", std::make_unique<MemoryTokenStore>(),
      OfficeOptions{.now = [] { return clock_millis; }, .draw_state = 1, .author = "bench"});
}

json print_args(const std::string& show, std::size_t class_number) {
  return {
      {"show", show}, {"what", "start_list"}, {"class", "class-" + std::to_string(class_number)}};
}

// range(0): starters; range(1): 0 a new class each print, 1 the same class
// again.
void BM_PrintStartList(benchmark::State& state) {
  const auto starters = static_cast<std::size_t>(state.range(0));
  const bool again = state.range(1) == 1;
  state.SetLabel(again ? "again" : "new");
  try {
    const std::string show = library().show_of(starters);
    std::unique_ptr<Office> office = open_office();
    typeset::bench::BareCompiler floor;
    const std::string main(*typeset::print_template_text(0));
    const std::string common(typeset::common_template_text());
    std::size_t next = 1;
    std::vector<double> prints;
    std::vector<double> bare;
    std::vector<double> data;
    std::vector<double> data_text;
    // Prints the class, then has the bare process compile the same document.
    auto print = [&](std::size_t class_number) {
      clock_millis += 60'000;
      const json args = print_args(show, class_number);
      const auto built = std::chrono::steady_clock::now();
      const typeset::PrintDocument document = print_document(*office, args);
      data.push_back(milliseconds_since(built));
      const auto written = std::chrono::steady_clock::now();
      std::vector<typeset::PrintImage> images;
      const std::string text = typeset::print_data_text(document.data, images);
      data_text.push_back(milliseconds_since(written));
      const auto start = std::chrono::steady_clock::now();
      CommandAnswer answer = office->call("print", args);
      const double ms = milliseconds_since(start);
      if (!answer.ok()) throw std::runtime_error("print: " + answer.error);
      bare.push_back(floor.compile(main, common, text));
      return ms;
    };
    for (std::size_t i = 0; i < kWarm; ++i) print(next++);
    bare.clear();
    data.clear();
    data_text.clear();
    for (auto _ : state) {
      if (!again && next > kClasses) throw std::runtime_error("too few classes");
      prints.push_back(print(again ? 1 : next++));
      state.SetIterationTime(prints.back() / 1000);
    }
    state.counters["print_ms"] = median(prints);
    state.counters["floor_ms"] = median(bare);
    state.counters["data_ms"] = median(data);
    state.counters["text_ms"] = median(data_text);
    state.counters["print/floor"] = median(prints) / median(bare);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

BENCHMARK(BM_PrintStartList)
    ->ArgsProduct({{72}, {0, 1}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintStartList)
    ->ArgsProduct({{680}, {0, 1}})
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::office
