#pragma once
// The readers behind `open_spreadsheet`, one per format. Each answers none
// when the bytes are not of its format, and throws its message when they
// are but cannot be read.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/timing/spreadsheet.hpp"
#include "zip_parts.hpp"

namespace corvano::timing {

std::unique_ptr<SpreadsheetReader> open_xls(std::string_view bytes);
std::unique_ptr<SpreadsheetReader> open_xlsx(std::string_view bytes);
std::unique_ptr<SpreadsheetReader> open_xlsb(std::string_view bytes);
std::unique_ptr<SpreadsheetReader> open_ods(std::string_view bytes);

// What one reading of a workbook may build, all sheets together: every
// cell (repeated ods cells included) and every shared string counts
// kCellCost bytes and its text's bytes. A small file that points a million
// cells at one long text, or repeats one cell over a whole sheet, stops here
// with a clear error instead of taking gigabytes.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;
inline constexpr std::size_t kCellCost = 128;

class CellBudget {
 public:
  explicit CellBudget(std::string format) : format_(std::move(format)) {}
  // Counts one more cell, or shared string, of this many text bytes; throws
  // "<format>: the file holds more than 64 MiB of cells" past the bound.
  void charge(std::size_t text_bytes);

 private:
  std::string format_;
  std::size_t used_ = 0;
};

// "A1"-style reference to (row, column) from 0; none when it does not read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> cell_reference(std::string_view text);

// The target of a relationship of a part in folder `base` ("xl/"), as the
// path of the part in the ZIP file.
std::string part_path(std::string_view base, std::string_view target);


// What the ZIP-based readers share: the file's bytes (which the parts read
// from), its parts, its sheets with the parts that hold them, and the
// shared strings.
class ZipWorkbook : public SpreadsheetReader {
 public:
  explicit ZipWorkbook(std::string bytes) : bytes_(std::move(bytes)) {}
  std::vector<std::string> sheet_names() const override;

 protected:
  // Opens the parts as `format` when the file is a ZIP file holding
  // `workbook_part`.
  bool open_parts(const std::string& workbook_part, const std::string& format);
  // The targets of a relationships part by id, as part paths below "xl/";
  // empty when the part is missing.
  std::map<std::string, std::string> relationship_targets(const std::string& part) const;

  struct Sheet {
    std::string name;
    std::string part;
  };
  std::string bytes_;
  std::optional<ZipParts> parts_;
  std::vector<Sheet> sheets_;
  std::vector<std::string> shared_;
  mutable CellBudget budget_{"workbook"};
};

}  // namespace corvano::timing
