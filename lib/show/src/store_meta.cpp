// Show file queries, the synced flags and the meta table.

#include "corvano/show/store_meta.hpp"

#include <limits>
#include <set>
#include <string_view>

#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "store_rows.hpp"

namespace corvano::show {

namespace {

std::int64_t count_of(sqlite::Connection& database, std::string_view sql) {
  sqlite::Statement statement = database.prepare(sql);
  if (!statement.step()) return 0;
  return statement.column_int64(0);
}

// None means that the key has no row; a stored empty text comes back as a text, so the two stay
// apart.
std::optional<std::string> meta_value(sqlite::Connection& database, std::string_view key) {
  sqlite::Statement statement = database.prepare("SELECT value FROM meta WHERE key = ?1");
  statement.bind(1, key);
  if (!statement.step()) return std::nullopt;
  return statement.column_text(0);
}

// No value deletes the key's row, and deleting an absent key changes nothing. A value inserts the
// row or replaces the one there.
void write_meta(sqlite::Connection& database, std::string_view key,
                const std::optional<std::string>& value) {
  if (value) {
    sqlite::Statement statement = database.prepare(
        "INSERT INTO meta (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = ?2");
    statement.bind(1, key).bind(2, *value).run();
  } else {
    sqlite::Statement statement = database.prepare("DELETE FROM meta WHERE key = ?1");
    statement.bind(1, key).run();
  }
}

void mark_all_unsynced(sqlite::Connection& database) {
  database.prepare("UPDATE operations SET synced = 0").run();
}

// One transaction holds the writes and the reset of the synced flags, so a link can't be stored
// with the flags of the previous one. Writes run in list order: of two for the same key, the later
// wins.
void write_meta_batch(ShowStore& store, const std::vector<MetaWrite>& writes,
                      bool then_mark_all_unsynced) {
  sqlite::with_transaction(store.database, [&] {
    for (const auto& [key, value] : writes) write_meta(store.database, key, value);
    if (then_mark_all_unsynced) mark_all_unsynced(store.database);
  });
}

}  // namespace

// Loading does not change the flags: the same rows come back on the next call until
// store_mark_synced is given their ids. Rows come in stamp order, so a limit cuts off the latest
// ones, and a limit of 0 gives an empty list.
std::vector<Operation> store_load_unsynced(ShowStore& store, std::uint64_t limit) {
  sqlite::Statement statement = store.database.prepare(
      "SELECT id, millis, counter, device, author, change FROM operations WHERE synced = 0 "
      "ORDER BY millis, counter, device LIMIT ?1");
  // A negative LIMIT would mean no limit at all: keep the bound in range.
  const std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
  statement.bind(1, static_cast<std::int64_t>(std::min(limit, largest)));
  return detail::read_operation_rows(statement, 0);
}

std::int64_t store_count_unsynced(ShowStore& store) {
  return count_of(store.database, "SELECT count(*) FROM operations WHERE synced = 0");
}

// An id that no row has updates nothing and is not reported, and an id given twice is harmless.
// The whole list is one transaction.
void store_mark_synced(ShowStore& store, const std::vector<std::string>& ids) {
  sqlite::with_transaction(store.database, [&] {
    sqlite::Statement statement =
        store.database.prepare("UPDATE operations SET synced = 1 WHERE id = ?1");
    for (const std::string& id : ids) {
      // SQLite takes no new binding on a statement that was stepped and not reset, so the reset
      // comes before the bind in each turn.
      statement.reset();
      statement.bind(1, id).run();
    }
  });
}

void store_mark_all_unsynced(ShowStore& store) {
  mark_all_unsynced(store.database);
}

std::optional<std::string> store_meta_get(ShowStore& store, std::string_view key) {
  return meta_value(store.database, key);
}

void store_meta_set(ShowStore& store, std::string_view key,
                    const std::optional<std::string>& value) {
  write_meta(store.database, key, value);
}

void store_meta_set_all(ShowStore& store, const std::vector<MetaWrite>& writes) {
  write_meta_batch(store, writes, false);
}

// The cursor starts at "0" and every row becomes unsynced, so store_load_unsynced then offers the
// whole log to the new remote. kMetaRole is left as it is.
void store_link(ShowStore& store, std::string_view server, std::string_view remote) {
  write_meta_batch(
      store,
      {{kMetaServer, std::string(server)}, {kMetaRemote, std::string(remote)}, {kMetaCursor, "0"}},
      true);
}

// Removes the three keys store_link writes and the role. The rows become unsynced too, since their
// flags told of the remote that is now gone.
void store_unlink(ShowStore& store) {
  write_meta_batch(store,
                   {{kMetaServer, std::nullopt},
                    {kMetaRemote, std::nullopt},
                    {kMetaCursor, std::nullopt},
                    {kMetaRole, std::nullopt}},
                   true);
}

std::vector<Operation> store_all_operations(ShowStore& store) {
  return store_load_operations(store.database);
}

std::vector<Operation> store_operations_with_ids(ShowStore& store,
                                                 const std::vector<std::string>& ids) {
  // The set drops repeated ids. It holds views into the caller's strings, which stay in place for
  // the length of the call.
  std::set<std::string_view> wanted(ids.begin(), ids.end());
  sqlite::Statement statement = store.database.prepare(
      "SELECT id, millis, counter, device, author, change FROM operations WHERE id = ?1");
  std::vector<Operation> operations;
  operations.reserve(wanted.size());
  for (std::string_view id : wanted) {
    statement.reset();
    statement.bind(1, id);
    // An id without a row is skipped, so the result may be shorter than the list asked for.
    if (!statement.step()) continue;
    detail::read_operation_row(statement, operations.emplace_back());
  }
  // The rows were fetched in the order of their id texts, which is not the order of the log.
  sort_operations(operations);
  return operations;
}

std::int64_t store_count_operations(ShowStore& store) {
  return count_of(store.database, "SELECT count(*) FROM operations");
}

namespace {

// None when the select finds no row, which for the two callers below means an empty log.
std::optional<std::string> first_row_text(ShowStore& store, const char* select) {
  sqlite::Statement statement = store.database.prepare(select);
  if (!statement.step()) return std::nullopt;
  return statement.column_text(0);
}

}  // namespace

std::optional<std::string> store_first_author(ShowStore& store) {
  return first_row_text(store,
                        "SELECT author FROM operations ORDER BY millis, counter, device LIMIT 1");
}

std::optional<std::string> store_first_operation_id(ShowStore& store) {
  return first_row_text(store,
                        "SELECT id FROM operations ORDER BY millis, counter, device LIMIT 1");
}

// Gives a bare connection for the two _readonly queries below, which need no ShowStore.
sqlite::Connection store_open_readonly(const std::filesystem::path& path) {
  return sqlite::Connection::open(path, sqlite::OpenMode::ReadOnly);
}

// Unlike store_meta_get_readonly, this lets a failure of the query through to the caller.
std::int64_t store_count_operations_readonly(sqlite::Connection& database) {
  return count_of(database, "SELECT count(*) FROM operations");
}

// A failed read looks the same as a missing key. noted_out_of_stamp_order builds on this: it is
// noexcept as well and takes both for "not noted".
std::optional<std::string> store_meta_get_readonly(sqlite::Connection& database,
                                                   std::string_view key) noexcept {
  try {
    return meta_value(database, key);
  } catch (...) {
    return std::nullopt;
  }
}

// Wraps the summary with the number of operations it was made from. library_summary_if_current
// compares that number with the present count, so a summary written at 12 operations is refused
// once the log holds 13.
std::string library_summary_text(std::uint64_t operations, const nlohmann::json& summary) {
  std::string text;
  base::json::TextWriter out(text);
  out.begin_object();
  out.key("operations");
  out.u64(operations);
  out.key("summary");
  out.value(summary);
  out.end_object();
  return text;
}

std::optional<nlohmann::json> library_summary_if_current(const std::optional<std::string>& stored,
                                                         std::optional<std::int64_t> count) {
  // A negative count has to go here: the cast below would turn -1 into 2^64 - 1, which a stored
  // number could equal.
  if (!stored || !count || *count < 0) return std::nullopt;
  nlohmann::json envelope;
  try {
    envelope = base::json::parse_json_value(*stored);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
  if (!envelope.is_object()) return std::nullopt;
  const auto operations = envelope.find("operations");
  const auto summary = envelope.find("summary");
  if (operations == envelope.end() || summary == envelope.end()) return std::nullopt;
  // Only a whole number written without a fraction part counts: 5.0 and -1
  // don't.
  if (!operations->is_number_unsigned()) return std::nullopt;
  if (operations->get<std::uint64_t>() != static_cast<std::uint64_t>(*count)) return std::nullopt;
  return *summary;
}

// Exactly the text "1" counts; a missing value, "true" or "01" is not archived.
bool meta_archived(const std::optional<std::string>& value) {
  return value && *value == "1";
}

// All or nothing: a missing value, malformed JSON, something other than an array or a single entry
// that is no string gives an empty list. ["a", 7] gives none, not "a".
std::vector<std::string> meta_conflicts_seen(const std::optional<std::string>& value) {
  if (!value) return {};
  try {
    const nlohmann::json ids = base::json::parse_json_value(*value);
    if (!ids.is_array()) return {};
    std::vector<std::string> out;
    for (const nlohmann::json& id : ids) {
      if (!id.is_string()) return {};
      out.push_back(id.get<std::string>());
    }
    return out;
  } catch (const base::Failure&) {
    return {};
  }
}

}  // namespace corvano::show
