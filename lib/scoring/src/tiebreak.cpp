/*
 * Prepares competitors for rank_phase_classes and gathers some related totals and pairs.
 * phase_class_rank_row copies a competitor's phase results, marks missing finals as out and
 * attaches the tie-break list that suits the class. The lists run from the most to the least
 * important key, and a smaller key ranks first. An absent value is replaced by
 * missing_tie_break_key, so the lists of one class keep the same length and order.
 */
#include "corvano/scoring/tiebreak.hpp"

namespace corvano::scoring {

namespace {

Decimal penalties_of(const std::optional<PhaseSummary>& summary) {
  return summary ? summary->penalties : missing_tie_break_key();
}

Decimal optional_key(const std::optional<Decimal>& value) {
  return value ? *value : missing_tie_break_key();
}

std::vector<TieBreak> driving_list(const PhaseClassCompetitor& competitor,
                                   DrivingCombination combination) {
  const auto& s = competitor.summaries;
  switch (combination) {
    case DrivingCombination::dressage_marathon_cones:
      return {{"marathon penalties", penalties_of(s.marathon)},
              {"dressage penalties", penalties_of(s.dressage)}};
    case DrivingCombination::dressage_derby:
      return {{"derby penalties", penalties_of(s.derby)},
              {"dressage penalties", penalties_of(s.dressage)}};
    case DrivingCombination::other: {
      // More driven dressage points rank first.
      const auto& value = competitor.driven_dressage_value;
      // The value is negated because smaller keys rank first: 24 points become -24, ahead of -20.
      return {
          {"dressage penalties", penalties_of(s.dressage)},
          {"driven dressage movements, the most first", value ? -*value : missing_tie_break_key()}};
    }
    case DrivingCombination::none:
      break;
  }
  return {};
}

// The class decides which keys apply, not what this competitor has ridden. A class with only one
// of the three phases gets an empty list.
std::vector<TieBreak> eventing_list(const PhaseSummaries& s, const PhaseClassContext& context) {
  const bool d = context.has_dressage;
  const bool j = context.has_jumping;
  const bool x = context.has_cross;
  const TieBreak cross{"cross penalties", penalties_of(s.cross)};
  const TieBreak dressage{"dressage penalties", penalties_of(s.dressage)};
  if (j && x && !d) return {cross};
  if (d && x && !j) return {cross, dressage};
  if (d && j && !x) return {dressage};
  if (d && j && x) {
    // A jumping time of zero counts as missing.
    std::optional<Decimal> jumping_time;
    if (s.jumping && s.jumping->time && !s.jumping->time->is_zero()) jumping_time = s.jumping->time;
    return {cross,
            {"cross gap to the ideal time", optional_key(s.cross ? s.cross->gap : std::nullopt)},
            dressage,
            {"jumping time", optional_key(jumping_time)}};
  }
  return {};
}

}  // namespace

void count_missing_final_values_out(std::vector<PhaseResult>& results,
                                    const std::vector<bool>& finals) {
  // Results beyond the end of the mask stay as they are.
  const std::size_t counted = std::min(finals.size(), results.size());
  for (std::size_t i = 0; i < counted; ++i) {
    PhaseResult& result = results[i];
    if (finals[i] && result.state == kPhaseWithoutValue) {
      // rank_phase_classes heeds the out flag only on a result that counts, so the state is
      // changed together with it. The zero adds nothing to the total.
      result.state = 0;
      result.second = Decimal();
      result.out = true;
      result.not_started = true;
    }
  }
}

PhaseClassRow phase_class_rank_row(const PhaseClassCompetitor& competitor,
                                   const PhaseClassContext& context) {
  PhaseClassRow row;
  row.id = competitor.id;
  // rank_phase_classes orders ties by this name, so by the horse.
  row.name = competitor.horse;
  row.phase_results = competitor.phase_results;
  row.mark = competitor.marked;
  // This changes the row's own copy, so it must come after phase_results is assigned, and the
  // competitor stays as it was.
  count_missing_final_values_out(row.phase_results, context.finals_mask);
  // A class that is neither eventing nor a driving combination leaves tie_breaks unset, and
  // phase_total_key then falls back to the phase results.
  if (context.eventing) {
    row.tie_breaks = eventing_list(competitor.summaries, context);
  } else if (context.driving_combination != DrivingCombination::none) {
    row.tie_breaks = driving_list(competitor, context.driving_combination);
  }
  return row;
}

std::vector<Decimal> driven_movements_totals(const std::vector<const Marks*>& sheets,
                                             const std::vector<std::string>& movement_numbers) {
  std::vector<Decimal> totals;
  for (const Marks* marks : sheets) {
    // A skipped sheet leaves no gap, so the totals need not line up with sheets. A filled sheet
    // with none of the movements still gives a total of 0.
    if (marks == nullptr || marks->empty()) continue;
    Decimal sum;
    for (const auto& number : movement_numbers) {
      if (const auto mark = marks->find(number); mark != marks->end()) sum += mark->second;
    }
    totals.push_back(sum);
  }
  return totals;
}

std::vector<std::pair<std::string, std::string>> member_team_pairs(
    const std::vector<TeamMembers>& rows) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& row : rows) {
    // A member listed in two teams gives two pairs.
    for (const std::uint64_t member : row.members)
      pairs.emplace_back(std::to_string(member), row.key);
  }
  return pairs;
}

}  // namespace corvano::scoring
