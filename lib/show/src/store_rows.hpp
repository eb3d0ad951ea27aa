#pragma once
// Reading rows of the operations table: shared by the load of the whole log
// and the queries on it.

#include <cstdint>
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

}  // namespace corvano::show::detail
