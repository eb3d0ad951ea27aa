#pragma once
// A thin RAII wrapper of the SQLite C API: a connection, its prepared
// statements and a deferred transaction. Every SQLite failure becomes a
// `Failure` carrying the library's own message. Values only ever reach SQL
// through bound parameters.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace corvano::show::sqlite {

// How long a statement waits for a lock that another connection holds.
inline constexpr int kBusyTimeoutMillis = 5000;

enum class OpenMode : unsigned char {
  ReadWriteCreate,  // read-write, created when missing, no mutex
  ReadWrite,        // read-write, never created (a missing file fails), no mutex
  ReadOnly,         // read-only, no mutex
};

class Statement;

class Connection {
 public:
  // Opens a database file with the busy timeout set. The path is made
  // absolute first, so that it is always read as a file name and never as a
  // URI with parameters; a path holding a NUL byte is refused.
  static Connection open(const std::filesystem::path& path, OpenMode mode);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs a batch of statements without parameters.
  void execute(std::string_view script);
  // Prepares one statement; text after the first statement is refused.
  Statement prepare(std::string_view sql);
  // Whether a transaction is open on this connection.
  bool in_transaction() const;
  // Runs "ROLLBACK" when a transaction is still open; a failing rollback is
  // dropped (closing the connection discards the transaction all the same).
  void rollback_if_open() noexcept;
  // Rows changed by the last INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  // Throws the connection's last error message.
  [[noreturn]] void fail() const;

  sqlite3* handle() const { return db_; }

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// Fails as a column reader fails on text of column `index`, named `name`,
// that is not valid UTF-8.
[[noreturn]] void fail_text_not_utf8(int index, std::string_view name);

class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1 (?1, ?2, ...).
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  // Binds the text without copying it: it must stay as it is until the
  // statement has run, and the parameter is bound again before the
  // statement runs once more.
  Statement& bind_unowned(int index, std::string_view text);
  // True when a row stands ready, false when the statement is done.
  bool step();
  // Runs a statement that gives no rows.
  void run();
  // Back to before the first step, bindings kept.
  void reset();

  // Column readers, numbered from 0. A NULL or a value of another type fails,
  // and so does text that is not valid UTF-8.
  std::int64_t column_int64(int index) const;
  std::string column_text(int index) const;
  // The same text in place, valid until the next step or reset.
  std::string_view column_text_view(int index) const;
  // A text column's bytes in place, unchecked; none for another type.
  std::optional<std::string_view> column_bytes_of_text(int index) const;
  // The column's text, or none when it is NULL (other types fail).
  std::optional<std::string> column_optional_text(int index) const;
  // The column's name, "?" where SQLite gives none.
  std::string_view column_name(int index) const;

 private:
  friend class Connection;
  Statement(Connection& connection, sqlite3_stmt* statement)
      : connection_(&connection), statement_(statement) {}
  [[noreturn]] void fail_column(int index, std::string_view expected) const;
  Connection* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

// Runs `body` inside a transaction begun with "BEGIN DEFERRED" and committed
// with "COMMIT". On any failure, the commit's included, the transaction is
// rolled back when it is still open (a failing rollback is dropped) and the
// first failure goes on.
template <class Body>
auto with_transaction(Connection& connection, Body&& body) -> decltype(body()) {
  connection.execute("BEGIN DEFERRED");
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      connection.execute("COMMIT");
    } else {
      auto result = body();
      connection.execute("COMMIT");
      return result;
    }
  } catch (...) {
    connection.rollback_if_open();
    throw;
  }
}

}  // namespace corvano::show::sqlite
