/*
 * Replays generated shows of 3000 operations and compares the states by digest. The replay from a
 * shuffled log has to equal both a replay of the log as generated and an application one by one in
 * stamp order. A separate case checks that a generated show holds enough to make this comparison
 * worth something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "corvano/show/synthetic_show.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using testing_support::state_digest;

std::vector<Operation> small_show(std::uint64_t seed) {
  return synthetic_show(
      SyntheticShowSize{.entries = 120, .classes = 9, .operations = 3000, .seed = seed});
}

// One case per seed, so that ctest runs the seeds side by side.
class ReplayPropertySeeds : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(ReplayPropertySeeds, ShuffledLogReplaysLikeOneByOneInStampOrder) {
  const std::uint64_t seed = GetParam();
  const std::vector<Operation> log = small_show(seed);
  ASSERT_EQ(log.size(), 3000u);

  std::vector<Operation> shuffled = log;
  std::mt19937_64 random(seed);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  ShowState replayed = rebuild_show_state(shuffled);

  std::vector<Operation> ordered = shuffled;
  // Sorts the shuffled copy, so the order has to come from the stamps and not from the generator.
  sort_by_stamp(ordered);
  ShowState applied;
  // Applying one by one shows the state no later operations, so the finalisations of the whole log
  // are set beforehand.
  set_finalisations(applied, collect_finalisations(ordered));
  for (const Operation& operation : ordered) state_apply_operation(applied, operation);

  EXPECT_EQ(state_digest(replayed), state_digest(applied)) << "seed " << seed;
  EXPECT_EQ(state_digest(replayed), state_digest(rebuild_show_state(log))) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReplayPropertySeeds, ::testing::Values(1u, 2u));

TEST(ReplayProperty, SyntheticShowIsAShowThatRuns) {
  const std::vector<Operation> log = small_show(7);
  ShowState state = rebuild_show_state(log);
  // Everything fits; the edits made from stale views merge or clash.
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.classes.size(), 9u);
  EXPECT_EQ(state.entries.size(), 120u);
  EXPECT_FALSE(state.conflict_records.empty());
  EXPECT_FALSE(state.results.empty());
  EXPECT_FALSE(state.sheets.empty());
  for (const auto& [id, starts] : state.start_lists) {
    std::set<std::uint64_t> entries;
    // The set drops duplicates, so equal sizes mean no entry starts twice in a list.
    for (const Start& start : starts) entries.insert(start.entry);
    EXPECT_EQ(entries.size(), starts.size()) << id;
  }
  EXPECT_EQ(state.last_stamp, log.back().stamp);
  // The same size and seed must give the same last id again.
  EXPECT_EQ(
      synthetic_show(SyntheticShowSize{.entries = 120, .classes = 9, .operations = 3000, .seed = 7})
          .back()
          .id,
      log.back().id);
}

}  // namespace
}  // namespace corvano::show
