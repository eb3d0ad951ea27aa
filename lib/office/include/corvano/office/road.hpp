#pragma once
// The editing road: how every editing command turns the changes its builder
// makes into stored operations of the show, with one undo step.
//
// A command reads its arguments, then hands the road its label and a
// builder. The builder sees the show's state (read-only) and answers the
// changes to store, in order, or throws `Failure` with the command's message;
// an empty list means there is nothing to change. It never writes.
//
//   nlohmann::json edit_class_command(Office& office, const nlohmann::json& args) {
//     std::string id = string_argument(args, "class");
//     std::string name = string_argument(args, "name");
//     std::string show = string_argument(args, "show");
//     return with_show_mut(office, show, "edit_class", [&](const show::ShowState& state) {
//       show::Class cls = edits::copy_class_for_change(edits::editable_class(state, id));
//       cls.name = name;
//       return std::vector<show::Change>{show::ClassSet{std::move(cls), std::nullopt}};
//     });
//   }
//
// Answers: {"undo": label} when something was stored, {"unchanged": true,
// "undo": <the show's newest undo label or null>} when the builder found
// nothing to change; members of `extra` (set_up_class's "class") are added to
// either. A builder's `Failure`, a refused operation or a failed append is
// the command's error, and then nothing is stored. Builders leave the `seen`
// parts of ClassSet and StartsSet empty: the road fills them.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::office {

class Office;

using ChangeBuilder = std::function<std::vector<show::Change>(const show::ShowState&)>;

// Names whom and where an edit touched (riders, horses, teams, officials,
// classes: see entries_touched.hpp), read from the show as the edit left it
// under the same lock; it runs only when something was stored.
using Namer = std::function<nlohmann::json(const show::ShowState&)>;

nlohmann::json with_show_mut(Office& office, std::string_view show, std::string_view label,
                             const ChangeBuilder& builder,
                             const nlohmann::json& extra = nlohmann::json::object());

// `with_show_mut` whose answer carries what `namer` names as "touched"; the
// step's undo and redo answer it too.
nlohmann::json with_show_mut_named(Office& office, std::string_view show, std::string_view label,
                                   const ChangeBuilder& builder, const Namer& namer,
                                   const nlohmann::json& extra = nlohmann::json::object());

// Stamps a list of changes for a show under the office's clock: raised to the
// show's last stamp first, one reading of now, counters 0, 1, 2 ... when now
// is past the clock.
std::vector<show::Operation> make_operations(Office& office, std::vector<show::Change> changes,
                                             const std::string& author,
                                             const std::optional<show::Stamp>& last);

// The answers of `undo` and `redo`: {"redo", "undo", "undone"} and
// {"redo", "redone", "undo"}. "nothing to undo" / "nothing to redo" when the
// show has no step; on any failure the step taken goes back on top.
// A step that would take away an entry holding results (another office typed
// them since the entry was added) takes the results with it, as
// `remove_entry` does, but only once `confirmed`: before, nothing is stored,
// the step stays on top and the answer is the removal's question,
// {"confirm": "remove_entry", "entries": [the participants view's rows of
// those entries], "label": the step's label}. A step whose edit named whom
// it touched answers that as "touched" too.
nlohmann::json undo_change(Office& office, std::string_view show, bool confirmed = false);
nlohmann::json redo_change(Office& office, std::string_view show, bool confirmed = false);

}  // namespace corvano::office
