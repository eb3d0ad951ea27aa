/*
 * Hands out stamps that keep rising even when the system time stands still or jumps back. Stamps
 * compare by milliseconds, then counter, then device. A clock is itself the last stamp given:
 * `next_stamp` moves it on, `observe_stamp` lifts it to one seen elsewhere, and `OfficeClock`
 * guards one such clock with a mutex.
 */
#include "corvano/show/stamp.hpp"

#include <chrono>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"

namespace corvano::show {

std::strong_ordering operator<=>(const Stamp& a, const Stamp& b) {
  if (auto c = a.millis <=> b.millis; c != 0) return c;
  if (auto c = a.counter <=> b.counter; c != 0) return c;
  // std::string compares its bytes as unsigned values.
  return a.device.compare(b.device) <=> 0;
}

Stamp next_stamp(Stamp& clock, std::uint64_t now) {
  // From 100 ms with counter 3, a `now` of 105 gives 105 and 0, while 100 or 90 gives 100 and 4. A
  // full counter borrows the next millisecond.
  if (now > clock.millis) {
    clock.millis = now;
    clock.counter = 0;
  } else if (clock.counter < std::numeric_limits<std::uint32_t>::max()) {
    ++clock.counter;
  } else if (clock.millis < std::numeric_limits<std::uint64_t>::max()) {
    ++clock.millis;
    clock.counter = 0;
  } else {
    base::fail("the stamp clock has no later stamp to give");
  }
  return clock;
}

void observe_stamp(Stamp& clock, const Stamp& seen) {
  if (seen.millis > clock.millis || (seen.millis == clock.millis && seen.counter > clock.counter)) {
    // The device stays the clock's own; only the time part is taken over.
    clock.millis = seen.millis;
    clock.counter = seen.counter;
  }
}

std::uint64_t system_now_millis() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return millis < 0 ? 0 : static_cast<std::uint64_t>(millis);
}

OfficeClock::OfficeClock(std::string device, Now now)
    : device_(std::move(device)), now_(std::move(now)), clock_{0, 0, device_} {}

std::vector<Stamp> OfficeClock::stamp_batch(const std::optional<Stamp>& last, std::size_t count) {
  // Held for the whole batch, so its stamps follow one another with none of another batch between
  // them.
  std::lock_guard lock(mutex_);
  if (last) observe_stamp(clock_, *last);
  const std::uint64_t now = now_();
  std::vector<Stamp> stamps;
  stamps.reserve(count);
  for (std::size_t i = 0; i < count; ++i) stamps.push_back(next_stamp(clock_, now));
  return stamps;
}

}  // namespace corvano::show

CORVANO_JSON_DEFINE(corvano::show::Stamp) {
  using corvano::show::Stamp;
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  static const Record<Stamp> form(
      "struct Stamp", {field("millis", &Stamp::millis), field("counter", &Stamp::counter),
                       field("device", &Stamp::device)});
  return form;
}
