// The kept show view. What each part of the view reads of the state, and so
// what a change must have made again:
// - a class row: its class, the class its phase belongs to (the status), its
//   published class, its start list and the entries on it, its results and
//   sheets, the sendings of its results and of its published class's start
//   lists, the touch times of both, and the unplaced entries of its
//   published class;
// - the unplaced entries of a published class: its entries and the start
//   lists of the classes set up from it;
// - the counts and the published classes not set up: the entries, the
//   published classes and which of them a class is set up from;
// - the event, the counts and the combined rankings are written again for
//   every text after a change (they read a few records); the days' order is
//   made again only when a class's record may have moved it.
// The text is kept in pieces: each row's text, the days' text made of them
// with where each row lies in it, and what comes before and after the days.
// A row made again is written alone and put in the place of its old text,
// so the text after an edit costs what the edit touched and one copy of the
// whole, not the writing of every row.
// A change is noted by the keys it names (an entry, a class, a published
// class), read from the state before it; the rows a key reaches are found
// when the text is next asked for, from the classes' keys kept as the rows
// were made (the classes set up from each published class, the phases of
// each class) and the changed classes' records as they are then, so that a
// class that moves from one published class to another has the rows of both
// made again. No walk over the state's classes follows an edit: on a large
// show one costs about as much as the rest of the text together.

#include "corvano/views/show_view_kept.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "class_row_parts.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

namespace {

// A longer list of changes (an import, a sync's pull) has everything made
// again: finding what each one reaches would cost more.
constexpr std::size_t kMostChangesNoted = 64;

template <class T, class... Kinds>
constexpr bool kOneOf = (std::is_same_v<T, Kinds> || ...);

}  // namespace

KeptShowView::KeptShowView(const show::ShowState& state, std::string id) : id_(std::move(id)) {
  make_all(state);
}

void KeptShowView::note(const show::ShowState& state, const std::vector<show::Change>& changes) {
  if (changes.empty()) return;
  text_fresh_ = false;
  if (everything_) return;
  if (changes.size() > kMostChangesNoted) {
    everything_ = true;
    return;
  }
  for (const show::Change& change : changes) {
    note_change(state, change);
    if (everything_) return;
  }
}

void KeptShowView::note_entry(std::uint64_t entry) {
  entries_.insert(entry);
  // The classes that list it (an entry taken away leaves their lists): those
  // whose lists changed since their rows were made are noted already.
  if (const auto listing = listing_.find(entry); listing != listing_.end()) {
    classes_.insert(listing->second.begin(), listing->second.end());
  }
}

void KeptShowView::note_change(const show::ShowState& state, const show::Change& change) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (kOneOf<T, show::EntryDelivered, show::EntryAdded>) {
          note_entry(c.entry.id);
        } else if constexpr (kOneOf<T, show::EntryEdited, show::EntryRemoved>) {
          note_entry(c.entry);
        } else if constexpr (std::is_same_v<T, show::ClassSet>) {
          class_records_.insert(c.class_->id);
        } else if constexpr (kOneOf<T, show::ClassRemoved, show::ClassFinalised,
                                    show::ClassReopened, show::StartsSet>) {
          // A finalisation may also have the show replayed, which can refuse
          // result and start-list changes of its class it does not know, and
          // edits of the entries it lists.
          class_records_.insert(c.class_id);
          if constexpr (std::is_same_v<T, show::ClassFinalised>) {
            for (const std::uint64_t entry : c.listed_entries) note_entry(entry);
            // One that records what it saw may hold back a change of any
            // kind: of its phases, a team, a definition, a division that
            // made classes beside it.
            if (!c.last_seen.empty()) everything_ = true;
          }
        } else if constexpr (std::is_same_v<T, show::AssignmentSet>) {
          // Touches the class and its published class.
          if (c.assignment.class_id) class_records_.insert(*c.assignment.class_id);
        } else if constexpr (kOneOf<T, show::ResultEdited, show::ResultEntered, show::ResultRemoved,
                                    show::JudgeSheetEntered, show::SheetEdited, show::SheetMoved,
                                    show::SheetSet, show::TeamSheetEdited, show::TeamResultEntered,
                                    show::RankSet>) {
          classes_.insert(c.class_id);
        } else if constexpr (std::is_same_v<T, show::JuryPenaltySet>) {
          // Touches the class and the class it is a phase of.
          classes_.insert(c.class_id);
          const auto cls = state.classes.find(c.class_id);
          if (cls != state.classes.end() && cls->second.phase)
            classes_.insert(cls->second.phase->of);
        } else if constexpr (std::is_same_v<T, show::Uploaded>) {
          const auto& upload = c.upload.value;
          if (const auto* results = std::get_if<show::Upload::Results>(&upload)) {
            classes_.insert(results->class_id);
          } else if (const auto* lists = std::get_if<show::Upload::StartLists>(&upload)) {
            published_.insert(lists->published);
          } else if (const auto* withdrawn =
                         std::get_if<show::Upload::StartListsWithdrawn>(&upload)) {
            published_.insert(withdrawn->published);
          }
        } else if constexpr (std::is_same_v<T, show::PublishedClassEdited>) {
          published_.insert(c.published);
        } else if constexpr (std::is_same_v<T, show::TeamRemoved>) {
          for (const auto& [class_id, cls] : state.classes) {
            if (std::ranges::find(cls.teams, c.team) != cls.teams.end()) classes_.insert(class_id);
          }
        } else if constexpr (kOneOf<T, show::PrivateDataDelivered, show::AssignmentLookedUp,
                                    show::AssignmentRemoved, show::RolesDelivered,
                                    show::OfficialsDelivered, show::PersonAdded, show::HorseAdded,
                                    show::AddressSet, show::TeamSet, show::EventNumbersSet,
                                    show::PrizesSet, show::ProgrammeSet, show::ScoringTableSet,
                                    show::CombinedSet, show::CombinedRemoved>) {
          // Nothing of the rows or counts: the event and the combined
          // rankings are made again for every text.
        } else {
          // An event import, or a kind this view does not know.
          everything_ = true;
        }
      },
      change);
}

void KeptShowView::add_entry(std::uint64_t id, const show::Entry& entry) {
  EntryFacts facts;
  facts.published = entry.published;
  facts.rider = entry.rider;
  if (entry.horse && !entry.guest_horse) facts.horse = *entry.horse;
  facts.not_starting = entry.status == show::EntryStatus::NotStarting;
  facts.counts_unplaced = !entry.waiting_list && !facts.not_starting;
  std::vector<std::uint64_t>& ids = by_published_[facts.published];
  ids.insert(std::ranges::lower_bound(ids, id), id);
  ++riders_[facts.rider];
  if (facts.horse) ++horses_[*facts.horse];
  facts_.insert_or_assign(id, facts);
}

void KeptShowView::remove_entry(std::uint64_t id) {
  const auto found = facts_.find(id);
  if (found == facts_.end()) return;
  const EntryFacts& facts = found->second;
  const auto drop = [](std::map<std::uint64_t, std::uint64_t>& counts, std::uint64_t key) {
    const auto count = counts.find(key);
    if (count != counts.end() && --count->second == 0) counts.erase(count);
  };
  if (const auto ids = by_published_.find(facts.published); ids != by_published_.end()) {
    const auto at = std::ranges::lower_bound(ids->second, id);
    if (at != ids->second.end() && *at == id) ids->second.erase(at);
    if (ids->second.empty()) by_published_.erase(ids);
  }
  drop(riders_, facts.rider);
  if (facts.horse) drop(horses_, *facts.horse);
  facts_.erase(found);
}

void KeptShowView::index_class(const std::string& id, const show::Class& cls) {
  ClassKeys keys{cls.published,
                 cls.phase ? std::optional<std::string>(cls.phase->of) : std::nullopt};
  const auto [from, made] = set_up_from_.try_emplace(keys.published);
  if (made) not_set_up_fresh_ = false;
  from->second.insert(id);
  if (keys.phase_of) phases_of_[*keys.phase_of].insert(id);
  class_keys_.insert_or_assign(id, std::move(keys));
}

void KeptShowView::unindex_class(const std::string& id) {
  const auto keys = class_keys_.find(id);
  if (keys == class_keys_.end()) return;
  if (const auto from = set_up_from_.find(keys->second.published); from != set_up_from_.end()) {
    from->second.erase(id);
    if (from->second.empty()) {
      set_up_from_.erase(from);
      not_set_up_fresh_ = false;
    }
  }
  if (keys->second.phase_of) {
    if (const auto phases = phases_of_.find(*keys->second.phase_of); phases != phases_of_.end()) {
      phases->second.erase(id);
      if (phases->second.empty()) phases_of_.erase(phases);
    }
  }
  class_keys_.erase(keys);
}

void KeptShowView::recount_unplaced(const show::ShowState& state,
                                    const std::set<std::uint64_t>& published) {
  for (const std::uint64_t id : published) {
    const auto classes = set_up_from_.find(id);
    if (classes == set_up_from_.end()) {
      unplaced_.erase(id);  // no class is set up from it
      continue;
    }
    // The entries on a start list of its classes.
    std::vector<std::uint64_t> listed;
    for (const std::string& class_id : classes->second) {
      const auto starts = state.start_lists.find(class_id);
      if (starts == state.start_lists.end()) continue;
      for (const show::Start& start : starts->second) listed.push_back(start.entry);
    }
    std::ranges::sort(listed);
    std::uint64_t unplaced = 0;
    if (const auto ids = by_published_.find(id); ids != by_published_.end()) {
      for (const std::uint64_t entry : ids->second) {
        if (facts_.at(entry).counts_unplaced && !std::ranges::binary_search(listed, entry)) {
          ++unplaced;
        }
      }
    }
    unplaced_.insert_or_assign(id, unplaced);
  }
}

void KeptShowView::relist(const std::string& class_id, const std::vector<show::Start>* starts) {
  const auto listed = listed_.find(class_id);
  if (listed != listed_.end()) {
    if (starts != nullptr && std::ranges::equal(listed->second, *starts, std::ranges::equal_to{},
                                                {}, &show::Start::entry)) {
      return;  // the same entries in the same order
    }
    for (const std::uint64_t entry : listed->second) {
      const auto listing = listing_.find(entry);
      if (listing == listing_.end()) continue;
      listing->second.erase(class_id);
      if (listing->second.empty()) listing_.erase(listing);
    }
    listed_.erase(listed);
  }
  if (starts == nullptr || starts->empty()) return;
  std::vector<std::uint64_t>& entries = listed_[class_id];
  entries.reserve(starts->size());
  for (const show::Start& start : *starts) {
    entries.push_back(start.entry);
    listing_[start.entry].insert(class_id);
  }
}

ClassRow KeptShowView::row_of(const show::ShowState& state, const show::Class& cls) {
  detail::RowCounts counts;
  if (const auto unplaced = unplaced_.find(cls.published); unplaced != unplaced_.end()) {
    counts.unplaced = unplaced->second;
  }
  const auto list = state.start_lists.find(cls.id);
  relist(cls.id, list == state.start_lists.end() ? nullptr : &list->second);
  if (list != state.start_lists.end()) {
    const std::vector<std::uint64_t> with_results = show::entries_with_results(state, cls);
    for (const show::Start& start : list->second) {
      const auto facts = facts_.find(start.entry);
      if (facts != facts_.end() && facts->second.not_starting) ++counts.not_starting;
      if (std::ranges::binary_search(with_results, start.entry)) ++counts.results;
    }
  }
  return detail::build_class_row(state, cls, counts);
}

void KeptShowView::make_all(const show::ShowState& state) {
  facts_.clear();
  by_published_.clear();
  riders_.clear();
  horses_.clear();
  unplaced_.clear();
  rows_.clear();
  day_rows_.clear();
  rows_made_again_.clear();
  class_keys_.clear();
  listed_.clear();
  listing_.clear();
  set_up_from_.clear();
  phases_of_.clear();
  facts_.reserve(state.entries.size());
  for (const auto& [id, entry] : state.entries) add_entry(id, entry);
  for (const auto& [class_id, cls] : state.classes) index_class(class_id, cls);
  std::set<std::uint64_t> set_up;
  for (const auto& [published, classes] : set_up_from_) set_up.insert(published);
  recount_unplaced(state, set_up);
  for (const auto& [class_id, cls] : state.classes) {
    rows_.emplace(class_id, KeptRow{row_of(state, cls), {}, 0});
  }
  everything_ = false;
  days_fresh_ = false;
  not_set_up_fresh_ = false;
}

void KeptShowView::make_row_again(const show::ShowState& state, const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  const auto row = rows_.find(class_id);
  if (cls == state.classes.end()) {
    relist(class_id, nullptr);
    if (row != rows_.end()) {
      rows_.erase(row);
      days_fresh_ = false;
    }
  } else if (row == rows_.end()) {
    rows_.emplace(class_id, KeptRow{row_of(state, cls->second), {}, 0});
    days_fresh_ = false;
  } else {
    ClassRow made = row_of(state, cls->second);
    // A row that moves to another date leaves its day, or starts one.
    if (made.date != row->second.row.date) days_text_fresh_ = false;
    row->second.row = std::move(made);
    row->second.text.clear();
    rows_made_again_.push_back(&row->second);
  }
}

void KeptShowView::bring_along(const show::ShowState& state) {
  if (everything_) {
    make_all(state);
  } else if (!entries_.empty() || !class_records_.empty() || !classes_.empty() ||
             !published_.empty()) {
    // The entries: their published classes before and after, and the
    // classes that list them now.
    for (const std::uint64_t id : entries_) {
      if (const auto facts = facts_.find(id); facts != facts_.end()) {
        published_.insert(facts->second.published);
        remove_entry(id);
      }
      if (const auto entry = state.entries.find(id); entry != state.entries.end()) {
        add_entry(id, entry->second);
        published_.insert(entry->second.published);
      }
    }
    for (const std::uint64_t id : entries_) {
      if (const auto listing = listing_.find(id); listing != listing_.end()) {
        classes_.insert(listing->second.begin(), listing->second.end());
      }
    }
    // The classes themselves: their published classes before and after,
    // and the classes that are phases of them (whose status follows
    // theirs). A phase whose own record changed is one of them itself.
    if (!class_records_.empty() && days_fresh_) days_fresh_ = days_keep_their_order(state);
    for (const std::string& class_id : class_records_) {
      if (const auto keys = class_keys_.find(class_id); keys != class_keys_.end()) {
        published_.insert(keys->second.published);
      }
      if (const auto phases = phases_of_.find(class_id); phases != phases_of_.end()) {
        classes_.insert(phases->second.begin(), phases->second.end());
      }
      unindex_class(class_id);
      if (const auto cls = state.classes.find(class_id); cls != state.classes.end()) {
        published_.insert(cls->second.published);
        index_class(class_id, cls->second);
      }
      classes_.insert(class_id);
    }
    // The published classes: every class set up from one (those set up
    // from it before and no longer are among the classes that changed).
    for (const std::uint64_t id : published_) {
      if (const auto from = set_up_from_.find(id); from != set_up_from_.end()) {
        classes_.insert(from->second.begin(), from->second.end());
      } else {
        not_set_up_fresh_ = false;  // its row among those not set up
      }
    }
    if (!published_.empty()) recount_unplaced(state, published_);
    for (const std::string& class_id : classes_) make_row_again(state, class_id);
  }
  if (!days_fresh_) {
    // Every class has its row: those the notes did not reach were made with
    // the rest.
    day_rows_.clear();
    for (const show::Class* cls : detail::classes_by_day(state)) {
      auto row = rows_.find(cls->id);
      if (row == rows_.end())
        row = rows_.emplace(cls->id, KeptRow{row_of(state, *cls), {}, 0}).first;
      row->second.at = day_rows_.size();
      day_rows_.push_back(&row->second);
    }
    days_fresh_ = true;
    days_text_fresh_ = false;
    rows_made_again_.clear();
  }
  if (!not_set_up_fresh_) make_not_set_up(state);
  classes_.clear();
  class_records_.clear();
  published_.clear();
  entries_.clear();
}

// The days' order is the classes' order by day, and by id among equals (the
// stable sort over the classes by id): a total order, so the kept order
// still holds when every pair of neighbours does, and only the pairs with a
// class whose record changed can have come apart (a class that came or went
// has the order made again anyway).
bool KeptShowView::days_keep_their_order(const show::ShowState& state) const {
  const auto in_order = [&](const KeptRow& first, const KeptRow& second) {
    const auto a = state.classes.find(first.row.id);
    const auto b = state.classes.find(second.row.id);
    if (a == state.classes.end() || b == state.classes.end()) return false;
    if (show::compare_classes_by_day(b->second, a->second)) return false;
    return show::compare_classes_by_day(a->second, b->second) || first.row.id < second.row.id;
  };
  for (const std::string& class_id : class_records_) {
    const auto row = rows_.find(class_id);
    if (row == rows_.end()) continue;  // a class that came: the order is made again
    const std::size_t i = row->second.at;
    if (i > 0 && !in_order(*day_rows_[i - 1], *day_rows_[i])) return false;
    if (i + 1 < day_rows_.size() && !in_order(*day_rows_[i], *day_rows_[i + 1])) return false;
  }
  return true;
}

void KeptShowView::make_not_set_up(const show::ShowState& state) {
  not_set_up_.clear();
  for (const auto& [id, published] : state.published_classes) {
    if (set_up_from_.contains(id)) continue;
    const auto ids = by_published_.find(id);
    not_set_up_.push_back(
        detail::published_row(published, ids == by_published_.end() ? 0 : ids->second.size()));
  }
  std::ranges::stable_sort(not_set_up_, show::compare_not_set_up_rows<PublishedRow>);
  not_set_up_fresh_ = true;
}

ShowView KeptShowView::view_without_days(const show::ShowState& state) const {
  ShowView view;
  view.id = id_;
  view.event = event_view(state);
  view.not_set_up = not_set_up_;
  view.entries = state.entries.size();
  view.riders = riders_.size();
  view.horses = horses_.size();
  detail::add_combined_rows(state, view);
  return view;
}

ShowView KeptShowView::view(const show::ShowState& state) {
  bring_along(state);
  ShowView view = view_without_days(state);
  for (const KeptRow* kept : day_rows_) detail::add_day_row(view, kept->row);
  return view;
}

namespace {

template <class T>
void write_value(const T& value, base::json::TextWriter& out) {
  base::json::form_of<T>().write_value_text(&value, out);
}

}  // namespace

// The days as their record's form writes them (a day's "classes" before
// its "date"), each row given by its kept text; while the days keep their
// order and dates, a row made again takes the place of its old text.
void KeptShowView::write_days() {
  if (days_text_fresh_) {
    for (KeptRow* kept : rows_made_again_) {
      if (kept->text.empty()) kept->text = base::json::to_value_text(kept->row);
      const std::size_t at = kept->at;
      const std::size_t end = row_ends_[at];
      days_text_.replace(row_starts_[at], end - row_starts_[at], kept->text);
      const std::size_t new_end = row_starts_[at] + kept->text.size();
      row_ends_[at] = new_end;
      for (std::size_t i = at + 1; i < row_starts_.size(); ++i) {
        row_starts_[i] = row_starts_[i] - end + new_end;
        row_ends_[i] = row_ends_[i] - end + new_end;
      }
    }
    rows_made_again_.clear();
    return;
  }
  days_text_.clear();
  row_starts_.clear();
  row_ends_.clear();
  base::json::TextWriter out(days_text_);
  out.begin_array();
  for (std::size_t i = 0; i < day_rows_.size();) {
    const std::string& date = day_rows_[i]->row.date;
    out.begin_object();
    out.key("classes");
    out.begin_array();
    for (; i < day_rows_.size() && day_rows_[i]->row.date == date; ++i) {
      KeptRow& kept = *day_rows_[i];
      if (kept.text.empty()) kept.text = base::json::to_value_text(kept.row);
      out.raw({});  // the comma before a row, when one is due
      row_starts_.push_back(days_text_.size());
      days_text_.append(kept.text);
      row_ends_.push_back(days_text_.size());
    }
    out.end_array();
    out.key("date");
    write_value(date, out);
    out.end_object();
  }
  out.end_array();
  days_text_fresh_ = true;
  rows_made_again_.clear();
}

// What comes before and after the days, as the view's record's form writes
// it (its keys in byte order: "combined" before "days", the rest after).
void KeptShowView::write_frame(const show::ShowState& state) {
  const ShowView view = view_without_days(state);
  std::string frame;
  base::json::TextWriter out(frame);
  out.begin_object();
  out.key("combined");
  write_value(view.combined, out);
  out.key("days");
  const std::size_t days_at = frame.size();
  out.raw("[]");
  out.key("entries");
  write_value(view.entries, out);
  out.key("event");
  write_value(view.event, out);
  out.key("horses");
  write_value(view.horses, out);
  out.key("id");
  write_value(view.id, out);
  out.key("not_set_up");
  write_value(view.not_set_up, out);
  out.key("riders");
  write_value(view.riders, out);
  out.end_object();
  head_.assign(frame, 0, days_at);
  tail_.assign(frame, days_at + 2);
}

std::string KeptShowView::text(const show::ShowState& state) {
  if (!text_fresh_) {
    // Should the writing fail, everything is made again.
    try {
      bring_along(state);
      write_days();
      write_frame(state);
    } catch (...) {
      note_everything();
      throw;
    }
    text_fresh_ = true;
  }
  std::string text;
  text.reserve(head_.size() + days_text_.size() + tail_.size());
  text.append(head_).append(days_text_).append(tail_);
  return text;
}

}  // namespace corvano::views
