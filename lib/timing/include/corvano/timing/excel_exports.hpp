#pragma once
// The show's lists as Excel workbooks of one sheet: participants, entries,
// a class's start list and a class's ranking. Each sheet has a bold title
// row in the user's language (French, German or Italian), frozen in view,
// and one row per person, entry, starter or ranked line.
//
//   std::string bytes = export_entries_sheet(state, ExportLanguage::German);

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::timing {

enum class ExportLanguage { French, German, Italian };

// Exactly "de" German, exactly "it" Italian, anything else French.
ExportLanguage export_language(std::string_view code);

// An empty cell, a text or a number; an empty text is an empty cell.
using SheetCell = std::variant<std::monostate, std::string, double>;
using SheetRow = std::vector<SheetCell>;

// Each throws the workbook writer's message; the class sheets also the
// view's ("unknown class {}"), the ranking also `ranking_sheet_refusal`.
std::string export_participants_sheet(const show::ShowState& state, ExportLanguage language);
std::string export_entries_sheet(const show::ShowState& state, ExportLanguage language);
std::string export_start_list_sheet(const show::ShowState& state, const std::string& class_id,
                                    ExportLanguage language);
std::string export_ranking_sheet(const show::ShowState& state, const std::string& class_id,
                                 ExportLanguage language);

// Why the ranking of the class is not exported: the refusal of its print,
// send and finalisation (`show::class_ranking_refusal`), which names the
// class and its phase; none when it may be, or when the show holds no such
// class (the export then fails as the view does). The page asks it before it
// offers a file to save.
std::optional<std::string> ranking_sheet_refusal(const show::ShowState& state,
                                                 const std::string& class_id);

// The sheet named by `clean_sheet_name`, the titles in bold in row 1 (kept
// in view), the rows below, the columns fitted to their contents (at most
// 1790 pixels). Throws the writer's message.
std::string write_sheet_workbook(std::string_view sheet_name,
                                 const std::vector<std::string>& titles,
                                 const std::vector<SheetRow>& rows);

// The name without the characters []:*?/\, at most its first 31 characters.
std::string clean_sheet_name(std::string_view name);

}  // namespace corvano::timing
