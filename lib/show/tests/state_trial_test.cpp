// The trial of operations on the state itself: taken back, it leaves the
// state exactly as it was; kept, the state an append or a replay gives. The
// synthetic shows go through both roads operation by operation; every other
// state test runs its offers through the trial too (support/both_roads.cpp).

#include "corvano/show/state_trial.hpp"

#include <gtest/gtest.h>

#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "replay.hpp"
#include "state_apply.hpp"
#include "store_fixtures.hpp"
#include "support/state_builders.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using testing_support::Log;
using testing_support::make_class;
using testing_support::make_entry;
using testing_support::state_digest;
using testing_support::write_state_digest;

// Offers the log through the trial, each operation first taken back (the
// state must read as before), then kept; answers the state and how many
// operations would have needed a replay of the whole log.
std::pair<ShowState, std::size_t> offered_through_trials(const std::vector<Operation>& log) {
  ShowState state;
  std::size_t replays = 0;
  std::string before;
  std::string after;
  for (const Operation& operation : log) {
    write_state_digest(state, before);
    {
      StateTrial trial(state);
      trial.offer(Operation(operation));
      trial.roll_back();
    }
    write_state_digest(state, after);
    EXPECT_EQ(after, before) << operation.id;
    StateTrial kept(state);
    if (kept.offer(Operation(operation)).needs_replay) ++replays;
  }
  return {std::move(state), replays};
}

// One case per seed, so that ctest runs the seeds side by side.
class StateTrialSynthetic : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(StateTrialSynthetic, SyntheticShowsTakenBackOperationByOperationAndKeptAsReplayed) {
  const std::uint64_t seed = GetParam();
  const std::vector<Operation> log = synthetic_show(
      SyntheticShowSize{.entries = 40, .classes = 5, .operations = 900, .seed = seed});
  auto [state, replays] = offered_through_trials(log);
  // Every finalisation of the synthetic show lists its class's operations:
  // none needs the replay of the whole log.
  EXPECT_EQ(replays, 0u) << "seed " << seed;
  EXPECT_EQ(state_digest(state), state_digest(rebuild_show_state(log))) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, StateTrialSynthetic, ::testing::Values(3u, 4u));

// One trial of many operations, as an import or a pulled page brings them,
// writing the same start lists, results, sheets and class bookkeeping again
// and again: taken back whole it leaves the state as it was, kept it leaves
// the replay of the whole log.
TEST(StateTrial, ALongTrialTakenBackWholeLeavesTheStateAsItWas) {
  const std::vector<Operation> log =
      synthetic_show(SyntheticShowSize{.entries = 60, .classes = 3, .operations = 1500});
  for (const std::size_t split : {std::size_t{0}, std::size_t{1}, log.size() / 3}) {
    ShowState state = rebuild_show_state(std::vector<Operation>(log.begin(), log.begin() + split));
    const std::string before = state_digest(state);
    {
      StateTrial trial(state);
      for (std::size_t i = split; i < log.size(); ++i) trial.offer(Operation(log[i]));
      EXPECT_NE(state_digest(state), before) << "from " << split;
      trial.roll_back();
    }
    EXPECT_EQ(state_digest(state), before) << "from " << split;
    StateTrial kept(state);
    for (std::size_t i = split; i < log.size(); ++i) kept.offer(Operation(log[i]));
    EXPECT_EQ(state_digest(state), state_digest(rebuild_show_state(log))) << "from " << split;
  }
}

TEST(StateTrial, CommandTakenBackAfterARefusalLeavesNothingOfItsEarlierChanges) {
  Log log;
  ShowState state = rebuild_show_state({
      log.next(ClassSet{make_class("c", "7"), std::nullopt}),
      log.next(EntryAdded{make_entry(5)}),
      log.next(EntryAdded{make_entry(6)}),
      log.next(StartsSet{"c", {testing_support::start(5, 1)}, std::nullopt, {}, false}),
  });
  const std::string before = state_digest(state);
  StateTrial trial(state);
  EXPECT_FALSE(trial.offer(log.next(ResultEntered{"c", 5, {{"zeit", Decimal(61)}}, 0})).refusal);
  EXPECT_FALSE(trial.offer(log.next(ClassFinalised{"c", {}})).refusal);
  const Appended late = trial.offer(log.next(ResultRemoved{"c", 5}));
  EXPECT_EQ(late.refusal, std::optional<std::string>("class 7 is final"));
  EXPECT_FALSE(trial.offer(log.next(EntryRemoved{6})).refusal);
  EXPECT_NE(state_digest(state), before);
  trial.roll_back();
  EXPECT_EQ(state_digest(state), before);
}

// A finalisation appended after its class's operations takes effect at once
// when it lists them all; one that leaves an applied or a refused operation
// of its class out has the store replay the whole file, which refuses that
// operation as late.
TEST(StateTrial, FinalisationAppendedAtOnceOrByAReplayOfTheFile) {
  struct Case {
    const char* name;
    bool lists_result;
    bool refused_move;
    bool replayed;
  };
  for (const Case& c :
       {Case{"lists all", true, false, false}, Case{"leaves the result out", false, false, true},
        Case{"leaves a refused one out", true, true, true}}) {
    store_testing::TempDir dir;
    ShowStore store = store_open(dir / "s.show");
    Log log;
    std::vector<Operation> ops{log.next(ClassSet{make_class("c", "7"), std::nullopt}),
                               log.next(EntryAdded{make_entry(5)})};
    const Operation result = log.next(ResultEntered{"c", 5, {{"zeit", Decimal(61)}}, 0});
    ops.push_back(result);
    if (c.refused_move) {
      ops.push_back(log.next(
          SheetMoved{"c", SheetPlace{SheetPlace::Aside{1}}, SheetPlace{SheetPlace::Aside{2}}}));
    }
    store_record(store, ops);
    std::vector<std::string> based_on;
    if (c.lists_result) based_on.push_back(result.id);
    const std::size_t records = store.state.conflict_records.size();
    store_record(store, {log.next(ClassFinalised{"c", based_on})});
    EXPECT_EQ(state_digest(store.state),
              state_digest(rebuild_show_state(store_load_operations(store.database))))
        << c.name;
    EXPECT_EQ(store.state.conflict_records.size() > records, c.replayed) << c.name;
    EXPECT_EQ(store.state.classes.at("c").status, ClassStatus::Final) << c.name;
  }
}

// A replay keeps the places of each class's results, sheets and writers
// from one operation to the next: results taken out and entered again,
// sheets emptied, moved, swapped and set, two classes taking turns and a
// class finalised and reopened replay as the trial road keeps them.
TEST(StateTrial, ResultsAndSheetsTakenOutAndPutBackReplayAsKept) {
  using Marks = std::map<std::string, std::optional<Decimal>>;
  const SheetPlace rider{SheetPlace::Rider{5, "C"}};
  const SheetPlace aside{SheetPlace::Aside{1}};
  Log log;
  std::vector<Operation> ops{log.next(ClassSet{make_class("a", "1"), std::nullopt}),
                             log.next(ClassSet{make_class("b", "2"), std::nullopt}),
                             log.next(EntryAdded{make_entry(5)}),
                             log.next(EntryAdded{make_entry(6)})};
  std::vector<std::string> of_a;
  const auto add = [&](Change change) {
    ops.push_back(log.next(std::move(change)));
    const std::string* class_id = detail::rule_class_of(ops.back().change);
    if (class_id && *class_id == "a") of_a.push_back(ops.back().id);
  };
  const auto sheet = [](const std::string& class_id, std::uint64_t entry, Marks marks) {
    return SheetEdited{class_id, entry, "C", std::move(marks), std::nullopt, std::nullopt};
  };
  add(ResultEntered{"a", 5, {{"zeit", Decimal(61)}}, std::nullopt});
  add(ResultEntered{"b", 5, {{"zeit", Decimal(70)}}, std::nullopt});
  add(ResultEdited{"a", 5, {{"zeit", Decimal(61), Decimal(62)}}});
  add(ResultEdited{"a", 6, {{"out", std::nullopt, Decimal(1)}}});
  add(ResultRemoved{"a", 5});
  add(ResultEdited{"b", 5, {{"zeit", Decimal(70), Decimal(71)}}});
  add(ResultEdited{"a", 5, {{"zeit", Decimal(62), Decimal(63)}}});
  add(ResultRemoved{"a", 5});
  add(ResultEntered{"a", 5, {{"zeit", Decimal(64)}}, 2});
  add(sheet("a", 5, {{"1", Decimal(7)}}));
  add(sheet("a", 6, {{"1", Decimal(5)}}));
  add(sheet("a", 5, {{"2", Decimal(8)}}));
  add(SheetMoved{"a", rider, aside});
  add(sheet("a", 5, {{"1", Decimal(6)}}));
  add(SheetMoved{"a", aside, rider});
  add(sheet("a", 5, {{"3", Decimal(5)}}));
  add(SheetSet{"a", rider, std::nullopt});
  add(sheet("a", 5, {{"4", Decimal(9)}}));
  add(sheet("a", 5, {{"4", std::nullopt}}));
  add(sheet("a", 5, {{"5", Decimal(4)}}));
  add(sheet("b", 5, {{"1", Decimal(3)}}));
  std::sort(of_a.begin(), of_a.end());
  add(ClassFinalised{"a", of_a});
  add(ResultEdited{"a", 5, {{"zeit", Decimal(64), Decimal(65)}}});
  add(ClassReopened{"a", "typo"});
  add(ResultEdited{"a", 5, {{"zeit", Decimal(64), Decimal(66)}}});
  add(sheet("a", 5, {{"5", Decimal(3)}}));

  ShowState replayed;
  {
    // Without the check of every offer through a trial, which makes the
    // replay drop its places.
    void (*const check)(ShowState&, const Operation&) = detail::offer_check;
    detail::offer_check = nullptr;
    replayed = rebuild_show_state(ops);
    detail::offer_check = check;
  }
  ShowState kept;
  for (const Operation& operation : ops) {
    StateTrial trial(kept);
    EXPECT_FALSE(trial.offer(Operation(operation)).needs_replay) << operation.id;
  }
  EXPECT_EQ(state_digest(replayed), state_digest(kept));
  ASSERT_EQ(replayed.conflicts.size(), 1u);
  EXPECT_EQ(replayed.conflicts[0].message, "class 1 is final");
  EXPECT_EQ(replayed.results.at(ResultKey{"a", 5}).values.at("zeit"), Decimal(66));
  EXPECT_EQ(replayed.sheets.at(SheetKey{"a", 5, "C"}).marks.size(), 1u);
  EXPECT_TRUE(replayed.aside_sheets.contains(AsideKey{"a", 1}));
}

}  // namespace
}  // namespace corvano::show
