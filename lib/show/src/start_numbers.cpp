// The start number of a row that comes into a start list, shared by the
// builders that place entries and by the state's merge of start lists.

#include "corvano/show/start_numbers.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

namespace {

// A true result also proves that `state.event` is set, which callers rely on when they read
// through it.
bool fixed_numbers(const ShowState& state) {
  return state.event && state.event->fixed_start_numbers;
}

// Calls `visit` with each start list that counts with the class's, the
// class's own left out, in ascending class id: every list of the show under
// fixed numbers, else those of the other phases of the class's parent.
template <typename Visit>
void for_each_list_beside(const ShowState& state, const Class& cls, Visit visit) {
  if (fixed_numbers(state)) {
    for (const auto& [id, rows] : state.start_lists) {
      if (id != cls.id) visit(rows);
    }
    return;
  }
  // Without fixed numbers, a class that is no phase of another shares its numbers with no list.
  if (!cls.phase) return;
  const auto parent = state.classes.find(cls.phase->of);
  if (parent == state.classes.end()) return;
  // A copy, so that sorting leaves the parent's own phase order alone; dropping duplicates keeps a
  // list from being visited twice.
  std::vector<std::string> phases = parent->second.phases;
  std::ranges::sort(phases);
  phases.erase(std::unique(phases.begin(), phases.end()), phases.end());
  for (const std::string& id : phases) {
    if (id == cls.id) continue;
    if (const auto rows = state.start_lists.find(id); rows != state.start_lists.end()) {
      visit(rows->second);
    }
  }
}

}  // namespace

// Two entries with equal results count as one pair and may share a number across lists.
StartNumberPair start_number_pair(const Entry& entry) {
  return StartNumberPair{entry.rider, entry.horse, entry.guest_horse};
}

bool start_numbers_given(const ShowState& state, const Class& cls) {
  return fixed_numbers(state) ? state.event->start_numbers_assigned : cls.start_numbers_assigned;
}

// Applies two different rules. Within `rows` a number held by any other entry blocks, even one of
// the same pair; in the lists beside, only a holder of another pair blocks. The entry's own rows
// never count against it.
bool start_number_free_for(const ShowState& state, const Class& cls, std::uint64_t entry,
                           std::uint32_t number, const std::vector<Start>& rows) {
  const bool taken_here = std::ranges::any_of(
      rows, [&](const Start& row) { return row.entry != entry && row.start_number == number; });
  if (taken_here) return false;
  const auto held = state.entries.find(entry);
  // The pair of an unknown entry cannot be compared, so the check on `rows` alone decides.
  if (held == state.entries.end()) return true;
  // A number that an entry of another pair carries in the scope is that
  // pair's, not this one's: the rows of an entry whose rider or horse has
  // just changed still carry the old pair's number until each of its lists
  // is numbered again.
  const StartNumberPair pair = start_number_pair(held->second);
  bool other = false;
  for_each_list_beside(state, cls, [&](const std::vector<Start>& list) {
    for (const Start& row : list) {
      // Leaves only the current list; the walk goes on to the next ones, which stop here at their
      // first row.
      if (other) return;
      if (row.start_number != number || row.entry == entry) continue;
      const auto holder = state.entries.find(row.entry);
      other = holder != state.entries.end() && start_number_pair(holder->second) != pair;
    }
  });
  return !other;
}

// Searches the lists beside for a number the entry can bring along. A number that is not free in
// `rows` is passed over and the search goes on, so the result is the first usable one, not simply
// the first found.
std::optional<std::uint32_t> carried_start_number(const ShowState& state, const Class& cls,
                                                  std::uint64_t entry,
                                                  const std::vector<Start>& rows) {
  const auto held = state.entries.find(entry);
  std::optional<StartNumberPair> pair;
  if (held != state.entries.end()) pair = start_number_pair(held->second);
  const auto first_number = [&](auto&& of_pair) {
    std::optional<std::uint32_t> found;
    for_each_list_beside(state, cls, [&](const std::vector<Start>& list) {
      for (const Start& row : list) {
        if (found) return;
        if (row.start_number && of_pair(row.entry) &&
            start_number_free_for(state, cls, entry, *row.start_number, rows)) {
          found = row.start_number;
        }
      }
    });
    return found;
  };
  // The entry's own number elsewhere goes before one held by another entry of the same pair.
  if (const auto own = first_number([entry](std::uint64_t id) { return id == entry; })) return own;
  if (!pair) return std::nullopt;
  return first_number([&](std::uint64_t id) {
    const auto mate = state.entries.find(id);
    return id != entry && mate != state.entries.end() && start_number_pair(mate->second) == *pair;
  });
}

// Gives 0 when no list beside carries a number, so a caller adding one starts at 1.
std::uint32_t highest_start_number_beside(const ShowState& state, const Class& cls) {
  std::uint32_t highest = 0;
  for_each_list_beside(state, cls, [&highest](const std::vector<Start>& list) {
    for (const Start& row : list) {
      if (row.start_number) highest = std::max(highest, *row.start_number);
    }
  });
  return highest;
}

bool fixed_numbers_given(const ShowState& state) {
  return fixed_numbers(state) && state.event->start_numbers_assigned;
}

// Fills the book from all start lists. The first number met for an entry counts and later ones are
// ignored; rows without a number or with an unknown entry are left out.
PairNumbers::PairNumbers(const ShowState& state) : state_(state) {
  for (const auto& [id, rows] : state.start_lists) {
    for (const Start& row : rows) {
      if (!row.start_number || entries_.contains(row.entry)) continue;
      const auto held = state.entries.find(row.entry);
      if (held == state.entries.end()) continue;
      carry(row.entry, start_number_pair(held->second), *row.start_number);
    }
  }
}

// Keeps three views in step: the holders by pair, the pair and number by entry, and the entries by
// number. An entry already in the book must be forgotten first, or its old records would stay
// behind in two of them.
void PairNumbers::carry(std::uint64_t entry, const StartNumberPair& pair, std::uint32_t number) {
  pairs_[pair].push_back(Holder{entry, number});
  entries_.insert_or_assign(entry, std::pair{pair, number});
  holders_[number].push_back(entry);
  highest_ = std::max(highest_, number);
}

// The highest number is not lowered, so a number given up here is not handed out again as the next
// new one. An unknown entry changes nothing.
void PairNumbers::forget(std::uint64_t entry) {
  const auto held = entries_.find(entry);
  if (held == entries_.end()) return;
  std::erase_if(pairs_[held->second.first],
                [entry](const Holder& holder) { return holder.entry == entry; });
  std::erase(holders_[held->second.second], entry);
  entries_.erase(held);
}

// Tries three sources in turn: the number of another entry of the pair, the entry's own number,
// then one above the highest. Say entries 1 and 2 both hold 5, the highest is 9, and entry 1 gets
// a pair that is not in the book. It receives 10, because entry 2 still needs 5. If entry 2 is in
// `leaving`, entry 1 keeps 5, and entry 2 then finds 5 through the same new pair.
PairNumbers::Given PairNumbers::give(std::uint64_t entry, const StartNumberPair& pair,
                                     const std::vector<std::uint64_t>& leaving) {
  std::optional<std::uint32_t> carried;
  if (const auto mates = pairs_.find(pair); mates != pairs_.end()) {
    for (const Holder& mate : mates->second) {
      if (mate.entry != entry) {
        carried = mate.number;
        break;
      }
    }
  }
  if (!carried) {
    if (const auto own = entries_.find(entry); own != entries_.end()) {
      const std::uint32_t number = own->second.second;
      const std::vector<std::uint64_t>& holding = holders_[number];
      const auto theirs = [entry, &leaving](std::uint64_t id) {
        return id == entry || std::ranges::count(leaving, id) > 0;
      };
      if (std::ranges::all_of(holding, theirs)) {
        carried = number;
      }
    }
  }
  const Given given = carried ? Given{*carried, false} : Given{highest_ + 1, true};
  // Has to come before `carry`, which only adds records.
  forget(entry);
  carry(entry, pair, given.number);
  return given;
}

// Numbers the rows in place, in their given order, and returns the entries whose number is new. A
// second entry of a pair takes the first one's number and is not listed. Rows with an unknown
// entry keep what they had.
std::vector<std::uint64_t> PairNumbers::number_rows(std::vector<Start>& rows) {
  std::vector<std::uint64_t> fresh;
  for (Start& row : rows) {
    const auto held = state_.entries.find(row.entry);
    if (held == state_.entries.end()) continue;
    const Given given = give(row.entry, start_number_pair(held->second));
    row.start_number = given.number;
    if (given.fresh) fresh.push_back(row.entry);
  }
  return fresh;
}

std::vector<std::pair<std::uint64_t, PairNumbers::Given>> give_changed_pairs(
    const ShowState& state, const std::vector<ChangedPair>& changed) {
  std::vector<std::pair<std::uint64_t, PairNumbers::Given>> given;
  // Outside fixed numbering that has already been assigned, a changed pair has no effect on
  // numbers and the result stays empty.
  if (!fixed_numbers_given(state) || changed.empty()) return given;
  PairNumbers book(state);
  std::vector<std::uint32_t> fresh;
  for (std::size_t i = 0; i < changed.size(); ++i) {
    // Entries later in the edit still stand in the book under their old pair. Naming them as
    // leaving stops them from blocking a number they are about to give up; earlier ones have
    // already been moved.
    std::vector<std::uint64_t> leaving;
    for (std::size_t j = i + 1; j < changed.size(); ++j) leaving.push_back(changed[j].entry);
    PairNumbers::Given number = book.give(changed[i].entry, changed[i].pair, leaving);
    // A number first given in this edit is as new for the entries that take
    // it after the first.
    if (number.fresh) {
      fresh.push_back(number.number);
    } else if (std::ranges::count(fresh, number.number) > 0) {
      number.fresh = true;
    }
    given.emplace_back(changed[i].entry, number);
  }
  return given;
}

std::optional<std::uint32_t> incoming_start_number(const ShowState& state, const Class& cls,
                                                   std::uint64_t entry,
                                                   const std::vector<Start>& rows) {
  // Before the numbers are assigned, a row comes in without one.
  if (!start_numbers_given(state, cls)) return std::nullopt;
  if (const auto carried = carried_start_number(state, cls, entry, rows)) return carried;
  std::uint32_t highest = highest_start_number_beside(state, cls);
  for (const Start& row : rows) {
    // The entry's own row is skipped so that it cannot raise its own next number. With 12 as the
    // highest beside and 14 in `rows`, the result is 15.
    if (row.start_number && row.entry != entry) highest = std::max(highest, *row.start_number);
  }
  return highest + 1;
}

// Keeps the number a row brings unless another entry in `rows` already has it; a row that brings
// none stays without one.
TravellingNumber travelling_start_number(const ShowState& state, const Class& cls,
                                         std::uint64_t entry, std::optional<std::uint32_t> brought,
                                         const std::vector<Start>& rows) {
  const bool taken = brought && std::ranges::any_of(rows, [&](const Start& row) {
                       return row.entry != entry && row.start_number == brought;
                     });
  if (!taken) return TravellingNumber{brought, false};
  TravellingNumber travelling{incoming_start_number(state, cls, entry, rows), false};
  // Nothing has changed between the two calls, so the number differs from the carried one exactly
  // when it was newly counted up. No number at all is not fresh.
  travelling.fresh =
      travelling.number && travelling.number != carried_start_number(state, cls, entry, rows);
  return travelling;
}

// A final class stands in the way only if its list already carries a number. The pointer leads
// into `state.classes` and is valid only as long as that class stays there.
const Class* final_class_refusing_fixed_numbers(const ShowState& state) {
  for (const auto& [id, cls] : state.classes) {
    if (!class_is_final(state.classes, id)) continue;
    const auto list = state.start_lists.find(id);
    if (list != state.start_lists.end() && std::ranges::any_of(list->second, [](const Start& s) {
          return s.start_number.has_value();
        })) {
      return &cls;
    }
  }
  return nullptr;
}

// Stricter than the check above: a final class refuses here even when its list is empty or
// unnumbered.
const Class* final_class_refusing_show_numbers(const ShowState& state) {
  for (const auto& [id, cls] : state.classes) {
    if (class_is_final(state.classes, id)) return &cls;
  }
  return nullptr;
}

std::string final_numbers_refusal(const Class& cls) {
  return base::fill("class {} is final: its numbers cannot change; reopen it first", cls.number);
}

}  // namespace corvano::show
