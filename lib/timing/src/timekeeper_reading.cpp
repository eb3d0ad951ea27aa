// Reading a timekeeper's file: workbook or text by its first bytes, the
// sheets whose header begins with the two required titles, and their
// non-empty rows as lines of cells by title.

#include "corvano/timing/timekeeper_reading.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "corvano/base/failure.hpp"
#include "encoding.hpp"
#include "readers.hpp"

namespace corvano::timing {

namespace {

// A sheet as cell texts by column: the header's titles, then the data rows
// with their numbers, from column `left` on. A workbook's rows span the
// sheet's whole range, so there every title gets a cell (empty where the
// row has none); a text line has only the fields it has. Cells are kept
// sparsely: a lone cell far out on a sheet costs one cell.
struct TextSheet {
  using Cells = std::map<std::uint32_t, std::string>;
  std::uint32_t left = 0;
  Cells header;
  std::vector<std::pair<std::uint64_t, Cells>> rows;
  bool dense = false;
};

std::string shortest_fixed(double value) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return std::to_string(value);
  return std::string(buffer, end);
}

TextSheet::Cells split(std::string_view line, char separator, CellBudget& budget) {
  TextSheet::Cells fields;
  std::uint32_t column = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(separator, start);
    const std::string_view field =
        line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    budget.charge(field.size());
    fields.emplace(column++, field);
    if (at == std::string_view::npos) return fields;
    start = at + 1;
  }
}

TextSheet text_sheet(std::string_view bytes) {
  const std::string text = decode_timekeeper_text(bytes);
  const std::string_view all(text);
  // The fields are bounded as a workbook's cells are: many separators in a
  // small file make many fields.
  CellBudget budget("text file");
  TextSheet sheet;
  std::optional<char> separator;
  std::uint64_t number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != '\r' && all[i] != '\n') continue;
    if (i > start) {
      const std::string_view line = all.substr(start, i - start);
      if (!separator) {
        // The first non-empty line is the header; its separator is the file's.
        separator = line.find('\t') != std::string_view::npos  ? '\t'
                    : line.find(',') != std::string_view::npos ? ','
                                                                : ';';
        sheet.header = split(line, *separator, budget);
      } else {
        sheet.rows.emplace_back(number, split(line, *separator, budget));
      }
    }
    ++number;
    if (i + 1 < all.size() && all[i] == '\r' && all[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (!separator) throw base::Failure("empty file");
  return sheet;
}

std::vector<TextSheet> workbook_sheets(std::string_view bytes) {
  const std::unique_ptr<SpreadsheetReader> reader = open_spreadsheet(bytes);
  std::vector<TextSheet> sheets;
  const std::size_t count = reader->sheet_names().size();
  for (std::size_t index = 0; index < count; ++index) {
    SheetCells cells = reader->read_sheet(index);
    if (cells.empty()) continue;
    TextSheet sheet;
    sheet.dense = true;
    sheet.left = UINT32_MAX;
    for (const auto& [row, columns] : cells)
      sheet.left = std::min(sheet.left, columns.begin()->first);
    // The cells' texts are moved, not copied: the sheet's cells are dropped
    // right after.
    const auto texts = [](std::map<std::uint32_t, SpreadsheetCell>& columns) {
      TextSheet::Cells row;
      for (auto& [column, cell] : columns) {
        const bool text = cell.kind == SpreadsheetCell::Kind::Text ||
                          cell.kind == SpreadsheetCell::Kind::IsoText ||
                          cell.kind == SpreadsheetCell::Kind::Error;
        row.emplace(column, text ? std::move(cell.text) : timekeeper_cell_text(cell));
      }
      return row;
    };
    auto row = cells.begin();
    sheet.header = texts(row->second);
    for (++row; row != cells.end(); ++row) {
      sheet.rows.emplace_back(std::uint64_t{row->first} + 1, texts(row->second));
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

bool header_cell_is(const TextSheet& sheet, std::uint32_t column, std::string_view title) {
  const auto found = sheet.header.find(column);
  return found != sheet.header.end() && found->second == title;
}

}  // namespace

std::string decode_timekeeper_text(std::string_view bytes) {
  std::string text;
  if (is_valid_utf8(bytes)) {
    std::string_view rest = bytes;
    while (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    text = std::string(rest);
  } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = decode_utf8_lossy(bytes.substr(3));
  } else if (bytes.substr(0, 2) == "\xFF\xFE") {
    text = decode_utf16(bytes.substr(2), false);
  } else if (bytes.substr(0, 2) == "\xFE\xFF") {
    text = decode_utf16(bytes.substr(2), true);
  } else {
    text = decode_windows_1252(bytes);
  }
  return decode_character_references(text);
}

std::string timekeeper_cell_text(const SpreadsheetCell& cell) {
  using Kind = SpreadsheetCell::Kind;
  switch (cell.kind) {
    case Kind::Empty:
      return {};
    case Kind::Whole:
      return std::to_string(cell.whole);
    case Kind::Real:
    case Kind::Date:
      if (std::isfinite(cell.real) && std::trunc(cell.real) == cell.real &&
          std::fabs(cell.real) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(cell.real));
      }
      return shortest_fixed(cell.real);
    case Kind::Boolean:
      return cell.boolean ? "true" : "false";
    case Kind::Text:
    case Kind::IsoText:
    case Kind::Error:
      return cell.text;
  }
  return {};
}

std::vector<TimekeeperLine> read_timekeeper_workbook(std::string_view bytes,
                                                     std::string_view first_title,
                                                     std::string_view second_title) {
  const bool workbook =
      bytes.size() >= 4 && (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
                            bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4));
  std::vector<TextSheet> sheets;
  if (workbook) {
    sheets = workbook_sheets(bytes);
  } else {
    sheets.push_back(text_sheet(bytes));
  }
  // Every line repeats the titles: a wide header over many rows is bounded
  // here as the cells were.
  CellBudget budget(workbook ? "workbook" : "text file");
  std::vector<TimekeeperLine> lines;
  bool counted = false;
  for (TextSheet& sheet : sheets) {
    if (!header_cell_is(sheet, sheet.left, first_title) ||
        !header_cell_is(sheet, sheet.left + 1, second_title)) {
      continue;
    }
    counted = true;
    for (auto& [number, cells] : sheet.rows) {
      if (std::all_of(cells.begin(), cells.end(),
                      [](const auto& cell) { return cell.second.empty(); })) {
        continue;
      }
      TimekeeperLine line{number, {}};
      for (const auto& [column, title] : sheet.header) {
        const auto found = cells.find(column);
        if (found != cells.end()) {
          budget.charge(title.size() + found->second.size());
          line.cells[title] = std::move(found->second);
        } else if (sheet.dense) {
          budget.charge(title.size());
          line.cells[title].clear();
        }
      }
      lines.push_back(std::move(line));
    }
  }
  if (!counted) {
    base::fail("not the expected file: the first columns must be {} and {}", first_title,
               second_title);
  }
  return lines;
}

std::vector<TimekeeperLine> read_timekeeper_file(std::string_view bytes) {
  return read_timekeeper_workbook(bytes, "Start-Nr", "Name Pferd");
}

}  // namespace corvano::timing
