// The index of results by class that the rankings read: kept by every change
// that adds or removes a result, on the replay road and the plain one, by a
// trial's taking back, and given up by a copy, it gives each class the pairs
// a walk of the results map gives.

#include <gtest/gtest.h>

#include <random>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using testing_support::Log;
using testing_support::make_class;
using testing_support::make_entry;

std::vector<ClassResultIndex::Pair> walked(const ShowState& state, const std::string& class_id) {
  std::vector<ClassResultIndex::Pair> out;
  for (const auto& [key, record] : state.results) {
    if (key.first == class_id) out.emplace_back(key.second, &record);
  }
  return out;
}

// The class's results are the map's; with `whole`, the index holds them all.
void expect_index_follows_map(const ShowState& state, const std::string& after, bool whole = true) {
  if (whole) EXPECT_EQ(state.result_index.size(), state.results.size()) << after;
  for (const char* class_id : {"c", "d", "e"}) {
    EXPECT_EQ(class_results(state, class_id), walked(state, class_id)) << after << " " << class_id;
  }
}

TEST(ResultIndex, FollowsEveryKindOfChange) {
  Log log;
  std::vector<Operation> changes = {
      log.next(ClassSet{make_class("c", "7"), std::nullopt}),
      log.next(ClassSet{make_class("d", "7"), std::nullopt}),
      log.next(ResultEntered{"c", 6, {{"zeit_initial_1", 70}}, std::nullopt}),
      log.next(ResultEntered{"c", 5, {{"zeit_initial_1", 61}}, std::nullopt}),  // before 6
      log.next(ResultEntered{"d", 5, {{"zeit_initial_1", 62}}, 3}),
      log.next(ResultEntered{"c", 5, {{"zeit_initial_1", 60}}, std::nullopt}),         // in place
      log.next(ResultEdited{"c", 9, {{"zeit_initial_1", std::nullopt, Decimal(1)}}}),  // a new one
      log.next(ResultEdited{"d", 5, {{"out", Decimal(3), std::nullopt}}}),
      log.next(ResultRemoved{"c", 6}),
      log.next(ResultRemoved{"c", 6}),  // none left to take out
      log.next(ResultRemoved{"e", 1}),  // a class without results
      log.next(ClassFinalised{"d", {}}),
      // Refused: the class is final.
      log.next(ResultEntered{"d", 8, {{"zeit_initial_1", 2}}, std::nullopt}),
      log.next(ResultRemoved{"d", 5}),
  };
  // Enough results for runs taken out from the middle and put back.
  for (std::uint64_t id = 100; id > 40; id -= 3) {
    changes.push_back(log.next(ResultEntered{"c", id, {{"zeit_initial_1", 1}}, std::nullopt}));
  }
  for (std::uint64_t id = 46; id < 100; id += 9)
    changes.push_back(log.next(ResultRemoved{"c", id}));
  changes.push_back(log.next(ResultRemoved{"c", 9}));

  // Each change is first offered through a trial and taken back, and the
  // state's digest, which tells whether the index is whole, must read as
  // before (the show tests' environment does this for every change).
  ShowState state;
  for (const Operation& change : changes) {
    state_apply_operation(state, change);
    expect_index_follows_map(state, change.id);
  }
  EXPECT_EQ(class_results(state, "d").size(), 1u);
  EXPECT_EQ(class_results(state, "e").size(), 0u);
  EXPECT_NE(testing_support::state_digest(state).find("result_index whole"), std::string::npos);
  // The replay road (a class's results one after the other, the late ones
  // of the final class refused) keeps the index too.
  const ShowState replayed = rebuild_show_state(changes);
  expect_index_follows_map(replayed, "replayed");
  EXPECT_EQ(class_results(replayed, "d").size(), 0u);
  EXPECT_EQ(class_results(replayed, "c").size(), class_results(state, "c").size());
}

TEST(ResultIndex, CopiesMovesAndResultsPutInByHand) {
  Log log;
  ShowState state = rebuild_show_state({
      log.next(ClassSet{make_class("c", "7"), std::nullopt}),
      log.next(EntryAdded{make_entry(5)}),
      log.next(ResultEntered{"c", 5, {{"zeit_initial_1", 61}}, std::nullopt}),
      log.next(ResultEntered{"c", 7, {{"zeit_initial_1", 62}}, std::nullopt}),
  });
  // A copy holds no pairs into the state it was copied from.
  ShowState copy = state;
  EXPECT_EQ(copy.result_index.size(), 0u);
  expect_index_follows_map(copy, "copied", false);
  state_apply_operation(copy, log.next(ResultRemoved{"c", 5}));
  expect_index_follows_map(copy, "copy changed", false);
  state_apply_operation(copy, log.next(ResultEntered{"c", 3, {}, std::nullopt}));
  expect_index_follows_map(copy, "copy added to", false);
  copy = state;
  expect_index_follows_map(copy, "copied again", false);
  // A move keeps the records, and the index with them.
  const ResultRecord* held = &state.results.at(ResultKey{"c", 7});
  ShowState taken = std::move(state);
  EXPECT_EQ(class_results(taken, "c").back().second, held);
  expect_index_follows_map(taken, "moved");
  // A result put in by hand is not in the index: the class's results are
  // walked in the map.
  taken.results[ResultKey{"c", 6}] = ResultRecord{std::nullopt, {{"zeit_initial_1", 1}}};
  expect_index_follows_map(taken, "by hand", false);
  EXPECT_EQ(class_results(taken, "c").size(), 3u);
  rebuild_id_indexes(taken);
  EXPECT_EQ(taken.result_index.size(), 3u);
  expect_index_follows_map(taken, "rebuilt");
}

// Random puts and removals over a few classes give what a map keyed by
// (class, entry) gives.
TEST(ResultIndex, GivesWhatAMapGives) {
  std::mt19937 random(7);
  std::map<ResultKey, const ResultRecord*> map;
  ClassResultIndex index;
  const ResultRecord records[3];
  const std::string classes[] = {"a", "b", "a1"};
  for (int step = 0; step < 20000; ++step) {
    const std::string& class_id = classes[random() % 3];
    const std::uint64_t entry = random() % 300;
    if (random() % 3 == 0) {
      map.erase(ResultKey{class_id, entry});
      index.erase(class_id, entry);
    } else {
      const ResultRecord* record = &records[random() % 3];
      map.insert_or_assign(ResultKey{class_id, entry}, record);
      index.put(class_id, entry, record);
    }
  }
  ASSERT_EQ(index.size(), map.size());
  for (const std::string& class_id : classes) {
    std::vector<ClassResultIndex::Pair> expected;
    for (const auto& [key, record] : map) {
      if (key.first == class_id) expected.emplace_back(key.second, record);
    }
    ASSERT_NE(index.of_class(class_id), nullptr);
    EXPECT_EQ(*index.of_class(class_id), expected) << class_id;
  }
  EXPECT_EQ(index.of_class("c"), nullptr);
}

}  // namespace
}  // namespace corvano::show
