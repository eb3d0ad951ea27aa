// Editing a class's plain settings (name, date, time, qualifier, scoring
// table, programme), choosing its scoring table, and moving a phase within
// its class.

#include <algorithm>
#include <string>
#include <string_view>

#include "classes/class_steps.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/class_rows_queries.hpp"

namespace corvano::edits {

namespace {

// Compares against '0' and '9' directly, so a byte of a UTF-8 letter is refused like any other
// non-digit. An empty text passes; is_valid_date hands it only slices of fixed length.
bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text must be checked with all_digits first, since any other character would be turned into a
// wrong number. Nothing guards against overflow; the callers pass at most four digits. "2024"
// builds up as 2, 20, 202, 2024.
unsigned read_digits(std::string_view text) {
  unsigned value = 0;
  for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

// Compares the whole classes through their JSON form, so setting a field to the value it already
// had gives no change. The new class comes in by value and is moved into the change.
Changes class_set_if_changed(const show::Class& before, show::Class after) {
  if (base::json::equal(before, after)) return {};
  Changes changes;
  changes.push_back(show::ClassSet{std::move(after), std::nullopt});
  return changes;
}

}  // namespace

// The length is tested before the separators, so the fixed positions are valid to read. The text
// must have exactly this shape: "2024-1-05" fails on its length.
bool is_valid_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string_view year = text.substr(0, 4);
  const std::string_view month = text.substr(5, 2);
  const std::string_view day = text.substr(8, 2);
  if (!all_digits(year) || !all_digits(month) || !all_digits(day)) return false;
  const unsigned y = read_digits(year);
  const unsigned m = read_digits(month);
  const unsigned d = read_digits(day);
  if (m < 1 || m > 12 || d < 1) return false;
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 2024-02-29 passes, as 2024 divides by 4 and not by 100; 1900-02-29 fails, as 1900 divides by
  // 100 but not by 400. The month was checked above, which keeps the index within the table.
  const unsigned length = m == 2 && leap ? 29 : kDays[m - 1];
  return d <= length;
}

// A field left empty in the edit keeps its value. The qualifier and the programme are optional
// twice over: the outer level says whether the edit touches them, and an empty inner one clears
// them.
Changes prepare_edit_class(const show::ShowState& state, const std::string& class_id,
                           const ClassEdit& edit) {
  const show::Class& cls = editable_class(state, class_id);
  if (edit.date && !is_valid_date(*edit.date)) {
    base::fail("{} is not a date (YYYY-MM-DD)", *edit.date);
  }
  if (edit.qualifier && *edit.qualifier) {
    const std::string& qualifier = **edit.qualifier;
    if (qualifier == cls.id || !state.classes.contains(qualifier)) {
      base::fail("class {} cannot be the qualifier of class {}", qualifier, cls.number);
    }
  }
  if (edit.programme && *edit.programme && !state.programmes.contains(**edit.programme)) {
    base::fail("unknown programme {}", **edit.programme);
  }
  // Sending the programme the class already has is let through, even with marks. Sheets set aside
  // count here as well as results and open marks.
  if (edit.programme && *edit.programme != cls.programme &&
      (show::class_has_results(state, cls.id) || show::class_has_marks(state, cls.id) ||
       detail::holds_class(state.aside_sheets, cls.id))) {
    base::fail("class {} has marks: the programme cannot change", cls.number);
  }

  show::Class copy = copy_class_for_change(cls);
  // The table the class already has skips these checks. A class without a table does not get its
  // first one here; prepare_set_scoring_table gives it.
  if (edit.scoring_table && edit.scoring_table != cls.scoring_table) {
    if (!state.scoring_tables.contains(*edit.scoring_table)) {
      base::fail("unknown scoring table {}", *edit.scoring_table);
    }
    if (!cls.scoring_table) base::fail("class {} has no scoring table", cls.number);
    if (show::class_has_results(state, cls.id)) {
      base::fail("class {} has results: delete them before changing its scoring table", cls.number);
    }
    copy.scoring_table = edit.scoring_table;
  }
  if (edit.programme) copy.programme = *edit.programme;
  if (edit.name) copy.name = std::string(base::trim_white_space(*edit.name));
  if (edit.date) copy.date = *edit.date;
  if (edit.time) copy.time_text = std::string(base::trim_white_space(*edit.time));
  if (edit.qualifier) copy.options.qualifier = *edit.qualifier;
  // A form sent again without a change stores nothing.
  return class_set_if_changed(cls, std::move(copy));
}

// Also gives a table to a class that has none. The comparison comes before the test for results,
// so choosing the current table again is no error on a class with results.
Changes prepare_set_scoring_table(const show::ShowState& state, const std::string& class_id,
                                  std::uint32_t table) {
  const show::Class& cls = editable_class(state, class_id);
  if (!state.scoring_tables.contains(table)) base::fail("unknown scoring table {}", table);
  if (cls.scoring_table == table) return {};
  if (show::class_has_results(state, cls.id)) {
    base::fail("class {} has results: delete them before changing its scoring table", cls.number);
  }
  show::Class copy = copy_class_for_change(cls);
  copy.scoring_table = table;
  Changes changes;
  changes.push_back(show::ClassSet{std::move(copy), std::nullopt});
  return changes;
}

// The order of phases lives in the parent's list, so the change stores the parent, while the phase
// itself stays as it was. The target is the zero-based place the phase has after the move.
Changes prepare_move_phase(const show::ShowState& state, const std::string& phase_id,
                           std::uint64_t to) {
  const show::Class& phase = editable_class(state, phase_id);
  if (!phase.phase || !state.classes.contains(phase.phase->of)) {
    base::fail("class {} is not a phase", phase.number);
  }
  const show::Class& parent = state.classes.at(phase.phase->of);
  std::vector<std::string> phases = parent.phases;
  const auto found = std::find(phases.begin(), phases.end(), phase_id);
  if (found == phases.end()) base::fail("not one of its class's phases");
  const auto from = static_cast<std::uint64_t>(found - phases.begin());
  // A place past the end, or the one the phase already has, gives no change rather than a failure.
  if (to >= phases.size() || to == from) return {};
  // The place counts in the list without the phase: moving a in [a, b, c] to 2 leaves [b, c] and
  // then gives [b, c, a]. As the target is below the old size, it is at most the end of the
  // shortened list.
  phases.erase(found);
  phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(to), phase_id);
  show::Class copy = copy_class_for_change(parent);
  copy.phases = std::move(phases);
  Changes changes;
  changes.push_back(show::ClassSet{std::move(copy), std::nullopt});
  return changes;
}

}  // namespace corvano::edits
