#pragma once
// The row builders of a written Veltra file, one per table; each reads the
// show state and changes nothing. `build_veltra_export` puts them together.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::veltra {

// The entry rows by entry id, built once per export.
using EntryRows = std::map<std::uint64_t, nlohmann::json>;

// The event row; the access key only when given.
nlohmann::json event_row(const show::ShowState& state, bool private_export,
                         const std::optional<std::string>& access_key);

// One entry row; `start_number` from the first numbered start of the entry.
nlohmann::json entry_row(const show::ShowState& state, const show::Entry& entry,
                         std::optional<std::uint32_t> start_number, std::uint64_t event_id,
                         bool private_export);

// The start number of every entry: its first numbered start, class ids in
// byte order.
std::map<std::uint64_t, std::uint32_t> entry_start_numbers(const show::ShowState& state);

nlohmann::json published_class_row(const show::ShowState& state, std::uint64_t event_id,
                                   const show::PublishedClass& published);

// A team row with copies of its members' entry rows; `reihenfolge` the
// position plus 1 when a position is given.
nlohmann::json team_row(std::uint64_t event_id, const EntryRows& entries, const show::Team& team,
                        std::optional<std::size_t> position);
// The team rows of a class's team list; ids the show does not hold are
// passed over and keep their place's number for the others.
std::vector<nlohmann::json> class_team_rows(const show::ShowState& state, const show::Class& cls,
                                            std::uint64_t event_id, const EntryRows& entries);

nlohmann::json assignment_row(const show::ShowState& state, std::uint64_t event_id,
                              const show::Assignment& assignment);
nlohmann::json official_row(const show::Official& official);
// The official person rows of the ids whose person the show holds.
std::vector<nlohmann::json> official_person_rows(const show::ShowState& state,
                                                 const std::vector<std::uint64_t>& ids);

nlohmann::json final_class_row(const show::ShowState& state, std::uint64_t event_id,
                               const show::CombinedRanking& ranking);

// The class row of any class (a phase's is turned into its phase row).
nlohmann::json class_row(const show::ShowState& state, const show::Class& cls,
                         std::vector<nlohmann::json> team_rows, std::uint64_t event_id);

// The start row of one start of the class.
nlohmann::json start_row(const show::ShowState& state, const show::Class& cls,
                         const show::Start& start, std::uint64_t event_id);

// The result rows of one class: a row per start whose entry has a result, a
// sheet of a federation judge or a rank set by hand (one per entry, also when
// the entry starts twice), then the rows of dressage teams and of teams with
// only a rank set by hand.
std::vector<nlohmann::json> build_veltra_results(const show::ShowState& state,
                                                 const show::Class& cls,
                                                 const std::vector<show::Start>& starts,
                                                 const EntryRows& entries, std::uint64_t event_id,
                                                 const std::vector<nlohmann::json>& team_rows);

// The overall rows of a class made of phases, one per entry of its result
// rows: the phases' points, deviations and reasons side by side, the totals
// and the overall rank.
std::vector<nlohmann::json> build_veltra_overall_rows(const show::ShowState& state,
                                                      const show::Class& cls,
                                                      std::uint64_t event_id);

// One judge's sheet of a result row, by the id of the judge's assignment.
struct JudgeSheetOf {
  std::string judge;
  const show::JudgeSheet* sheet = nullptr;
};
// The penalty fields of a programme's penalty tables, one list per table.
using PenaltyTables = std::vector<std::vector<nlohmann::json>>;

// The penalty tables of the class's programme: the `felder` of each table of
// its definition whose `layout` is "strafpunkte"; none when the class has no
// programme or its definition does not read.
PenaltyTables class_penalty_tables(const show::ShowState& state, const show::Class& cls);

// Puts each judge's total (or marks) into `details` and answers, by judge,
// the penalty tables with the fields the sheet's penalties match marked
// `checked`, and the penalties that matched no field under the next index.
nlohmann::json build_veltra_sheet_checks(const std::vector<JudgeSheetOf>& sheets,
                                         const PenaltyTables& tables, nlohmann::json& details);

// A local Swiss time of the day (seconds after midnight) as its UTC instant,
// "2024-06-14T08:30:00.500Z"; summer time by the European rule from 1981 on.
std::string swiss_time_to_utc_text(std::string_view date, const base::Decimal& seconds);

// Seconds as minutes and seconds, "02:05.5"; a negative time "-02:05.5".
std::string minutes_seconds_text(const base::Decimal& seconds);

// The master tables built from the show's own definitions, by table name
// (used where the stored master data holds no rows).
std::map<std::string, std::vector<nlohmann::json>> master_fallback_tables(
    const show::ShowState& state);

}  // namespace corvano::veltra
