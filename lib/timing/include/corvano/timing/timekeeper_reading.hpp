#pragma once
// Reading a timekeeper's file back: workbooks (xls, xlsx, xlsb, ods) and
// delimited text (UTF-8, UTF-16 in either byte order, windows-1252; tab,
// comma or semicolon) become numbered lines of cells by column title. The
// kind of file is told by its first bytes, never by its name.
//
//   std::vector<TimekeeperLine> lines = read_timekeeper_file(bytes);  // or throws
//   for (const TimekeeperLine& line : lines) line.cells.at("Zeit NP");

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/timing/spreadsheet.hpp"

namespace corvano::timing {

// One data row: its number as a person counts it in the file (the sheet's
// row number, or the text's line number), and its cells by title.
struct TimekeeperLine {
  std::uint64_t line = 0;
  std::map<std::string, std::string> cells;

  friend bool operator==(const TimekeeperLine&, const TimekeeperLine&) = default;
};

// The lines of every sheet (or the text) whose header begins with
// "Start-Nr" and "Name Pferd". Throws "empty file", "not the expected file:
// the first columns must be Start-Nr and Name Pferd", or the spreadsheet
// reader's message.
std::vector<TimekeeperLine> read_timekeeper_file(std::string_view bytes);
std::vector<TimekeeperLine> read_timekeeper_workbook(std::string_view bytes,
                                                     std::string_view first_title,
                                                     std::string_view second_title);

// A spreadsheet cell as text: whole numbers as digits, other numbers as the
// shortest decimal that reads back (no exponent), booleans "true"/"false",
// dates as their serial day number, errors as the sheet shows them.
std::string timekeeper_cell_text(const SpreadsheetCell& cell);

// The text of a text file: by a valid UTF-8 reading, else its byte-order
// mark, else windows-1252; byte-order marks dropped, decimal numeric
// character references ("&#337;") decoded.
std::string decode_timekeeper_text(std::string_view bytes);

}  // namespace corvano::timing
