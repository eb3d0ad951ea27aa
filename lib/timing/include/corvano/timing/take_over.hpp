#pragma once
// Taking a timekeeper's results over into a class: each line of the file is
// matched to one starter (licence, horse, start number) and becomes that
// starter's result, and with `adopt_ranks` its rank set by hand. Lines that
// can't be taken over are left out with a note beginning "line <n>: ".
//
//   TakeOver taken = take_over_timekeeper_results(state, "J1", lines, false);
//   // taken.changes: ResultEntered (and RankSet) in line order; taken.notes

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"
#include "corvano/timing/timekeeper_reading.hpp"

namespace corvano::timing {

inline constexpr std::string_view kTimekeeperRankReason = "rank from the timekeeper's file";

struct TakeOver {
  std::vector<show::Change> changes;
  std::vector<std::string> notes;
  // The ResultEntered changes among `changes` (for `prepare_import_results`).
  std::size_t results = 0;
};

// Throws "unknown class {}", the refusal of `timekeeper_scoring_table` (a
// driving phase, a class without a scoring table), "scoring table {}: {}" or
// "no reasons for the discipline". A result keeps the
// stored values of the fields the file leaves empty or does not carry; a
// code whose reason the show lacks leaves the line out with a note.
TakeOver take_over_timekeeper_results(const show::ShowState& state, const std::string& class_id,
                                      const std::vector<TimekeeperLine>& lines, bool adopt_ranks);

// The builder of `import_results`: the class must be editable ("unknown
// class {}", "class {} is final; reopen it first") before the file is read;
// then the file's lines are taken over, and a result equal to the stored
// one is dropped.
TakeOver prepare_import_results(const show::ShowState& state, const std::string& class_id,
                                std::string_view file, bool adopt_ranks);

// The file read beforehand, so that the show need not wait for it: its lines,
// or the failure text of its reading.
struct TimekeeperReading {
  std::vector<TimekeeperLine> lines;
  std::optional<std::string> failure;
};
TimekeeperReading read_timekeeper_reading(std::string_view file);
// As above with the file already read; the reading's failure is thrown after
// the class check, as when the file is read here.
TakeOver prepare_import_results(const show::ShowState& state, const std::string& class_id,
                                const TimekeeperReading& reading, bool adopt_ranks);

}  // namespace corvano::timing
