// Every operation that the show tests offer to a state outside a trial is
// first offered through a trial and taken back, and the state must read as
// before: so every state test also runs the trial's road. States of real
// size are checked at every 997th operation after their first 200.

#include <gtest/gtest.h>

#include "corvano/show/state_trial.hpp"
#include "replay.hpp"
#include "support/state_digest.hpp"

namespace corvano::show::testing_support {
namespace {

void offer_through_a_trial_first(ShowState& state, const Operation& operation) {
  thread_local std::size_t offered = 0;
  if (++offered > 200 && offered % 997 != 0) return;
  thread_local std::string before;
  thread_local std::string after;
  write_state_digest(state, before);
  {
    StateTrial trial(state);
    trial.offer(Operation(operation));
    trial.roll_back();
  }
  write_state_digest(state, after);
  if (after != before) {
    ADD_FAILURE() << "the trial of " << operation.id << " was not taken back whole";
  }
}

class BothRoads : public ::testing::Environment {
 public:
  void SetUp() override { detail::offer_check = &offer_through_a_trial_first; }
  void TearDown() override { detail::offer_check = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const kBothRoads =
    ::testing::AddGlobalTestEnvironment(new BothRoads);

}  // namespace
}  // namespace corvano::show::testing_support
