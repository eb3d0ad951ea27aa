// The label sheets kept in the settings.

#include "corvano/office/label_sheets.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/show/label_sheets.hpp"

namespace corvano::office {

namespace {

// Saved sheets alone are searched here; built-in ids are told apart by
// `show::is_builtin_label_sheet_id`.
bool has_id(const std::vector<show::Sheet>& sheets, std::string_view id) {
  return std::any_of(sheets.begin(), sheets.end(),
                     [&](const show::Sheet& sheet) { return sheet.id == id; });
}

}  // namespace

// Built-in sheets come first, then the saved ones in the order of the settings, each marked so the
// two kinds can be told apart.
nlohmann::json label_sheets_json(const std::vector<show::Sheet>& builtin,
                                 const std::vector<show::Sheet>& saved) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [sheets, is_builtin] : {std::pair{&builtin, true}, std::pair{&saved, false}}) {
    for (const show::Sheet& sheet : *sheets) {
      list.push_back({{"builtin", is_builtin}, {"sheet", base::json::to_value(sheet)}});
    }
  }
  return list;
}

nlohmann::json list_label_sheets(const Office& office) {
  return label_sheets_json(show::builtin_label_sheets(), load_settings(office).label_sheets);
}

// Parsing, trimming and checking come before the settings lock, so a refused sheet changes
// nothing. The answer carries the id the sheet was stored under.
nlohmann::json save_label_sheet(Office& office, const nlohmann::json& value) {
  show::Sheet sheet;
  try {
    sheet = base::json::from_value<show::Sheet>(value);
  } catch (const base::Failure& failure) {
    base::fail("not a sheet: {}", failure.message());
  }
  sheet.name = std::string(base::trim_white_space(sheet.name));
  show::check_label_sheet(sheet);
  update_settings(office, [&](Settings& settings) {
    // A built-in id is swapped for a new one, so saving a changed built-in sheet adds an own copy.
    // At millisecond 5000 with "own-5000" taken, the id becomes "own-5001".
    if (sheet.id.empty() || show::is_builtin_label_sheet_id(sheet.id)) {
      // Two sheets saved within one millisecond get two ids.
      std::uint64_t number = office.now_millis();
      while (has_id(settings.label_sheets, "own-" + std::to_string(number))) ++number;
      sheet.id = "own-" + std::to_string(number);
    }
    // Saving under a kept id replaces that sheet, and the new form moves to the end of the list.
    std::erase_if(settings.label_sheets,
                  [&](const show::Sheet& kept) { return kept.id == sheet.id; });
    settings.label_sheets.push_back(sheet);
  });
  return base::json::to_value(sheet);
}

// An id that no saved sheet has removes nothing, built-in ids included; the settings are written
// again all the same.
void remove_label_sheet(Office& office, std::string_view id) {
  update_settings(office, [&](Settings& settings) {
    std::erase_if(settings.label_sheets, [&](const show::Sheet& kept) { return kept.id == id; });
  });
}

}  // namespace corvano::office
