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

// The most cells a sheet may give (repeated ods cells included).
inline constexpr std::size_t kMaxSheetCells = 4'000'000;

// "A1"-style reference to (row, column) from 0; none when it does not read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> cell_reference(std::string_view text);

// The target of a relationship of a part in folder `base` ("xl/"), as the
// path of the part in the ZIP file.
std::string part_path(std::string_view base, std::string_view target);

// Counts one more cell of a sheet; throws when the sheet gives too many.
void count_cell(std::size_t& cells, const std::string& format);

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
};

}  // namespace corvano::timing
