// Whether the lines of a class are complete enough for its results to be
// final. A ranking counts what it is given: a competitor without a value in
// one phase is ranked on the others, a missing dressage or multitest mark
// counts nothing, and a team is ranked on the members who rode. That is
// right while a class runs (its standings are provisional), and wrong once
// it is final: a final result must place only those who completed it. So a
// class is not declared final, nor sent as final, while a line is missing
// what the secretary still has to enter, or set out.

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "result_rows.hpp"

namespace corvano::show {

namespace {

// A refusal names at most this many competitors, then how many more there
// are.
constexpr std::size_t kCompetitorsNamed = 8;

// The class as a message names it: "class 10", a phase "class 10 dressage".
std::string class_named(const Class& cls) {
  if (!cls.phase) return fmt::format("class {}", cls.number);
  return fmt::format("class {} {}", cls.number, phase_kind_name(cls.phase->kind));
}

// The starter as the page's messages know her: by start number and name, or
// as "rider ..." before the list is numbered.
std::string starter_named(const ShowState& state, const Class& cls, const Entry& entry) {
  std::string starter = starter_in_class(state, cls, entry);
  if (!start_number_in(state, cls, entry.id)) starter = "rider " + starter;
  return starter;
}

// The judge by letter and name ("C Anna Muster"), as far as the show knows
// them; the assignment's id when it knows neither.
std::string judge_named(const ShowState& state, const Assignment& judge) {
  std::string named;
  const auto add = [&](const std::string& part) {
    if (part.empty()) return;
    if (!named.empty()) named += ' ';
    named += part;
  };
  add(judge.letter.value_or(""));
  if (const auto person = state.persons.find(judge.person); person != state.persons.end()) {
    add(person->second.first_name);
    add(person->second.last_name);
  } else if (const auto official = state.officials.find(judge.person);
             official != state.officials.end()) {
    add(official->second.first_name);
    add(official->second.last_name);
  }
  return named.empty() ? judge.id : named;
}

// What one competitor lacks: the entry, the starter as the class the gap is
// in names her, and the gap.
struct Gap {
  std::uint64_t entry = 0;
  std::string starter;
  std::string missing;
};

// The refusal: what is missing, then the competitors (at most
// `kCompetitorsNamed`), each named once before her gaps, then how many
// competitors more there are; every gap its own message, joined by "; " as
// several failures are. A competitor's gaps come one after the other; one
// in a class that numbers her otherwise names her again.
std::optional<std::string> refusal(const Class& cls, std::string_view missing,
                                   const std::vector<Gap>& gaps) {
  if (gaps.empty()) return std::nullopt;
  std::string out =
      fmt::format("the results of {} are not final while {}: ", class_named(cls), missing);
  std::size_t competitors = 0;
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    const Gap& gap = gaps[i];
    const bool same_competitor = i > 0 && gaps[i - 1].entry == gap.entry;
    if (!same_competitor) ++competitors;
    if (competitors > kCompetitorsNamed) continue;
    if (i > 0) out += "; ";
    if (!same_competitor || gaps[i - 1].starter != gap.starter) out += gap.starter + ": ";
    out += gap.missing;
  }
  if (competitors == kCompetitorsNamed + 1) {
    out += "; and 1 more competitor";
  } else if (competitors > kCompetitorsNamed) {
    out += fmt::format("; and {} more competitors", competitors - kCompetitorsNamed);
  }
  return out;
}

bool ranked_at_all(const Entry& entry) {
  return entry.status == EntryStatus::Entered && !entry.hors_concours;
}

// A class made of phases: the competitors its overall ranks (a result in a
// phase, out of none) who have no value in another of its phases, one line
// per such phase. A phase once final already puts out whoever has no value
// in it, so only the phases still open can leave a gap. `ranked` the class's
// rows when the caller holds them, else they are read here.
std::vector<Gap> phase_gaps(const ShowState& state, const Class& cls, const RankingInput* ranked) {
  std::vector<Gap> gaps;
  if (cls.phases.empty() || team_ranking_phase(state, cls)) return gaps;
  std::optional<RankingInput> read;
  if (ranked == nullptr) ranked = &read.emplace(class_result_rows(state, cls.id));
  const auto* input = std::get_if<RankingInput::PhaseClasses>(&ranked->value);
  if (input == nullptr) return gaps;
  for (const scoring::PhaseClassRow& row : input->rows) {
    const auto& results = row.phase_results;
    const auto counts = [](const scoring::PhaseResult& r) {
      return r.state != scoring::kPhaseWithoutValue;
    };
    if (std::ranges::none_of(results, counts)) continue;
    if (std::ranges::any_of(results,
                            [&](const scoring::PhaseResult& r) { return counts(r) && r.out; })) {
      continue;
    }
    const auto entry_id = entry_id_of_text(row.id);
    const Entry* entry = entry_id ? state_entry(state, *entry_id) : nullptr;
    if (entry == nullptr) continue;
    for (std::size_t i = 0; i < results.size() && i < cls.phases.size(); ++i) {
      if (counts(results[i])) continue;
      const auto phase = state.classes.find(cls.phases[i]);
      if (phase == state.classes.end() || !phase->second.phase) continue;
      gaps.push_back({entry->id, starter_named(state, phase->second, *entry),
                      "neither a result nor out in " + class_named(phase->second)});
    }
  }
  return gaps;
}

// The keys a complete sheet of the class holds a mark under: the items of a
// multitest, the movements of a dressage test (the rider's own programme
// where riders choose theirs). None when the class is judged otherwise or
// its programme cannot be read (its ranking says why).
struct SheetForm {
  std::vector<std::string> keys;
  // A children's test counts its first sheet for every judge.
  bool one_sheet = false;
};

std::optional<SheetForm> programme_form(const ShowState& state, std::optional<std::uint32_t> id) {
  if (!id) return std::nullopt;
  const auto programme = state.programmes.find(*id);
  if (programme == state.programmes.end()) return std::nullopt;
  try {
    const ParsedProgramme parsed = master_programme_from_json(programme->second);
    SheetForm form;
    for (const ProgrammeMovement& movement : parsed.movements) {
      if (std::ranges::find(form.keys, movement.number) == form.keys.end()) {
        form.keys.push_back(movement.number);
      }
    }
    form.one_sheet = parsed.kind == ProgrammeKind::Children;
    return form;
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

// A dressage or multitest class: each starter who is not out and has a
// sheet, for each judge of the class without a sheet of her or whose sheet
// lacks marks (a sheet with a written total, or left out of the total, is
// complete).
std::vector<Gap> sheet_gaps(const ShowState& state, const Class& cls) {
  std::vector<Gap> gaps;
  const std::string code = class_discipline_code(state, cls);
  std::optional<SheetForm> class_form;
  bool chosen = false;
  if (code == "MT") {
    const std::size_t items = class_multitest_coefficients(cls).size();
    class_form.emplace();
    for (std::size_t i = 1; i <= items; ++i) class_form->keys.push_back(std::to_string(i));
  } else if (code == "CD") {
    // Team dressage is judged on the teams' own sheets.
    if (!class_is_driving(state, cls) && !collect_team_rows(state, cls.id).empty()) {
      const PublishedClass* published = class_published(state, cls);
      if (published != nullptr && published->team_size && *published->team_size != 0) {
        return gaps;
      }
    }
    if (cls.programme) {
      const auto programme = state.programmes.find(*cls.programme);
      chosen = programme != state.programmes.end() && programme_chosen_by_rider(programme->second);
    }
    if (!chosen) class_form = programme_form(state, cls.programme);
    if (!chosen && !class_form) return gaps;
  } else {
    return gaps;
  }
  const std::vector<const Assignment*> judges = class_judge_positions(state, cls.id);
  for (const ClassEntry& entry : class_result_entries(state, cls.id)) {
    if (!ranked_at_all(*entry.entry)) continue;
    if (entry_is_done_in_class(state, cls, *entry.entry, entry.result)) continue;
    const bool has_sheet = std::ranges::any_of(judges, [&](const Assignment* judge) {
      return state.sheets.contains(SheetKey{cls.id, entry.entry->id, judge->id});
    });
    if (!has_sheet) continue;
    const std::optional<SheetForm> own =
        chosen ? programme_form(state, entry.entry->programme) : class_form;
    if (!own) continue;
    for (const Assignment* judge : judges) {
      const auto sheet = state.sheets.find(SheetKey{cls.id, entry.entry->id, judge->id});
      if (sheet == state.sheets.end()) {
        if (own->one_sheet) continue;
        gaps.push_back({entry.entry->id, starter_named(state, cls, *entry.entry),
                        fmt::format("judge {} has no sheet", judge_named(state, *judge))});
        continue;
      }
      if (sheet->second.total || sheet->second.excluded) continue;
      std::string missing;
      std::size_t marks = 0;
      for (const std::string& key : own->keys) {
        if (sheet->second.marks.contains(key)) continue;
        if (marks++ > 0) missing += ", ";
        missing += key;
      }
      if (marks == 0) continue;
      // One mark is said in the singular.
      const char* lacks = marks == 1 ? "the sheet of judge {} lacks the mark of {}"
                                     : "the sheet of judge {} lacks the marks of {}";
      gaps.push_back({entry.entry->id, starter_named(state, cls, *entry.entry),
                      fmt::format(fmt::runtime(lacks), judge_named(state, *judge), missing)});
    }
  }
  return gaps;
}

// A team class (jumping teams of riders, a cones phase driven by teams): the
// members without a result and not out, of each team ranked on the others.
std::vector<Gap> team_gaps(const ShowState& state, const Class& cls) {
  std::vector<Gap> gaps;
  const std::string code = class_discipline_code(state, cls);
  const PublishedClass* published = class_published(state, cls);
  const bool jumping_teams = code == "CS" && published != nullptr && published->team_size &&
                             *published->team_size != 0 && !cls.options.team_only;
  const bool cones_teams = cls.phase && cls.phase->kind == PhaseKind::Cones;
  if (!jumping_teams && !cones_teams) return gaps;
  for (const TeamMembers& team : collect_team_rows(state, cls.id)) {
    const auto result_of = [&](const Entry* member) -> const ResultRecord* {
      const auto found = state.results.find(ResultKey{cls.id, member->id});
      return found == state.results.end() ? nullptr : &found->second;
    };
    const auto has_value = [&](const Entry* member) {
      const ResultRecord* result = result_of(member);
      return result != nullptr && !result->values.empty();
    };
    if (std::ranges::none_of(team.members, has_value)) continue;
    const auto named = state.teams.find(team.team);
    const std::string& team_name = named == state.teams.end() ? team.team : named->second.name;
    for (const Entry* member : team.members) {
      if (!ranked_at_all(*member) || has_value(member)) continue;
      if (entry_is_done_in_class(state, cls, *member, result_of(member))) continue;
      gaps.push_back({member->id, starter_named(state, cls, *member),
                      "neither a result nor out, in team " + team_name});
    }
  }
  return gaps;
}

// The lines of the class itself that are not complete; `ranked` as for
// `phase_gaps`.
std::optional<std::string> own_gaps(const ShowState& state, const Class& cls,
                                    const RankingInput* ranked) {
  if (auto refused = refusal(cls, "a competitor has results in some of its phases only",
                             phase_gaps(state, cls, ranked)))
    return refused;
  if (auto refused = refusal(cls, "a judge's sheet lacks marks", sheet_gaps(state, cls)))
    return refused;
  return refusal(cls, "a team member has neither a result nor an out status",
                 team_gaps(state, cls));
}

// `incomplete_results_refusal`; `ranked` the class's rows as for `phase_gaps`.
std::optional<std::string> incomplete_lines_refusal(const ShowState& state, const Class& cls,
                                                    const RankingInput* ranked) {
  if (auto refused = own_gaps(state, cls, ranked)) return refused;
  // A class made of phases is final with its phases: their lines too.
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    if (auto refused = own_gaps(state, phase->second, nullptr)) return refused;
  }
  return std::nullopt;
}

// `finalise_refusal`; `ranked` the rows of a ranking of the class just made
// without a failure, none when it is yet to be ranked.
std::optional<std::string> refusal_to_finalise(const ShowState& state, const Class& cls,
                                               const RankingInput* ranked) {
  if (cls.status == ClassStatus::Final) return std::nullopt;
  // Results, or marks still to complete, of entries the show holds, in the
  // class or a phase of it.
  const auto holds = [&](const std::string& id) {
    return class_has_results(state, id) || class_has_marks(state, id);
  };
  const bool holds_results = holds(cls.id) || std::ranges::any_of(cls.phases, holds);
  if (!holds_results) return std::nullopt;
  if (ranked == nullptr) return class_final_refusal(state, cls);
  if (auto refused = ranked_class_ranking_refusal(state, cls)) return refused;
  return incomplete_lines_refusal(state, cls, ranked);
}

}  // namespace

std::optional<std::string> incomplete_results_refusal(const ShowState& state, const Class& cls) {
  return incomplete_lines_refusal(state, cls, nullptr);
}

std::optional<std::string> class_final_refusal(const ShowState& state, const Class& cls) {
  if (auto refused = class_ranking_refusal(state, cls)) return refused;
  return incomplete_results_refusal(state, cls);
}

std::optional<std::string> finalise_refusal(const ShowState& state, const Class& cls) {
  return refusal_to_finalise(state, cls, nullptr);
}

std::optional<std::string> finalise_refusal(const ShowState& state, const Class& cls,
                                            const RankingInput& rows) {
  return refusal_to_finalise(state, cls, &rows);
}

}  // namespace corvano::show
