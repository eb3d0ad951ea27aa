// What a change the show did not take would have done to its entry, part by
// part, with the names a secretary reads.

#include "corvano/views/set_aside.hpp"

#include <algorithm>
#include <concepts>
#include <type_traits>
#include <variant>

#include "corvano/base/json_record.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/entry_rows.hpp"

CORVANO_JSON_DEFINE(corvano::views::SetAsidePart) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using P = corvano::views::SetAsidePart;
  static const Record<P> form("struct SetAsidePart", {
                                                         field("what", &P::what),
                                                         field("to", &P::to),
                                                     });
  return form;
}

namespace corvano::views {

namespace {

using show::Change;
using show::Entry;
using show::ShowState;

// What kind of change it was, in the page's words.
std::string what_of(const Change& change) {
  return std::visit(
      [](const auto& c) -> std::string {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, show::ResultEdited> ||
                      std::is_same_v<T, show::ResultEntered> ||
                      std::is_same_v<T, show::ResultRemoved> ||
                      std::is_same_v<T, show::TeamResultEntered>) {
          return "result";
        } else if constexpr (std::is_same_v<T, show::JudgeSheetEntered> ||
                             std::is_same_v<T, show::SheetEdited> ||
                             std::is_same_v<T, show::SheetMoved> ||
                             std::is_same_v<T, show::SheetSet> ||
                             std::is_same_v<T, show::TeamSheetEdited>) {
          return "marks";
        } else if constexpr (std::is_same_v<T, show::RankSet>) {
          return "rank";
        } else if constexpr (std::is_same_v<T, show::JuryPenaltySet>) {
          return "penalty";
        } else if constexpr (std::is_same_v<T, show::EntryEdited>) {
          return "entry_edit";
        } else if constexpr (std::is_same_v<T, show::EntryAdded> ||
                             std::is_same_v<T, show::EntryDelivered>) {
          return "entry";
        } else if constexpr (std::is_same_v<T, show::EntryRemoved>) {
          return "removal";
        } else if constexpr (std::is_same_v<T, show::StartsSet>) {
          return "start_list";
        } else if constexpr (std::is_same_v<T, show::ClassSet> ||
                             std::is_same_v<T, show::ClassRemoved>) {
          return "class";
        } else {
          return "change";
        }
      },
      change);
}

// The entry and the class the change names, where it names one.
void subject_of(const Change& change, SetAside& aside) {
  std::visit(
      [&aside](const auto& c) {
        if constexpr (requires {
                        { c.entry } -> std::convertible_to<std::uint64_t>;
                      }) {
          aside.entry = c.entry;
        } else if constexpr (requires {
                               { c.entry.id } -> std::convertible_to<std::uint64_t>;
                             }) {
          aside.entry = c.entry.id;
        }
        if constexpr (requires {
                        { c.class_id } -> std::convertible_to<std::string>;
                      }) {
          aside.class_id = c.class_id;
        } else if constexpr (requires { c.class_->id; }) {
          aside.class_id = c.class_->id;
        }
      },
      change);
}

// The entry as the show holds it, else as it stood when it was removed.
const Entry* held_entry(const ShowState& state, std::uint64_t id) {
  if (const Entry* entry = show::state_entry(state, id)) return entry;
  const auto removed = state.removed_entries.find(id);
  return removed == state.removed_entries.end() ? nullptr : &removed->second.entry;
}

// The parts of what a ranking reads that an edit sets: each part the edit
// carries, whatever the entry holds now (the same change may have been made
// again since), named as the entry `after` the edit has it.
void edit_parts(const ShowState& state, const show::EntryEdit& edit, const Entry& after,
                std::vector<SetAsidePart>& parts) {
  if (edit.status) {
    parts.push_back(
        {*edit.status == show::EntryStatus::NotStarting ? "not_starting" : "starting", ""});
  }
  if (edit.hors_concours)
    parts.push_back({*edit.hors_concours ? "hors_concours" : "in_competition", ""});
  if (edit.rider) parts.push_back({"rider", rider_display(state, after).name});
  if (edit.horse) parts.push_back({"horse", horse_name(state, after)});
  if (edit.published) {
    const auto published = state.published_classes.find(*edit.published);
    parts.push_back({"published", published == state.published_classes.end()
                                      ? std::to_string(*edit.published)
                                      : published->second.number});
  }
  if (edit.stage) parts.push_back({"stage", after.stage ? std::to_string(*after.stage) : ""});
  if (edit.horse_phases && !edit.horse) parts.push_back({"horse_phases", ""});
}

// The parts of what a ranking reads in which a delivered entry differs from
// the entry held.
void delivery_parts(const ShowState& state, const Entry& held, const Entry& delivered,
                    std::vector<SetAsidePart>& parts) {
  show::EntryEdit edit;
  if (delivered.status != held.status) edit.status = delivered.status;
  if (delivered.hors_concours != held.hors_concours) edit.hors_concours = delivered.hors_concours;
  if (delivered.rider != held.rider ||
      rider_display(state, delivered).name != rider_display(state, held).name) {
    edit.rider = show::RiderChange{delivered.rider, delivered.rider_on_entry, false};
  }
  if (delivered.horse != held.horse || delivered.guest_horse != held.guest_horse) {
    edit.horse = show::HorseOnEntry{delivered.horse, delivered.guest_horse, {}};
  }
  if (delivered.published != held.published) edit.published = delivered.published;
  if (delivered.stage != held.stage) edit.stage = delivered.stage.value_or(0);
  if (!edit.horse && delivered.horses_on_entry != held.horses_on_entry) {
    edit.horse_phases = std::vector<std::vector<std::string>>{};
  }
  edit_parts(state, edit, delivered, parts);
}

// The values of a result as "<field> <value>", joined by ", ".
std::string values_text(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text;
  for (const auto& [field, value] : values) {
    if (!text.empty()) text += ", ";
    text += field + " " + value;
  }
  return text;
}

// A line that is out is named by its reason, as the ranking names it (its
// code where the show holds no such reason).
std::string result_text(const ShowState& state, const Change& change) {
  std::vector<std::pair<std::string, std::string>> values;
  if (const auto* entered = std::get_if<show::ResultEntered>(&change)) {
    if (entered->out) {
      const auto reason = show::stored_reason_name(state, entered->out);
      values.emplace_back("out", reason ? std::string(*reason) : std::to_string(*entered->out));
    }
    for (const auto& [field, value] : entered->values)
      values.emplace_back(field, value.to_string());
  } else if (const auto* edited = std::get_if<show::ResultEdited>(&change)) {
    for (const show::FieldChange& field : edited->changes) {
      values.emplace_back(field.field, field.to ? field.to->to_string() : "—");
    }
  }
  return values_text(values);
}

// The entry a delivery brings under the id.
const Entry* delivered_entry(const Change& change, std::uint64_t id) {
  if (const auto* delivered = std::get_if<show::EntryDelivered>(&change)) {
    return delivered->entry.id == id ? &delivered->entry : nullptr;
  }
  if (const auto* imported = std::get_if<show::EventImported>(&change)) {
    for (const Entry& entry : imported->entries) {
      if (entry.id == id) return &entry;
    }
  }
  return nullptr;
}

// A start list that would give one entry another number (as a changed pair
// takes one) names that entry, and the number when the list gives it.
void start_parts(const ShowState& state, const show::StartsSet& starts, SetAside& aside) {
  std::vector<std::uint64_t> renumbered = starts.next_numbers;
  const auto held = state.start_lists.find(starts.class_id);
  for (const show::Start& start : starts.starts) {
    if (held == state.start_lists.end() || std::ranges::count(renumbered, start.entry) > 0)
      continue;
    const auto now = std::ranges::find(held->second, start.entry, &show::Start::entry);
    if (now != held->second.end() && now->start_number != start.start_number) {
      renumbered.push_back(start.entry);
    }
  }
  if (renumbered.size() != 1) return;
  aside.entry = renumbered.front();
  // A number the merge settles is not known before it.
  const auto given = std::ranges::find(starts.starts, renumbered.front(), &show::Start::entry);
  const bool settled = starts.next_numbers.empty();
  aside.parts.push_back(
      {"start_number", settled && given != starts.starts.end() && given->start_number
                           ? std::to_string(*given->start_number)
                           : ""});
}

}  // namespace

SetAside set_aside_of(const ShowState& state, const Change& change,
                      std::optional<std::uint64_t> entry) {
  SetAside aside;
  aside.what = what_of(change);
  subject_of(change, aside);
  if (entry) aside.entry = entry;
  const Entry* held = aside.entry ? held_entry(state, *aside.entry) : nullptr;
  if (const auto* edited = std::get_if<show::EntryEdited>(&change)) {
    Entry after = held ? *held : Entry{};
    show::apply_entry_edit(after, edited->edit);
    show::derive_entry_texts(after);
    edit_parts(state, edited->edit, after, aside.parts);
  } else if (const Entry* incoming = held ? delivered_entry(change, *aside.entry) : nullptr) {
    Entry after = *incoming;
    show::derive_entry_texts(after);
    delivery_parts(state, *held, after, aside.parts);
    if (aside.what == "change") aside.what = "entry_edit";
  } else if (const auto* team = std::get_if<show::TeamSet>(&change)) {
    aside.parts.push_back({"team", team->team.name});
  } else if (const auto* starts = std::get_if<show::StartsSet>(&change)) {
    start_parts(state, *starts, aside);
  } else if (aside.what == "result") {
    aside.parts.push_back({"result", result_text(state, change)});
  }
  if (aside.parts.empty())
    aside.parts.push_back({aside.what == "entry_edit" ? "change" : aside.what, ""});
  return aside;
}

}  // namespace corvano::views
