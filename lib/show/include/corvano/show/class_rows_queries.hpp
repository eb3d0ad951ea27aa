#pragma once
// Small questions about a class that rankings, views, prints, exports and the
// federation bodies ask of the show state: its discipline code, its dressage
// judges in position order, the driving licence a competitor drives under,
// whether a competitor is out and why, and the facts of classes made of
// phases and of driving classes. Each is computed on demand and none fails.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/tiebreak.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

using base::Decimal;

// "CD", "CS", "CROSS", "GE", "HI", "DE", "OF", "MT", "PR".
std::string_view phase_discipline_code(PhaseKind kind);

// The published class of a class, when the show holds it.
const PublishedClass* class_published(const ShowState& state, const Class& cls);

// The class a phase belongs to when the show holds it; else the class itself.
const Class& reference_class(const ShowState& state, const Class& cls);

// A phase's code by its kind; else its published class's discipline as
// delivered; empty when the show holds no published class.
std::string class_discipline_code(const ShowState& state, const Class& cls);

// The map, keyed by tuples or pairs that begin with a class id, holds a key
// of the class.
template <typename Map>
bool holds_class_key(const Map& map, const std::string& class_id) {
  typename Map::key_type low{};
  std::get<0>(low) = class_id;
  const auto found = map.lower_bound(low);
  return found != map.end() && std::get<0>(found->first) == class_id;
}

// The programme of a multitest phase: its driving setting `multitest`, "B4"
// without one; and the coefficients of its items.
std::string class_multitest_programme(const Class& cls);
std::vector<Decimal> class_multitest_coefficients(const Class& cls);

// Which judges' sheets give an entry a result in a class: any sheet of hers,
// but in a multitest only one with its total
// (`scoring::complete_sheet_multitest_total`), which needs every item's
// mark: before that no ranking counts it, so it is no result yet; and a
// team's sheet (team dressage, ranked on the teams' sheets) gives each of its
// members one. Only a sheet of an entry the show holds gives a result
// (`class_has_results`). Every count and lock of a class's results asks it.
class ResultSheets {
 public:
  ResultSheets(const ShowState& state, const Class& cls);
  // The rider's sheet gives her a result; every rider's sheet does (the
  // class is no multitest).
  bool counts(const JudgeSheet& sheet) const;
  bool every_sheet_counts() const { return !multitest_; }
  // A team has a sheet in the class; the entry's team has one.
  bool any_team() const { return !teams_.empty(); }
  bool team_counts(const Entry& entry) const;
  // The show holds the entry and a sheet of hers in the class that counts,
  // or one of her team.
  bool entry_counts(const ShowState& state, std::uint64_t entry) const;

 private:
  std::string class_id_;
  bool multitest_ = false;
  std::vector<Decimal> coefficients_;
  // The teams with a sheet in the class, ascending.
  std::vector<std::string> teams_;
};

// The class has results: the one answer of every road that locks a class by
// its results or counts the classes with results (the division into
// sections and the split, a change of scoring table or programme, the cut of
// its starters, its removal, the class settings' locks, the library's
// count; finalising checks the lines of a class that has results or marks,
// `class_has_marks`). A result counts when the show holds its entry: her
// result record, or a judge's sheet of hers that gives a result
// (`ResultSheets`); a team's result or sheet counts too. A result or a sheet
// kept for an entry the show does not hold (removed, or never taken) locks
// and counts nothing, as no screen shows it: it stays in the state, so that
// the entry brought back (the undo of her removal) brings it back with her.
// A class the show does not hold counts every sheet.
bool class_has_results(const ShowState& state, const std::string& class_id);

// The same of the result records alone, the values typed in fields: one of
// an entry the show holds, or a team's.
bool class_has_result_records(const ShowState& state, const std::string& class_id);

// The class holds a judge's sheet of an entry the show holds, whether it
// gives a result yet or not (a multitest's before its last item): marks that
// finalising checks for complete lines, besides the results.
bool class_has_marks(const ShowState& state, const std::string& class_id);

// The class in which a judge's assignment has marks that lock it: the first
// (by class) of its sheets of an entry the show holds, as `class_has_marks`
// reads them, or of its team sheets. A sheet kept for an entry the show no
// longer holds locks nothing, as no screen shows it. None: no such sheet.
std::optional<std::string> judge_marks_class(const ShowState& state, const std::string& assignment);

// The assignments that have such marks, ascending: what every screen and
// every lock of an official's role reads.
std::set<std::string> judges_with_marks(const ShowState& state);

// The entries the show holds that have a result in the class, ascending:
// a result record, or a judge's sheet of hers or of her team that gives a
// result (`ResultSheets`); what every count of a class's results by rider
// counts, on the rule of `class_has_results`.
std::vector<std::uint64_t> entries_with_results(const ShowState& state, const Class& cls);

// The discipline whose reasons for not finishing a class lists: its own code,
// except for the phases that have no reasons of their own: a cross reads
// "CC", and the marathon, cones, derby, open test, multitest and
// presentation read their class's discipline ("CA" for a driving class).
// Dressage and jumping phases keep the reasons of their own code.
std::string class_reasons_discipline(const ShowState& state, const Class& cls);

// The class's assignments of role "DRI" in position order ("HCMEB" with the
// option team_3_2, else "EHCMB"; letters outside the order last), then by id
// (numbers by value before other ids, those by bytes).
std::vector<const Assignment*> class_judge_positions(const ShowState& state,
                                                     const std::string& class_id);

// The first licence of the published class's "fahren_lizenzen" that the
// rider holds ("FB" also by "BRF"); a phase asks its parent's list.
std::optional<std::string> driving_licence_of_entry(const ShowState& state, const Class& cls,
                                                    const Entry& entry);

// The values alone put the entry out: an eventing cross time over twice the
// ideal time, a cones round over its limit, a marathon section over its
// maximum or an obstacle over 300 seconds.
bool entry_is_out_by_values(const ShowState& state, const Class& cls, const Entry& entry,
                            const std::map<std::string, Decimal>& values);

// The name a line goes by when its own values put it out (an eventing cross
// over twice the ideal time, a cones round over its limit, a marathon section
// over its maximum or an obstacle over 300 seconds): over the time limit.
// Nobody chose a reason for such a line, so it never reads as withdrawn or
// retired, whatever code it is sent under; views answer this name where they
// answer a reason's, and the prints and the page turn it into their words as
// they turn the federation's names of reasons.
inline constexpr std::string_view kOverTimeLimitReason = "Maximalzeit überschritten";

// Why an entry is out of a class, the one answer of every road that says it:
// `code` is what uploads and exports carry (the result's own reason, else the
// show's "ausgeschieden" of the class's reasons discipline, else 27), `name`
// what views, prints and the page show (the reason's name as the show holds
// it, none when it holds none or an empty one; `kOverTimeLimitReason` for a
// line out by its values).
struct OutReason {
  std::uint32_t code = 0;
  bool by_values = false;
  std::optional<std::string_view> name;
};

// The name a line goes by when a final phase of its class made of phases
// holds no value of it (`scoring::count_missing_final_values_out`): it did
// not start there. Nobody eliminated it and it retired from nothing; views
// answer this name where they answer a reason's, and the prints and the
// page turn it into their words as they turn the federation's names.
inline constexpr std::string_view kNotStartedReason = "nicht gestartet";

// Whether a phase class counts a competitor without a value in it as out of
// its class made of phases: once it is final, its parent's finalising
// included.
bool phase_outs_missing_values(const ShowState& state, const Class& phase);

// Why an entry is out of a phase of a class made of phases, as the overall
// and its prints, exports and uploads say it: `holds_value` tells whether
// the phase counts a value of the entry (its ranking lists it). A final
// phase without a value of it puts it out as not started there, sent under
// the show's "nicht gestartet" of the phase's reasons discipline (else one
// of no discipline, else its "verzichtet", else the code of a line out by
// its values); otherwise `entry_out_reason` of the phase.
std::optional<OutReason> phase_out_reason(const ShowState& state, const Class& phase,
                                          std::uint64_t entry_id, bool holds_value);

// Why an entry whose line a class made of phases does not rank is out of
// it, as the overall's line says it: the first phase, in the class's order,
// that names why it is out there (`phase_out_reason`); none when no phase
// names one. Each phase is ranked to know it: ask only for a line that is
// not ranked.
std::optional<OutReason> overall_out_reason(const ShowState& state, const Class& parent,
                                            std::uint64_t entry_id);

// The out reason of the entry in the class; none when it is not out.
std::optional<OutReason> entry_out_reason(const ShowState& state, const std::string& class_id,
                                          std::uint64_t entry_id);
// The same with the class, the entry, its result record in the class (null
// when it has none) and the result's reason in hand.
std::optional<OutReason> entry_out_reason(const ShowState& state, const Class& cls,
                                          const Entry& entry, const ResultRecord* result,
                                          std::optional<std::uint32_t> out);

// The name of a stored reason code as the show holds it (a team's result, a
// sheet): none without a code, for a code the show does not hold or an empty
// name.
std::optional<std::string_view> stored_reason_name(const ShowState& state,
                                                   std::optional<std::uint32_t> code);

// The reason the entry is out of the class: the result's own, or the reason
// given for results that the values put out; none when it is not out
// (`entry_out_reason`'s code).
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state,
                                                    const std::string& class_id,
                                                    std::uint64_t entry_id);
// The same for a class and an entry the show holds, as a caller that has
// them in hand asks it for each of many entries.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry);
// The same with the entry's result record in the class in hand (null when it
// has none), as a caller that walked the class's results gives it.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry, const ResultRecord* result);
// The same with the result's reason (`ResultRecord::out`) in hand too: the
// result's values are read only when the class's phase may put the entry
// out by them.
std::optional<std::uint32_t> entry_is_done_in_class(const ShowState& state, const Class& cls,
                                                    const Entry& entry, const ResultRecord* result,
                                                    std::optional<std::uint32_t> out);

// The rider's name as the start list shows it ("first last"; the person's
// id when the show holds no name).
std::string rider_full_name(const ShowState& state, const Entry& entry);

// The entry's start number in the class's start list, once it is numbered.
std::optional<std::uint32_t> start_number_in(const ShowState& state, const Class& cls,
                                             std::uint64_t entry);

// The starter as a message names her to the secretary: "start number 12
// Anna Muster", or the rider's name alone before the list is numbered; never
// the entry's internal id.
std::string starter_in_class(const ShowState& state, const Class& cls, const Entry& entry);

// The class is a phase of a combined driving ("CA") class.
bool class_is_driving(const ShowState& state, const Class& cls);

// The class, or the class it is a phase of, is an eventing ("CC") class.
bool class_published_record(const ShowState& state, const Class& cls);

// Which driving phases the class has; `none` without phases or outside "CA".
scoring::DrivingCombination class_driving_phase_check(const ShowState& state, const Class& cls);

// The phases of the class are added up by their ranks.
bool class_phase_kinds(const ShowState& state, const Class& cls);

// The class is a phase of a full driving event: a "CA" class of dressage,
// marathon and cones without a derby.
bool class_in_full_driving_event(const ShowState& state, const Class& cls);

// The cones rule of the class: its setting, or `a` without one and in a
// phase of a full driving event.
ConesKind class_cones_kind(const ShowState& state, const Class& cls);

// The cones time faults are counted to the hundredth (international rule):
// the class's setting, and always in a phase of a full driving event, which
// is driven under the international rule whatever a show stored before.
bool class_cones_international(const ShowState& state, const Class& cls);

// An entry id written as text: an optional "+", then digits only, in range.
std::optional<std::uint64_t> entry_id_of_text(std::string_view text);

// The jury's penalty of a competitor in a class; 0 without one, and for a
// competitor id that is not an entry id.
Decimal jury_penalty_of(const ShowState& state, const std::string& class_id,
                        std::string_view competitor);

// The mean over the judges with a sheet of the marks of the programme's
// movements, 2 places; none without programme, movements table or sheet.
std::optional<Decimal> driven_movements_score(const ShowState& state, const Class& cls,
                                              std::uint64_t entry_id);

}  // namespace corvano::show
