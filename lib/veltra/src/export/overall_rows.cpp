// The overall rows of a class made of phases in a written Veltra file: per
// competitor the points, deviations and reasons of each phase under the
// phase's code, the sums of penalty and rank points, and the overall rank.

#include <string>
#include <variant>
#include <vector>

#include "common.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using base::Decimal;
using nlohmann::json;

// A phase of the class: its place in the class's phase list (the place of
// its result in a competitor's row), its class and its code.
struct CountedPhase {
  std::size_t place;
  const show::Class* cls;
  std::string code;
};

bool starts_in(const show::ShowState& state, const std::string& class_id, std::uint64_t entry) {
  const auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return false;
  for (const show::Start& start : list->second)
    if (start.entry == entry) return true;
  return false;
}

}  // namespace

std::vector<json> build_veltra_overall_rows(const show::ShowState& state, const show::Class& cls,
                                            std::uint64_t event_id) {
  std::vector<json> rows;
  show::RankingInput input;
  try {
    input = show::class_result_rows(state, cls.id);
  } catch (const base::Failure&) {
    return rows;
  }
  const auto* phase_rows = std::get_if<show::RankingInput::PhaseClasses>(&input.value);
  if (!phase_rows) return rows;
  const bool by_rank_points = show::class_phase_kinds(state, cls);
  std::vector<show::RankedRow> ranking;
  try {
    ranking = show::rank_class_results(state, cls.id).rows;
  } catch (const base::Failure&) {
    // Written without ranks.
  }

  // A row holds one place per id of the class's phase list; ids that name
  // no phase class are passed over, so each result stays with its phase.
  std::vector<CountedPhase> phases;
  for (std::size_t i = 0; i < cls.phases.size(); ++i) {
    const auto phase = state.classes.find(cls.phases[i]);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    phases.push_back({i, &phase->second, phase_code(phase->second.phase->kind)});
  }

  const std::string event_text = std::to_string(event_id);
  for (const scoring::PhaseClassRow& result : phase_rows->rows) {
    const auto entry = show::entry_id_of_text(result.id);
    if (!entry) continue;
    json reasons = json::object();
    json deviations = json::object();
    json points = json::object();
    json rank_points = json::object();
    json penalties = json::object();
    Decimal rank_sum;
    Decimal penalty_sum;
    json starter = nullptr;
    for (const CountedPhase& phase : phases) {
      if (phase.place >= result.phase_results.size() || phase.code == "pr") continue;
      const scoring::PhaseResult& place = result.phase_results[phase.place];
      if (place.state == scoring::kPhaseWithoutValue) continue;
      if (starter.is_null() && starts_in(state, phase.cls->id, *entry))
        starter = event_text + "_s_" + phase.cls->id + "_" + std::to_string(*entry);
      // A final phase without a value of the competitor counts it out as
      // not started there; it names that reason.
      const auto out = show::phase_out_reason(state, *phase.cls, *entry, !place.not_started);
      reasons[phase.code] = out ? out->code : 0u;
      deviations[phase.code] = place.state == 1 ? decimal_to_value(place.first) : json(0);
      points[phase.code] = 0;
      const Decimal rank_value = by_rank_points ? place.second : Decimal();
      const Decimal penalty_value = by_rank_points ? Decimal() : place.second;
      rank_points[phase.code] = decimal_to_value(rank_value);
      penalties[phase.code] = decimal_to_value(penalty_value);
      rank_sum += rank_value;
      penalty_sum += penalty_value;
    }
    std::uint32_t first_reason = 0;
    for (const auto& [code, reason] : reasons.items())
      if (reason.get<std::uint32_t>() != 0) {
        first_reason = reason.get<std::uint32_t>();
        break;
      }

    json row = json::object();
    row["abweichungen"] = std::move(deviations);
    row["aufgaben"] = std::move(reasons);
    row["details"] = {{"aufgabe", first_reason}};
    row["duplikat"] = false;
    row["id"] = event_text + "_g_" + cls.id + "_" + std::to_string(*entry);
    row["pruefung_id"] = cls.id;
    row["punkte"] = std::move(points);
    row["punkte_total"] = 0;
    row["rangpunkte"] = std::move(rank_points);
    row["rangpunkte_total"] = decimal_to_value(rank_sum);
    row["starter_id"] = std::move(starter);
    row["strafpunkte"] = std::move(penalties);
    row["strafpunkte_total"] = decimal_to_value(base::round_half_away(penalty_sum, 2));
    row["typ"] = "gesamt";
    row["veranstaltung_id"] = event_id;
    for (const show::RankedRow& line : ranking)
      if (!line.team && line.id == result.id) {
        row["rang"] = line.rank.value_or(99u);
        row["klassiert"] = line.placed;
        break;
      }
    const auto by_hand =
        state.ranks.find(show::RankKey{cls.id, show::Competitor{show::Competitor::Entry{*entry}}});
    if (by_hand != state.ranks.end()) row["customRang"] = by_hand->second.rank;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace corvano::veltra
