#pragma once
// What a change the show did not take would have done, named as a secretary
// redoes it: the entry it was about, the class it named, and its parts (not
// starting, hors concours, the new horse or rider, the removal, the
// result...). The one road by which a card of the conflicts screen and a
// notice of a synchronisation or an import name a change set aside:
//
//   views::SetAside aside = views::set_aside_of(state, operation.change, entry);
//   for (const views::SetAsidePart& part : aside.parts) ...  // part.what, part.to
//
// A kind of change that names something else (a class setting, a scoring
// table or programme merged into a final class) adds its part here: `what`
// the key the page words, `to` the value it would have set.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

struct SetAsidePart {
  // "not_starting", "starting", "hors_concours", "in_competition", "horse",
  // "rider", "published", "stage", "horse_phases", "start_number", "team", "removal", "entry",
  // "result", "marks", "rank", "penalty", "start_list", "class" or "change".
  std::string what;
  // What it would have set: the horse's or the rider's name, the published
  // class's number, the level, the start number, the team's name, the result's values; empty where
  // the part says it all.
  std::string to;
};

struct SetAside {
  // "result", "marks", "rank", "penalty", "entry_edit", "entry", "removal",
  // "start_list", "class" or "change": what kind of change it was.
  std::string what;
  std::optional<std::uint64_t> entry;
  std::optional<std::string> class_id;
  // At least one part for a change of a known kind.
  std::vector<SetAsidePart> parts;
};

// The change as set aside. `entry` picks the entry of a change that carries
// several (a federation delivery); else the change's own entry counts. The
// parts of an entry's change are those of what a ranking reads that the
// change sets otherwise than the entry holds (the entry as removed, when the
// show no longer holds it); a change that would set none of them has the
// part of its kind.
SetAside set_aside_of(const show::ShowState& state, const show::Change& change,
                      std::optional<std::uint64_t> entry = std::nullopt);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::SetAsidePart);
