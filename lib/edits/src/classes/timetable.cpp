// The timetable: the classes of a day in their order, the positions that
// close a gap or make room after a move, and the moves of `move_class`.
//
// A move renumbers its neighbours too. A final class keeps its day and its
// place: a move that would change one is refused as a whole, so no day is
// left half renumbered.

#include <algorithm>
#include <string>
#include <vector>

#include "classes/class_steps.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/edit_orders.hpp"

namespace corvano::edits {

namespace {

show::ClassSet class_at(const show::Class& cls, std::uint32_t position) {
  show::Class copy = copy_class_for_change(cls);
  copy.position = position;
  return show::ClassSet{std::move(copy), std::nullopt};
}

// Fails when a class the changes move or renumber is final (a phase also
// when its parent is); the first such class in change order is named.
Changes refuse_final_classes(const show::ShowState& state, Changes changes) {
  for (const show::Change& change : changes) {
    const show::Class& cls = state.classes.at(std::get<show::ClassSet>(change).class_->id);
    if (show::effective_class_status(state, cls) == show::ClassStatus::Final) {
      base::fail("class {} is final; reopen it first", cls.number);
    }
  }
  return changes;
}

std::size_t index_in(const std::vector<const show::Class*>& day, const show::Class& cls) {
  return static_cast<std::size_t>(std::find(day.begin(), day.end(), &cls) - day.begin());
}

}  // namespace

std::vector<const show::Class*> classes_of_day(const show::ShowState& state,
                                               const std::string& date) {
  std::vector<const show::Class*> day;
  for (const auto& [id, cls] : state.classes) {
    if (cls.date == date) day.push_back(&cls);
  }
  std::stable_sort(day.begin(), day.end(), [](const show::Class* a, const show::Class* b) {
    return show::compare_classes_of_day(*a, *b);
  });
  return day;
}

Changes move_class_changes(const std::vector<const show::Class*>& classes, std::uint32_t offset) {
  Changes changes;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const auto wanted = static_cast<std::uint32_t>(offset + i + 1);
    if (classes[i]->position == wanted) continue;
    changes.push_back(class_at(*classes[i], wanted));
  }
  return changes;
}

Changes prepare_move_class_to_date(const show::ShowState& state, const std::string& class_id,
                                   const std::optional<std::string>& date, std::uint64_t to) {
  const show::Class& cls = detail::find_class(state, class_id);
  if (!date || *date == cls.date) {
    std::vector<const show::Class*> day = classes_of_day(state, cls.date);
    const std::size_t from = index_in(day, cls);
    if (to >= day.size() || to == from) return {};
    day.erase(day.begin() + static_cast<std::ptrdiff_t>(from));
    day.insert(day.begin() + static_cast<std::ptrdiff_t>(to), &cls);
    return refuse_final_classes(state, move_class_changes(day));
  }
  if (!is_valid_date(*date)) base::fail("{} is not a date (YYYY-MM-DD)", *date);

  std::vector<const show::Class*> old_day = classes_of_day(state, cls.date);
  old_day.erase(old_day.begin() + static_cast<std::ptrdiff_t>(index_in(old_day, cls)));
  Changes changes = move_class_changes(old_day);

  const std::vector<const show::Class*> new_day = classes_of_day(state, *date);
  const std::size_t place = std::min<std::uint64_t>(to, new_day.size());
  for (std::size_t k = 0; k < new_day.size(); ++k) {
    const auto wanted = static_cast<std::uint32_t>(k < place ? k + 1 : k + 2);
    if (new_day[k]->position != wanted) changes.push_back(class_at(*new_day[k], wanted));
  }
  show::Class moved = copy_class_for_change(cls);
  moved.date = *date;
  moved.position = static_cast<std::uint32_t>(place + 1);
  changes.push_back(show::ClassSet{std::move(moved), std::nullopt});
  return refuse_final_classes(state, std::move(changes));
}

Changes prepare_move_class_step(const show::ShowState& state, const std::string& class_id,
                                std::int64_t step) {
  const show::Class& cls = detail::find_class(state, class_id);
  const std::vector<const show::Class*> day = classes_of_day(state, cls.date);
  const auto index = static_cast<std::int64_t>(index_in(day, cls));
  if (index + step < 0) return {};
  return prepare_move_class_to_date(state, class_id, std::nullopt,
                                    static_cast<std::uint64_t>(index + step));
}

}  // namespace corvano::edits
