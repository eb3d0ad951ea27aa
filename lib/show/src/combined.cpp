// Combined rankings: each class's ranked rows become results per competitor
// (rider-and-horse pair, or team), and each competitor's results across the
// classes one line, added up, ordered, ranked and placed by the line step.

#include "corvano/show/combined.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/combined_step.hpp"
#include "corvano/show/model_combined_number.hpp"

namespace corvano::show {

namespace {

// A class made of phases counts in a combined ranking only as its overall
// counts anywhere: not while a phase with results is left out of its total
// (`overall_phase_failure`, which the print, the send and the finalisation
// ask), where it would be ranked as if that phase did not exist.
RankedClass rank_for_combined(const ShowState& state, const std::string& class_id) {
  const auto cls = state.classes.find(class_id);
  if (cls != state.classes.end() && !cls->second.phases.empty()) {
    // This failure is raised outside the try block below, so its message gets the class label once
    // and not twice.
    if (auto missing = overall_phase_failure(state, cls->second)) {
      base::fail("class {}: {}", class_label(state.classes, class_id), *missing);
    }
  }
  try {
    return rank_class_results(state, class_id);
  } catch (const base::Failure& failure) {
    // A combined ranking covers several classes, so the failure is raised again with the label of
    // the class it came from.
    base::fail("class {}: {}", class_label(state.classes, class_id), failure.message());
  }
}

// The entry of an individual row: its id is an entry id the show holds.
const Entry* row_entry(const ShowState& state, const RankedRow& row) {
  // Null tells the callers to skip the row: it is a team row, or its id does not lead to an entry
  // of the show.
  if (row.team) return nullptr;
  const auto id = entry_id_of_text(row.id);
  if (!id) return nullptr;
  return state_entry(state, *id);
}

// Every class is a team class: its published class has a team size above 0.
bool team_mode(const ShowState& state, const CombinedRanking& ranking) {
  // One class that is unknown, unpublished or without a team size puts the whole ranking into pair
  // mode, where team rows are skipped. With no classes at all this is true, and the ranking simply
  // has no lines.
  return std::ranges::all_of(ranking.classes, [&](const std::string& id) {
    const auto cls = state.classes.find(id);
    if (cls == state.classes.end()) return false;
    const PublishedClass* published = class_published(state, cls->second);
    return published != nullptr && published->team_size && *published->team_size != 0;
  });
}

// Depends on the entries being walked in ascending id order, so that the first match is the
// lowest. 0 means that no entry belongs to the team.
std::uint64_t lowest_team_entry(const ShowState& state, const std::string& team) {
  for (const auto& [id, entry] : state.entries) {
    if (entry.team == team) return id;
  }
  return 0;
}

// The results of a class's team rows by team label.
std::map<CombinedKey, CombinedClassResult> team_results(const ShowState& state,
                                                        const std::string& class_id,
                                                        std::vector<CombinedKey>& labels) {
  std::map<CombinedKey, CombinedClassResult> results;
  for (const RankedRow& row : rank_for_combined(state, class_id).rows) {
    if (!row.team) continue;
    const auto team = state.teams.find(row.id);
    if (team == state.teams.end()) continue;
    // Teams are matched across classes by trimmed name and not by id, so "Nord" in two classes
    // becomes one line.
    const std::string name(base::trim_white_space(team->second.name));
    CombinedTeam key{name};
    // A name repeated within one class gets a counter, in row order: three teams called "Nord"
    // become "Nord", "Nord (2)" and "Nord (3)". Without it the later ones would be lost, as the
    // map holds one result per key.
    for (std::uint64_t count = 2; results.contains(key); ++count) {
      key.label = name + " (" + std::to_string(count) + ")";
    }
    // The key is copied into the map here before it is moved into the labels, so these two steps
    // must stay in this order. The labels keep the row order, which the map does not.
    results.emplace(key, CombinedClassResult{row.id, row.rank, lowest_team_entry(state, row.id),
                                             row.faults, row.time, std::nullopt});
    labels.emplace_back(std::move(key));
  }
  return results;
}

CombinedClassCell step_cell(const CombinedClassResult& result) {
  return {false,         result.team, result.rank,      result.entry,
          result.faults, result.time, result.percentage};
}

// The reverse of step_cell: the cell's text goes back into the team field, and a missing cell
// becomes an absent result.
std::optional<CombinedClassResult> line_cell(const CombinedClassCell& cell) {
  if (cell.missing) return std::nullopt;
  return CombinedClassResult{cell.text,   cell.rank, cell.entry,
                             cell.faults, cell.time, cell.percentage};
}

}  // namespace

// A guest horse takes precedence over the entry's own horse. With neither, the horse part keeps
// its default value, so such entries of one rider share a key.
CombinedPair entry_pair_key(const Entry& entry) {
  CombinedPair key{entry.rider, {}};
  if (entry.guest_horse) {
    key.horse = *entry.guest_horse;
  } else if (entry.horse) {
    key.horse = *entry.horse;
  }
  return key;
}

ClassPairResults class_pair_results(const ShowState& state, const std::string& class_id) {
  ClassPairResults out{rank_for_combined(state, class_id), {}};
  for (const RankedRow& row : out.ranking.rows) {
    const Entry* entry = row_entry(state, row);
    if (entry == nullptr) continue;
    CombinedClassResult result{std::nullopt, row.rank, entry->id,
                               row.faults,   row.time, row.percentage};
    // One pair can have several rows in a class, for instance through two entries. The lowest rank
    // wins: after rank 5, a row with rank 2 replaces it, and an unranked row changes nothing.
    // Equal ranks keep the first row. The result is passed as a copy, so it can still be moved
    // from below.
    const auto [held, inserted] = out.results.try_emplace(entry_pair_key(*entry), result);
    if (!inserted && row.rank && (!held->second.rank || *row.rank < *held->second.rank)) {
      held->second = std::move(result);
    }
  }
  return out;
}

// Ranks each class, gathers the competitors, has one line built for each, then orders the lines
// and translates them back to the competitors. Fails on an unknown ranking id, and also when one
// of its classes can't be ranked.
std::vector<CombinedRankingLine> combined_ranking(const ShowState& state,
                                                  const std::string& ranking_id) {
  const auto found = state.combined.find(ranking_id);
  if (found == state.combined.end()) base::fail("unknown ranking {}", ranking_id);
  const CombinedRanking& ranking = found->second;
  const bool by_teams = team_mode(state, ranking);

  // Competitors are listed in order of first appearance, class by class. Lines equal in total and
  // tie key keep this order, because the later sort is stable.
  std::vector<CombinedKey> competitors;
  std::vector<std::map<CombinedKey, CombinedClassResult>> class_results;
  const auto add_competitor = [&](const CombinedKey& key) {
    if (std::ranges::find(competitors, key) == competitors.end()) competitors.push_back(key);
  };
  for (const std::string& class_id : ranking.classes) {
    if (by_teams) {
      std::vector<CombinedKey> labels;
      class_results.push_back(team_results(state, class_id, labels));
      for (const CombinedKey& label : labels) add_competitor(label);
    } else {
      ClassPairResults pairs = class_pair_results(state, class_id);
      for (const RankedRow& row : pairs.ranking.rows) {
        if (const Entry* entry = row_entry(state, row)) add_competitor(entry_pair_key(*entry));
      }
      class_results.push_back(std::move(pairs.results));
    }
  }

  // The line step looks competitors up by a key of its own: here each
  // competitor's place in the list.
  std::vector<std::optional<CombinedClassLookup>> lookups;
  for (const auto& results : class_results) {
    CombinedClassLookup lookup;
    // The list of competitors must not change from here on, since its positions serve as keys. A
    // competitor without a result in the class gets no element, which the line step turns into a
    // missing cell.
    for (std::size_t i = 0; i < competitors.size(); ++i) {
      if (const auto result = results.find(competitors[i]); result != results.end()) {
        lookup.emplace(std::to_string(i), step_cell(result->second));
      }
    }
    lookups.emplace_back(std::move(lookup));
  }
  // The lookups must stand in the order of the ranking's classes, one for each, because the tie
  // class is found by its position there.
  const CombinedContext context = combined_context(ranking, std::move(lookups));
  std::vector<CombinedLine> lines;
  lines.reserve(competitors.size());
  for (std::size_t i = 0; i < competitors.size(); ++i) {
    lines.push_back(build_combined_line(CombinedCompetitor(std::to_string(i)), context));
  }
  order_combined_lines(lines, ranking.method);

  std::vector<CombinedRankingLine> out;
  out.reserve(lines.size());
  for (const CombinedLine& line : lines) {
    CombinedRankingLine result;
    for (const CombinedClassCell& cell : line.cells) result.cells.push_back(line_cell(cell));
    // Sorting has moved the lines, so the position is read back from the key: the competitor at
    // index 3 carries "3" wherever its line now stands.
    const std::size_t index = std::stoul(std::get<std::string>(line.competitor));
    result.competitor = competitors[index];
    result.rank = line.rank;
    result.total = line.total;
    result.tie_break = line.tie_break;
    result.placed = line.placed;
    out.push_back(std::move(result));
  }
  return out;
}

std::map<std::string, std::string> combined_number_index(const ShowState& state) {
  return shown_combined_numbers(state.combined, {state.classes, state.published_classes});
}

// Returns an empty string when the index has no number for the ranking.
std::string combined_ranking_number(const ShowState& state, const std::string& ranking_id) {
  const auto index = combined_number_index(state);
  const auto found = index.find(ranking_id);
  return found == index.end() ? std::string() : found->second;
}

std::string combined_number_for_classes(const ShowState& state,
                                        const std::optional<std::string>& ranking_id,
                                        const std::vector<std::string>& class_ids) {
  const ClassNumbers numbers{state.classes, state.published_classes};
  // With an id, the number is worked out for that ranking as if it had the given classes; the
  // stored ranking is not changed. Without one, the next number is sought from the classes' base
  // number, with the numbers already shown passed along as taken.
  if (ranking_id) {
    CombinedRanking ranking;
    ranking.id = *ranking_id;
    ranking.classes = class_ids;
    return combined_number_for_set(ranking, state.combined, numbers);
  }
  std::set<std::string> taken;
  for (auto& [id, number] : shown_combined_numbers(state.combined, numbers)) {
    taken.insert(std::move(number));
  }
  return next_combined_number(combined_number_base(class_ids, numbers), taken);
}

}  // namespace corvano::show
