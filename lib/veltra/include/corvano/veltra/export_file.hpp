#pragma once
// A Veltra export file: a header line "Veltra: <version>" and then one JSON
// object, percent-escaped byte by byte, whose members are Veltra's tables
// ("stores"). These functions read such a file, list the events it holds, cut
// the tables of one event out of it for the import, and give an event's access
// key. A record belongs to an event when the text of its `veranstaltung_id`
// equals the text of the event's `id` (12 and "12" are one id).

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvano::veltra {

// Files above this size are refused before they are decoded, so a stray file
// cannot take the memory of the office.
inline constexpr std::size_t kMaxExportBytes = std::size_t{256} << 20;
// The longest text a record of the file may hold: far more than any field
// of the federation's records; a longer one refuses the file.
inline constexpr std::size_t kMaxVeltraTextBytes = std::size_t{64} << 10;

struct VeltraExport {
  std::string version;
  nlohmann::json stores = nlohmann::json::object();
};

struct VeltraEventSummary {
  std::string id;
  std::string number;
  std::string title;
  std::string from;
  std::string to;
  std::uint64_t entries = 0;
  std::uint64_t results = 0;
};

// The number of records of a store by the id text of their event.
using EventCounts = std::map<std::string, std::uint64_t>;

// What the event list needs of a file, and only that: the events' store
// (`file.stores` holds `veranstaltungen` alone, so `veltra_event_keys`
// works on it) and the counts of entries and results by event.
struct VeltraEventsOfFile {
  VeltraExport file;
  EventCounts entries;
  EventCounts results;
};

// The bytes of an export file, read from the first byte in pieces, as often
// as the reader starts again.
class ExportBytes {
 public:
  virtual ~ExportBytes() = default;
  // Goes back to the first byte.
  virtual void restart() = 0;
  // The next piece, empty at the end; valid until the next call.
  virtual std::string_view next() = 0;
};

// Bytes in memory, handed on in pieces of `piece` bytes.
class ExportBytesInMemory : public ExportBytes {
 public:
  explicit ExportBytesInMemory(std::string_view bytes, std::size_t piece = std::size_t{1} << 20)
      : bytes_(bytes), piece_(piece) {}
  void restart() override { at_ = 0; }
  std::string_view next() override;

 private:
  std::string_view bytes_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

// Throws `Failure` with the reason the bytes are not a readable export. The
// file is read once, piece by piece: each piece is checked (text, header,
// escapes), its escapes undone and its JSON read as it comes; an error of
// the checks found further on still comes before an error of the JSON. So
// neither the file nor its decoded body is ever held whole, and a text
// longer than kMaxVeltraTextBytes is refused without being held (the
// `localstore`, which the import never reads, keeps its texts whole).
VeltraExport read_veltra_export(ExportBytes& bytes);
VeltraExport read_veltra_export(std::string_view bytes);
// Reads the file as `read_veltra_export` does, with the same errors in the
// same order, for the import of an ended show: the members of the records
// of `resultate` and `starter` that this import never reads (among them the
// entry that each result repeats under `nennung`) are passed over instead
// of kept; the rest is as `read_veltra_export` gives it. A file that may
// hold an overlong text is read a second time, whole, so that every text of
// it is checked.
VeltraExport read_veltra_export_for_ended_import(ExportBytes& bytes);
// Reads the file as `read_veltra_export` does, with the same errors in the
// same order, but keeps only what the event list needs: the records of the
// other stores are read one at a time, checked and counted, then let go,
// so a large file is listed in the memory of its largest record.
VeltraEventsOfFile read_veltra_events(ExportBytes& bytes);
// One summary per event record, in the order of the file.
std::vector<VeltraEventSummary> list_veltra_events(const VeltraExport& file);
std::vector<VeltraEventSummary> list_veltra_events(const VeltraEventsOfFile& events);
// The summary as the office answers it: an object of its seven keys.
nlohmann::json summary_to_json(const VeltraEventSummary& summary);
// The event's record, its records of the event stores, every record of the
// shared stores and its `localstore` member; throws "event {} is not in the
// file".
nlohmann::json veltra_event_tables(const VeltraExport& file, std::string_view event_id);
// The same tables, their records moved out of the file instead of copied,
// for a caller that reads nothing of the file afterwards but its events'
// store (which stays whole): the import of a large event copies no record.
nlohmann::json take_veltra_event_tables(VeltraExport& file, std::string_view event_id);
// The event's access key; none when it has none or the file withheld it.
std::optional<std::string> find_veltra_event(const VeltraExport& file, std::string_view event_id);
// The access key of every event that has one, by event id, found in one pass
// (the key of an id's first record, as `find_veltra_event` gives it).
std::map<std::string, std::string> veltra_event_keys(const VeltraExport& file);

}  // namespace corvano::veltra
