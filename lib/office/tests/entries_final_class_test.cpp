// A final class stays as it was finalised. On this office an edit of what
// its ranking reads (hors concours, not starting, a team withdrawn or
// renamed), and an undo or redo of one, is refused until the class is
// reopened; a note is not. What comes from elsewhere (another office's edits
// merged from its archive, a federation delivery) leaves the final ranking
// as it was and is listed as a conflict naming the rider and the class;
// once the class is reopened the change can be made.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <utility>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "final_class_fixture.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::final_lines {
namespace {

using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// Jumping class "k1" (number 1): entries 1 to 3 and the office's own entry 4
// with 0, 4, 8 and 12 faults, entry 3 ridden hors concours. Team class "t1"
// (number 2): team A of entries 11 to 13 without faults, team B of entries
// 21 to 23 with 4 each, entry 23 not starting. Driving class "d1" (number
// 3) of entry 31, whose horse drives the dressage. Eventing class "e1"
// (number 4) whose cross "e1x" lists entry 41. A spare horse 2009.
std::vector<show::Operation> final_show() {
  RowsShow show;
  show.table(3, "A", kOneRoundTable);
  show.published(10, "1", "CS");
  show.published(20, "2", "CS", 3);
  show.add_class("k1", 10, "1").scoring_table = 3;
  show::Class& teams = show.add_class("t1", 20, "2");
  teams.scoring_table = 3;
  teams.teams = {"A", "B"};
  show.team("A", "Team A");
  show.team("B", "Team B");
  show.horse(2009, "SPARE");
  show.published(30, "3", "CA").driving_phases = {"dressur", "gelaende"};
  show.add_class("d1", 30, "3");
  show.entry(31, 30).horses_on_entry = {json{{"pferd_id", 2031}, {"einsaetze", {"dressur"}}}};
  show.starts("d1", {31});
  show.published(40, "4", "CC");
  show.add_class("e1", 40, "4");
  show.add_phase("e1", "e1x", show::PhaseKind::Cross).number = "4";
  show.entry(41, 40);
  show.starts("e1x", {41});
  for (std::uint64_t id = 1; id <= 4; ++id) {
    show::Entry& entry = show.entry(id, 10);
    entry.organiser_place = id == 4;
    entry.hors_concours = id == 3;
  }
  std::vector<std::optional<std::uint32_t>> team_orders;
  for (const std::uint64_t id : {11, 12, 13, 21, 22, 23}) {
    show::Entry& entry = show.entry(id, 20);
    entry.team = id < 20 ? "A" : "B";
    if (id == 23) entry.status = show::EntryStatus::NotStarting;
    team_orders.push_back(id < 20 ? 1 : 2);
  }
  show.starts("k1", {1, 2, 3, 4});
  show.starts("t1", {11, 12, 13, 21, 22, 23}, team_orders);
  const char* faults[] = {"0", "4", "8", "12"};
  for (std::uint64_t id = 1; id <= 4; ++id) {
    show.result("k1", id, {{"strafpunkte_initial_1", faults[id - 1]}, {"zeit_initial_1", "60"}});
  }
  for (const std::uint64_t id : {11, 12, 13, 21, 22}) {
    show.result("t1", id,
                {{"strafpunkte_initial_1", id < 20 ? "0" : "4"}, {"zeit_initial_1", "60"}});
  }
  return show.operations();
}

class FinalClassLines : public OfficesOfOneShow {
 protected:
  std::vector<show::Operation> show_operations() const override { return final_show(); }

  // What the two classes' rankings say, their status aside.
  static json rankings(Office& office) {
    json said;
    for (const char* id : {"k1", "t1"}) {
      json ranking = ok(office, "ranking", {{"class", id}});
      if (ranking.is_object()) ranking.erase("class");
      said[id] = std::move(ranking);
    }
    return said;
  }

  static show::Entry entry(Office& office, std::uint64_t id) {
    show::Entry held;
    with_open_show(office, "s", [&](show::ShowStore& store) { held = store.state.entries.at(id); });
    return held;
  }

  static std::size_t stored(Office& office) {
    std::size_t count = 0;
    with_open_show(office, "s", [&](show::ShowStore& store) {
      count = show::store_all_operations(store).size();
    });
    return count;
  }

  // The conflicts of the office that kept a final class, as (class, rider).
  static std::set<std::pair<std::string, std::string>> kept_final(Office& office) {
    std::set<std::pair<std::string, std::string>> kept;
    const json listed = ok(office, "conflicts");
    for (const json& conflict : listed.at("conflicts")) {
      if (conflict.at("kind") != "final_kept") continue;
      EXPECT_FALSE(conflict.at("restorable").get<bool>());
      for (const json& item : conflict.at("items")) {
        kept.emplace(conflict.at("class_label"), item.at("rider"));
      }
    }
    return kept;
  }
};

TEST_F(FinalClassLines, EditsOfRankedLinesAreRefusedUntilTheClassIsReopened) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  ok(*office, "finalise", {{"class", "k1"}});
  ok(*office, "finalise", {{"class", "t1"}});
  ok(*office, "finalise", {{"class", "d1"}});
  ok(*office, "finalise", {{"class", "e1x"}});
  const json finalised = rankings(*office);
  const std::size_t operations = stored(*office);
  const struct {
    const char* command;
    json args;
    const char* refusal;
  } refused[] = {
      {"edit_entry", {{"entry", 1}, {"not_starting", true}}, "class 1 is final; reopen it first"},
      {"edit_entry", {{"entry", 2}, {"hors_concours", true}}, "class 1 is final; reopen it first"},
      {"edit_entry", {{"entry", 3}, {"hors_concours", false}}, "class 1 is final; reopen it first"},
      {"edit_entry", {{"entry", 23}, {"not_starting", false}}, "class 2 is final; reopen it first"},
      {"team_not_starting",
       {{"team", "A"}, {"not_starting", true}},
       "class 2 is final; reopen it first"},
      {"team_not_starting",
       {{"team", "B"}, {"not_starting", false}},
       "class 2 is final; reopen it first"},
      {"rename_team", {{"team", "B"}, {"name", "Team Bee"}}, "class 2 is final; reopen it first"},
      {"set_horse_phases",
       {{"entry", 31}, {"horse", 0}, {"phases", {"dressur", "gelaende"}}},
       "class 3 is final; reopen it first"},
      {"edit_entry",
       {{"entry", 41}, {"not_starting", true}},
       "class 4 cross is final; reopen this phase first"},
  };
  for (const auto& [command, args, refusal] : refused) {
    SCOPED_TRACE(std::string(command) + " " + args.dump());
    EXPECT_EQ(error(*office, command, args), refusal);
    EXPECT_EQ(rankings(*office), finalised);
    EXPECT_EQ(stored(*office), operations);
  }
  // A note reads nothing of the ranking; a flag set as it stands changes
  // nothing either.
  ok(*office, "edit_entry_details", {{"entry", 1}, {"comment", "rode well"}});
  ok(*office, "edit_entry", {{"entry", 3}, {"hors_concours", true}});
  EXPECT_EQ(rankings(*office), finalised);

  ok(*office, "reopen", {{"class", "k1"}, {"reason", "a withdrawal"}});
  ok(*office, "edit_entry", {{"entry", 1}, {"not_starting", true}});
  EXPECT_EQ(entry(*office, 1).status, show::EntryStatus::NotStarting);
  EXPECT_NE(rankings(*office).at("k1"), finalised.at("k1"));
}

// The participants view says, for each entry a final class holds, the
// refusal that an edit of its ranked lines gets, word for word, so that the
// page says it before it asks anything; a phase of a final class holds its
// entries too. An entry of no final class has none.
TEST_F(FinalClassLines, TheParticipantsSayTheRefusalOfEveryEntryAFinalClassHolds) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  const auto said = [&] {
    std::map<std::uint64_t, json> rows;
    for (const json& row : ok(*office, "participants")) {
      rows[row.at("id").get<std::uint64_t>()] = {row.at("locked"), row.at("final_refusal")};
    }
    return rows;
  };
  for (const auto& [id, row] : said()) EXPECT_EQ(row, json({false, nullptr})) << id;
  ok(*office, "finalise", {{"class", "k1"}});
  ok(*office, "finalise", {{"class", "t1"}});
  ok(*office, "finalise", {{"class", "d1"}});
  // The eventing class itself, not its cross: the cross is final with it.
  ok(*office, "finalise", {{"class", "e1"}});
  const std::map<std::uint64_t, json> rows = said();
  for (const std::uint64_t id : {1, 3, 4, 12, 23, 31, 41}) {
    SCOPED_TRACE(id);
    const bool not_starting = entry(*office, id).status == show::EntryStatus::NotStarting;
    const std::string refusal =
        error(*office, "edit_entry", {{"entry", id}, {"not_starting", !not_starting}});
    EXPECT_EQ(rows.at(id), json({true, refusal}));
  }
  EXPECT_EQ(rows.at(41).at(1), "class 4 cross is final; reopen this phase first");
  ok(*office, "reopen", {{"class", "k1"}, {"reason", "a withdrawal"}});
  EXPECT_EQ(said().at(1), json({false, nullptr}));
  ok(*office, "edit_entry", {{"entry", 1}, {"not_starting", true}});
}

TEST_F(FinalClassLines, UndoAndRedoOfAnEntryEditWaitUntilTheClassIsReopened) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  ok(*office, "edit_entry", {{"entry", 2}, {"not_starting", true}});
  learn(*office, show::ClassFinalised{"k1", {}});
  const json finalised = rankings(*office);
  EXPECT_EQ(error(*office, "undo"), "class 1 is final; reopen it first");
  EXPECT_EQ(rankings(*office), finalised);
  EXPECT_EQ(entry(*office, 2).status, show::EntryStatus::NotStarting);

  learn(*office, show::ClassReopened{"k1", "to undo"});
  ok(*office, "undo");
  EXPECT_EQ(entry(*office, 2).status, show::EntryStatus::Entered);
  learn(*office, show::ClassFinalised{"k1", {}});
  const json entered = rankings(*office);
  EXPECT_EQ(error(*office, "redo"), "class 1 is final; reopen it first");
  EXPECT_EQ(rankings(*office), entered);

  learn(*office, show::ClassReopened{"k1", "to redo"});
  ok(*office, "redo");
  EXPECT_EQ(entry(*office, 2).status, show::EntryStatus::NotStarting);
}

TEST_F(FinalClassLines, MergedEditsLeaveTheFinalRankingAndNameRiderAndClass) {
  std::unique_ptr<Office> here = office_of("desktop-1-100", here_now_);
  std::unique_ptr<Office> there = office_of("desktop-2-200", there_now_);
  ok(*here, "finalise", {{"class", "k1"}});
  ok(*here, "finalise", {{"class", "t1"}});
  const json finalised = rankings(*here);
  // The other office, in step up to before the finalisation, works on.
  ok(*there, "edit_entry", {{"entry", 1}, {"not_starting", true}});
  ok(*there, "change_horse", {{"entry", 2}, {"horse", 2009}});
  ok(*there, "edit_entry", {{"entry", 3}, {"hors_concours", false}});
  ok(*there, "remove_entry", {{"entry", 4}});
  ok(*there, "team_not_starting", {{"team", "B"}, {"not_starting", false}});
  ok(*there, "edit_entry_details", {{"entry", 1}, {"comment", "withdrew"}});
  const fs::path archive = dir_ / "there.zip";
  ok(*there, "export_show", {{"path", archive.string()}});
  EXPECT_EQ(ok(*here, "import_show", {{"path", archive.string()}}).at("merged"), true);

  EXPECT_EQ(rankings(*here), finalised);
  EXPECT_EQ(entry(*here, 1).comment, "withdrew") << "a note reads nothing of the ranking";
  const std::set<std::pair<std::string, std::string>> named = {{"1", "Rider 1001 · H1"},
                                                               {"1", "Rider 1002 · H2"},
                                                               {"1", "Rider 1003 · H3"},
                                                               {"1", "Rider 1004 · H4"},
                                                               {"2", "Rider 1023 · H23"}};
  EXPECT_EQ(kept_final(*here), named);

  // Once reopened, the change can be made.
  ok(*here, "reopen", {{"class", "k1"}, {"reason", "a withdrawal"}});
  ok(*here, "edit_entry", {{"entry", 1}, {"not_starting", true}});
  ok(*here, "change_horse", {{"entry", 2}, {"horse", 2009}});
  EXPECT_EQ(entry(*here, 2).horse, 2009u);
  EXPECT_NE(rankings(*here).at("k1"), finalised.at("k1"));
}

// A team renamed and a class's placed count changed on the other office,
// which has not seen the finalisations yet, leave the final classes as they
// were finalised once merged, each listed as a conflict naming its class.
TEST_F(FinalClassLines, MergedTeamNamesAndClassSettingsLeaveTheFinalClasses) {
  std::unique_ptr<Office> here = office_of("desktop-1-100", here_now_);
  std::unique_ptr<Office> there = office_of("desktop-2-200", there_now_);
  ok(*here, "finalise", {{"class", "k1"}});
  ok(*here, "finalise", {{"class", "t1"}});
  const json finalised = rankings(*here);
  const std::optional<std::uint32_t> placed = [&] {
    std::optional<std::uint32_t> count;
    with_open_show(*here, "s", [&](show::ShowStore& store) {
      count = store.state.classes.at("k1").options.placed_count;
    });
    return count;
  }();
  ok(*there, "rename_team", {{"team", "B"}, {"name", "Team Bee"}});
  ok(*there, "set_class_details", {{"class", "k1"}, {"placed_count", 1}});
  const fs::path archive = dir_ / "there.zip";
  ok(*there, "export_show", {{"path", archive.string()}});
  EXPECT_EQ(ok(*here, "import_show", {{"path", archive.string()}}).at("merged"), true);

  EXPECT_EQ(rankings(*here), finalised);
  with_open_show(*here, "s", [&](show::ShowStore& store) {
    EXPECT_EQ(store.state.teams.at("B").name, "Team B");
    EXPECT_EQ(store.state.classes.at("k1").options.placed_count, placed);
  });
  std::multiset<std::string> kept;
  const json conflicts = ok(*here, "conflicts");
  for (const json& conflict : conflicts.at("conflicts")) {
    if (conflict.at("kind") == "final_kept") kept.insert(conflict.at("class_label"));
  }
  EXPECT_EQ(kept, (std::multiset<std::string>{"1", "2"}));
}

// The other office's clock runs 100 s behind: its edits, made after the
// finalisation, are stamped before it, and the finalisation never saw them.
TEST_F(FinalClassLines, EditsStampedBeforeAFinalisationThatNeverSawThemLeaveTheFinalRanking) {
  std::atomic<std::uint64_t> behind_now{here_now_.load() - 100'000};
  std::unique_ptr<Office> here = office_of("desktop-1-100", here_now_);
  std::unique_ptr<Office> there = office_of("desktop-2-200", behind_now);
  // An edit both offices know before the finalisation stays as it was made.
  ok(*there, "edit_entry", {{"entry", 2}, {"hors_concours", true}});
  const fs::path known = dir_ / "known.zip";
  ok(*there, "export_show", {{"path", known.string()}});
  ok(*here, "import_show", {{"path", known.string()}});
  ok(*here, "finalise", {{"class", "k1"}});
  const json finalised = rankings(*here);
  ok(*there, "edit_entry", {{"entry", 1}, {"not_starting", true}});
  ok(*there, "remove_entry", {{"entry", 4}});
  ok(*there, "edit_entry_details", {{"entry", 1}, {"comment", "withdrew"}});
  const fs::path archive = dir_ / "there.zip";
  ok(*there, "export_show", {{"path", archive.string()}});
  EXPECT_EQ(ok(*here, "import_show", {{"path", archive.string()}}).at("merged"), true);

  EXPECT_EQ(rankings(*here), finalised);
  EXPECT_EQ(entry(*here, 1).status, show::EntryStatus::Entered);
  EXPECT_TRUE(entry(*here, 2).hors_concours) << "the finalisation knew this edit";
  EXPECT_EQ(entry(*here, 1).comment, "withdrew") << "a note reads nothing of the ranking";
  const std::set<std::pair<std::string, std::string>> named = {{"1", "Rider 1001 · H1"},
                                                               {"1", "Rider 1004 · H4"}};
  EXPECT_EQ(kept_final(*here), named);

  // The other office, once it has the finalisation, reads the same.
  const fs::path back = dir_ / "here.zip";
  ok(*here, "export_show", {{"path", back.string()}});
  ok(*there, "import_show", {{"path", back.string()}});
  EXPECT_EQ(rankings(*there), finalised);
  EXPECT_EQ(kept_final(*there), named);

  // Once reopened, the change can be made.
  ok(*here, "reopen", {{"class", "k1"}, {"reason", "a withdrawal"}});
  ok(*here, "edit_entry", {{"entry", 1}, {"not_starting", true}});
  EXPECT_NE(rankings(*here).at("k1"), finalised.at("k1"));
}

TEST_F(FinalClassLines, ADeliveryWithdrawingAnEntryOrChangingItsHorseLeavesTheFinalRanking) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  ok(*office, "finalise", {{"class", "k1"}});
  const json finalised = rankings(*office);
  show::EventImported delivery;
  with_open_show(*office, "s", [&](show::ShowStore& store) {
    delivery.event = store.state.event.value_or(show::Event{});
    for (const std::uint64_t id : {1, 2}) delivery.entries.push_back(store.state.entries.at(id));
  });
  delivery.entries[0].fed_status = "abgemeldet";
  delivery.entries[0].status = show::EntryStatus::NotStarting;
  delivery.entries[1].horse = 2009;
  delivery.entries[1].fee_paid = base::Decimal(40);
  learn(*office, delivery);

  EXPECT_EQ(rankings(*office), finalised);
  EXPECT_EQ(entry(*office, 1).status, show::EntryStatus::Entered);
  EXPECT_EQ(entry(*office, 2).horse, 2002u);
  EXPECT_EQ(entry(*office, 2).fee_paid, base::Decimal(40)) << "what no ranking reads is taken";
  const std::set<std::pair<std::string, std::string>> named = {{"1", "Rider 1001 · H1"},
                                                               {"1", "Rider 1002 · H2"}};
  EXPECT_EQ(kept_final(*office), named);
}

}  // namespace
}  // namespace corvano::office::testing::final_lines
