// A change made on another computer before this one finalised a class, that
// the finalisation never saw, is held back when it comes in, whatever its
// kind and wherever in the class: the class's settings, a second judge, the
// scoring table's definition, a team's name, a delivery withdrawing the
// winner, a delivery of the event without the teams' numbers, a result and
// a numbering of the class's phase. A division of the final class, made
// before or after the finalisation, is set aside whole. A finalisation
// stored before it recorded what it saw still holds back what it held.
// Through archives and through the stand-in of the web service.

#include <gtest/gtest.h>

#include <functional>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace late_kinds_test {

using online_fixture::Computer;
using online_fixture::OnlineTest;

constexpr std::uint32_t kTable = 7;

show::Decimal dec(const char* text) {
  return *base::parse_decimal_plain(text);
}

// The person judging class 1 at the letter.
show::AssignmentSet judge_of_class_1(const char* id, std::uint64_t person, const char* letter) {
  show::Assignment judge;
  judge.id = id;
  judge.class_id = "k1";
  judge.person = person;
  judge.role = "DRI";
  judge.letter = letter;
  return show::AssignmentSet{judge};
}

// The road event, its class 1 ranked by scoring table 7, judged at C,
// listing team t1 (number 1) and made of a cones phase "k1c" that starts
// the same riders.
std::vector<show::Operation> show_with_parts() {
  std::vector<show::Operation> operations = base_operations();
  auto& import = std::get<show::EventImported>(operations.front().change);
  import.teams.push_back(show::Team{"t1", 100, "Team One", 1});
  import.scoring_tables.push_back(
      show::ScoringTableDef{kTable, "A", "A", "A", "A", R"({"fields":["faults","time"]})"});
  show::Class cls = road_class("k1", "1");
  cls.scoring_table = kTable;
  cls.teams = {"t1"};
  cls.phases = {"k1c"};
  show::Class cones = road_class("k1c", "1/1");
  cones.phase = show::Phase{"k1", show::PhaseKind::Cones};
  operations[1].change = show::ClassSet{cls, {}};
  const std::vector<show::Start> starts = std::get<show::StartsSet>(operations[2].change).starts;
  operations.push_back(op("base", 4, 0, show::ClassSet{cones, {}}));
  operations.push_back(op("base", 5, 0, show::StartsSet{"k1c", starts, std::nullopt, {}, false}));
  operations.push_back(op("base", 6, 0, judge_of_class_1("a1", 3, "C")));
  return operations;
}

show::ShowState state_of(Computer& computer, const std::string& show) {
  show::ShowState state;
  with_open_show(*computer.office, show, [&](show::ShowStore& store) { state = store.state; });
  return state;
}

// The other computer's changes as it stores them, stamped from `millis` on.
std::vector<std::string> made_there(Computer& computer, const std::string& show,
                                    const std::vector<show::Change>& changes,
                                    std::uint64_t millis) {
  std::vector<std::string> ids;
  with_open_show(*computer.office, show, [&](show::ShowStore& store) {
    std::vector<show::Operation> operations;
    for (const show::Change& change : changes) {
      operations.push_back(op(computer.office->device_id(), millis,
                              static_cast<std::uint32_t>(ids.size()), change, "lap-1"));
      ids.push_back(operations.back().id);
    }
    show::store_record(store, operations);
  });
  return ids;
}

// The conflict records of the operation.
std::vector<const show::ConflictRecord*> records_of(const show::ShowState& state,
                                                    const std::string& id) {
  std::vector<const show::ConflictRecord*> found;
  for (const show::ConflictRecord& record : state.conflict_records) {
    if (record.operation == id) found.push_back(&record);
  }
  return found;
}

struct LateCase {
  std::string name;
  // The other computer's change, made on the show as it holds it.
  std::function<show::Change(const show::ShowState&)> change;
  // What class 1 ranks that the change would alter, as text.
  std::function<std::string(const show::ShowState&)> ranked;
};

std::vector<LateCase> late_cases() {
  return {
      LateCase{"settings",
               [](const show::ShowState& state) -> show::Change {
                 show::Class cls = state.classes.at("k1");
                 cls.options.placed_count = 2;
                 cls.options.max_time = dec("63");
                 return show::ClassSet{cls, state.classes.at("k1")};
               },
               [](const show::ShowState& state) {
                 return base::json::to_value(state.classes.at("k1").options).dump();
               }},
      LateCase{"phase_settings",
               [](const show::ShowState& state) -> show::Change {
                 show::Class cls = state.classes.at("k1c");
                 cls.options.placed_count = 2;
                 return show::ClassSet{cls, state.classes.at("k1c")};
               },
               [](const show::ShowState& state) {
                 return base::json::to_value(state.classes.at("k1c").options).dump();
               }},
      LateCase{
          "second_judge",
          [](const show::ShowState&) -> show::Change { return judge_of_class_1("a2", 4, "E"); },
          [](const show::ShowState& state) {
            std::string judges;
            for (const auto& [id, a] : state.assignments)
              judges += id + a.letter.value_or("") + " ";
            return judges;
          }},
      LateCase{
          "table_swapped",
          [](const show::ShowState& state) -> show::Change {
            show::ScoringTableDef table = state.scoring_tables.at(kTable);
            table.definition = R"({"fields":["time","faults"]})";
            return show::ScoringTableSet{table};
          },
          [](const show::ShowState& state) { return state.scoring_tables.at(kTable).definition; }},
      LateCase{"team_renamed",
               [](const show::ShowState&) -> show::Change {
                 return show::TeamSet{show::Team{"t1", 100, "Team Two", 1}};
               },
               [](const show::ShowState& state) {
                 const show::Team& team = state.teams.at("t1");
                 return team.name + " " + std::to_string(team.start_number.value_or(0));
               }},
      LateCase{"delivery_withdraws_winner",
               [](const show::ShowState& state) -> show::Change {
                 show::Entry entry = state.delivered_entries.at(11);
                 entry.fed_status = "abgemeldet";
                 return show::EntryDelivered{entry};
               },
               [](const show::ShowState& state) {
                 return std::to_string(static_cast<int>(state.entries.at(11).status));
               }},
      LateCase{"event_delivery_without_team_numbers",
               [](const show::ShowState&) -> show::Change {
                 show::EventImported import =
                     std::get<show::EventImported>(show_with_parts().front().change);
                 import.teams.front().start_number.reset();
                 return import;
               },
               [](const show::ShowState& state) {
                 return std::to_string(state.teams.at("t1").start_number.value_or(0));
               }},
      LateCase{"phase_result",
               [](const show::ShowState&) -> show::Change {
                 return show::ResultEntered{"k1c", 22, {{"faults", dec("0")}}, {}};
               },
               [](const show::ShowState& state) {
                 return std::to_string(state.results.contains(show::ResultKey{"k1c", 22}));
               }},
      LateCase{"phase_numbers",
               [](const show::ShowState& state) -> show::Change {
                 std::vector<show::Start> numbered = state.start_lists.at("k1c");
                 for (show::Start& start : numbered) start.start_number = 90 + start.order;
                 return show::StartsSet{"k1c", numbered, std::nullopt, {}, true};
               },
               [](const show::ShowState& state) {
                 std::string numbers;
                 for (const show::Start& start : state.start_lists.at("k1c")) {
                   numbers += std::to_string(start.start_number.value_or(0)) + " ";
                 }
                 return numbers;
               }},
  };
}

class LateKinds : public OnlineTest, public ::testing::WithParamInterface<LateCase> {
 protected:
  json carry(Computer& from, Computer& to) {
    const fs::path archive = from.dir.path() / ("round-" + std::to_string(++round_) + ".zip");
    from.ok("export_show", {{"show", "E9"}, {"path", archive.string()}});
    return to.ok("import_show", {{"path", archive.string()}});
  }

  Computer laptop{"lap-1"};
  int round_ = 0;
};

// The laptop, not in step, makes the change; the desk, a minute later,
// finalises class 1 without having seen it; then the two exchange archives.
// Both keep what class 1 ranks as the desk finalised it, and both record the
// change as kept out of class 1.
TEST_P(LateKinds, ThroughArchivesAChangeTheFinalisationNeverSawIsHeldBack) {
  const LateCase& c = GetParam();
  desk.make_show("E9", show_with_parts());
  laptop.make_show("E9", show_with_parts());
  const show::ShowState held = state_of(laptop, "E9");
  const std::vector<std::string> late =
      made_there(laptop, "E9", {c.change(held)}, laptop.now.load());
  ASSERT_NE(c.ranked(state_of(laptop, "E9")), c.ranked(held)) << "the change alters nothing";
  desk.now += 60'000;
  desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
  const std::string finalised = c.ranked(state_of(desk, "E9"));
  carry(laptop, desk);
  carry(desk, laptop);
  for (Computer* computer : {&desk, &laptop}) {
    const show::ShowState state = state_of(*computer, "E9");
    const std::string device = computer->office->device_id();
    EXPECT_EQ(state.classes.at("k1").status, show::ClassStatus::Final) << device;
    EXPECT_EQ(c.ranked(state), finalised) << device;
    const auto records = records_of(state, late.front());
    ASSERT_FALSE(records.empty()) << device;
    EXPECT_EQ(records.front()->class_id.substr(0, 2), "k1") << device;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LateKinds, ::testing::ValuesIn(late_cases()),
                         [](const ::testing::TestParamInfo<LateCase>& info) {
                           return info.param.name;
                         });

class LateOnline : public OnlineTest {
 protected:
  Computer laptop{"lap-1"};
};

// Through the web service, the laptop cut off: its cones phase result of the
// last rider and its settings of class 1 come after the desk's finalisation,
// and neither changes class 1 on either computer.
TEST_F(LateOnline, ThroughTheWebServiceAPhasesResultAndTheSettingsAreHeldBack) {
  desk.make_show("E9", show_with_parts());
  ASSERT_EQ(
      desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}}).value("outcome", ""),
      "made");
  connect(laptop);
  const std::string there =
      laptop.ok("open_with_key", {{"access_key", "event-key"}}).value("show", "");
  ASSERT_FALSE(there.empty());
  const show::ShowState held = state_of(laptop, there);
  show::Class cls = held.classes.at("k1");
  cls.options.placed_count = 2;
  const std::vector<std::string> late =
      made_there(laptop, there,
                 {show::ResultEntered{"k1c", 22, {{"faults", dec("0")}}, {}},
                  show::ClassSet{cls, held.classes.at("k1")}},
                 laptop.now.load());
  desk.now += 60'000;
  desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
  desk.ok("sync", {{"show", "E9"}});
  laptop.ok("sync", {{"show", there}});
  desk.ok("sync", {{"show", "E9"}});
  for (auto [computer, show] : {std::pair{&desk, std::string("E9")}, std::pair{&laptop, there}}) {
    const show::ShowState state = state_of(*computer, show);
    EXPECT_FALSE(state.results.contains(show::ResultKey{"k1c", 22})) << show;
    EXPECT_EQ(state.classes.at("k1").options.placed_count, std::nullopt) << show;
    for (const std::string& id : late)
      EXPECT_FALSE(records_of(state, id).empty()) << show << " " << id;
  }
}

// The laptop divides class 1 into sections 1a and 1b, as a section plan
// does, before or after the desk finalises class 1 without having seen it:
// both keep class 1 with its twelve starters, make no section, and record
// each change of the division as kept out of class 1.
class LateDivision : public LateKinds {};

TEST_P(LateDivision, ADivisionThatMeetsAFinalClassIsSetAsideWhole) {
  const bool after = GetParam().name == "after";
  desk.make_show("E9", base_operations());
  laptop.make_show("E9", base_operations());
  const show::ShowState held = state_of(laptop, "E9");
  const std::vector<show::Start>& starts = held.start_lists.at("k1");
  std::vector<show::Change> division;
  for (const auto& [id, number, from, to] :
       {std::tuple{"100a", "1a", 0, 6}, std::tuple{"100b", "1b", 6, 12}}) {
    show::Class section = road_class(id, number);
    section.status = show::ClassStatus::Planned;
    division.push_back(show::ClassSet{section, std::nullopt});
    std::vector<show::Start> rows(starts.begin() + from, starts.begin() + to);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].order = static_cast<std::uint32_t>(i + 1);
    division.push_back(show::StartsSet{id, rows, std::nullopt, {}, false});
  }
  division.push_back(show::ClassRemoved{"k1"});
  desk.now += 60'000;
  const std::uint64_t made_at = after ? desk.now.load() + 1'000 : laptop.now.load();
  desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
  const std::vector<std::string> ids = made_there(laptop, "E9", division, made_at);
  carry(laptop, desk);
  carry(desk, laptop);
  for (Computer* computer : {&desk, &laptop}) {
    const show::ShowState state = state_of(*computer, "E9");
    const std::string device = computer->office->device_id();
    EXPECT_FALSE(state.classes.contains("100a")) << device;
    EXPECT_FALSE(state.classes.contains("100b")) << device;
    EXPECT_FALSE(state.start_lists.contains("100a")) << device;
    ASSERT_TRUE(state.classes.contains("k1")) << device;
    EXPECT_EQ(state.classes.at("k1").status, show::ClassStatus::Final) << device;
    EXPECT_EQ(state.start_lists.at("k1").size(), 12u) << device;
    for (const std::string& id : ids) {
      const auto records = records_of(state, id);
      ASSERT_EQ(records.size(), 1u) << device << " " << id;
      EXPECT_EQ(records.front()->class_id, "k1");
      EXPECT_EQ(records.front()->detail, json({{"division", 100}, {"with", ids.front()}}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BeforeOrAfter, LateDivision,
                         ::testing::Values(LateCase{"before", {}, {}}, LateCase{"after", {}, {}}),
                         [](const ::testing::TestParamInfo<LateCase>& info) {
                           return info.param.name;
                         });

// A finalisation stored before it recorded what it saw keeps its meaning
// through an archive: it holds back the result it did not know, and lets
// the settings made before it stand, as it always did.
TEST_F(LateOnline, AStoredFinalisationWithoutWhatItSawHoldsBackWhatItHeld) {
  std::vector<show::Operation> log = base_operations();
  show::Class cls = road_class("k1", "1");
  cls.options.placed_count = 2;
  log.push_back(op("B", 10, 0, show::ResultEntered{"k1", 12, {{"faults", dec("4")}}, {}}, "bert"));
  log.push_back(op("B", 11, 0, show::ClassSet{cls, road_class("k1", "1")}, "bert"));
  log.push_back(op("desk-1", 20, 0, show::ClassFinalised{"k1", {log[2].id}}, "anna"));
  desk.make_show("E9", log);
  const fs::path archive = desk.dir.path() / "old.zip";
  desk.ok("export_show", {{"show", "E9"}, {"path", archive.string()}});
  const std::string there =
      laptop.ok("import_show", {{"path", archive.string()}}).value("show", "");
  ASSERT_FALSE(there.empty());
  for (auto [computer, show] : {std::pair{&desk, std::string("E9")}, std::pair{&laptop, there}}) {
    const show::ShowState state = state_of(*computer, show);
    EXPECT_TRUE(state.finalisations.front().last_seen.empty()) << show;
    EXPECT_FALSE(state.results.contains(show::ResultKey{"k1", 12})) << show;
    EXPECT_EQ(records_of(state, log[3].id).size(), 1u) << show;
    EXPECT_EQ(state.classes.at("k1").options.placed_count, 2u) << show;
    EXPECT_TRUE(records_of(state, log[4].id).empty()) << show;
  }
}

}  // namespace late_kinds_test
}  // namespace corvano::office::testing
