#pragma once
// The label sheets the page offers: the built-in formats and those the user
// saved in the settings. Saving and removing change the settings under the
// settings lock.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "corvano/show/readers.hpp"

namespace corvano::office {

class Office;

// One {"builtin", "sheet"} per built-in sheet, then one per saved sheet.
nlohmann::json label_sheets_json(const std::vector<show::Sheet>& builtin,
                                 const std::vector<show::Sheet>& saved);

// Reads ("not a sheet: <reader's text>"), trims the name, checks, gives a
// sheet without an id of its own (none, or a built-in id) the id
// "own-<millis>" (the next free number when a saved sheet has it already),
// replaces the saved sheets of that id and appends it. Answers the stored
// sheet.
nlohmann::json save_label_sheet(Office& office, const nlohmann::json& sheet);
void remove_label_sheet(Office& office, std::string_view id);
nlohmann::json list_label_sheets(const Office& office);

}  // namespace corvano::office
