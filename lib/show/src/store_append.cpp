// Appending operations: store first, in one transaction, then bring the state
// along; and the editing road's append, which stores only what the state
// takes.

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/state_trial.hpp"
#include "corvano/show/store.hpp"
#include "state_apply.hpp"
#include "store_rows.hpp"

namespace corvano::show {

namespace {

constexpr const char* kInsertOperation =
    "INSERT OR IGNORE INTO operations (id, millis, counter, device, author, change, synced) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Refuses an operation that the open of the file would not read back: a
// change text past the bound, or texts beside it that would carry its
// archive line past the line bound. Runs inside the transaction, before the
// row's insert, so that a refusal stores nothing of the list.
void check_storable(const Operation& operation, std::string_view change) {
  constexpr std::size_t kIdShown = 64;
  const std::string_view id = std::string_view(operation.id).substr(0, kIdShown);
  if (change.size() > kOperationTextLimit) {
    base::fail("operation {}: a change of {} bytes, more than the {} bytes a change may hold", id,
               change.size(), kOperationTextLimit);
  }
  const std::size_t envelope =
      operation.id.size() + operation.stamp.device.size() + operation.author.size();
  if (envelope > kOperationEnvelopeLimit) {
    base::fail(
        "operation {}: its id, device and author hold {} bytes, more than the {} they may hold", id,
        envelope, kOperationEnvelopeLimit);
  }
}

// Runs the insert of one operation with its change's text; answers whether
// the row is new. Every text is bound again at each run and outlives it:
// SQLite need not copy them.
bool insert_row(sqlite::Connection& database, sqlite::Statement& insert, const Operation& operation,
                std::string_view change, bool synced) {
  check_storable(operation, change);
  insert.reset();
  insert.bind_unowned(1, operation.id)
      .bind(2, static_cast<std::int64_t>(operation.stamp.millis))
      .bind(3, static_cast<std::int64_t>(operation.stamp.counter))
      .bind_unowned(4, operation.stamp.device)
      .bind_unowned(5, operation.author)
      .bind_unowned(6, change)
      .bind(7, std::int64_t{synced ? 1 : 0})
      .run();
  return database.changes() == 1;
}

// Stores the operations and answers the places in the list of those whose
// rows were inserted, in the given order. Nothing is stored when it fails.
// The new operations are not copied here: each is copied only as it is
// offered to the state, which keeps its records.
// `within`, when given, runs last inside the transaction: what it writes is
// stored with the rows or not at all.
std::vector<std::size_t> insert_operations(sqlite::Connection& database,
                                           const std::vector<Operation>& operations, bool synced,
                                           const std::function<void()>& within = {}) {
  return sqlite::with_transaction(database, [&] {
    std::vector<std::size_t> fresh;
    sqlite::Statement insert = database.prepare(kInsertOperation);
    std::optional<sqlite::Statement> mark;
    for (std::size_t i = 0; i < operations.size(); ++i) {
      const Operation& operation = operations[i];
      if (insert_row(database, insert, operation, write_change_json(operation.change), synced)) {
        fresh.push_back(i);
      } else if (synced) {
        // Held already: the web service has it, whatever the stored row says.
        if (!mark) mark = database.prepare("UPDATE operations SET synced = 1 WHERE id = ?1");
        mark->reset();
        mark->bind(1, operation.id).run();
      }
    }
    if (within) within();
    return fresh;
  });
}

// The new operations' places in stamp order; equal stamps keep the order
// of the list.
void sort_by_stamp(const std::vector<Operation>& operations, std::vector<std::size_t>& fresh) {
  std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) {
    return stamp_before(operations[a], operations[b]);
  });
}

// Every operation stamped after the state's last stamp and after the one
// before it.
bool stamped_in_order(const ShowState& state, const std::vector<Operation>& operations) {
  const Stamp* last = state.last_stamp ? &*state.last_stamp : nullptr;
  for (const Operation& operation : operations) {
    if (last && !(*last < operation.stamp)) return false;
    last = &operation.stamp;
  }
  return true;
}

// The same for the operations at these places of the list, in this order.
bool stamped_in_order(const ShowState& state, const std::vector<Operation>& operations,
                      const std::vector<std::size_t>& places) {
  const Stamp* last = state.last_stamp ? &*state.last_stamp : nullptr;
  for (const std::size_t place : places) {
    const Stamp& stamp = operations[place].stamp;
    if (last && !(*last < stamp)) return false;
    last = &stamp;
  }
  return true;
}

// Reads a refused operation's row again to tell whether a finalisation of
// the class appended now would decide it: an operation under the rule for
// the class that no finalisation held so far is stamped after. A row that
// can't be read counts as one.
RefusedUnder refused_under_in(ShowStore& store) {
  return [&store](const std::string& id, const std::string& class_id) {
    try {
      sqlite::Statement row = store.database.prepare(
          "SELECT id, millis, counter, device, author, change FROM operations WHERE id = ?1");
      row.bind(1, id);
      if (!row.step()) return true;
      Operation operation;
      detail::read_operation_row(row, operation);
      const std::string* rule_class = detail::rule_class_of(operation.change);
      if (!rule_class || *rule_class != class_id) return false;
      return std::none_of(store.state.finalisations.begin(), store.state.finalisations.end(),
                          [&](const Finalisation& held) {
                            return held.class_id == class_id && operation.stamp < held.stamp;
                          });
    } catch (const base::Failure&) {
      return true;
    }
  };
}

// The operation at a place of the list as it is offered to the state: moved
// out of a list the append took over, else copied.
Operation offered(const std::vector<Operation>& operations, std::size_t place) {
  return operations[place];
}
Operation&& offered(std::vector<Operation>& operations, std::size_t place) {
  return std::move(operations[place]);
}

// Brings the state along after the rows are stored: one by one while each
// operation leaves the state the replay of the log with it, else by a
// replay of the whole file.
// Stamped in order, only a finalisation can ask for the replay. The
// operations up to the last finalisation are applied as a trial on the
// state, so that a replay that fails part-way leaves the state as it was
// before the append; those after it (all of them when there is none) are
// applied as they come: no replay can follow them that would have to take
// them back.
template <class Operations>
void bring_state_along(ShowStore& store, Operations& operations,
                       const std::vector<std::size_t>& fresh) {
  if (!stamped_in_order(store.state, operations, fresh)) {
    // A failing load throws before the state is replaced; the rows stay stored.
    store.state = detail::replay_show_file(store.database);
    return;
  }
  // The last finalisation in stamp order: once it is offered without asking
  // for the replay, none of the operations after it can ask for one.
  const auto last_finalisation =
      std::find_if(fresh.rbegin(), fresh.rend(), [&](std::size_t place) {
        return std::holds_alternative<ClassFinalised>(operations[place].change);
      });
  const std::size_t tried = static_cast<std::size_t>(fresh.rend() - last_finalisation);
  if (tried > 0) {
    StateTrial trial(store.state);
    const RefusedUnder refused_under = refused_under_in(store);
    for (std::size_t i = 0; i < tried; ++i) {
      if (!trial.offer(offered(operations, fresh[i]), refused_under).needs_replay) continue;
      // The rows stay stored; the state keeps none of the operations applied
      // before the one that asks for the replay when the replay's load fails.
      try {
        store.state = detail::replay_show_file(store.database);
      } catch (...) {
        trial.roll_back();
        throw;
      }
      return;
    }
  }
  // A refusal is recorded in the state's conflicts by the apply itself.
  for (std::size_t i = tried; i < fresh.size(); ++i) {
    state_append_operation(store.state, offered(operations, fresh[i]));
  }
}

}  // namespace

std::size_t store_append(ShowStore& store, const std::vector<Operation>& operations, bool synced) {
  std::vector<std::size_t> fresh = insert_operations(store.database, operations, synced);
  sort_by_stamp(operations, fresh);
  bring_state_along(store, operations, fresh);
  return fresh.size();
}

namespace {

// The rows of a new show file, inserted many to a statement: what running a
// statement costs is paid once for each batch instead of once for each row.
// Each row is one that the file does not hold (its id is in no row before
// it), so that every row of a statement is inserted; the texts added must
// outlive the next run. The synced flag is 0, as for local edits.
class NewRows {
 public:
  explicit NewRows(sqlite::Connection& database)
      : database_(database), batch_(database.prepare(insert_text(kBatch))) {}

  void add(const Operation& operation, std::string_view change) {
    pending_.push_back({&operation, change});
    if (pending_.size() == kBatch) run(batch_);
  }

  // Inserts the rows added since the last batch.
  void finish() {
    if (pending_.empty()) return;
    sqlite::Statement rest = database_.prepare(insert_text(pending_.size()));
    run(rest);
  }

 private:
  static constexpr std::size_t kBatch = 64;

  struct Pending {
    const Operation* operation;
    std::string_view change;
  };

  static std::string insert_text(std::size_t rows) {
    std::string text =
        "INSERT OR IGNORE INTO operations (id, millis, counter, device, author, change, synced) "
        "VALUES ";
    for (std::size_t i = 0; i < rows; ++i) text += i == 0 ? "(?,?,?,?,?,?,0)" : ",(?,?,?,?,?,?,0)";
    return text;
  }

  void run(sqlite::Statement& insert) {
    insert.reset();
    int at = 0;
    for (const Pending& row : pending_) {
      const Operation& operation = *row.operation;
      insert.bind_unowned(at + 1, operation.id)
          .bind(at + 2, static_cast<std::int64_t>(operation.stamp.millis))
          .bind(at + 3, static_cast<std::int64_t>(operation.stamp.counter))
          .bind_unowned(at + 4, operation.stamp.device)
          .bind_unowned(at + 5, operation.author)
          .bind_unowned(at + 6, row.change);
      at += 6;
    }
    insert.run();
    if (database_.changes() != static_cast<std::int64_t>(pending_.size())) {
      base::fail("a new show file took {} of {} new rows", database_.changes(), pending_.size());
    }
    pending_.clear();
  }

  sqlite::Connection& database_;
  sqlite::Statement batch_;
  std::vector<Pending> pending_;
};

// A new show file holding the operations. Nothing was applied before: there
// is no earlier state to keep, so the operations are not tried one by one;
// the state is that of the rows, built after the commit beside the store's
// (empty) state, which a failing replay leaves as it was. `read_from` and
// `movable` as replay_new_rows takes them (none: every row read back);
// `canonical`, when given, tells the texts of `read_from` that are what the
// writer writes for their operation's change: those are stored as they
// stand, without writing the change again.
ShowStore create_with_operations(const std::filesystem::path& path,
                                 const std::vector<Operation>& operations,
                                 std::vector<Operation>* movable,
                                 const std::vector<std::string_view>* read_from,
                                 const std::vector<bool>* canonical = nullptr) {
  ShowStore store = store_open(path);
  if (store.state.last_stamp) {
    // The file held operations already: an append as any other.
    store_record(store, operations);
    return store;
  }
  std::vector<detail::NewRow> rows;
  {
    // Room in the page cache for the pages the rows fill and for the sort
    // of the indexes made after them, so that neither goes out to the disk
    // part-way; the connection's own size again afterwards.
    const detail::LargerPageCache cache(store.database);
    sqlite::with_transaction(store.database, [&] {
      // The indexes are made once over all the rows instead of entry by entry.
      const std::vector<std::string> after = detail::set_aside_before_rows(store.database);
      {
        NewRows writer(store.database);
        rows.reserve(operations.size());
        // The file held no row: an id is new unless it came earlier in the
        // list, which INSERT OR IGNORE skips.
        std::unordered_set<std::string_view> ids;
        ids.reserve(operations.size());
        for (std::size_t i = 0; i < operations.size(); ++i) {
          const Operation& operation = operations[i];
          const bool given =
              read_from != nullptr && i < read_from->size() && !(*read_from)[i].empty();
          const bool fresh = ids.insert(operation.id).second;
          if (given && canonical != nullptr && i < canonical->size() && (*canonical)[i]) {
            // The writer's own text, as the reader certified it.
            check_storable(operation, (*read_from)[i]);
            if (!fresh) continue;
            rows.push_back({i, std::string(), true});
            writer.add(operation, (*read_from)[i]);
            continue;
          }
          std::string text = write_change_json(operation.change);
          check_storable(operation, text);
          if (!fresh) continue;
          // The text its change was read from: the open reads that change
          // from this row.
          const bool same = given && (*read_from)[i] == text;
          if (same) {
            rows.push_back({i, std::string(), true});
            writer.add(operation, (*read_from)[i]);
          } else {
            // Bound where it stays: `rows` was given room for every row.
            rows.push_back({i, std::move(text), false});
            writer.add(operation, rows.back().written);
          }
        }
        writer.finish();
      }
      detail::restore_after_rows(store.database, after);
    });
  }
  if (!rows.empty()) {
    store.state = detail::replay_new_rows(store.database, operations, movable, rows);
  }
  return store;
}

}  // namespace

ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       const std::vector<Operation>& operations) {
  return create_with_operations(path, operations, nullptr, nullptr);
}

ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       std::vector<Operation>&& operations,
                                       const std::vector<std::string_view>& read_from) {
  return create_with_operations(path, operations, &operations, &read_from);
}

ShowStore store_create_with_operations(const std::filesystem::path& path,
                                       std::vector<Operation>&& operations,
                                       const std::vector<std::string_view>& read_from,
                                       const std::vector<bool>& canonical) {
  return create_with_operations(path, operations, &operations, &read_from, &canonical);
}

void store_record(ShowStore& store, const std::vector<Operation>& operations) {
  store_append(store, operations, false);
}

std::size_t store_record_synced(ShowStore& store, const std::vector<Operation>& operations) {
  return store_append(store, operations, true);
}

std::size_t store_record_pulled(ShowStore& store, std::vector<Operation>&& operations,
                                const std::function<void()>& within) {
  std::vector<std::size_t> fresh = insert_operations(store.database, operations, true, within);
  sort_by_stamp(operations, fresh);
  bring_state_along(store, operations, fresh);
  return fresh.size();
}

std::vector<std::string> store_record_if_taken(ShowStore& store,
                                               const std::vector<Operation>& operations) {
  if (!stamped_in_order(store.state, operations)) {
    // Not the order of local edits: tried on a copy of the state.
    ShowState copy = store.state;
    std::vector<std::string> refusals;
    for (const Operation& operation : operations) {
      if (auto refusal = state_apply_operation(copy, operation)) {
        refusals.push_back(std::move(*refusal));
      }
    }
    if (refusals.empty()) store_record(store, operations);
    return refusals;
  }
  // The changes' texts are written before the operations are offered, which
  // may move their records into the state.
  std::vector<std::string> texts;
  texts.reserve(operations.size());
  for (const Operation& operation : operations)
    texts.push_back(write_change_json(operation.change));

  StateTrial trial(store.state);
  const RefusedUnder refused_under = refused_under_in(store);
  std::vector<std::string> refusals;
  bool needs_replay = false;
  for (const Operation& operation : operations) {
    Appended appended = trial.offer(Operation(operation), refused_under);
    if (appended.refusal) refusals.push_back(std::move(*appended.refusal));
    needs_replay = needs_replay || appended.needs_replay;
  }
  if (!refusals.empty()) {
    trial.roll_back();
    return refusals;
  }
  bool all_new = true;
  try {
    sqlite::with_transaction(store.database, [&] {
      sqlite::Statement insert = store.database.prepare(kInsertOperation);
      for (std::size_t i = 0; i < operations.size(); ++i) {
        if (!insert_row(store.database, insert, operations[i], texts[i], false)) all_new = false;
      }
    });
  } catch (...) {
    trial.roll_back();
    throw;
  }
  if (!all_new || needs_replay) {
    // Rows the file held already, or a finalisation that leaves operations
    // of its class out: the replay of the file decides. A failing load
    // leaves the state as it was before the append.
    try {
      store.state = detail::replay_show_file(store.database);
    } catch (...) {
      trial.roll_back();
      throw;
    }
  }
  return refusals;
}

}  // namespace corvano::show
