/*
 * Answers questions about one class of a show from a `ShowState` it never changes: which sheets
 * and results count, who is out and under which code, in what order the judges sit, how driving
 * phases combine. A phase often takes its discipline from its parent, so many answers pass through
 * `reference_class` and `class_published` first. Sheets and results are read as ranges of ordered
 * keys that begin with the class id, which `lower_bound` and the loops after it depend on. The
 * questions about being out all end in `entry_out_reason`, where a stored code comes before the
 * recorded values. Several results point into the state and must not outlive it.
 */
#include "corvano/show/class_rows_queries.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/scoring/multitest.hpp"
#include "corvano/show/collections.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/result_rows_driving.hpp"

namespace corvano::show {

namespace {

bool has_kind(const std::vector<PhaseKind>& kinds, PhaseKind kind) {
  return std::ranges::find(kinds, kind) != kinds.end();
}

// A null pointer answers false, so callers can pass the result of `class_published` on without a
// check.
bool discipline_is(const PublishedClass* published, std::string_view code) {
  return published != nullptr && published->discipline == code;
}

// The position of a judge's letter in the order text; 5 outside it.
std::size_t letter_position(const Assignment& judge, std::string_view order) {
  // Both order texts have five letters at positions 0 to 4, so 5 sorts a judge behind all of them.
  // A letter text longer than one character also gets 5 rather than being read by its first
  // character.
  if (!judge.letter || judge.letter->size() != 1) return 5;
  const std::size_t at = order.find((*judge.letter)[0]);
  return at == std::string_view::npos ? 5 : at;
}

// The space is added only between two non-empty parts, so a rider with one name gets no stray
// space.
std::string joined_name(const std::string& first, const std::string& last) {
  if (first.empty() || last.empty()) return first + last;
  return first + " " + last;
}

}  // namespace

// A cross phase gives "CROSS" here, while `class_reasons_discipline` gives "CC" for the same
// phase; the two are not interchangeable.
std::string_view phase_discipline_code(PhaseKind kind) {
  switch (kind) {
    case PhaseKind::Dressage:
      return "CD";
    case PhaseKind::Jumping:
      return "CS";
    case PhaseKind::Cross:
      return "CROSS";
    case PhaseKind::Marathon:
      return "GE";
    case PhaseKind::Cones:
      return "HI";
    case PhaseKind::Derby:
      return "DE";
    case PhaseKind::Open:
      return "OF";
    case PhaseKind::Multitest:
      return "MT";
    case PhaseKind::Presentation:
      return "PR";
  }
  // Reached only for a value outside the listed kinds. The switch has no default, so compilers
  // that check enum switches can point out a kind that was added without a code.
  return "";
}

// The pointer leads into `state.published_classes` and is null when the class names no held entry
// there.
const PublishedClass* class_published(const ShowState& state, const Class& cls) {
  const auto found = state.published_classes.find(cls.published);
  return found == state.published_classes.end() ? nullptr : &found->second;
}

// Goes up one step only. A phase whose parent the show does not hold stands for itself, so callers
// get a class in every case. The reference may be to the argument itself, so a temporary must not
// be passed if the result is kept.
const Class& reference_class(const ShowState& state, const Class& cls) {
  if (cls.phase) {
    if (const auto parent = state.classes.find(cls.phase->of); parent != state.classes.end()) {
      return parent->second;
    }
  }
  return cls;
}

// For a phase its kind alone decides, and the published class is not read. A class that is no
// phase and has no published class gives an empty text.
std::string class_discipline_code(const ShowState& state, const Class& cls) {
  if (cls.phase) return std::string(phase_discipline_code(cls.phase->kind));
  const PublishedClass* published = class_published(state, cls);
  return published == nullptr ? std::string() : published->discipline;
}

std::string class_multitest_programme(const Class& cls) {
  const std::optional<DrivingSettings>& driving = cls.options.driving;
  // "B4" applies both when the class has no driving options and when these name no multitest.
  return driving && driving->multitest ? *driving->multitest : "B4";
}

std::vector<Decimal> class_multitest_coefficients(const Class& cls) {
  return scoring::multitest_coefficients(class_multitest_programme(cls));
}

ResultSheets::ResultSheets(const ShowState& state, const Class& cls)
    : class_id_(cls.id), multitest_(cls.phase && cls.phase->kind == PhaseKind::Multitest) {
  // The coefficients are needed only for a multitest phase; `counts` does not look at them
  // otherwise.
  if (multitest_) coefficients_ = class_multitest_coefficients(cls);
  // The two empty texts make the smallest key of this class, so the walk starts at its first team
  // sheet and ends at the next class.
  for (auto it = state.team_sheets.lower_bound(TeamSheetKey{cls.id, "", ""});
       it != state.team_sheets.end() && std::get<0>(it->first) == cls.id; ++it) {
    // Sheets of one team stand next to each other in key order, so comparing with the last team is
    // enough to keep each team once. It also leaves `teams_` sorted, which the binary search in
    // `team_counts` needs.
    if (teams_.empty() || teams_.back() != std::get<1>(it->first)) {
      teams_.push_back(std::get<1>(it->first));
    }
  }
}

// A sheet outside a multitest counts as soon as it exists. In a multitest it counts only once a
// complete total can be formed from its marks, so a half-filled sheet is no result yet.
bool ResultSheets::counts(const JudgeSheet& sheet) const {
  return !multitest_ ||
         scoring::complete_sheet_multitest_total(sheet.marks, coefficients_).has_value();
}

// An entry without a team never counts here, whatever team sheets the class has.
bool ResultSheets::team_counts(const Entry& entry) const {
  return !teams_.empty() && entry.team && std::ranges::binary_search(teams_, *entry.team);
}

// An entry the show does not hold has no result, even if sheets for it remain. Otherwise one
// counting sheet of its own is enough, and its team's sheet is tried last.
bool ResultSheets::entry_counts(const ShowState& state, std::uint64_t entry) const {
  const Entry* held = state_entry(state, entry);
  if (held == nullptr) return false;
  for (auto it = state.sheets.lower_bound(SheetKey{class_id_, entry, std::string()});
       it != state.sheets.end() && std::get<0>(it->first) == class_id_ &&
       std::get<1>(it->first) == entry;
       ++it) {
    if (counts(it->second)) return true;
  }
  return team_counts(*held);
}

bool class_has_result_records(const ShowState& state, const std::string& class_id) {
  // Team results are taken without a look at the entries; only the records below are tied to an
  // entry the show must hold.
  if (holds_class_key(state.team_results, class_id)) return true;
  // The class's records stand together, by entry: the first whose entry the
  // show holds answers.
  for (auto it = state.results.lower_bound(ResultKey{class_id, 0});
       it != state.results.end() && it->first.first == class_id; ++it) {
    if (state_entry(state, it->first.second) != nullptr) return true;
  }
  return false;
}

bool class_has_results(const ShowState& state, const std::string& class_id) {
  // One team sheet answers at once, without the completeness test that entry sheets of a multitest
  // go through.
  if (holds_class_key(state.team_sheets, class_id)) return true;
  if (class_has_result_records(state, class_id)) return true;
  auto it = state.sheets.lower_bound(SheetKey{class_id, 0, std::string()});
  if (it == state.sheets.end() || std::get<0>(it->first) != class_id) return false;
  const auto cls = state.classes.find(class_id);
  // When the show does not hold the class, nothing tells whether it is a multitest. `counted` then
  // stays empty and the first sheet of a held entry is enough.
  std::optional<ResultSheets> counted;
  if (cls != state.classes.end()) counted.emplace(state, cls->second);
  for (; it != state.sheets.end() && std::get<0>(it->first) == class_id; ++it) {
    if (state_entry(state, std::get<1>(it->first)) == nullptr) continue;
    if (!counted || counted->counts(it->second)) return true;
  }
  return false;
}

// Unlike `class_has_results`, this takes an incomplete multitest sheet as well, and looks at
// neither team sheets nor result records.
bool class_has_marks(const ShowState& state, const std::string& class_id) {
  for (auto it = state.sheets.lower_bound(SheetKey{class_id, 0, std::string()});
       it != state.sheets.end() && std::get<0>(it->first) == class_id; ++it) {
    if (state_entry(state, std::get<1>(it->first)) != nullptr) return true;
  }
  return false;
}

namespace {

// Calls `marked` with the class and the assignment of every sheet that locks
// its judge, the entries' sheets first, in key order; stops when it answers
// true.
template <typename Marked>
void for_each_judge_mark(const ShowState& state, Marked marked) {
  for (const auto& [key, sheet] : state.sheets) {
    // A sheet left from an entry the show does not hold does not lock its judge. Team sheets carry
    // a team in that place of the key, so the second loop has no such test.
    if (state_entry(state, std::get<1>(key)) == nullptr) continue;
    if (marked(std::get<0>(key), std::get<2>(key))) return;
  }
  for (const auto& [key, sheet] : state.team_sheets) {
    if (marked(std::get<0>(key), std::get<2>(key))) return;
  }
}

}  // namespace

// Gives the id of the first class found. Entry sheets come first: a judge with a team sheet in
// class "1" and an entry sheet in class "2" gets "2".
std::optional<std::string> judge_marks_class(const ShowState& state,
                                             const std::string& assignment) {
  std::optional<std::string> found;
  for_each_judge_mark(state, [&](const std::string& class_id, const std::string& judge) {
    if (judge != assignment) return false;
    found = class_id;
    return true;
  });
  return found;
}

std::set<std::string> judges_with_marks(const ShowState& state) {
  std::set<std::string> marked;
  for_each_judge_mark(state, [&](const std::string&, const std::string& judge) {
    marked.insert(judge);
    // Answering false keeps the walk going to the last sheet, since every judge is wanted here.
    return false;
  });
  return marked;
}

// Merges the entries with a result record and those with a counting sheet, each once and in
// ascending order. Records for 3 and 7 with sheets for 5 and 7 give 3, 5, 7.
std::vector<std::uint64_t> entries_with_results(const ShowState& state, const Class& cls) {
  std::vector<std::uint64_t> results;
  for (const auto& [entry, record] : class_results(state, cls.id)) {
    if (state_entry(state, entry) != nullptr) results.push_back(entry);
  }
  const ResultSheets counted(state, cls);
  std::vector<std::uint64_t> sheets;
  for (auto it = state.sheets.lower_bound(SheetKey{cls.id, 0, std::string()});
       it != state.sheets.end() && std::get<0>(it->first) == cls.id; ++it) {
    const std::uint64_t entry = std::get<1>(it->first);
    // Further judges' sheets of an entry already taken are skipped. An entry whose first sheet
    // does not count is not yet in the list, so its next sheet still gets its turn.
    if (!sheets.empty() && sheets.back() == entry) continue;
    if (counted.counts(it->second) && state_entry(state, entry) != nullptr) {
      sheets.push_back(entry);
    }
  }
  // The starts whose team has a sheet.
  if (counted.any_team()) {
    if (const auto list = state.start_lists.find(cls.id); list != state.start_lists.end()) {
      for (const Start& start : list->second) {
        const Entry* entry = state_entry(state, start.entry);
        if (entry != nullptr && counted.team_counts(*entry)) sheets.push_back(start.entry);
      }
      // The team's starters were appended in start order and may already be there through a sheet
      // of their own. `unique` drops only neighbouring duplicates, and `set_union` below needs
      // sorted input, so the sort must come first.
      std::ranges::sort(sheets);
      sheets.erase(std::ranges::unique(sheets).begin(), sheets.end());
    }
  }
  if (sheets.empty()) return results;
  std::vector<std::uint64_t> both;
  both.reserve(results.size() + sheets.size());
  std::ranges::set_union(results, sheets, std::back_inserter(both));
  return both;
}

// Dressage and jumping phases use their own codes "CD" and "CS", and a cross phase uses "CC".
// Other phases take the published discipline of their parent: a cones phase of a "CA" class reads
// the reasons of "CA".
std::string class_reasons_discipline(const ShowState& state, const Class& cls) {
  if (!cls.phase) return class_discipline_code(state, cls);
  switch (cls.phase->kind) {
    case PhaseKind::Dressage:
    case PhaseKind::Jumping:
      return class_discipline_code(state, cls);
    case PhaseKind::Cross:
      return "CC";
    default:
      break;
  }
  const PublishedClass* published = class_published(state, reference_class(state, cls));
  return published == nullptr ? std::string() : published->discipline;
}

std::vector<const Assignment*> class_judge_positions(const ShowState& state,
                                                     const std::string& class_id) {
  std::vector<const Assignment*> judges = class_judge_assignments(state.assignments, class_id);
  const auto cls = state.classes.find(class_id);
  // With `team_3_2` the judge at E moves from the first place to the fourth; the others keep their
  // order among themselves.
  const std::string_view order =
      cls != state.classes.end() && cls->second.options.team_3_2 ? "HCMEB" : "EHCMB";
  // Judges that share a position are ordered by id, read as a number where possible, so "9" comes
  // before "10". Ids that are no number follow all numeric ones and compare as text; without that
  // split, mixed ids would have no consistent order. Ids of equal number, such as "7" and "+7",
  // keep their earlier order.
  std::ranges::stable_sort(judges, [&](const Assignment* a, const Assignment* b) {
    const std::size_t pa = letter_position(*a, order);
    const std::size_t pb = letter_position(*b, order);
    if (pa != pb) return pa < pb;
    const auto na = entry_id_of_text(a->id);
    const auto nb = entry_id_of_text(b->id);
    if (na.has_value() != nb.has_value()) return na.has_value();
    if (na) return *na < *nb;
    return a->id < b->id;
  });
  return judges;
}

// The class's list sets the priority: the first of its licences found in the rider's licence text
// is returned, not the first one the rider's text names. With no published class, no list or no
// match the result is empty, and `entry_is_out_by_values` then applies no cones limit.
std::optional<std::string> driving_licence_of_entry(const ShowState& state, const Class& cls,
                                                    const Entry& entry) {
  const PublishedClass* published = class_published(state, reference_class(state, cls));
  if (published == nullptr) return std::nullopt;
  std::string_view licences;
  if (const auto rider = state.persons.find(entry.rider); rider != state.persons.end()) {
    licences = rider->second.licences;
  }
  const nlohmann::json& record = published->record;
  if (!record.is_object()) return std::nullopt;
  const auto list = record.find("fahren_lizenzen");
  if (list == record.end() || !list->is_array()) return std::nullopt;
  for (const nlohmann::json& element : *list) {
    // `get_ref` throws on an element that is not a string, so such elements are passed over first.
    if (!element.is_string()) continue;
    const std::string& licence = element.get_ref<const std::string&>();
    // A rider with "BRF" also meets an "FB" in the list. The caller still receives "FB", the
    // list's own text, because that is what the time limits are looked up by.
    const bool holds = licence == "FB" ? licences.find("FB") != std::string_view::npos ||
                                             licences.find("BRF") != std::string_view::npos
                                       : licences.find(licence) != std::string_view::npos;
    if (holds) return licence;
  }
  return std::nullopt;
}

// Judges only by the recorded values and the class settings; a stored out code is not seen here. A
// missing time or limit in a cross or cones phase leaves the entry in.
bool entry_is_out_by_values(const ShowState& state, const Class& cls, const Entry& entry,
                            const std::map<std::string, Decimal>& values) {
  if (!cls.phase) return false;
  if (cls.phase->kind == PhaseKind::Cross &&
      discipline_is(class_published(state, reference_class(state, cls)), "CC")) {
    const auto time = result_value(values, "zeit_initial_1");
    // The time must be more than twice the ideal time: with an ideal time of 300, a time of 600
    // stays in and 601 is out.
    return time && cls.options.ideal_time && *time > *cls.options.ideal_time * Decimal(2);
  }
  if (!cls.options.driving) return false;
  const DrivingSettings& settings = *cls.options.driving;
  switch (cls.phase->kind) {
    case PhaseKind::Cones: {
      const auto licence = driving_licence_of_entry(state, cls, entry);
      if (!licence) return false;
      // One round over its limit is enough, and a time equal to the limit is still within it.
      // Rounds without a time or without a limit are passed over.
      const std::uint32_t rounds = result_cones_rounds(settings, values);
      for (std::uint32_t round = 1; round <= rounds; ++round) {
        const auto limit = cones_round_limit(settings, round, *licence);
        const auto time = result_value(values, "zeit_" + std::to_string(round));
        if (limit && time && *time > *limit) return true;
      }
      return false;
    }
    case PhaseKind::Marathon: {
      const Decimal share = Decimal::from_parts(false, 12, 1);
      // A maximum set in the class wins. Only without one is it derived from the allowed time, and
      // with neither set the section is passed on without a limit.
      std::optional<Decimal> a = settings.a_maximum;
      if (!a && settings.a_allowed) a = *settings.a_allowed * share;
      std::optional<Decimal> b = settings.b_maximum;
      if (!b && settings.b_allowed) b = *settings.b_allowed * share;
      return scoring::marathon_over_time_limit(read_finish_times(settings, values), a, b);
    }
    default:
      return false;
  }
}

// The view leads into the reason's name in the state. A reason with an empty name is treated like
// an unknown one.
std::optional<std::string_view> stored_reason_name(const ShowState& state,
                                                   std::optional<std::uint32_t> code) {
  if (!code) return std::nullopt;
  const auto reason = state.reasons.find(*code);
  if (reason == state.reasons.end() || reason->second.name.empty()) return std::nullopt;
  return reason->second.name;
}

namespace {

// The code under which results that the values put out are sent: the show's
// "ausgeschieden" of the discipline the class reads its reasons from (an
// eventing cross's "CC", a driving phase's "CA"), else one of no discipline,
// else 27. The federation numbers its reasons per discipline, so a fixed code
// names another discipline's reason, in the federation's list a withdrawal.
std::uint32_t out_by_values_code(const ShowState& state, const Class& cls) {
  constexpr std::uint32_t kEliminated = 27;
  const std::string discipline = class_reasons_discipline(state, cls);
  // Two passes are needed: a reason of the right discipline must win even when one of no
  // discipline has a lower id. A reason without a discipline never matches in the first pass, not
  // even when the class's discipline is an empty text.
  for (const auto& [id, reason] : state.reasons) {
    if (reason.discipline == discipline && reason.name == "ausgeschieden") return id;
  }
  for (const auto& [id, reason] : state.reasons) {
    if (!reason.discipline && reason.name == "ausgeschieden") return id;
  }
  return kEliminated;
}

// The show's reason of that name for the discipline the class reads its
// reasons from, else of no discipline.
std::optional<std::uint32_t> named_reason_code(const ShowState& state, const Class& cls,
                                               std::string_view name) {
  const std::string discipline = class_reasons_discipline(state, cls);
  for (const auto& [id, reason] : state.reasons) {
    if (reason.discipline == discipline && reason.name == name) return id;
  }
  for (const auto& [id, reason] : state.reasons) {
    if (!reason.discipline && reason.name == name) return id;
  }
  return std::nullopt;
}

// The code under which a line not started in a final phase is sent: the
// federation's "nicht gestartet" where its list for the discipline has one;
// else its "verzichtet", a start forgone; an elimination only when the show
// holds neither.
std::uint32_t not_started_code(const ShowState& state, const Class& phase) {
  if (const auto code = named_reason_code(state, phase, kNotStartedReason)) return *code;
  if (const auto code = named_reason_code(state, phase, "verzichtet")) return *code;
  return out_by_values_code(state, phase);
}

}  // namespace

// Before a phase is final, a missing value says nothing about the entry. Classes that are not
// phases are never treated this way.
bool phase_outs_missing_values(const ShowState& state, const Class& phase) {
  return phase.phase && effective_class_status(state, phase) == ClassStatus::Final;
}

std::optional<OutReason> phase_out_reason(const ShowState& state, const Class& phase,
                                          std::uint64_t entry_id, bool holds_value) {
  // Without a value the stored record is not consulted: the entry is either undecided or, in a
  // final phase, not started. The false in the result marks a reason that was not worked out from
  // the values.
  if (!holds_value) {
    if (!phase_outs_missing_values(state, phase)) return std::nullopt;
    return OutReason{not_started_code(state, phase), false, kNotStartedReason};
  }
  return entry_out_reason(state, phase.id, entry_id);
}

// Without a result record there is no reason at all, however the phase stands.
std::optional<OutReason> entry_out_reason(const ShowState& state, const std::string& class_id,
                                          std::uint64_t entry_id) {
  const auto result = state.results.find(ResultKey{class_id, entry_id});
  if (result == state.results.end()) return std::nullopt;
  const auto cls = state.classes.find(class_id);
  const auto entry = state.entries.find(entry_id);
  // Judging by values needs both the class and the entry. If one of them is not held, only the
  // code stored with the result can still speak.
  if (cls == state.classes.end() || entry == state.entries.end()) {
    if (!result->second.out) return std::nullopt;
    return OutReason{*result->second.out, false, stored_reason_name(state, result->second.out)};
  }
  return entry_out_reason(state, cls->second, entry->second, &result->second, result->second.out);
}

// `out` is passed apart from the record, so a caller can ask with a code other than the stored
// one. A code wins over the values, and a null record means not out even when a code is given.
std::optional<OutReason> entry_out_reason(const ShowState& state, const Class& cls,
                                          const Entry& entry, const ResultRecord* result,
                                          std::optional<std::uint32_t> out) {
  if (result == nullptr) return std::nullopt;
  if (out) return OutReason{*out, false, stored_reason_name(state, out)};
  // Only a phase's values put an entry out (`entry_is_out_by_values`).
  if (!cls.phase || !entry_is_out_by_values(state, cls, entry, result->values)) {
    return std::nullopt;
  }
  // Only here is the flag true, which tells an elimination worked out from the values from a
  // stored one.
  return OutReason{out_by_values_code(state, cls), true, kOverTimeLimitReason};
}

namespace {

std::optional<std::uint32_t> code_of(const std::optional<OutReason>& reason) {
  if (!reason) return std::nullopt;
  return reason->code;
}

}  // namespace

// Despite the question in its name it gives the reason code, or nothing when the entry is not out.
// This overload also works for a class or entry the show does not hold, through the stored code.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state,
                                                    const std::string& class_id,
                                                    std::uint64_t entry_id) {
  return code_of(entry_out_reason(state, class_id, entry_id));
}

// Looks the record up itself; the overloads below take it from a caller that already has it, which
// spares a second search.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry) {
  const auto result = state.results.find(ResultKey{cls.id, entry.id});
  return entry_is_done_in_class(state, cls, entry,
                                result == state.results.end() ? nullptr : &result->second);
}

std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry,
                                                    const ResultRecord* result) {
  if (result == nullptr) return std::nullopt;
  return entry_is_done_in_class(state, cls, entry, result, result->out);
}

// The other overloads that take a class end here, so the rules stay in `entry_out_reason` alone.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry, const ResultRecord* result,
                                                    std::optional<std::uint32_t> out) {
  return code_of(entry_out_reason(state, cls, entry, result, out));
}

// True only for a phase whose parent is held and published under "CA". The driving class itself
// gives false, and there is no falling back to the phase's own published class as in
// `reference_class`.
bool class_is_driving(const ShowState& state, const Class& cls) {
  if (!cls.phase) return false;
  const auto parent = state.classes.find(cls.phase->of);
  if (parent == state.classes.end()) return false;
  return discipline_is(class_published(state, parent->second), "CA");
}

// Tells whether the class, or the parent of a phase, is published under "CC"; it hands out no
// record.
bool class_published_record(const ShowState& state, const Class& cls) {
  return discipline_is(class_published(state, reference_class(state, cls)), "CC");
}

// `none` means the class has no phases or is not published under "CA"; `other` means a "CA" class
// whose phases fit neither named combination.
scoring::DrivingCombination class_driving_phase_check(const ShowState& state, const Class& cls) {
  using scoring::DrivingCombination;
  if (cls.phases.empty() || !discipline_is(class_published(state, cls), "CA")) {
    return DrivingCombination::none;
  }
  const std::vector<PhaseKind> kinds = phase_kinds_of_classes(cls.phases, state.classes);
  const bool dressage = has_kind(kinds, PhaseKind::Dressage);
  const bool derby = has_kind(kinds, PhaseKind::Derby);
  const bool marathon = has_kind(kinds, PhaseKind::Marathon);
  // Derby and marathon exclude each other in the named combinations. Dressage, marathon and cones
  // with a derby give `other`, while dressage, derby and cones still give `dressage_derby`, as
  // cones are not asked about there.
  if (dressage && marathon && has_kind(kinds, PhaseKind::Cones) && !derby) {
    return DrivingCombination::dressage_marathon_cones;
  }
  if (dressage && derby && !marathon) return DrivingCombination::dressage_derby;
  return DrivingCombination::other;
}

bool class_phase_kinds(const ShowState& state, const Class& cls) {
  using scoring::DrivingCombination;
  const std::vector<PhaseKind> kinds = phase_kinds_of_classes(cls.phases, state.classes);
  if (discipline_is(class_published(state, reference_class(state, cls)), "CC")) {
    // The count of two together with both kinds leaves room for no third phase: dressage, jumping
    // and cross give false.
    return kinds.size() == 2 && has_kind(kinds, PhaseKind::Dressage) &&
           has_kind(kinds, PhaseKind::Jumping);
  }
  const DrivingCombination combination = class_driving_phase_check(state, cls);
  // The two named driving combinations answer false before the options are read, so `rank_points`
  // has no effect on them.
  if (combination == DrivingCombination::dressage_marathon_cones ||
      combination == DrivingCombination::dressage_derby) {
    return false;
  }
  return cls.options.rank_points || has_kind(kinds, PhaseKind::Open) ||
         has_kind(kinds, PhaseKind::Multitest);
}

// The parent's phases decide, not the kind of this one, so every phase of such an event gets the
// same answer. A class that is no phase gives false.
bool class_in_full_driving_event(const ShowState& state, const Class& cls) {
  if (!cls.phase) return false;
  const auto parent = state.classes.find(cls.phase->of);
  return parent != state.classes.end() && class_driving_phase_check(state, parent->second) ==
                                              scoring::DrivingCombination::dressage_marathon_cones;
}

ConesKind class_cones_kind(const ShowState& state, const Class& cls) {
  if (!cls.options.driving || !cls.options.driving->cones) return ConesKind::a;
  // Within a full driving event the kind is fixed to `a`, whatever the class's own setting says.
  // This test must therefore stand before the setting is returned.
  if (class_in_full_driving_event(state, cls)) return ConesKind::a;
  return *cls.options.driving->cones;
}

bool class_cones_international(const ShowState& state, const Class& cls) {
  // A full driving event counts as international even when the class's own setting does not say
  // so.
  if (class_in_full_driving_event(state, cls)) return true;
  return cls.options.driving && cls.options.driving->international;
}

// Accepts one leading plus and leading zeros, so "+7" and "007" both give 7. An empty text, a lone
// plus, a second sign or any other character gives nothing.
std::optional<std::uint64_t> entry_id_of_text(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  // Up to nineteen digits (every id a show gives) cannot overflow: read a
  // digit at a time, each checked.
  if (text.size() <= std::numeric_limits<std::uint64_t>::digits10) {
    for (const char c : text) {
      // The subtraction is unsigned, so a character below '0' wraps to a very large number and the
      // single test against 9 rejects it too.
      const auto digit = static_cast<unsigned>(c) - '0';
      if (digit > 9) return std::nullopt;
      value = value * 10 + digit;
    }
    return value;
  }
  // Texts of twenty or more characters may not fit: 18446744073709551615 is read, one more is
  // reported as an error. `from_chars` stops at the first character that is no digit, so the end
  // must be compared as well.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A competitor text that is no entry id and an entry without a penalty both give a default
// `Decimal`, so callers cannot tell these cases apart.
Decimal jury_penalty_of(const ShowState& state, const std::string& class_id,
                        std::string_view competitor) {
  const auto entry = entry_id_of_text(competitor);
  if (!entry) return Decimal();
  const auto found = state.jury_penalties.find(ResultKey{class_id, *entry});
  return found == state.jury_penalties.end() ? Decimal() : found->second;
}

// Needs a programme whose definition is an object with a "tabellen" array; if any step towards it
// fails there is no score. The definition is parsed anew on each call.
std::optional<Decimal> driven_movements_score(const ShowState& state, const Class& cls,
                                              std::uint64_t entry_id) {
  if (!cls.programme) return std::nullopt;
  const auto programme = state.programmes.find(*cls.programme);
  if (programme == state.programmes.end()) return std::nullopt;
  nlohmann::json definition;
  try {
    definition = base::json::parse_json_value(programme->second.definition);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
  if (!definition.is_object()) return std::nullopt;
  const auto tables = definition.find("tabellen");
  if (tables == definition.end() || !tables->is_array()) return std::nullopt;
  const std::vector<std::string> movements = read_programme_tables(*tables);
  std::vector<const scoring::Marks*> sheets;
  for (const Assignment* judge : class_judge_positions(state, cls.id)) {
    const auto sheet = state.sheets.find(SheetKey{cls.id, entry_id, judge->id});
    // A judge without a sheet keeps a null place, so the list still has one element per judge in
    // the order of `class_judge_positions`. The pointers lead into `state.sheets` and are used
    // only within this call.
    sheets.push_back(sheet == state.sheets.end() ? nullptr : &sheet->second.marks);
  }
  return base::mean_decimals(scoring::driven_movements_totals(sheets, movements));
}

// A name kept on the entry wins over the person record. If the show does not hold the person
// either, the rider's id is shown as text.
std::string rider_full_name(const ShowState& state, const Entry& entry) {
  if (entry.rider_on_entry) {
    return joined_name(entry.rider_on_entry->first_name, entry.rider_on_entry->last_name);
  }
  const auto person = state.persons.find(entry.rider);
  if (person == state.persons.end()) return std::to_string(entry.rider);
  return joined_name(person->second.first_name, person->second.last_name);
}

// Searches the start list from the front, so the first start of the entry gives the number.
std::optional<std::uint32_t> start_number_in(const ShowState& state, const Class& cls,
                                             std::uint64_t entry) {
  const auto list = state.start_lists.find(cls.id);
  if (list == state.start_lists.end()) return std::nullopt;
  for (const Start& start : list->second) {
    if (start.entry == entry) return start.start_number;
  }
  return std::nullopt;
}

// An entry with start number 12 reads "start number 12 " followed by the name; without a number
// the name stands alone.
std::string starter_in_class(const ShowState& state, const Class& cls, const Entry& entry) {
  const std::string name = rider_full_name(state, entry);
  const auto number = start_number_in(state, cls, entry.id);
  if (!number) return name;
  return "start number " + std::to_string(*number) + " " + name;
}

}  // namespace corvano::show
