// Appending operations: store first, in one transaction, then bring the state
// along.

#include <algorithm>
#include <utility>
#include <variant>

#include "corvano/base/json_form.hpp"
#include "corvano/show/store.hpp"
#include "store_rows.hpp"

namespace corvano::show {

namespace {

// Stores the operations and answers copies of those whose rows were inserted,
// in the given order. Nothing is stored when it fails.
std::vector<Operation> insert_operations(sqlite::Connection& database,
                                         const std::vector<Operation>& operations, bool synced) {
  return sqlite::with_transaction(database, [&] {
    std::vector<Operation> fresh;
    sqlite::Statement insert = database.prepare(
        "INSERT OR IGNORE INTO operations (id, millis, counter, device, author, change, synced) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    std::optional<sqlite::Statement> mark;
    for (const Operation& operation : operations) {
      const std::string change = write_change_json(operation.change);
      insert.reset();
      insert.bind(1, operation.id)
          .bind(2, static_cast<std::int64_t>(operation.stamp.millis))
          .bind(3, static_cast<std::int64_t>(operation.stamp.counter))
          .bind(4, operation.stamp.device)
          .bind(5, operation.author)
          .bind(6, change)
          .bind(7, std::int64_t{synced ? 1 : 0})
          .run();
      if (database.changes() == 1) {
        fresh.push_back(operation);
      } else if (synced) {
        // Held already: the web service has it, whatever the stored row says.
        if (!mark) mark = database.prepare("UPDATE operations SET synced = 1 WHERE id = ?1");
        mark->reset();
        mark->bind(1, operation.id).run();
      }
    }
    return fresh;
  });
}

bool needs_full_replay(const ShowState& state, const std::vector<Operation>& fresh) {
  if (fresh.empty()) return false;
  if (state.last_stamp && fresh.front().stamp <= *state.last_stamp) {
    return true;
  }
  return std::any_of(fresh.begin(), fresh.end(), [](const Operation& operation) {
    return std::holds_alternative<ClassFinalised>(operation.change);
  });
}

}  // namespace

std::size_t store_append(ShowStore& store, const std::vector<Operation>& operations, bool synced) {
  std::vector<Operation> fresh = insert_operations(store.database, operations, synced);
  sort_operations(fresh);
  if (needs_full_replay(store.state, fresh)) {
    // A failing load leaves the state as it was; the rows stay stored.
    store.state = detail::replay_show_file(store.database);
  } else {
    // A refusal is recorded in the state's conflicts by the apply itself.
    for (Operation& operation : fresh) state_apply_operation(store.state, std::move(operation));
  }
  return fresh.size();
}

void store_record(ShowStore& store, const std::vector<Operation>& operations) {
  store_append(store, operations, false);
}

std::size_t store_record_synced(ShowStore& store, const std::vector<Operation>& operations) {
  return store_append(store, operations, true);
}

}  // namespace corvano::show
