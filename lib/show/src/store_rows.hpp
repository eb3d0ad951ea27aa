#pragma once
// Reading rows of the operations table: shared by the load of the whole log
// and the queries on it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/sqlite.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show::detail {

// The columns of one row ("id, millis, counter, device, author, change"),
// each checked as its reader checks it, but for the change, which is only
// known to be text. The texts lie where the reader of the row keeps them.
struct StoredRow {
  std::string_view id;
  std::int64_t millis = 0;
  std::int64_t counter = 0;
  std::string_view device;
  std::string_view author;
  std::string_view change;
};

// Reads the columns of the row a statement stands on, in place.
void read_stored_row(sqlite::Statement& statement, StoredRow& row);

// The operation of a row read by read_stored_row, as read_operation_row
// reads it, with the same failures.
void operation_from_row(const StoredRow& row, Operation& operation);

// Reads the row a statement stands on ("id, millis, counter, device, author,
// change" in this order) into `operation`; a change text longer than
// kOperationTextLimit is refused naming the operation.
void read_operation_row(sqlite::Statement& statement, Operation& operation);

// Reads every row of a statement that selects "id, millis, counter, device,
// author, change" in this order; the first
// row that can't be read fails the whole list.
// `expected` is the number of rows the caller expects, for the list's capacity.
std::vector<Operation> read_operation_rows(sqlite::Statement& statement, std::size_t expected);

// The state replayed from every row of the file, as rebuild_show_state gives
// it from the loaded log; throws the load's failure.
ShowState replay_show_file(sqlite::Connection& database);

// For rows written into a file that holds no row and no meta value yet,
// with the schema store_open makes: drops the indexes on the operations and
// the meta table that the schema makes after the operations table, so that
// the rows go in without their index entries one by one, and answers their
// statements as the file keeps them, in their order, for
// restore_after_rows to make them again once the rows are in (the file's
// schema then reads as before). Answers none, and drops nothing, for any
// other file. Runs inside the transaction that writes the rows.
std::vector<std::string> set_aside_before_rows(sqlite::Connection& database);
void restore_after_rows(sqlite::Connection& database, const std::vector<std::string>& statements);

// While it lives, the connection's page cache may hold up to 64 MB, for
// the writing of a whole show at once; then it is given its size back.
class LargerPageCache {
 public:
  explicit LargerPageCache(sqlite::Connection& database);
  ~LargerPageCache();
  LargerPageCache(const LargerPageCache&) = delete;
  LargerPageCache& operator=(const LargerPageCache&) = delete;

 private:
  sqlite::Connection& database_;
  std::int64_t size_ = 0;
};

// A row just inserted into a file that held none: the place of its
// operation in the list stored, and the change text written for it, or
// `same` where that text is the one the operation's change was read from.
struct NewRow {
  std::size_t place = 0;
  std::string written;
  bool same = false;
};

// The state of a file whose rows are exactly `rows` (in the order they were
// inserted), as replay_show_file gives it, built without reading the file:
// each row's operation is the one the open reads from the row, read back
// from its written text, or, where `same`, the operation itself (taken out
// of `movable` when given, which is the list `operations`). Where a row's
// id, device or author would not read back (text that is not UTF-8) or its
// millis would not sort in the file as in memory, the file is replayed.
ShowState replay_new_rows(sqlite::Connection& database, const std::vector<Operation>& operations,
                          std::vector<Operation>* movable, std::vector<NewRow>& rows);

}  // namespace corvano::show::detail
