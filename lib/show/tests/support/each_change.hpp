#pragma once
// Applies a log's changes one by one, each first offered in a trial and
// taken back, for tests of what the state keeps derived from its records.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/show/state_trial.hpp"
#include "state_digest.hpp"

namespace corvano::show::testing_support {

// Every entry of the state holds its texts, and they are what its fields
// give now.
inline void expect_entry_texts_derived(const ShowState& state, const std::string& after) {
  for (const auto& [id, entry] : state.entries) {
    EXPECT_TRUE(entry.texts.derived()) << after << ", entry " << id;
    EXPECT_EQ(entry.texts, EntryTexts::of(entry)) << after << ", entry " << id;
  }
}

// Offers each change in a trial and takes it back (the state's digest is as
// before), then applies it; `check` runs after either, with what was done.
inline void apply_each_taken_back_first(
    ShowState& state, const std::vector<Operation>& changes,
    const std::function<void(const ShowState&, const std::string&)>& check) {
  for (const Operation& change : changes) {
    const std::string before = state_digest(state);
    {
      StateTrial trial(state);
      trial.offer(Operation(change));
      trial.roll_back();
    }
    EXPECT_EQ(state_digest(state), before) << change.id;
    check(state, change.id + " taken back");
    state_apply_operation(state, change);
    check(state, change.id);
  }
}

}  // namespace corvano::show::testing_support
