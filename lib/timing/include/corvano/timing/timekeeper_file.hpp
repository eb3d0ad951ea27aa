#pragma once
// The timekeeper's file of a class: one row per starter in 25 fixed columns
// that the timekeeper fills in at the ring and hands back. The office writes
// it as tab-separated text (windows-1252) or as a workbook of one sheet; the
// reading side (timekeeper_reading.hpp) takes the same columns back.
//
//   std::vector<TimingRow> rows = timing_start_list(state, "J1");  // or throws
//   std::string text = write_timing_text(rows);
//   std::string xlsx = write_timing_xlsx(rows, cls.number);         // or throws

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::timing {

inline constexpr std::size_t kTimingColumns = 25;

// The column titles, in their order.
extern const std::array<std::string_view, kTimingColumns> kTimingTitles;

// An empty cell, a text or an unsigned whole number.
using TimingCell = std::variant<std::monostate, std::string, std::uint64_t>;
using TimingRow = std::array<TimingCell, kTimingColumns>;

// The scoring table whose round fields the timekeeper's file of the class
// carries, and so whether the file reads back into the class: its results
// must be by a scoring table (`show::results_by_scoring_table`), and the show
// must hold that table. Throws "class {} {} has no timekeeper's file: its
// results are fields of its own, which the file has no columns for" (a
// driving phase, named by number and kind) or "the class has no scoring
// table". The file is neither written nor taken back without it.
const show::ScoringTableDef& timekeeper_scoring_table(const show::ShowState& state,
                                                      const show::Class& cls);

// The rows of a class's starters in start order (a team class by order and
// team place, its last column then the row's position); starts of unknown or
// withdrawn entries give no row. Throws "unknown class {}".
std::vector<TimingRow> timing_start_list(const show::ShowState& state, const std::string& class_id);

// A text cell as the text form writes it: tabs, carriage returns and line
// feeds become blanks (they would split the row), and a text that begins
// with "=", "+", "-" or "@" gets a blank in front so that no spreadsheet
// program takes it for a formula.
std::string timing_text_cell(std::string_view text);

// The titles and rows joined by tabs, lines by a line feed (none after the
// last), encoded as windows-1252 with numeric character references for the
// characters it lacks. Cannot fail.
std::string write_timing_text(const std::vector<TimingRow>& rows);

// The workbook form: one sheet named by `timing_sheet_name("Prüfung_" +
// class number)`, the titles in its first row, then the rows. Throws the
// workbook writer's message.
std::string write_timing_xlsx(const std::vector<TimingRow>& rows, std::string_view class_number);
std::string write_timing_workbook(const std::array<std::string_view, kTimingColumns>& titles,
                                  const std::vector<TimingRow>& rows,
                                  std::string_view class_number);

// The text without the characters []:*?/\, cut to its first 31 characters.
std::string timing_sheet_name(std::string_view text);

// True when the file name's extension is "txt" in any letter case.
bool is_text_path(std::string_view path);

}  // namespace corvano::timing
