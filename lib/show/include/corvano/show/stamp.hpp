#pragma once
// Stamps order the operations of a show: by millis, then counter, then the
// device's bytes. The stamp clock gives every new operation a stamp later
// than every stamp it has issued or seen.

#include <compare>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"

namespace corvano::show {

struct Stamp {
  std::uint64_t millis = 0;  // milliseconds since 1970 as the issuing clock saw them
  std::uint32_t counter = 0;
  std::string device;

  friend bool operator==(const Stamp&, const Stamp&) = default;
  friend std::strong_ordering operator<=>(const Stamp& a, const Stamp& b);
};

// The device of the Veltra import's clock.
inline constexpr std::string_view kVeltraImportDevice = "veltra-import";

// Issues the next stamp of a clock (the last stamp it issued) and advances it:
// now when it is past the clock's millis (counter 0), else the clock's millis
// with the next counter. A counter that would pass its largest value carries
// into the next millisecond, so no stamp is ever issued twice.
Stamp next_stamp(Stamp& clock, std::uint64_t now);

// Raises the clock to a stamp seen elsewhere when that stamp is later in
// (millis, counter); the device takes no part.
void observe_stamp(Stamp& clock, const Stamp& seen);

// The system clock in milliseconds since 1970; 0 before 1970.
std::uint64_t system_now_millis();

// The office's one clock for the whole run of the program, under its own
// mutex so that batches of concurrent commands never interleave.
class OfficeClock {
 public:
  using Now = std::function<std::uint64_t()>;

  explicit OfficeClock(std::string device, Now now = system_now_millis);

  const std::string& device() const { return device_; }

  // Under the lock: observes the show's last stamp (when it has one), reads
  // now once and issues `count` stamps, all sharing one millis.
  std::vector<Stamp> stamp_batch(const std::optional<Stamp>& last, std::size_t count);

 private:
  std::mutex mutex_;
  std::string device_;
  Now now_;
  Stamp clock_;
};

// The Veltra import's own clock: its stamps have millis 0 and the counters 1,
// 2, 3, ... in the order of its changes.
class VeltraImportClock {
 public:
  Stamp next() { return next_stamp(clock_, 0); }

 private:
  Stamp clock_{0, 0, std::string(kVeltraImportDevice)};
};

}  // namespace corvano::show

CORVANO_JSON_TYPE(corvano::show::Stamp);
