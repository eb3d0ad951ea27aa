// Steps shared by commands, views, prints and the argument reading.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/edits/start_order_steps.hpp"

namespace corvano::edits {

// The pointers lead into the state's own classes, so they hold only as long as those classes stay
// in place.
std::vector<const show::Class*> collect_matching_classes(const show::ShowState& state,
                                                         std::uint64_t published) {
  std::vector<const show::Class*> out;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) out.push_back(&cls);
  }
  return out;
}

// Returns quietly when no class under the published number is final; otherwise throws one message
// that names every final one.
void refuse_final_classes(const show::ShowState& state, std::uint64_t published) {
  std::vector<const show::Class*> finals = collect_matching_classes(state, published);
  std::erase_if(finals,
                [](const show::Class* cls) { return cls->status != show::ClassStatus::Final; });
  if (finals.empty()) return;
  if (finals.size() == 1 && !finals.front()->phase) {
    base::fail("class {} is final; reopen it first", finals.front()->number);
  }
  // A phase's place in its class; classes that are no phase first.
  const auto place = [&state](const show::Class* cls) -> std::size_t {
    // Gives 0 for a class that is no phase or whose parent is unknown, and otherwise 1 plus its
    // index in the parent's list. With two phases listed, the second gets 2 and one missing from
    // the list gets 3, behind them.
    if (!cls->phase) return 0;
    const auto parent = state.classes.find(cls->phase->of);
    if (parent == state.classes.end()) return 0;
    const std::vector<std::string>& phases = parent->second.phases;
    return 1 + static_cast<std::size_t>(std::ranges::find(phases, cls->id) - phases.begin());
  };
  std::ranges::stable_sort(finals, {}, place);
  std::string message;
  bool all_phases = true;
  for (const show::Class* cls : finals) {
    if (cls->phase) {
      message += base::fill("class {} {} is final; ", cls->number,
                            show::phase_kind_name(cls->phase->kind));
    } else {
      message += base::fill("class {} is final; ", cls->number);
      all_phases = false;
    }
  }
  // A single class left at this point is a phase, since a single class without one failed above.
  message += finals.size() == 1 ? "reopen this phase first"
             : all_phases       ? "reopen these phases first"
                                : "reopen these classes first";
  throw base::Failure(std::move(message));
}

// Ids the state doesn't know are skipped, so the result can be shorter than the set; it follows
// the ids in ascending order.
std::vector<const show::Person*> persons_of_ids(const show::ShowState& state,
                                                const std::set<std::uint64_t>& ids) {
  std::vector<const show::Person*> out;
  for (const std::uint64_t id : ids) {
    if (const auto person = state.persons.find(id); person != state.persons.end()) {
      out.push_back(&person->second);
    }
  }
  return out;
}

std::vector<show::Change> team_status_changes(const show::ShowState& state, const std::string& team,
                                              show::EntryStatus status) {
  std::vector<show::Change> out;
  for (const auto& [id, entry] : state.entries) {
    // Waiting-list entries keep their status, and entries that already have the wanted one produce
    // no change, so a second call after applying the list returns nothing.
    if (entry.team != team || entry.waiting_list || entry.status == status) continue;
    show::EntryEdit edit;
    edit.status = status;
    out.push_back(show::EntryEdited{id, std::move(edit)});
  }
  return out;
}

std::optional<std::uint64_t> whole_number_value(const nlohmann::json& value) {
  // Unsigned values are read first because is_number_integer is true for them as well, and one
  // above the signed range would not survive the signed read. Negative numbers, fractions such as
  // 2.0 and texts give no value.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

namespace {

// One bad element fails the whole list, so no partial list comes back; an empty array gives an
// empty list.
std::vector<std::uint64_t> whole_numbers(const nlohmann::json& array, std::string_view failure) {
  std::vector<std::uint64_t> out;
  if (!array.is_array()) base::fail(failure);
  for (const nlohmann::json& element : array) {
    const auto value = whole_number_value(element);
    if (!value) base::fail(failure);
    out.push_back(*value);
  }
  return out;
}

}  // namespace

std::vector<std::uint64_t> entry_ids_argument(const nlohmann::json& entries) {
  return whole_numbers(entries, "an entry is a number");
}

std::vector<std::uint64_t> published_ids_argument(const nlohmann::json& published) {
  return whole_numbers(published, "published: numbers");
}

}  // namespace corvano::edits
