#pragma once
// The application of each kind of change to the state: one function per
// kind, each deciding its refusal before it changes anything. A refusal is
// the returned message; none means applied. The change is the operation's
// own: once an apply has decided to apply it, it may move the change's
// records into the state, so the caller reads nothing of the change after
// an applied one (the operation's id, stamp and author stay).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/show/pair_repeats.hpp"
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

// The class a change names under the finalisation rule, or none.
inline const std::string* rule_class_of(const Change& change) {
  return std::visit(
      [](const auto& c) -> const std::string* {
        if constexpr (kFinalChecked<std::decay_t<decltype(c)>>) {
          return &c.class_id;
        } else {
          return nullptr;
        }
      },
      change);
}

class ClassPlaces;

// Applies the operation's change; the result kinds and StartsSet are first
// refused when their class counts as final. A replay gives the places it
// keeps of the change's class (the kinds under the finalisation rule only),
// with whether the class is final asked already.
Refusal state_apply_change(ShowState& state, Operation& operation, ClassPlaces* places = nullptr);

// Event import and federation deliveries.
Refusal apply_change(ShowState&, const Operation&, EventImported&);
Refusal apply_change(ShowState&, const Operation&, PrivateDataDelivered&);
Refusal apply_change(ShowState&, const Operation&, EntryDelivered&);
Refusal apply_change(ShowState&, const Operation&, RolesDelivered&);
Refusal apply_change(ShowState&, const Operation&, OfficialsDelivered&);
Refusal apply_change(ShowState&, const Operation&, AssignmentLookedUp&);
Refusal apply_change(ShowState&, const Operation&, Uploaded&);
Refusal apply_change(ShowState&, const Operation&, EventNumbersSet&);

// Starts the entry, when no start list of a class of the published class
// holds it, where a late entry of that class starts now (at the end of its
// list, with the number an incoming row takes there), so that a merge never
// leaves an entry of a class on no list of it. False when the entry starts
// already, or no class can take it (none set up, made of phases, final).
// A number other than `came_with`, the one it had in the list it left, is
// told (`ShowState::renumbered`).
bool start_unstarted_entry(ShowState& state, const Operation& operation, std::uint64_t published,
                           std::uint64_t entry, std::optional<std::uint32_t> came_with);

// Classes and what they refer to.
Refusal apply_change(ShowState&, const Operation&, ClassSet&);
Refusal apply_change(ShowState&, const Operation&, ClassRemoved&);
Refusal apply_change(ShowState&, const Operation&, ClassFinalised&);
Refusal apply_change(ShowState&, const Operation&, ClassReopened&);
Refusal apply_change(ShowState&, const Operation&, PublishedClassEdited&);
Refusal apply_change(ShowState&, const Operation&, PrizesSet&);
Refusal apply_change(ShowState&, const Operation&, ProgrammeSet&);
Refusal apply_change(ShowState&, const Operation&, ScoringTableSet&);

// Entries, persons, horses and teams.
Refusal apply_change(ShowState&, const Operation&, EntryAdded&);
Refusal apply_change(ShowState&, const Operation&, EntryEdited&);
Refusal apply_change(ShowState&, const Operation&, EntryRemoved&);
Refusal apply_change(ShowState&, const Operation&, PersonAdded&);
Refusal apply_change(ShowState&, const Operation&, HorseAdded&);
Refusal apply_change(ShowState&, const Operation&, AddressSet&);
// AddressSet with the entries that may have the person as their rider: all
// of them when `candidates` is none, else those listed (a list that holds at
// least every entry whose rider the person is).
Refusal apply_address(ShowState&, AddressSet&, const std::vector<std::uint64_t>* candidates);
Refusal apply_change(ShowState&, const Operation&, TeamSet&);
Refusal apply_change(ShowState&, const Operation&, TeamRemoved&);

// Records a `PairTwice` conflict when the entry, which started as `before`
// (none: it did not start as a pair) before the operation, now starts as a
// pair that another entry of its class starts as too.
void note_pair_repeat(ShowState& state, const Operation& operation,
                      const std::optional<PairStart>& before, std::uint64_t entry);
// The same for many entries at once (an event import), by their starts
// before: one conflict per pair and class, each class read once.
void note_pair_repeats(ShowState& state, const Operation& operation,
                       const std::map<std::uint64_t, std::optional<PairStart>>& before);

// Results, judges' sheets and ranks (after the final check).
Refusal apply_change(ShowState&, const Operation&, ResultEdited&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, ResultEntered&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, ResultRemoved&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, JudgeSheetEntered&);
Refusal apply_change(ShowState&, const Operation&, SheetEdited&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, SheetMoved&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, SheetSet&, ClassPlaces*);
Refusal apply_change(ShowState&, const Operation&, TeamSheetEdited&);
Refusal apply_change(ShowState&, const Operation&, TeamResultEntered&);
Refusal apply_change(ShowState&, const Operation&, RankSet&);
Refusal apply_change(ShowState&, const Operation&, JuryPenaltySet&);

// Officials' assignments and combined rankings.
Refusal apply_change(ShowState&, const Operation&, AssignmentSet&);
Refusal apply_change(ShowState&, const Operation&, AssignmentRemoved&);
Refusal apply_change(ShowState&, const Operation&, CombinedSet&);
Refusal apply_change(ShowState&, const Operation&, CombinedRemoved&);

// Start lists (after the final check).
Refusal apply_change(ShowState&, const Operation&, StartsSet&);

// "class {} is final" when a change would alter the ranked lines of the
// final class `cls` (as `final_class_changed_by` answers), recording that
// the class was kept as finalised, naming the entry when one is given; none
// without a class.
Refusal keep_final_class(ShowState& state, const Operation& operation, const Class* cls,
                         std::optional<std::uint64_t> entry);

// The finalisation that holds back an edit or removal of the entry: the
// first finalisation of a class set up in the state, of those of each class
// stamped after the operation, that lists the entry and does not know the
// operation (Finalisation::holds_back); none when none does.
const Finalisation* late_entry_edit(const ShowState& state, const Operation& operation,
                                    std::uint64_t entry);

// Whether the finalisation knows every accepted edit and removal that the
// state holds of the entries it lists.
bool knows_entry_edits(const ShowState& state, const Finalisation& finalisation);

// The late rule (`lib/show/src/late_rule.cpp`, see corvano/show/late_rule.hpp).

// The operation being offered to the state, while it is applied: the final
// class rules (`final_class_changed_by` and the kinds' own checks) then
// also keep a class's ranking against it when it came too late for the
// class's finalisation.
class OfferedOperation {
 public:
  OfferedOperation(const ShowState& state, const Operation& operation);
  ~OfferedOperation();
  OfferedOperation(const OfferedOperation&) = delete;
  OfferedOperation& operator=(const OfferedOperation&) = delete;

 private:
  // The operation offered before, when this one is offered inside its apply.
  const ShowState* state_before_;
  const Operation* operation_before_;
  unsigned missed_before_;
};

// Whether the class's ranking stays as it was finalised against the change
// being offered: the class counts as final now, or the operation being
// offered came too late for its finalisation (`late_finalisation`). Without
// an operation being offered, whether the class counts as final.
bool ranking_held(const ShowState& state, const Class& cls);

// The refusal of a change kept out of the class: "class {} is final" when
// it counts as final, else "late change for final class {}".
std::string kept_refusal(const ShowState& state, const Class& cls);

// The first finalisation of the class, in list order, stamped after
// `stamp`; a replay gives the places it keeps of the class.
const Finalisation* first_later_finalisation(const ShowState& state, const std::string& class_id,
                                             const Stamp& stamp, ClassPlaces* places);
// `deciding_finalisation` with the places a replay keeps of the class.
const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp, ClassPlaces* places);

// Notes that an operation of this stamp was offered (`device_marks`).
void note_device_mark(ShowState& state, const Stamp& stamp);
// The marks as a finalisation records them, by device.
std::vector<Stamp> last_seen_marks(const ShowState& state);
// Whether a finalisation appended now could hold back an operation the
// state holds: one it records what it saw of, and the state holds an
// operation of a computer past the finalisation's mark of it.
bool misses_held_operations(const ShowState& state, const Finalisation& finalisation);

// A division or joining of a published class (the changes of one section
// plan: its new class, start lists, assignments and removals) that meets a
// class whose ranking is held (`ranking_held`) and that starts riders is
// set aside whole: the change that adds a class to the published class
// starts it (the riders would start twice), and every
// change of the same command that follows concerns that published class.
// Each is refused and recorded (`ConflictKind::FinalKept`, detail
// {"division": published class, "with": the first operation's id}).
Refusal set_aside_division(ShowState& state, const Operation& operation);

// "class {} is final" when the class counts as final.
Refusal refuse_if_final(const ShowState& state, const std::string& class_id);
// "class {} is final".
std::string final_refusal(const ShowState& state, const std::string& class_id);

// The key of a piece of an entry in a class, "<letter>/<class>/<entry>"
// ("o" its start order, "n" its start number), and of a result field,
// "r/<class>/<entry>/<field>". Built in a text the thread keeps, valid until
// the thread's next call of either: an apply makes one for each piece it
// writes, and most name a piece held already.
const std::string& piece_key(char letter, const std::string& class_id, std::uint64_t entry);
const std::string& result_key(const std::string& class_id, std::uint64_t entry,
                              std::string_view field);

// The texts joined with ", ".
inline std::string join_texts(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += ", ";
    out += text;
  }
  return out;
}

}  // namespace corvano::show::detail
