#pragma once
// The application of each kind of change to the state: one function per
// kind, each deciding its refusal before it changes anything. A refusal is
// the returned message; none means applied.

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show::detail {

using Refusal = std::optional<std::string>;

// The result kinds: each names a class, is refused once its class counts as
// final, and falls under the finalisation rule (as StartsSet does too).
template <typename T>
inline constexpr bool kResultKind =
    std::is_same_v<T, ResultEdited> || std::is_same_v<T, ResultEntered> ||
    std::is_same_v<T, ResultRemoved> || std::is_same_v<T, JudgeSheetEntered> ||
    std::is_same_v<T, SheetEdited> || std::is_same_v<T, SheetMoved> ||
    std::is_same_v<T, SheetSet> || std::is_same_v<T, TeamSheetEdited> ||
    std::is_same_v<T, TeamResultEntered> || std::is_same_v<T, RankSet> ||
    std::is_same_v<T, JuryPenaltySet>;
template <typename T>
inline constexpr bool kFinalChecked = kResultKind<T> || std::is_same_v<T, StartsSet>;

// Applies the operation's change; the result kinds and StartsSet are first
// refused when their class counts as final.
Refusal state_apply_change(ShowState& state, const Operation& operation);

// Event import and federation deliveries.
Refusal apply_change(ShowState&, const Operation&, const EventImported&);
Refusal apply_change(ShowState&, const Operation&, const PrivateDataDelivered&);
Refusal apply_change(ShowState&, const Operation&, const EntryDelivered&);
Refusal apply_change(ShowState&, const Operation&, const RolesDelivered&);
Refusal apply_change(ShowState&, const Operation&, const OfficialsDelivered&);
Refusal apply_change(ShowState&, const Operation&, const AssignmentLookedUp&);
Refusal apply_change(ShowState&, const Operation&, const Uploaded&);
Refusal apply_change(ShowState&, const Operation&, const EventNumbersSet&);

// Classes and what they refer to.
Refusal apply_change(ShowState&, const Operation&, const ClassSet&);
Refusal apply_change(ShowState&, const Operation&, const ClassRemoved&);
Refusal apply_change(ShowState&, const Operation&, const ClassFinalised&);
Refusal apply_change(ShowState&, const Operation&, const ClassReopened&);
Refusal apply_change(ShowState&, const Operation&, const PublishedClassEdited&);
Refusal apply_change(ShowState&, const Operation&, const PrizesSet&);
Refusal apply_change(ShowState&, const Operation&, const ProgrammeSet&);
Refusal apply_change(ShowState&, const Operation&, const ScoringTableSet&);

// Entries, persons, horses and teams.
Refusal apply_change(ShowState&, const Operation&, const EntryAdded&);
Refusal apply_change(ShowState&, const Operation&, const EntryEdited&);
Refusal apply_change(ShowState&, const Operation&, const EntryRemoved&);
Refusal apply_change(ShowState&, const Operation&, const PersonAdded&);
Refusal apply_change(ShowState&, const Operation&, const HorseAdded&);
Refusal apply_change(ShowState&, const Operation&, const AddressSet&);
Refusal apply_change(ShowState&, const Operation&, const TeamSet&);
Refusal apply_change(ShowState&, const Operation&, const TeamRemoved&);

// Results, judges' sheets and ranks (after the final check).
Refusal apply_change(ShowState&, const Operation&, const ResultEdited&);
Refusal apply_change(ShowState&, const Operation&, const ResultEntered&);
Refusal apply_change(ShowState&, const Operation&, const ResultRemoved&);
Refusal apply_change(ShowState&, const Operation&, const JudgeSheetEntered&);
Refusal apply_change(ShowState&, const Operation&, const SheetEdited&);
Refusal apply_change(ShowState&, const Operation&, const SheetMoved&);
Refusal apply_change(ShowState&, const Operation&, const SheetSet&);
Refusal apply_change(ShowState&, const Operation&, const TeamSheetEdited&);
Refusal apply_change(ShowState&, const Operation&, const TeamResultEntered&);
Refusal apply_change(ShowState&, const Operation&, const RankSet&);
Refusal apply_change(ShowState&, const Operation&, const JuryPenaltySet&);

// Officials' assignments and combined rankings.
Refusal apply_change(ShowState&, const Operation&, const AssignmentSet&);
Refusal apply_change(ShowState&, const Operation&, const AssignmentRemoved&);
Refusal apply_change(ShowState&, const Operation&, const CombinedSet&);
Refusal apply_change(ShowState&, const Operation&, const CombinedRemoved&);

// Start lists (after the final check).
Refusal apply_change(ShowState&, const Operation&, const StartsSet&);

// "class {} is final" when the class counts as final.
Refusal refuse_if_final(const ShowState& state, const std::string& class_id);

// The texts joined with ", ".
inline std::string join_texts(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += ", ";
    out += text;
  }
  return out;
}

// True when some key of the map (keyed by tuples or pairs whose first member
// is the class id) names the class.
template <typename Map>
bool names_class(const Map& map, const std::string& class_id) {
  typename Map::key_type lowest{};
  std::get<0>(lowest) = class_id;
  auto it = map.lower_bound(lowest);
  return it != map.end() && std::get<0>(it->first) == class_id;
}

}  // namespace corvano::show::detail
