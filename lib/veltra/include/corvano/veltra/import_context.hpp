#pragma once
// What the chapters of the import of an ended show share: the code maps built
// before any chapter runs, the context that stamps each change, and the
// collections that the entries chapter hands to the event chapter.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvano/base/decimal.hpp"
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

// A `starter` record: the text of its class (`pruefung_id`) and its entry
// (0 when `nennung_id` is unreadable).
struct StarterRef {
  std::string class_id;
  std::uint64_t entry = 0;
};

// The starters by the text of their `id`; a later record of an id replaces
// the earlier one.
using StarterIndex = std::unordered_map<std::string, StarterRef>;

struct ImportContext {
  show::VeltraImportClock clock;
  std::string event_number;
  // Per class id, the ids of its start lists, results, sheets and ranks.
  std::unordered_map<std::string, std::vector<std::string>> based_on;
  std::vector<show::Operation> operations;
  std::vector<std::string> notes;
  // Built before the classes; read by the classes and results chapters.
  StarterIndex starters;
  // The classes the import made, by show class id (the text of a
  // `pruefungen` or `zwischenpruefungen` record's `id`): none for a class,
  // the link to its class and its kind for a phase class.
  std::unordered_map<std::string, std::optional<show::Phase>> classes;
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
// is left out and noted. Given `taken`, the store `nennungen` of `tables`
// itself, the records of the entries are moved out of it into the entries,
// leaving behind what later chapters read of them.
EntryCollections read_veltra_entries(const nlohmann::json& tables, ImportContext& context,
                                     nlohmann::json* taken = nullptr);

// Adds the event's officials, reads the event, published classes, teams and
// definitions, and pushes `EventImported` and `PrivateDataDelivered`.
void push_veltra_event(const nlohmann::json& tables, const nlohmann::json& event_record,
                       const CodeMaps& codes, EntryCollections collections, ImportContext& context);

// Pushes the prize money of the published classes, `RolesDelivered` and
// `OfficialsDelivered`; a second record of a role or official id is noted.
void push_veltra_roles(const nlohmann::json& tables, ImportContext& context);

StarterIndex build_starter_index(const nlohmann::json& tables);

// A time in seconds, greater than 0: a number, or a text of seconds or of
// minutes and seconds ("1:15.5"); none for anything else.
std::optional<base::Decimal> read_time_text(const nlohmann::json& value);

// Pushes every class of `pruefungen` with its phase classes and their start
// lists, and records them in the context's classes. A second record of a
// class id is left out and noted, and so are starters that land in no start
// list.
void push_veltra_classes(const nlohmann::json& tables, ImportContext& context);

// Pushes one assignment per record of `offizielle_zuweisungen`; a second
// record of an assignment id is left out and noted.
void push_veltra_assignments(const nlohmann::json& tables, const CodeMaps& codes,
                             ImportContext& context);

}  // namespace corvano::veltra
