// Writes the seed corpora of the Veltra-export target from our own writer
// (the Veltra exports of generated shows, private and public) and of the
// federation-answers target (lib/fedapi) from the answers the import as
// delivered rebuilds from those exports.
//   fuzz_seeds_veltra <folder>   makes <folder>/veltra_export/seed-N,
//                                <folder>/federation_answers/seed-N and
//                                <folder>/veltra_driving/seed-N (an event's
//                                tables, a driving class among them)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/state.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/veltra/delivered.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/export_writer.hpp"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace corvano;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::path(argv[1]) / "veltra_export";
  const fs::path answers = fs::path(argv[1]) / "federation_answers";
  fs::create_directories(folder);
  fs::create_directories(answers);
  std::size_t count = 0;
  std::size_t answer_count = 0;
  const auto add_answer = [&](const nlohmann::json& answer) {
    std::ofstream(answers / ("seed-" + std::to_string(answer_count++)), std::ios::binary)
        << base::json::json_value_to_text(answer);
  };
  const fs::path driving = fs::path(argv[1]) / "veltra_driving";
  fs::create_directories(driving);
  std::size_t driving_count = 0;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    show::ShowState state = show::rebuild_show_state(
        show::synthetic_show({.entries = 8, .classes = 3, .operations = 150, .seed = seed}));
    // The first class driven in a marathon and a cones phase, whose
    // counts the take-over checks and the rankings read.
    if (!state.classes.empty()) {
      show::Class& parent = state.classes.begin()->second;
      show::Class marathon = parent;
      marathon.id = parent.id + "-m";
      marathon.phases.clear();
      marathon.phase = show::Phase{parent.id, show::PhaseKind::Marathon};
      marathon.options.driving.emplace().obstacles = 8;
      show::Class cones = marathon;
      cones.id = parent.id + "-c";
      cones.phase = show::Phase{parent.id, show::PhaseKind::Cones};
      cones.options.driving.emplace().rounds = 2;
      parent.phases = {marathon.id, cones.id};
      state.classes.emplace(marathon.id, std::move(marathon));
      state.classes.emplace(cones.id, std::move(cones));
    }
    try {
      const std::string file = veltra::write_veltra_export(veltra::build_veltra_export(
          state, seed == 2, std::string("KEY-") + std::to_string(seed)));
      std::ofstream(folder / ("seed-" + std::to_string(count++)), std::ios::binary) << file;
      const veltra::VeltraExport read = veltra::read_veltra_export(file);
      for (const veltra::VeltraEventSummary& summary : veltra::list_veltra_events(read)) {
        const nlohmann::json tables = veltra::veltra_event_tables(read, summary.id);
        std::ofstream(driving / ("seed-" + std::to_string(driving_count++)), std::ios::binary)
            << base::json::json_value_to_text(tables);
        add_answer(veltra::delivered_master_data(tables));
        add_answer(veltra::delivered_officials(tables));
        add_answer(veltra::veltra_to_delivered(tables));
      }
    } catch (const base::Failure& failure) {
      std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(seed),
                   failure.message().c_str());
    }
  }
  return 0;
}
