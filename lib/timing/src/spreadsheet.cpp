#include "corvano/timing/spreadsheet.hpp"

#include "corvano/base/failure.hpp"
#include "readers.hpp"

namespace corvano::timing {

std::unique_ptr<SpreadsheetReader> open_spreadsheet(std::string_view bytes) {
  if (bytes.size() > kMaxSpreadsheetBytes) base::fail("the workbook is too large");
  // The compound-file reader only for compound files, the ZIP readers only
  // for ZIP files.
  if (bytes.substr(0, 4) == std::string_view("\xD0\xCF\x11\xE0", 4)) {
    if (auto reader = open_xls(bytes)) return reader;
  } else if (bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
    for (const auto open : {open_xlsx, open_xlsb, open_ods}) {
      if (auto reader = open(bytes)) return reader;
    }
  }
  throw base::Failure("Cannot detect file format");
}

}  // namespace corvano::timing
