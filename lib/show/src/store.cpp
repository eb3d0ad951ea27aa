// Opening a show file: the schema scripts, the version check and the load of
// the whole log.

#include "corvano/show/store.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"
#include "replay.hpp"
#include "store_feed.hpp"
#include "store_rows.hpp"
#include "store_text.hpp"
#include "written_change.hpp"

namespace corvano::show {

using base::fail;

namespace {

// Version 0 to 1: the operations table and its stamp index. The texts are
// kept exactly so: SQLite stores the CREATE statements as written.
constexpr const char* kSchemaScript1 =
    "CREATE TABLE operations (\n"
    "                    id      TEXT PRIMARY KEY,\n"
    "                    millis  INTEGER NOT NULL,\n"
    "                    counter INTEGER NOT NULL,\n"
    "                    device  TEXT NOT NULL,\n"
    "                    author  TEXT NOT NULL,\n"
    "                    change  TEXT NOT NULL  -- JSON\n"
    "                 );\n"
    "                 CREATE INDEX operations_by_stamp ON operations (millis, counter, device);\n"
    "                 PRAGMA user_version = 1;";

// Version 1 to 2: the synced flag, its partial index and the meta table; one
// transaction of its own.
constexpr const char* kSchemaScript2 =
    "BEGIN;\n"
    "                 ALTER TABLE operations ADD COLUMN synced INTEGER NOT NULL DEFAULT 0;\n"
    "                 CREATE INDEX operations_unsynced ON operations (synced) WHERE synced = 0;\n"
    "                 CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
    "                 PRAGMA user_version = 2;\n"
    "                 COMMIT;";

std::int64_t schema_version(sqlite::Connection& database) {
  sqlite::Statement statement = database.prepare("PRAGMA user_version");
  if (!statement.step()) fail("PRAGMA user_version gave no row");
  return statement.column_int64(0);
}

// Script 1 has no transaction of its own; it runs inside one, so that a
// failure part-way leaves the file as it was instead of half made.
void run_schema_script_1(sqlite::Connection& database) {
  sqlite::with_transaction(database, [&] { database.execute(kSchemaScript1); });
}

void run_schema_script_2(sqlite::Connection& database) {
  try {
    database.execute(kSchemaScript2);
  } catch (...) {
    database.rollback_if_open();
    throw;
  }
}

// Every row in the order of the replay.
constexpr const char* kSelectInStampOrder =
    "SELECT id, millis, counter, device, author, change FROM operations "
    "ORDER BY millis, counter, device";

// Every row in the table's own order: for the search of finalisations.
constexpr const char* kSelectInTableOrder =
    "SELECT id, millis, counter, device, author, change FROM operations";

// Whether a change text may hold a ClassFinalised: the kind's name spelled
// out, or an escape, which could spell it otherwise.
bool may_finalise(std::string_view change) {
  return change.find("ClassFinalised") != std::string_view::npos ||
         change.find('\\') != std::string_view::npos;
}

void upgrade_schema(sqlite::Connection& database) {
  const std::int64_t version = schema_version(database);
  if (version > kShowSchemaVersion) {
    fail("show file has schema version {}, this app knows {}", version, kShowSchemaVersion);
  }
  if (version == 0) run_schema_script_1(database);
  if (version < kShowSchemaVersion) run_schema_script_2(database);
}

}  // namespace

void detail::read_stored_row(sqlite::Statement& statement, StoredRow& row) {
  row.id = statement.column_text_view(0);
  row.millis = statement.column_int64(1);
  row.counter = statement.column_int64(2);
  row.device = statement.column_text_view(3);
  row.author = statement.column_text_view(4);
  const std::optional<std::string_view> change = statement.column_bytes_of_text(5);
  // Not text: the reader's own failure.
  row.change = change ? *change : statement.column_text_view(5);
}

void detail::operation_from_row(const StoredRow& row, Operation& operation) {
  // Assigned, so that an operation read again keeps the room of its texts.
  operation.id.assign(row.id);
  operation.stamp.millis = static_cast<std::uint64_t>(row.millis);
  // The counter keeps its low 32 bits, as it was stored.
  operation.stamp.counter = static_cast<std::uint32_t>(row.counter);
  operation.stamp.device.assign(row.device);
  operation.author.assign(row.author);
  // Read in place. A text the written form takes is printable ASCII but for
  // its free texts, which it checks as UTF-8 one by one, so the text is
  // valid UTF-8: only the texts it does not take need the check of the whole.
  const std::string_view change = row.change;
  if (change.size() <= kOperationTextLimit && read_written_change(change, operation.change)) return;
  if (!base::is_valid_utf8(change)) sqlite::fail_text_not_utf8(5, "change");
  if (change.size() > kOperationTextLimit) {
    fail("operation {}: {}", operation.id, stored_change_too_long(change.size()));
  }
  base::json::form_from_text(base::json::form_of<Change>(), change, &operation.change);
}

void detail::read_operation_row(sqlite::Statement& statement, Operation& operation) {
  StoredRow row;
  read_stored_row(statement, row);
  operation_from_row(row, operation);
}

std::vector<Operation> detail::read_operation_rows(sqlite::Statement& statement,
                                                   std::size_t expected) {
  std::vector<Operation> operations;
  // Operations are large: growing the list by moving them costs more than
  // counting the rows first.
  operations.reserve(expected);
  while (statement.step()) read_operation_row(statement, operations.emplace_back());
  return operations;
}

std::vector<Operation> store_load_operations(sqlite::Connection& database) {
  sqlite::Statement count = database.prepare("SELECT count(*) FROM operations");
  const std::size_t rows = count.step() ? static_cast<std::size_t>(count.column_int64(0)) : 0;
  sqlite::Statement statement = database.prepare(kSelectInStampOrder);
  return detail::read_operation_rows(statement, rows);
}

namespace {

// About how many rows the file holds: the greatest row id, which SQLite finds
// without a scan (rows are appended, so it is their number when none was
// taken out). Bounded, so that a file with an odd row id asks no huge room.
std::size_t rows_expected(sqlite::Connection& database) {
  constexpr std::int64_t kBound = std::int64_t{1} << 22;
  sqlite::Statement statement = database.prepare("SELECT coalesce(max(rowid), 0) FROM operations");
  if (!statement.step()) return 0;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(statement.column_int64(0), 0, kBound));
}

// The replay straight from the rows in one pass, in stamp order, each row
// applied as SQLite gives it, a few batches of rows in memory at a time
// (store_feed.hpp). None when this road can't give what the replay of the
// loaded log gives: a row that can't be read (the load then fails with its
// own text), rows out of the replay's stamp order (counters beyond 32 bits,
// millis beyond 63), or a finalisation that does not know an operation of
// its class applied before it.
std::optional<ShowState> replay_rows_in_one_pass(sqlite::Connection& database) {
  try {
    detail::StreamReplay replay;
    replay.expect(rows_expected(database));
    detail::RowFeed rows(database, kSelectInStampOrder);
    Operation operation;
    while (const detail::StoredRow* row = rows.next()) {
      detail::operation_from_row(*row, operation);
      if (!replay.offer(operation)) return std::nullopt;
    }
    return replay.finish();
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

// The replay straight from the rows with the finalisations gathered first,
// by a pass over the table that reads only the rows that may hold one; then
// every row is applied as SQLite gives it. None, as above, where it can't
// give what the replay of the loaded log gives, or where it meets the
// finalisations otherwise than gathered.
std::optional<ShowState> replay_rows_gathered(sqlite::Connection& database) {
  try {
    std::vector<Operation> candidates;
    {
      sqlite::Statement statement = database.prepare(kSelectInTableOrder);
      while (statement.step()) {
        const std::optional<std::string_view> change = statement.column_bytes_of_text(5);
        if (change && may_finalise(*change)) {
          detail::read_operation_row(statement, candidates.emplace_back());
        }
      }
    }
    // Equal stamps keep the table's order; the stream checks that it meets
    // the finalisations in this order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Operation& a, const Operation& b) { return a.stamp < b.stamp; });
    detail::Replay replay(collect_finalisations(candidates));
    replay.expect(rows_expected(database));
    candidates = {};
    const ShowState& state = replay.state();
    std::size_t met = 0;
    sqlite::Statement statement = database.prepare(kSelectInStampOrder);
    Operation operation;
    while (statement.step()) {
      detail::read_operation_row(statement, operation);
      if (state.last_stamp && operation.stamp < *state.last_stamp) return std::nullopt;
      if (const auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
        if (met == state.finalisations.size()) return std::nullopt;
        const Finalisation& gathered = state.finalisations[met++];
        const Finalisation read = finalisation_of(*finalised, operation.stamp);
        if (gathered.class_id != read.class_id || gathered.stamp != read.stamp ||
            gathered.based_on != read.based_on || gathered.listed_entries != read.listed_entries ||
            gathered.entry_edits != read.entry_edits || gathered.last_seen != read.last_seen) {
          return std::nullopt;
        }
      }
      replay.offer(operation);
    }
    if (met != state.finalisations.size()) return std::nullopt;
    return replay.take();
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

}  // namespace

ShowState detail::replay_show_file(sqlite::Connection& database) {
  if (std::optional<ShowState> state = replay_rows_in_one_pass(database)) {
    return std::move(*state);
  }
  if (std::optional<ShowState> gathered = replay_rows_gathered(database)) {
    return std::move(*gathered);
  }
  return rebuild_show_state(store_load_operations(database));
}

detail::LargerPageCache::LargerPageCache(sqlite::Connection& database) : database_(database) {
  sqlite::Statement size = database.prepare("PRAGMA cache_size");
  if (!size.step()) fail("PRAGMA cache_size gave no row");
  size_ = size.column_int64(0);
  // A negative size counts kibibytes.
  database.execute("PRAGMA cache_size = -65536");
}

detail::LargerPageCache::~LargerPageCache() {
  try {
    database_.execute(base::fill("PRAGMA cache_size = {}", size_));
  } catch (...) {
    // The cache stays larger; nothing of the file depends on it.
  }
}

std::vector<std::string> detail::set_aside_before_rows(sqlite::Connection& database) {
  {
    sqlite::Statement held =
        database.prepare("SELECT (SELECT count(*) FROM operations) + (SELECT count(*) FROM meta)");
    if (!held.step() || held.column_int64(0) != 0) return {};
  }
  // The schema as store_open makes it, and nothing else.
  constexpr std::string_view kSchema[][2] = {{"table", "operations"},
                                             {"index", "sqlite_autoindex_operations_1"},
                                             {"index", "operations_by_stamp"},
                                             {"index", "operations_unsynced"},
                                             {"table", "meta"},
                                             {"index", "sqlite_autoindex_meta_1"}};
  std::vector<std::string> statements;
  {
    sqlite::Statement schema =
        database.prepare("SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    std::size_t at = 0;
    while (schema.step()) {
      if (at == std::size(kSchema) || schema.column_text_view(0) != kSchema[at][0] ||
          schema.column_text_view(1) != kSchema[at][1]) {
        return {};
      }
      // Made again after the rows: everything after the operations table's own.
      if (at >= 2 && kSchema[at][1] != "sqlite_autoindex_meta_1") {
        statements.push_back(schema.column_text(2));
      }
      ++at;
    }
    if (at != std::size(kSchema)) return {};
  }
  database.execute(
      "DROP INDEX operations_by_stamp; DROP INDEX operations_unsynced; DROP TABLE meta");
  return statements;
}

void detail::restore_after_rows(sqlite::Connection& database,
                                const std::vector<std::string>& statements) {
  for (const std::string& statement : statements) database.execute(statement);
}

ShowState detail::replay_new_rows(sqlite::Connection& database,
                                  const std::vector<Operation>& operations,
                                  std::vector<Operation>* movable, std::vector<NewRow>& rows) {
  constexpr std::uint64_t kLargestStoredMillis = std::numeric_limits<std::int64_t>::max();
  for (const NewRow& row : rows) {
    const Operation& operation = operations[row.place];
    // Millis above the largest signed value are stored negative and sort
    // first in the file; texts that are not UTF-8 fail the open's read.
    if (operation.stamp.millis > kLargestStoredMillis || !show::is_valid_utf8(operation.id) ||
        !show::is_valid_utf8(operation.stamp.device) || !show::is_valid_utf8(operation.author)) {
      return replay_show_file(database);
    }
  }
  // The log in the order of insertion: the operations taken as they are,
  // and those read back from their rows' texts.
  std::vector<Operation> read_back;
  read_back.reserve(
      static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](const NewRow& row) {
        return !row.same || movable == nullptr;
      })));
  std::vector<Operation*> order;
  order.reserve(rows.size());
  try {
    for (NewRow& row : rows) {
      if (row.same && movable != nullptr) {
        order.push_back(&(*movable)[row.place]);
        continue;
      }
      const Operation& operation = operations[row.place];
      if (row.same) {
        order.push_back(&read_back.emplace_back(operation));
        continue;
      }
      const StoredRow stored{operation.id,
                             static_cast<std::int64_t>(operation.stamp.millis),
                             static_cast<std::int64_t>(operation.stamp.counter),
                             operation.stamp.device,
                             operation.author,
                             row.written};
      Operation& read = read_back.emplace_back();
      operation_from_row(stored, read);
      order.push_back(&read);
      std::string().swap(row.written);
    }
  } catch (const base::Failure&) {
    // A row the open can't read: its load fails as it always does.
    return replay_show_file(database);
  }
  // The replay of the loaded log (rebuild_show_state): in stamp order, equal
  // stamps in the order of insertion as the file's stamp index keeps them,
  // with the finalisations gathered first. A log made in stamp order needs
  // no sort.
  const auto before = [](const Operation* a, const Operation* b) { return a->stamp < b->stamp; };
  if (!std::is_sorted(order.begin(), order.end(), before)) {
    std::stable_sort(order.begin(), order.end(), before);
  }
  std::vector<Operation> finalising;
  for (const Operation* operation : order) {
    if (std::holds_alternative<ClassFinalised>(operation->change)) finalising.push_back(*operation);
  }
  Replay replay(collect_finalisations(finalising));
  finalising = {};
  replay.expect(order.size());
  for (Operation* operation : order) replay.offer(*operation);
  return replay.take();
}

namespace {

ShowStore open_store(const std::filesystem::path& path, sqlite::OpenMode mode) {
  sqlite::Connection database = sqlite::Connection::open(path, mode);
  upgrade_schema(database);
  ShowState state = detail::replay_show_file(database);
  return ShowStore{std::move(database), std::move(state)};
}

}  // namespace

ShowStore store_open(const std::filesystem::path& path) {
  return open_store(path, sqlite::OpenMode::ReadWriteCreate);
}

ShowStore store_open_existing(const std::filesystem::path& path) {
  return open_store(path, sqlite::OpenMode::ReadWrite);
}

ShowStore store_open_replayed(const std::filesystem::path& path, ShowState state) {
  sqlite::Connection database = sqlite::Connection::open(path, sqlite::OpenMode::ReadWriteCreate);
  if (schema_version(database) != kShowSchemaVersion) {
    // Not the file the state was built from (it went, and an empty one was
    // made in its place): opened as any other, its state its own replay.
    upgrade_schema(database);
    state = detail::replay_show_file(database);
  }
  return ShowStore{std::move(database), std::move(state)};
}

}  // namespace corvano::show
