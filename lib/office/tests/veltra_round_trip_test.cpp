// A judged practice show written as a Veltra export file through
// `Office::call`, listed and taken over again by the Veltra import: the new
// show holds the same event, published classes, entries, riders, horses,
// teams and officials; each later chapter (classes, start lists, results,
// judges' sheets, ranks set by hand) is the same as well where the import
// takes it over, and where it does not yet, the import's notes say so. The
// file itself carries the results in the shape the import reads.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "corvano/base/json_value.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/import.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing::veltra_round_trip {
namespace {

using nlohmann::json;

class VeltraRoundTrip : public PracticeShowTest {
 protected:
  show::ShowState state(const std::string& name) {
    show::ShowState out;
    with_open_show(office(), name, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  std::string first_class(std::string_view discipline) {
    const show::ShowState now = state(show_);
    for (const auto& [id, row] : now.published_classes)
      if (row.discipline == discipline && !row.team_size) {
        ok("set_up_class", args({{"published", id}}));
        return std::to_string(id);
      }
    ADD_FAILURE() << "no class " << discipline;
    return {};
  }

  // The starters of the class that take part: entered, not hors concours.
  std::vector<std::uint64_t> starters(const std::string& class_id) {
    std::vector<std::uint64_t> out;
    const show::ShowState now = state(show_);
    for (const show::Start& start : now.start_lists.at(class_id)) {
      const show::Entry& entry = now.entries.at(start.entry);
      if (entry.status == show::EntryStatus::Entered && !entry.hors_concours)
        out.push_back(start.entry);
    }
    return out;
  }

  // A jumping class with six results, the last one eliminated, and a rank
  // set by hand.
  std::string judged_jumping_class() {
    std::optional<std::uint32_t> eliminated;
    const show::ShowState now = state(show_);
    for (const auto& [id, reason] : now.reasons)
      if (reason.name == "ausgeschieden") eliminated = id;
    const std::string k = first_class("CS");
    const std::vector<std::uint64_t> entries = starters(k);
    EXPECT_GE(entries.size(), 6u);
    for (std::size_t i = 0; i < entries.size() && i < 6; ++i) {
      json values{{"strafpunkte_initial_1", std::to_string(4 * i)},
                  {"zeit_initial_1", std::to_string(60 + i) + ",25"}};
      json call = args({{"class", k}, {"entry", entries[i]}, {"values", values}});
      if (i == 5) call["out"] = eliminated.value_or(0);
      ok("edit_result", call);
    }
    ok("set_rank", args({{"class", k}, {"entry", entries[1]}, {"rank", 1}}));
    return k;
  }

  // A dressage class whose first two starters have the sheets of two
  // federation judges.
  std::string judged_dressage_class() {
    const std::string k = first_class("CD");
    const std::vector<std::string> judges = add_federation_judges(office(), show_, k, {"C", "E"});
    const show::ShowState now = state(show_);
    const show::ParsedProgramme test =
        show::master_programme_from_json(now.programmes.at(*now.classes.at(k).programme));
    const std::vector<std::uint64_t> entries = starters(k);
    for (std::size_t i = 0; i < 2; ++i)
      for (const std::string& judge : judges) {
        json marks = json::object();
        for (const show::ProgrammeMovement& movement : test.movements)
          marks[movement.number] = i == 0 ? "7" : "6,5";
        ok("edit_sheet",
           args({{"class", k}, {"entry", entries[i]}, {"judge", judge}, {"marks", marks}}));
      }
    return k;
  }

  std::string export_file() {
    const std::string path = (dir_ / "round-trip.txt").string();
    EXPECT_TRUE(ok("export_veltra", args({{"path", path}, {"private", true}})).is_null());
    return path;
  }
};

std::string text(const json& value) {
  return base::json::json_value_to_text(value);
}

// The import says it left a store out.
bool noted(const json& notes, const std::string& store) {
  for (const json& note : notes)
    if (note.get<std::string>().starts_with(store + ":")) return true;
  return false;
}

TEST_F(VeltraRoundTrip, TheImportTakesTheExportedShowBack) {
  const std::string jumping = judged_jumping_class();
  const std::string dressage = judged_dressage_class();
  const show::ShowState before = state(show_);
  const std::string path = export_file();

  const json events = ok("veltra_events", {{"path", path}});
  ASSERT_EQ(events.size(), 1u);
  const std::string event_id = events[0].at("id");
  EXPECT_EQ(event_id, std::to_string(before.event->id));
  EXPECT_EQ(events[0].at("entries"), before.entries.size());
  const json answer = ok("import_veltra", {{"mode", "ended"}, {"path", path}, {"event", event_id}});
  const json& notes = answer.at("notes");
  const show::ShowState after = state(answer.at("show"));

  // The event and what came with it.
  ASSERT_TRUE(after.event);
  EXPECT_EQ(after.event->id, before.event->id);
  EXPECT_EQ(after.event->number, before.event->number);
  EXPECT_EQ(after.event->title, before.event->title);
  EXPECT_EQ(after.event->place, before.event->place);
  EXPECT_EQ(after.event->from, before.event->from);
  EXPECT_EQ(after.event->to, before.event->to);
  EXPECT_EQ(after.event->disciplines, before.event->disciplines);
  ASSERT_EQ(after.published_classes.size(), before.published_classes.size());
  for (const auto& [id, published] : before.published_classes) {
    ASSERT_TRUE(after.published_classes.contains(id)) << id;
    EXPECT_EQ(after.published_classes.at(id).number, published.number);
    EXPECT_EQ(after.published_classes.at(id).discipline, published.discipline);
  }

  // Entries with their riders, horses and teams.
  ASSERT_EQ(after.entries.size(), before.entries.size());
  for (const auto& [id, entry] : before.entries) {
    ASSERT_TRUE(after.entries.contains(id)) << id;
    const show::Entry& back = after.entries.at(id);
    EXPECT_EQ(back.published, entry.published) << id;
    EXPECT_EQ(back.rider, entry.rider) << id;
    EXPECT_EQ(back.horse, entry.horse) << id;
    EXPECT_EQ(back.team, entry.team) << id;
    EXPECT_EQ(back.status, entry.status) << id;
    const auto person = before.persons.find(entry.rider);
    if (person != before.persons.end()) {
      ASSERT_TRUE(after.persons.contains(entry.rider)) << entry.rider;
      EXPECT_EQ(after.persons.at(entry.rider).last_name, person->second.last_name);
    }
    if (entry.horse && before.horses.contains(*entry.horse)) {
      ASSERT_TRUE(after.horses.contains(*entry.horse)) << *entry.horse;
      EXPECT_EQ(after.horses.at(*entry.horse).name, before.horses.at(*entry.horse).name);
    }
  }
  ASSERT_EQ(after.teams.size(), before.teams.size());
  for (const auto& [id, team] : before.teams) {
    ASSERT_TRUE(after.teams.contains(id)) << id;
    EXPECT_EQ(after.teams.at(id).name, team.name);
  }
  EXPECT_EQ(after.officials.size(), before.officials.size());

  // Classes and start lists.
  if (after.classes.empty()) {
    EXPECT_TRUE(noted(notes, "pruefungen")) << text(notes);
  } else {
    ASSERT_EQ(after.classes.size(), before.classes.size()) << text(notes);
    for (const auto& [id, cls] : before.classes) {
      ASSERT_TRUE(after.classes.contains(id)) << id;
      EXPECT_EQ(after.classes.at(id).number, cls.number);
      EXPECT_EQ(after.classes.at(id).published, cls.published);
      EXPECT_EQ(after.classes.at(id).phases, cls.phases);
    }
  }
  if (after.start_lists.empty()) {
    EXPECT_TRUE(noted(notes, "starter")) << text(notes);
  } else {
    for (const auto& [id, starts] : before.start_lists) {
      ASSERT_TRUE(after.start_lists.contains(id)) << id;
      const auto& back = after.start_lists.at(id);
      ASSERT_EQ(back.size(), starts.size()) << id;
      for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(back[i].entry, starts[i].entry) << id;
        EXPECT_EQ(back[i].start_number, starts[i].start_number) << id;
      }
    }
  }

  // Results, judges' sheets and ranks set by hand.
  if (after.results.empty() && after.sheets.empty() && after.ranks.empty()) {
    EXPECT_TRUE(noted(notes, "resultate")) << text(notes);
    return;
  }
  // The import also gives an empty result to a competitor who has only
  // judges' sheets; such a result holds nothing.
  for (const auto& [key, result] : after.results)
    if (!before.results.contains(key)) {
      const auto sheet = before.sheets.lower_bound({key.first, key.second, ""});
      EXPECT_TRUE(sheet != before.sheets.end() && std::get<0>(sheet->first) == key.first &&
                  std::get<1>(sheet->first) == key.second)
          << key.first << " " << key.second;
      EXPECT_TRUE(result.values.empty() && !result.out) << key.first << " " << key.second;
    }
  for (const auto& [key, result] : before.results) {
    ASSERT_TRUE(after.results.contains(key)) << key.first << " " << key.second;
    const show::ResultRecord& back = after.results.at(key);
    EXPECT_EQ(back.out, result.out) << key.second;
    ASSERT_EQ(back.values.size(), result.values.size()) << key.second;
    for (const auto& [name, value] : result.values)
      EXPECT_EQ(back.values.at(name), value) << key.second << " " << name;
  }
  EXPECT_EQ(after.sheets.size(), before.sheets.size());
  for (const auto& [key, sheet] : before.sheets) {
    ASSERT_TRUE(after.sheets.contains(key)) << std::get<1>(key);
    EXPECT_EQ(after.sheets.at(key).marks, sheet.marks);
  }
  ASSERT_EQ(after.ranks.size(), before.ranks.size());
  for (const auto& [key, rank] : before.ranks) {
    ASSERT_TRUE(after.ranks.contains(key)) << key.class_id;
    EXPECT_EQ(after.ranks.at(key).rank, rank.rank);
  }
  EXPECT_FALSE(jumping.empty());
  EXPECT_FALSE(dressage.empty());
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stores of an export file as a plain reading gives them: the header
// line cut off, every escape undone, the text read by the JSON library.
json plainly_read_stores(const std::string& bytes) {
  const std::string body = bytes.substr(bytes.find('\n') + 1);
  std::string decoded;
  for (std::size_t at = 0; at < body.size(); ++at) {
    if (body[at] != '%') {
      decoded.push_back(body[at]);
      continue;
    }
    decoded.push_back(static_cast<char>(std::stoi(body.substr(at + 1, 2), nullptr, 16)));
    at += 2;
  }
  return json::parse(decoded);
}

std::vector<std::string> operation_texts(const std::vector<show::Operation>& operations) {
  std::vector<std::string> texts;
  for (const show::Operation& operation : operations)
    texts.push_back(show::operation_to_value(operation).dump());
  return texts;
}

// The Veltra import of an ended show, through the office, stores exactly
// the operations that the plain reading of the file's stores gives: the
// reader reads the stores as the JSON library does, and the show holds the
// operations made of them, in their order.
void expect_import_as_plainly_read(Office& office, const std::string& path) {
  const std::string bytes = file_bytes(path);
  const json stores = plainly_read_stores(bytes);
  const veltra::VeltraExport read = veltra::read_veltra_export(bytes);
  EXPECT_EQ(read.stores, stores);
  const veltra::VeltraExport plain{read.version, stores};
  const std::vector<veltra::VeltraEventSummary> events = veltra::list_veltra_events(plain);
  ASSERT_EQ(events.size(), 1u);
  const std::vector<std::string> expected = operation_texts(
      veltra::veltra_to_operations(veltra::veltra_event_tables(plain, events[0].id)).operations);
  EXPECT_GT(expected.size(), 10u);
  const CommandAnswer answer =
      office.call("import_veltra", {{"mode", "ended"}, {"path", path}, {"event", events[0].id}});
  ASSERT_TRUE(answer.ok()) << answer.error;
  std::vector<show::Operation> stored;
  with_open_show(office, answer.value->at("show").get<std::string>(),
                 [&](show::ShowStore& store) { stored = show::store_all_operations(store); });
  EXPECT_EQ(operation_texts(stored), expected);
}

TEST_F(VeltraRoundTrip, TheImportStoresTheOperationsOfThePlainlyReadFile) {
  judged_jumping_class();
  judged_dressage_class();
  expect_import_as_plainly_read(office(), export_file());

  create_show_with_operations(
      office(), "synthetic", show::synthetic_show({.entries = 120, .classes = 4, .operations = 3000}));
  const std::string path = (dir_ / "synthetic.txt").string();
  ASSERT_TRUE(office().call("export_veltra", {{"show", "synthetic"}, {"path", path}}).ok());
  expect_import_as_plainly_read(office(), path);
}

TEST_F(VeltraRoundTrip, ResultRowsOfTheJudgedClasses) {
  const std::string jumping = judged_jumping_class();
  const std::string dressage = judged_dressage_class();
  const show::ShowState show = state(show_);
  const std::string event = std::to_string(show.event->id);
  const json ranking = ok("ranking", args({{"class", jumping}}));
  const json tables =
      veltra::read_veltra_export([&] {
        std::ifstream in(export_file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }())
          .stores;
  const std::vector<std::uint64_t> jumpers = starters(jumping);
  std::map<std::string, json> rows;
  for (const json& row : tables.at("resultate")) rows[row.at("id")] = row;

  // Six jumping results: each row linked to its start row and entry row,
  // ranked as the office ranks it; the rank set by hand beside it.
  std::set<std::string> starter_ids;
  for (const json& start : tables.at("starter")) starter_ids.insert(start.at("id"));
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string id = event + "_r_" + jumping + "_" + std::to_string(jumpers[i]);
    ASSERT_TRUE(rows.contains(id)) << id;
    const json& row = rows.at(id);
    EXPECT_EQ(row.at("typ"), "springen");
    EXPECT_TRUE(starter_ids.contains(row.at("starter_id"))) << row.at("starter_id");
    EXPECT_EQ(row.at("nennung").at("id"), jumpers[i]);
    EXPECT_FALSE(row.contains("strafpunkte"));
    EXPECT_EQ(row.at("details").at("strafpunkte_initial_1"), std::to_string(4 * i));
    EXPECT_EQ(row.at("details").at("zeit_initial_1"), std::to_string(60 + i) + ".25");
    ASSERT_TRUE(row.contains("rang")) << text(row);
  }
  const json& winner = rows.at(event + "_r_" + jumping + "_" + std::to_string(jumpers[1]));
  EXPECT_EQ(winner.at("customRang"), 1);
  EXPECT_EQ(winner.at("rang"), 1);
  EXPECT_EQ(ranking.at("lines").at(0).at("rank"), 1);
  const json& out = rows.at(event + "_r_" + jumping + "_" + std::to_string(jumpers[5]));
  EXPECT_NE(out.at("details").at("aufgabe"), 0);
  EXPECT_EQ(out.at("klassiert"), false);
  // Starters without a result get no row.
  if (jumpers.size() > 6) {
    EXPECT_FALSE(rows.contains(event + "_r_" + jumping + "_" + std::to_string(jumpers[6])));
  }

  // The dressage sheets: each judge's marks in the details, the penalty
  // checks by judge.
  const std::vector<std::uint64_t> riders = starters(dressage);
  const json& sheet_row = rows.at(event + "_r_" + dressage + "_" + std::to_string(riders[0]));
  EXPECT_EQ(sheet_row.at("typ"), "dressur");
  for (const char* judge : {"judge-C", "judge-E"}) {
    ASSERT_TRUE(sheet_row.at("details").contains(judge)) << text(sheet_row);
    EXPECT_TRUE(sheet_row.at("strafpunkte").contains(judge)) << text(sheet_row);
    for (const auto& [movement, mark] : sheet_row.at("details").at(judge).items())
      EXPECT_EQ(mark, 7) << movement;
  }
}

TEST_F(VeltraRoundTrip, ThePlacedCountIsTheRankingsPlacedLinesAndASettingStaysASetting) {
  // Six starters tied at the first place: every one of them is placed,
  // more than the places the class gives.
  const std::string k = first_class("CS");
  const std::vector<std::uint64_t> entries = starters(k);
  ASSERT_GE(entries.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const json values{{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61,5"}};
    ok("edit_result", args({{"class", k}, {"entry", entries[i]}, {"values", values}}));
  }
  const json ranking = ok("ranking", args({{"class", k}}));
  const std::uint64_t placed = ranking.at("placed_count");
  ASSERT_EQ(placed, 6u);
  ASSERT_LT(ranking.at("places").get<std::uint64_t>(), placed);

  // The exported class row and the class the import makes of it.
  const auto exported = [&]() {
    const std::string path = export_file();
    std::ifstream in(path, std::ios::binary);
    const json tables =
        veltra::read_veltra_export(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
            .stores;
    json row;
    for (const json& cls : tables.at("pruefungen"))
      if (cls.at("id") == k) row = cls;
    const json events = ok("veltra_events", {{"path", path}});
    const json answer = ok("import_veltra", {{"mode", "ended"}, {"path", path},
                                             {"event", events.at(0).at("id")}});
    const show::ShowState back = state(answer.at("show"));
    ok("delete_show", {{"show", answer.at("show")}});
    return std::pair{row, back.classes.at(k).options.placed_count};
  };

  // Without a setting the file counts the placed lines, as the ranking
  // tab does, and the import makes no setting of them.
  const auto [counted, none] = exported();
  EXPECT_EQ(counted.at("customKlassierte"), false);
  EXPECT_EQ(counted.at("anzahlKlassiert"), placed);
  EXPECT_EQ(none, std::nullopt);

  // A setting is carried as the setting and comes back as it was made.
  ok("set_class_details", args({{"class", k}, {"placed_count", 2}}));
  const auto [set, kept] = exported();
  EXPECT_EQ(set.at("customKlassierte"), true);
  EXPECT_EQ(set.at("anzahlKlassiert"), 2);
  EXPECT_EQ(kept, std::optional<std::uint32_t>(2));
}

}  // namespace
}  // namespace corvano::office::testing::veltra_round_trip
