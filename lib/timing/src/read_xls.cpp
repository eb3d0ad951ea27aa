// xls (the old binary Excel format in a compound file), read by FreeXL.
// FreeXL opens files by path only, so the bytes go to a private temporary
// file that is removed as soon as FreeXL has read it. FreeXL gives dates
// as texts; they are turned back into serial day numbers.
//
// FreeXL is not safe against crafted files (it can write past its buffers,
// and leaks on some malformed ones), so it never runs in the office's own
// process: the compound file's header is checked first, then a short-lived
// child process reads the whole workbook (see child_reading.hpp).

#include <freexl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "child_reading.hpp"
#include "corvano/base/failure.hpp"
#include "readers.hpp"

namespace corvano::timing {

namespace {

[[noreturn]] void fail_freexl(int code) {
  base::fail("xls: the workbook cannot be read (FreeXL error {})", code);
}

// Days from 1899-12-30, the serial day 0 of workbooks.
std::int64_t serial_day(int year, unsigned month, unsigned day) {
  // Days from civil (proleptic Gregorian), then shifted to the workbook epoch.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t unix_days = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return unix_days + 25569;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a serial day number.
double serial_from_text(const char* text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double serial = 0;
  if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) >= 3) {
    serial = static_cast<double>(
        serial_day(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  } else {
    std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
  }
  return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The workbook as FreeXL reads it; used only in the child process.
class FreeXlWorkbook : public SpreadsheetReader {
 public:
  ~FreeXlWorkbook() override {
    if (handle_ != nullptr) freexl_close(handle_);
  }

  // None when FreeXL does not take the bytes as a workbook.
  bool open(std::string_view bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "corvano-xls-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) base::fail("xls: no temporary file");
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) {
        ::close(fd);
        std::remove(path.c_str());
        base::fail("xls: no temporary file");
      }
      written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const int opened = freexl_open(path.c_str(), &handle_);
    std::remove(path.c_str());
    if (opened != FREEXL_OK) return false;
    unsigned int sheets = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return false;
    for (unsigned int i = 0; i < sheets; ++i) {
      const char* name = nullptr;
      const int found = freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name);
      if (found != FREEXL_OK) fail_freexl(found);
      names_.emplace_back(name != nullptr ? name : "");
    }
    return true;
  }

  std::vector<std::string> sheet_names() const override { return names_; }

  SheetCells read_sheet(std::size_t index) const override {
    int status = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
    if (status != FREEXL_OK) fail_freexl(status);
    unsigned int rows = 0;
    unsigned short columns = 0;
    status = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (status != FREEXL_OK) fail_freexl(status);
    SheetCells cells;
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue value;
        status = freexl_get_cell_value(handle_, row, column, &value);
        if (status != FREEXL_OK) fail_freexl(status);
        SpreadsheetCell cell;
        switch (value.type) {
          case FREEXL_CELL_INT:
            cell.kind = SpreadsheetCell::Kind::Whole;
            cell.whole = value.value.int_value;
            break;
          case FREEXL_CELL_DOUBLE:
            cell.kind = SpreadsheetCell::Kind::Real;
            cell.real = value.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.kind = SpreadsheetCell::Kind::Text;
            cell.text = value.value.text_value != nullptr ? value.value.text_value : "";
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            cell.kind = SpreadsheetCell::Kind::Date;
            cell.real =
                serial_from_text(value.value.text_value != nullptr ? value.value.text_value : "");
            break;
          default:
            continue;
        }
        budget_.charge(cell.text.size());
        cells[row][column] = std::move(cell);
      }
    }
    return cells;
  }

 private:
  const void* handle_ = nullptr;
  std::vector<std::string> names_;
  mutable CellBudget budget_{"xls"};
};


// The compound file's header as its format fixes it: the byte-order mark,
// sector sizes of 512 or 4096 bytes, mini sectors of 64. Anything else is no
// xls file, and FreeXL never sees it.
bool plausible_compound_file(std::string_view bytes) {
  if (bytes.size() < 512) return false;
  const auto u16_at = [&](std::size_t pos) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[pos])) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[pos + 1])) << 8;
  };
  if (bytes.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return false;
  if (u16_at(28) != 0xFFFE) return false;
  const unsigned sector_shift = u16_at(30);
  if (sector_shift != 9 && sector_shift != 12) return false;
  return u16_at(32) == 6;
}

}  // namespace

std::unique_ptr<SpreadsheetReader> open_xls(std::string_view bytes) {
  if (!plausible_compound_file(bytes)) return nullptr;
  return open_in_child(bytes, "xls", [](std::string_view in_child) {
    auto workbook = std::make_unique<FreeXlWorkbook>();
    return workbook->open(in_child) ? std::unique_ptr<SpreadsheetReader>(std::move(workbook)) : nullptr;
  });
}

}  // namespace corvano::timing
