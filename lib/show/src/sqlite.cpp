/*
 * Wraps SQLite's connection and statement handles in owners that release them on destruction, and
 * turns SQLite's error codes into thrown failures. A connection is opened, prepares statements or
 * runs whole scripts, and a statement is then bound, stepped and read column by column. Statements
 * refer back to their connection for error messages, so the connection object has to stay in place
 * while they are in use.
 */
#include "corvano/show/sqlite.hpp"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "corvano/base/failure.hpp"
#include "store_text.hpp"

namespace corvano::show::sqlite {

using base::fail;
using base::Failure;

namespace {

std::string absolute_file_name(const std::filesystem::path& path) {
  std::string name = path.string();
  // SQLite takes the name as a C string, so a NUL inside would cut it short and name a different
  // file.
  if (name.find('\0') != std::string::npos) {
    fail("unable to open database file: the path holds a NUL character");
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) fail("unable to open database file: {}", error.message());
  // An absolute path begins with "/", so SQLite never reads it as a
  // "file:" URI, even where URI file names are enabled for the whole
  // library.
  return absolute.string();
}

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    default:
      return "null";
  }
}

}  // namespace

Connection Connection::open(const std::filesystem::path& path, OpenMode mode) {
  const std::string name = absolute_file_name(path);
  // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one connection
  // or its statements at the same time. Only the last of the three flag sets creates a missing
  // file.
  const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                    : mode == OpenMode::ReadWrite
                        ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX
                        : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  Connection connection(db);  // closes the handle on every road out
  // The handle is null only when SQLite could not allocate it, so the text has to come from the
  // result code. After other open errors the handle exists and carries the message itself.
  if (db == nullptr) throw Failure(sqlite3_errstr(rc));
  if (rc != SQLITE_OK) connection.fail();
  if (sqlite3_busy_timeout(db, kBusyTimeoutMillis) != SQLITE_OK) connection.fail();
  // With extended codes off, calls return the primary codes that the comparisons here expect.
  sqlite3_extended_result_codes(db, 0);
  return connection;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

// The v2 close tolerates statements that are still alive: SQLite frees the connection once the
// last of them is finalized.
Connection::~Connection() {
  // A transaction still open is discarded with the connection.
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

// Reads the latest error kept on the connection, so it must follow the failed call directly,
// before another call on the same connection replaces the message.
void Connection::fail() const {
  throw Failure(sqlite3_errmsg(db_));
}

void Connection::execute(std::string_view script) {
  const std::string text(script);
  char* message = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message belongs to SQLite and is copied before it is freed; freeing null does nothing.
    // Statements of the script that ran before the failing one are not undone here.
    std::string error = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw Failure(std::move(error));
  }
}

Statement Connection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, &tail) !=
      SQLITE_OK) {
    fail();
  }
  // Owned from here on, so the two throws below still finalize the statement.
  Statement result(*this, statement);
  // Empty text or a lone comment compiles without error but yields no statement.
  if (statement == nullptr) throw Failure("not an SQL statement");
  // The tail starts after the first statement. "SELECT 1; ;" passes, while "SELECT 1; SELECT 2" is
  // refused, as is a comment after the semicolon.
  if (tail != nullptr &&
      std::string_view(tail, sql.data() + sql.size() - tail).find_first_not_of(" \t\r\n;") !=
          std::string_view::npos) {
    throw Failure("more than one SQL statement");
  }
  return result;
}

bool Connection::in_transaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

void Connection::rollback_if_open() noexcept {
  // SQLite ends the transaction by itself on some errors, hence the test first. The result is
  // dropped, which lets this run during cleanup.
  if (in_transaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t Connection::changes() const {
  return sqlite3_changes64(db_);
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // Finalizing null does nothing, so a moved-from statement can be assigned to or destroyed.
    sqlite3_finalize(statement_);
    connection_ = other.connection_;
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

// Parameters count from 1, while the column readers below count from 0.
Statement& Statement::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) connection_->fail();
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go once this returns. A view
  // with a null data pointer binds NULL, not empty text.
  if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK) {
    connection_->fail();
  }
  return *this;
}

Statement& Statement::bind_unowned(int index, std::string_view text) {
  // STATIC makes no copy: the bytes must stay alive and unchanged until the parameter is bound
  // again or the statement is finalized. A reset does not release them.
  if (sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_STATIC,
                          SQLITE_UTF8) != SQLITE_OK) {
    connection_->fail();
  }
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_->fail();
}

void Statement::run() {
  while (step()) {
  }
}

void Statement::reset() {
  // The code returned here repeats the error of the last step, which `step` has already thrown.
  // Bound values survive a reset.
  sqlite3_reset(statement_);
}

void Statement::fail_column(int index, std::string_view expected) const {
  const char* name = sqlite3_column_name(statement_, index);
  fail("column {} ({}): expected {}, found {}", index, name != nullptr ? name : "?", expected,
       type_name(sqlite3_column_type(statement_, index)));
}

std::int64_t Statement::column_int64(int index) const {
  // Without this test SQLite would convert silently: the text "12" would read as 12 and NULL as 0.
  if (sqlite3_column_type(statement_, index) != SQLITE_INTEGER) fail_column(index, "integer");
  return sqlite3_column_int64(statement_, index);
}

std::string_view Statement::column_text_view(int index) const {
  if (sqlite3_column_type(statement_, index) != SQLITE_TEXT) fail_column(index, "text");
  // The text is fetched before its length, so the byte count is that of the UTF-8 form. The view
  // points into SQLite's memory and ends with the next step, reset or finalize.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  const std::string_view text(bytes,
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
  if (!is_valid_utf8(text)) fail_text_not_utf8(index, column_name(index));
  return text;
}

std::string_view Statement::column_name(int index) const {
  const char* name = sqlite3_column_name(statement_, index);
  return name != nullptr ? name : "?";
}

void fail_text_not_utf8(int index, std::string_view name) {
  fail("column {} ({}): text is not valid UTF-8", index, name);
}

std::optional<std::string_view> Statement::column_bytes_of_text(int index) const {
  // Any other type, NULL included, gives no value instead of a failure, and the bytes are returned
  // without a UTF-8 check.
  if (sqlite3_column_type(statement_, index) != SQLITE_TEXT) return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  return std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
}

std::string Statement::column_text(int index) const {
  return std::string(column_text_view(index));
}

std::optional<std::string> Statement::column_optional_text(int index) const {
  // Only NULL maps to no value; a number in the column still fails in `column_text`.
  if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return std::nullopt;
  return column_text(index);
}

}  // namespace corvano::show::sqlite
