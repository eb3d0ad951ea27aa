#pragma once
// Ids of records made on this computer before the federation knows them:
// "<first>_<second>_<random>", the two numbers chosen by the caller (the
// show's event id, 0 without one, and the command's time in milliseconds),
// the random part the next draw value (the generator of the draw seeds)
// written in base 36.

#include <cstdint>
#include <functional>
#include <string>

namespace corvano::show {
struct ShowState;
}

namespace corvano::office {

class Office;

// Digits "0"-"9" then "a"-"z", most significant first, "0" for zero.
std::string base36_text(std::uint64_t value);

// Each call of the answer makes one new id; the office must outlive it.
std::function<std::string()> new_record_id(Office& office, std::uint64_t first,
                                           std::uint64_t second);

// The id maker of new records of the show's event (assignments): the event's
// id (0 without one), the command's time and the next draw value.
std::function<std::string()> new_event_record_id(Office& office, const show::ShowState& state,
                                                 std::uint64_t millis);

}  // namespace corvano::office
