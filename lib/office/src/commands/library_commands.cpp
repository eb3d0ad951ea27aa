// The commands of the library, its show files, the label sheets, the
// conflicts seen and the error log: each reads its arguments in table order
// and calls the code that does the work.

#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/label_sheets.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/web_service.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

json library_command(Office& office, const json&) {
  return library_listing(office);
}

// The show the file went to, and what the import did: a new show, or the
// file's new operations added to the show already here.
json import_show_command(Office& office, const json& args) {
  const ImportedShow imported = run_import_show(office, string_argument(args, "path"));
  json answer{{"added", imported.added}, {"merged", imported.merged}, {"show", imported.show}};
  // Said only when the file set a count that the show holds otherwise.
  if (!imported.held.empty()) answer["held"] = imported.held;
  // Said only when some operations did not apply, or numbers were given anew.
  if (const auto text = views::not_applied_text(imported.not_applied))
    answer["not_applied"] = *text;
  add_replay_notices(answer, imported.notices);
  return answer;
}

json notices_settled_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  return notices_settled(office, show,
                         args.contains("notices") ? args.at("notices") : json::array());
}

json export_show_command(Office& office, const json& args) {
  bool keep_private = flag_argument(args, "private");
  std::string show = string_argument(args, "show");
  std::string path = string_argument(args, "path");
  run_export_show(office, show, path, !keep_private);
  return nullptr;
}

json delete_show_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  std::optional<std::uint64_t> event;
  try {
    event = show_event_id(office, show);
  } catch (const base::Failure&) {
    // A show that can't be read is deleted all the same; its key stays.
  }
  delete_show_file(office, show);
  try {
    // The event's access key goes with the last show of the event.
    forget_event_key_unless_used(office, event, show);
  } catch (const base::Failure&) {
    // The show is deleted; a key the credential store keeps is no failure of that.
  }
  return nullptr;
}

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

json acknowledge_conflicts_command(Office& office, const json& args) {
  std::vector<std::string> ids = text_list_argument(args, "ids", "missing argument ids");
  mark_conflicts_seen(office, string_argument(args, "show"), ids);
  return {{"ok", true}};
}

json error_log_command(Office& office, const json&) {
  return office.error_log().ring();
}

const CommandRow kLibraryCommands[] = {
    {"library", library_command},
    {"import_show", import_show_command},
    {"notices_settled", notices_settled_command},
    {"export_show", export_show_command},
    {"delete_show", delete_show_command},
    {"label_sheets", label_sheets_command},
    {"save_label_sheet", save_label_sheet_command},
    {"remove_label_sheet", remove_label_sheet_command},
    {"acknowledge_conflicts", acknowledge_conflicts_command},
    {"error_log", error_log_command},
};

}  // namespace

std::span<const CommandRow> library_commands() {
  return kLibraryCommands;
}

}  // namespace corvano::office
