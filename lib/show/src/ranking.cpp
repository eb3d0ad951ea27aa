#include "corvano/show/ranking.hpp"

#include <algorithm>
#include <functional>
#include <numeric>
#include <ranges>
#include <string_view>
#include <unordered_map>

#include "corvano/base/failure.hpp"

namespace corvano::show {

namespace {

using scoring::DressageTotals;
using scoring::OptionalPlace;
using scoring::RankedId;

// A pipeline's rows in ranking order, with the team membership they bring.
struct PipelineRows {
  std::vector<RankedRow> rows;
  // (member entry id, team id), in the order the member rows are added.
  std::vector<std::pair<std::string, std::string>> members;
  // Member entry id to the key of the judge that judged it alone.
  std::map<std::string, std::string> member_judges;
};

void set_ranked_row(RankedRow& row, std::string id, OptionalPlace place, bool team,
                    bool placeable) {
  row.id = std::move(id);
  row.rank = place;
  row.computed_rank = place;
  row.team = team;
  row.placeable = placeable;
}

RankedRow ranked_row(std::string id, OptionalPlace place, bool team, bool placeable) {
  RankedRow row;
  set_ranked_row(row, std::move(id), place, team, placeable);
  return row;
}

// --- Dressage

// Totals every row; a sheet that cannot be totalled fails naming its row
// by `named(row)`.
template <typename Named, typename Totalled>
std::vector<DressageTotals> collect_totals(const std::vector<scoring::DressageCompetitor>& rows,
                                           Named&& named, Totalled&& totalled) {
  std::vector<DressageTotals> totals;
  totals.reserve(rows.size());
  for (const auto& row : rows) {
    try {
      totals.push_back(totalled(row));
    } catch (const scoring::DressageError& error) {
      base::fail("{}: {}", named(row), error.message());
    }
  }
  return totals;
}

std::vector<RankedRow> dressage_rows(const std::vector<DressageTotals>& totals, bool team) {
  std::unordered_map<std::string_view, const DressageTotals*> by_id;
  for (const auto& row : totals) by_id.try_emplace(row.id, &row);
  std::vector<RankedRow> rows;
  for (const RankedId& ranked : scoring::dressage_ranking_pipeline(totals)) {
    RankedRow row = ranked_row(ranked.id, ranked.place, team, true);
    if (const auto found = by_id.find(ranked.id); found != by_id.end()) {
      const DressageTotals& source = *found->second;
      row.judges = source.judges;
      row.judge_percentages = source.judge_percentages;
      row.judge_details = source.judge_details;
      row.percentage = source.percentage;
      row.part_a = source.part_a;
      row.part_b = source.part_b;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

PipelineRows rank_input(const RankingInput::Dressage& input, const RankOptions&) {
  const auto judge_count = static_cast<std::uint32_t>(input.judges.size());
  // The secretary knows a starter by start number and name, never by the
  // entry's id.
  const auto starter = [&](const scoring::DressageCompetitor& row) {
    const auto found = input.row_starters.find(row.id);
    return found == input.row_starters.end() ? "entry " + row.id : found->second;
  };
  const auto totals =
      collect_totals(input.rows, starter, [&](const scoring::DressageCompetitor& row) {
        const auto own = input.row_programmes.find(row.id);
        const scoring::DressageProgramme& programme =
            own == input.row_programmes.end() ? input.programme : own->second;
        return input.eventing ? scoring::dressage_eventing_sheet_totals(programme, judge_count, row)
                              : scoring::dressage_sheet_totals(programme, judge_count, row);
      });
  return {dressage_rows(totals, false), {}, {}};
}

PipelineRows rank_input(const RankingInput::DressageTeams& input, const RankOptions&) {
  const auto totals = collect_totals(
      input.rows, [](const scoring::DressageCompetitor& row) { return "team " + row.id; },
      [&](const scoring::DressageCompetitor& row) {
        return scoring::dressage_team_sheet_totals(input.programme, row, input.judges,
                                                   input.team_mode);
      });
  PipelineRows result{dressage_rows(totals, true), {}, {}};
  static constexpr std::string_view kMemberLetters[] = {"H", "C", "M"};
  for (const RankingTeam& team : input.teams) {
    for (std::size_t i = 0; i < team.members.size(); ++i) {
      result.members.emplace_back(team.members[i], team.id);
      if (!input.one_judge_per_member || i >= std::size(kMemberLetters)) continue;
      const auto judge =
          std::ranges::find(input.judges, kMemberLetters[i], &scoring::JudgePosition::letter);
      if (judge != input.judges.end()) {
        result.member_judges.insert_or_assign(team.members[i], judge->id);
      }
    }
  }
  return result;
}

// --- Jumping

bool table_uses_ideal_time(const scoring::JumpingTable& table) {
  return std::ranges::any_of(table.blocks, &scoring::JumpingBlock::idealzeit);
}

// Jumping results as ranked rows: penalties and time, and the distance to
// the ideal time when one applies. Team rows are always placeable.
std::vector<RankedRow> jumping_rows(std::vector<scoring::JumpingResultRow> results, bool team,
                                    const std::optional<Decimal>& ideal_time) {
  std::vector<RankedRow> rows;
  rows.reserve(results.size());
  for (auto& source : results) {
    RankedRow& row = rows.emplace_back();
    set_ranked_row(row, std::move(source.id), source.rank, team, team || source.placeable);
    row.faults = source.penalties;
    row.time = source.time;
    if (source.time && ideal_time) row.ideal_time_gap = (*source.time - *ideal_time).abs();
  }
  return rows;
}

PipelineRows rank_input(const RankingInput::Jumping& input, const RankOptions& options) {
  scoring::JumpingOptions jumping;
  jumping.placed_count = options.placed_count;
  jumping.medal_jump_offs = options.medal_jump_offs;
  if (options.ideal_time && table_uses_ideal_time(input.table)) {
    jumping.ideal_time = options.ideal_time;
  }
  return {jumping_rows(scoring::jumping_rider_results(input.table, input.rows, jumping), false,
                       jumping.ideal_time),
          {},
          {}};
}

PipelineRows rank_input(const RankingInput::JumpingTeams& input, const RankOptions&) {
  PipelineRows result{
      jumping_rows(scoring::jumping_team_results(input.table, input.teams, input.team_count_all),
                   true, std::nullopt),
      {},
      {}};
  // The member-to-team map in member order, then team order: the map's own.
  for (const auto& [member, team] : input.member_teams) result.members.emplace_back(member, team);
  return result;
}

// --- Driving and phases

PipelineRows rank_input(const RankingInput::Cross& input, const RankOptions&) {
  PipelineRows result;
  for (auto& values :
       scoring::rank_cross(input.rows, input.reference, input.ideal_time_penalties)) {
    RankedRow row = ranked_row(std::move(values.id), values.place, false, true);
    row.faults = values.penalties;
    row.ideal_time_gap = values.gap;
    row.time = values.time;
    result.rows.push_back(std::move(row));
  }
  return result;
}

PipelineRows rank_input(const RankingInput::PhaseClasses& input, const RankOptions&) {
  PipelineRows result;
  for (auto& total : scoring::rank_phase_classes(input.rows)) {
    RankedRow row = ranked_row(std::move(total.id), total.place, false, true);
    row.faults = total.total;
    result.rows.push_back(std::move(row));
  }
  return result;
}

PipelineRows rank_input(const RankingInput::ConesTeams& input, const RankOptions&) {
  PipelineRows result;
  for (auto& team : scoring::rank_cones_teams(input.rows)) {
    RankedRow row = ranked_row(std::move(team.totals.id), team.place, true, true);
    row.faults = team.totals.total_penalties;
    row.time = team.totals.total_time;
    result.rows.push_back(std::move(row));
  }
  result.members = input.members;
  return result;
}

PipelineRows rank_input(const RankingInput::DrivingPhase& input, const RankOptions&) {
  std::vector<scoring::DrivingPhaseRow> items;
  items.reserve(input.rows.size());
  std::unordered_map<std::string_view, const DrivingPhaseInputRow*> by_id;
  for (const auto& row : input.rows) {
    items.push_back({row.id, row.name, row.tie_breaks, row.value, row.out});
    by_id.try_emplace(row.id, &row);
  }
  PipelineRows result;
  for (auto& ranked : scoring::rank_driving_phase(items, input.higher_is_better)) {
    RankedRow row = ranked_row(std::move(ranked.id), ranked.place, false, true);
    if (const auto found = by_id.find(row.id); found != by_id.end()) {
      const DrivingPhaseInputRow& source = *found->second;
      row.faults = source.value;
      row.time = source.time;
      row.ideal_time_gap = source.gap;
      row.judges = source.judges;
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

PipelineRows rank_input(const RankingInput::Failed& input, const RankOptions&) {
  throw base::Failure(input.error);
}

std::uint32_t cones_rank_points(OptionalPlace place) {
  if (!place || *place >= 11) return 1;
  if (*place == 1) return 12;
  return 12 - *place;
}

// A one-entry map of the team row's value for the member's judge.
std::map<std::string, Decimal> member_judge_value(const std::map<std::string, Decimal>& team_values,
                                                  const std::string* judge) {
  if (judge == nullptr) return {};
  const auto found = team_values.find(*judge);
  if (found == team_values.end()) return {};
  return {*found};
}

// The hash that repeated ids are found by. An id of one to seven bytes
// (an entry id) is its own hash: its length, then its bytes, so that two
// such ids have the same hash only when they are the same and no hash is
// 0; a longer id has the standard hash.
std::uint64_t id_hash(std::string_view id) {
  if (id.empty() || id.size() > 7) return std::hash<std::string_view>{}(id);
  std::uint64_t packed = id.size();
  for (const char c : id) packed = packed << 8 | static_cast<unsigned char>(c);
  return packed;
}

// No two rows' ids have the same hash (so no two rows the same id), found
// by one pass over an open-addressed table of the hashes; a hash of 0, the
// table's mark of a free slot, counts as a repeat. Each hash starts at the
// slot of its top bits once mixed, since a short id's own low bits are
// close to those of the next ids.
bool hashes_are_distinct(const std::vector<RankedRow>& rows) {
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * rows.size()) ++bits;
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  std::vector<std::uint64_t> slots(mask + 1, 0);
  for (const RankedRow& row : rows) {
    const std::uint64_t hash = id_hash(row.id);
    if (hash == 0) return false;
    for (std::size_t slot = (hash * 0x9E3779B97F4A7C15) >> (64 - bits);; slot = (slot + 1) & mask) {
      if (slots[slot] == hash) return false;
      if (slots[slot] == 0) {
        slots[slot] = hash;
        break;
      }
    }
  }
  return true;
}

// The first row of each row's id (the row itself unless an earlier row has
// the same id); none when the ids are distinct. Distinct ids, as nearly
// always, are told apart by their hashes alone; only rows of equal hashes
// have their ids compared.
std::vector<std::size_t> first_rows_of_repeated_ids(const std::vector<RankedRow>& rows) {
  if (hashes_are_distinct(rows)) return {};
  std::vector<std::pair<std::uint64_t, std::size_t>> hashes;
  hashes.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) hashes.emplace_back(id_hash(rows[i].id), i);
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::size_t> first;
  for (std::size_t start = 0; start < hashes.size();) {
    std::size_t end = start + 1;
    while (end < hashes.size() && hashes[end].first == hashes[start].first) ++end;
    // In a run of equal hashes the rows come in row order.
    for (std::size_t j = start + 1; j < end; ++j) {
      const std::size_t row = hashes[j].second;
      for (std::size_t k = start; k < j; ++k) {
        const std::size_t earlier = hashes[k].second;
        if (rows[earlier].id != rows[row].id) continue;
        if (first.empty()) {
          first.resize(rows.size());
          std::iota(first.begin(), first.end(), std::size_t{0});
        }
        first[row] = first[earlier];
        break;
      }
    }
    start = end;
  }
  return first;
}

// Puts `rows[merged[i].position]` at `i` for every `i`, following each
// cycle of the permutation with one row held aside; `merged` names each
// position exactly once.
void permute_in_place(std::vector<RankedRow>& rows,
                      const std::vector<scoring::MergedPlace>& merged) {
  std::vector<bool> done(rows.size(), false);
  for (std::size_t start = 0; start < rows.size(); ++start) {
    if (done[start]) continue;
    done[start] = true;
    if (merged[start].position == start) continue;
    RankedRow held = std::move(rows[start]);
    std::size_t at = start;
    for (std::size_t from = merged[at].position; from != start; from = merged[at].position) {
      rows[at] = std::move(rows[from]);
      done[from] = true;
      at = from;
    }
    rows[at] = std::move(held);
  }
}

}  // namespace

std::uint64_t placed_competitor_count(const RankedClass& ranked) {
  const bool teams = std::ranges::any_of(ranked.rows, &RankedRow::team);
  PlacedCount placed;
  for (const RankedRow& row : ranked.rows) {
    if (!teams || row.team) placed.add(row);
  }
  return placed.count();
}

std::uint64_t default_placed_count(std::uint64_t starter_count) {
  return (3 * starter_count + 9) / 10;
}

RankedClass rank_class(const RankingInput& input, const RankOptions& options) {
  RankedClass result;
  if (options.placed_count) {
    result.placed_count = *options.placed_count;
  } else if (const auto* jumping = std::get_if<RankingInput::Jumping>(&input.value);
             jumping != nullptr && jumping->table.knock_out) {
    result.placed_count = 8;
  } else {
    result.placed_count = default_placed_count(options.starter_count);
  }

  PipelineRows ranked =
      std::visit([&](const auto& kind) { return rank_input(kind, options); }, input.value);

  // Ranks set by hand, merged into the computed ranks; without any of a
  // competitor in the list the computed ranks stay as they are.
  std::vector<scoring::MergedPlace> merged;
  if (!options.hand_ranks.empty()) {
    std::vector<scoring::RankedIdRef> computed;
    computed.reserve(ranked.rows.size());
    for (const RankedRow& row : ranked.rows) {
      // Set member by member: a pair built aside and copied in would be read
      // back whole from the stores that had just made it.
      scoring::RankedIdRef& ref = computed.emplace_back();
      ref.id = row.id;
      ref.place = row.computed_rank;
    }
    merged = scoring::merge_hand_ranks(computed, options.hand_ranks);
  }
  std::vector<RankedRow>& rows = result.rows;
  const auto set_place = [&](RankedRow& row, OptionalPlace place, bool by_hand) {
    row.rank = place;
    row.manual = by_hand;
    row.placed = row.placeable && row.rank && *row.rank <= result.placed_count;
  };
  // Each merged competitor takes the first row of its id: moved on its last
  // use, copied before. Rows of distinct ids in their computed order stay
  // where they are.
  std::vector<std::size_t> first_row = first_rows_of_repeated_ids(ranked.rows);
  if (merged.empty() && first_row.empty()) {
    rows = std::move(ranked.rows);
    for (RankedRow& row : rows) set_place(row, row.computed_rank, false);
  } else {
    if (merged.empty()) {
      merged.reserve(ranked.rows.size());
      for (std::size_t i = 0; i < ranked.rows.size(); ++i) {
        merged.push_back({i, ranked.rows[i].computed_rank, false});
      }
    }
    if (first_row.empty()) {
      first_row.resize(ranked.rows.size());
      std::iota(first_row.begin(), first_row.end(), std::size_t{0});
    }
    std::vector<std::uint32_t> uses(ranked.rows.size(), 0);
    for (const scoring::MergedPlace& place : merged) ++uses[first_row[place.position]];
    if (merged.size() == ranked.rows.size() &&
        std::ranges::all_of(uses, [](std::uint32_t use) { return use == 1; })) {
      // Each row taken once (distinct ids, as nearly always): the rows are
      // put in their merged order where they stand, so that no second set
      // of rows is written.
      rows = std::move(ranked.rows);
      permute_in_place(rows, merged);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        set_place(rows[i], merged[i].place, merged[i].by_hand);
      }
    } else {
      rows.reserve(merged.size());
      for (const scoring::MergedPlace& place : merged) {
        const std::size_t source = first_row[place.position];
        RankedRow row = --uses[source] == 0 ? std::move(ranked.rows[source]) : ranked.rows[source];
        set_place(row, place.place, place.by_hand);
        rows.push_back(std::move(row));
      }
    }
  }
  rows.reserve(rows.size() + ranked.members.size());

  if (options.youth_final && std::holds_alternative<RankingInput::Dressage>(input.value)) {
    for (RankedRow& row : rows) {
      row.draw =
          row.rank && *row.rank <= 3 && std::ranges::count(rows, row.rank, &RankedRow::rank) > 1;
    }
  }
  if (std::holds_alternative<RankingInput::ConesTeams>(input.value)) {
    for (RankedRow& row : rows) {
      if (row.team) row.rank_points = cones_rank_points(row.rank);
    }
  }

  // The members of each team row, after all other rows: each carries its
  // team's rank and none of the result values, so that whoever adds rows up
  // (combined rankings, uploads) counts the team's place, never a rider's
  // own round. The team ranking's view shows the riders' own results.
  const std::size_t team_rows_end = rows.size();
  for (const auto& [member, team] : ranked.members) {
    const auto team_row = std::find_if(rows.begin(), rows.begin() + team_rows_end,
                                       [&](const RankedRow& r) { return r.team && r.id == team; });
    if (team_row == rows.begin() + team_rows_end) continue;
    const auto judge = ranked.member_judges.find(member);
    const std::string* judge_key = judge == ranked.member_judges.end() ? nullptr : &judge->second;
    RankedRow row;
    row.id = member;
    row.rank = team_row->rank;
    row.computed_rank = team_row->computed_rank;
    row.judges = member_judge_value(team_row->judges, judge_key);
    row.judge_percentages = member_judge_value(team_row->judge_percentages, judge_key);
    row.manual = team_row->manual;
    row.placed = team_row->placed;
    row.placeable = true;
    rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace corvano::show
