/*
 * Makes record ids by joining two numbers with a random base-36 tail drawn from the office.
 */
#include "corvano/office/record_ids.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/office/office.hpp"
#include "corvano/show/state.hpp"

namespace corvano::office {

// Digits come out lowest first, so each goes in at the front: 71 gives "z", then "1z". The loop
// runs at least once, so 0 gives "0".
std::string base36_text(std::uint64_t value) {
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 36]);
    value /= 36;
  } while (value != 0);
  return text;
}

std::function<std::string()> new_record_id(Office& office, std::uint64_t first,
                                           std::uint64_t second) {
  // Holds the office by reference, so it must not outlive it. Each call draws a new seed.
  return [&office, first, second] {
    return base::fill("{}_{}_{}", first, second, base36_text(office.next_draw_seed()));
  };
}

std::function<std::string()> new_event_record_id(Office& office, const show::ShowState& state,
                                                 std::uint64_t millis) {
  return new_record_id(office, state.event ? state.event->id : 0, millis);
}

}  // namespace corvano::office
