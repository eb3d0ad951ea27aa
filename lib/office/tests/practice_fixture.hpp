#pragma once
// A practice show made from the built-in sample, for tests that need a real
// show to work on: 14 classes over three days (jumping, dressage, driving),
// 375 entries, 44 teams, 324 persons, 331 horses and 35 officials.
//
//   class MyTest : public testing::PracticeShowTest {};
//   TEST_F(MyTest, Draws) {
//     // show_ is the practice show's name, open in office(); the clock stands
//     // at 2026-03-10 09:30 UTC, so the event runs 2026-03-10 to 2026-03-12.
//     json classes = ok("classes", {{"show", show_}});
//   }
//
// Or, on an office of your own: `create_practice_show(office, "fr")`.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing {

// 2026-03-10T09:30:00Z.
inline constexpr std::uint64_t kPracticeNow = 1'773'135'000'000;

// The text of the failure that the call throws, or "no failure".
inline std::string failure_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// Gives the class a federation judge ("DRI") at each letter, the show's first
// officials in turn, as another computer's operations: the practice show's
// master data has no role for `set_role` to give them. Answers the
// assignment ids ("judge-C", ...), in the letters' order.
inline std::vector<std::string> add_federation_judges(Office& office, const std::string& show,
                                                      const std::string& class_id,
                                                      std::initializer_list<const char*> letters) {
  std::vector<show::Change> changes;
  std::vector<std::string> judges;
  with_open_show(office, show, [&](show::ShowStore& store) {
    auto official = store.state.officials.begin();
    for (const char* letter : letters) {
      if (official == store.state.officials.end()) throw std::logic_error("too few officials");
      show::Assignment judge;
      judge.id = std::string("judge-") + letter;
      judge.class_id = class_id;
      judge.person = (official++)->first;
      judge.role = "DRI";
      judge.letter = letter;
      judges.push_back(judge.id);
      changes.push_back(show::AssignmentSet{judge});
    }
    show::store_record(
        store, make_operations(office, std::move(changes), "other", store.state.last_stamp));
  });
  return judges;
}

class PracticeShowTest : public OfficeTest {
 protected:
  PracticeShowTest() {
    now_ = kPracticeNow;
    show_ = create_practice_show(office(), language());
  }
  virtual const char* language() const { return "fr"; }

  // A copy of the practice show's state as it stands.
  show::ShowState state() {
    show::ShowState out;
    with_open_show(office(), show_, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  // The command's arguments with the practice show's name.
  json args(json values) {
    values["show"] = show_;
    return values;
  }

  std::string show_;
};

}  // namespace corvano::office::testing
