/*
 * Ranks four kinds of rows: cones teams, driving phases, cross and phase classes. Each public
 * function filters its rows, derives a key for each kept row in which smaller is better, and lets
 * rank_by_key sort them and give equal keys the same place. Rows that are out follow at the end,
 * ordered by name and without a place, while a row that is neither out nor has a result is
 * dropped. The items point into the caller's rows, so those must stay where they are during the
 * call.
 */
#include "corvano/scoring/pipelines.hpp"

#include <algorithm>
#include <array>

namespace corvano::scoring {

using base::round_half_away;

namespace {

// The out rows of a pipeline, by the bytes of their names.
template <typename Row>
std::vector<const Row*> sorted_out_rows(const std::vector<Row>& rows) {
  std::vector<const Row*> out;
  for (const auto& row : rows) {
    if (row.out) out.push_back(&row);
  }
  std::stable_sort(out.begin(), out.end(), [](const Row* a, const Row* b) {
    return compare_names_plain(a->name, b->name);
  });
  return out;
}

// Sorts the ranked items by `key_of` (and `last` on equal keys), gives places
// on equal keys and, unless `by_name` is false, orders each tie by name.
// Gives (item, place) in ranking order.
template <typename Item, typename KeyOf, typename Last>
std::vector<std::pair<Item, Place>> rank_by_key(std::vector<Item> items, KeyOf key_of, Last last,
                                                bool by_name) {
  // The last comparison settles only the order: the places below compare key_of alone, so items
  // split by last still share a place.
  std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (const auto order = key_of(a) <=> key_of(b); order != 0) return order < 0;
    return last(a, b);
  });
  // The places must be worked out before the items are moved into ranked, since key_of reads the
  // items.
  const auto places = assign_shared_ranks(
      items, [&](const Item& a, const Item& b) { return key_of(a) == key_of(b); });
  std::vector<std::pair<Item, Place>> ranked;
  ranked.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    ranked.emplace_back(std::move(items[i]), places[i]);
  if (by_name) {
    sort_ties_by_name(
        ranked.begin(), ranked.end(), [](const auto& r) { return r.second; },
        [](const auto& r) -> const std::string& { return r.first.name(); });
  }
  return ranked;
}

// A key of decimals compared element by element, a shorter key first.
struct ListKey {
  std::vector<Decimal> values;

  // Length matters only after the common part: {5, 1} comes before {5, 1, 0} but after {5, 0, 9}.
  friend std::strong_ordering operator<=>(const ListKey& a, const ListKey& b) {
    return compare_decimal_lists(a.values, b.values);
  }
  // A hand-written <=> does not bring == with it, and rank_by_key needs == to find equal keys.
  friend bool operator==(const ListKey& a, const ListKey& b) { return (a <=> b) == 0; }
};

// --- Cones teams

struct TeamItem {
  const TeamRow* row;
  TeamDrivingTotals totals;
  const std::string& name() const { return row->name; }
};

// The team key: teams on the best total are not separated by the struck
// result or the time.
std::array<Decimal, 3> team_key(const std::optional<Decimal>& best_penalties,
                                const TeamDrivingTotals& totals) {
  // With a best total of 10, the teams on 10 all get {10, 0, 0} and share first place, while two
  // teams on 12 are split by the struck penalties and then by the time. A team with nothing struck
  // counts as 0 there.
  if (best_penalties && *best_penalties == totals.total_penalties) {
    return {totals.total_penalties, Decimal(), Decimal()};
  }
  return {totals.total_penalties, totals.struck ? totals.struck->penalties : Decimal(),
          totals.total_time};
}

// --- Driving phases

struct PhaseItem {
  const DrivingPhaseRow* row;
  ListKey key;
  const std::string& name() const { return row->name; }
};

// The value (sign flipped when higher is better), then the tie-break keys.
ListKey field_result_key(const DrivingPhaseRow& row, bool higher_is_better) {
  ListKey key;
  const Decimal value = row.value.value_or(Decimal());
  // The flipped sign puts 70.5 before 68, as -70.5 is less than -68. The tie-break keys are taken
  // as they are, smaller first.
  key.values.push_back(higher_is_better ? -value : value);
  for (const auto& tie_break : row.tie_breaks) key.values.push_back(tie_break.key);
  return key;
}

// --- Cross

struct CrossItem {
  CrossRowValues values;
  const std::string& name() const { return values.row->name; }
};

// compare_optional puts a missing value first, but rank_cross ranks only rows with a time, for
// which cross_row_values fills all three.
std::strong_ordering compare_cross_rows(const CrossRowValues& a, const CrossRowValues& b) {
  if (const auto order = compare_optional(a.penalties, b.penalties); order != 0) return order;
  if (const auto order = compare_optional(a.gap, b.gap); order != 0) return order;
  return compare_optional(a.time, b.time);
}

// The cross key: penalties, gap to the ideal time, time.
struct CrossKey {
  // The key is built anew for each comparison, so this pointer does not have to survive the moving
  // of items during the sort.
  const CrossRowValues* values;
  friend std::strong_ordering operator<=>(const CrossKey& a, const CrossKey& b) {
    return compare_cross_rows(*a.values, *b.values);
  }
  friend bool operator==(const CrossKey& a, const CrossKey& b) { return (a <=> b) == 0; }
};

// --- Phase classes

bool counts(const PhaseResult& result) {
  // A phase without value adds nothing to the total and cannot put the competitor out.
  return result.state != kPhaseWithoutValue;
}

Decimal phase_total(const PhaseClassRow& row) {
  Decimal sum;
  for (const auto& result : row.phase_results) {
    if (counts(result)) sum += result.second;
  }
  return round_half_away(sum, 2);
}

struct PhaseTotalKey {
  bool mark;
  Decimal total;
  ListKey tie_list;

  friend std::strong_ordering operator<=>(const PhaseTotalKey& a, const PhaseTotalKey& b) {
    // A marked row ranks behind every unmarked one, whatever its total.
    if (a.mark != b.mark)
      return a.mark ? std::strong_ordering::greater : std::strong_ordering::less;
    if (const auto order = a.total <=> b.total; order != 0) return order;
    return a.tie_list <=> b.tie_list;
  }
  friend bool operator==(const PhaseTotalKey& a, const PhaseTotalKey& b) { return (a <=> b) == 0; }
};

PhaseTotalKey phase_total_key(const PhaseClassRow& row) {
  PhaseTotalKey key{row.mark, phase_total(row), {}};
  // A tie-break list that is set but empty still counts as set, so rows equal in mark and total
  // then share a place.
  if (row.tie_breaks) {
    key.tie_list.values = tie_break_keys(*row.tie_breaks);
  } else {
    for (const auto& result : row.phase_results) {
      const bool with_value = counts(result);
      // Each phase adds two entries, with zeros where there is nothing to compare, so that one
      // phase's values do not slide into the position of another's.
      key.tie_list.values.push_back(with_value ? result.second : Decimal());
      key.tie_list.values.push_back(with_value && result.state == 1 ? result.first : Decimal());
    }
  }
  return key;
}

struct PhaseTotalItem {
  const PhaseClassRow* row;
  PhaseTotalKey key;
  const std::string& name() const { return row->name; }
};

// Leaves equal keys to the name sort at the end of rank_by_key.
constexpr auto no_last_key = [](const auto&, const auto&) { return false; };

}  // namespace

std::vector<RankedTeam> rank_cones_teams(const std::vector<TeamRow>& rows) {
  std::vector<TeamItem> items;
  std::optional<Decimal> best;
  for (const auto& row : rows) {
    if (!row.has_result || row.out) continue;
    items.push_back({&row, team_driving_totals(row.id, row.members)});
    const Decimal& penalties = items.back().totals.total_penalties;
    // team_key needs the best total of all ranked teams, so this loop has to finish before the
    // ranking starts. Teams that are out do not set it.
    if (!best || penalties < *best) best = penalties;
  }
  // The name decides the order of equal keys but not the place.
  const auto ranked = rank_by_key(
      std::move(items), [&](const TeamItem& item) { return team_key(best, item.totals); },
      [](const TeamItem& a, const TeamItem& b) { return compare_names_plain(a.name(), b.name()); },
      false);

  std::vector<RankedTeam> result;
  for (const auto& [item, place] : ranked) result.push_back({place, item.totals});
  // An out team is listed even when has_result is false, with its totals but no place.
  for (const TeamRow* row : sorted_out_rows(rows)) {
    result.push_back({std::nullopt, team_driving_totals(row->id, row->members)});
  }
  return result;
}

std::vector<RankedId> rank_driving_phase(const std::vector<DrivingPhaseRow>& rows,
                                         bool higher_is_better) {
  std::vector<PhaseItem> items;
  for (const auto& row : rows) {
    if (row.value && !row.out) items.push_back({&row, field_result_key(row, higher_is_better)});
  }
  const auto ranked = rank_by_key(
      std::move(items), [](const PhaseItem& item) -> const ListKey& { return item.key; },
      no_last_key, true);

  std::vector<RankedId> result;
  for (const auto& [item, place] : ranked) result.push_back({item.row->id, place});
  for (const DrivingPhaseRow* row : sorted_out_rows(rows))
    result.push_back({row->id, std::nullopt});
  return result;
}

// Each returned value keeps a pointer to its row, so rows must outlive the result.
std::vector<CrossRowValues> rank_cross(const std::vector<CrossRow>& rows, const Decimal& reference,
                                       bool ideal_time_penalties) {
  std::vector<CrossItem> items;
  for (const auto& row : rows) {
    if (row.time && !row.out)
      items.push_back({cross_row_values(row, ideal_time_penalties, reference)});
  }
  auto ranked = rank_by_key(
      std::move(items), [](const CrossItem& item) { return CrossKey{&item.values}; }, no_last_key,
      true);

  std::vector<CrossRowValues> result;
  for (auto& [item, place] : ranked) {
    item.values.place = place;
    result.push_back(std::move(item.values));
  }
  for (const CrossRow* row : sorted_out_rows(rows)) {
    result.push_back(cross_row_values(*row, ideal_time_penalties, reference));
  }
  return result;
}

std::vector<RankedPhaseTotal> rank_phase_classes(const std::vector<PhaseClassRow>& rows) {
  std::vector<PhaseTotalItem> items;
  std::vector<const PhaseClassRow*> out;
  for (const auto& row : rows) {
    const auto& results = row.phase_results;
    // A competitor with no counting phase is dropped entirely, not listed as out.
    if (std::none_of(results.begin(), results.end(), counts)) continue;
    // One counting phase marked out is enough to lose the place, though the total is still
    // returned.
    const bool is_out = std::any_of(results.begin(), results.end(),
                                    [](const PhaseResult& r) { return counts(r) && r.out; });
    if (is_out) {
      out.push_back(&row);
    } else {
      items.push_back({&row, phase_total_key(row)});
    }
  }
  const auto ranked = rank_by_key(
      std::move(items), [](const PhaseTotalItem& item) -> const PhaseTotalKey& { return item.key; },
      no_last_key, true);
  // sorted_out_rows reads a row's own out flag; here being out follows from the phases, so the
  // collected list is sorted directly.
  std::stable_sort(out.begin(), out.end(), [](const PhaseClassRow* a, const PhaseClassRow* b) {
    return compare_names_plain(a->name, b->name);
  });

  std::vector<RankedPhaseTotal> result;
  for (const auto& [item, place] : ranked) result.push_back({item.row->id, place, item.key.total});
  for (const PhaseClassRow* row : out) result.push_back({row->id, std::nullopt, phase_total(*row)});
  return result;
}

}  // namespace corvano::scoring
