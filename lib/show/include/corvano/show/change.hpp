#pragma once
// The one way a show is modified: a `Change` of one of 40 kinds. The kinds
// stand in the variant in their fixed order, so the variant's index is the
// kind's index.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/box.hpp"
#include "corvano/show/model.hpp"
#include "corvano/show/operation.hpp"

namespace corvano::show {

using base::Decimal;

// One changed field of an entry's result, with the value the author saw.
struct FieldChange {
  std::string field;
  std::optional<Decimal> from;
  std::optional<Decimal> to;
};

// 0
struct EventImported {
  Event event;
  std::vector<PublishedClass> published_classes;
  std::vector<Person> persons;
  std::vector<Horse> horses;
  std::vector<Entry> entries;
  std::vector<Team> teams;
  std::vector<ScoringTableDef> scoring_tables;
  std::vector<ProgrammeDef> programmes;
  std::vector<ReasonDef> reasons;
  std::vector<CategoryDef> categories;
  std::map<std::string, std::vector<nlohmann::json>> master;
};
// 1
struct PrivateDataDelivered {
  std::vector<Contact> contacts;
  std::vector<EntryNote> notes;
};
// 2
struct EntryDelivered {
  Entry entry;
};
// 3
struct EntryEdited {
  std::uint64_t entry = 0;
  EntryEdit edit;
};
// 4
// The classes are boxed: a class is by far the largest record a change
// carries, and every operation of the log would otherwise pay for two.
struct ClassSet {
  base::Box<Class> class_;
  std::optional<base::Box<Class>> seen;
};
// 5
struct ClassRemoved {
  std::string class_id;
};
// 6
struct AssignmentLookedUp {
  std::string assignment;
  std::optional<std::uint64_t> fed_id;
};
// 7
struct StartsSet {
  std::string class_id;
  std::vector<Start> starts;
  std::optional<std::vector<Start>> seen;
  std::vector<std::uint64_t> next_numbers;
  bool numbered = false;
};
// 8
struct AssignmentSet {
  Assignment assignment;
};
// 9
struct AssignmentRemoved {
  std::string assignment;
};
// 10
struct RolesDelivered {
  std::vector<RoleDef> roles;
};
// 11
struct OfficialsDelivered {
  std::vector<Official> officials;
};
// 12
struct ResultEdited {
  std::string class_id;
  std::uint64_t entry = 0;
  std::vector<FieldChange> changes;
};
// 13
struct ResultEntered {
  std::string class_id;
  std::uint64_t entry = 0;
  std::map<std::string, Decimal> values;
  std::optional<std::uint32_t> out;
};
// 14
struct ResultRemoved {
  std::string class_id;
  std::uint64_t entry = 0;
};
// 15
struct JudgeSheetEntered {
  std::string class_id;
  std::uint64_t entry = 0;
  std::string judge;
  JudgeSheet sheet;
};
// 16
struct SheetEdited {
  std::string class_id;
  std::uint64_t entry = 0;
  std::string judge;
  std::map<std::string, std::optional<Decimal>> marks;  // none clears the mark
  std::optional<SheetPenalties> penalties;
  // Not given: the total stays; given none: cleared; given a value: set.
  std::optional<std::optional<Decimal>> total;
};
// 17
struct SheetMoved {
  std::string class_id;
  SheetPlace from;
  SheetPlace to;
};
// 18
struct SheetSet {
  std::string class_id;
  SheetPlace place;
  std::optional<JudgeSheet> sheet;
};
// 19
struct TeamSheetEdited {
  std::string class_id;
  std::string team;
  std::string judge;
  std::map<std::string, std::optional<Decimal>> marks;
  std::optional<SheetPenalties> penalties;
};
// 20
struct TeamResultEntered {
  std::string class_id;
  std::string team;
  std::map<std::string, Decimal> values;
  std::optional<std::uint32_t> out;
};
// 21
struct RankSet {
  std::string class_id;
  Competitor competitor;
  std::optional<std::uint32_t> rank;
  std::string reason;
};
// 22
struct JuryPenaltySet {
  std::string class_id;
  std::uint64_t entry = 0;
  std::optional<Decimal> points;
};
// 23
struct ClassFinalised {
  std::string class_id;
  std::vector<std::string> based_on;  // ids of the operations known
  // The entries the class's start lists held (its phases' too), ascending,
  // and the ids of the accepted edits and removals of those entries known,
  // in text order. A finalisation that lists no entry (every one stored
  // before they were recorded) holds back no entry edit.
  std::vector<std::uint64_t> listed_entries = {};
  std::vector<std::string> entry_edits = {};
  // For each computer (stamp device) whose operations the finalising
  // computer held, the stamp of the last of them, by device. An operation of
  // a computer stamped after its mark and before the finalisation is one the
  // finalisation never saw. A finalisation that lists none (every one stored
  // before they were recorded) judges only by `based_on` and `entry_edits`.
  std::vector<Stamp> last_seen = {};
};
// 24
struct ClassReopened {
  std::string class_id;
  std::string reason;
};
// 25
struct Uploaded {
  Upload upload;
};
// 26
struct EntryAdded {
  Entry entry;
};
// 27
struct EntryRemoved {
  std::uint64_t entry = 0;
};
// 28
struct PersonAdded {
  Person person;
};
// 29
struct HorseAdded {
  Horse horse;
};
// 30
struct AddressSet {
  std::uint64_t person = 0;
  std::string town;
  Contact contact;
};
// 31
struct TeamSet {
  Team team;
};
// 32
struct TeamRemoved {
  std::string team;
};
// 33
struct EventNumbersSet {
  bool fixed = false;
  bool assigned = false;
};
// 34
struct PrizesSet {
  std::uint64_t published = 0;
  std::optional<Prizes> prizes;
};
// 35
struct PublishedClassEdited {
  std::uint64_t published = 0;
  std::optional<std::string> category_text;
  std::optional<std::uint32_t> levels;
};
// 36
struct ProgrammeSet {
  ProgrammeDef programme;
};
// 37
struct ScoringTableSet {
  ScoringTableDef table;
};
// 38
struct CombinedSet {
  CombinedRanking ranking;
};
// 39
struct CombinedRemoved {
  std::string id;
};

using Change =
    std::variant<EventImported, PrivateDataDelivered, EntryDelivered, EntryEdited, ClassSet,
                 ClassRemoved, AssignmentLookedUp, StartsSet, AssignmentSet, AssignmentRemoved,
                 RolesDelivered, OfficialsDelivered, ResultEdited, ResultEntered, ResultRemoved,
                 JudgeSheetEntered, SheetEdited, SheetMoved, SheetSet, TeamSheetEdited,
                 TeamResultEntered, RankSet, JuryPenaltySet, ClassFinalised, ClassReopened,
                 Uploaded, EntryAdded, EntryRemoved, PersonAdded, HorseAdded, AddressSet, TeamSet,
                 TeamRemoved, EventNumbersSet, PrizesSet, PublishedClassEdited, ProgrammeSet,
                 ScoringTableSet, CombinedSet, CombinedRemoved>;

// One change of a show with its id, stamp and author.
using Operation = BasicOperation<Change>;

inline constexpr std::size_t kChangeKindCount = std::variant_size_v<Change>;

// The name of the kind with this index (0 to 39); it is the "kind" tag in
// JSON.
std::string_view change_kind_name(std::size_t index);
// The kind name of a change.
inline std::string_view change_kind_name(const Change& change) {
  return change_kind_name(change.index());
}

// The compact JSON text of a change: "kind" first, then the kind's fields in
// declaration order.
std::string write_change_json(const Change& change);
// The JSON value of a change (keys in byte order).
nlohmann::json serialize_change(const Change& change);
std::string write_field_change_json(const FieldChange& change);
nlohmann::json serialize_field_change(const FieldChange& change);

// Equality of changes: same kind and every field equal (decimals by value,
// raw JSON values keeping integers and floats apart).
bool change_eq(const Change& a, const Change& b);
// True when some change of the list equals the given one; the list is walked
// from its start and the walk stops at the first equal change.
bool changes_contain(const std::vector<Change>& changes, const Change& change);

}  // namespace corvano::show

CORVANO_JSON_TYPE(corvano::show::FieldChange);
CORVANO_JSON_TYPE(corvano::show::Change);
