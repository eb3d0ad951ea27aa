// The print of a ranking over several classes: the sentence on how it adds
// up, a column per class and the lines of its combined view.

#include <algorithm>

#include "corvano/show/result_fields.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/ranking_print.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// Rounded to 2 places, halves to the even neighbour, with " %".
std::string percentage_text(const std::optional<base::Decimal>& value) {
  if (!value) return "";
  // 67.125 becomes 67.12 and 67.135 becomes 67.14, as the even last digit wins at an exact half.
  return two_places(views::round_half_even(*value, 2)) + " %";
}

std::string rank_text(std::uint32_t rank) {
  return std::to_string(rank) + ".";
}

// How the class at `position` writes its values; the defaults without.
show::ValueScales scales_at(const CombinedColumns& columns, std::size_t position) {
  return position < columns.scales.size() ? columns.scales[position] : show::ValueScales{};
}

// Gives the two texts of one class column. The order of the tests matters: a missing result comes
// first, then one without a rank, which shows its reason or else the general word, and only ranked
// cells reach the method's own layout. Percentages show percentage and rank, penalties show faults
// and time, added ranks show the rank and then the value behind it.
json cell_pair(const views::CombinedCell& cell, const show::ValueScales& scales,
               const CombinedColumns& columns, const std::string& out_word, Language language) {
  if (cell.missing) return json::array({"\u2013", ""});
  if (!cell.rank) {
    return json::array({cell.out ? reason_text_for_print(*cell.out, language) : out_word, ""});
  }
  if (columns.percentages) {
    return json::array({percentage_text(cell.percentage), rank_text(*cell.rank)});
  }
  if (columns.penalties) {
    return json::array(
        {show::total_text(cell.faults, scales), show::time_text(cell.time, scales)});
  }
  // With added ranks the classes may differ in how they are scored, so each cell decides for
  // itself: its percentage if it has one, else its total of faults.
  return json::array({rank_text(*cell.rank), cell.percentage ? percentage_text(cell.percentage)
                                                             : show::total_text(cell.faults, scales)});
}

// Only the penalties method reads the deciding class's cell here; the other methods print the
// tie-break value the view already put on the line.
std::string tie_break_text(const views::CombinedLineView& line, const CombinedColumns& columns) {
  if (!columns.penalties) {
    return line.tie_break ? format_score_value(line.tie_break) + "." : "";
  }
  // The position is checked against this line's own cells, so a line with fewer cells than the
  // ranking has classes prints an empty text instead of reading past the end.
  if (columns.tie == "none" || !columns.tie_break_position ||
      *columns.tie_break_position >= line.cells.size()) {
    return "";
  }
  const views::CombinedCell& cell = line.cells[*columns.tie_break_position];
  // A starter without a rank in the deciding class has no result to compare there, so the column
  // stays empty.
  if (!cell.rank) return "";
  const show::ValueScales scales = scales_at(columns, *columns.tie_break_position);
  if (columns.tie == "result") {
    return show::total_text(cell.faults, scales) + " / " + show::time_text(cell.time, scales);
  }
  return show::total_text(cell.faults, scales);
}

}  // namespace

// Cells and scales are matched by index alone, so both must follow the order of the ranking's
// classes. A class beyond the end of the scales is written with the default ones.
json combined_ranking_lines(const std::vector<views::CombinedLineView>& lines,
                            const CombinedColumns& columns, Language language) {
  const std::string out_word = print_word("élim.", "ausg.", language);
  json out = json::array();
  for (const views::CombinedLineView& line : lines) {
    json cells = json::array();
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
      cells.push_back(cell_pair(line.cells[i], scales_at(columns, i), columns, out_word, language));
    }
    // An unranked line keeps its place in the output with a null rank, so a reader of the data
    // must not expect a number here.
    out.push_back(json{{"rank", line.rank ? json(*line.rank) : json(nullptr)},
                       {"placed", line.placed},
                       {"rider", line.rider},
                       {"rider_sub", line.club},
                       {"horse", line.horse},
                       {"cells", std::move(cells)},
                       {"total", columns.percentages ? percentage_text(line.total)
                                                     : format_score_value(line.total)},
                       {"tie_break", tie_break_text(line, columns)}});
  }
  return out;
}

// The ranking's method is turned into two things at once: the rule sentence for the reader and the
// CombinedColumns that steer every cell. Both are set in the same branch below and must stay in
// step, or the sentence would describe another tie-break than the column shows.
PrintDocument build_combined_ranking_print(const show::ShowState& state, std::string_view id,
                                           Language language, std::string_view printed) {
  const views::CombinedView view = views::build_combined_view(state, id);
  // The view found the ranking: the state holds it.
  const show::CombinedRanking& ranking = state.combined.at(view.ranking.id);
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };

  // The sentence is cut in two because the number of the deciding class stands between the parts:
  // "… die Strafpunkte der Prüfung" + "12" + "entscheiden."
  struct Rule {
    std::string text;
    std::string closing;
  };
  Rule rule;
  std::optional<std::string> tie_break_class;
  CombinedColumns columns;
  columns.scales = view.scales;
  if (const auto* penalties = std::get_if<show::CombinedMethod::Penalties>(&ranking.method.value)) {
    columns.penalties = true;
    if (const auto* tie = std::get_if<show::PenaltiesTie::Result>(&penalties->tie.value)) {
      columns.tie = "result";
      tie_break_class = tie->class_id;
      rule = {word("Pénalités additionnées ; égalité : le résultat de l\u2019épreuve",
                   "Strafpunkte addiert; Gleichstand: das Resultat der Prüfung"),
              word("départage.", "entscheidet.")};
    } else if (const auto* faults =
                   std::get_if<show::PenaltiesTie::Faults>(&penalties->tie.value)) {
      columns.tie = "faults";
      tie_break_class = faults->class_id;
      rule = {word("Pénalités additionnées ; égalité : les pénalités de l\u2019épreuve",
                   "Strafpunkte addiert; Gleichstand: die Strafpunkte der Prüfung"),
              word("départagent.", "entscheiden.")};
    } else {
      columns.tie = "none";
      rule = {word("Pénalités additionnées ; égalité : ex aequo.",
                   "Strafpunkte addiert; Gleichstand: ex aequo."),
              ""};
    }
  } else if (const auto* percentages =
                 std::get_if<show::CombinedMethod::Percentages>(&ranking.method.value)) {
    columns.percentages = true;
    columns.tie = "percentage";
    tie_break_class = percentages->tie_break;
    rule = {word("Moyenne des pourcentages ; égalité : le pourcentage de l\u2019épreuve",
                 "Durchschnitt der Prozente; Gleichstand: der Prozentsatz der Prüfung"),
            word("départage.", "entscheidet.")};
  } else {
    // The last branch takes the method to be added ranks; std::get throws for any other
    // alternative, so a further method needs its own branch before this one.
    const auto& ranks = std::get<show::CombinedMethod::Ranks>(ranking.method.value);
    columns.tie = "rank";
    // An empty id means that no class decides, and the position below then stays unset.
    if (!ranks.tie_break.empty()) tie_break_class = ranks.tie_break;
    rule = {word("Rangs additionnés ; égalité : le rang dans l\u2019épreuve",
                 "Ränge addiert; Gleichstand: der Rang in der Prüfung"),
            word("départage.", "entscheidet.")};
  }

  std::string tie_break_number;
  if (tie_break_class) {
    // The index is found in the state's list of classes but then used on the view's list and on
    // each line's cells, so all three must have the same order. An id that is not among the
    // classes leaves the position unset, and the penalties method then prints no tie-break values.
    const auto position = std::ranges::find(ranking.classes, *tie_break_class);
    if (position != ranking.classes.end()) {
      columns.tie_break_position = static_cast<std::size_t>(position - ranking.classes.begin());
      tie_break_number = view.ranking.classes[*columns.tie_break_position].number;
    }
  }
  std::string sentence = rule.text;
  // The closing is empty only for penalties with ties left standing; that text is already a full
  // sentence and names no class.
  if (!rule.closing.empty()) sentence += " " + tie_break_number + " " + rule.closing;

  json classes = json::array();
  for (const views::CombinedClass& cls : view.ranking.classes) classes.push_back(cls.number);
  json data = print_event_head(state, language, ranking.name, printed);
  data["ranking"] = json{{"name", ranking.name},
                         {"rule", std::move(sentence)},
                         {"classes", std::move(classes)},
                         {"lines", combined_ranking_lines(view.lines, columns, language)}};
  return PrintDocument{.title = ranking.name, .data = std::move(data), .template_number = 3};
}

}  // namespace corvano::typeset
