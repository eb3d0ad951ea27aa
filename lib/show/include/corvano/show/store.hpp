#pragma once
// The show file: one SQLite database per show holding its append-only log of
// operations and a table of named text values. Opening brings the schema up
// to date and replays the log into the show's state; every append stores its
// operations in one transaction first and then brings the state along.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/sqlite.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// The schema version this program writes and reads (PRAGMA user_version).
inline constexpr std::int64_t kShowSchemaVersion = 2;

// An open show file: its connection and the state replayed from its log.
struct ShowStore {
  sqlite::Connection database;
  ShowState state;
};

// Opens a show file, creating it when missing, brings its schema to the
// current version, loads every operation and replays them. A file of a later
// schema version is refused and left as it is. Throws `Failure`: SQLite's
// message, the text of a row that can't be read, or "show file has schema
// version {}, this app knows {}".
ShowStore store_open(const std::filesystem::path& path);

// The same for a show file that is there: it is never made. A file gone
// fails the open ("unable to open database file") and nothing is left in
// its place, so that a show deleted while a command was on its way to it
// does not come back, empty, under its name.
ShowStore store_open_existing(const std::filesystem::path& path);

// Opens a show file that holds exactly the rows `state` was replayed from
// (a show built under another name and moved whole, its store closed), with
// that state instead of a second replay. A file that is not of the current
// schema (made anew because it went) is opened as store_open opens it.
ShowStore store_open_replayed(const std::filesystem::path& path, ShowState state);

// Every operation of the file in stamp order. The first row that can't be
// read fails the whole load.
std::vector<Operation> store_load_operations(sqlite::Connection& database);

// Stores operations in one transaction, skipping each whose id the file holds
// already (with `synced`, that row is marked synced instead), then brings the
// state along: one by one when every new operation comes after the state's
// last stamp (a ClassFinalised taking effect at once when it lists every
// operation of its class since the class's previous finalisation), else by
// a full replay. Answers the number of new operations. A failure up to the commit stores nothing
// and leaves the state as it was; an operation the state refuses is stored all the same and stands
// in the state's `conflicts`.
std::size_t store_append(ShowStore& store, const std::vector<Operation>& operations, bool synced);

// Local operations stored only when the state takes every one of them: each
// is offered to the state in place first, and a refusal puts the state back
// as it was and stores nothing. Answers the refusals' messages in order
// (none when the operations were stored). Operations that are not stamped
// in order after the state's last stamp are tried on a copy of the state.
// A failure of the file leaves the state as it was. Once stored, the state
// is the replay of the file (it is replayed whole when an operation's row
// was held already, or for a finalisation that leaves an operation of its
// class out).
std::vector<std::string> store_record_if_taken(ShowStore& store,
                                               const std::vector<Operation>& operations);

// Local operations (not yet sent to the web service).
void store_record(ShowStore& store, const std::vector<Operation>& operations);

// A new show file at `path` holding the operations, stored as store_record
// stores them (one transaction, an id held already skipped), with the state
// of its rows as store_open replays them: built once, with no trial of each
// operation on the way, since a new show has no earlier state to keep, from
// each row's change text as it was written (read back as the open reads it,
// without reading the file again), or from the file where a row's other
// columns would not read back as they are held. An operation the replay
// refuses stands in the state's `conflicts`. A file that held operations
// already gets them appended by store_record.
ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       const std::vector<Operation>& operations);

// The same for operations read from text in this program's own form:
// `read_from` holds, for each operation, the change text it was read from,
// from which the open of a show file reads the same change (an empty view
// where that is not known). An operation whose row text is that text enters
// the state as it is, taken out of the list, instead of being read back from
// its row; every other one is read back from its row's text as the open
// reads it. The list is left with operations moved from.
ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       std::vector<Operation>&& operations,
                                       const std::vector<std::string_view>& read_from);

// The same, where `canonical` tells for each operation whether its text in
// `read_from` is byte for byte what write_change_json writes for its change
// (as the archive's reader certifies it, `ImportedArchive::canonical`): that
// text is stored as it stands, and the change is not written again.
ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       std::vector<Operation>&& operations,
                                       const std::vector<std::string_view>& read_from,
                                       const std::vector<bool>& canonical);

// Operations pulled from the web service; answers the number new to the file.
std::size_t store_record_synced(ShowStore& store, const std::vector<Operation>& operations);

// A page of operations pulled from the web service, stored as
// store_record_synced stores them, with `within` run in the same transaction
// after the rows (the pull's cursor): both are stored or neither. The
// operations are taken over: the new ones move into the state.
std::size_t store_record_pulled(ShowStore& store, std::vector<Operation>&& operations,
                                const std::function<void()>& within);

}  // namespace corvano::show
