// The print command: one show's data typeset into one PDF in the library's
// folder "prints/<show>/", named after the print's title. The show is read
// under the show's lock only while the print data is built; typesetting
// and writing run without it. The file is written through a temporary file
// and renamed, so a failed print never leaves a broken PDF and two prints of
// one title never interleave (the last one wins whole). It is not flushed
// to disk before the answer: a print can always be made again, and the
// flush would cost the secretary more than typesetting a reprint.

#include <ctime>
#include <filesystem>
#include <map>
#include <span>

#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/print.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/show/label_sheets.hpp"
#include "corvano/typeset/base64.hpp"
#include "corvano/typeset/print_kinds.hpp"
#include "corvano/typeset/render.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The first format saved in the settings with exactly that id, else the
// built-in format of the id (3475 for an unknown one).
show::Sheet find_label_sheet(const Office& office, std::string_view id) {
  Settings settings = load_settings(office);
  for (show::Sheet& sheet : settings.label_sheets) {
    if (sheet.id == id) return std::move(sheet);
  }
  return show::builtin_label_sheet(id);
}

// When a print was made, in the computer's own time zone, as the screen
// shows the time: the stamp in the print's head (day.month.year
// hours:minutes) and the day "YYYY-MM-DD" of the letters' date line. Swiss
// time when the system cannot say.
struct PrintTime {
  std::string printed;
  std::string today;
};

PrintTime local_print_time(std::uint64_t millis) {
  const auto seconds = static_cast<std::time_t>(millis / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    return {typeset::printed_stamp(millis), typeset::swiss_local_day(millis)};
  }
  char printed[32];
  char today[16];
  std::strftime(printed, sizeof printed, "%d.%m.%Y %H:%M", &local);
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  return {printed, today};
}

// A ranking over several classes prints under its name, which two rankings
// may share: its file is named after the name and the ranking's number, so
// that one print never replaces another's, and with the ranking's id too
// should another ranking of the show still give the same file name.
std::string combined_file_title(const show::ShowState& state, const std::string& id,
                                const std::string& title) {
  const std::map<std::string, std::string> numbers = show::combined_number_index(state);
  const auto file_title = [&](const std::string& name, const std::string& ranking) {
    const auto number = numbers.find(ranking);
    if (number == numbers.end() || number->second.empty()) return name;
    return name + " " + number->second;
  };
  const std::string own = file_title(title, id);
  const std::string file = typeset::sanitize_file_name(own);
  for (const auto& [other, ranking] : state.combined) {
    if (other != id && typeset::sanitize_file_name(file_title(ranking.name, other)) == file) {
      return own + " " + id;
    }
  }
  return own;
}

}  // namespace

typeset::PrintDocument print_document(Office& office, const json& args) {
  const typeset::Language language =
      typeset::parse_language_code(optional_text_argument(args, "language").value_or(""));
  const PrintTime time = local_print_time(office.now_millis());
  const std::string& printed = time.printed;
  return with_show(office, string_argument(args, "show"), [&](const show::ShowStore& store) {
    const typeset::PrintKind& kind = typeset::find_print_kind(string_argument(args, "what"));
    typeset::PrintArguments arguments;
    kind.read(args, arguments);
    arguments.today = time.today;
    if (kind.what == "labels") {
      arguments.label_sheet = find_label_sheet(office, arguments.sheet);
    }
    typeset::PrintDocument document =
        typeset::build_print(kind, store.state, arguments, language, printed);
    if (kind.what == "combined") {
      document.file_title = combined_file_title(store.state, arguments.id, document.title);
    }
    return document;
  });
}

namespace {

json print_command(Office& office, const json& args) {
  typeset::PrintDocument document = print_document(office, args);
  const std::string show = string_argument(args, "show");
  const typeset::RenderedPdf pdf = typeset::render_print(std::move(document));
  const fs::path folder = office.library_dir() / "prints" / show;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw base::Failure(path_error_text(folder, error));
  const std::string name = typeset::sanitize_file_name(
      document.file_title.empty() ? document.title : document.file_title);
  const fs::path path = folder / name;
  write_file_atomically(path, pdf.bytes, Flush::no);
  json answer{{"path", path.string()}, {"name", name}, {"pages", pdf.pages}};
  if (flag_argument(args, "inline")) answer["pdf"] = typeset::base64_encode(pdf.bytes);
  return answer;
}

const CommandRow kPrintsCommands[] = {
    {"print", print_command},
};

}  // namespace

std::span<const CommandRow> prints_commands() {
  return kPrintsCommands;
}

}  // namespace corvano::office
