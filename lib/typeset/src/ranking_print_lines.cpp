// The lines of the ranking print's tables: a phase of a driving class, an
// ordinary class (dressage judges or the visible result fields) and a class
// made of phases. Every line names its competitor from the show's entry when
// the view line's id is one, else from the view's own texts.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/scoring/jumping.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/result_rows_driving.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/ranking_print.hpp"
#include "corvano/views/small_views.hpp"
#include "joined.hpp"

namespace corvano::typeset {

namespace {

using base::Decimal;
using nlohmann::json;
using Values = std::map<std::string, Decimal>;

// An empty map that outlives all callers, so a line without a stored result can point at it and be
// read like any other.
const Values kNoValues;
// The stored value that counted_values replaces with the line's own faults, or removes, when the
// class is a cross.
constexpr const char* kFirstPenalties = "strafpunkte_initial_1";

// The entry a view line names, with its stored result values.
struct LineEntry {
  // Null when the line's id is no entry id or names an entry the show does not hold; the view's
  // own texts then stand.
  const show::Entry* entry = nullptr;
  // Never null, so the cell writers dereference it without a check; a name that is looked up in
  // the empty map is simply absent.
  const Values* values = &kNoValues;
};

// The pointers lead into the maps of `state`, which must stay alive and unchanged while the result
// is in use.
LineEntry line_entry(const show::ShowState& state, const std::string& class_id,
                     const std::string& id) {
  LineEntry out;
  const std::optional<std::uint64_t> number = show::entry_id_of_text(id);
  if (!number) return out;
  if (const auto entry = state.entries.find(*number); entry != state.entries.end()) {
    out.entry = &entry->second;
  }
  // This lookup does not depend on the entry being found: values can be set while `entry` is null,
  // a case class_ranking_lines resets.
  const auto result = state.results.find(show::ResultKey{class_id, *number});
  if (result != state.results.end()) out.values = &result->second.values;
  return out;
}

std::optional<Decimal> value_of(const Values& values, const std::string& name) {
  return show::result_value(values, name);
}

// Null both for an entry without a horse and for a horse id that the show does not hold;
// named_line hands either on as "no horse record".
const show::Horse* horse_of(const show::ShowState& state, const show::Entry& entry) {
  if (!entry.horse) return nullptr;
  const auto found = state.horses.find(*entry.horse);
  return found == state.horses.end() ? nullptr : &found->second;
}

// "rider", "rider_sub", "horse", "horse_sub", "rank", "placed", "team" of a
// ranking view line; a driving phase's turnout of two or more horses names
// them instead of the horse lines.
json named_line(const show::ShowState& state, const views::RankingLine& line,
                const show::Entry* entry, std::optional<show::PhaseKind> phase, Language language) {
  // The keys match those ranking_print_lines writes, so both kinds of line have the same shape;
  // "cells" is added by the caller. An unranked line carries a null rank, not a zero.
  json out{{"rank", line.rank ? json(*line.rank) : json(nullptr)},
           {"placed", line.placed},
           {"team", line.team},
           {"rider", line.rider},
           {"rider_sub", ""},
           {"horse", line.horse},
           {"horse_sub", ""}};
  if (entry == nullptr) return out;
  out["rider"] = name_with_category_mark(state, *entry, line.rider);
  const RiderNameParts parts = rider_name_parts(state, *entry);
  out["rider_sub"] = joined({parts.town, parts.club}, " · ");
  std::vector<std::string> turnout;
  // Only the driving lines pass a phase. Records without a textual name are skipped, so a pair
  // with one unnamed horse counts as one name and falls back to the horse lines below.
  if (phase) {
    for (const json* record : show::horses_on_entry_for_phase(*entry, *phase)) {
      const auto name = record->find("pferdename");
      if (name != record->end() && name->is_string()) turnout.push_back(name->get<std::string>());
    }
  }
  if (turnout.size() >= 2) {
    std::string names;
    // Three names A, B and C give "A · B · C"; "horse" itself keeps the view's text.
    for (std::size_t i = 0; i < turnout.size(); ++i) names += (i == 0 ? "" : " · ") + turnout[i];
    out["horse_sub"] = std::move(names);
  } else {
    out["horse_sub"] = print_horse_lines(*entry, horse_of(state, *entry), false, language);
  }
  return out;
}

// 1 + the ranked lines whose mark for the judge is lower.
std::size_t mark_rank(const views::RankingView& view, const std::string& letter,
                      const Decimal& mark) {
  std::size_t rank = 1;
  for (const views::RankingLine& other : view.lines) {
    // Only the counted lines must be ranked, not the one asking: with ranked marks 40, 45, 45 and
    // 50 the ranks are 1, 2, 2 and 4, and an unranked line with 42 reads 2 without moving the
    // others.
    if (!other.rank) continue;
    const auto found = other.judges.find(letter);
    if (found != other.judges.end() && found->second < mark) ++rank;
  }
  return rank;
}

// Cells are positional, so a missing value is written as a blank, not left out; otherwise later
// values would slide under the wrong heading. The caller appends the phase's total after these
// cells.
void push_phase_cells(json& cells, const show::ShowState& state, const show::Class& cls,
                      const views::RankingView& view, const views::RankingLine& line,
                      const LineEntry& competitor, const DrivingPhaseColumns& columns) {
  const Values& values = *competitor.values;
  switch (columns.kind) {
    case show::PhaseKind::Dressage:
      for (const std::string& letter : columns.judge_letters) {
        const auto mark = line.judges.find(letter);
        if (mark == line.judges.end()) {
          cells.push_back("");
          continue;
        }
        cells.push_back(
            base::fill("{} ({})", two_places(mark->second), mark_rank(view, letter, mark->second)));
      }
      return;
    case show::PhaseKind::Marathon:
      // Each score as it enters the total, unrounded, so that the line adds
      // up to the total.
      if (const auto scores = show::marathon_phase_scores(state, cls, values, columns.obstacles)) {
        for (const Decimal& score : *scores) cells.push_back(format_score_value(score));
      } else {
        // One blank per obstacle and two more: six obstacles give eight blanks, which keeps the
        // total in its column.
        for (std::uint32_t i = 0; i < columns.obstacles + 2; ++i) cells.push_back("");
      }
      return;
    case show::PhaseKind::Cones: {
      std::vector<show::ConesRoundFigures> rounds;
      if (competitor.entry != nullptr) {
        // A failure in working out one competitor's rounds blanks only that line's round cells;
        // the rest of the table still prints. Exceptions of other types pass through.
        try {
          rounds = show::driving_round_results(state, cls, *competitor.entry, values);
        } catch (const base::Failure&) {
          rounds.clear();
        }
      }
      // Rounds are found by number, not by position, so a missing first round leaves its own pair
      // blank and the second stays in place. Two rounds make four cells, and the line's time below
      // is the fifth.
      for (std::uint32_t round = 1; round <= columns.rounds; ++round) {
        const auto found = std::ranges::find(rounds, round, &show::ConesRoundFigures::round);
        if (found == rounds.end()) {
          cells.push_back("");
          cells.push_back("");
          continue;
        }
        cells.push_back(two_places(found->penalties));
        cells.push_back(two_places(found->time));
      }
      cells.push_back(two_places(line.time));
      return;
    }
    case show::PhaseKind::Derby:
      cells.push_back(two_places(value_of(values, "zeit")));
      cells.push_back(format_score_value(value_of(values, "abwuerfe")));
      cells.push_back(format_score_value(value_of(values, "uebrige")));
      return;
    case show::PhaseKind::Open:
      cells.push_back(two_places(value_of(values, "sekunden")));
      // The second cell exists only with `open_points`, so the table's headings must follow the
      // same flag.
      if (columns.open_points) cells.push_back(format_score_value(value_of(values, "punkte")));
      return;
    case show::PhaseKind::Multitest: {
      // Without the multitest view no judge cells are written at all, since the judges that set
      // their number come from that view.
      if (columns.multitest == nullptr) return;
      // The row's entry number is compared as decimal text, so entry 17 matches only a line whose
      // id reads exactly "17".
      const auto found = std::ranges::find_if(columns.multitest->lines, [&](const auto& row) {
        return std::to_string(row.entry) == line.id;
      });
      // Going through the view's judges, not the row's totals, gives one cell per judge in a fixed
      // order, blank where the row or that judge's total is missing.
      for (const views::JudgeView& judge : columns.multitest->judges) {
        if (found == columns.multitest->lines.end()) {
          cells.push_back("");
          continue;
        }
        const auto total = found->totals.find(judge.assignment);
        cells.push_back(total == found->totals.end() ? "" : two_places(total->second));
      }
      return;
    }
    case show::PhaseKind::Presentation:
      for (const char* name : {"note_1", "note_2", "note_3"}) {
        cells.push_back(format_score_value(value_of(values, name)));
      }
      return;
    // These kinds add no cells of their own; the line shows only the total that the caller
    // appends.
    case show::PhaseKind::Jumping:
    case show::PhaseKind::Cross:
      return;
  }
}

// The judge's own rank of a percentage among the lines like this one.
std::size_t judge_rank(const std::vector<views::RankingLine>& lines, const views::RankingLine& line,
                       const std::string& letter, const Decimal& percentage, bool team_lines) {
  // A higher percentage is better here, the reverse of mark_rank: 70, 68.5, 68.5 and 65 rank 1, 2,
  // 2 and 4.
  std::size_t rank = 1;
  for (const views::RankingLine& other : lines) {
    // Team lines are compared only with team lines and single lines only with single lines; a line
    // that is out pushes nobody down.
    if (other.team != line.team || other.out) continue;
    // Unranked lines count only when single lines are compared in a table with team lines; in
    // every other case a line needs a rank to count.
    if (!other.rank && !(team_lines && !line.team)) continue;
    const auto found = other.judge_percentages.find(letter);
    if (found != other.judge_percentages.end() && found->second > percentage) ++rank;
  }
  return rank;
}

void push_dressage_cells(json& cells, const std::vector<views::RankingLine>& lines,
                         const views::RankingLine& line, const std::string& out_text, bool is_out,
                         const ClassRankingColumns& columns) {
  for (const std::string& letter : columns.judge_letters) {
    const auto mark = line.judges.find(letter);
    // Mark and percentage are looked up separately: either may be missing, and a percentage
    // without a mark still stands on the second line of the cell.
    std::string cell = mark == line.judges.end() ? std::string() : format_score_value(mark->second);
    const auto percentage = line.judge_percentages.find(letter);
    if (percentage != line.judge_percentages.end()) {
      cell += "\n" + two_places(percentage->second) + " %";
      // This mirrors the filter in judge_rank, so a line gets a judge's rank only if it would
      // itself be counted there. A percentage of 68.17 ranked second reads "68.17 % (2)",
      // otherwise just "68.17 %".
      const bool unranked =
          !columns.by_judge || line.out || (!line.rank && (!columns.team_lines || line.team));
      if (!unranked) {
        cell += base::fill(" ({})",
                           judge_rank(lines, line, letter, percentage->second, columns.team_lines));
      }
    }
    cells.push_back(std::move(cell));
  }
  if (columns.show_parts) {
    // `is_out` comes from the show's entry, while the judge ranks above go by the view's
    // `line.out`. An out line keeps its judge cells; its parts are blanked and the reason takes
    // the place of the final percentage.
    cells.push_back(is_out ? "" : two_places(line.part_a));
    cells.push_back(is_out ? "" : two_places(line.part_b));
  }
  cells.push_back(is_out ? out_text : two_places(line.percentage));
}

// The values of the line's result as the ranking counts them: the cross's
// penalties are the line's, the first round's carry the time penalty of the
// class's maximum time. Copied only when they differ from the stored ones.
const Values& counted_values(const show::Class* cls, const views::RankingLine& line,
                             const Values& stored, bool cross, Values& copy) {
  if (cross) {
    copy = stored;
    // The line's faults win over the stored penalties. When the line has none, the stored value is
    // removed so that its cell prints blank instead of a figure the ranking did not count.
    if (line.faults) {
      copy[kFirstPenalties] = *line.faults;
    } else {
      copy.erase(kFirstPenalties);
    }
    return copy;
  }
  // Without the class there is no maximum time to apply, so the stored values stand.
  if (cls == nullptr) return stored;
  const std::optional<Decimal>& max_time = cls->options.max_time;
  const bool penalties = cls->options.max_time_penalties;
  if (!scoring::jumping_initial_time_penalty(stored, max_time, penalties)) return stored;
  copy = scoring::jumping_initial_round_values(stored, max_time, penalties);
  return copy;
}

void push_field_cells(json& cells, const show::Class* cls, const views::RankingLine& line,
                      const LineEntry& competitor, const std::string& out_text, bool is_out,
                      const ClassRankingColumns& columns) {
  const std::size_t n = columns.visible_fields.size();
  // The reason takes the first column and blanks fill the rest: four fields give the text and
  // three blanks. Even with no visible fields one cell is written.
  if (is_out) {
    cells.push_back(out_text);
    for (std::size_t i = 1; i < n; ++i) cells.push_back("");
    return;
  }
  // A team has no stored fields of its own to show, so its faults and time go into the last two
  // columns: five fields give three blanks, then the two figures. Counting up from 2 also avoids
  // an unsigned `n - 2` wrapping for short lists.
  if (line.team) {
    for (std::size_t i = 2; i < n; ++i) cells.push_back("");
    cells.push_back(format_score_value(line.faults));
    cells.push_back(show::time_text(line.time, columns.scales));
    return;
  }
  // counted_values may return a reference to this map, so it must live until the loop below has
  // read the last field.
  Values copy;
  const Values& values = competitor.entry == nullptr
                             ? kNoValues
                             : counted_values(cls, line, *competitor.values, columns.cross, copy);
  for (const std::string& name : columns.visible_fields) {
    const auto value = value_of(values, name);
    if (!value) {
      cells.push_back("");
    } else if (name.size() > 3 && name.starts_with("zeit")) {
      // A cross's time reads in minutes and seconds, as its ideal time.
      cells.push_back(show::time_text(value, columns.scales));
    } else {
      cells.push_back(format_score_value(value));
    }
  }
}

}  // namespace

// Writes one object per view line, in the view's order. The cells are those of the phase followed
// by one closing cell, the total or the reason for being out.
json driving_phase_ranking_lines(const show::ShowState& state, const show::Class& cls,
                                 const views::RankingView& view, const DrivingPhaseColumns& columns,
                                 Language language) {
  json out = json::array();
  for (const views::RankingLine& line : view.lines) {
    const LineEntry competitor = line_entry(state, cls.id, line.id);
    std::optional<show::OutReason> reason;
    // Only an entry can have a reason for being out, so a line known just by the view's texts
    // closes with its faults.
    if (competitor.entry != nullptr) {
      reason = show::entry_out_reason(state, cls.id, competitor.entry->id);
    }
    json cells = json::array();
    push_phase_cells(cells, state, cls, view, line, competitor, columns);
    // The reason replaces the total alone; the phase cells before it still show what was recorded.
    cells.push_back(reason ? out_reason_text(*reason, language) : two_places(line.faults));
    json printed = named_line(state, line, competitor.entry, columns.kind, language);
    printed["cells"] = std::move(cells);
    out.push_back(std::move(printed));
  }
  return out;
}

json class_ranking_lines(const show::ShowState& state, const std::string& class_id,
                         const std::vector<views::RankingLine>& lines,
                         const ClassRankingColumns& columns, Language language) {
  const auto found = state.classes.find(class_id);
  // Null for an unknown class id; the field cells are then written from the stored values without
  // a time penalty.
  const show::Class* cls = found == state.classes.end() ? nullptr : &found->second;
  json out = json::array();
  for (const views::RankingLine& line : lines) {
    LineEntry competitor = line_entry(state, class_id, line.id);
    std::optional<show::OutReason> reason;
    if (competitor.entry == nullptr) {
      // Drops values stored under the id of an entry the show no longer finds, so such a line is
      // printed from the view alone.
      competitor.values = &kNoValues;
    } else {
      reason = show::entry_out_reason(state, class_id, competitor.entry->id);
    }
    const std::string out_text = reason ? out_reason_text(*reason, language) : "";
    json cells = json::array();
    if (columns.dressage) {
      // The whole list goes along because each judge's rank is worked out against the other lines.
      push_dressage_cells(cells, lines, line, out_text, reason.has_value(), columns);
    } else {
      push_field_cells(cells, cls, line, competitor, out_text, reason.has_value(), columns);
    }
    // No phase is passed, so the horse lines are printed even for an entry with several horses.
    json printed = named_line(state, line, competitor.entry, std::nullopt, language);
    printed["cells"] = std::move(cells);
    out.push_back(std::move(printed));
  }
  return out;
}

// Unlike the other two tables, this one reads no show state: names, club and reasons come from the
// view lines. Each line has one cell per phase and a last one for the total.
json ranking_print_lines(const std::vector<views::OverallLine>& lines,
                         const std::vector<show::ValueScales>& cell_scales,
                         const show::ValueScales& scales, Language language) {
  const std::string out_word =
      print_word("éliminé / abandon", "ausgeschieden / aufgegeben", language);
  const std::string rank_word = print_word("Rang", "Rang", language);
  const std::string jury_word = print_word("pénalité du jury", "Strafpunkte der Jury", language);
  // An out line or cell without a recorded reason falls back to the general wording.
  const auto out_text = [&](const std::optional<std::string>& reason) {
    return reason ? reason_text_for_print(*reason, language) : out_word;
  };
  // What a phase counts as the phase's own ranking writes it; the total in
  // the class's scales: penalties with two decimals, rank points whole.
  const auto counted = [&](const std::optional<Decimal>& value, std::size_t phase) {
    // `cell_scales` runs parallel to a line's cells; a phase past its end is written in the
    // class's scales instead of reading out of range.
    return show::total_text(value, phase < cell_scales.size() ? cell_scales[phase] : scales);
  };
  json out = json::array();
  for (const views::OverallLine& line : lines) {
    json cells = json::array();
    for (std::size_t at = 0; at < line.cells.size(); ++at) {
      const views::OverallCell& cell = line.cells[at];
      // The lines of the overall panel's cell: what the phase counts (out
      // of a phase of a full driving event, the competitor still counts a
      // substitute value there, printed so that the columns add up to the
      // total); below it the phase's own result and its rank there; and the
      // jury penalty that the value holds, named.
      std::vector<std::string> parts;
      if (cell.out) {
        std::string text = out_text(cell.reason);
        // The counted value follows the reason on the same line, as "reason · value"; the phase's
        // own result and rank are left out for an out cell.
        if (cell.value) text += " · " + counted(cell.value, at);
        parts.push_back(std::move(text));
      } else if (cell.value) {
        parts.push_back(counted(cell.value, at));
        std::string detail = cell.text;
        // The separator is added only after an existing detail: rank 3 gives "detail · Rang 3", or
        // just "Rang 3" when the detail is empty.
        if (cell.rank) {
          if (!detail.empty()) detail += " · ";
          detail += rank_word + " " + std::to_string(*cell.rank);
        }
        parts.push_back(std::move(detail));
      }
      // Stands outside the branches above, so a jury penalty is named for an out cell as well. It
      // is already part of the value and must not be added again.
      if (cell.jury) parts.push_back("+" + format_score_value(cell.jury) + " " + jury_word);
      cells.push_back(joined(parts, "\n"));
    }
    // Being out of the whole class is judged by the line, not by its cells: a competitor out of
    // one phase can still have a total here.
    cells.push_back(line.out ? out_text(line.reason) : show::total_text(line.total, scales));
    std::string rider = line.rider;
    // Start number 12 gives "12 · " before the rider's name.
    if (line.start_number) rider = std::to_string(*line.start_number) + " · " + rider;
    out.push_back(json{{"rank", line.rank ? json(*line.rank) : json(nullptr)},
                       {"placed", line.placed},
                       {"team", line.team},
                       {"rider", std::move(rider)},
                       {"rider_sub", line.club},
                       {"horse", line.horse},
                       {"horse_sub", ""},
                       {"cells", std::move(cells)}});
  }
  return out;
}

}  // namespace corvano::typeset
