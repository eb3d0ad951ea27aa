/*
 * Builds a one-sheet workbook in a temporary file through libxlsxwriter and returns the file's
 * bytes. The constructor creates the file and the sheet, text and number write cells and note how
 * wide each column's content is, and fit_columns applies those widths. finish saves, reads the
 * file back and removes it; the destructor cleans up whatever finish did not get to. No cell may
 * be written after finish, because the workbook is closed by then.
 */
#include "workbook_writer.hpp"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::timing {

namespace {

constexpr std::uint32_t kMaxColumnPixels = 1790;

[[noreturn]] void fail_writer(lxw_error error) {
  throw base::Failure(lxw_strerror(error));
}

// The width of a text in the default font (Calibri 11), in pixels: narrow,
// wide and ordinary characters, and a margin.
std::uint32_t text_pixels(std::string_view text, bool bold) {
  // "Wil" is 11 + 4 + 4 = 19 pixels, and 26 with the margin; in bold a tenth is added first,
  // rounded down, which gives 27.
  std::uint32_t pixels = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '.' || cp == ',' || cp == '\'' || cp == ' ' ||
        cp == '|' || cp == '!' || cp == ':' || cp == ';') {
      pixels += 4;
    } else if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W' || cp == '@') {
      pixels += 11;
    } else if (cp >= 'A' && cp <= 'Z') {
      pixels += 8;
    } else {
      pixels += 7;
    }
  }
  if (bold) pixels += pixels / 10;
  return pixels + 7;
}

}  // namespace

WorkbookWriter::WorkbookWriter(const std::string& sheet_name) {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvano-xlsx-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) fail_writer(LXW_ERROR_CREATING_TMPFILE);
  ::close(fd);
  // Set only once mkstemp has created the file, so discard never removes a path that is not the
  // writer's own.
  path_ = pattern;
  workbook_ = workbook_new(path_.c_str());
  if (workbook_ == nullptr) {
    std::remove(path_.c_str());
    fail_writer(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }
  // A constructor that throws does not run its destructor, so each failure from here on calls
  // discard itself; otherwise the workbook and its file would be left behind.
  if (sheet_name.empty()) {
    discard();
    throw base::Failure("a worksheet name cannot be empty");
  }
  const lxw_error refused = workbook_validate_sheet_name(workbook_, sheet_name.c_str());
  if (refused != LXW_NO_ERROR) {
    discard();
    fail_writer(refused);
  }
  sheet_ = workbook_add_worksheet(workbook_, sheet_name.c_str());
  bold_ = workbook_add_format(workbook_);
  if (sheet_ == nullptr || bold_ == nullptr) {
    discard();
    fail_writer(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }
  format_set_bold(bold_);
}

WorkbookWriter::~WorkbookWriter() {
  discard();
}

void WorkbookWriter::discard() {
  if (workbook_ != nullptr) {
    // Closing saves; the file is removed anyway.
    workbook_close(workbook_);
    // Resetting both members makes a second call harmless, as when the destructor runs after
    // finish.
    workbook_ = nullptr;
  }
  if (!path_.empty()) {
    std::remove(path_.c_str());
    path_.clear();
  }
}

void WorkbookWriter::note_width(std::uint16_t column, std::string_view shown, bool bold) {
  std::uint32_t& width = widths_[column];
  width = std::max(width, text_pixels(shown, bold));
}

void WorkbookWriter::text(std::uint32_t row, std::uint16_t column, const std::string& text,
                          bool bold) {
  const lxw_error error =
      worksheet_write_string(sheet_, row, column, text.c_str(), bold ? bold_ : nullptr);
  if (error != LXW_NO_ERROR) fail_writer(error);
  note_width(column, text, bold);
}

void WorkbookWriter::number(std::uint32_t row, std::uint16_t column, double value) {
  const lxw_error error = worksheet_write_number(sheet_, row, column, value, nullptr);
  if (error != LXW_NO_ERROR) fail_writer(error);
  // The shown form serves only to measure the width; the cell keeps the full value. 61.25 measures
  // 7 + 7 + 4 + 7 + 7 + 7 = 39 pixels.
  std::ostringstream shown;
  shown.precision(10);
  shown << value;
  note_width(column, shown.str(), false);
}

void WorkbookWriter::freeze_first_row() {
  worksheet_freeze_panes(sheet_, 1, 0);
}

void WorkbookWriter::fit_columns() {
  // Uses the widths noted so far, so it belongs after the last cell and before finish. Columns
  // without a written cell have no entry and keep their default width.
  for (const auto& [column, pixels] : widths_) {
    const lxw_error error = worksheet_set_column_pixels(
        sheet_, column, column, std::min(pixels, kMaxColumnPixels), nullptr);
    if (error != LXW_NO_ERROR) fail_writer(error);
  }
}

std::string WorkbookWriter::finish() {
  const lxw_error error = workbook_close(workbook_);
  // workbook_close frees the workbook even when it fails, so the pointer is cleared before the
  // check; otherwise the destructor would close it again.
  workbook_ = nullptr;
  if (error != LXW_NO_ERROR) fail_writer(error);
  std::ifstream in(path_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened ends here. path_ is still set, so the destructor removes the
  // file.
  if (!in.good() && !in.eof()) fail_writer(LXW_ERROR_READING_TMPFILE);
  std::remove(path_.c_str());
  path_.clear();
  return bytes;
}

}  // namespace corvano::timing
