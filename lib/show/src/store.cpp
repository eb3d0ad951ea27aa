// Opening a show file: the schema scripts, the version check and the load of
// the whole log.

#include "corvano/show/store.hpp"

#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "store_rows.hpp"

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

void upgrade_schema(sqlite::Connection& database) {
  const std::int64_t version = schema_version(database);
  if (version > kShowSchemaVersion) {
    fail("show file has schema version {}, this app knows {}", version, kShowSchemaVersion);
  }
  if (version == 0) run_schema_script_1(database);
  if (version < kShowSchemaVersion) run_schema_script_2(database);
}

}  // namespace

std::vector<Operation> detail::read_operation_rows(sqlite::Statement& statement,
                                                   std::size_t expected) {
  std::vector<Operation> operations;
  // Operations are large: growing the list by moving them costs more than
  // counting the rows first.
  operations.reserve(expected);
  while (statement.step()) {
    Operation& operation = operations.emplace_back();
    operation.id = statement.column_text(0);
    operation.stamp.millis = static_cast<std::uint64_t>(statement.column_int64(1));
    // The counter keeps its low 32 bits, as it was stored.
    operation.stamp.counter = static_cast<std::uint32_t>(statement.column_int64(2));
    operation.stamp.device = statement.column_text(3);
    operation.author = statement.column_text(4);
    // Read in place: a change is too large to be moved needlessly.
    base::json::form_from_text(base::json::form_of<Change>(), statement.column_text(5),
                               &operation.change);
  }
  return operations;
}

std::vector<Operation> store_load_operations(sqlite::Connection& database) {
  sqlite::Statement count = database.prepare("SELECT count(*) FROM operations");
  const std::size_t rows = count.step() ? static_cast<std::size_t>(count.column_int64(0)) : 0;
  sqlite::Statement statement = database.prepare(
      "SELECT id, millis, counter, device, author, change FROM operations "
      "ORDER BY millis, counter, device");
  return detail::read_operation_rows(statement, rows);
}

ShowStore store_open(const std::filesystem::path& path) {
  sqlite::Connection database = sqlite::Connection::open(path, sqlite::OpenMode::ReadWriteCreate);
  upgrade_schema(database);
  std::vector<Operation> operations = store_load_operations(database);
  ShowState state = rebuild_show_state(std::move(operations));
  return ShowStore{std::move(database), std::move(state)};
}

}  // namespace corvano::show
