// The merge of a delivered entry into the office's version of it.

#include "corvano/show/delivered.hpp"

#include <string_view>

#include "corvano/base/failure.hpp"

namespace corvano::show {

namespace {

constexpr std::string_view kReplacedNote =
    "{}: changed by Redaz Ozaruzevez, replacing the office's change";

// The status a federation status text implies (compared exactly).
EntryStatus implied_status(const std::string& fed_status) {
  if (fed_status == "zurueckgewiesen" || fed_status == "falschnennung" ||
      fed_status == "abgemeldet") {
    return EntryStatus::NotStarting;
  }
  return EntryStatus::Entered;
}

bool same_horse(const Entry& a, const Entry& b) {
  return a.horse == b.horse && a.other_horses == b.other_horses && a.guest_horse == b.guest_horse;
}

struct Plain {
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return a == b;
  }
};

struct SameWinningPoints {
  bool operator()(const WinningPoints& a, const WinningPoints& b) const {
    return winning_points_eq(a, b);
  }
};

// One field under the common rule: the federation's change is taken; a note
// when the office had changed it to a third value.
template <typename T, typename Eq = Plain>
void settle(Entry& merged, const Entry& current, const Entry& previous, const Entry& delivery,
            T Entry::*field, std::string_view label, std::vector<std::string>& notices,
            Eq eq = {}) {
  if (eq(delivery.*field, previous.*field)) return;
  merged.*field = delivery.*field;
  if (!eq(current.*field, previous.*field) && !eq(current.*field, delivery.*field)) {
    notices.push_back(base::fill(kReplacedNote, label));
  }
}

}  // namespace

bool winning_points_eq(const WinningPoints& a, const WinningPoints& b) {
  return a.rider == b.rider && a.horse == b.horse && a.pair == b.pair;
}

DeliveredMerge apply_delivered(const Entry& current, const Entry& previous, const Entry& delivery) {
  DeliveredMerge out{current, {}};
  Entry& merged = out.entry;
  std::vector<std::string>& notices = out.notices;
  merged.record = delivery.record;

  // Rider: the rider on the entry moves with the rider id.
  {
    const bool federation = delivery.rider != previous.rider;
    const bool office = current.rider != previous.rider;
    if (federation || !office) {
      merged.rider = delivery.rider;
      merged.rider_on_entry = delivery.rider_on_entry;
      if (federation) merged.rider_changed = false;
      if (federation && office && current.rider != delivery.rider) {
        notices.push_back(base::fill(kReplacedNote, "rider"));
      }
    }
  }
  // Horse: the horses listed on the entry move with the horse fields.
  {
    const bool federation = !same_horse(delivery, previous);
    const bool office = !same_horse(current, previous);
    if (federation || !office) {
      merged.horse = delivery.horse;
      merged.other_horses = delivery.other_horses;
      merged.guest_horse = delivery.guest_horse;
      merged.horses_on_entry = delivery.horses_on_entry;
      if (federation && office && !same_horse(current, delivery)) {
        notices.push_back(base::fill(kReplacedNote, "horse"));
      }
    }
  }
  // Status: only a new federation text moves it.
  if (delivery.fed_status != previous.fed_status) {
    const EntryStatus now = implied_status(delivery.fed_status);
    if (current.status != implied_status(previous.fed_status) && current.status != now) {
      notices.push_back(
          base::fill("status: Redaz Ozaruzevez now says {}, replacing the office's decision",
                     delivery.fed_status));
    }
    merged.status = now;
    merged.fed_status = delivery.fed_status;
    merged.waiting_list = delivery.waiting_list;
  }
  // A yes/no value changed on both sides agrees, so it never writes a note.
  settle(merged, current, previous, delivery, &Entry::hors_concours, "hors concours", notices);
  settle(merged, current, previous, delivery, &Entry::team, "team", notices);
  settle(merged, current, previous, delivery, &Entry::programme, "programme", notices);
  settle(merged, current, previous, delivery, &Entry::stage, "level", notices);
  settle(merged, current, previous, delivery, &Entry::fee_paid, "entry fee paid", notices);
  settle(merged, current, previous, delivery, &Entry::winning_points, "winning points", notices,
         SameWinningPoints{});
  settle(merged, current, previous, delivery, &Entry::entered_by, "entered by", notices);

  merged.fed_changed_at = delivery.fed_changed_at;
  return out;
}

}  // namespace corvano::show
