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
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

struct SetAsidePart {
  // "not_starting", "starting", "hors_concours", "in_competition", "horse",
  // "rider", "published", "stage", "horse_phases", "start_number", "team",
  // "removal", "entry", "late_entry", "result", "marks", "rank", "penalty",
  // "start_list", "setting", "judge", "judge_removal", "official",
  // "official_removal", "scoring_table", "programme", "class_removed",
  // "sections", "class" or "change".
  std::string what;
  // What it would have set: the horse's or the rider's name, the published
  // class's number, the level, the start number, the team's name, the
  // result's values, the setting's value, the official's name, the numbers
  // of the sections a division makes; empty where the part says it all.
  std::string to;
  // Which one: the setting's path in the class's JSON form
  // ("options.placed_count"), the judge's letter, the official's role code;
  // empty for the other parts (and left out of the JSON form).
  std::string field;
};

struct SetAside {
  // "result", "marks", "rank", "penalty", "entry_edit", "entry", "removal",
  // "start_list", "class", "judge" or "change": what kind of change it was.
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
// show no longer holds it); a class's settings those the change sets
// otherwise than its author saw (else than the class holds), each with its
// value; a judge by letter and name; a start list that brings an entry the
// class does not list, the late entry. A change that would set none of them
// has the part of its kind.
SetAside set_aside_of(const show::ShowState& state, const show::Change& change,
                      std::optional<std::uint64_t> entry = std::nullopt);

// Whether two operations set aside are one change as a secretary made it:
// the changes of one command (one computer, one millisecond: a removal of
// start lists with its results, a horse change with the number it gives),
// or a result of one rider in one class typed field by field on one
// computer. Every card of the conflicts screen and every notice of what a
// synchronisation or an import did not take is one such change.
bool made_together(const show::Operation& a, const show::Operation& b);
// The keys of an operation that `made_together` compares: two operations
// are made together when they share one. For grouping many operations at
// once by a map.
std::vector<std::string> made_together_keys(const show::Operation& operation);

// One operation of a change as made, with the entry its conflict names (a
// delivery's), none when the operation names its own.
struct MadeChange {
  const show::Operation* operation = nullptr;
  std::optional<std::uint64_t> entry;
};
// The change of the operations (in stamp order, made together) as set
// aside, one `SetAside` per entry it names (the first for a change that
// names none): the parts of each operation, a result's values as one part
// (the later value of a field), a start number nobody gave and a start list
// that says nothing more left out beside the change that asked for them, a
// class's removal standing alone for the results, marks and judges it took
// away with it, or, beside the sections it sets up in its place, the
// sections made.
std::vector<SetAside> set_aside_of(const show::ShowState& state,
                                   const std::vector<MadeChange>& made);

// Whether the show holds what the change would have set: it was made again
// since (an entry's ranked parts, a result's values, a rider on the list, a
// class's settings, a judge, a team), or what it would have taken away is
// gone. A card or notice of such a change is settled.
bool set_aside_holds(const show::ShowState& state, const show::Change& change);
// The same of one change as made (`made_together`): a result typed field by
// field holds once each field holds its last value.
bool set_aside_holds(const show::ShowState& state,
                     const std::vector<const show::Operation*>& operations);

// A class setting's value as a card names it: a text as it stands, a
// programme by its name and a scoring table by its code, an official by
// name, any other value as its compact JSON; null as the empty text.
std::string setting_text(const show::ShowState& state, std::string_view path,
                         const nlohmann::json& value);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::SetAsidePart);
