// The commands that take over Veltra export files: `veltra_events` lists the
// events of a file. The file is read whole, after its size is checked, and
// handed to the Veltra reader.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/veltra/export_file.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

veltra::VeltraExport read_veltra_file(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw base::Failure(path_error_text(path, error));
  // Refused before it is read, so a stray large file takes no memory.
  if (size > veltra::kMaxExportBytes)
    base::fail("not a Veltra export (larger than {} MiB)", veltra::kMaxExportBytes >> 20);
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw base::Failure(path_error_text(path, std::error_code(errno, std::generic_category())));
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw base::Failure(path_error_text(path, "the file could not be read"));
  return veltra::read_veltra_export(bytes);
}

json veltra_events_command(Office&, const json& args) {
  const veltra::VeltraExport file = read_veltra_file(string_argument(args, "path"));
  json events = json::array();
  for (const veltra::VeltraEventSummary& summary : veltra::list_veltra_events(file))
    events.push_back(veltra::summary_to_json(summary));
  return events;
}

const CommandRow kRows[] = {
    {"veltra_events", veltra_events_command},
};

}  // namespace

std::span<const CommandRow> veltra_commands() {
  return kRows;
}

}  // namespace corvano::office
