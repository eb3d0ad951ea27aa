// What operations added to a show did not apply and which numbers the merge
// gave anew, named from the state: a rider by the entry the show holds, or
// by the entry as it stood when it was removed.

#include "corvano/views/replay_notices.hpp"

#include <algorithm>
#include <concepts>
#include <map>
#include <type_traits>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/views/entry_rows.hpp"

CORVANO_JSON_DEFINE(corvano::show::LostResult) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using R = corvano::show::LostResult;
  static const Record<R> form("struct LostResult", {
                                                       field("class_id", &R::class_id),
                                                       field("entry", &R::entry),
                                                       field("marks", &R::marks),
                                                   });
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::LostNotice) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using N = corvano::views::LostNotice;
  static const Record<N> form(
      "struct LostNotice",
      {
          field("what", &N::what),
          field("class", &N::class_number),
          field("start_number", &N::start_number),
          field("rider", &N::rider),
          field("horse", &N::horse),
          field("why", &N::why),
          field("changes", &N::changes).defaulted().omit(Omit::WhenEmpty),
          field("operations", &N::operations).defaulted().omit(Omit::WhenEmpty),
          field("result", &N::result).defaulted().omit(Omit::WhenNone),
      });
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::RenumberedNotice) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using N = corvano::views::RenumberedNotice;
  static const Record<N> form("struct RenumberedNotice", {
                                                             field("class", &N::class_number),
                                                             field("rider", &N::rider),
                                                             field("horse", &N::horse),
                                                             field("from", &N::from),
                                                             field("to", &N::to),
                                                         });
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::ReplayNotices) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using N = corvano::views::ReplayNotices;
  static const Record<N> form("struct ReplayNotices", {
                                                          field("lost", &N::lost),
                                                          field("renumbered", &N::renumbered),
                                                      });
  return form;
}

namespace corvano::views {

namespace {

using show::Change;
using show::ShowState;

// Fills the rider, the horse and the start number of an entry in a class:
// the entry the show holds, else the entry as it was removed. Answers the
// removal, when the entry was removed.
const show::RemovedEntry* name_entry(const ShowState& state, std::uint64_t id,
                                     const std::optional<std::string>& class_id,
                                     LostNotice& notice) {
  const show::RemovedEntry* removed = nullptr;
  const show::Entry* entry = show::state_entry(state, id);
  if (!entry) {
    const auto held = state.removed_entries.find(id);
    if (held == state.removed_entries.end()) return nullptr;
    removed = &held->second;
    entry = &removed->entry;
  }
  notice.rider = rider_display(state, *entry).name;
  notice.horse = horse_name(state, *entry);
  if (removed) {
    for (const auto& [listed, number] : removed->numbers) {
      if (!number || (class_id && listed != *class_id)) continue;
      notice.start_number = number;
      break;
    }
  } else if (class_id) {
    if (const auto list = state.start_lists.find(*class_id); list != state.start_lists.end()) {
      for (const show::Start& start : list->second) {
        if (start.entry == id) notice.start_number = start.start_number;
      }
    }
  }
  return removed;
}

// The class whose finalised lines the operation's change was kept out of.
std::optional<std::string> final_kept_class(const ShowState& state, std::string_view operation) {
  for (const show::ConflictRecord& record : state.conflict_records) {
    if (record.operation == operation && record.kind == show::ConflictKind::FinalKept) {
      return record.class_id;
    }
  }
  return std::nullopt;
}

// The published class of the first entry the change names that the show
// holds, or held when it was removed.
std::optional<std::uint64_t> published_of_entries(const ShowState& state, const Change& change,
                                                  std::optional<std::uint64_t> subject) {
  std::vector<std::uint64_t> entries;
  if (subject) entries.push_back(*subject);
  if (const auto* starts = std::get_if<show::StartsSet>(&change)) {
    for (const show::Start& start : starts->starts) entries.push_back(start.entry);
  }
  for (const std::uint64_t id : entries) {
    if (const show::Entry* entry = show::state_entry(state, id)) return entry->published;
    if (const auto removed = state.removed_entries.find(id);
        removed != state.removed_entries.end()) {
      return removed->second.entry.published;
    }
  }
  return std::nullopt;
}

// The number a class is shown by: the one it has, the one it had here
// before the operations came (taken away since), the one the refused change
// gave it, else its published class's (the class's id is the published
// class's, or the change's entries are of that class); none rather than an
// id that no secretary knows.
std::optional<std::string> class_shown(const ShowState& state, const show::ReplayNews& news,
                                       const std::string& class_id, const Change* change,
                                       std::optional<std::uint64_t> entry) {
  if (const auto held = state.classes.find(class_id); held != state.classes.end()) {
    return held->second.number;
  }
  if (const auto gone = news.classes_gone.find(class_id); gone != news.classes_gone.end()) {
    return gone->second;
  }
  if (const auto* set = change ? std::get_if<show::ClassSet>(change) : nullptr) {
    if (set->class_->id == class_id && !set->class_->number.empty()) {
      return set->class_->number;
    }
  }
  // The number it had when the log removed it, or its published class's.
  if (auto shown = show::class_number_shown(state, class_id)) return shown;
  std::optional<std::uint64_t> published =
      change ? published_of_entries(state, *change, entry) : std::nullopt;
  if (!published && entry) {
    if (const show::Entry* held = show::state_entry(state, *entry)) published = held->published;
  }
  if (published) {
    if (const auto cls = state.published_classes.find(*published);
        cls != state.published_classes.end()) {
      return cls->second.number;
    }
  }
  return std::nullopt;
}

std::string removal_word(const show::RemovedEntry& removed, std::string_view device) {
  return removed.device == device ? "entry_removed_here" : "entry_removed";
}

// Why the state refused it, from its refusal's English text.
std::string why_of(std::string_view message) {
  if ((message.starts_with("class ") && message.ends_with(" is final")) ||
      message.starts_with("late change for final class ")) {
    return "class_final";
  }
  if (message.ends_with(" was taken away")) return "class_removed";
  return "other";
}

}  // namespace

ReplayNotices replay_notices(const ShowState& state, const show::ReplayNews& news,
                             const std::vector<show::Operation>& refused, std::string_view device) {
  ReplayNotices notices;
  std::map<std::string_view, const show::Operation*> by_id;
  for (const show::Operation& operation : refused) by_id.emplace(operation.id, &operation);
  // A final class's refusals of one change as made (`made_together`) are one
  // notice for each entry the change names.
  struct Refused {
    std::string why;
    std::vector<const show::Operation*> operations;
  };
  std::vector<Refused> refusals;
  // The refusal of each key of a change as made (`made_together_keys`).
  std::map<std::string, std::size_t> refusal_of;
  for (const show::Conflict& conflict : news.refused) {
    const std::string why = why_of(conflict.message);
    const auto operation = by_id.find(conflict.operation);
    if (operation == by_id.end()) {
      LostNotice notice;
      notice.why = why;
      notice.what = "change";
      notices.lost.push_back(std::move(notice));
      continue;
    }
    const show::Operation* made = operation->second;
    if (why != "class_final") {
      refusals.push_back({why, {made}});
      continue;
    }
    const std::vector<std::string> keys = made_together_keys(*made);
    std::optional<std::size_t> together;
    for (const std::string& key : keys) {
      if (auto held = refusal_of.find(key); held != refusal_of.end()) {
        together = held->second;
        break;
      }
    }
    if (!together) {
      together = refusals.size();
      refusals.push_back({why, {}});
    }
    refusals[*together].operations.push_back(made);
    for (const std::string& key : keys) refusal_of.try_emplace(key, *together);
  }
  for (const Refused& refused : refusals) {
    std::vector<MadeChange> made;
    for (const show::Operation* operation : refused.operations) made.push_back({operation, {}});
    const show::Operation& first = *refused.operations.front();
    for (SetAside& aside : set_aside_of(state, made)) {
      LostNotice notice;
      notice.why = refused.why;
      for (const show::Operation* operation : refused.operations) {
        notice.operations.push_back(operation->id);
      }
      const Change& change = first.change;
      notice.what = std::move(aside.what);
      // A change of an entry that a final class kept out names that class.
      for (const show::Operation* operation : refused.operations) {
        if (aside.class_id) break;
        aside.class_id = final_kept_class(state, operation->id);
      }
      if (aside.class_id) {
        notice.class_number = class_shown(state, news, *aside.class_id, &change, aside.entry);
      }
      if (aside.entry) {
        const show::RemovedEntry* removed =
            name_entry(state, *aside.entry, aside.class_id, notice);
        // A change of an entry refused once it was removed.
        if (removed && notice.why == "other") notice.why = removal_word(*removed, device);
      }
      // What the change would have done, where its kind alone does not say it.
      const bool said = aside.parts.size() == 1 && aside.parts[0].to.empty() &&
                        (aside.parts[0].what == notice.what || aside.parts[0].what == "change");
      if (notice.why == "class_final" && !said) notice.changes = std::move(aside.parts);
      notices.lost.push_back(std::move(notice));
    }
  }
  for (const show::LostResult& lost : news.lost) {
    LostNotice notice;
    notice.what = lost.marks ? "marks" : "result";
    notice.class_number = class_shown(state, news, lost.class_id, nullptr, lost.entry);
    const show::RemovedEntry* removed = name_entry(state, lost.entry, lost.class_id, notice);
    notice.why = removed ? removal_word(*removed, device) : "entry_removed";
    notice.result = lost;
    notices.lost.push_back(std::move(notice));
  }
  for (const show::NumberShownAnew& given : news.renumbered) {
    RenumberedNotice notice;
    notice.class_number =
        class_shown(state, news, given.class_id, nullptr, given.entry).value_or("");
    if (const show::Entry* entry = show::state_entry(state, given.entry)) {
      notice.rider = rider_display(state, *entry).name;
      notice.horse = horse_name(state, *entry);
    }
    notice.from = given.from;
    notice.to = given.to;
    notices.renumbered.push_back(std::move(notice));
  }
  return notices;
}

bool notice_settled(const ShowState& state, const LostNotice& notice,
                    const std::vector<show::Operation>& operations) {
  if (notice.result) return !show::still_lost(state, *notice.result);
  if (notice.operations.empty()) return false;
  // The change as made, in the order the notice names its operations.
  std::vector<const show::Operation*> made;
  for (const std::string& id : notice.operations) {
    const auto found = std::ranges::find(operations, id, &show::Operation::id);
    if (found == operations.end()) return false;
    made.push_back(&*found);
  }
  return set_aside_holds(state, made);
}

std::optional<std::string> not_applied_text(std::size_t not_applied) {
  if (not_applied == 0) return std::nullopt;
  return base::fill(
      "operations that did not apply: {}; they are kept as they were stored and change nothing",
      not_applied);
}

}  // namespace corvano::views
