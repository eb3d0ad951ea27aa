/*
 * Makes the built-in label sheets and checks whether a sheet's layout fits on an A4 page. The
 * built-in sheets are built anew on each call and handed out by value, so a caller may change its
 * copy. The check returns nothing and stops at the first broken rule through base::fail, whose
 * text tells what is allowed.
 */
#include "corvano/show/label_sheets.hpp"

#include <cmath>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::show {

namespace {

// Half a millimetre more than A4 (210 × 297) still fits.
constexpr double kPageWidth = 210.5;
constexpr double kPageHeight = 297.5;

std::string whole_mm(double value) {
  return base::fill("{}", value);
}

}  // namespace

Sheet make_builtin_label_sheet(std::string id, std::uint32_t cols, double width_mm,
                               double height_mm, double top_mm, double font_pt) {
  Sheet sheet;
  // The name is built before the id is moved into the sheet; afterwards id may no longer hold its
  // text.
  sheet.name =
      base::fill("Zweckform {} \u00b7 {}\u00d7{}", id, whole_mm(width_mm), whole_mm(height_mm));
  sheet.id = std::move(id);
  sheet.cols = cols;
  // Eight rows suit both built-in sheets: 4.5 + 8 × 36 = 292.5 mm and 0.5 + 8 × 37 = 296.5 mm of
  // height.
  sheet.rows = 8;
  sheet.width_mm = width_mm;
  sheet.height_mm = height_mm;
  sheet.top_mm = top_mm;
  sheet.padding_mm = 5;
  sheet.font_pt = font_pt;
  sheet.align = "left";
  return sheet;
}

std::vector<Sheet> builtin_label_sheets() {
  return {make_builtin_label_sheet("3475", 3, 70, 36, 4.5, 9),
          make_builtin_label_sheet("3484", 2, 105, 37, 0.5, 9.5)};
}

bool is_builtin_label_sheet_id(std::string_view id) {
  // Repeats the ids of builtin_label_sheets; a sheet added there has to be added here too.
  return id == "3475" || id == "3484";
}

Sheet builtin_label_sheet(std::string_view id) {
  std::vector<Sheet> sheets = builtin_label_sheets();
  for (Sheet& sheet : sheets) {
    if (sheet.id == id) return sheet;
  }
  // An unknown id yields the first sheet, not an error; is_builtin_label_sheet_id tells the two
  // cases apart.
  return sheets.front();
}

void check_label_sheet(const Sheet& sheet) {
  if (base::trim_white_space(sheet.name).empty()) base::fail("a sheet needs a name");
  if (sheet.cols < 1 || sheet.cols > 20 || sheet.rows < 1 || sheet.rows > 30) {
    base::fail("1 to 20 labels across, 1 to 30 down");
  }
  for (double size : {sheet.width_mm, sheet.height_mm, sheet.top_mm, sheet.left_mm, sheet.gap_x_mm,
                      sheet.gap_y_mm, sheet.padding_mm}) {
    // NaN is not less than 0, so the finite test has to catch it.
    if (!std::isfinite(size) || size < 0)
      base::fail("sizes in millimetres, labels at least 10 × 5 mm");
  }
  if (sheet.width_mm < 10 || sheet.height_mm < 5) {
    base::fail("sizes in millimetres, labels at least 10 × 5 mm");
  }
  // Gaps lie only between labels, hence one fewer than labels; the count checks above keep cols -
  // 1 from going below zero.
  double width = sheet.left_mm + sheet.cols * sheet.width_mm + (sheet.cols - 1) * sheet.gap_x_mm;
  double height = sheet.top_mm + sheet.rows * sheet.height_mm + (sheet.rows - 1) * sheet.gap_y_mm;
  if (width > kPageWidth || height > kPageHeight) {
    base::fail("the labels take {} × {} mm: more than an A4 page (210 × 297)",
               static_cast<long long>(std::round(width)),
               static_cast<long long>(std::round(height)));
  }
  // Written as a negated range so that NaN is refused too.
  if (!(sheet.font_pt >= 5 && sheet.font_pt <= 30)) base::fail("text of 5 to 30 points");
  if (sheet.align != "left" && sheet.align != "center" && sheet.align != "right") {
    base::fail("aligned left, center or right");
  }
}

}  // namespace corvano::show
