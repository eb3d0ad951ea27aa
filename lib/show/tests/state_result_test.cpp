/*
 * Checks what result, sheet, rank and jury penalty operations leave in a ShowState. Every test
 * starts from an empty state, draws operations from a Log, hands them to apply_all in the order
 * they are to take effect and reads the state's maps by key. An edit wins even when its author saw
 * another value: the clash goes to conflict_records, while conflicts stays empty. A sheet, rank or
 * penalty with nothing left in it leaves its map, whereas a result whose field is cleared stays as
 * a record.
 */
#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::dec;
using testing_support::Log;
using Values = std::map<std::string, Decimal>;

TEST(StateResults, EditWhereTheAuthorSawTheStoredValueIsNoClash) {
  Log log;
  ShowState state;
  // The author saw 7.0 and the state holds 7: equal as numbers, though written differently.
  // Comparing the texts would report a clash here.
  testing_support::apply_all(state,
                             {log.next(ResultEntered{"c1", 7, {{"zeit", Decimal(7)}}, {}}),
                              log.next(ResultEdited{"c1", 7, {{"zeit", dec("7.0"), dec("8.5")}}})});
  EXPECT_TRUE(state.conflict_records.empty());
  EXPECT_EQ(state.results.at(ResultKey{"c1", 7}).values.at("zeit"), dec("8.5"));
}

TEST(StateResults, EditClashesWithAnotherDevicesValue) {
  Log a("a");
  Log b("b");
  ShowState state;
  Operation other = a.at(1, ResultEntered{"c1", 7, {{"zeit", dec("61.20")}}, {}});
  // The change of "out" goes from empty to empty and the stored out is empty too, so zeit alone
  // clashes and a single record, "#0", is expected.
  Operation edit =
      b.at(2, ResultEdited{"c1", 7, {{"zeit", std::nullopt, dec("60")}, {"out", {}, {}}}});
  testing_support::apply_all(state, {other, edit});
  EXPECT_TRUE(state.conflicts.empty());
  ASSERT_EQ(state.conflict_records.size(), 1u);
  const ConflictRecord& r = state.conflict_records[0];
  EXPECT_EQ(r.id, edit.id + "#0");
  EXPECT_EQ(r.kind, ConflictKind::ResultField);
  EXPECT_EQ(r.class_id, "c1");
  EXPECT_EQ(r.message, "entry 7, zeit: author saw empty, was 61.20, now 60");
  EXPECT_EQ(r.other, other.id);
  EXPECT_EQ(r.items, (std::vector<std::string>{"7", "zeit"}));
  // The detail keeps the overwritten value as text, trailing zero included, because the result
  // itself now holds 60.
  EXPECT_EQ(r.detail, nlohmann::json({{"zeit", "61.20"}}));
  EXPECT_EQ(state.results.at(ResultKey{"c1", 7}).values.at("zeit"), Decimal(60));
  EXPECT_EQ(last_writer_operation(state, "r/c1/7/zeit"), edit.id);
}

TEST(StateResults, EditOfOut) {
  struct Case {
    std::optional<Decimal> to;
    std::optional<std::uint32_t> out;
  };
  // The fraction is cut off, not rounded: 12.7 gives 12. The range is that of 32 bits without
  // sign, judged on the cut value: 4294967295.9 still fits as 4294967295, while 4294967296 and -1
  // give no out at all instead of wrapping round.
  const std::vector<Case> cases = {{dec("12.7"), 12},
                                   {dec("-1"), std::nullopt},
                                   {dec("4294967296"), std::nullopt},
                                   {dec("4294967295.9"), 4294967295u},
                                   {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    Log log;
    ShowState state;
    testing_support::apply_all(state, {log.next(ResultEdited{"c1", 7, {{"out", {}, c.to}}})});
    // The lookup throws if entry 7 has no record, so an edit whose value is empty or out of range
    // must still create one.
    EXPECT_EQ(state.results.at(ResultKey{"c1", 7}).out, c.out);
  }
}

TEST(StateResults, EditWithoutChangesStoresNothingButARemovalLeavesARecord) {
  Log log;
  ShowState state;
  testing_support::apply_all(state, {log.next(ResultEdited{"c1", 7, {}})});
  EXPECT_TRUE(state.results.empty());
  // One change from empty to empty is enough to create the record; the edit above, with no change
  // in its list, created none.
  testing_support::apply_all(state, {log.next(ResultEdited{"c1", 7, {{"zeit", {}, {}}}})});
  EXPECT_TRUE(state.results.contains(ResultKey{"c1", 7}));
}

TEST(StateResults, EnteredReplacesTheWholeRecordAndWritesEveryKey) {
  Log log;
  ShowState state;
  // Drawn from the log first but applied after the operation that enters "a": the expected values
  // hold only if apply_all follows the order of its list.
  Operation second = log.next(ResultEntered{"c1", 7, {{"b", Decimal(2)}}, 3});
  // The removal for entry 8, which has no result, must pass without touching entry 7.
  testing_support::apply_all(state, {log.next(ResultEntered{"c1", 7, {{"a", Decimal(1)}}, {}}),
                                     second, log.next(ResultRemoved{"c1", 8})});
  const ResultRecord& record = state.results.at(ResultKey{"c1", 7});
  EXPECT_EQ(record.values, (Values{{"b", Decimal(2)}}));
  EXPECT_EQ(record.out, std::optional<std::uint32_t>(3));
  EXPECT_EQ(last_writer_operation(state, "r/c1/7/b"), second.id);
  EXPECT_EQ(last_writer_operation(state, "r/c1/7/out"), second.id);
  ASSERT_FALSE(state_apply_operation(state, log.next(ResultRemoved{"c1", 7})));
  EXPECT_TRUE(state.results.empty());
}

TEST(StateSheets, EditsOfMarksPenaltiesAndTotal) {
  Log log;
  ShowState state;
  SheetEdited first{"c1", 7,
                    "j",  {{"1", Decimal(7)}, {"2", Decimal(6)}},
                    {},   std::optional<Decimal>(Decimal(13))};
  // Only what is given changes: mark 2 is cleared and mark 1 stays, the penalties are replaced,
  // and the {} at the end means that no total is given.
  SheetEdited clear_mark{
      "c1", 7, "j", {{"2", std::nullopt}}, SheetPenalties{{Decimal(2)}, {}, false}, {}};
  testing_support::apply_all(state, {log.next(first), log.next(clear_mark)});
  const JudgeSheet& sheet = state.sheets.at(SheetKey{"c1", 7, "j"});
  EXPECT_EQ(sheet.marks.size(), 1u);
  EXPECT_EQ(sheet.total, std::optional<Decimal>(Decimal(13)));  // not given: kept
  EXPECT_EQ(sheet.penalty_points.size(), 1u);

  // An empty inner optional is a total given as none, unlike the {} above, so 13 is cleared. With
  // mark 1 and the penalties gone as well, nothing holds the sheet.
  SheetEdited empty_total{
      "c1", 7, "j", {{"1", std::nullopt}}, SheetPenalties{}, std::optional<Decimal>()};
  testing_support::apply_all(state, {log.next(empty_total)});
  EXPECT_FALSE(state.sheets.contains(SheetKey{"c1", 7, "j"}));  // left empty: removed

  testing_support::apply_all(
      state, {log.next(TeamSheetEdited{"c1", "t", "j", {{"1", Decimal(5)}}, {}}),
              log.next(TeamSheetEdited{"c1", "t", "j", {{"1", std::nullopt}}, {}})});
  EXPECT_TRUE(state.team_sheets.empty());
}

TEST(StateSheets, MovesSwapPlacesAndSetClears) {
  Log log;
  const SheetPlace rider{SheetPlace::Rider{7, "j"}};
  const SheetPlace other{SheetPlace::Rider{8, "j"}};
  const SheetPlace aside{SheetPlace::Aside{1}};
  JudgeSheet a;
  a.total = Decimal(1);
  JudgeSheet b;
  b.total = Decimal(2);
  ShowState state;
  testing_support::apply_all(
      state, {log.next(SheetSet{"c1", rider, a}), log.next(SheetMoved{"c1", rider, aside})});
  EXPECT_TRUE(state.sheets.empty());
  EXPECT_EQ(state.aside_sheets.at(AsideKey{"c1", 1}).total, a.total);
  // The target is taken this time, so the two sheets change places: rider 8 gets total 1 and the
  // aside place total 2. Moving a sheet onto its own place must not lose it.
  testing_support::apply_all(
      state, {log.next(SheetSet{"c1", other, b}), log.next(SheetMoved{"c1", aside, other}),
              log.next(SheetMoved{"c1", other, other})});
  EXPECT_EQ(state.sheets.at(SheetKey{"c1", 8, "j"}).total, a.total);
  EXPECT_EQ(state.aside_sheets.at(AsideKey{"c1", 1}).total, b.total);
  testing_support::apply_all(state, {log.next(SheetSet{"c1", aside, std::nullopt})});
  EXPECT_TRUE(state.aside_sheets.empty());
  EXPECT_TRUE(state.conflicts.empty());
}

TEST(StateRanks, HandRanksTeamResultsAndJuryPenalties) {
  Log log;
  const Competitor team{Competitor::Team{"t1"}};
  ShowState state;
  // The second RankSet gives entry 7 no rank and must store nothing, hence the single rank
  // expected below.
  testing_support::apply_all(state,
                             {log.next(RankSet{"c1", team, 2, "jury"}),
                              log.next(RankSet{"c1", Competitor{Competitor::Entry{7}}, {}, ""}),
                              log.next(TeamResultEntered{"c1", "t1", {{"a", Decimal(1)}}, {}}),
                              log.next(JuryPenaltySet{"c1", 7, Decimal(4)})});
  EXPECT_EQ(state.ranks.size(), 1u);
  EXPECT_EQ(state.ranks.at(RankKey{"c1", team}).reason, "jury");
  EXPECT_EQ(state.team_results.size(), 1u);
  EXPECT_EQ(state.jury_penalties.at(ResultKey{"c1", 7}), Decimal(4));
  testing_support::apply_all(
      state, {log.next(RankSet{"c1", team, {}, ""}), log.next(JuryPenaltySet{"c1", 7, {}})});
  EXPECT_TRUE(state.ranks.empty());
  EXPECT_TRUE(state.jury_penalties.empty());
}

}  // namespace
}  // namespace corvano::show
