// Reading and importing a show archive: every check runs before anything is
// stored.

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"
#include "store_text.hpp"
#include "written_change.hpp"

namespace corvano::show {

using base::Failure;

namespace {

// A line of nothing but blanks counts as empty, so that a blank line of a
// file with carriage returns reads as one with bare line feeds.
bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Millis above the largest signed 64-bit value would be stored negative and
// sort first in the show file while they sort last in memory.
constexpr std::uint64_t kLargestStoredMillis = std::numeric_limits<std::int64_t>::max();

}  // namespace

namespace {

std::optional<ArchiveReader> open_show_archive(std::string_view bytes) {
  std::optional<ArchiveReader> archive;
  try {
    archive.emplace(ArchiveReader::open(bytes));
  } catch (const Failure&) {
    base::fail("not an Corvano show file");
  }
  return archive;
}

Manifest read_manifest(ArchiveReader& archive) {
  const std::string text = read_archive_entry(archive, kManifestEntry);
  Manifest manifest;
  try {
    manifest = base::json::from_text<Manifest>(text);
  } catch (const Failure& error) {
    base::fail("{}: {}", kManifestEntry, error.message());
  }
  if (manifest.format != kArchiveFormat)
    base::fail("not an Corvano show file ({})", manifest.format);
  if (manifest.version > kArchiveNewestReadVersion) {
    base::fail(
        "written by a newer version of Corvano (format {}, this app reads up to {}); update the "
        "app",
        manifest.version, kArchiveNewestReadVersion);
  }
  return manifest;
}

}  // namespace

Manifest read_show_archive(std::string_view bytes) {
  std::optional<ArchiveReader> archive = open_show_archive(bytes);
  return read_manifest(*archive);
}

std::vector<Operation> read_archive_operations(std::string_view text, bool private_data,
                                               std::vector<HeldCount>* held,
                                               std::vector<std::string_view>* change_texts,
                                               std::vector<bool>* canonical) {
  std::vector<Operation> operations;
  // Room for every line at once: an operation moved as the list grows costs
  // more than counting the lines.
  std::size_t lines = 1;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const void* found = std::memchr(text.data() + at, '\n', text.size() - at);
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) + 1;
  }
  operations.reserve(std::min(lines, kArchiveLineLimit));
  if (change_texts != nullptr) {
    change_texts->clear();
    change_texts->reserve(operations.capacity());
  }
  if (canonical != nullptr) {
    canonical->clear();
    canonical->reserve(operations.capacity());
  }
  // The ids seen, in place in the text where a line spells its id plainly,
  // else as kept copies.
  std::unordered_set<std::string_view> ids;
  std::deque<std::string> spelled_otherwise;
  // Room for the ids of lines of some length each: an operation's line is
  // longer than that, so a file of short lines asks no more than its size.
  constexpr std::size_t kShortLine = 128;
  ids.reserve(std::min(text.size() / kShortLine, kArchiveLineLimit));
  std::size_t line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++line_number;
    if (is_blank(line)) continue;
    if (line_number > kArchiveLineLimit) {
      base::fail("{}: more than {} lines, more than any show holds", kOperationsEntry,
                 kArchiveLineLimit);
    }
    Operation& operation = operations.emplace_back();
    std::string_view change_text;
    bool written_so = false;
    try {
      // A line as this program writes it is read in one pass; any other
      // (and one past the bound) by the JSON reader, which words its errors.
      if (line.size() > kOperationLineLimit ||
          !detail::read_written_operation(line, operation, &change_text, &written_so)) {
        change_text = {};
        written_so = false;
        operation = read_operation_json<Change>(line);
      }
    } catch (const Failure& error) {
      base::fail("{}, line {}: {}", kOperationsEntry, line_number, error.message());
    }
    // A class setting may have its counts bounded below: its text then no
    // longer reads as the change kept.
    if (std::holds_alternative<ClassSet>(operation.change)) change_text = {};
    if (change_texts != nullptr) change_texts->push_back(change_text);
    if (canonical != nullptr) canonical->push_back(written_so && !change_text.empty());
    constexpr std::string_view kIdStart = "{\"id\":\"";
    std::string_view id = operation.id;
    if (line.starts_with(kIdStart) && line.substr(kIdStart.size(), id.size()) == id) {
      id = line.substr(kIdStart.size(), id.size());
    } else {
      id = spelled_otherwise.emplace_back(operation.id);
    }
    if (!ids.insert(id).second) {
      base::fail("{}, line {}: operation {} twice", kOperationsEntry, line_number, operation.id);
    }
    if (!private_data && std::holds_alternative<PrivateDataDelivered>(operation.change)) {
      base::fail("{}, line {}: private data in a file that says it has none", kOperationsEntry,
                 line_number);
    }
    if (operation.stamp.millis > kLargestStoredMillis) {
      base::fail("{}, line {}: stamp millis {} is too large for a show file (at most {})",
                 kOperationsEntry, line_number, operation.stamp.millis, kLargestStoredMillis);
    }
  }
  // A class counting obstacles, cones rounds or placed riders outside what
  // a class may have (more than 12 obstacles, no round, nobody placed)
  // comes from a show that holds it from before counts were checked (an
  // older file, a pulled page): it is read bounded, as the show holds it,
  // so that no show is refused its own archive, and the import says so.
  if (held != nullptr) *held = held_counts(operations);
  for (Operation& operation : operations) bound_change_counts(operation.change);
  return operations;
}

ImportedArchive import_show_archive(std::string_view bytes) {
  // Opened once for both entries.
  std::optional<ArchiveReader> archive = open_show_archive(bytes);
  ImportedArchive imported{read_manifest(*archive), {}, {}, {}, {}, {}};
  imported.text =
      std::make_shared<const std::string>(read_archive_entry(*archive, kOperationsEntry));
  imported.operations =
      read_archive_operations(*imported.text, imported.manifest.private_data, &imported.held,
                              &imported.change_texts, &imported.canonical);
  if (imported.operations.size() != imported.manifest.operations) {
    base::fail("incomplete file: {} operations, the manifest says {}", imported.operations.size(),
               imported.manifest.operations);
  }
  return imported;
}

Manifest import_archive_into_show(ShowStore& store, std::string_view bytes, std::size_t* added) {
  ImportedArchive imported = import_show_archive(bytes);
  const std::optional<Event>& show_event = store.state.event;
  const std::optional<EventSummary>& file_event = imported.manifest.event;
  if (show_event && file_event && show_event->id != file_event->id) {
    base::fail("the file holds event {} ({}), this show is {} ({})", file_event->number,
               file_event->id, show_event->number, show_event->id);
  }
  const std::size_t stored = store_append(store, imported.operations, false);
  if (added != nullptr) *added = stored;
  return std::move(imported.manifest);
}

}  // namespace corvano::show
