// A Veltra export file as a user picks it: any bytes are read or refused
// with a Failure; a file that reads lists its events, and the tables, the
// access key and both imports of each listed event run to an end or a
// Failure: the ended event as operations, and the event as delivered, its
// three federation answers rebuilt and read by the federation's readers.
// The file read in small pieces must read as it reads in one, the
// reading that keeps only what the event list needs must list as the whole
// reading lists (or fail with its error), the reading for the import of an
// ended show must give what the whole reading gives but for the members it
// passes over, and the import of tables given up must make what the import
// of tables only read makes.
// Only the first few events are imported: a file of thousands of events
// (a regression of the listing) would otherwise outlast the time-out.

#include <set>
#include <string>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/event.hpp"
#include "corvano/fedapi/master_data.hpp"
#include "corvano/show/change.hpp"
#include "corvano/veltra/delivered.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/import.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace corvano;

constexpr std::size_t kEventsImported = 4;

void import_delivered(const nlohmann::json& tables) {
  const fedapi::FedMasterData master =
      fedapi::fed_read_master_data(veltra::delivered_master_data(tables), 1);
  const std::vector<show::Official> officials =
      fedapi::fed_read_officials(veltra::delivered_officials(tables));
  std::uint64_t next = 0;
  (void)fedapi::fed_read_event_answer(veltra::veltra_to_delivered(tables), master, officials, 1,
                                      [&] { return "id-" + std::to_string(++next); });
}

// What reading the file gives: its version and stores, or the error.
std::string reading(veltra::ExportBytes& bytes) {
  try {
    const veltra::VeltraExport file = veltra::read_veltra_export(bytes);
    return file.version + "|" +
           file.stores.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// What listing the events gives: the summaries and access keys, read
// whole or through the reading for the list, or the error.
std::string listing(std::string_view text, bool whole) {
  try {
    veltra::ExportBytesInMemory bytes(text);
    nlohmann::json answer = nlohmann::json::array();
    const auto list = [&](const veltra::VeltraExport& file, const auto& summaries) {
      for (const veltra::VeltraEventSummary& summary : summaries)
        answer.push_back(veltra::summary_to_json(summary));
      answer.push_back(veltra::veltra_event_keys(file));
    };
    if (whole) {
      const veltra::VeltraExport file = veltra::read_veltra_export(bytes);
      list(file, veltra::list_veltra_events(file));
    } else {
      const veltra::VeltraEventsOfFile events = veltra::read_veltra_events(bytes);
      list(events.file, veltra::list_veltra_events(events));
    }
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// What the reading for the import of an ended show gives, or its error;
// `whole`: the whole reading with the members that import passes over
// taken out afterwards (every member of a result or starter but those
// `kept` names).
std::string reading_for_the_import(std::string_view text, bool whole) {
  static const std::set<std::string> results = {
      "customRang", "details",          "equipe_id",          "gestrichen",
      "id",         "pruefung_id",      "starter_id",         "strafpunkte",
      "typ",        "veranstaltung_id", "zwischenpruefung_id"};
  static const std::set<std::string> starters = {
      "equipe_reihenfolge", "id", "nennung_id", "pruefung_id", "reihenfolge", "veranstaltung_id",
      "zwischenpruefung_id"};
  try {
    veltra::ExportBytesInMemory bytes(text, 1 + text.size() % 7);
    veltra::VeltraExport file = whole ? veltra::read_veltra_export(bytes)
                                      : veltra::read_veltra_export_for_ended_import(bytes);
    for (const auto& [store, kept] :
         {std::pair{"resultate", &results}, std::pair{"starter", &starters}}) {
      if (!whole || !file.stores.contains(store) || !file.stores[store].is_array()) continue;
      for (nlohmann::json& row : file.stores[store]) {
        if (!row.is_object()) continue;
        for (auto member = row.begin(); member != row.end();)
          member = kept->contains(member.key()) ? std::next(member) : row.erase(member);
      }
    }
    return file.stores.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// What the import of an ended show makes of the tables: the operations'
// ids and changes and the notes, or the error; of tables it is given to
// read, or of a copy it is given to take apart.
std::string ended_import(const nlohmann::json& tables, bool taken) {
  try {
    const veltra::VeltraImport imported = taken
                                              ? veltra::veltra_to_operations(nlohmann::json(tables))
                                              : veltra::veltra_to_operations(tables);
    std::string text;
    for (const show::Operation& operation : imported.operations)
      text += operation.id + " " + show::write_change_json(operation.change) + "\n";
    for (const std::string& note : imported.notes) text += note + "\n";
    return text;
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Read in small pieces, the file reads as in one piece.
  const std::string_view text = fuzz::input_text(data, size);
  veltra::ExportBytesInMemory whole(text, text.size() + 1);
  veltra::ExportBytesInMemory pieces(text, 1 + (size == 0 ? 0 : data[size - 1] % 13));
  if (reading(whole) != reading(pieces)) __builtin_trap();
  if (listing(text, true) != listing(text, false)) __builtin_trap();
  // The reading for the import of an ended show passes over only what that
  // import never reads.
  if (reading_for_the_import(text, true) != reading_for_the_import(text, false)) __builtin_trap();
  try {
    const veltra::VeltraExport file = veltra::read_veltra_export(fuzz::input_text(data, size));
    (void)veltra::veltra_event_keys(file);
    std::size_t imported = 0;
    const std::vector<veltra::VeltraEventSummary> events = veltra::list_veltra_events(file);
    // The office looks up the one event the secretary chose; looking up
    // every event of a file of thousands would make this target, not the
    // reader, quadratic. The last event is looked up too, which searches the
    // whole table.
    if (!events.empty()) (void)veltra::find_veltra_event(file, events.back().id);
    for (const veltra::VeltraEventSummary& summary : events) {
      if (imported++ >= kEventsImported) continue;
      (void)veltra::find_veltra_event(file, summary.id);
      try {
        const nlohmann::json tables = veltra::veltra_event_tables(file, summary.id);
        // Tables given up are let go as they are read, to the same end.
        if (ended_import(tables, false) != ended_import(tables, true)) __builtin_trap();
        import_delivered(tables);
      } catch (const base::Failure&) {
      }
    }
  } catch (const base::Failure&) {
  }
  return 0;
}
