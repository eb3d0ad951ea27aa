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
#include <string>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/practice.hpp"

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

class PracticeShowTest : public OfficeTest {
 protected:
  PracticeShowTest() {
    now_ = kPracticeNow;
    show_ = create_practice_show(office(), language());
  }
  virtual const char* language() const { return "fr"; }

  std::string show_;
};

}  // namespace corvano::office::testing
