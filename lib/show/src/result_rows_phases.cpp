// The rows of a class made of phases (eventing, combined driving): every
// phase is ranked, each competitor's place in it becomes a cell, and the
// cells with the class's facts make the competitor's row.

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/collections.hpp"
#include "corvano/show/result_fields.hpp"
#include "result_rows.hpp"

namespace corvano::show::rows {

namespace {

// A competitor in one phase: its gap to the ideal time, what the phase adds
// to its total, and whether it is out there.
struct PhaseCell {
  std::optional<Decimal> gap;
  Decimal value;
  bool out = false;
};

using Places = std::vector<std::optional<PhaseCell>>;

scoring::PhaseResult phase_result(const std::optional<PhaseCell>& place) {
  scoring::PhaseResult result;
  if (!place) return result;
  result.state = place->gap ? 1 : 0;
  result.first = place->gap.value_or(Decimal());
  result.second = place->value;
  result.out = place->out;
  return result;
}

std::optional<scoring::PhaseSummary>* summary_slot(scoring::PhaseSummaries& summaries,
                                                   PhaseKind kind) {
  switch (kind) {
    case PhaseKind::Dressage:
      return &summaries.dressage;
    case PhaseKind::Jumping:
      return &summaries.jumping;
    case PhaseKind::Cross:
      return &summaries.cross;
    case PhaseKind::Marathon:
      return &summaries.marathon;
    case PhaseKind::Derby:
      return &summaries.derby;
    default:
      return nullptr;
  }
}

// Each out competitor of a phase gets the phase's substitute value.
void substitute_out_cells(std::map<std::string, Places>& cells, std::size_t index,
                          const Decimal& substitute, std::set<std::string>& substituted) {
  for (auto& [id, places] : cells) {
    auto& place = places[index];
    if (place && place->out) {
      place = PhaseCell{std::nullopt, substitute, false};
      substituted.insert(id);
    }
  }
}

}  // namespace

std::optional<Decimal> phase_value(const ShowState& state, const std::string& phase_id,
                                   PhaseKind kind, const RankedRow& row) {
  std::optional<Decimal> base = row.faults;
  if (kind == PhaseKind::Dressage && row.percentage) {
    base = base::round_half_away(Decimal(100) - *row.percentage, 2);
  }
  if (!base) return std::nullopt;
  return *base + jury_penalty_of(state, phase_id, row.id);
}

RankingInput collect_phase_rows(const ShowState& state, const Class& cls) {
  const bool eventing = class_published_record(state, cls);
  const bool by_rank_points = class_phase_kinds(state, cls);
  const std::size_t phase_count = cls.phases.size();
  std::vector<bool> final_phases(phase_count, false);
  std::map<std::string, Places> cells;
  std::map<std::string, scoring::PhaseSummaries> summaries;
  std::set<std::string> substituted;

  for (std::size_t i = 0; i < phase_count; ++i) {
    const auto phase = state.classes.find(cls.phases[i]);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    const PhaseKind kind = phase->second.phase->kind;
    final_phases[i] = phase_outs_missing_values(state, phase->second);
    // A phase that cannot be ranked yet (a cross without its ideal time, a
    // dressage phase without a programme) adds nothing: its own page says
    // why, and the class is ranked over the phases that can be.
    RankedClass ranking;
    try {
      ranking = rank_class_results(state, phase->first);
    } catch (const base::Failure&) {
      continue;
    }
    for (const RankedRow& row : ranking.rows) {
      if (row.team) continue;
      std::optional<PhaseCell> cell;
      if (!row.rank) {
        cell = PhaseCell{std::nullopt, Decimal(), true};
      } else if (const auto value = phase_value(state, phase->first, kind, row)) {
        if (auto* slot = summary_slot(summaries[row.id], kind)) {
          *slot = scoring::PhaseSummary{row.ideal_time_gap, *value, row.time};
        }
        cell = PhaseCell{row.ideal_time_gap,
                         by_rank_points ? Decimal(static_cast<std::int64_t>(*row.rank)) : *value,
                         false};
      } else if (by_rank_points) {
        cell = PhaseCell{row.ideal_time_gap, Decimal(static_cast<std::int64_t>(*row.rank)), false};
      }
      if (!cell) continue;
      Places& places = cells.try_emplace(row.id, Places(phase_count)).first->second;
      places[i] = std::move(cell);
    }
    if (const auto substitute = phase_substitute_value(state, cls, phase->first, ranking)) {
      substitute_out_cells(cells, i, *substitute, substituted);
    }
  }

  const std::vector<PhaseKind> kinds = phase_kinds_of_classes(cls.phases, state.classes);
  const scoring::DrivingCombination combination = class_driving_phase_check(state, cls);

  const Class* dressage_phase = nullptr;
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase != state.classes.end() && phase->second.phase &&
        phase->second.phase->kind == PhaseKind::Dressage) {
      dressage_phase = &phase->second;
      break;
    }
  }

  scoring::PhaseClassContext context;
  context.driving_combination = combination;
  context.eventing = eventing;
  context.finals_mask = final_phases;
  context.has_dressage = std::ranges::find(kinds, PhaseKind::Dressage) != kinds.end();
  context.has_jumping = std::ranges::find(kinds, PhaseKind::Jumping) != kinds.end();
  context.has_cross = std::ranges::find(kinds, PhaseKind::Cross) != kinds.end();

  RankingInput::PhaseClasses input;
  for (const auto& [id, places] : cells) {
    scoring::PhaseClassCompetitor competitor;
    competitor.id = id;
    const auto entry_id = entry_id_of_text(id);
    if (const Entry* entry = entry_id ? state_entry(state, *entry_id) : nullptr) {
      competitor.horse = horse_name(state, *entry).value_or("");
    }
    for (const auto& place : places) competitor.phase_results.push_back(phase_result(place));
    if (const auto found = summaries.find(id); found != summaries.end()) {
      competitor.summaries = found->second;
    }
    if (combination == scoring::DrivingCombination::other && dressage_phase != nullptr &&
        entry_id) {
      competitor.driven_dressage_value = driven_movements_score(state, *dressage_phase, *entry_id);
    }
    competitor.marked = substituted.contains(id);
    input.rows.push_back(scoring::phase_class_rank_row(competitor, context));
  }
  return RankingInput{std::move(input)};
}

}  // namespace corvano::show::rows

namespace corvano::show {

std::optional<Decimal> phase_substitute_value(const ShowState& state, const Class& parent,
                                              const std::string& phase_id,
                                              const RankedClass& ranking) {
  if (class_driving_phase_check(state, parent) !=
      scoring::DrivingCombination::dressage_marathon_cones) {
    return std::nullopt;
  }
  const auto phase = state.classes.find(phase_id);
  if (phase == state.classes.end() || !phase->second.phase) return std::nullopt;
  Decimal worst;
  for (const RankedRow& row : ranking.rows) {
    if (row.team || !row.rank) continue;
    const auto value = rows::phase_value(state, phase_id, phase->second.phase->kind, row);
    if (value && *value > worst) worst = *value;
  }
  return scoring::cones_substitute_value(worst);
}

std::optional<OutReason> overall_out_reason(const ShowState& state, const Class& parent,
                                            std::uint64_t entry_id) {
  const std::string competitor = std::to_string(entry_id);
  for (const std::string& id : parent.phases) {
    const auto phase = state.classes.find(id);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    RankedClass ranking;
    try {
      ranking = rank_class_results(state, id);
    } catch (const base::Failure&) {
      // Ranked without this phase: none of its values counts.
    }
    const auto row = std::ranges::find_if(
        ranking.rows, [&](const RankedRow& r) { return !r.team && r.id == competitor; });
    if (row != ranking.rows.end() && row->rank) continue;
    const auto out = phase_out_reason(state, phase->second, entry_id, row != ranking.rows.end());
    if (out && out->name) return out;
  }
  return std::nullopt;
}

namespace {

// A driving phase judged in fields, whose fields its kind and settings
// give, holds results but shows no result fields. A multitest is judged on
// sheets; a class whose results are by its scoring table takes its fields
// from the table, and without the table's definition it still ranks (a
// cross by its ideal time).
bool results_without_fields(const ShowState& state, const Class& phase) {
  if (results_by_scoring_table(phase) || phase.phase->kind == PhaseKind::Multitest) return false;
  if (!class_has_result_records(state, phase.id)) return false;
  return visible_result_fields(state, phase).empty();
}

}  // namespace

std::optional<std::string> overall_phase_failure(const ShowState& state, const Class& cls) {
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    // A phase nobody has a result in adds nothing yet, ranked or not.
    if (!class_has_results(state, id)) continue;
    const auto waits = [&](std::string_view why) {
      return fmt::format(
          "the overall result is not printed, sent or finalised while class {} {} does not "
          "count: {}",
          phase->second.number, phase_kind_name(phase->second.phase->kind), why);
    };
    try {
      rank_class_results(state, id);
    } catch (const base::Failure& failure) {
      return waits(failure.message());
    }
    // Results typed into fields that the phase no longer shows are neither
    // seen nor ranked there (its ranking places nobody): the overall would
    // count without them.
    if (results_without_fields(state, phase->second))
      return waits("it holds results but shows no result fields");
  }
  return std::nullopt;
}

std::string unranked_results_refusal(const Class& cls, std::string_view failure) {
  if (cls.phase) {
    return fmt::format(
        "the results of class {} {} are not printed, sent or finalised while it cannot be ranked: "
        "{}",
        cls.number, phase_kind_name(cls.phase->kind), failure);
  }
  return fmt::format(
      "the results of class {} are not printed, sent or finalised while it cannot be ranked: {}",
      cls.number, failure);
}

std::optional<std::string> ranked_class_ranking_refusal(const ShowState& state, const Class& cls) {
  // A class made of phases goes nowhere while a phase with results is left
  // out of its total: it would be ranked as if that phase did not exist.
  if (!cls.phases.empty()) return overall_phase_failure(state, cls);
  return std::nullopt;
}

std::optional<std::string> class_ranking_refusal(const ShowState& state, const Class& cls) {
  if (auto missing = ranked_class_ranking_refusal(state, cls)) return missing;
  try {
    rank_class_results(state, cls.id);
  } catch (const base::Failure& failure) {
    return unranked_results_refusal(cls, failure.message());
  }
  return std::nullopt;
}

}  // namespace corvano::show
