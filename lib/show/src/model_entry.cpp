#include "corvano/show/model_entry.hpp"

#include <algorithm>

namespace corvano::show {

void apply_entry_edit(Entry& entry, const EntryEdit& edit) {
  if (edit.status) entry.status = *edit.status;
  if (edit.hors_concours) entry.hors_concours = *edit.hors_concours;
  if (edit.rider) {
    entry.rider = edit.rider->rider;
    entry.rider_on_entry = edit.rider->rider_on_entry;
    entry.rider_changed = edit.rider->changed;
  }
  if (edit.published) entry.published = *edit.published;
  if (edit.stage) {
    if (*edit.stage == 0) {
      entry.stage.reset();
    } else {
      entry.stage = *edit.stage;
    }
  }
  if (edit.comment) entry.comment = *edit.comment;
  if (edit.horse) {
    entry.horse = edit.horse->horse;
    entry.guest_horse = edit.horse->guest_horse;
    entry.horses_on_entry = edit.horse->horses_on_entry;
  }
  if (edit.horse_phases) {
    const auto& phases = *edit.horse_phases;
    const std::size_t n = std::min(phases.size(), entry.horses_on_entry.size());
    for (std::size_t i = 0; i < n; ++i) {
      nlohmann::json& horse = entry.horses_on_entry[i];
      if (horse.is_object()) horse["einsaetze"] = phases[i];
    }
  }
}

}  // namespace corvano::show
