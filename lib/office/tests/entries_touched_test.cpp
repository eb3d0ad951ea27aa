// The answers of the edits name whom and where they touched, for the page's
// toast: the riders and horses of the entries and the numbers of their
// classes (a section where the entry starts), an official, a class, read
// from the show as the edit left it (a removal: as it was before); the undo
// and the redo of each step answer the same.

#include <gtest/gtest.h>

#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace entries_touched_test {

using online_fixture::Computer;

TEST(EntryEditsNameWhomAndWhere, EachAnswerNamesRiderHorseAndClass) {
  Computer desk("desk-1");
  std::vector<show::Operation> operations = base_operations();
  show::Horse horse;
  horse.id = 71;
  horse.name = "ALPHA";
  std::get<show::EventImported>(operations.front().change).horses.push_back(horse);
  // Class 1 ranked by time, so that a result can be typed.
  show::Class timed = road_class("k1", "1");
  timed.phase = show::Phase{"p1", show::PhaseKind::Open};
  operations.push_back(op("base", 4, 0, show::ClassSet{timed, {}}));
  desk.make_show("s", operations);
  const auto touched = [](const char* rider, const char* horse, const char* change = nullptr) {
    json named = {{"classes", {"1"}}, {"horses", {horse}}, {"riders", {rider}}};
    if (change) named["change"] = change;
    return named;
  };

  const json added = desk.ok("add_entry", {{"show", "s"},
                                           {"published", {100}},
                                           {"rider", {{"person", 2}}},
                                           {"horse", {{"horse", 71}}}});
  EXPECT_EQ(added.value("touched", json()), touched("Rider 2", "ALPHA")) << added.dump();
  const struct {
    const char* command;
    json args;
    json touched;
  } cases[] = {
      {"edit_entry",
       {{"entry", 11}, {"not_starting", true}},
       touched("Rider 1", "Horse 11", "entry_not_starting")},
      {"edit_entry",
       {{"entry", 11}, {"hors_concours", true}},
       touched("Rider 1", "Horse 11", "entry_hors_concours")},
      {"edit_entry_details", {{"entry", 12}, {"comment", "late"}}, touched("Rider 2", "Horse 12")},
      {"change_horse", {{"entries", {13}}, {"horse", 71}}, touched("Rider 3", "ALPHA")},
      {"move_start", {{"class", "k1"}, {"entry", 14}, {"to", 1}}, touched("Rider 4", "Horse 14")},
      {"set_rank", {{"class", "k1"}, {"entry", 15}, {"rank", 1}}, touched("Rider 5", "Horse 15")},
      {"edit_result",
       {{"class", "k1"}, {"entry", 16}, {"values", {{"sekunden", "61"}}}},
       touched("Rider 6", "Horse 16")},
      {"remove_entry", {{"entry", added["entry"]}}, touched("Rider 2", "ALPHA")},
  };
  for (const auto& c : cases) {
    json args = c.args;
    args["show"] = "s";
    const json answer = desk.ok(c.command, args);
    EXPECT_EQ(answer.value("touched", json()), c.touched) << c.command << " " << answer.dump();
  }
  // An edit that changes nothing names no one: its toast is not shown.
  const json unchanged =
      desk.ok("edit_entry_details", {{"show", "s"}, {"entry", 12}, {"comment", "late"}});
  EXPECT_EQ(unchanged.value("unchanged", false), true);
  EXPECT_FALSE(unchanged.contains("touched")) << unchanged.dump();
}

// Every step names whom and where in its edit's answer, its undo's and its
// redo's: a removal of an entry that starts in a section names the section,
// a class's own edits name the class, a judge's role names the judge and the
// class, a combined ranking its name, and not starting and hors concours say
// which was done.
TEST(EntryEditsNameWhomAndWhere, UndoAndRedoNameWhatTheEditNamed) {
  Computer desk("desk-1");
  std::vector<show::Operation> operations = base_operations();
  // Class 1 ranked by time; entry 22 starts in its section 1b, the others in it.
  show::Class timed = road_class("k1", "1");
  timed.phase = show::Phase{"p1", show::PhaseKind::Open};
  operations.push_back(op("base", 3, 1, show::ClassSet{timed, {}}));
  std::vector<show::Start> first;
  for (std::uint64_t entry = 11; entry <= 21; ++entry) {
    first.push_back(show::Start{entry, static_cast<std::uint32_t>(entry - 10), {}, {}});
  }
  operations.push_back(op("base", 4, 0, show::StartsSet{"k1", first, std::nullopt, {}, false}));
  operations.push_back(op("base", 5, 0, show::ClassSet{road_class("k1b", "1b"), {}}));
  operations.push_back(op(
      "base", 6, 0, show::StartsSet{"k1b", {show::Start{22, 1, {}, {}}}, std::nullopt, {}, false}));
  show::Horse horse;
  horse.id = 71;
  horse.name = "SULTAN CH";
  auto& imported = std::get<show::EventImported>(operations.front().change);
  imported.horses.push_back(horse);
  imported.published_classes.front().discipline = "CS";
  // Class 2, not set up yet; table 3, named in each language; the judge's role.
  show::PublishedClass second;
  second.id = 200;
  second.number = "2";
  second.discipline = "CS";
  imported.published_classes.push_back(second);
  // Class 3, set up with four entries and no results, to be divided.
  show::PublishedClass third = second;
  third.id = 300;
  third.number = "3";
  imported.published_classes.push_back(third);
  std::vector<show::Start> thirds;
  for (std::uint64_t rider = 1; rider <= 4; ++rider) {
    show::Entry entry;
    entry.id = 30 + rider;
    entry.published = 300;
    entry.rider = rider;
    entry.guest_horse = "Horse " + std::to_string(30 + rider);
    imported.entries.push_back(entry);
    thirds.push_back(show::Start{30 + rider, static_cast<std::uint32_t>(rider), {}, {}});
  }
  show::Class k3 = road_class("k3", "3");
  k3.published = 300;
  operations.push_back(op("base", 6, 1, show::ClassSet{k3, {}}));
  operations.push_back(op("base", 6, 2, show::StartsSet{"k3", thirds, std::nullopt, {}, false}));
  imported.scoring_tables.push_back(show::ScoringTableDef{
      3, "A", "Fehlerpunkte/Zeit", "Barème A", "Tabella A",
      R"({"bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
      R"("strafpunkte":["strafpunkte_initial_1"],"zeit":["zeit_initial_1"]}]})"});
  operations.push_back(
      op("base", 7, 0,
         show::RolesDelivered{{show::RoleDef{5, "R", true, "Richter", "Juge", "Giudice"},
                               show::RoleDef{6, "TL", false, "Turnierleitung",
                                             "Direction du concours", "Direzione del concorso"}}}));
  // Entry 12's time, changed here and on another computer: a conflict.
  const auto seconds = [](const char* text) { return *base::parse_decimal_plain(text); };
  operations.push_back(
      op("base", 8, 0, show::ResultEntered{"k1", 12, {{"sekunden", seconds("70")}}, {}}));
  operations.push_back(op(
      "desk-1", 10, 0, show::ResultEdited{"k1", 12, {{"sekunden", seconds("70"), seconds("71")}}}));
  operations.push_back(
      op("B", 20, 0, show::ResultEdited{"k1", 12, {{"sekunden", seconds("70"), seconds("72")}}}));
  desk.make_show("s", operations);
  std::string conflict;
  const json conflicts = desk.ok("conflicts", {{"show", "s"}});
  for (const json& one : conflicts.at("conflicts")) {
    if (one.at("kind") == "result") conflict = one.at("id");
  }
  ASSERT_FALSE(conflict.empty());
  // A late entry, moved into section 1b.
  const json added = desk.ok("add_entry", {{"show", "s"},
                                           {"published", {100}},
                                           {"rider", {{"person", 2}}},
                                           {"horse", {{"horse", 71}}}});
  const std::uint64_t late = added.at("entry");
  if (added.at("starts").at(0).at("class") == "1") {
    desk.ok("move_entry", {{"show", "s"}, {"entry", late}, {"from", "k1"}, {"to", "k1b"}});
  }
  const json none = json::array();
  const auto pair = [&](const char* rider, const char* horse, const char* number) {
    return json({{"classes", {number}}, {"horses", {horse}}, {"riders", {rider}}});
  };
  const auto flagged = [&](const char* change) {
    json named = pair("Rider 3", "Horse 13", "1");
    named["change"] = change;
    return named;
  };
  const json class_1 = {{"classes", {"1"}}, {"horses", none}, {"riders", none}};
  const auto show_wide = [&](json show, const char* change = nullptr) {
    json named = {{"classes", none}, {"horses", none}, {"riders", none}, {"show", show}};
    if (change) named["change"] = change;
    return named;
  };
  const auto judge = [&](const char* official, json role) {
    return json({{"classes", {"1"}},
                 {"horses", none},
                 {"officials", {official}},
                 {"riders", none},
                 {"roles", {role}}});
  };
  const json trophy = {
      {"classes", none}, {"horses", none}, {"rankings", {"Swiss Trophy"}}, {"riders", none}};
  const struct {
    const char* command;
    json args;
    json touched;
  } cases[] = {
      {"remove_entry", {{"entry", late}}, pair("Rider 2", "SULTAN CH", "1b")},
      {"edit_entry", {{"entry", 13}, {"not_starting", true}}, flagged("entry_not_starting")},
      {"edit_entry", {{"entry", 13}, {"not_starting", false}}, flagged("entry_starts_again")},
      {"edit_entry", {{"entry", 13}, {"hors_concours", true}}, flagged("entry_hors_concours")},
      {"edit_entry", {{"entry", 13}, {"hors_concours", false}}, flagged("entry_in_competition")},
      {"edit_class", {{"class", "k1"}, {"name", "Grand Prix"}}, class_1},
      {"edit_result",
       {{"class", "k1"}, {"entry", 11}, {"values", {{"sekunden", "61"}}}},
       pair("Rider 1", "Horse 11", "1")},
      // A placed count changed once the class has a result.
      {"set_class_details", {{"class", "k1"}, {"placed_count", 4}}, class_1},
      {"number", {{"class", "k1"}, {"first", 1}}, class_1},
      {"draw", {{"class", "k1"}}, class_1},
      {"finalise", {{"class", "k1"}}, class_1},
      {"reopen", {{"class", "k1"}, {"reason", "typo"}}, class_1},
      {"set_combined",
       {{"id", "c1"},
        {"classes", {"k1", "k1b"}},
        {"method", "ranks"},
        {"tie_break", "k1"},
        {"name", "Swiss Trophy"}},
       trophy},
      {"remove_combined", {{"id", "c1"}}, trophy},
      {"set_role",
       {{"class", "k1"}, {"person", 6}, {"role", "co-style"}},
       judge("Rider 6",
             {{"de", "Stilrichter"}, {"fr", "Juge de style"}, {"it", "Giudice di stile"}})},
      // The role by its name in each language, with the judge's letter.
      {"set_role",
       {{"class", "k1"}, {"person", 7}, {"role", "R"}, {"letter", "c"}},
       judge("Rider 7", {{"de", "Richter C"}, {"fr", "Juge C"}, {"it", "Giudice C"}})},
      // A role at the event: no class.
      {"set_event_role",
       {{"person", 8}, {"role", 6}},
       {{"classes", none},
        {"horses", none},
        {"officials", {"Rider 8"}},
        {"riders", none},
        {"roles",
         {{{"de", "Turnierleitung"},
           {"fr", "Direction du concours"},
           {"it", "Direzione del concorso"}}}}}},
      {"set_definition",
       {{"kind", "scoring_table"},
        {"id", 3},
        {"definition",
         R"({"bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
         R"("strafpunkte":["zeit_initial_1"],"zeit":["strafpunkte_initial_1"]}]})"}},
       {{"classes", none},
        {"definitions", {{{"de", "Fehlerpunkte/Zeit"}, {"fr", "Barème A"}, {"it", "Tabella A"}}}},
        {"horses", none},
        {"riders", none}}},
      // The restored time names its rider, horse and class.
      {"restore_conflict", {{"id", conflict}}, pair("Rider 2", "Horse 12", "1")},
      // Show-wide: fixed numbers, given to the sixteen starters of classes 1, 1b and 3.
      {"set_fixed_numbers", {{"fixed", true}}, show_wide(json::object(), "fixed_numbers_on")},
      {"number_show", json::object(), show_wide({{"classes", 3}, {"starters", 16}})},
      {"set_fixed_numbers", {{"fixed", false}}, show_wide(json::object(), "fixed_numbers_off")},
      // The classes made in the order of class 1, in its sections.
      {"set_up_following",
       {{"published", 200}, {"model", 100}},
       {{"classes", {"2a", "2b"}}, {"horses", none}, {"riders", none}}},
  };
  const auto named = [&](const std::string& command, json args, const json& touched) {
    args["show"] = "s";
    const json done = desk.ok(command, args);
    EXPECT_EQ(done.value("touched", json()), touched) << command << " " << done.dump();
    const json undone = desk.ok("undo", {{"show", "s"}});
    EXPECT_EQ(undone.value("undone", ""), command);
    EXPECT_EQ(undone.value("touched", json()), touched) << command << " " << undone.dump();
    const json redone = desk.ok("redo", {{"show", "s"}});
    EXPECT_EQ(redone.value("redone", ""), command);
    EXPECT_EQ(redone.value("touched", json()), touched) << command << " " << redone.dump();
  };
  for (const auto& c : cases) named(c.command, c.args, c.touched);
  // Class 3 divided in two: the sections it made.
  const json plan = desk.ok("sections", {{"show", "s"}, {"published", 300}});
  json division = json::array();
  for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
    division.push_back(
        json(std::vector<int>(plan.at("riders").at(rider).at("horses").size(), rider < 2 ? 0 : 1)));
  }
  named("apply_sections", {{"published", 300}, {"parts", 2}, {"sections", division}},
        {{"classes", {"3a", "3b"}}, {"horses", none}, {"riders", none}});
}

}  // namespace entries_touched_test
}  // namespace corvano::office::testing
