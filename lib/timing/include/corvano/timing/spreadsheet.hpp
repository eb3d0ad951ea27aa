#pragma once
// One way of reading the workbooks people hand the office, whatever program
// made them: xls (FreeXL), xlsx and ods (ZIP and XML), xlsb (its binary
// records). A sheet is read sparsely, cell by cell, so a lone cell at the
// far corner of a sheet costs one cell, not a rectangle. The readers take
// untrusted input: the whole file, its unpacked parts and the number of its
// parts are bounded, and XML with a document type declaration is refused.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvano::timing {

struct SpreadsheetCell {
  enum class Kind { Empty, Whole, Real, Text, Boolean, Date, IsoText, Error };
  Kind kind = Kind::Empty;
  std::int64_t whole = 0;
  double real = 0;  // Real, and Date as its serial day number
  bool boolean = false;
  std::string text;  // Text, IsoText and Error

  friend bool operator==(const SpreadsheetCell&, const SpreadsheetCell&) = default;
};

// The cells a sheet holds, by row and column (both from 0).
using SheetCells = std::map<std::uint32_t, std::map<std::uint32_t, SpreadsheetCell>>;

class SpreadsheetReader {
 public:
  virtual ~SpreadsheetReader() = default;
  // The sheets' names in workbook order.
  virtual std::vector<std::string> sheet_names() const = 0;
  // Throws the reader's message when the sheet cannot be read.
  virtual SheetCells read_sheet(std::size_t index) const = 0;
};

// The largest file the readers take, and the largest part of a ZIP file.
inline constexpr std::size_t kMaxSpreadsheetBytes = 64u << 20;

// Tries xls, xlsx, xlsb and ods in that order. Throws "Cannot detect file
// format" when none fits, or the reader's message for a damaged file.
std::unique_ptr<SpreadsheetReader> open_spreadsheet(std::string_view bytes);

}  // namespace corvano::timing
