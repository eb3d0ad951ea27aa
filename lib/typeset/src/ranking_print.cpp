// The ranking print of one or more classes: per class its head, the result
// columns chosen by the kind of class, the lines and a summary of starters
// and placed competitors.

#include "corvano/typeset/ranking_print.hpp"

#include <algorithm>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/print_values.hpp"
#include "print_words.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The positions that occur in the judges' marks of the lines.
std::vector<std::string> marked_positions(const std::vector<views::RankingLine>& lines) {
  // A letter is listed once for every line that carries it; sorted_judge_positions removes the
  // repeats afterwards.
  std::vector<std::string> positions;
  for (const views::RankingLine& line : lines) {
    for (const auto& [letter, mark] : line.judges) positions.push_back(letter);
  }
  return positions;
}

// A children's test has no judge columns; a programme that is not found or
// does not read keeps them.
bool children_programme(const show::ShowState& state, const show::Class& cls) {
  if (!cls.programme) return false;
  const auto found = state.programmes.find(*cls.programme);
  if (found == state.programmes.end()) return false;
  try {
    return show::master_programme_from_json(found->second).kind == show::ProgrammeKind::Children;
  } catch (const base::Failure&) {
    return false;
  }
}

// What each of the three table builders hands back to build_ranking_print. The headings and the
// cells in the lines are made separately, so a column added, dropped or moved in one has to change
// in the other as well. columns starts as an array so that it is never null in the print's data.
struct ClassTable {
  json columns = json::array();
  json lines;
  std::uint64_t starters = 0;
  std::uint64_t placed = 0;
};

// Used for a class made up of phases: one column per phase, then the total. Its failures reach the
// caller unchanged, because build_ranking_print calls it outside its try block.
ClassTable overall_table(const show::ShowState& state, const show::Class& cls, Language language) {
  const views::OverallView view = views::build_overall_view(state, cls.id);
  // No overall result is printed without every phase counted: neither when
  // the class cannot be ranked nor while a phase with results is left out.
  if (view.ranking_error) throw base::Failure(*view.ranking_error);
  if (const auto missing = show::overall_phase_failure(state, cls)) {
    throw base::Failure(*missing);
  }
  ClassTable table;
  for (const views::OverallPhase& phase : view.phases) {
    const auto found = state.classes.find(phase.id);
    // A phase the show no longer holds keeps its (empty) column.
    if (found != state.classes.end() && found->second.phase) {
      table.columns.push_back(discipline_name(found->second.phase->kind, language));
    } else {
      table.columns.push_back("");
    }
  }
  table.columns.push_back(print_word("Total", "Total", language));
  std::vector<show::ValueScales> cell_scales;
  // One entry per phase in the same order as the headings, including phases the show no longer
  // holds, so that the scales keep their positions. Three phases give four headings but three cell
  // scales; the scales of the whole class are passed separately.
  for (const views::OverallPhase& phase : view.phases) cell_scales.push_back(phase.scales);
  table.lines = ranking_print_lines(view.lines, cell_scales, view.scales, language);
  // Starters are the lines of the overall view here, whereas the other two tables count the
  // class's result entries.
  table.starters = view.lines.size();
  table.placed = view.placed_count;
  return table;
}

// Requires cls.phase to be set, since its kind is read without a check. The same
// DrivingPhaseColumns value drives both the headings below and the line builder, which keeps their
// choices in step.
ClassTable driving_phase_table(const show::ShowState& state, const show::Class& cls,
                               Language language) {
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  const views::RankingView view = views::build_ranking_view(state, cls.id);
  const show::DrivingSettings settings = cls.options.driving.value_or(show::DrivingSettings{});
  std::optional<views::MultitestView> multitest;
  DrivingPhaseColumns columns;
  columns.kind = cls.phase->kind;
  columns.obstacles = show::class_marathon_obstacles(state, cls);
  columns.rounds = show::class_cones_rounds(state, cls);
  // Points that count nothing are neither entered nor printed.
  const std::vector<std::string> uncounted = show::uncounted_result_fields(cls);
  columns.open_points = std::ranges::find(uncounted, "punkte") == uncounted.end();
  columns.judge_letters = sorted_judge_positions(marked_positions(view.lines), "EHCMB");
  if (columns.kind == show::PhaseKind::Multitest) {
    multitest = views::build_multitest_view(state, cls.id);
    // The pointer refers to the local optional above, which must therefore stay declared outside
    // this block: the line builder still gets the pointer near the end of the function. Other
    // kinds leave the optional empty, so only the Multitest case may dereference it.
    columns.multitest = &*multitest;
  }
  ClassTable table;
  const auto add = [&table](std::string head) { table.columns.push_back(std::move(head)); };
  switch (columns.kind) {
    case show::PhaseKind::Dressage:
      for (const std::string& letter : columns.judge_letters) add(letter);
      break;
    case show::PhaseKind::Marathon:
      add("A");
      add("B");
      // With three obstacles the French headings are A, B, Obst. 1, Obst. 2, Obst. 3 and then
      // Total. With no obstacles the loop adds nothing.
      for (std::string& head : obstacle_column_heads(1, columns.obstacles, language)) add(head);
      break;
    case show::PhaseKind::Cones:
      // Every round its penalties and its time, a single one too: the
      // total alone would hide what the round's penalties are made of.
      for (std::uint32_t round = 1; round <= columns.rounds; ++round) {
        auto [penalties, time] = short_result_heads(round, language);
        add(std::move(penalties));
        add(std::move(time));
      }
      // This time has no round number and comes in addition to the numbered ones. Two rounds in
      // German give Strafp. 1, Zeit 1, Strafp. 2, Zeit 2, Zeit, Total.
      add(word("Temps", "Zeit"));
      break;
    case show::PhaseKind::Derby:
      add(word("Temps", "Zeit"));
      add(word("Fautes", "Abwürfe"));
      add(word("Autres", "Übrige"));
      break;
    case show::PhaseKind::Open:
      add(word("Secondes", "Sekunden"));
      if (columns.open_points) add(word("Points", "Punkte"));
      break;
    case show::PhaseKind::Multitest:
      for (const views::JudgeView& judge : multitest->judges) {
        // A judge without a letter is headed by name, so the column does not stay blank.
        add(judge.letter.empty() ? judge.name : judge.letter);
      }
      break;
    case show::PhaseKind::Presentation:
      for (std::string& head : mark_column_heads(1, 3, language)) add(head);
      break;
    // These kinds add no headings of their own here and get only the total.
    case show::PhaseKind::Jumping:
    case show::PhaseKind::Cross:
      break;
  }
  add(word("Total", "Total"));
  table.lines = driving_phase_ranking_lines(state, cls, view, columns, language);
  table.starters = show::class_result_entries(state, cls.id).size();
  table.placed = view.placed_count;
  return table;
}

// Serves every class that has no phases of its own and is not a driven phase. Code "CD" gives
// judges' marks and percentages; any other code gives the visible result fields.
ClassTable ordinary_table(const show::ShowState& state, const show::Class& cls, bool by_judge,
                          Language language) {
  const views::RankingView view = views::build_ranking_view(state, cls.id);
  ClassRankingColumns columns;
  columns.dressage = show::class_discipline_code(state, cls) == "CD";
  columns.by_judge = by_judge;
  // One team line is enough to set this for the whole class.
  columns.team_lines = std::ranges::any_of(view.lines, &views::RankingLine::team);
  ClassTable table;
  if (columns.dressage) {
    if (!children_programme(state, cls)) {
      // The order of the letters depends on the team_3_2 option. Marks from B, C and E print as C,
      // E, B with it and as E, C, B without it.
      columns.judge_letters = sorted_judge_positions(marked_positions(view.lines),
                                                     cls.options.team_3_2 ? "HCMEB" : "EHCMB");
    }
    // A single line with either part brings in both part columns, so every line of the class has
    // the same number of cells.
    columns.show_parts = std::ranges::any_of(view.lines, [](const views::RankingLine& line) {
      return line.part_a.has_value() || line.part_b.has_value();
    });
    for (const std::string& letter : columns.judge_letters) table.columns.push_back(letter);
    if (columns.show_parts) {
      table.columns.push_back("A %");
      table.columns.push_back("B %");
    }
    // The percentage is added last in every case, so a children's test still has a column although
    // it shows no judges.
    table.columns.push_back("%");
  } else {
    columns.visible_fields = show::visible_result_fields(state, cls);
    columns.cross = cls.phase && cls.phase->kind == show::PhaseKind::Cross;
    columns.scales = show::class_value_scales(state, cls);
    const show::ValueScales& scales = columns.scales;
    const std::vector<std::string> suffixes = result_field_suffixes(columns.visible_fields);
    // Rounds are counted by distinct suffix, not by field: "strafpunkte_1" and "zeit_1" share the
    // suffix "1" and count as one round, so their headings carry no number. Adding "strafpunkte_2"
    // makes two rounds and numbers all the headings.
    const bool several_rounds = std::set(suffixes.begin(), suffixes.end()).size() > 1;
    const bool two_phase = show::table_is_two_phase(state, cls);
    const bool points = scales.counts == "points";
    for (const std::string& field : columns.visible_fields) {
      table.columns.push_back(
          result_field_heading(field, several_rounds, two_phase, points, language));
    }
  }
  table.lines = class_ranking_lines(state, cls.id, view.lines, columns, language);
  table.starters = show::class_result_entries(state, cls.id).size();
  table.placed = view.placed_count;
  return table;
}

}  // namespace

std::string two_places(const std::optional<base::Decimal>& value) {
  return show::two_decimals_text(value);
}

std::pair<std::string, std::string> short_result_heads(std::uint32_t number, Language language) {
  const std::string digits = std::to_string(number);
  return {print_word("Pén.", "Strafp.", language) + " " + digits,
          print_word("Temps", "Zeit", language) + " " + digits};
}

// Both ends are included, and first above last gives an empty list.
std::vector<std::string> mark_column_heads(std::uint32_t first, std::uint32_t last,
                                           Language language) {
  std::vector<std::string> heads;
  // The counter is wider than last on purpose: a 32-bit counter could never exceed the largest
  // 32-bit last, and the loop would not end.
  for (std::uint64_t n = first; n <= last; ++n) {
    heads.push_back(print_word("Note", "Note", language) + " " + std::to_string(n));
  }
  return heads;
}

std::vector<std::string> obstacle_column_heads(std::uint32_t first, std::uint32_t last,
                                               Language language) {
  std::vector<std::string> heads;
  // As above, the 64-bit counter lets the loop end for every value of last. A last of 0 gives no
  // heads.
  for (std::uint64_t n = first; n <= last; ++n) {
    heads.push_back(print_word("Obst.", "Hind.", language) + " " + std::to_string(n));
  }
  return heads;
}

std::vector<std::string> result_field_suffixes(const std::vector<std::string>& fields) {
  std::vector<std::string> suffixes;
  for (std::string_view field : fields) {
    while (field.starts_with("strafpunkte_")) field.remove_prefix(12);
    while (field.starts_with("zeit_")) field.remove_prefix(5);
    suffixes.emplace_back(field);
  }
  return suffixes;
}

std::vector<std::string> sorted_judge_positions(std::vector<std::string> positions,
                                                std::string_view order) {
  // Sorting comes first because unique removes only neighbouring repeats. It also settles the
  // order of letters missing from the given order, since the stable sort below keeps them
  // alphabetical. M, X, E, M, B with "EHCMB" becomes E, M, B, X.
  std::ranges::sort(positions);
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  const auto place = [order](const std::string& position) {
    // An empty position would be found at index 0 and sort first, so it is sent to the end
    // explicitly. The 9 lies beyond every index of the five-letter orders used here; a longer
    // order would need a larger value.
    const std::size_t found = order.find(position);
    return position.empty() || found == std::string_view::npos ? std::size_t{9} : found;
  };
  std::ranges::stable_sort(positions, {}, place);
  return positions;
}

// One unknown or unrankable class fails the whole print, so no document is returned with a class
// left out.
PrintDocument build_ranking_print(const show::ShowState& state,
                                  const std::vector<std::string>& class_ids, bool by_judge,
                                  Language language, std::string_view printed) {
  json classes = json::array();
  for (const std::string& id : class_ids) {
    const auto found = state.classes.find(id);
    if (found == state.classes.end()) base::fail("unknown class {}", id);
    const show::Class& cls = found->second;
    ClassTable table;
    if (!cls.phases.empty()) {
      table = overall_table(state, cls, language);
    } else {
      // A print of several classes says which one cannot be ranked: the
      // ranking's own failure names none.
      try {
        // cls.phase is tested first because driving_phase_table reads it unchecked. A driven class
        // that is not a phase goes to the ordinary table.
        table = cls.phase && show::class_is_driving(state, cls)
                    ? driving_phase_table(state, cls, language)
                    : ordinary_table(state, cls, by_judge, language);
      } catch (const base::Failure& failure) {
        throw base::Failure(show::unranked_results_refusal(cls, failure.message()));
      }
    }
    json head = print_class_facts(state, cls, language);
    head["columns"] = std::move(table.columns);
    head["lines"] = std::move(table.lines);
    // The four words are the French singular and plural, then the German ones; the German forms
    // are the same for one and for many.
    head["summary"] =
        counted_print_word(table.starters, {"partant", "partants", "Starter", "Starter"},
                           language) +
        " · " +
        counted_print_word(table.placed, {"classé", "classés", "klassiert", "klassiert"}, language);
    classes.push_back(std::move(head));
  }
  const std::string title_word =
      by_judge ? print_word("Classement par juge", "Rangliste mit Richterdetails", language)
               : print_word("Classement", "Rangliste", language);
  std::string title = title_with_class_numbers(state, title_word, class_ids, language);
  json data = print_event_head(state, language, title, printed);
  // Must follow print_event_head, which creates the labels: this call replaces the "rider" label,
  // and only when every class in the list is driven.
  name_drivers(data["labels"], state, class_ids, language);
  data["classes"] = std::move(classes);
  // The title is moved only now, after the event head has used it. The 1 is the number of the
  // "ranking" row in the table of print kinds, and the two must agree.
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 1};
}

}  // namespace corvano::typeset
