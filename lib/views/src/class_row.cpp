/*
 * Builds the summary row of a class: title, status, start-list figures, what was sent and whether
 * it changed since, and the advice to divide it. The figures that need a walk over entries,
 * results and sheets are gathered first into a RowCounts, either for one class, from lists the
 * caller has already read, or through ShowRowCounts for all classes of a show. build_class_row
 * takes these counts as given and adds what it reads from the class, its published class, its
 * start list and the uploads. Most of the counting walks two ascending lists side by side, so the
 * order of the ids matters throughout.
 */
#include "corvano/views/class_row.hpp"

#include <algorithm>
#include <iterator>

#include "class_row_parts.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows_queries.hpp"

namespace corvano::views {

using show::ShowState;

namespace detail {

namespace {

// The vector must be ascending; in an unsorted one the binary search can miss a value that is
// there.
bool sorted_contains(const std::vector<std::uint64_t>& sorted, std::uint64_t value) {
  return std::ranges::binary_search(sorted, value);
}

}  // namespace

// For a caller with no lists at hand: the unplaced entries are worked out from the state, then the
// start list is counted.
RowCounts count_class_row(const ShowState& state, const show::Class& cls) {
  return count_class_row(state, cls, unplaced_entries(state, cls.published).size());
}

// The class id with a zero byte appended is the smallest string after the id itself, so the two
// lower bounds enclose the sheets of this class and no others: for "7" the range ends before "70".
// The lookup keeps iterators into the state's sheets, which must therefore not change while it is
// in use.
ClassResultLookup::ClassResultLookup(const ShowState& state, const show::Class& cls)
    : results_(show::class_results(state, cls.id)),
      counted_(state, cls),
      sheet_(state.sheets.lower_bound(show::SheetKey{cls.id, 0, std::string()})),
      sheets_end_(state.sheets.lower_bound(show::SheetKey{cls.id + '\0', 0, std::string()})) {}

// The position only moves forward, so entries must be asked in ascending order; the same entry may
// be asked again. Asking 7 and then 3 would pass the result of 3 and answer null.
const show::ResultRecord* ClassResultLookup::result(std::uint64_t entry) {
  while (result_ < results_.size() && results_[result_].first < entry) ++result_;
  return result_ < results_.size() && results_[result_].first == entry ? results_[result_].second
                                                                       : nullptr;
}

// `held` is the entry as the state has it, null when it has none. A result record settles the
// answer first, then the team's count, then the entry's own sheets. An entry whose sheets all fail
// to count has no result. Like result(), this must be asked in ascending order.
bool ClassResultLookup::has_result(std::uint64_t entry, const show::Entry* held) {
  // A result of an entry the show does not hold counts nowhere
  // (`show::class_has_results`).
  if (held == nullptr) return false;
  if (result(entry) != nullptr) return true;
  if (counted_.team_counts(*held)) return true;
  while (sheet_ != sheets_end_ && std::get<1>(sheet_->first) < entry) ++sheet_;
  // The entry's sheets are read without passing them: an entry asked twice
  // finds them again.
  for (auto sheet = sheet_; sheet != sheets_end_ && std::get<1>(sheet->first) == entry; ++sheet) {
    if (counted_.counts(sheet->second)) return true;
  }
  return false;
}

// Keeps duplicates: starts of 9, 4 and 9 give 4, 9, 9, so an entry that stands twice on the list
// is also counted twice.
std::vector<std::uint64_t> listed_entries(const std::vector<show::Start>& starts) {
  std::vector<std::uint64_t> listed;
  listed.reserve(starts.size());
  for (const show::Start& start : starts) listed.push_back(start.entry);
  std::ranges::sort(listed);
  return listed;
}

namespace {

// The entries of the published class on no start list of its classes, as
// `unplaced_entries` gives them; with the ascending entries of class
// `listed_class`'s starts given when the caller has them.
std::vector<std::uint64_t> unplaced_of(const ShowState& state, std::uint64_t published,
                                       const std::string& listed_class,
                                       const std::vector<std::uint64_t>* listed) {
  std::vector<std::uint64_t> others;
  // Tells two empty cases apart: with no class set up from the published class nothing is
  // unplaced, while classes set up without a start list leave every eligible entry unplaced.
  bool set_up = false;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published != published) continue;
    set_up = true;
    // The caller's list already covers this class, so only the lists of its sister classes are
    // collected.
    if (listed != nullptr && id == listed_class) continue;
    const auto list = state.start_lists.find(id);
    if (list == state.start_lists.end()) continue;
    for (const show::Start& start : list->second) others.push_back(start.entry);
  }
  std::vector<std::uint64_t> out;
  if (!set_up) return out;
  std::vector<std::uint64_t> merged;
  const std::vector<std::uint64_t>* placed = listed;
  // When the caller's list is the only one, it is used in place without a copy. Otherwise both
  // ascending lists are merged: 2, 5 and 3 give 2, 3, 5. An entry found in both appears twice,
  // which the walk below tolerates.
  if (listed == nullptr || !others.empty()) {
    std::ranges::sort(others);
    if (listed != nullptr) {
      merged.reserve(listed->size() + others.size());
      std::ranges::merge(*listed, others, std::back_inserter(merged));
    } else {
      merged = std::move(others);
    }
    placed = &merged;
  }
  // The list first: an entry that stands in one is not read.
  const auto unplaced = [](const show::Entry& entry) {
    // Entries on the waiting list or not starting are not expected on a start list, so they do not
    // count as unplaced.
    return !entry.waiting_list && entry.status != show::EntryStatus::NotStarting;
  };
  // The entries are asked by ascending id: the placed ones are walked along.
  auto next_placed = placed->begin();
  // Moves forward only, which is right only while the ids asked ascend. It stops on a match
  // without passing it.
  const auto is_placed = [&](std::uint64_t id) {
    while (next_placed != placed->end() && *next_placed < id) ++next_placed;
    return next_placed != placed->end() && *next_placed == id;
  };
  // The published class's own entries when the state keeps them by class.
  if (const auto ids = show::entries_of_published(state, published)) {
    // These ids must ascend too, for is_placed. An id without an entry in the state is passed
    // over.
    for (const std::uint64_t id : *ids) {
      if (is_placed(id)) continue;
      const show::Entry* entry = show::state_entry(state, id);
      if (entry != nullptr && unplaced(*entry)) out.push_back(id);
    }
    return out;
  }
  // Without such an index all entries are scanned. The published class is compared first, so
  // is_placed is asked only for entries of this class, still in ascending order.
  for (const auto& [id, entry] : state.entries) {
    if (entry.published == published && !is_placed(id) && unplaced(entry)) out.push_back(id);
  }
  return out;
}

}  // namespace

// The starts' entries in ascending order, so that the entries and the
// class's results are each walked once.
RowCounts count_class_row(const ShowState& state, const show::Class& cls, std::uint64_t unplaced) {
  RowCounts counts;
  counts.unplaced = unplaced;
  const auto list = state.start_lists.find(cls.id);
  // Without a start list only the unplaced count is set; the other counts keep their defaults.
  if (list == state.start_lists.end()) return counts;
  const std::vector<std::uint64_t> listed = listed_entries(list->second);
  ClassResultLookup results(state, cls);
  for (const std::uint64_t id : listed) {
    const show::Entry* entry = show::state_entry(state, id);
    // The two counts are independent: an entry that is not starting but has a result adds to both,
    // and a start whose entry the state does not hold adds to neither.
    if (entry != nullptr && entry->status == show::EntryStatus::NotStarting) ++counts.not_starting;
    if (results.has_result(id, entry)) ++counts.results;
  }
  return counts;
}

// Along the starts' entries and the records read, both ascending: a start
// among the records has a result, its entry at hand; any other start has
// none (but by her team's sheet): the records hold every entry the show
// holds with a result or a sheet, and a start whose entry it does not hold
// counts no result (`show::class_has_results`).
RowCounts count_class_row(const ShowState& state, const show::Class& cls,
                          const std::vector<show::ClassRowRecords>& with_results,
                          const std::vector<std::uint64_t>* given) {
  RowCounts counts;
  const auto list = state.start_lists.find(cls.id);
  if (list == state.start_lists.end()) {
    counts.unplaced = unplaced_entries(state, cls.published).size();
    return counts;
  }
  std::vector<std::uint64_t> sorted;
  // `given` must hold this class's starts in ascending entry order; it is used as it stands and
  // spares the sort.
  if (given == nullptr) sorted = listed_entries(list->second);
  const std::vector<std::uint64_t>& listed = given == nullptr ? sorted : *given;
  counts.unplaced = unplaced_of(state, cls.published, cls.id, &listed).size();
  const show::ResultSheets counted(state, cls);
  // The records' entries are read some records ahead of their turn, so that
  // their fetches overlap.
  constexpr std::size_t kAhead = 8;
  // Prefetching is only a hint to the processor and changes no count. This loop covers the first
  // eight records; after that, each record passed fetches the one eight further on, so leaving
  // record 0 fetches record 8.
  for (std::size_t i = 0; i < kAhead && i < with_results.size(); ++i) {
    __builtin_prefetch(&with_results[i].entry->status);
  }
  std::size_t read = 0;
  for (const std::uint64_t id : listed) {
    // A matching record is not passed, so a second start of the same entry finds it again.
    while (read < with_results.size() && with_results[read].id < id) {
      if (read + kAhead < with_results.size()) {
        __builtin_prefetch(&with_results[read + kAhead].entry->status);
      }
      ++read;
    }
    if (read < with_results.size() && with_results[read].id == id) {
      // An entry read with sheets only has a result when a sheet counts.
      if (with_results[read].result != nullptr || counted.every_sheet_counts() ||
          counted.entry_counts(state, id)) {
        ++counts.results;
      }
      // The record's own entry pointer is read without a null check, so each record handed in must
      // carry an entry.
      if (with_results[read].entry->status == show::EntryStatus::NotStarting) {
        ++counts.not_starting;
      }
    } else if (const show::Entry* entry = show::state_entry(state, id)) {
      // With no record there is no result and no sheet of her own, which leaves the team's count
      // as the only source of a result.
      if (entry->status == show::EntryStatus::NotStarting) ++counts.not_starting;
      if (counted.team_counts(*entry)) ++counts.results;
    }
  }
  return counts;
}

// The pairs must be in ascending entry order: their ids are taken over without sorting, and
// unplaced_of merges and walks them as sorted. The entry pointers are not used.
std::vector<std::uint64_t> unplaced_of_starts(
    const ShowState& state, const show::Class& cls,
    const std::vector<std::pair<std::uint64_t, const show::Entry*>>& starts_by_entry) {
  std::vector<std::uint64_t> listed;
  listed.reserve(starts_by_entry.size());
  for (const auto& [id, entry] : starts_by_entry) listed.push_back(id);
  return unplaced_of(state, cls.published, cls.id, &listed);
}

// The same count for a caller that has already looked the entries up. A null pointer stands for an
// entry the state does not hold, and the ids must ascend for ClassResultLookup.
RowCounts count_class_row(
    const ShowState& state, const show::Class& cls,
    const std::vector<std::pair<std::uint64_t, const show::Entry*>>& starts_by_entry,
    std::uint64_t unplaced) {
  RowCounts counts;
  counts.unplaced = unplaced;
  ClassResultLookup results(state, cls);
  for (const auto& [id, entry] : starts_by_entry) {
    if (entry != nullptr && entry->status == show::EntryStatus::NotStarting) ++counts.not_starting;
    if (results.has_result(id, entry)) ++counts.results;
  }
  return counts;
}

// Goes once over the classes and once over the entries to prepare figures for all classes, so that
// of() needs no scan of the entries for each row. set_up_ and unplaced_ run in parallel: the count
// at an index belongs to the published id at the same index.
ShowRowCounts::ShowRowCounts(const ShowState& state) : state_(state) {
  // The entries on a start list of each published class a class is set up
  // from, as (published, entry) pairs.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> placed;
  for (const auto& [id, cls] : state.classes) {
    // Noted before the start list is looked for, so that a class without one still has its entries
    // counted as unplaced.
    set_up_.push_back(cls.published);
    const auto list = state.start_lists.find(id);
    if (list == state.start_lists.end()) continue;
    for (const show::Start& start : list->second) placed.emplace_back(cls.published, start.entry);
  }
  std::ranges::sort(set_up_);
  // Several classes set up from one published class share a single slot. The counts are sized only
  // after this, or the indices would not match.
  set_up_.erase(std::ranges::unique(set_up_).begin(), set_up_.end());
  unplaced_.assign(set_up_.size(), 0);
  std::ranges::sort(placed);
  for (const auto& [id, entry] : state.entries) {
    // Asked before the waiting list, so that an entry which is both still reaches not_starting_.
    // The ids are appended in the order of the walk, which must ascend because of() searches them
    // by halves.
    if (entry.status == show::EntryStatus::NotStarting) {
      not_starting_.push_back(id);
      continue;
    }
    if (entry.waiting_list) continue;
    const auto set_up = std::ranges::lower_bound(set_up_, entry.published);
    if (set_up == set_up_.end() || *set_up != entry.published) continue;
    // The pair ties the placing to the published class: entry 12 of published class 3 is placed by
    // (3, 12), but (4, 12) leaves it unplaced.
    if (std::ranges::binary_search(placed, std::pair{entry.published, id})) continue;
    ++unplaced_[static_cast<std::size_t>(set_up - set_up_.begin())];
  }
}

// The unplaced count is set before the start list is looked for, so a class without a list still
// reports it. All classes set up from the same published class get the same number.
RowCounts ShowRowCounts::of(const show::Class& cls) const {
  RowCounts counts;
  const auto set_up = std::ranges::lower_bound(set_up_, cls.published);
  if (set_up != set_up_.end() && *set_up == cls.published) {
    counts.unplaced = unplaced_[static_cast<std::size_t>(set_up - set_up_.begin())];
  }
  const auto list = state_.start_lists.find(cls.id);
  if (list == state_.start_lists.end()) return counts;
  const std::vector<std::uint64_t> with_results = show::entries_with_results(state_, cls);
  // The starts can be in any order here, since each is looked up by binary search in ascending
  // lists.
  for (const show::Start& start : list->second) {
    if (sorted_contains(not_starting_, start.entry)) ++counts.not_starting;
    if (sorted_contains(with_results, start.entry)) ++counts.results;
  }
  return counts;
}

namespace {

// Points into the state's uploads, with no copy made; null when nothing of this kind was sent.
const show::UploadRecord* upload_of(const ShowState& state, show::Upload upload) {
  const auto found = state.uploads.find(upload);
  return found == state.uploads.end() ? nullptr : &found->second;
}

// Changed after the sending: the latest touching change is strictly later.
template <typename Map, typename Key>
bool changed_since(const Map& changed_at, const Key& key, const show::UploadRecord* sent) {
  // What was never sent cannot have changed since. A sending at 1000 with a change at 1000 also
  // answers false; a change at 1001 answers true.
  if (sent == nullptr) return false;
  const auto found = changed_at.find(key);
  return found != changed_at.end() && found->second > sent->millis;
}

// Rounds up: 41 by 35 is 75 / 35, so 2. `by` must not be zero.
std::uint64_t divided_up(std::uint64_t count, std::uint64_t by) {
  return (count + by - 1) / by;
}

void fill_division_advice(const ShowState& state, const show::Class& cls,
                          const std::vector<show::Start>* starts, ClassRow& row) {
  row.divide_into.reset();
  row.must_divide = false;
  // 90 stays in place on every path that gives no advice, including the early return without a
  // start list.
  row.over = 90;
  // A "CD" class without teams has its own limits and counts only starts whose entry is held and
  // not hors concours. One with teams falls through to the general limit.
  if (row.discipline == "CD" && cls.teams.empty()) {
    if (starts == nullptr) return;
    std::uint64_t count = 0;
    for (const show::Start& start : *starts) {
      const auto entry = state.entries.find(start.entry);
      if (entry != state.entries.end() && !entry->second.hors_concours) ++count;
    }
    // From 41 on the division is a must, into parts of at most 35: 70 starters give 2, 71 give 3.
    if (count > 40) {
      row.divide_into = divided_up(count, 35);
      row.must_divide = true;
      row.over = 40;
    } else if (count >= 36) {
      // From 36 to 40 two parts are only advised, so must_divide stays false.
      row.divide_into = 2;
      row.over = 35;
    }
    return;
  }
  // Teams count in place of riders when there are any. Otherwise every start counts, those hors
  // concours included.
  const std::uint64_t count =
      !cls.teams.empty() ? cls.teams.size() : (starts == nullptr ? 0 : starts->size());
  // 90 still stays in one piece; 91 gives 2 parts and 181 gives 3.
  if (count > 90) {
    row.divide_into = divided_up(count, 90);
    row.must_divide = true;
  }
}

}  // namespace

// The counts are copied into the row unchecked, so they must come from the same class and the same
// state.
ClassRow build_class_row(const ShowState& state, const show::Class& cls, const RowCounts& counts) {
  ClassRow row;
  const show::PublishedClass* published = show::class_published(state, cls);
  row.id = cls.id;
  row.published = cls.published;
  row.number = cls.number;
  row.name = cls.name;
  row.title = class_title(state, cls);
  row.date = cls.date;
  row.time = cls.time_text;
  row.discipline = show::class_discipline_code(state, cls);
  row.category = published != nullptr ? published->category_text : std::string();
  // A scoring text of the class wins as soon as it is set, even if it is empty; the published one
  // is used only when the class has none.
  if (cls.scoring_text) {
    row.scoring = *cls.scoring_text;
  } else if (published != nullptr && published->scoring_text) {
    row.scoring = *published->scoring_text;
  }

  const auto list = state.start_lists.find(cls.id);
  const std::vector<show::Start>* starts =
      list == state.start_lists.end() ? nullptr : &list->second;
  if (starts != nullptr) {
    row.starters = starts->size();
    // One start with a number is enough to call the list numbered.
    row.numbered = std::ranges::any_of(
        *starts, [](const show::Start& start) { return start.start_number.has_value(); });
  }
  row.not_starting = counts.not_starting;
  row.results = counts.results;
  row.status = class_status_text(show::effective_class_status(state, cls));

  // Start lists are sent per published class, results per class: classes that share a published
  // class also share the time their start lists were sent.
  const show::UploadRecord* lists_sent =
      upload_of(state, show::Upload{show::Upload::StartLists{cls.published}});
  const show::UploadRecord* results_sent =
      upload_of(state, show::Upload{show::Upload::Results{cls.id}});
  if (lists_sent != nullptr) row.start_lists_sent = lists_sent->millis;
  if (results_sent != nullptr) row.results_sent = results_sent->millis;
  // A class made of phases sends its phases' results: a change of one of
  // them after the sending changes what was sent.
  row.results_changed = changed_since(state.class_changed_at, cls.id, results_sent) ||
                        std::ranges::any_of(cls.phases, [&](const std::string& phase) {
                          return changed_since(state.class_changed_at, phase, results_sent);
                        });
  row.start_lists_changed = changed_since(state.published_changed_at, cls.published, lists_sent);
  row.qualifier = cls.options.qualifier;
  row.unplaced = counts.unplaced;
  fill_division_advice(state, cls, starts, row);
  row.max_starters = cls.options.max_starters;
  if (cls.phase) {
    row.phase = show::phase_kind_name(cls.phase->kind);
    row.phase_of = cls.phase->of;
  }
  row.phases = cls.phases;
  return row;
}

}  // namespace detail

std::string class_status_text(show::ClassStatus status) {
  switch (status) {
    case show::ClassStatus::Planned:
      return "planned";
    case show::ClassStatus::Running:
      return "running";
    case show::ClassStatus::Final:
      return "final";
  }
  // Reached only by a value outside the three enumerators, as each of those returns above.
  return "planned";
}

// The class's own name wins. Without one the title is made of category and scoring text, joined by
// a middle dot when both are there; when neither is, it is empty.
std::string class_title(const ShowState& state, const show::Class& cls) {
  const std::string_view name = base::trim_white_space(cls.name);
  if (!name.empty()) return std::string(name);
  const show::PublishedClass* published = show::class_published(state, cls);
  std::string first;
  if (published != nullptr) {
    first = std::string(base::trim_white_space(published->category_text));
    // A blank category text falls back to the category itself, which is taken untrimmed.
    if (first.empty()) first = published->category;
  }
  std::string second;
  // A scoring text set on the class hides the published one even when it is blank; the title is
  // then the category alone.
  if (cls.scoring_text) {
    second = *cls.scoring_text;
  } else if (published != nullptr && published->scoring_text) {
    second = *published->scoring_text;
  }
  second = std::string(base::trim_white_space(second));
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " \u00b7 " + second;
}

std::vector<std::uint64_t> unplaced_entries(const ShowState& state, std::uint64_t published) {
  // With a null list no class is skipped, so the empty class name has no effect and the start
  // lists of all classes concerned are read.
  return detail::unplaced_of(state, published, std::string(), nullptr);
}

// Counts afresh from the state for this one class; a caller with counts at hand uses the form in
// detail.
ClassRow build_class_row(const ShowState& state, const show::Class& cls) {
  return detail::build_class_row(state, cls, detail::count_class_row(state, cls));
}

}  // namespace corvano::views
