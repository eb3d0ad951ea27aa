// Writes the seed corpus of the timekeeper-file target from our own writers:
// the timekeeper's files (text and workbook) of the classes of generated
// shows, and the Excel exports of those shows.
//   fuzz_seeds_timing <folder>   makes <folder>/timekeeper_file/seed-N

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/timing/excel_exports.hpp"
#include "corvano/timing/timekeeper_file.hpp"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace corvano;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::path(argv[1]) / "timekeeper_file";
  fs::create_directories(folder);
  std::size_t count = 0;
  const auto add = [&](const std::string& bytes) {
    std::ofstream(folder / ("seed-" + std::to_string(count++)), std::ios::binary) << bytes;
  };
  for (std::uint64_t seed = 1; seed <= 2; ++seed) {
    const show::ShowState state = show::rebuild_show_state(
        show::synthetic_show({.entries = 8, .classes = 2, .operations = 120, .seed = seed}));
    for (const auto& [id, cls] : state.classes) {
      const std::vector<timing::TimingRow> rows = timing::timing_start_list(state, id);
      add(timing::write_timing_text(rows));
      add(timing::write_timing_xlsx(rows, cls.number));
    }
    try {
      add(timing::export_participants_sheet(state, timing::ExportLanguage::German));
    } catch (const base::Failure&) {
    }
  }
  return 0;
}
