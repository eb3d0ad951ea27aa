#pragma once
// Pieces of the class rows that the show-wide views share: a row with its
// counts given, so a view that builds many rows counts each published class
// once and walks the state's entries, results and sheets once each, and the
// lookups of results and sheets by class.

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::views::detail {

// The result records and judges' sheets of one class, asked by ascending
// entry: one walk along the class's keys of each map.
class ClassResultLookup {
 public:
  ClassResultLookup(const show::ShowState& state, const show::Class& cls);
  // The entry's result record in the class, null when none.
  const show::ResultRecord* result(std::uint64_t entry);
  // The show holds the entry (`held`, null when it does not) and the class a
  // result record of hers or a judge's sheet of her or of her team that
  // counts (`show::ResultSheets`, `show::class_has_results`).
  bool has_result(std::uint64_t entry, const show::Entry* held);

 private:
  std::vector<show::ClassResultIndex::Pair> results_;
  std::size_t result_ = 0;
  show::ResultSheets counted_;
  std::map<show::SheetKey, show::JudgeSheet>::const_iterator sheet_, sheets_end_;
};

// What a class row counts: the entries on no start list of its published
// class, and of its starts those that do not start and those with a result
// record or a judge's sheet that counts.
struct RowCounts {
  std::uint64_t unplaced = 0;
  std::uint64_t not_starting = 0;
  std::uint64_t results = 0;
};

// The class's counts on their own: a lookup of each start's entry, result
// and sheets.
RowCounts count_class_row(const show::ShowState& state, const show::Class& cls);
// The same with the number of unplaced entries of its published class given.
RowCounts count_class_row(const show::ShowState& state, const show::Class& cls,
                          std::uint64_t unplaced);
// The same, unplaced entries counted too, from the class's entries with a
// result or a judge's sheet as `show::class_result_entries` finds them, by
// entry id (the records a ranking of the class was read from): the entries
// and results are not looked up again, the starts sorted once.
// With `listed`, the entries of the class's starts as `listed_entries` gives
// them, when the caller has them.
RowCounts count_class_row(const show::ShowState& state, const show::Class& cls,
                          const std::vector<show::ClassRowRecords>& with_results,
                          const std::vector<std::uint64_t>* listed = nullptr);
// The entries of the starts, ascending (an entry listed twice twice).
std::vector<std::uint64_t> listed_entries(const std::vector<show::Start>& starts);
// The entries of the published class on no start list of its classes, as
// `unplaced_entries` gives them, with the class's starts by entry given
// (`show::StartListRows::starts_by_entry`); and the class's counts from
// those starts and that number of unplaced entries: the entries are not
// looked up again.
std::vector<std::uint64_t> unplaced_of_starts(
    const show::ShowState& state, const show::Class& cls,
    const std::vector<std::pair<std::uint64_t, const show::Entry*>>& starts_by_entry);
RowCounts count_class_row(
    const show::ShowState& state, const show::Class& cls,
    const std::vector<std::pair<std::uint64_t, const show::Entry*>>& starts_by_entry,
    std::uint64_t unplaced);

ClassRow build_class_row(const show::ShowState& state, const show::Class& cls,
                         const RowCounts& counts);

// The counts of every class row of the show, as `count_class_row` counts
// them, from one walk over the start lists and one over the entries; each
// class then walks only its own results and sheets.
class ShowRowCounts {
 public:
  explicit ShowRowCounts(const show::ShowState& state);
  RowCounts of(const show::Class& cls) const;

 private:
  const show::ShowState& state_;
  // The published classes a class is set up from, ascending, and the
  // unplaced count of each.
  std::vector<std::uint64_t> set_up_;
  std::vector<std::uint64_t> unplaced_;
  // The ids of the entries that do not start, ascending.
  std::vector<std::uint64_t> not_starting_;
};

// Pieces of the show view that the kept view shares with a full one.
// The set-up classes in the order of the view's days.
std::vector<const show::Class*> classes_by_day(const show::ShowState& state);
// Appends the row to the last day when it has the row's date, else to a new day.
void add_day_row(ShowView& view, ClassRow row);
// One row per combined ranking, in the order of their ids.
void add_combined_rows(const show::ShowState& state, ShowView& view);
PublishedRow published_row(const show::PublishedClass& published, std::uint64_t entries);

}  // namespace corvano::views::detail
