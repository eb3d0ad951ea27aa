// The block of each result's values that the rankings read: made by every
// change of the state that touches a result, refused ones and a trial's
// taking back included, it holds what a fresh block of the values holds.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/state.hpp"
#include "corvano/show/state_trial.hpp"
#include "support/rows_show.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::dec;
using testing_support::Log;
using testing_support::make_class;
using testing_support::make_entry;

template <typename Records>
void expect_blocks_follow(const Records& records, const std::string& after) {
  for (const auto& [key, record] : records) {
    const bool fits = std::ranges::all_of(record.values, [](const auto& value) {
      return value.first.size() <= scoring::ValuesBlock::kLongestName;
    });
    if (!fits) {
      EXPECT_EQ(record.values_block(), nullptr) << after;
      continue;
    }
    ASSERT_NE(record.values_block(), nullptr) << after;
    EXPECT_TRUE(record.block.holds(record.values)) << after;
    EXPECT_EQ(record.block, scoring::ValuesBlock(record.values)) << after;
  }
}

void expect_blocks_follow_values(const ShowState& state, const std::string& after) {
  expect_blocks_follow(state.results, after);
  expect_blocks_follow(state.team_results, after);
}

TEST(ResultValuesBlock, FollowsEveryKindOfChange) {
  Log log;
  const std::vector<Operation> changes = {
      log.next(ClassSet{make_class("c", "7"), std::nullopt}),
      log.next(EntryAdded{make_entry(5)}),
      log.next(EntryAdded{make_entry(6)}),
      log.next(ResultEntered{
          "c", 5, {{"zeit_initial_1", dec("61.20")}, {"strafpunkte_initial_1", 4}}, std::nullopt}),
      log.next(ResultEntered{"c", 6, {{"zeit_initial_1", 70}}, 0}),
      log.next(ResultEdited{"c", 5, {{"zeit_initial_1", dec("61.20"), dec("59.50")}}}),
      log.next(ResultEdited{"c", 5, {{"zeit_stechen_1", std::nullopt, dec("40.1")}}}),
      log.next(ResultEdited{"c", 5, {{"strafpunkte_initial_1", Decimal(4), std::nullopt}}}),
      // A value another device changed meanwhile: a clash, the edit kept.
      log.next(ResultEdited{"c", 5, {{"zeit_stechen_1", dec("39"), dec("41.00")}}}),
      log.next(ResultEdited{"c", 6, {{"out", std::nullopt, Decimal(3)}}}),
      log.next(ResultEdited{"c", 7, {{"zeit_initial_1", std::nullopt, Decimal(1)}}}),
      log.next(ResultEntered{"c", 6, {{"a_field_whose_name_passes_a_block", 1}}, std::nullopt}),
      log.next(
          ResultEdited{"c", 6, {{"a_field_whose_name_passes_a_block", Decimal(1), std::nullopt}}}),
      log.next(TeamResultEntered{"c", "t1", {{"zeit", Decimal(5)}}, std::nullopt}),
      log.next(TeamResultEntered{"c", "t1", {{"zeit", Decimal(6)}, {"strafpunkte", 8}}, 2}),
      log.next(ResultRemoved{"c", 7}),
      log.next(ClassFinalised{"c", {}}),
      // Refused: the class is final.
      log.next(ResultEdited{"c", 5, {{"zeit_initial_1", dec("59.50"), Decimal(1)}}}),
      log.next(ResultEntered{"c", 6, {{"zeit_initial_1", 2}}, std::nullopt}),
  };
  ShowState state;
  for (const Operation& change : changes) {
    state_apply_operation(state, change);
    expect_blocks_follow_values(state, change.id);
  }
  EXPECT_EQ(state.results.at(ResultKey{"c", 5}).values_block()->size(), 2u);
  EXPECT_EQ(state.conflicts.size(), 2u);
}

TEST(ResultValuesBlock, FollowsATrialTakenBack) {
  Log log;
  ShowState state = rebuild_show_state({
      log.next(ClassSet{make_class("c", "7"), std::nullopt}),
      log.next(EntryAdded{make_entry(5)}),
      log.next(ResultEntered{"c", 5, {{"zeit_initial_1", dec("61.20")}}, std::nullopt}),
  });
  {
    StateTrial trial(state);
    trial.offer(log.next(ResultEdited{"c", 5, {{"zeit_initial_1", dec("61.20"), Decimal(60)}}}));
    trial.offer(log.next(ResultEdited{"c", 5, {{"strafpunkte_initial_1", {}, Decimal(4)}}}));
    expect_blocks_follow_values(state, "offered");
    trial.roll_back();
  }
  expect_blocks_follow_values(state, "taken back");
  const ResultRecord& record = state.results.at(ResultKey{"c", 5});
  ASSERT_EQ(record.block.size(), 1u);
  EXPECT_TRUE(record.block.items()[0].value.identical(dec("61.20")));
}

TEST(ResultValuesBlock, RecordsPutInByHand) {
  // Made with its values: the block is made too.
  const ResultRecord made{std::nullopt, {{"zeit", Decimal(5)}}};
  ASSERT_NE(made.values_block(), nullptr);
  EXPECT_TRUE(made.block.holds(made.values));
  // Made empty and given values afterwards: no block, the values are read.
  ResultRecord filled;
  filled.values["zeit"] = Decimal(5);
  EXPECT_EQ(filled.values_block(), nullptr);
  filled.derive_block();
  EXPECT_NE(filled.values_block(), nullptr);
}

// A round and a jump-off, so that the rows read the fields of both blocks.
constexpr std::string_view kJumpOffTable =
    R"({"bloecke":[{"definierte_felder":["strafpunkte_stechen_1","zeit_stechen_1"],)"
    R"("zeit":["zeit_stechen_1"],"strafpunkte":["strafpunkte_stechen_1"]},)"
    R"({"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
    R"("zeit":["zeit_initial_1"],"strafpunkte":["strafpunkte_initial_1"]}]})";

// 24 riders of a class with a jump-off: ties, jump-offs ridden and not,
// and three with a reason and no finished round.
ShowState jump_off_show() {
  testing_support::RowsShow show;
  show.published(10, "7", "CS");
  show.table(3, "A", kJumpOffTable);
  show.reason(5, "ausgeschieden");
  show.add_class("c", 10, "7").scoring_table = 3;
  const std::vector<std::string> times = {"61.2", "59.5", "61.2", "70", "58.01", "66"};
  for (std::uint64_t id = 1; id <= 24; ++id) {
    show.entry(id, 10);
    const std::string penalties = std::to_string(4 * (id % 3));
    const std::string& time = times[id % times.size()];
    if (id % 7 == 0) {
      show.result("c", id, {{"strafpunkte_initial_1", penalties.c_str()}}, 5);
    } else if (id % 3 == 0) {
      // Tied at the top: a jump-off, ridden by some of them.
      const std::string jump_off = std::to_string(4 * (id % 2));
      show.result("c", id,
                  {{"strafpunkte_initial_1", "0"},
                   {"zeit_initial_1", "60"},
                   {"strafpunkte_stechen_1", jump_off.c_str()},
                   {"zeit_stechen_1", time.c_str()}});
    } else {
      show.result("c", id,
                  {{"strafpunkte_initial_1", penalties.c_str()}, {"zeit_initial_1", time.c_str()}});
    }
  }
  return show.state();
}

TEST(ResultValuesBlock, RanksAsTheValues) {
  const ShowState state = jump_off_show();
  ShowState without_blocks = state;
  for (auto& [key, record] : without_blocks.results) {
    ASSERT_NE(record.values_block(), nullptr);
    record.block = {};
    ASSERT_EQ(record.values_block(), nullptr);
  }
  const std::vector<std::string> ranked =
      testing_support::ranked_texts(rank_class_results(state, "c"));
  ASSERT_EQ(ranked.size(), 24u);
  EXPECT_EQ(ranked, testing_support::ranked_texts(rank_class_results(without_blocks, "c")));
}

// The entries a ranking read carry each result's reason.
TEST(ResultValuesBlock, RankedEntriesCarryTheirReasons) {
  const ShowState state = jump_off_show();
  const RankedClassWithRows ranked = rank_class_results_with_rows(state, "c");
  ASSERT_TRUE(ranked.entries);
  ASSERT_EQ(ranked.entries->size(), 24u);
  for (const ClassRowRecords& read : *ranked.entries) {
    ASSERT_NE(read.result, nullptr);
    EXPECT_EQ(read.out, read.result->out) << read.id;
    EXPECT_EQ(read.out, read.id % 7 == 0 ? std::optional<std::uint32_t>(5) : std::nullopt);
  }
}

}  // namespace
}  // namespace corvano::show
