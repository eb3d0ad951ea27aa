// The combined results upload: a ranking over several classes sent as one
// class of its own, with one row per competitor or team of the ranking and
// one row per team member after them.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/show/ranking.hpp"
#include "uploads/upload_parts.hpp"

namespace corvano::fedapi {

namespace {

using base::Decimal;
using nlohmann::json;
using Cell = std::optional<show::CombinedClassResult>;

// What is fixed for the whole ranking.
struct RankingFacts {
  // Both references are borrowed, so the facts must not outlive the state and the ranking they
  // were built from.
  const show::ShowState& state;
  const show::CombinedRanking& ranking;
  // Parallel to the ranking's classes by index, like class_numbers, ranked and lines. A class that
  // can't be found, or has no published class, holds an empty discipline.
  std::vector<std::string> disciplines;
  std::vector<std::string> class_numbers;
  bool mixed = false;
  bool all_dressage = false;
  bool percentage_layout = false;
  std::string number;
  // Per ranking class, its ranked lines by entry id text.
  std::vector<std::map<std::string, const show::RankedRow*>> lines;
  // Owns the rows that the pointers in lines refer to. Moving the facts keeps those pointers
  // valid, because a moved vector hands over its buffer; a copy would still point into the rows of
  // the source object.
  std::vector<show::RankedClass> ranked;
};

// Each class adds one element to every parallel vector even when a lookup fails, so index i means
// the same class throughout. all_dressage starts as true and is only ever cleared, which relies on
// the caller having refused a ranking without classes.
RankingFacts ranking_facts(const show::ShowState& state, const show::CombinedRanking& ranking) {
  RankingFacts facts{state, ranking, {}, {}, false, true, false, {}, {}, {}};
  for (const std::string& class_id : ranking.classes) {
    const auto cls = state.classes.find(class_id);
    std::string discipline;
    std::string number;
    if (cls != state.classes.end()) {
      number = cls->second.number;
      const auto published = state.published_classes.find(cls->second.published);
      if (published != state.published_classes.end()) discipline = published->second.discipline;
    }
    facts.disciplines.push_back(std::move(discipline));
    facts.class_numbers.push_back(std::move(number));
    show::RankedClass ranked;
    // A class that can't be ranked keeps an empty place instead of stopping the whole upload.
    // Skipping the push would shift the later classes against their disciplines and numbers.
    try {
      ranked = show::rank_class_results(state, class_id);
    } catch (const base::Failure&) {
    }
    facts.ranked.push_back(std::move(ranked));
  }
  // Pointers into the rows are taken only now that facts.ranked has stopped growing.
  for (const show::RankedClass& ranked : facts.ranked) {
    std::map<std::string, const show::RankedRow*>& by_entry = facts.lines.emplace_back();
    for (const show::RankedRow& row : ranked.rows) {
      // Team rows are left out because dressage_sum looks lines up by entry number. If an id
      // occurs twice, emplace keeps the first row.
      if (!row.team) by_entry.emplace(row.id, &row);
    }
  }
  // An empty discipline counts as a value of its own: "CD", "CD" and "" make the ranking mixed and
  // not all dressage, while three empty ones leave it unmixed but still not dressage.
  for (const std::string& discipline : facts.disciplines) {
    if (discipline != facts.disciplines.front()) facts.mixed = true;
    if (discipline != "CD") facts.all_dressage = false;
  }
  facts.percentage_layout =
      std::holds_alternative<show::CombinedMethod::Percentages>(ranking.method.value) &&
      facts.all_dressage;
  facts.number = show::combined_ranking_number(state, ranking.id);
  return facts;
}

// Complete means that each class has a result, not that each result has a rank. put_rank and the
// team count of unfinished rows depend on this difference.
bool is_complete(const show::CombinedRankingLine& row) {
  return std::ranges::all_of(row.cells, [](const Cell& cell) { return cell.has_value(); });
}

// The pointer refers into the row and lives no longer than it. Null means the row has no result in
// any class, and such rows are dropped by fed_build_result_rows.
const show::CombinedClassResult* first_present(const show::CombinedRankingLine& row) {
  for (const Cell& cell : row.cells) {
    if (cell) return &*cell;
  }
  return nullptr;
}

// The first present cell without a rank among the first n cells, with its
// class's index.
std::optional<std::size_t> first_unranked(const RankingFacts& facts,
                                          const show::CombinedRankingLine& row) {
  // The index returned is used on both the cells and the ranking's classes, so the search stops at
  // the shorter of the two.
  const std::size_t n = std::min(row.cells.size(), facts.ranking.classes.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (row.cells[i] && !row.cells[i]->rank) return i;
  }
  return std::nullopt;
}

// There are three outcomes: a ranked row sends its rank, an unranked row lacking a class result
// sends 99, and an unranked row with all its results gets no "rang" key at all.
void put_rank(json& object, const show::CombinedRankingLine& row) {
  if (row.rank) {
    object["rang"] = *row.rank;
  } else if (!is_complete(row)) {
    object["rang"] = 99;
  }
}

// Missing or unranked cells add nothing, so ranks 2, none and 5 give 7. The sum alone doesn't show
// that a class is lacking; layout_text checks that separately.
std::uint64_t rank_sum(const show::CombinedRankingLine& row) {
  std::uint64_t sum = 0;
  for (const Cell& cell : row.cells) {
    if (cell && cell->rank) sum += *cell->rank;
  }
  return sum;
}

json per_class(const RankingFacts& facts, const show::CombinedRankingLine& row) {
  json list = json::array();
  const std::size_t n = std::min(row.cells.size(), facts.class_numbers.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Cell& cell = row.cells[i];
    // Both branches are wrapped in json because the conditional needs one common type for a number
    // and a dash.
    list.push_back({{"punkte", cell && cell->rank ? json(*cell->rank) : json("-")},
                    {"pruefungs_nummer", facts.class_numbers[i]}});
  }
  return list;
}

std::string trimmed(const Decimal& value) {
  return base::trim_trailing_zeros(value).to_string();
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? " + " : "") + parts[i];
  return out;
}

// Ranks 2 and 5 in a ranking that isn't all dressage read as 2 + 5 = 7, with the result in bold.
// Dressage rankings show each cell even when some are lacking, whereas the others collapse to a
// single dash.
std::string layout_text(const RankingFacts& facts, const show::CombinedRankingLine& row) {
  const bool all_ranked = std::ranges::all_of(
      row.cells, [](const Cell& cell) { return cell.has_value() && cell->rank.has_value(); });
  const std::string sum = std::to_string(rank_sum(row));
  if (!facts.all_dressage) {
    // This return also guards the loop below, which dereferences each cell and its rank without a
    // check.
    if (!all_ranked) return "-";
    std::vector<std::string> ranks;
    for (const Cell& cell : row.cells) ranks.push_back(std::to_string(*cell->rank));
    return join(ranks) + " = <b>" + sum + "</b>";
  }
  std::vector<std::string> parts;
  for (const Cell& cell : row.cells) {
    if (!cell || !cell->rank) {
      parts.emplace_back(" - ");
    } else if (facts.percentage_layout) {
      // A ranked cell may still have no percentage, and then shows a dash like an unranked one.
      parts.push_back(cell->percentage ? trimmed(*cell->percentage) : std::string(" - "));
    } else {
      parts.push_back(std::to_string(*cell->rank));
    }
  }
  if (facts.percentage_layout) {
    // The total is taken from the row, not recomputed from the parts shown, and needs a rank in
    // every cell. Parts 70.5 and 72 with a row total of 71.25 read as (70.5 + 72) / 2 = 71.25%.
    const std::string total = all_ranked && row.total
                                  ? trimmed(base::round_half_away(*row.total, 2)) + "%"
                                  : std::string(" - ");
    return "(" + join(parts) + ") / " + std::to_string(row.cells.size()) + " = <b>" + total +
           "</b>";
  }
  return join(parts) + " = <b>" + (all_ranked ? sum : std::string(" - ")) + "</b>";
}

// The riders of an entry, its horses and its level, shared by competitor
// and member objects.
void put_entry(json& object, const show::ShowState& state, const show::Entry& entry) {
  const uploads::RiderNames names = uploads::entry_rider_names(state, entry);
  uploads::put_first_horse(object, entry);
  object["pferde"] = json(entry.horses_on_entry);
  object["reiter_id"] = entry.rider;
  object["reiter_name"] = uploads::rider_name_text(names);
  object["reiter_ort"] = names.town;
  object["stufe"] = uploads::stage_value(entry);
}

// The sum over the dressage classes of the mean of the judges' points.
Decimal dressage_sum(const RankingFacts& facts, const show::CombinedRankingLine& row) {
  // Taking the mean per class keeps a class with more judges from weighing more. Points of 200 and
  // 210 in one class give 205, and a single 198 in the next brings the sum to 403.
  Decimal sum;
  // Disciplines and lines have equal length, so the one bound on lines covers both lookups.
  for (std::size_t i = 0; i < row.cells.size() && i < facts.lines.size(); ++i) {
    if (!row.cells[i] || facts.disciplines[i] != "CD") continue;
    const auto line = facts.lines[i].find(std::to_string(row.cells[i]->entry));
    // A line without judges is skipped, which also keeps the division below from having a zero
    // divisor.
    if (line == facts.lines[i].end() || line->second->judges.empty()) continue;
    Decimal points;
    for (const auto& [judge, value] : line->second->judges) points += value;
    sum += points / Decimal(static_cast<std::int64_t>(line->second->judges.size()));
  }
  return sum;
}

// The row must have at least one present cell, since the result of first_present is dereferenced
// unchecked. That first cell also decides which entry supplies the rider and horse.
json competitor_object(const RankingFacts& facts, const show::CombinedRankingLine& row) {
  const show::CombinedClassResult& first = *first_present(row);
  const auto entry = facts.state.entries.find(first.entry);
  if (entry == facts.state.entries.end()) base::fail("unknown entry {}", first.entry);
  json object = {{"klassiert", row.placed},
                 {"pruefungs_nummer", facts.number},
                 {"resultat_layout", layout_text(facts, row)}};
  put_entry(object, facts.state, entry->second);
  put_rank(object, row);
  // Only the first unranked class can supply a reason; later ones are not consulted. The cell is
  // known to be present here, because first_unranked passes over empty ones.
  if (const auto unranked = first_unranked(facts, row)) {
    // The reason as the class's own upload sends it: a line its values put
    // out goes as eliminated, never without a reason.
    const auto out = show::entry_is_done_in_class(facts.state, facts.ranking.classes[*unranked],
                                                  row.cells[*unranked]->entry);
    if (out) object["aufgabegrund_id"] = *out;
  }
  if (facts.mixed) object["pro_disziplin"] = per_class(facts, row);
  std::vector<Decimal> percentages;
  for (const Cell& cell : row.cells) {
    if (cell && cell->percentage) percentages.push_back(*cell->percentage);
  }
  // Written as null first so that the key exists in every competitor object. It is replaced only
  // in an all-dressage ranking, by the mean over the percentages present: 70 and 73 with a third
  // class lacking give 143 / 2 = 71.5.
  object["punkte_prozent"] = nullptr;
  if (facts.all_dressage && !percentages.empty()) {
    Decimal sum;
    for (const Decimal& percentage : percentages) sum += percentage;
    object["punkte_prozent"] = fed_decimal_value(
        base::round_half_away(sum / Decimal(static_cast<std::int64_t>(percentages.size())), 4));
  }
  // Across different disciplines points can't be compared, so the total is the sum of ranks there.
  if (facts.mixed) {
    object["punkte_total"] = rank_sum(row);
  } else {
    object["punkte_total"] = fed_decimal_value(base::round_half_away(dressage_sum(facts, row), 2));
  }
  return object;
}

}  // namespace

json fed_build_result_rows(const show::ShowState& state, const std::string& ranking_id,
                           const FedCallContext& context) {
  const auto found = state.combined.find(ranking_id);
  if (found == state.combined.end()) base::fail("unknown ranking {}", ranking_id);
  const show::CombinedRanking& ranking = found->second;
  // The empty test must come first, as front() on an empty vector is undefined. The second test
  // lets the at() below find the lead class, which supplies the date, the entry count and the
  // fallback ids.
  if (ranking.classes.empty() || !state.classes.contains(ranking.classes.front())) {
    base::fail("the ranking has no class");
  }
  const show::Class& lead = state.classes.at(ranking.classes.front());
  const auto lead_published = state.published_classes.find(lead.published);
  if (lead_published == state.published_classes.end()) base::fail("unknown published class");
  const std::vector<show::CombinedRankingLine> rows = show::combined_ranking(state, ranking_id);
  const RankingFacts facts = ranking_facts(state, ranking);

  json results = json::array();
  // Members are gathered apart and appended after the loop, so that they follow all the ranking
  // rows.
  json members = json::array();
  std::uint64_t started = 0;
  show::PlacedCount placed;
  std::uint64_t unfinished = 0;
  for (const show::CombinedRankingLine& row : rows) {
    const show::CombinedClassResult* first = first_present(row);
    // A row without any result is neither sent nor counted as started.
    if (first == nullptr) continue;
    const auto* team = std::get_if<show::CombinedTeam>(&row.competitor);
    if (team == nullptr) {
      results.push_back(competitor_object(facts, row));
      // A competitor counts as unfinished when any present result lacks a rank, even if other
      // classes are missing. A team counts only when all its results are present and the row
      // itself has no rank.
      if (first_unranked(facts, row)) ++unfinished;
    } else {
      if (!first->team) base::fail("a team without its id");
      const std::string& team_id = *first->team;
      json object = {{"klassiert", row.placed},          {"pruefungs_nummer", facts.number},
                     {"punkte_total", rank_sum(row)},    {"reiter_name", team->label},
                     {"team_id", fed_id_value(team_id)}, {"team_resultat", true}};
      put_rank(object, row);
      if (facts.mixed) object["pro_disziplin"] = per_class(facts, row);
      results.push_back(std::move(object));
      if (is_complete(row) && !row.rank) ++unfinished;
      for (const auto& [id, entry] : state.entries) {
        // Members come from the state's entries, not from the ranking row, so an entry of the team
        // is listed whether or not it has a result. Those on the waiting list are left out.
        if (entry.team != team_id || entry.waiting_list) continue;
        json member = {{"pruefungs_nummer", facts.number},
                       {"team_id", fed_id_value(team_id)},
                       {"team_mitglied", true}};
        put_entry(member, state, entry);
        // Set directly instead of through put_rank, so members of an unranked team get no "rang"
        // and not the 99.
        if (row.rank) member["rang"] = *row.rank;
        members.push_back(std::move(member));
      }
    }
    ++started;
    placed.add(row);
  }
  for (json& member : members) results.push_back(std::move(member));

  // One branch is a temporary, so the conditional yields a copy whose life the reference extends.
  // Testing is_object first keeps at() away from a record of another type.
  const json& record_published =
      ranking.record.is_object() && ranking.record.contains("ausschreibung_pruefung_id")
          ? ranking.record.at("ausschreibung_pruefung_id")
          : json();
  const json& record_date = ranking.record.is_object() && ranking.record.contains("datum")
                                ? ranking.record.at("datum")
                                : json();
  // A team counts as one start here, whatever its number of members. The subtraction can't wrap,
  // because a row raises unfinished at most once and each such row is also in started.
  json class_object = {{"anzahl_gemeldete_reiter", uploads::counted_starts(state, lead.id)},
                       {"anzahl_gestartete_reiter", started},
                       {"anzahl_klassierte_reiter", placed.count()},
                       {"anzahl_vollendete_reiter", started - unfinished},
                       {"bezeichnung", ranking.name},
                       {"nummer", facts.number}};
  // Only a non-negative integer is taken from the record. A text, a null or -3 falls back to the
  // lead class's published id.
  const bool record_id =
      record_published.is_number_unsigned() ||
      (record_published.is_number_integer() && record_published.get<std::int64_t>() >= 0);
  class_object["ausschreibung_pruefung_id"] = record_id ? record_published : json(lead.published);
  class_object["datum"] = record_date.is_string() ? record_date : json(fed_date_text(lead.date));
  if (facts.mixed) {
    class_object["disziplin_id"] = 4;
    class_object["kategorie_id"] = 462;
  } else {
    class_object["disziplin_id"] = lead_published->second.discipline_id;
    // The category of the lead class's programme goes first, then that of the published class, and
    // null if neither exists.
    const show::CategoryDef* category =
        lead.programme ? category_for_programme(state, *lead.programme) : nullptr;
    class_object["kategorie_id"] = category != nullptr ? json(category->id)
                                   : lead_published->second.category_id
                                       ? json(*lead_published->second.category_id)
                                       : json(nullptr);
  }
  if (!ranking.extra_fields.empty()) {
    class_object["weitere_felder"] = fed_extra_fields_value(ranking.extra_fields);
  }

  json body = fed_credentials_object(context);
  body["pruefungen"] = json::array({std::move(class_object)});
  body["resultate"] = std::move(results);
  return body;
}

}  // namespace corvano::fedapi
