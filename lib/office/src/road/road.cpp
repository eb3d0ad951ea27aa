// The editing road: the one way an editing command, an undo or a redo turns
// changes into stored operations of a show.
//
// Design notes
//
// 1. Lock order. `with_show_mut` and `undo_redo_step` take the show's lock
//    (through `with_open_show`) for the whole body: builder, capture,
//    stamping, trial and append. The stamp clock's mutex is taken inside it,
//    by `make_operations` only. The undo and redo lists are locked only
//    outside the show's lock, one at a time: the push, then the drop of the
//    redo list, or the label read of an unchanged answer (`run_edit_road`);
//    the pop before and the push after an undo or redo (`undo_redo_step`).
// 2. What is stored when. Nothing is written before the changes are known to
//    apply: a change of what a final class's ranking reads is refused first
//    (`show::refuse_final_class_changes`), then a class setting that would
//    leave out stored values (`show::check_counts_keep_values`), then
//    `store_record_if_taken` offers the stamped operations to the show's
//    state in place, keeping what each replaces, and a refusal puts the state back and ends the
//    command with the refusal texts joined by "; " before the file is
//    touched; otherwise it appends the operations in one transaction, the
//    state having taken them already (`store_checked`,
//    shared by edits, undo and redo). The cost is in proportion to what the
//    command touches, not to the show. Should the show still refuse one of
//    them after the append (the replay after a finalisation can judge
//    otherwise than the trial), the operations stay stored and the command
//    answers their conflict messages without an undo step
//    (`stored_refusals`).
// 3. The undo list of an edit is captured from the state before it
//    (`capture_undo_changes`) after the edit's seen parts are filled from the
//    same state; the undo list's own seen parts are filled from the state
//    after the append. An undo or redo stamps its step's changes as they are
//    and captures, the same way, the step that goes the other way.
// 4. What a failure leaves. A refused name, a broken lock, a missing or
//    unreadable file, a builder's failure, a trial refusal or a failed append
//    store nothing and leave both lists as they were; a show opened on the
//    way stays open. `undo_redo_step` puts its step back on top of the list
//    it came from on every failure after the pop.
// 5. An empty list from the builder is not an error: nothing is stamped or
//    stored, and the answer names the show's newest undo label.

#include "corvano/office/road.hpp"

#include <algorithm>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/undo.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/store.hpp"
#include "corvano/views/entry_rows.hpp"
#include "road_internal.hpp"

namespace corvano::office {

namespace {

std::string joined(const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& message : messages) {
    if (!out.empty()) out += "; ";
    out += message;
  }
  return out;
}

// The conflict messages the state holds for the operations, in the order of
// its conflict list.
std::vector<std::string> stored_refusals(const show::ShowState& state,
                                         const std::vector<show::Operation>& operations) {
  std::vector<std::string> messages;
  for (const show::Conflict& conflict : state.conflicts) {
    for (const show::Operation& operation : operations) {
      if (operation.id == conflict.operation) {
        messages.push_back(conflict.message);
        break;
      }
    }
  }
  return messages;
}

std::vector<std::string> operation_ids(const std::vector<show::Operation>& operations) {
  std::vector<std::string> ids;
  ids.reserve(operations.size());
  for (const show::Operation& operation : operations) ids.push_back(operation.id);
  return ids;
}

nlohmann::json label_or_null(const std::optional<std::string>& label) {
  return label ? nlohmann::json(*label) : nlohmann::json(nullptr);
}

nlohmann::json with_extra(nlohmann::json answer, const nlohmann::json& extra) {
  if (extra.is_object()) {
    for (const auto& [key, value] : extra.items()) answer[key] = value;
  }
  return answer;
}

}  // namespace

std::vector<show::Operation> make_operations(Office& office, std::vector<show::Change> changes,
                                             const std::string& author,
                                             const std::optional<show::Stamp>& last) {
  return show::make_operations(office.clock(), last, author, std::move(changes));
}

std::vector<std::string> store_checked(Office& office, show::ShowStore& store,
                                       std::vector<show::Change> changes, const std::string& author,
                                       const NoteChanges& note) {
  // No edit, undo or redo changes what a final class's ranking reads.
  show::refuse_final_class_changes(store.state, changes);
  // No edit, undo or redo sets a count that would leave out stored values.
  for (const show::Change& change : changes) {
    if (const auto* set = std::get_if<show::ClassSet>(&change)) {
      show::check_counts_keep_values(store.state, *set->class_);
    }
  }
  note(store.state, changes);
  std::vector<show::Operation> operations =
      make_operations(office, std::move(changes), author, store.state.last_stamp);
  std::vector<std::string> refusals = show::store_record_if_taken(store, operations);
  if (!refusals.empty()) throw base::Failure(joined(refusals));
  refusals = stored_refusals(store.state, operations);
  if (!refusals.empty()) throw base::Failure(joined(refusals));
  return operation_ids(operations);
}

StoredEdit run_edit_road(Office& office, std::string_view show, std::string_view label,
                         const ChangeBuilder& builder, const nlohmann::json& extra,
                         const Namer& namer) {
  const std::string author = current_author(office);
  StoredEdit edit;
  std::optional<std::vector<show::Change>> undo;
  nlohmann::json touched;
  with_open_show_noting(office, show, [&](show::ShowStore& store, const NoteChanges& note) {
    std::vector<show::Change> changes = builder(store.state);
    if (changes.empty()) return;
    show::fill_seen_values(store.state, changes);
    std::vector<show::Change> restorers = edits::capture_undo_changes(store.state, changes);
    edit.operation_ids = store_checked(office, store, std::move(changes), author, note);
    show::fill_seen_values(store.state, restorers);
    undo = std::move(restorers);
    if (namer) touched = namer(store.state);
  });

  if (!undo) {
    std::optional<std::string> newest = office.undo_lists().top_label(show);
    edit.answer = with_extra({{"undo", label_or_null(newest)}, {"unchanged", true}}, extra);
    return edit;
  }
  push_undo_step(office.undo_lists(), show, std::string(label), std::move(*undo), touched);
  office.redo_lists().drop(show);
  edit.answer = with_extra({{"undo", std::string(label)}}, extra);
  if (!touched.is_null()) edit.answer["touched"] = std::move(touched);
  return edit;
}

nlohmann::json with_show_mut(Office& office, std::string_view show, std::string_view label,
                             const ChangeBuilder& builder, const nlohmann::json& extra) {
  return run_edit_road(office, show, label, builder, extra).answer;
}

nlohmann::json with_show_mut_named(Office& office, std::string_view show, std::string_view label,
                                   const ChangeBuilder& builder, const Namer& namer,
                                   const nlohmann::json& extra) {
  return run_edit_road(office, show, label, builder, extra, namer).answer;
}

namespace {

struct StepMoved {
  std::string label;
  std::optional<std::string> newest_left;
  // Whom and where the step's edit touched (null when it named none).
  nlohmann::json touched;
  // The entries asked about, as the participants view lists them, when the
  // step waits for a confirmation (and stays where it was).
  std::optional<nlohmann::json> asked;
};

// The rows of the participants view of the entries, in the order given.
nlohmann::json entries_asked(const show::ShowState& state,
                             const std::vector<std::uint64_t>& entries) {
  const std::vector<views::EntryRow> rows = views::build_entry_rows(state);
  nlohmann::json out = nlohmann::json::array();
  for (const std::uint64_t entry : entries) {
    const auto row = std::ranges::find(rows, entry, &views::EntryRow::id);
    if (row != rows.end()) out.push_back(base::json::to_value(*row));
  }
  return out;
}

// Takes the newest step of `from`, stores its changes under the author with
// the word added, and pushes the step that goes the other way onto `to`.
// A step that takes away an entry holding results or judges' sheets takes
// them with it, as the removal does, once `confirmed`; until then nothing is
// stored, the step stays on top of `from` and the answer names the entries to
// ask about. It asks every time, whether the step removes them already (the
// step of a redo, or of a removal) or not: this is the one place an undo or
// redo is taken, whatever the page's road to it.
StepMoved undo_redo_step(Office& office, std::string_view show, std::string_view word,
                         UndoLists& from, UndoLists& to, bool confirmed) {
  std::optional<UndoStep> step = from.pop(show);
  if (!step) base::fail("nothing to {}", word);
  std::vector<show::Change> inverse;
  std::optional<nlohmann::json> asked;
  try {
    const std::string author = current_author(office) + " (" + std::string(word) + ")";
    with_open_show_noting(office, show, [&](show::ShowStore& store, const NoteChanges& note) {
      // A step that would bring a pair into a class twice (another office
      // entered it since) is refused as the edit itself would be.
      show::refuse_repeated_pairs(store.state, step->changes);
      std::vector<show::Change> changes = step->changes;
      const std::vector<std::uint64_t> ridden =
          edits::take_with_removed_entries(store.state, changes);
      if (!ridden.empty() && !confirmed) {
        asked = entries_asked(store.state, ridden);
        return;
      }
      inverse = edits::capture_undo_changes(store.state, changes);
      store_checked(office, store, std::move(changes), author, note);
      show::fill_seen_values(store.state, inverse);
    });
  } catch (...) {
    push_undo_step(from, show, std::move(step->label), std::move(step->changes),
                   std::move(step->touched));
    throw;
  }
  if (asked) {
    std::string label = step->label;
    push_undo_step(from, show, std::move(step->label), std::move(step->changes),
                   std::move(step->touched));
    return {std::move(label), std::nullopt, nullptr, std::move(asked)};
  }
  push_undo_step(to, show, step->label, std::move(inverse), step->touched);
  return {std::move(step->label), from.top_label(show), std::move(step->touched), std::nullopt};
}

nlohmann::json with_touched(nlohmann::json answer, const StepMoved& moved) {
  if (!moved.touched.is_null()) answer["touched"] = moved.touched;
  return answer;
}

// What an undo or redo that waits for a confirmation answers: the question
// the removal of an entry asks, the entries it names and the step's label.
nlohmann::json question(const StepMoved& moved) {
  return {{"confirm", "remove_entry"}, {"entries", *moved.asked}, {"label", moved.label}};
}

}  // namespace

nlohmann::json undo_change(Office& office, std::string_view show, bool confirmed) {
  StepMoved moved =
      undo_redo_step(office, show, "undo", office.undo_lists(), office.redo_lists(), confirmed);
  if (moved.asked) return question(moved);
  return with_touched(
      {{"redo", moved.label}, {"undo", label_or_null(moved.newest_left)}, {"undone", moved.label}},
      moved);
}

nlohmann::json redo_change(Office& office, std::string_view show, bool confirmed) {
  StepMoved moved =
      undo_redo_step(office, show, "redo", office.redo_lists(), office.undo_lists(), confirmed);
  if (moved.asked) return question(moved);
  return with_touched(
      {{"redo", label_or_null(moved.newest_left)}, {"redone", moved.label}, {"undo", moved.label}},
      moved);
}

}  // namespace corvano::office
