// The commands that take over Veltra export files: `veltra_events` lists the
// events of a file, `import_veltra` makes a new show of one of them. The file
// is checked for its size and handed to the Veltra reader in pieces.

#include <filesystem>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/file_read.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/store.hpp"
#include "corvano/veltra/delivered.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// The chosen file handed to the Veltra reader piece by piece.
class VeltraFileBytes : public veltra::ExportBytes {
 public:
  explicit VeltraFileBytes(const std::filesystem::path& path)
      : file_(
            path, veltra::kMaxExportBytes,
            base::fill("not a Veltra export (larger than {} MiB)", veltra::kMaxExportBytes >> 20)) {
  }
  void restart() override { file_.restart(); }
  std::string_view next() override { return file_.next(); }

 private:
  ChosenFile file_;
};

veltra::VeltraExport read_veltra_file(const std::filesystem::path& path, bool ended) {
  // A file too large is refused before it is read; the others are read in
  // pieces, never held whole. The import of an ended show never reads the
  // entries that the results repeat, so they are not kept.
  VeltraFileBytes bytes(path);
  return ended ? veltra::read_veltra_export_for_ended_import(bytes)
               : veltra::read_veltra_export(bytes);
}

// The name of the token-store entry of the event's access key; none for an
// event whose id is no number.
std::optional<std::string> access_key_entry(const std::string& event_id) {
  const auto number = veltra::value_as_id(json(event_id));
  if (!number) return std::nullopt;
  return base::fill("{}{}", kAccessKeyEntryPrefix, *number);
}

// True when the event's file key differs from the key stored for it, which
// an import keeps unless the user asks to replace it.
bool stored_key_differs(Office& office, const std::optional<std::string>& stored,
                        const std::string& access_key) {
  office.remember_secret(access_key);
  if (stored) office.remember_secret(*stored);
  return stored && *stored != access_key;
}

json veltra_events_command(Office& office, const json& args) {
  // The list needs the events and their counts only: the other records are
  // let go as they are read.
  VeltraFileBytes bytes(string_argument(args, "path"));
  const veltra::VeltraEventsOfFile listed = veltra::read_veltra_events(bytes);
  const veltra::VeltraExport& file = listed.file;
  json events = json::array();
  // The keys are found in one pass, not one search per event; the stored
  // keys are read in one request to the token store, when an event has a
  // key to compare, and not one request per event.
  const std::map<std::string, std::string> keys = veltra::veltra_event_keys(file);
  std::optional<std::map<std::string, std::string>> stored_keys;
  for (const veltra::VeltraEventSummary& summary : veltra::list_veltra_events(listed)) {
    json event = veltra::summary_to_json(summary);
    const auto key = keys.find(summary.id);
    const auto entry = key != keys.end() ? access_key_entry(summary.id) : std::nullopt;
    if (entry) {
      if (!stored_keys) {
        stored_keys = office.token_store().entries_starting_with(kAccessKeyEntryPrefix);
      }
      const auto stored = stored_keys->find(*entry);
      if (stored_key_differs(
              office, stored != stored_keys->end() ? std::optional(stored->second) : std::nullopt,
              key->second)) {
        event["key_differs"] = true;
      }
    }
    events.push_back(std::move(event));
  }
  return events;
}

// The number of the event listed under the key, the base of the show's name.
std::string event_number(const veltra::VeltraExport& file, const std::string& key) {
  for (const veltra::VeltraEventSummary& summary : veltra::list_veltra_events(file))
    if (summary.id == key) return summary.number;
  return {};
}

// Stores the event's access key for the show to talk to the federation. A
// different key already stored is replaced only when the user said so, as
// it may belong to a show that is still running; the answer tells which.
void store_access_key(Office& office, const veltra::VeltraExport& file, const std::string& key,
                      bool replace, json& answer) {
  const auto entry = access_key_entry(key);
  const auto access_key = veltra::find_veltra_event(file, key);
  if (!entry || !access_key) return;
  const std::optional<std::string> stored = office.token_store().get(*entry);
  if (stored_key_differs(office, stored, *access_key) && !replace) {
    answer["access_key"] = "kept";
    return;
  }
  if (stored != access_key) office.token_store().set(*entry, access_key);
  answer["access_key"] = "stored";
}

// The event as the federation would have delivered it before the show: its
// three answers rebuilt from the file and read by the federation's readers
// into a show to rehearse. Such a show talks only to the simulation, so no
// access key is stored for it.
std::string import_delivered(Office& office, const veltra::VeltraExport& file,
                             const std::string& key, const json& tables) {
  const FederationAnswers answers{veltra::delivered_master_data(tables),
                                  veltra::delivered_officials(tables),
                                  veltra::veltra_to_delivered(tables)};
  return create_show_from_federation_answers(office, kRehearsalAuthor, answers,
                                             event_number(file, key) + " rehearsal",
                                             veltra::value_as_id(json(key)).value_or(0));
}

json import_veltra_command(Office& office, const json& args) {
  const std::string mode = string_argument(args, "mode");
  if (mode != "ended" && mode != "delivered") base::fail("unknown import mode {}", mode);
  const std::string path = string_argument(args, "path");
  const std::string key = string_argument(args, "event");
  veltra::VeltraExport file = read_veltra_file(path, mode == "ended");
  // Only the events' store of the file is read after this, so the event's
  // records are moved into its tables rather than copied.
  json tables = veltra::take_veltra_event_tables(file, key);
  json answer = json::object();
  if (mode == "delivered") {
    answer["show"] = import_delivered(office, file, key, tables);
    return answer;
  }
  // Nothing reads the tables after the import: it takes the entries'
  // records out of them instead of copying them.
  veltra::VeltraImport imported = veltra::veltra_to_operations(std::move(tables));
  const std::vector<show::HeldCount> counts = show::held_counts(imported.operations);
  const std::string made =
      create_show_with_operations(office, event_number(file, key), imported.operations);
  answer["show"] = made;
  answer["notes"] = imported.notes;
  // A count the file gives below the values of its class (5 obstacles beside
  // a time in H7) counts every value, as the answer says.
  with_open_show(office, made, [&](show::ShowStore& store) {
    std::vector<std::string> held = show::held_count_notices(store.state, counts);
    if (!held.empty()) answer["held"] = std::move(held);
  });
  store_access_key(office, file, key, flag_argument(args, "replace_key"), answer);
  return answer;
}

// Writes the show as a Veltra export file. The federation's access key lets
// whoever holds the file act for the event, so it goes only into a private
// export whose caller asks for it with `access_key`. The file is written
// through a temporary file and renamed, so a failed write keeps the old one.
json export_veltra_command(Office& office, const json& args) {
  const std::string path = string_argument(args, "path");
  const bool private_export = flag_argument(args, "private");
  const std::string show = string_argument(args, "show");
  std::optional<std::string> access_key;
  if (private_export && flag_argument(args, "access_key")) {
    std::optional<std::uint64_t> event_id;
    try {
      event_id = with_show(office, show, [](const show::ShowStore& store) {
        return store.state.event ? std::optional(store.state.event->id) : std::nullopt;
      });
    } catch (const base::Failure&) {
      // The export itself reports what is wrong with the show.
    }
    if (event_id) access_key = event_key_lookup(office, *event_id);
  }
  const std::string text = with_show(office, show, [&](const show::ShowStore& store) {
    return veltra::write_veltra_export(
        veltra::build_veltra_export(store.state, private_export, access_key));
  });
  write_file_atomically(path, text);
  return nullptr;
}

json veltra_file_name_command(Office& office, const json& args) {
  const std::string show = string_argument(args, "show");
  const std::string date = civil_date_time_text(office.now_millis()).substr(0, 10);
  return with_show(office, show, [&](const show::ShowStore& store) {
    return veltra::veltra_export_file_name(store.state, date);
  });
}

const CommandRow kVeltraCommands[] = {
    {"veltra_events", veltra_events_command},
    {"export_veltra", export_veltra_command},
    {"veltra_file_name", veltra_file_name_command},
    {"import_veltra", import_veltra_command},
};

}  // namespace

std::span<const CommandRow> veltra_commands() {
  return kVeltraCommands;
}

}  // namespace corvano::office
