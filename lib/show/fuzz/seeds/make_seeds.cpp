// Writes the seed corpora of the fuzz targets from the project's own
// writers: the changes, operations and archives of generated shows, the
// JSON texts they hold, decimals as they are written, and the jumping
// tables' built-in definitions.
//   fuzz_seeds_show <folder>   makes <folder>/<target>/seed-N for each target

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/synthetic_show.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvano;

// The seed folder of one fuzz target. Numbers start at 0 for each object, so a second run into the
// same folder overwrites seeds of the same number and leaves any higher ones in place.
class Corpus {
 public:
  Corpus(fs::path root, std::string target) : folder_(std::move(root) / std::move(target)) {
    fs::create_directories(folder_);
  }
  void add(std::string_view bytes) {
    // Binary mode keeps the bytes exact, which the ZIP archives need; the stream closes at the end
    // of each call, so every seed is a finished file.
    std::ofstream out(folder_ / ("seed-" + std::to_string(count_++)), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path folder_;
  std::size_t count_ = 0;
};

// A driving class with a marathon and a cones phase, set after the rest of
// a show: the counts the import roads check and the rankings read.
std::vector<show::Operation> driving_phases(std::uint64_t after) {
  show::Class parent;
  parent.id = "drive";
  parent.published = 1;
  parent.number = "30";
  parent.name = "Fahren";
  // These ids must match those given to the two phase classes below, which in turn name "drive" as
  // their parent.
  parent.phases = {"drive-m", "drive-c"};
  show::Class marathon = parent;
  marathon.id = "drive-m";
  // The copy brought the parent's list of phases along; a phase must not list itself and its
  // sibling.
  marathon.phases.clear();
  marathon.phase = show::Phase{"drive", show::PhaseKind::Marathon};
  marathon.options.driving.emplace().obstacles = 8;
  show::Class cones = marathon;
  cones.id = "drive-c";
  cones.phase = show::Phase{"drive", show::PhaseKind::Cones};
  // The cones class starts as a copy of the marathon; emplace builds its driving options anew, so
  // the 8 obstacles do not carry over.
  cones.options.driving.emplace().rounds = 2;
  std::vector<show::Operation> operations;
  std::uint32_t counter = 0;
  for (show::Class& cls : std::vector<show::Class>{parent, marathon, cones}) {
    // Braced initialisers are evaluated from left to right, so the id takes the counter before the
    // stamp advances it: "seed:drive:0" has counter 0. All three share one millisecond and differ
    // by counter, the parent coming first.
    operations.push_back(show::Operation{"seed:drive:" + std::to_string(counter),
                                         show::Stamp{after + 1, counter++, "seed"}, "seeds",
                                         show::ClassSet{std::move(cls), std::nullopt}});
  }
  return operations;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  Corpus stored_change(root, "stored_change"), change_value(root, "change_value"),
      operation_line(root, "operation_line"), json_text(root, "json_text"),
      archive(root, "archive"), archive_contents(root, "archive_contents"), replay(root, "replay"),
      archive_lines(root, "archive_lines"), pulled_page(root, "pulled_page"),
      decimal_input(root, "decimal_input"), jumping_table(root, "jumping_table");

  // Each round makes another show; the corpora live outside the loop, so their numbering runs on
  // and no round overwrites the one before.
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const std::vector<show::Operation> log =
        show::synthetic_show({.entries = 12, .classes = 4, .operations = 300, .seed = seed});
    // A few operations of every kind the generated show holds.
    std::map<std::size_t, int> per_kind;
    std::string lines;
    for (const show::Operation& operation : log) {
      const std::string line = show::operation_to_text(operation);
      // Collected before the skip below, so the replay text holds the whole log and not just the
      // sampled operations.
      lines += line + "\n";
      // The count is compared before it is raised: the first two operations of a kind see 0 and 1
      // and pass, the third sees 2 and is skipped. The counts start afresh with each show, so a
      // kind gives at most six seeds over the three.
      if (per_kind[operation.change.index()]++ >= 2) continue;
      const std::string change = show::write_change_json(operation.change);
      stored_change.add(change);
      change_value.add(change);
      operation_line.add(line);
      json_text.add(line);
    }
    replay.add(lines);
    // No line is a bare "--", so the target reads all of this as operations and supplies its own
    // manifest.
    archive_contents.add(lines);
    std::vector<show::Operation> driving = log;
    // The driving classes are stamped one millisecond after the log's last operation, which needs
    // a log that is not empty. They go into a copy, so the archive written at the end of the round
    // holds the generated show alone.
    for (show::Operation& operation : driving_phases(log.back().stamp.millis)) {
      driving.push_back(std::move(operation));
    }
    std::string driving_lines;
    for (const show::Operation& operation : driving) {
      driving_lines += show::operation_to_text(operation) + "\n";
    }
    archive_lines.add(driving_lines);
    // A list of pairs that each begin with a string becomes a JSON object, here with the "ops" key
    // the target looks for.
    pulled_page.add(base::json::json_value_to_text(nlohmann::json{
        {"ops", show::operations_to_value(driving)}, {"cursor", seed}, {"more", false}}));
    // The flag is true for the second show only, so the corpus has archives written with both
    // settings.
    archive.add(show::write_show_archive(log, seed == 2, "seeds", "2024-05-01T08:30:00Z"));
  }

  // Kinds the generated show does not make, with their optional fields given
  // and texts beyond ASCII and with escapes.
  {
    show::Entry entry;
    entry.id = 7;
    entry.published = 1000;
    entry.rider = 5;
    entry.horse = 50001;
    entry.stage = -2;
    entry.rider_on_entry = show::RiderOnEntry{"Anna", "M\u00fcller", "Z\u00fcrich", "RC"};
    // The quotes and the line break must be escaped in JSON, so this seed carries escapes inside a
    // text.
    entry.comment = "ruft an \"bald\"\n";
    entry.horses_on_entry = {nlohmann::json{{"pferd_id", 50001}, {"einsaetze", {"springen"}}}};
    entry.record = nlohmann::json{{"nennung_id", 7}, {"x", nullptr}, {"y", -1}};
    for (const show::Change& change :
         {show::Change{show::EntryDelivered{entry}}, show::Change{show::EntryAdded{entry}},
          show::Change{show::HorseAdded{show::Horse{50001, "F\u00e9e", "", "", "", nullptr}}},
          show::Change{show::TeamSet{show::Team{"t1", 1000, "\u00c9quipe", 3}}},
          show::Change{show::ResultRemoved{"class-1", 7}},
          show::Change{
              show::JudgeSheetEntered{"class-3", 7, "class-3-E",
                                      show::JudgeSheet{{{"1", base::Decimal(7)}},
                                                       {base::Decimal(2)},
                                                       {},
                                                       true,
                                                       base::Decimal::from_parts(false, 6550, 2)}}},
          show::Change{show::SheetEdited{
              "class-3",
              7,
              "class-3-E",
              {{"2", std::nullopt}},
              show::SheetPenalties{{base::Decimal(2)}, {}, false},
              std::optional<base::Decimal>()}},
          show::Change{show::RankSet{"class-1", show::Competitor{show::Competitor::Team{"t1"}},
                                     std::nullopt, "Jury"}}}) {
      // These follow the sampled changes in the same corpus, numbered on from them.
      stored_change.add(show::write_change_json(change));
    }
  }
  // Texts as someone might type them, added unparsed: a decimal comma, an underscore, outer
  // spaces, exponents and long digit strings. Whether each one is accepted is left to the target.
  for (const char* text : {"0", "-1.5", "7,5", " 12_000.25 ", "1e3", "-2.5E-2", "0.000",
                           "79228162514264337593543950335", "3.14159265358979323846"}) {
    decimal_input.add(text);
  }
  // A third has no finite decimal form, so its text shows how the type writes a rounded quotient.
  for (const base::Decimal& value :
       {base::Decimal(0), base::Decimal(-17), base::Decimal(1) / base::Decimal(3)}) {
    decimal_input.add(value.to_string());
  }
  for (const char* code : {"ZEIT", "PUIS", "C1AZ", "AZ2RUSAZ2", "STILMIDEAL"}) {
    // The first line is the code and the rest its definition; the seed after this loop has the
    // same shape with an empty definition.
    jumping_table.add(std::string(code) + "\n" + scoring::default_field_definition(code, ""));
  }
  jumping_table.add("Gymk\n");
  json_text.add(R"({"a": [1, -0, 1.5e300, "\u00e9\ud83d\ude00", null, true], "b": {}})");
  return 0;
}
