// The show view through the development server, against its floor measured
// in the same run: the same answer's bytes stored as a file and fetched from
// the same server (GET /files/<name>), which is what serving the view as a
// static file costs. Both go through one kept-alive connection of a client
// on this computer, with the routes and socket settings of
// corvano-dev-server, on synthetic shows of 10,000, 100,000 and 300,000
// operations.
//
// Two roads of the view: asked again and again with nothing changed in
// between, and asked right after an edit of the show (the edit itself,
// through the office, is not timed). Beside it the start list and the
// ranking of a class of 70 and of 700 starters, final or reopened, each
// against its own bytes served as a static file; and the print command (BM_PrintAgainstBareCompile)
// against the bare compile of the same document.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <corvano/office/office.hpp>
#include <corvano/office/token_store.hpp>
#include <corvano/show/store.hpp>
#include <corvano/show/synthetic_show.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../../lib/typeset/bench/bare_compile.hpp"
#include "corvano/office/print.hpp"
#include "corvano/typeset/render.hpp"
#include "dev_server/dev_server.hpp"
#include "memory_use.hpp"

namespace corvano::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

double milliseconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A data folder with the synthetic show "big", an office on its library and
// the development server's routes on a free loopback port, served from a
// thread of its own; everything is removed when the run ends.
class Served {
 public:
  // A show of that many operations (`synthetic_show_of`), or, given class
  // sizes, one of three classes of that many starters each.
  explicit Served(std::size_t operations, std::size_t class_starters = 0, std::size_t classes = 3) {
    std::string folder = (fs::temp_directory_path() / "corvano-dev-server-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    fs::create_directories(folder_ / "library");
    if (class_starters == 0) {
      show::write_synthetic_show_file(folder_ / "library" / "big.show", operations);
    } else {
      // Its scoring tables define their round's fields, as an imported table
      // does, so that its jumping classes can be ranked.
      std::vector<show::Operation> log =
          show::synthetic_show({.entries = class_starters * classes,
                                .classes = classes,
                                .operations = class_starters * classes * 3 + 100});
      for (show::ScoringTableDef& table :
           std::get<show::EventImported>(log.front().change).scoring_tables) {
        table.definition =
            R"({"sichtbare_felder":["zeit_initial_1","strafpunkte_initial_1"],)"
            R"("bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
            R"("zeit":["zeit_initial_1"],"strafpunkte":["strafpunkte_initial_1"]}]})";
      }
      show::ShowStore store = show::store_open(folder_ / "library" / "big.show");
      show::store_record(store, log);
    }
    office_ = office::Office::open(
        folder_ / "library", "bench-1", std::make_unique<office::MemoryTokenStore>(),
        office::OfficeOptions{.now = {}, .draw_state = 1, .author = "bench"});
    install_dev_routes(server_, *office_, files());
    port_ = bind_dev_server(server_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_tcp_nodelay(true);
    client_->set_keep_alive(true);
  }
  ~Served() {
    client_.reset();
    server_.stop();
    thread_.join();
    office_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  office::Office& office() { return *office_; }
  fs::path files() const { return folder_ / "dev-files"; }

  // The body of a successful answer.
  std::string get(const std::string& path) { return body_of(client_->Get(path), path); }
  std::string post(const std::string& path, const std::string& body) {
    return body_of(client_->Post(path, body, "application/json"), path);
  }

 private:
  static std::string body_of(httplib::Result result, const std::string& path) {
    if (!result) throw std::runtime_error(path + ": no answer");
    if (result->status != 200) throw std::runtime_error(path + ": " + result->body);
    return std::move(result->body);
  }

  fs::path folder_;
  std::unique_ptr<office::Office> office_;
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

void call(office::Office& office, std::string_view command, const json& args) {
  office::CommandAnswer answer = office.call(command, args);
  if (!answer.ok()) throw std::runtime_error(std::string(command) + ": " + answer.error);
}

// The served show of those sizes, made once; with `reopened` one of its own
// whose first class is reopened: its results stay, and its ranking answers
// whether it can be finalised.
Served& served_of(std::size_t operations, std::size_t class_starters = 0, std::size_t classes = 3,
                  bool reopened = false) {
  static std::map<std::tuple<std::size_t, std::size_t, std::size_t, bool>, std::unique_ptr<Served>>
      served;
  auto& one = served[{operations, class_starters, classes, reopened}];
  if (!one) {
    // The heap as corvano-dev-server sets it up.
    keep_large_blocks_apart();
    keep_the_heap_in_huge_pages();
    one = std::make_unique<Served>(operations, class_starters, classes);
    if (reopened) {
      call(one->office(), "reopen", {{"show", "big"}, {"class", "class-1"}, {"reason", "bench"}});
    }
  }
  return *one;
}

// An edit of the show that the view shows: the time of the first class
// (reopened first: the synthetic show finalises it).
void edit_the_show(office::Office& office, std::uint64_t n) {
  if (n == 0) call(office, "reopen", {{"show", "big"}, {"class", "class-1"}, {"reason", "bench"}});
  call(office, "edit_class", {{"show", "big"}, {"class", "class-1"}, {"time", n % 2 ? "08:01" : "08:00"}});
}

// range(1): 0 the view is asked again with nothing changed, 1 each view
// follows an edit.
void BM_ShowViewAgainstStaticFile(benchmark::State& state) {
  const bool after_edit = state.range(1) == 1;
  state.SetLabel(after_edit ? "after an edit" : "repeated");
  try {
    Served& served = served_of(static_cast<std::size_t>(state.range(0)));
    const std::string view_body = R"({"show":"big"})";
    const std::string answer = served.post("/api/show", view_body);
    {
      std::ofstream out(served.files() / "show.json", std::ios::binary | std::ios::trunc);
      out << answer;
    }
    if (served.get("/files/show.json") != answer) throw std::runtime_error("the static file differs");
    std::vector<double> road;
    std::vector<double> floor;
    static std::map<std::size_t, std::uint64_t> edits;
    std::uint64_t& n = edits[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
      if (after_edit) edit_the_show(served.office(), n++);
      road.push_back(milliseconds_of([&] { benchmark::DoNotOptimize(served.post("/api/show", view_body)); }));
      floor.push_back(milliseconds_of([&] { benchmark::DoNotOptimize(served.get("/files/show.json")); }));
      state.SetIterationTime(road.back() / 1000);
    }
    state.counters["view_ms"] = median(road);
    state.counters["floor_ms"] = median(floor);
    state.counters["view/floor"] = median(road) / median(floor);
    state.counters["answer_kB"] = static_cast<double>(answer.size()) / 1024;
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// The answer of `command` against its bytes stored as a file and fetched
// from the same server, alternately, with the medians and their ratio.
void against_static_file(benchmark::State& state, Served& served, const std::string& command,
                         const std::string& body) {
  const std::string path = "/api/" + command;
  const std::string answer = served.post(path, body);
  const std::string file = command + ".json";
  {
    std::ofstream out(served.files() / file, std::ios::binary | std::ios::trunc);
    out << answer;
  }
  if (served.get("/files/" + file) != answer) throw std::runtime_error("the static file differs");
  std::vector<double> road;
  std::vector<double> floor;
  for (auto _ : state) {
    road.push_back(milliseconds_of([&] { benchmark::DoNotOptimize(served.post(path, body)); }));
    floor.push_back(
        milliseconds_of([&] { benchmark::DoNotOptimize(served.get("/files/" + file)); }));
    state.SetIterationTime(road.back() / 1000);
  }
  state.counters["view_ms"] = median(road);
  state.counters["floor_ms"] = median(floor);
  state.counters["view/floor"] = median(road) / median(floor);
  state.counters["answer_kB"] = static_cast<double>(answer.size()) / 1024;
}

// range(0) starters of the class; range(1) 0 the start list, 1 the ranking;
// range(2) 0 the class final, as the show holds it, 1 reopened (the ranking
// then also answers whether it can be finalised).
void BM_ClassViewAgainstStaticFile(benchmark::State& state) {
  const bool ranking = state.range(1) == 1;
  const bool reopened = state.range(2) == 1;
  state.SetLabel(std::string(ranking ? "ranking" : "start list") +
                 (reopened ? ", reopened" : ", final"));
  try {
    Served& served = served_of(0, static_cast<std::size_t>(state.range(0)), 3, reopened);
    against_static_file(state, served, ranking ? "ranking" : "start_list",
                        R"({"show":"big","class":"class-1"})");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// The print command through the server against the bare compile of the
// very document it typeset (lib/typeset/bench/bare_compile.hpp): its print
// data built as the command builds it and written as the helper gets it,
// handed to the bare process right after each print, the warm-up prints
// too. range(0) starters a class; range(1) 0 the start list of one class
// printed again and again (as after edits of it), 1 its ranking, 2 the
// start lists of six classes printed in turn.
void BM_PrintAgainstBareCompile(benchmark::State& state) {
  const int road = static_cast<int>(state.range(1));
  state.SetLabel(road == 0 ? "start list" : road == 1 ? "ranking" : "six start lists");
  try {
    Served& served = served_of(0, static_cast<std::size_t>(state.range(0)), 6);
    typeset::bench::BareCompiler floor;
    std::size_t printed = 0;
    std::vector<double> prints;
    std::vector<double> bare;
    std::vector<double> data_ms;
    std::vector<double> text_ms;
    auto print = [&] {
      const std::string id = "class-" + std::to_string(road == 2 ? printed % 6 + 1 : 1);
      ++printed;
      const json args = {
          {"show", "big"}, {"what", road == 1 ? "ranking" : "start_list"}, {"class", id}};
      const std::string body = args.dump();
      prints.push_back(
          milliseconds_of([&] { benchmark::DoNotOptimize(served.post("/api/print", body)); }));
      typeset::PrintDocument document;
      data_ms.push_back(
          milliseconds_of([&] { document = office::print_document(served.office(), args); }));
      std::vector<typeset::PrintImage> images;
      std::string data;
      text_ms.push_back(
          milliseconds_of([&] { data = typeset::print_document_text(document, images); }));
      bare.push_back(floor.compile(*typeset::print_template_text(document.template_number),
                                   typeset::common_template_text(), data));
    };
    for (int i = 0; i < 6; ++i) print();
    prints.clear();
    bare.clear();
    data_ms.clear();
    text_ms.clear();
    for (auto _ : state) {
      print();
      state.SetIterationTime(prints.back() / 1000);
    }
    const auto [low, high] = std::minmax_element(prints.begin(), prints.end());
    state.counters["print_ms"] = median(prints);
    state.counters["print_min_ms"] = *low;
    state.counters["print_max_ms"] = *high;
    state.counters["floor_ms"] = median(bare);
    state.counters["print/floor"] = median(prints) / median(bare);
    state.counters["data_ms"] = median(data_ms);
    state.counters["text_ms"] = median(text_ms);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

BENCHMARK(BM_PrintAgainstBareCompile)
    ->ArgsProduct({{72}, {0, 1}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintAgainstBareCompile)
    ->ArgsProduct({{70}, {2}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintAgainstBareCompile)
    ->ArgsProduct({{680}, {0}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ClassViewAgainstStaticFile)
    ->ArgsProduct({{70, 700}, {0, 1}, {0, 1}})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ShowViewAgainstStaticFile)
    ->ArgsProduct({{10'000, 100'000, 300'000}, {0, 1}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::app
