#pragma once
// The label sheet formats: the two built-in A4 sheets of sticky labels, the
// lookup by id that the labels print uses, and the check every format the
// user saves must pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/readers.hpp"

namespace corvano::show {

inline constexpr std::string_view kDefaultLabelSheetId = "3475";

// A built-in format: 8 rows, no left margin or gaps, 5 mm padding, left
// aligned, named "Zweckform <id> · <width>×<height>".
Sheet make_builtin_label_sheet(std::string id, std::uint32_t cols, double width_mm,
                               double height_mm, double top_mm, double font_pt);
// "3475" (3 × 8 of 70 × 36 mm) and "3484" (2 × 8 of 105 × 37 mm), made fresh.
std::vector<Sheet> builtin_label_sheets();
bool is_builtin_label_sheet_id(std::string_view id);
// The built-in format of that id, else the first ("3475").
Sheet builtin_label_sheet(std::string_view id);

// Throws `Failure` with the first rule the format breaks: a name, 1 to 20
// across and 1 to 30 down, sizes (labels at least 10 × 5 mm), an A4 page,
// 5 to 30 points, the alignment.
void check_label_sheet(const Sheet& sheet);

}  // namespace corvano::show
