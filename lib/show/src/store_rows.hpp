#pragma once
// Reading rows of the operations table: shared by the load of the whole log
// and the queries on it.

#include <vector>

#include "corvano/show/sqlite.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show::detail {

// Reads every row of a statement that selects "id, millis, counter, device,
// author, change" in this order; the first
// row that can't be read fails the whole list.
// `expected` is the number of rows the caller expects, for the list's capacity.
std::vector<Operation> read_operation_rows(sqlite::Statement& statement, std::size_t expected);

}  // namespace corvano::show::detail
