// Opening a show replays straight from the file's rows: whatever road the
// open takes (one pass as SQLite gives the rows, the finalisations gathered
// first, or the loaded log), the state is the replay of the loaded log.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

namespace store_replay_test {

using namespace store_testing;

std::vector<Operation> small_show() {
  return synthetic_show(SyntheticShowSize{.entries = 120, .classes = 9, .operations = 3000});
}

// The first ClassFinalised of the log.
std::vector<Operation>::iterator first_finalisation(std::vector<Operation>& log) {
  return std::find_if(log.begin(), log.end(), [](const Operation& operation) {
    return std::holds_alternative<ClassFinalised>(operation.change);
  });
}

// A jury penalty in the class of a finalisation, stamped as given.
Operation penalty_for(const Operation& finalisation, std::string id, Stamp stamp) {
  JuryPenaltySet change;
  change.class_id = std::get<ClassFinalised>(finalisation.change).class_id;
  change.entry = 5;
  change.points = base::Decimal(7);
  return Operation{std::move(id), std::move(stamp), "anna", std::move(change)};
}

// The first finalisation lists the entries its class's start lists hold
// and the edits of them made before it, as a finalisation made now does;
// an edit of the first listed entry, stamped just before it, that it does
// not know, is added to the log. Answers that entry.
std::uint64_t late_entry_edit(std::vector<Operation>& log, bool listing) {
  const auto finalisation = first_finalisation(log);
  auto& finalised = std::get<ClassFinalised>(finalisation->change);
  std::set<std::uint64_t> listed;
  for (auto it = log.begin(); it != finalisation; ++it) {
    if (const auto* set = std::get_if<StartsSet>(&it->change); set && set->class_id == finalised.class_id) {
      listed.clear();
      for (const Start& start : set->starts) listed.insert(start.entry);
    }
  }
  EXPECT_FALSE(listed.empty());
  std::set<std::string> edits;
  for (auto it = log.begin(); it != finalisation; ++it) {
    if (const auto* edited = std::get_if<EntryEdited>(&it->change);
        edited && listed.contains(edited->entry)) {
      edits.insert(it->id);
    }
  }
  if (listing) {
    finalised.listed_entries.assign(listed.begin(), listed.end());
    finalised.entry_edits.assign(edits.begin(), edits.end());
  }
  EntryEdit edit;
  edit.status = EntryStatus::NotStarting;
  const std::uint64_t entry = *listed.begin();
  const Stamp stamp{finalisation->stamp.millis - 1, 0, "late"};
  log.push_back(Operation{"late-edit", stamp, "anna", EntryEdited{entry, std::move(edit)}});
  return entry;
}

const Conflict* conflict_of(const ShowState& state, const std::string& id) {
  auto found = std::find_if(state.conflicts.begin(), state.conflicts.end(),
                            [&](const Conflict& conflict) { return conflict.operation == id; });
  return found == state.conflicts.end() ? nullptr : &*found;
}

struct Case {
  const char* name;
  // Changes the small show before it is stored, in the order of the list.
  std::function<void(std::vector<Operation>&)> edit;
  std::function<void(const ShowState&)> check;
};

}  // namespace store_replay_test

using namespace store_replay_test;
using testing_support::state_digest;

TEST(StoreReplay, OpenGivesTheReplayOfTheLoadedLog) {
  const std::vector<Case> cases = {
      {"a show whose finalisations know everything before them", [](std::vector<Operation>&) {},
       [](const ShowState& state) {
         EXPECT_TRUE(state.conflicts.empty());
         EXPECT_FALSE(state.finalisations.empty());
       }},
      {"a result made before a finalisation that does not list it",
       [](std::vector<Operation>& log) {
         const Operation& finalisation = *first_finalisation(log);
         log.push_back(
             penalty_for(finalisation, "late", Stamp{finalisation.stamp.millis - 1, 0, "late"}));
       },
       [](const ShowState& state) {
         const Conflict* late = conflict_of(state, "late");
         ASSERT_NE(late, nullptr);
         EXPECT_TRUE(late->message.starts_with("late change for final class "));
       }},
      {"an entry edit made before a finalisation that lists the entry but not the edit",
       [](std::vector<Operation>& log) { late_entry_edit(log, true); },
       [](const ShowState& state) {
         const Conflict* late = conflict_of(state, "late-edit");
         ASSERT_NE(late, nullptr);
         EXPECT_TRUE(late->message.starts_with("late change for final class "));
         ASSERT_EQ(state.conflicts.size(), 1u) << state.conflicts.front().message;
         const auto record =
             std::find_if(state.conflict_records.begin(), state.conflict_records.end(),
                          [](const ConflictRecord& r) { return r.operation == "late-edit"; });
         ASSERT_NE(record, state.conflict_records.end());
         EXPECT_EQ(record->kind, ConflictKind::FinalKept);
       }},
      {"an entry edit made before a finalisation stored before finalisations listed entries",
       [](std::vector<Operation>& log) { late_entry_edit(log, false); },
       [](const ShowState& state) { EXPECT_EQ(conflict_of(state, "late-edit"), nullptr); }},
      {"a result stored before a finalisation with the same stamp, which does not decide it",
       [](std::vector<Operation>& log) {
         auto finalisation = first_finalisation(log);
         Operation tie = penalty_for(*finalisation, "tie", finalisation->stamp);
         log.insert(finalisation, std::move(tie));
       },
       [](const ShowState& state) { EXPECT_EQ(conflict_of(state, "tie"), nullptr); }},
      {"a finalisation that lists its operations out of text order, one of them twice",
       [](std::vector<Operation>& log) {
         auto& based_on = std::get<ClassFinalised>(first_finalisation(log)->change).based_on;
         std::reverse(based_on.begin(), based_on.end());
         based_on.push_back(based_on.front());
       },
       [](const ShowState& state) {
         EXPECT_TRUE(state.conflicts.empty());
         const Finalisation& first = state.finalisations.front();
         // In strictly increasing text order: sorted, each once.
         for (std::size_t i = 1; i < first.based_on.size(); ++i) {
           EXPECT_LT(first.based_on[i - 1], first.based_on[i]);
         }
       }},
      {"a finalisation that lists nothing, before the results of its class",
       [](std::vector<Operation>& log) {
         std::get<ClassFinalised>(first_finalisation(log)->change).based_on.clear();
       },
       [](const ShowState& state) {
         EXPECT_TRUE(state.finalisations.front().based_on.empty());
         ASSERT_FALSE(state.conflicts.empty());
         EXPECT_TRUE(state.conflicts.front().message.starts_with("late change for final class "));
       }},
      {"two finalisations that each list the other's operations too",
       [](std::vector<Operation>& log) {
         auto first = first_finalisation(log);
         auto next = std::find_if(first + 1, log.end(), [](const Operation& operation) {
           return std::holds_alternative<ClassFinalised>(operation.change);
         });
         ASSERT_NE(next, log.end());
         auto& first_ids = std::get<ClassFinalised>(first->change).based_on;
         auto& next_ids = std::get<ClassFinalised>(next->change).based_on;
         const std::vector<std::string> listed_first = first_ids;
         first_ids.insert(first_ids.begin(), next_ids.begin(), next_ids.end());
         next_ids.insert(next_ids.end(), listed_first.begin(), listed_first.end());
       },
       [](const ShowState& state) {
         EXPECT_TRUE(state.conflicts.empty());
         ASSERT_GE(state.finalisations.size(), 2u);
         EXPECT_EQ(state.finalisations[0].based_on, state.finalisations[1].based_on);
       }},
      {"ids of one length alike in their first and last eight bytes, one of them late",
       [](std::vector<Operation>& log) {
         // Every id hashes alike in the finalisations' lookups: only its
         // middle tells it apart.
         std::map<std::string, std::string> renamed;
         for (Operation& operation : log) {
           const std::string number = std::to_string(renamed.size() + 1000000);
           operation.id = renamed[operation.id] = "same-id-" + number + "-same-id";
         }
         for (Operation& operation : log) {
           if (auto* finalised = std::get_if<ClassFinalised>(&operation.change)) {
             for (std::string& id : finalised->based_on) id = renamed.at(id);
           }
         }
         const Operation& finalisation = *first_finalisation(log);
         log.push_back(penalty_for(finalisation, "same-id-0999999-same-id",
                                   Stamp{finalisation.stamp.millis - 1, 0, "late"}));
       },
       [](const ShowState& state) {
         ASSERT_EQ(state.conflicts.size(), 1u);
         EXPECT_EQ(state.conflicts.front().operation, "same-id-0999999-same-id");
       }},
      {"an import whose names lie beyond ASCII and hold escapes",
       [](std::vector<Operation>& log) {
         auto& imported = std::get<EventImported>(log.front().change);
         imported.persons.front().last_name = "M\u00fcller \"jr\"\n\x01";
         imported.horses.front().record["name"] = "F\u00e9e\\";
       },
       [](const ShowState& state) {
         EXPECT_EQ(state.persons.at(1).last_name, "M\u00fcller \"jr\"\n\x01");
         EXPECT_EQ(state.horses.at(50001).record.at("name"), "F\u00e9e\\");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<Operation> log = small_show();
    c.edit(log);
    {
      ShowStore store = store_open(dir / "show.show");
      store_record(store, log);
    }
    ShowStore opened = store_open(dir / "show.show");
    const ShowState replayed = rebuild_show_state(store_load_operations(opened.database));
    EXPECT_EQ(state_digest(opened.state), state_digest(replayed));
    c.check(opened.state);
  }
}

// A show of one event import with the rows the SQL statement adds, opened;
// whatever road the open took, its state is the replay of the loaded log.
ShowStore opened_with_rows(const fs::path& path, const std::string& sql) {
  {
    ShowStore store = store_open(path);
    store_record(store, {op("import", 1, 0, "d", event_imported(1, "E1"))});
  }
  sqlite3_cli(path, sql);
  ShowStore opened = store_open(path);
  EXPECT_EQ(state_digest(opened.state),
            state_digest(rebuild_show_state(store_load_operations(opened.database))));
  return opened;
}

// SQLite orders the rows by the stored counter, the replay by its low 32
// bits: the open replays the loaded log, in the replay's order.
TEST(StoreReplay, RowsThatSqliteOrdersOtherwiseAreReplayedInStampOrder) {
  TempDir dir;
  ShowStore opened = opened_with_rows(
      dir / "order.show",
      "INSERT INTO operations (id, millis, counter, device, author, change) VALUES "
      "('wide', 5, 4294967296, 'd', 'x', "
      "'{\"kind\":\"EventNumbersSet\",\"fixed\":true,\"assigned\":true}'),"
      "('one', 5, 1, 'd', 'x', "
      "'{\"kind\":\"EventNumbersSet\",\"fixed\":false,\"assigned\":false}');");
  ASSERT_TRUE(opened.state.event.has_value());
  // "wide" reads as counter 0 and so comes before "one".
  EXPECT_FALSE(opened.state.event->fixed_start_numbers);
  EXPECT_EQ(opened.state.last_stamp, (Stamp{5, 1, "d"}));
}

// The open makes room for about as many rows as the greatest row id tells: a
// row stored under a row id far beyond the rows' number opens as any other.
TEST(StoreReplay, ARowIdFarBeyondTheRowsOpensAsAnyOther) {
  TempDir dir;
  ShowStore opened = opened_with_rows(
      dir / "rowid.show",
      "INSERT INTO operations (rowid, id, millis, counter, device, author, change) "
      "VALUES (9223372036854775000, 'far', 5, 0, 'd', 'x', "
      "'{\"kind\":\"EventNumbersSet\",\"fixed\":true,\"assigned\":true}');");
  ASSERT_TRUE(opened.state.event.has_value());
  EXPECT_TRUE(opened.state.event->fixed_start_numbers);
}

// The open reads the rows on a thread of its own, batches ahead of the
// replay. A row that can't be read, deep in the file or last, fails the open
// with the load's own failure; a row out of stamp order deep in the file
// stops the reading there, and the open gives the replay of the loaded log.
TEST(StoreReplay, ARowDeepInTheFileIsMetWhereItLies) {
  struct DeepCase {
    const char* name;
    std::string sql;
    std::string failure;  // none: the open gives the replay of the loaded log
  };
  const std::string last = "(SELECT max(rowid) FROM operations)";
  const std::vector<DeepCase> cases = {
      {"a change not UTF-8, deep in the file",
       "UPDATE operations SET change = change || CAST(X'FF' AS TEXT) WHERE rowid = 2500;",
       "column 5 (change): text is not valid UTF-8"},
      {"an author that is a blob, last",
       "UPDATE operations SET author = X'41' WHERE rowid = " + last + ";",
       "column 4 (author): expected text, found blob"},
      {"a change that names no kind, deep in the file",
       "UPDATE operations SET change = '{\"kind\":\"Nothing\"}' WHERE rowid = 1800;",
       "unknown variant `Nothing`"},
      {"a row stamped before the rows around it, deep in the file",
       "UPDATE operations SET millis = millis - 100000 WHERE rowid = 2100;", ""},
  };
  TempDir dir;
  const fs::path stored = dir / "stored.show";
  {
    ShowStore store = store_open(stored);
    store_record(store, small_show());
  }
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "show.show";
    fs::copy_file(stored, path, fs::copy_options::overwrite_existing);
    sqlite3_cli(path, c.sql);
    if (c.failure.empty()) {
      ShowStore opened = store_open(path);
      EXPECT_EQ(state_digest(opened.state),
                state_digest(rebuild_show_state(store_load_operations(opened.database))));
      continue;
    }
    std::string failure = "(opened)";
    try {
      store_open(path);
    } catch (const base::Failure& error) {
      failure = error.message();
    }
    EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure);
    sqlite::Connection database = sqlite::Connection::open(path, sqlite::OpenMode::ReadOnly);
    try {
      store_load_operations(database);
      ADD_FAILURE() << "the load read every row";
    } catch (const base::Failure& error) {
      EXPECT_EQ(failure, error.message());
    }
  }
}

// An entry ridden by `rider`, whose rider lives in "Old".
Entry ridden(std::uint64_t id, std::uint64_t rider) {
  Entry entry;
  entry.id = id;
  entry.published = 1000;
  entry.rider = rider;
  entry.rider_on_entry = RiderOnEntry{"R", "No " + std::to_string(rider), "Old", "RC"};
  return entry;
}

// An address reaches the entries its person rides as the replay leaves
// them, whichever change put or edited the entry, and the open gives what
// applying the operations one by one gives.
TEST(StoreReplay, AnAddressReachesTheEntriesItsPersonRidesNow) {
  EventImported import = std::get<EventImported>(event_imported(1, "E1"));
  import.entries = {ridden(1, 10), ridden(2, 11)};
  EntryEdit to_ten;
  to_ten.rider = RiderChange{10, RiderOnEntry{"R", "No 10", "Old", "RC"}, true};
  EntryEdit to_twelve;
  to_twelve.rider = RiderChange{12, RiderOnEntry{"R", "No 12", "Old", "RC"}, true};
  const std::vector<Operation> log = {
      op("import", 1, 0, "d", import),
      op("ten", 2, 0, "d", EntryEdited{2, to_ten}),
      op("twelve", 3, 0, "d", EntryEdited{1, to_twelve}),
      op("delivered", 4, 0, "d", EntryDelivered{ridden(3, 10)}),
      op("added", 5, 0, "d", EntryAdded{ridden(4, 10)}),
      op("removed", 6, 0, "d", EntryRemoved{4}),
      op("again", 7, 0, "d", EntryAdded{ridden(4, 13)}),
      op("address", 8, 0, "d", AddressSet{10, "New", {}}),
  };
  TempDir dir;
  {
    ShowStore store = store_open(dir / "riders.show");
    store_record(store, log);
  }
  ShowStore opened = store_open(dir / "riders.show");
  ShowState one_by_one;
  for (const Operation& operation : log) ASSERT_FALSE(state_apply_operation(one_by_one, operation));
  EXPECT_EQ(state_digest(opened.state), state_digest(one_by_one));
  const std::vector<std::pair<std::uint64_t, std::string>> towns = {
      {1, "Old"}, {2, "New"}, {3, "New"}, {4, "Old"}};
  for (const auto& [entry, town] : towns) {
    EXPECT_EQ(opened.state.entries.at(entry).rider_on_entry->town, town) << entry;
  }
}

}  // namespace
}  // namespace corvano::show
