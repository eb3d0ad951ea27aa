// The spreadsheet commands: the timekeeper's file of a class written
// (`timekeeper_file`) and its filled-in results taken back
// (`import_results`), and the Excel exports of a show (`export_excel`).
//
// Files are read before the show is opened and written after the library
// lock is released, so a slow disk never holds up other commands. A file is
// written through a temporary file in its folder and renamed over the old
// one: a failed write leaves the old file as it was. The file read back is
// bounded in size, as are its unpacked parts (lib/timing).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/timing/excel_exports.hpp"
#include "corvano/timing/spreadsheet.hpp"
#include "corvano/timing/take_over.hpp"
#include "corvano/timing/timekeeper_file.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

[[noreturn]] void fail_path(const std::string& path, int error) {
  throw base::Failure(path_error_text(path, std::error_code(error, std::generic_category())));
}

// The whole file, at most the size the spreadsheet readers take.
std::string read_timekeeper_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_path(path, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    fail_path(path, error);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    fail_path(path, EISDIR);
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      fail_path(path, error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > timing::kMaxSpreadsheetBytes) {
      ::close(fd);
      throw base::Failure(path_error_text(path, "the file is larger than 64 MiB"));
    }
  }
  ::close(fd);
  return bytes;
}

json import_results_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string path = string_argument(args, "path");
  const std::string file = read_timekeeper_bytes(path);
  const bool adopt_ranks = flag_argument(args, "adopt_ranks");
  const std::string show = string_argument(args, "show");
  timing::TakeOver taken;
  json answer = with_show_mut(office, show, "import_results", [&](const show::ShowState& state) {
    taken = timing::prepare_import_results(state, class_id, file, adopt_ranks);
    return taken.changes;
  });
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

json timekeeper_file_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::string path = string_argument(args, "path");
  const std::string show = string_argument(args, "show");
  const std::string bytes = with_show(office, show, [&](const show::ShowStore& store) {
    const auto cls = store.state.classes.find(class_id);
    const std::string number =
        cls == store.state.classes.end() ? std::string() : cls->second.number;
    const std::vector<timing::TimingRow> rows = timing::timing_start_list(store.state, class_id);
    return timing::is_text_path(path) ? timing::write_timing_text(rows)
                                      : timing::write_timing_xlsx(rows, number);
  });
  write_file_atomically(path, bytes);
  return json{{"path", path}};
}

const CommandRow kTimingCommands[] = {
    {"export_excel", export_excel_command},
    {"import_results", import_results_command},
    {"timekeeper_file", timekeeper_file_command},
};

}  // namespace

std::span<const CommandRow> timing_commands() {
  return kTimingCommands;
}

}  // namespace corvano::office
