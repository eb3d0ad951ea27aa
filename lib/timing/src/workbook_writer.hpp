#pragma once
// A workbook of one worksheet, written with libxlsxwriter and handed back
// as the bytes of the xlsx file. Every failure of the writer throws its own
// message. The writer of this Debian release saves to a file only, so the
// workbook is saved into a private temporary file that is read back and
// removed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace corvano::timing {

class WorkbookWriter {
 public:
  // Throws the writer's message when it refuses the sheet name.
  explicit WorkbookWriter(const std::string& sheet_name);
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  void text(std::uint32_t row, std::uint16_t column, const std::string& text, bool bold = false);
  void number(std::uint32_t row, std::uint16_t column, double value);
  // A row of cells from column 0: a text as a string (an empty one not at
  // all), a number as a number, an empty cell not at all.
  template <typename Cells>
  void row(std::uint32_t row, const Cells& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const auto column = static_cast<std::uint16_t>(i);
      std::visit(
          [&](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
              if (!value.empty()) text(row, column, value);
            } else if constexpr (std::is_arithmetic_v<Value>) {
              number(row, column, static_cast<double>(value));
            }
          },
          cells[i]);
    }
  }
  // Keeps the first row in view.
  void freeze_first_row();
  // Widens each column to its longest content, at most 1790 pixels.
  void fit_columns();
  // The xlsx file's bytes; the writer is spent afterwards.
  std::string finish();

 private:
  // Closes the workbook (if open) and removes the temporary file.
  void discard();
  void note_width(std::uint16_t column, std::string_view shown, bool bold);

  std::string path_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  std::map<std::uint16_t, std::uint32_t> widths_;
};

}  // namespace corvano::timing
