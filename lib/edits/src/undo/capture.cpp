// The undo capture: from the state before an edit and the edit's changes, the
// list of changes that puts back every record the edit touches.
//
// Design notes
//
// 1. `capture_undo_changes` reads the state as it is before any change of the
//    list is applied, so every restorer holds a record's value from before the
//    edit. It changes nothing and has no failure: a touched record that the
//    state lacks gives the removal or the absence of a restorer stated below.
// 2. `collect_touched` walks the list once, in order, and fills working sets
//    of the records that whole-record restorers put back (classes with their
//    start lists, assignments, results, ranks, combined rankings, entries,
//    teams); a record touched twice counts once, and the sets are walked in
//    ascending key order. Jury penalties and addresses get their restorers at
//    once, one per change, because each change names one value.
// 3. The undo list is assembled in twelve groups, in this order:
//     1 sheets: `restore_sheet`, the list walked backwards, one restorer per
//       sheet change (SheetEdited, TeamSheetEdited, SheetMoved, SheetSet, and
//       JudgeSheetEntered, put back by a SheetSet of the sheet that lay there);
//     2 classes: `restore_class`, the whole class and its whole start list;
//       a class the edit creates is removed, in group 12;
//     3 assignments; 4 results (a touched result comes back whole, or is
//       removed); 5 ranks; 6 jury penalties, backwards;
//     7 per change, forwards: `restore_single`, the kinds whose restorer is
//       built from the one change (finalising and reopening, entries added or
//       removed, event numbers, prizes, published class edits, programme and
//       scoring table definitions, and team results);
//     8 combined rankings; 9 entries, their editable parts
//       (`restore_entry_parts`); 10 teams; 11 addresses, forwards;
//     12 deferred removals: classes, then teams the edit creates.
//    Removals come last so that nothing put back earlier refers to a record
//    that is already gone; class restorers come before the entries they list.
// 4. Kinds that no editing command undoes keep no restorer: deliveries and
//    imports from the federation (EventImported, PrivateDataDelivered,
//    EntryDelivered, RolesDelivered, OfficialsDelivered), looked-up and
//    uploaded marks, and PersonAdded and HorseAdded (the person or horse stays
//    known to the show, which harms nothing).

#include <set>
#include <type_traits>
#include <variant>

#include "corvano/edits/lookups.hpp"
#include "corvano/edits/undo.hpp"

namespace corvano::edits {

using namespace corvano::show;

namespace {

struct Touched {
  std::set<std::string> classes;
  std::set<std::string> assignments;
  std::set<std::string> combined;
  std::set<std::string> teams;
  std::set<std::uint64_t> entries;
  std::set<ResultKey> results;
  std::set<RankKey, RankKeyLess> ranks;
  std::vector<Change> jury_penalties;  // restorers in the order of their changes
  std::vector<Change> addresses;
};

void collect_touched(const ShowState& state, const Change& change, Touched& touched) {
  std::visit(
      [&](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, EntryEdited>) {
          touched.entries.insert(c.entry);
        } else if constexpr (std::is_same_v<T, ClassSet>) {
          touched.classes.insert(c.class_->id);
        } else if constexpr (std::is_same_v<T, ClassRemoved> || std::is_same_v<T, StartsSet>) {
          touched.classes.insert(c.class_id);
        } else if constexpr (std::is_same_v<T, EntryRemoved>) {
          for (const auto& [class_id, starts] : state.start_lists) {
            for (const Start& start : starts) {
              if (start.entry == c.entry) {
                touched.classes.insert(class_id);
                break;
              }
            }
          }
        } else if constexpr (std::is_same_v<T, AssignmentSet>) {
          touched.assignments.insert(c.assignment.id);
        } else if constexpr (std::is_same_v<T, AssignmentRemoved>) {
          touched.assignments.insert(c.assignment);
        } else if constexpr (std::is_same_v<T, ResultEdited> || std::is_same_v<T, ResultEntered> ||
                             std::is_same_v<T, ResultRemoved>) {
          touched.results.insert(ResultKey{c.class_id, c.entry});
        } else if constexpr (std::is_same_v<T, RankSet>) {
          touched.ranks.insert(RankKey{c.class_id, c.competitor});
        } else if constexpr (std::is_same_v<T, TeamSet>) {
          touched.teams.insert(c.team.id);
        } else if constexpr (std::is_same_v<T, TeamRemoved>) {
          touched.teams.insert(c.team);
        } else if constexpr (std::is_same_v<T, CombinedSet>) {
          touched.combined.insert(c.ranking.id);
        } else if constexpr (std::is_same_v<T, CombinedRemoved>) {
          touched.combined.insert(c.id);
        } else if constexpr (std::is_same_v<T, JuryPenaltySet>) {
          auto held = state.jury_penalties.find(ResultKey{c.class_id, c.entry});
          std::optional<Decimal> points;
          if (held != state.jury_penalties.end()) points = held->second;
          touched.jury_penalties.push_back(JuryPenaltySet{c.class_id, c.entry, points});
        } else if constexpr (std::is_same_v<T, AddressSet>) {
          auto person = state.persons.find(c.person);
          if (person == state.persons.end()) return;
          auto contact = state.contacts.find(c.person);
          Contact present;
          present.person = c.person;
          if (contact != state.contacts.end()) present = contact->second;
          touched.addresses.push_back(AddressSet{c.person, person->second.town, present});
        }
      },
      change);
}

// The present marks (of the names the change sets) and, when the change sets
// them, the present penalties of a sheet; none of them when there is no sheet.
template <typename Edit>
void restore_marks(const JudgeSheet* sheet, const Edit& edit, Edit& restorer) {
  for (const auto& [name, mark] : edit.marks) {
    std::optional<Decimal> present;
    if (sheet) {
      auto held = sheet->marks.find(name);
      if (held != sheet->marks.end()) present = held->second;
    }
    restorer.marks.emplace(name, present);
  }
  if (edit.penalties) {
    SheetPenalties present;
    if (sheet)
      present = SheetPenalties{sheet->penalty_points, sheet->penalty_percent, sheet->excluded};
    restorer.penalties = present;
  }
}

template <typename Map>
const JudgeSheet* sheet_at(const Map& sheets, const typename Map::key_type& key) {
  auto held = sheets.find(key);
  return held == sheets.end() ? nullptr : &held->second;
}

// Group 1: the restorer of a sheet change, or none for other kinds.
std::optional<Change> restore_sheet(const ShowState& state, const Change& change) {
  return std::visit(
      [&](const auto& c) -> std::optional<Change> {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, SheetEdited>) {
          const JudgeSheet* sheet = sheet_at(state.sheets, SheetKey{c.class_id, c.entry, c.judge});
          SheetEdited restorer{c.class_id, c.entry, c.judge, {}, std::nullopt, std::nullopt};
          restore_marks(sheet, c, restorer);
          if (c.total) {
            restorer.total = sheet ? sheet->total : std::optional<Decimal>();
          }
          return restorer;
        } else if constexpr (std::is_same_v<T, TeamSheetEdited>) {
          const JudgeSheet* sheet =
              sheet_at(state.team_sheets, TeamSheetKey{c.class_id, c.team, c.judge});
          TeamSheetEdited restorer{c.class_id, c.team, c.judge, {}, std::nullopt};
          restore_marks(sheet, c, restorer);
          return restorer;
        } else if constexpr (std::is_same_v<T, SheetMoved>) {
          return SheetMoved{c.class_id, c.to, c.from};
        } else if constexpr (std::is_same_v<T, SheetSet>) {
          const JudgeSheet* sheet = find_sheet(state, c.class_id, c.place);
          return SheetSet{c.class_id, c.place,
                          sheet ? std::optional<JudgeSheet>(*sheet) : std::nullopt};
        } else if constexpr (std::is_same_v<T, JudgeSheetEntered>) {
          const SheetPlace place{SheetPlace::Rider{c.entry, c.judge}};
          const JudgeSheet* sheet = find_sheet(state, c.class_id, place);
          return SheetSet{c.class_id, place,
                          sheet ? std::optional<JudgeSheet>(*sheet) : std::nullopt};
        } else {
          return std::nullopt;
        }
      },
      change);
}

// Group 2: the present class and its start list; a class the edit creates is
// removed among the deferred removals.
void restore_class(const ShowState& state, const std::string& class_id, std::vector<Change>& out,
                   std::vector<Change>& deferred) {
  auto held = state.classes.find(class_id);
  if (held == state.classes.end()) {
    deferred.push_back(ClassRemoved{class_id});
    return;
  }
  out.push_back(ClassSet{copy_class_for_change(held->second), std::nullopt});
  StartsSet starts{class_id, {}, std::nullopt, {}, false};
  auto list = state.start_lists.find(class_id);
  if (list != state.start_lists.end()) starts.starts = list->second;
  out.push_back(std::move(starts));
}

// Group 7: the restorer built from one change, or none.
std::optional<Change> restore_single(const ShowState& state, const Change& change) {
  return std::visit(
      [&](const auto& c) -> std::optional<Change> {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ClassFinalised>) {
          return ClassReopened{c.class_id, "undone"};
        } else if constexpr (std::is_same_v<T, ClassReopened>) {
          return finalisation_change(state, c.class_id);
        } else if constexpr (std::is_same_v<T, EntryAdded>) {
          return EntryRemoved{c.entry.id};
        } else if constexpr (std::is_same_v<T, EntryRemoved>) {
          auto held = state.entries.find(c.entry);
          if (held == state.entries.end()) return std::nullopt;
          return EntryAdded{copy_entry_record(held->second)};
        } else if constexpr (std::is_same_v<T, EventNumbersSet>) {
          if (!state.event) return EventNumbersSet{false, false};
          return EventNumbersSet{state.event->fixed_start_numbers,
                                 state.event->start_numbers_assigned};
        } else if constexpr (std::is_same_v<T, PrizesSet>) {
          auto held = state.prizes.find(c.published);
          std::optional<Prizes> present;
          if (held != state.prizes.end()) present = copy_prizes_record(held->second);
          return PrizesSet{c.published, std::move(present)};
        } else if constexpr (std::is_same_v<T, PublishedClassEdited>) {
          auto held = state.published_classes.find(c.published);
          if (held == state.published_classes.end()) return std::nullopt;
          return PublishedClassEdited{c.published, held->second.category_text, held->second.levels};
        } else if constexpr (std::is_same_v<T, ProgrammeSet>) {
          auto held = state.programmes.find(c.programme.id);
          if (held == state.programmes.end()) return std::nullopt;
          return ProgrammeSet{held->second};
        } else if constexpr (std::is_same_v<T, ScoringTableSet>) {
          auto held = state.scoring_tables.find(c.table.id);
          if (held == state.scoring_tables.end()) return std::nullopt;
          return ScoringTableSet{held->second};
        } else if constexpr (std::is_same_v<T, TeamResultEntered>) {
          // No change kind removes a team result: one that the edit creates
          // comes back as a result without values and without a reason, which
          // the state takes as the removal of the team's result.
          auto held = state.team_results.find(TeamResultKey{c.class_id, c.team});
          if (held == state.team_results.end()) {
            return TeamResultEntered{c.class_id, c.team, {}, std::nullopt};
          }
          return TeamResultEntered{c.class_id, c.team, held->second.values, held->second.out};
        } else {
          return std::nullopt;
        }
      },
      change);
}

// Group 9: every editable part of the present entry but its horses' phases.
Change restore_entry_parts(const Entry& entry) {
  EntryEdit edit;
  edit.status = entry.status;
  edit.hors_concours = entry.hors_concours;
  edit.horse = HorseOnEntry{entry.horse, entry.guest_horse, entry.horses_on_entry};
  edit.rider = RiderChange{entry.rider, entry.rider_on_entry, entry.rider_changed};
  edit.published = entry.published;
  edit.stage = entry.stage.value_or(0);
  edit.comment = entry.comment;
  return EntryEdited{entry.id, std::move(edit)};
}

}  // namespace

std::vector<Change> capture_undo_changes(const ShowState& state,
                                         const std::vector<Change>& changes) {
  Touched touched;
  for (const Change& change : changes) collect_touched(state, change, touched);

  std::vector<Change> out;
  std::vector<Change> deferred_classes;
  std::vector<Change> deferred_teams;

  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    if (std::optional<Change> restorer = restore_sheet(state, *change)) {
      out.push_back(std::move(*restorer));
    }
  }
  for (const std::string& class_id : touched.classes) {
    restore_class(state, class_id, out, deferred_classes);
  }
  for (const std::string& id : touched.assignments) {
    auto held = state.assignments.find(id);
    if (held == state.assignments.end()) {
      out.push_back(AssignmentRemoved{id});
    } else {
      out.push_back(AssignmentSet{copy_assignment(held->second)});
    }
  }
  for (const ResultKey& key : touched.results) {
    auto held = state.results.find(key);
    if (held == state.results.end()) {
      out.push_back(ResultRemoved{key.first, key.second});
    } else {
      out.push_back(ResultEntered{key.first, key.second, held->second.values, held->second.out});
    }
  }
  for (const RankKey& key : touched.ranks) {
    auto held = state.ranks.find(key);
    RankSet restorer{key.class_id, key.competitor, std::nullopt, ""};
    if (held != state.ranks.end()) {
      restorer.rank = held->second.rank;
      restorer.reason = held->second.reason;
    }
    out.push_back(std::move(restorer));
  }
  for (auto restorer = touched.jury_penalties.rbegin(); restorer != touched.jury_penalties.rend();
       ++restorer) {
    out.push_back(std::move(*restorer));
  }
  for (const Change& change : changes) {
    if (std::optional<Change> restorer = restore_single(state, change)) {
      out.push_back(std::move(*restorer));
    }
  }
  for (const std::string& id : touched.combined) {
    auto held = state.combined.find(id);
    if (held == state.combined.end()) {
      out.push_back(CombinedRemoved{id});
    } else {
      out.push_back(CombinedSet{held->second});
    }
  }
  for (std::uint64_t id : touched.entries) {
    auto held = state.entries.find(id);
    if (held != state.entries.end()) out.push_back(restore_entry_parts(held->second));
  }
  for (const std::string& id : touched.teams) {
    auto held = state.teams.find(id);
    if (held == state.teams.end()) {
      deferred_teams.push_back(TeamRemoved{id});
    } else {
      out.push_back(TeamSet{held->second});
    }
  }
  for (Change& restorer : touched.addresses) out.push_back(std::move(restorer));
  for (Change& restorer : deferred_classes) out.push_back(std::move(restorer));
  for (Change& restorer : deferred_teams) out.push_back(std::move(restorer));
  return out;
}

}  // namespace corvano::edits
