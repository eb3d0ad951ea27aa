// The commands of the library, its show files, the label sheets, the
// conflicts seen and the error log: each reads its arguments in table order
// and calls the code that does the work.

#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/label_sheets.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

json label_sheets_command(Office& office, const json&) {
  return list_label_sheets(office);
}

json save_label_sheet_command(Office& office, const json& args) {
  return save_label_sheet(office, argument_value(args, "sheet"));
}

json remove_label_sheet_command(Office& office, const json& args) {
  remove_label_sheet(office, string_argument(args, "id"));
  return nullptr;
}

json error_log_command(Office& office, const json&) {
  return office.error_log().ring();
}

const CommandRow kRows[] = {
    {"label_sheets", label_sheets_command},
    {"save_label_sheet", save_label_sheet_command},
    {"remove_label_sheet", remove_label_sheet_command},
    {"error_log", error_log_command},
};

}  // namespace

std::span<const CommandRow> library_commands() {
  return kRows;
}

}  // namespace corvano::office
