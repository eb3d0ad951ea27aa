// The spreadsheet commands: the timekeeper's file of a class written
// (`timekeeper_file`) and its filled-in results taken back
// (`import_results`), and the Excel exports of a show (`export_excel`, and
// `export_check`, which the page asks before it opens the save dialog).
//
// Files are read before the show is opened and written after the library
// lock is released, so a slow disk never holds up other commands. A file is
// written through a temporary file in its folder and renamed over the old
// one: a failed write leaves the old file as it was. The file read back is
// bounded in size, as are its unpacked parts and what its reading builds
// (lib/timing); only a regular file is read.

#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/file_read.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/timing/excel_exports.hpp"
#include "corvano/timing/spreadsheet.hpp"
#include "corvano/timing/take_over.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

json import_results_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string path = string_argument(args, "path");
  // The file is read and parsed before the show is taken: the show's lock is
  // held only for the take-over.
  const timing::TimekeeperReading reading = timing::read_timekeeper_reading(read_chosen_file(
      path, timing::kMaxSpreadsheetBytes,
      path_error_text(path, "the file is larger than 64 MiB")));
  const bool adopt_ranks = flag_argument(args, "adopt_ranks");
  const std::string show = string_argument(args, "show");
  timing::TakeOver taken;
  json answer = with_show_mut_named(
      office, show, "import_results",
      [&](const show::ShowState& state) {
        taken = timing::prepare_import_results(state, class_id, reading, adopt_ranks);
        return taken.changes;
      },
      naming_classes({class_id}));
  answer["results"] = taken.results;
  answer["notes"] = taken.notes;
  return answer;
}

// What `export_excel` writes, by `what`.
std::string excel_bytes(const show::ShowState& state, const json& args,
                        timing::ExportLanguage language) {
  const std::string what = string_argument(args, "what");
  if (what == "participants") return timing::export_participants_sheet(state, language);
  if (what == "entries") return timing::export_entries_sheet(state, language);
  if (what == "start_list") {
    return timing::export_start_list_sheet(state, string_argument(args, "class"), language);
  }
  if (what == "ranking") {
    return timing::export_ranking_sheet(state, string_argument(args, "class"), language);
  }
  base::fail("nothing to export called {}", what);
}

json export_excel_command(Office& office, const json& args) {
  const timing::ExportLanguage language =
      timing::export_language(text_argument_or(args, "language", "fr"));
  const std::string path = string_argument(args, "path");
  const std::string show = string_argument(args, "show");
  const std::string bytes = with_show(office, show, [&](const show::ShowStore& store) {
    return excel_bytes(store.state, args, language);
  });
  write_file_atomically(path, bytes);
  return json{{"path", path}};
}

// The export's refusal, asked before the page offers a file to save: the
// refusal as the failure, null when the export may go. Only the ranking of a
// class is refused (`timing::ranking_sheet_refusal`, which the export itself
// refuses by); nothing is built or written.
json export_check_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  with_show(office, show, [&](const show::ShowStore& store) {
    if (argument_value(args, "what") != "ranking") return;
    const std::string class_id = string_argument(args, "class");
    if (auto refusal = timing::ranking_sheet_refusal(store.state, class_id)) {
      throw base::Failure(*refusal);
    }
  });
  return nullptr;
}

json timekeeper_file_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string path = string_argument(args, "path");
  const std::string show = string_argument(args, "show");
  const std::string bytes = with_show(office, show, [&](const show::ShowStore& store) {
    const auto cls = store.state.classes.find(class_id);
    const std::string number =
        cls == store.state.classes.end() ? std::string() : cls->second.number;
    // No file is written that would not read back into the class.
    if (cls != store.state.classes.end()) timing::timekeeper_scoring_table(store.state, cls->second);
    const std::vector<timing::TimingRow> rows = timing::timing_start_list(store.state, class_id);
    return timing::is_text_path(path) ? timing::write_timing_text(rows)
                                      : timing::write_timing_xlsx(rows, number);
  });
  write_file_atomically(path, bytes);
  return json{{"path", path}};
}

const CommandRow kTimingCommands[] = {
    {"export_check", export_check_command},
    {"export_excel", export_excel_command},
    {"import_results", import_results_command},
    {"timekeeper_file", timekeeper_file_command},
};

}  // namespace

std::span<const CommandRow> timing_commands() {
  return kTimingCommands;
}

}  // namespace corvano::office
