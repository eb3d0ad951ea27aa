#pragma once
// The named entry points of the reading roads of changes and records.
//
// Every record and change type reads through its one declaration
// (base::json::from_value / from_content / from_text). The roads differ in
// three rules only:
// - a parsed JSON value read as a record (command arguments, the other
//   version of a class, a merged class, a pulled operation and its stamp):
//   surplus array elements are "fewer elements in array", a unit variant takes
//   only null, a struct variant only an object;
// - a change and the records inside it, from stored text, an archive line or
//   a parsed value: surplus elements are "N elements in sequence", a unit
//   variant also takes `{}`, a struct variant also an array;
// - errors read from text carry " at line L column C" where the text reader
//   stood; the body of a stored change is read from its buffer, so a body's
//   errors carry no position on the show-file road (the archive line's
//   operation adds its own).
// Operations: read_operation_json, operation_from_value and
// operations_from_value in "corvano/show/oplog.hpp".

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/model_class.hpp"

namespace corvano::show {

// The change text of a show-file row: one change (object with "kind"
// anywhere, or an array whose first element is the kind), then only blanks.
// A text longer than kOperationTextLimit ("corvano/show/oplog.hpp") is
// refused unread. Throws `Failure`.
Change read_stored_change(std::string_view text);

// The refusal of a stored change text of `bytes` bytes, past the bound.
std::string stored_change_too_long(std::size_t bytes);

// A change given as a parsed JSON value (an operation pulled from the web
// service): the kind is read first, then the kind's fields by the change
// rules. Throws `Failure` (no position).
Change deserialize_change_from_value(const nlohmann::json& value);

// The kind index (0 to 39) that a kind name names exactly; else the
// unknown-variant error listing the 40 names.
std::size_t change_kind_from_name(std::string_view name);
// The kind index of the value of "kind": a JSON string naming a kind; any
// other value is "invalid type: ..., expected variant identifier" (a number
// never names a kind).
std::size_t change_kind_from_value(const nlohmann::json& value);

// Refuses a class from outside the office (a Veltra take-over) that counts
// placed riders, starters, obstacles or cones rounds the office's own class
// settings do not take (`kFewestPlaced`, `kFewestStarters`,
// `check_driving_counts`), naming the class and the count: "class {}: {}
// obstacles: one or two rounds; 1 to 12 obstacles". Throws `Failure`.
void check_class_counts(const Class& cls);
struct ShowState;

// A count of the class a change set that lay outside what a class may have,
// as the change read it: `what` is "obstacles", "cones rounds", "placed
// riders" or "starters". Not `bound`: a marathon's obstacles or a cones
// phase's rounds as set within them, which the class's values may raise.
struct HeldCount {
  std::string class_id;
  std::string what;
  std::uint32_t read = 0;
  bool bound = true;
};

// Brings the counts of the class a change sets (and of what its author saw)
// within those the class settings take, as the state holds them
// (`bound_class_counts`), and answers the class's counts it held; other
// changes count nothing.
std::vector<HeldCount> bound_change_counts(Change& change);

// The counts that the class settings among these operations set outside
// what a class may have, of each class as its last setting leaves them
// (a class set again within them holds nothing), and the obstacles or
// rounds of each driving phase they set within them (not `bound`); the
// operations are left as they are. The archive import, the Veltra take-over
// and the synchronisation's pull say them.
std::vector<HeldCount> held_counts(const std::vector<Operation>& operations);

// What the state counts for each held count, in the words a reader of
// outside input answers: "class {}: {} obstacles held at {}" (and "cones
// rounds", "placed riders", "starters"). The obstacles and rounds are those
// the class counts (`class_marathon_obstacles`, `class_cones_rounds`), so
// that no stored value is left out; a count set within what a class may have
// is said only when the class's values raise the count it now sets
// (`class_count_raise`: "class {}: 5 obstacles held at 7"); a class the state
// no longer holds says nothing.
std::vector<std::string> held_count_notices(const ShowState& state,
                                            const std::vector<HeldCount>& held);

// The classes whose counts operations from outside may raise: those they set
// and those they bring results of, once each.
std::vector<std::string> count_classes(const std::vector<Operation>& operations);

// The raises the state holds of these classes (`class_count_raise`): taken
// before operations from outside are appended, so that a raise the show held
// already is not said again.
std::vector<CountRaise> count_raises(const ShowState& state,
                                     const std::vector<std::string>& classes);

// The held counts' notices, then one for each count of these classes that
// the state now raises above what the class sets (values read from outside
// beyond the class's count), in the same words. A raise among `before` is
// not said again, nor one of a count a held count names already, so each
// count is said once.
std::vector<std::string> held_count_notices(const ShowState& state,
                                            const std::vector<HeldCount>& held,
                                            const std::vector<std::string>& classes,
                                            const std::vector<CountRaise>& before);

// The class that a three-way merge of a class reads back from the merged
// object. A merged object that does not read as a class gives a copy of the
// incoming class, with the reason kept for the merge's caller to report.
struct MergedClassRead {
  Class merged;
  std::optional<std::string> error;  // set when the incoming class stands in
};
MergedClassRead read_merged_class(const nlohmann::json& merged, const Class& incoming);

// A label sheet format: the grid of address labels on a page, sizes in
// millimetres, the font size in points and the text alignment. Read as given:
// the command that saves it checks the values.
struct Sheet {
  std::string id;
  std::string name;
  std::uint32_t cols = 0;
  std::uint32_t rows = 0;
  double width_mm = 0;
  double height_mm = 0;
  double top_mm = 0;
  double left_mm = 0;
  double gap_x_mm = 0;
  double gap_y_mm = 0;
  double padding_mm = 0;
  double font_pt = 0;
  std::string align = "left";
};

// The alignment of a sheet whose `align` is absent: "left".
std::string default_sheet_align();

}  // namespace corvano::show

CORVANO_JSON_TYPE(corvano::show::Sheet);
