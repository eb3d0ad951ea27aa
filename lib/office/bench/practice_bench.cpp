// Making a practice show: the sample parsed, moved and read, its operations
// stamped and stored in a new show file, the show replayed. The goal is a
// second or less per show.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "corvano/office/office.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/token_store.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;

void BM_CreatePractice(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "corvano-practice-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path folder = pattern;
  {
    OfficeOptions options;
    options.now = [] { return std::uint64_t{1'773'135'000'000}; };
    options.draw_state = 1;
    options.author = "bench";
    auto office = Office::open(folder / "library", "bench-1", std::make_unique<MemoryTokenStore>(),
                               std::move(options));
    for (auto _ : state) benchmark::DoNotOptimize(create_practice_show(*office, "de"));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_CreatePractice)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildTrainingShow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(build_training_show("2026-03-10", "fr"));
}
BENCHMARK(BM_BuildTrainingShow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvano::office
