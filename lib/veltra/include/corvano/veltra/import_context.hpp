#pragma once
// What the chapters of the import of an ended show share: the code maps built
// before any chapter runs, the context that stamps each change, and the
// collections that the entries chapter hands to the event chapter.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/stamp.hpp"

namespace corvano::veltra {

using CodeMap = std::unordered_map<std::string, std::string>;

struct CodeMaps {
  CodeMap discipline_codes;
  CodeMap class_function_codes;
  CodeMap event_function_codes;
  CodeMap category_codes;
};

struct ImportContext {
  show::VeltraImportClock clock;
  std::string event_number;
  // Per class id, the ids of its start lists, results, sheets and ranks.
  std::unordered_map<std::string, std::vector<std::string>> based_on;
  std::vector<show::Operation> operations;
  std::vector<std::string> notes;
};

// A store of the tables as a list of records; empty when missing or not an
// array.
const nlohmann::json& store(const nlohmann::json& tables, std::string_view name);

// Stamps the change as the context's next operation and records its id under
// its class when it is a start list, result, judge's sheet or rank.
void push_imported_change(ImportContext& context, show::Change change);

// The first ten bytes of a string of at least ten, when they end on a
// character boundary (a date); none otherwise.
std::optional<std::string> date_part(const nlohmann::json& value);

struct EntryCollections {
  std::map<std::uint64_t, show::Person> persons;
  std::map<std::uint64_t, show::Contact> contacts;
  std::map<std::uint64_t, show::Horse> horses;
  std::vector<show::EntryNote> notes;
  std::vector<show::Entry> entries;
};

// The entries of `nennungen` with their riders, contacts, horses and notes.
// Throws "entry {} without rider". A second record with an id already taken
// is left out and noted.
EntryCollections read_veltra_entries(const nlohmann::json& tables, ImportContext& context);

// Adds the event's officials, reads the event, published classes, teams and
// definitions, and pushes `EventImported` and `PrivateDataDelivered`.
void push_veltra_event(const nlohmann::json& tables, const nlohmann::json& event_record,
                       const CodeMaps& codes, EntryCollections collections, ImportContext& context);

// Pushes the prize money of the published classes, `RolesDelivered` and
// `OfficialsDelivered`; a second record of a role or official id is noted.
void push_veltra_roles(const nlohmann::json& tables, ImportContext& context);

}  // namespace corvano::veltra
