#pragma once
// The conflicts of a show as the conflicts screen shows them, and the change
// that puts back the version a conflict replaced.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::office {

class Office;

// The acknowledged conflict ids of a stored "conflicts_seen" text; a missing
// or unreadable text is the empty set.
std::set<std::string> read_conflicts_seen(const std::optional<std::string>& stored);

// One view per conflict record of the state, newest kept change first: keys
// id, kind, class, class_label, kept, replaced, restored, items, count,
// restorable, seen, settled (a pair entered twice that starts once now:
// nothing is left to review).
std::vector<nlohmann::json> build_conflict_views(const std::vector<show::Operation>& operations,
                                                 const show::ShowState& state,
                                                 std::string_view device,
                                                 const std::set<std::string>& seen);

// An entry as every conflict card names it, whatever the kind: its start
// number in the class (else in the first class of its published class that
// lists it; empty without one), "<rider> · <horse>" (the rider alone without
// a horse), and whether the show no longer holds it. A removed entry is
// named as it stood when removed; one the show never held has no name. A
// card never shows an entry's id.
struct EntryName {
  std::string number;
  std::string rider;
  bool removed = false;
};
// `entry` is the entry id as a conflict record writes it.
EntryName conflict_entry_name(const show::ShowState& state, const std::string& class_id,
                              std::string_view entry);
// A card's item that names an entry: keys field, kept, number, removed,
// replaced and rider, the last three the entry's name.
nlohmann::json entry_item(const EntryName& name, std::string field, std::string kept,
                          std::string replaced);

// The items of a conflict over start numbers given twice: for each number
// text that reads as an unsigned 32-bit number ("+" allowed), one item per
// start holding it, in start-list order; other texts give none.
std::vector<nlohmann::json> start_number_conflict_items(const show::ShowState& state,
                                                        const std::vector<std::string>& numbers,
                                                        const std::vector<show::Start>& starts);

// One class setting as the items of a class conflict write it.
std::string class_setting_text(const show::ShowState& state, std::string_view path,
                               const nlohmann::json& value);

// The present value of a result field: "out" as a whole number when set, any
// other field its decimal; none without a result or value.
std::optional<base::Decimal> present_result_value(const show::ShowState& state,
                                                  const std::string& class_id, std::uint64_t entry,
                                                  const std::string& field);
// The other version's value of a result field in a conflict's values: a JSON
// number or a decimal text; none when missing, null or no decimal.
std::optional<base::Decimal> other_result_value(const nlohmann::json& values,
                                                const std::string& field);
// The StartsSet, with its seen list, that an order or numbers conflict's
// other operation stored; none otherwise.
const show::StartsSet* other_starts_set(const show::Operation* other);
// The entry that a conflict over an entry id given twice left out of the
// show; none for other conflicts or an unreadable record.
std::optional<show::Entry> conflict_entry(const show::ConflictRecord& record);
// The two sides of a conflict as the show stands now. A result or class
// conflict whose other version was put back afterwards (its values are the
// show's again, by a restoration or an edit) has its sides swapped: the
// operation that put it back is kept, and the version the collision had kept
// is the one replaced, with its values, so that restoring puts that one
// back. When the show holds a third value, the kept side is the operation
// that wrote it. Other conflicts keep the record's own sides.
struct ConflictSides {
  std::optional<std::string> kept;      // operation id
  std::optional<std::string> replaced;  // operation id
  nlohmann::json values;                // the replaced values, in the record's form
  bool restored = false;                // the other version was put back
};
// `find` gives the stored operation of an id, or null.
ConflictSides conflict_sides(const show::ShowState& state, const show::ConflictRecord& record,
                             const std::function<const show::Operation*(const std::string&)>& find);
// The operations that wrote the settings or the field a conflict names, as
// the state stands; `conflict_sides` may look them up.
std::vector<std::string> conflict_writer_ids(const show::ShowState& state,
                                             const show::ConflictRecord& record);
// The id of the finalisation that kept a final class as it was against the
// conflict's own operation `made`: for a change met while the class was
// final, the last finalisation of the class (or of the class its phase
// belongs to) stamped before it; for a change made before every one of them
// (a finalisation that did not know it, or another computer's clock behind),
// the one the late rule takes (`show::deciding_finalisation`). None for
// other conflicts, without `made`, or when the state lacks the id.
std::optional<std::string> conflict_finalisation(const show::ShowState& state,
                                                 const show::ConflictRecord& record,
                                                 const show::Operation* made);

// Whether the restoration accepts to put the conflict's other version back.
bool conflict_restorable(const show::ShowState& state, const show::ConflictRecord& record,
                         const show::Class* cls, const show::Operation* other);

// {"conflicts": [...], "unseen": n} of a show.
nlohmann::json run_conflicts(Office& office, std::string_view show);

// The changes that put the conflict's other version back. An entry left out
// comes back under the first id free of the form `first_entry_id` + k × the
// late entries' step.
std::vector<show::Change> restore_conflict_change(const std::vector<show::Operation>& operations,
                                                  const show::ShowState& state,
                                                  const std::string& conflict_id,
                                                  std::uint64_t first_entry_id);

// The restoration on the editing road under "restore_conflict"; the restored
// conflict and the conflicts its change raised are then acknowledged.
nlohmann::json run_restore_conflict(Office& office, std::string_view show,
                                    const std::string& conflict_id);

}  // namespace corvano::office
