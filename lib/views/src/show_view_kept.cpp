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
// - the event, the order of the days and the combined rankings are made
//   again for every text (they read a few records per class).
// A change is noted by the keys it names (an entry, a class, a published
// class), read from the state before it; the rows a key reaches are found
// when the text is next asked for, from the rows as they were made and the
// state as it is then, so that a class that moves from one published class
// to another has the rows of both made again.

#include "corvano/views/show_view_kept.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "class_row_parts.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

namespace {

// A longer list of changes (an import, a sync's pull) has everything made
// again: finding what each one reaches would cost more.
constexpr std::size_t kMostChangesNoted = 64;

bool lists_entry(const std::vector<show::Start>& starts, std::uint64_t entry) {
  return std::ranges::any_of(starts, [entry](const show::Start& start) { return start.entry == entry; });
}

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

void KeptShowView::note_entry(const show::ShowState& state, std::uint64_t entry) {
  entries_.insert(entry);
  // The classes that list it now (an entry taken away leaves their lists).
  for (const auto& [class_id, starts] : state.start_lists) {
    if (lists_entry(starts, entry)) classes_.insert(class_id);
  }
}

void KeptShowView::note_change(const show::ShowState& state, const show::Change& change) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (kOneOf<T, show::EntryDelivered, show::EntryAdded>) {
          note_entry(state, c.entry.id);
        } else if constexpr (kOneOf<T, show::EntryEdited, show::EntryRemoved>) {
          note_entry(state, c.entry);
        } else if constexpr (std::is_same_v<T, show::ClassSet>) {
          class_records_.insert(c.class_->id);
        } else if constexpr (kOneOf<T, show::ClassRemoved, show::ClassFinalised,
                                    show::ClassReopened, show::StartsSet>) {
          // A finalisation may also have the show replayed, which can refuse
          // result and start-list changes of its class it does not know.
          class_records_.insert(c.class_id);
        } else if constexpr (std::is_same_v<T, show::AssignmentSet>) {
          // Touches the class and its published class.
          if (c.assignment.class_id) class_records_.insert(*c.assignment.class_id);
        } else if constexpr (kOneOf<T, show::ResultEdited, show::ResultEntered,
                                    show::ResultRemoved, show::JudgeSheetEntered,
                                    show::SheetEdited, show::SheetMoved, show::SheetSet,
                                    show::TeamSheetEdited, show::TeamResultEntered,
                                    show::RankSet>) {
          classes_.insert(c.class_id);
        } else if constexpr (std::is_same_v<T, show::JuryPenaltySet>) {
          // Touches the class and the class it is a phase of.
          classes_.insert(c.class_id);
          const auto cls = state.classes.find(c.class_id);
          if (cls != state.classes.end() && cls->second.phase) classes_.insert(cls->second.phase->of);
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
                                    show::OfficialsDelivered, show::PersonAdded,
                                    show::HorseAdded, show::AddressSet, show::TeamSet,
                                    show::EventNumbersSet, show::PrizesSet,
                                    show::ProgrammeSet, show::ScoringTableSet,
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

void KeptShowView::recount_unplaced(const show::ShowState& state,
                                    const std::set<std::uint64_t>& published) {
  // The entries on a start list of the classes of each published class.
  std::map<std::uint64_t, std::vector<std::uint64_t>> placed;
  for (const auto& [class_id, cls] : state.classes) {
    if (!published.contains(cls.published)) continue;
    std::vector<std::uint64_t>& listed = placed[cls.published];
    const auto starts = state.start_lists.find(class_id);
    if (starts == state.start_lists.end()) continue;
    for (const show::Start& start : starts->second) listed.push_back(start.entry);
  }
  for (const std::uint64_t id : published) {
    auto listed = placed.find(id);
    if (listed == placed.end()) {
      unplaced_.erase(id);  // no class is set up from it
      continue;
    }
    std::ranges::sort(listed->second);
    std::uint64_t unplaced = 0;
    if (const auto ids = by_published_.find(id); ids != by_published_.end()) {
      for (const std::uint64_t entry : ids->second) {
        if (facts_.at(entry).counts_unplaced && !std::ranges::binary_search(listed->second, entry)) {
          ++unplaced;
        }
      }
    }
    unplaced_.insert_or_assign(id, unplaced);
  }
}

ClassRow KeptShowView::row_of(const show::ShowState& state, const show::Class& cls) const {
  detail::RowCounts counts;
  if (const auto unplaced = unplaced_.find(cls.published); unplaced != unplaced_.end()) {
    counts.unplaced = unplaced->second;
  }
  const auto list = state.start_lists.find(cls.id);
  if (list != state.start_lists.end()) {
    const std::vector<std::uint64_t> with_results = detail::entries_with_results(state, cls.id);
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
  facts_.reserve(state.entries.size());
  for (const auto& [id, entry] : state.entries) add_entry(id, entry);
  std::set<std::uint64_t> set_up;
  for (const auto& [class_id, cls] : state.classes) set_up.insert(cls.published);
  recount_unplaced(state, set_up);
  for (const auto& [class_id, cls] : state.classes) rows_.emplace(class_id, row_of(state, cls));
  everything_ = false;
  days_fresh_ = false;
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
    if (!entries_.empty()) {
      for (const auto& [class_id, starts] : state.start_lists) {
        for (const show::Start& start : starts) {
          if (entries_.contains(start.entry)) {
            classes_.insert(class_id);
            break;
          }
        }
      }
    }
    // The classes themselves: their published classes before and after,
    // and the classes that are phases of them (whose status follows theirs).
    if (!class_records_.empty()) {
      for (const auto& [class_id, row] : rows_) {
        if (class_records_.contains(class_id)) published_.insert(row.published);
        if (row.phase_of && class_records_.contains(*row.phase_of)) classes_.insert(class_id);
      }
      for (const auto& [class_id, cls] : state.classes) {
        if (class_records_.contains(class_id)) published_.insert(cls.published);
        if (cls.phase && class_records_.contains(cls.phase->of)) classes_.insert(class_id);
      }
      classes_.insert(class_records_.begin(), class_records_.end());
    }
    // The published classes: every class set up from one, before and after.
    if (!published_.empty()) {
      for (const auto& [class_id, row] : rows_) {
        if (published_.contains(row.published)) classes_.insert(class_id);
      }
      for (const auto& [class_id, cls] : state.classes) {
        if (published_.contains(cls.published)) classes_.insert(class_id);
      }
      recount_unplaced(state, published_);
    }
    if (!class_records_.empty() && days_fresh_) days_fresh_ = days_keep_their_order(state);
    for (const std::string& class_id : classes_) {
      const auto cls = state.classes.find(class_id);
      if (cls == state.classes.end()) {
        days_fresh_ = days_fresh_ && !rows_.contains(class_id);
        rows_.erase(class_id);
      } else {
        const auto [row, made] = rows_.insert_or_assign(class_id, row_of(state, cls->second));
        if (made) days_fresh_ = false;
      }
    }
  }
  if (!days_fresh_) {
    // Every class has its row: those the notes did not reach were made with
    // the rest.
    day_rows_.clear();
    for (const show::Class* cls : detail::classes_by_day(state)) {
      auto row = rows_.find(cls->id);
      if (row == rows_.end()) row = rows_.emplace(cls->id, row_of(state, *cls)).first;
      day_rows_.push_back(&row->second);
    }
    days_fresh_ = true;
  }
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
  const auto in_order = [&](const ClassRow& first, const ClassRow& second) {
    const auto a = state.classes.find(first.id);
    const auto b = state.classes.find(second.id);
    if (a == state.classes.end() || b == state.classes.end()) return false;
    if (show::compare_classes_by_day(b->second, a->second)) return false;
    return show::compare_classes_by_day(a->second, b->second) || first.id < second.id;
  };
  for (std::size_t i = 0; i < day_rows_.size(); ++i) {
    if (!class_records_.contains(day_rows_[i]->id)) continue;
    if (i > 0 && !in_order(*day_rows_[i - 1], *day_rows_[i])) return false;
    if (i + 1 < day_rows_.size() && !in_order(*day_rows_[i], *day_rows_[i + 1])) return false;
  }
  return true;
}

ShowView KeptShowView::assemble(const show::ShowState& state, bool take_rows) {
  bring_along(state);
  ShowView view;
  view.id = id_;
  view.event = event_view(state);
  for (ClassRow* row : day_rows_) detail::add_day_row(view, take_rows ? std::move(*row) : *row);
  std::set<std::uint64_t> set_up;
  for (const auto& [class_id, cls] : state.classes) set_up.insert(cls.published);
  for (const auto& [id, published] : state.published_classes) {
    if (set_up.contains(id)) continue;
    const auto ids = by_published_.find(id);
    view.not_set_up.push_back(
        detail::published_row(published, ids == by_published_.end() ? 0 : ids->second.size()));
  }
  std::ranges::stable_sort(view.not_set_up, show::compare_not_set_up_rows<PublishedRow>);
  view.entries = state.entries.size();
  view.riders = riders_.size();
  view.horses = horses_.size();
  detail::add_combined_rows(state, view);
  return view;
}

void KeptShowView::give_rows_back(ShowView& view) {
  std::size_t next = 0;
  for (Day& day : view.days) {
    for (ClassRow& row : day.classes) *day_rows_[next++] = std::move(row);
  }
}

ShowView KeptShowView::view(const show::ShowState& state) {
  return assemble(state, false);
}

const std::string& KeptShowView::text(const show::ShowState& state) {
  if (!text_fresh_) {
    // The rows lend themselves to the view while it is written, and are
    // given back after; should the writing fail, everything is made again.
    ShowView view = assemble(state, true);
    try {
      text_ = base::json::to_value_text(view);
    } catch (...) {
      give_rows_back(view);
      note_everything();
      throw;
    }
    give_rows_back(view);
    text_fresh_ = true;
  }
  return text_;
}

}  // namespace corvano::views
