#pragma once
// The dressage judges' sheets: one sheet per judge and starter (per judge
// and team in a team class), each printing the test its starter rides, read
// from the show's programme definitions (the federation's JSON with German
// keys and texts per language), and an optional memo sheet heading each
// judge's set. The data of template 2.
//
//   PrintDocument doc = build_dressage_sheets_print(state, class_id,
//                                                   std::nullopt, true,
//                                                   Language::German, printed);
//   doc.data["tests"]["501"]["tables"][0]["rows"];  // the movements
//
// The readers of a definition never fail: a missing key reads as an empty
// text, an empty list or false.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// --- The texts and tables of a definition ------------------------------------

// The language suffix of a definition's texts: "de" for German, "fr" for
// French and Italian (the definitions carry no Italian texts).
std::string_view programme_language_suffix(Language language);

// The text of `key` in a language: `key`_`language` when it is a text not
// blank after trimming, else `key`_de likewise, else `key` itself when it is
// a text; trimmed; empty otherwise.
std::string programme_text(const nlohmann::json& object, std::string_view key,
                           std::string_view language);

// A plain value: a text trimmed; a number other than zero as JSON writes it
// (7.5, 10; a whole float without its fraction); anything else empty.
std::string programme_value_text(const nlohmann::json& value);

// The parts of a movement: {"position", "text", "ideas"} per element of the
// array; empty for anything but an array.
nlohmann::json programme_row_items(const nlohmann::json& items, std::string_view language);

// The rows of a table's "felder" shaped by its layout: penalty rows for
// "strafpunkte", movement rows with parts for "lektionen" and
// "lektionen_ohne_noten", standard rows (no coefficient in a children's
// test) for any other layout.
nlohmann::json programme_table_rows(const nlohmann::json& fields, std::string_view layout,
                                    std::string_view language, bool children);

// {"layout", "title", "before", "after", "rows"} of one element of
// "tabellen"; the layout is "standard" when absent or not a text.
nlohmann::json read_programme_table(const nlohmann::json& table, std::string_view language,
                                    bool children);

// --- Tests of a print --------------------------------------------------------

// What reading the tests of one print shares: each programme is read into
// `tests` once, under its id in decimal.
struct ProgrammeReadContext {
  ProgrammeReadContext(const show::ShowState& show, Language print_language)
      : state(show), language(print_language) {}
  const show::ShowState& state;
  Language language;
  nlohmann::json tests = nlohmann::json::object();
};

// The key of the programme's test in `context.tests`, reading it there
// first when it is not yet; none without an id or for an id naming no
// definition. A definition that is not JSON gives a test with empty texts,
// false flags and no tables.
std::optional<std::string> read_programme_definition(ProgrammeReadContext& context,
                                                     std::optional<std::uint32_t> programme);

// The name without any white space, lower-cased.
std::string programme_key(std::string_view name);

// The lowest programme id whose key is `key`; none when no name has it.
std::optional<std::uint32_t> find_programme_by_key(const show::ShowState& state,
                                                   std::string_view key);

// --- Sheets ------------------------------------------------------------------

// What every sheet of one judge carries.
struct JudgeSheetContext {
  const show::Class& cls;
  std::string judge;  // "name, town (letter)"
  std::string date;   // day.month.year
  std::string place;
};

// {"test", "memo", "number", "rider", "horse", "class", "judge",
// "date_place"}.
nlohmann::json make_judge_sheet_record(const JudgeSheetContext& context, std::string_view test,
                                       std::string number, std::string rider, std::string horse,
                                       bool memo);

// The sheets of the class for its "DRI" judges (only the assignment `judge`
// when given), a memo sheet first in each judge's set when `memo` is set.
// Throws "unknown class {}", the start list's failure, or (in the print
// language) that the class has no dressage judge or no test to print.
PrintDocument build_dressage_sheets_print(const show::ShowState& state, const std::string& class_id,
                                          const std::optional<std::string>& judge, bool memo,
                                          Language language, std::string_view printed);

}  // namespace corvano::typeset
