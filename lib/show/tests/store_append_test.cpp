// Appending operations to a real show file: one transaction, duplicates,
// synced flags, one-by-one apply versus full replay, failures, and a process
// killed in the middle of appends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using namespace store_testing;
// Named here as well: in a batch with the state tests, their builder `op`
// (declared in this same unnamed namespace) would hide this one.
using store_testing::op;

// A conflict no append makes: still there after one-by-one application, gone
// after a full replay.
const Conflict kMarker{"marker", "kept unless the log is replayed"};

bool has_marker(const ShowState& state) {
  for (const Conflict& conflict : state.conflicts) {
    if (conflict.operation == kMarker.operation) return true;
  }
  return false;
}

class Append : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.emplace(store_open(path_));
    store_record(*store_, {op("base", 100, 0, "d", event_imported(1, "E1"))});
    store_->state.conflicts.push_back(kMarker);
  }

  bool replayed() const { return !has_marker(store_->state); }
  std::string rows(const std::string& sql = "SELECT id, synced FROM operations ORDER BY rowid;") {
    return sqlite3_cli(path_, sql);
  }

  TempDir dir_;
  fs::path path_ = dir_ / "show.show";
  std::optional<ShowStore> store_;
};

TEST_F(Append, EmptyListStoresNothingAndLeavesTheState) {
  EXPECT_EQ(store_append(*store_, {}, false), 0u);
  EXPECT_FALSE(replayed());
  EXPECT_EQ(store_->state.last_stamp, (Stamp{100, 0, "d"}));
  EXPECT_EQ(rows(), "base|0\n");
}

TEST_F(Append, HeldOperationsAreSkippedAndOnlyMarkedWhenSynced) {
  // Same id, other content: skipped, the stored row keeps its content.
  const Operation other = op("base", 1, 0, "x", refused("x"), "someone else");
  EXPECT_EQ(store_record_synced(*store_, {other}), 0u);
  EXPECT_FALSE(replayed());
  EXPECT_EQ(rows("SELECT id, millis, device, author, synced FROM operations;"),
            "base|100|d|anna|1\n");
  // Not synced: a synced row stays synced.
  store_record(*store_, {other});
  EXPECT_EQ(rows(), "base|1\n");
}

TEST_F(Append, SameIdTwiceInOneListKeepsTheFirst) {
  const std::vector<Operation> list = {op("n", 200, 0, "d", refused("first")),
                                       op("n", 300, 0, "d", refused("second"))};
  EXPECT_EQ(store_append(*store_, list, false), 1u);
  EXPECT_EQ(rows("SELECT id, millis FROM operations ORDER BY rowid;"), "base|100\nn|200\n");
  EXPECT_EQ(store_->state.conflicts.back().message, "unknown assignment first");
}

TEST_F(Append, LaterOperationsAreStoredAsGivenAndAppliedInStampOrder) {
  const std::vector<Operation> list = {op("c", 300, 0, "d", refused("c")),
                                       op("a", 200, 0, "d", refused("a")),
                                       op("b", 200, 0, "e", refused("b"))};
  EXPECT_EQ(store_append(*store_, list, false), 3u);
  EXPECT_EQ(rows(), "base|0\nc|0\na|0\nb|0\n");
  EXPECT_FALSE(replayed());
  EXPECT_EQ(conflict_ids(store_->state), (std::vector<std::string>{"marker", "a", "b", "c"}));
  EXPECT_EQ(store_->state.last_stamp, (Stamp{300, 0, "d"}));
}

TEST_F(Append, WhenTheStateIsReplayed) {
  struct Case {
    const char* name;
    Operation operation;
    bool replay;
  };
  const std::vector<Case> cases = {
      {"later", op("n", 100, 1, "d", refused("n")), false},
      {"equal stamp", op("n", 100, 0, "d", refused("n")), true},
      {"earlier", op("n", 99, 5, "z", refused("n")), true},
      {"same millis and counter, earlier device", op("n", 100, 0, "c", refused("n")), true},
      {"a finalisation, however late", op("n", 900, 0, "d", ClassFinalised{"c1", {}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ShowStore store = store_open(dir / "s.show");
    store_record(store, {op("base", 100, 0, "d", event_imported(1, "E1"))});
    store.state.conflicts.push_back(kMarker);
    EXPECT_EQ(store_append(store, {c.operation}, false), 1u);
    EXPECT_EQ(!has_marker(store.state), c.replay);
    EXPECT_TRUE(store.state.event);
  }
}

TEST(AppendEmptyLog, OneByOneWithoutLastStampUnlessFinalised) {
  for (const bool finalised : {false, true}) {
    SCOPED_TRACE(finalised);
    TempDir dir;
    ShowStore store = store_open(dir / "s.show");
    store.state.conflicts.push_back(kMarker);
    const Change change =
        finalised ? Change(ClassFinalised{"c1", {}}) : Change(event_imported(1, "E1"));
    store_record(store, {op("n", 5, 0, "d", change)});
    EXPECT_EQ(!has_marker(store.state), finalised);
    EXPECT_EQ(store.state.last_stamp, (Stamp{5, 0, "d"}));
  }
}

// A new show made from its operations at once holds the state that opening
// its file gives, and the one an append to an empty show gives, conflicts
// and all: a refused operation, operations out of stamp order, an id twice,
// a finalisation that leaves out an operation of its class.
TEST(CreateWithOperations, HoldsTheStateOfOpeningItsFile) {
  using testing_support::state_digest;
  std::vector<Operation> log = synthetic_show({.entries = 40, .classes = 3, .operations = 600});
  const std::vector<Operation> extra = {
      op("refused", 5'000'000'000'000, 0, "z", refused("x")),
      op("late", 4'000'000'000'000, 0, "z", ClassFinalised{"nowhere", {}}),
      op(log[7].id, 6'000'000'000'000, 0, "z", refused("twice")),
  };
  log.insert(log.begin() + 5, extra.begin(), extra.end());
  TempDir dir;
  const ShowStore made = store_create_with_operations(dir / "made.show", log);
  ShowStore appended = store_open(dir / "appended.show");
  store_record(appended, log);
  const ShowStore opened = store_open(dir / "made.show");
  EXPECT_EQ(state_digest(made.state), state_digest(opened.state));
  EXPECT_EQ(state_digest(made.state), state_digest(appended.state));
  const std::vector<std::string> refusals = conflict_ids(made.state);
  EXPECT_NE(std::find(refusals.begin(), refusals.end(), "refused"), refusals.end());
  const std::string all_rows =
      "SELECT id, millis, counter, device, author, change, synced FROM operations ORDER BY rowid;";
  EXPECT_EQ(sqlite3_cli(dir / "made.show", all_rows), sqlite3_cli(dir / "appended.show", all_rows));
  // Into a file that holds operations: appended as any other list.
  ShowStore again = store_create_with_operations(dir / "made.show", {op("n", 7'000'000'000'000, 0,
                                                                        "z", refused("n"))});
  EXPECT_EQ(conflict_ids(again.state).back(), "n");
  EXPECT_EQ(conflict_ids(again.state).size(), refusals.size() + 1);
}

TEST_F(Append, RefusedOperationIsStoredCountedAndListed) {
  EXPECT_EQ(store_append(*store_, {op("r", 200, 0, "d", refused("nobody"))}, false), 1u);
  EXPECT_EQ(store_->state.conflicts.back().operation, "r");
  EXPECT_EQ(store_->state.conflicts.back().message, "unknown assignment nobody");
  EXPECT_EQ(rows(), "base|0\nr|0\n");
}

TEST_F(Append, FailureAtTheThirdOfFiveStoresNothing) {
  sqlite3_cli(path_,
              "CREATE TRIGGER no_third BEFORE INSERT ON operations WHEN NEW.id = 'op3' "
              "BEGIN SELECT RAISE(ABORT, 'the third is refused'); END;");
  std::vector<Operation> list;
  for (int i = 1; i <= 5; ++i) {
    list.push_back(op("op" + std::to_string(i), 200 + i, 0, "d", refused("x")));
  }
  const ShowState before = store_->state;
  try {
    store_record(*store_, list);
    ADD_FAILURE() << "the append went through";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "the third is refused");
  }
  EXPECT_EQ(rows(), "base|0\n");
  EXPECT_FALSE(store_->database.in_transaction());
  EXPECT_EQ(store_->state.conflicts.size(), before.conflicts.size());
  EXPECT_EQ(store_->state.last_stamp, before.last_stamp);
  // The store goes on working.
  sqlite3_cli(path_, "DROP TRIGGER no_third;");
  EXPECT_EQ(store_append(*store_, list, false), 5u);
}

TEST_F(Append, FailedReplayLoadKeepsTheRowsAndTheOldState) {
  // Another program left a row that doesn't read; an earlier operation then
  // asks for a full replay, whose load fails after the commit.
  sqlite3_cli(path_,
              "INSERT INTO operations (id, millis, counter, device, author, change) "
              "VALUES ('broken', 150, 0, 'd', 'x', 'not json');");
  try {
    store_record(*store_, {op("early", 50, 0, "d", refused("early"))});
    ADD_FAILURE() << "the append went through";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "expected ident at line 1 column 2");
  }
  EXPECT_EQ(rows(), "base|0\nbroken|0\nearly|0\n");
  EXPECT_FALSE(replayed());
  EXPECT_EQ(store_->state.last_stamp, (Stamp{100, 0, "d"}));
}

TEST_F(Append, FailedReplayAfterOperationsAppliedOneByOneLeavesTheStateAsBefore) {
  // The first operation is applied one by one; the finalisation after it
  // asks for a full replay, whose load meets a row that doesn't read.
  sqlite3_cli(path_,
              "INSERT INTO operations (id, millis, counter, device, author, change) "
              "VALUES ('broken', 150, 0, 'd', 'x', 'not json');");
  try {
    store_record(*store_, {op("set", 200, 0, "d", class_set("c2", "2")),
                           op("final", 900, 0, "d", ClassFinalised{"c1", {}})});
    ADD_FAILURE() << "the append went through";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "expected ident at line 1 column 2");
  }
  EXPECT_EQ(rows(), "base|0\nbroken|0\nset|0\nfinal|0\n");
  EXPECT_FALSE(replayed());
  EXPECT_FALSE(store_->state.classes.contains("c2"));
  EXPECT_TRUE(store_->state.finalisations.empty());
  EXPECT_EQ(store_->state.last_stamp, (Stamp{100, 0, "d"}));
}

TEST_F(Append, OperationsAfterTheLastFinalisationFollowItsReplay) {
  // Stamped after the finalisation, the last operation is applied only once
  // the finalisation took effect: with the replay it asks for, or not at all
  // when that replay's load fails.
  const std::vector<Operation> list = {op("set", 200, 0, "d", class_set("c2", "2")),
                                       op("final", 900, 0, "d", ClassFinalised{"c1", {}}),
                                       op("after", 950, 0, "d", class_set("c3", "3"))};
  sqlite3_cli(path_,
              "INSERT INTO operations (id, millis, counter, device, author, change) "
              "VALUES ('broken', 150, 0, 'd', 'x', 'not json');");
  EXPECT_THROW(store_record(*store_, list), base::Failure);
  EXPECT_FALSE(replayed());
  EXPECT_FALSE(store_->state.classes.contains("c2"));
  EXPECT_FALSE(store_->state.classes.contains("c3"));
  EXPECT_EQ(store_->state.last_stamp, (Stamp{100, 0, "d"}));

  sqlite3_cli(path_, "DELETE FROM operations WHERE id = 'broken';");
  store_.emplace(store_open(path_));
  EXPECT_EQ(store_->state.last_stamp, (Stamp{950, 0, "d"}));
  EXPECT_TRUE(store_->state.classes.contains("c3"));
  // Without a finalisation that asks for the replay, the operations after it
  // are applied one by one: the state is that of the file opened anew.
  const std::vector<Operation> more = {op("final2", 1000, 0, "d", ClassFinalised{"c9", {}}),
                                       op("later", 1100, 0, "d", class_set("c4", "4"))};
  EXPECT_EQ(store_record_synced(*store_, more), 2u);
  EXPECT_TRUE(store_->state.classes.contains("c4"));
  EXPECT_EQ(store_->state.last_stamp, (Stamp{1100, 0, "d"}));
  EXPECT_EQ(store_->state.conflicts.size(), store_open(path_).state.conflicts.size());
  EXPECT_EQ(store_->state.classes.size(), store_open(path_).state.classes.size());
}

// An event import of `entries` entries, each carrying a federation record of
// about 3.8 KB, as the federation delivers them.
Change large_event_import(std::size_t entries) {
  EventImported change;
  change.event = event(1, "E1");
  for (std::size_t i = 1; i <= entries; ++i) {
    Entry entry;
    entry.id = i;
    entry.published = 1;
    entry.rider = i;
    entry.record = nlohmann::json{{"nennung_id", i}, {"bemerkung", std::string(3800, 'x')}};
    change.entries.push_back(std::move(entry));
  }
  return change;
}

TEST_F(Append, AnEventOfThousandsOfEntriesIsStoredAndOpensAgain) {
  // 5,000 entries: about 19 MB of change text.
  const Change change = large_event_import(5000);
  const std::size_t bytes = write_change_json(change).size();
  ASSERT_GT(bytes, std::size_t{19} << 20);
  EXPECT_EQ(store_append(*store_, {op("large", 200, 0, "d", change)}, false), 1u);
  store_.reset();
  ShowStore reopened = store_open(path_);
  EXPECT_EQ(reopened.state.entries.size(), 5000u);
  EXPECT_EQ(store_all_operations(reopened).size(), 2u);
}

TEST_F(Append, WhatTheOpenWouldNotReadIsRefusedBeforeAnythingIsStored) {
  Change wide = event_imported(1, "E1");
  std::get<EventImported>(wide).event.place = std::string(kOperationTextLimit, 'x');
  const std::size_t wide_bytes = write_change_json(wide).size();
  struct Case {
    const char* name;
    Operation operation;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a change past the bound", op("wide", 201, 0, "d", wide),
       "operation wide: a change of " + std::to_string(wide_bytes) + " bytes, more than the " +
           std::to_string(kOperationTextLimit) + " bytes a change may hold"},
      {"an author past the envelope",
       op("long", 201, 0, "d", refused("x"), std::string(70000, 'a')),
       "operation long: its id, device and author hold 70005 bytes, more than the 65536 they may "
       "hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool synced : {false, true}) {
      try {
        store_append(*store_, {op("fits", 200, 0, "d", refused("y")), c.operation}, synced);
        ADD_FAILURE() << "the append went through";
      } catch (const base::Failure& failure) {
        EXPECT_EQ(failure.message(), c.message);
      }
      EXPECT_EQ(rows(), "base|0\n");
      EXPECT_FALSE(store_->database.in_transaction());
      EXPECT_EQ(store_->state.last_stamp, (Stamp{100, 0, "d"}));
    }
  }
  // The file opens as before.
  store_.reset();
  EXPECT_EQ(store_open(path_).state.last_stamp, (Stamp{100, 0, "d"}));
}

TEST_F(Append, CountsPastWhatAClassMayHaveAreHeldBounded) {
  // A show file from before counts were checked where they come in: the
  // class opens with the counts the office's class settings take at most,
  // and is set again with them by a later change that saw the large ones.
  Change large = class_set("c7", "7");
  Class& cls = *std::get<ClassSet>(large).class_;
  cls.options.driving.emplace().obstacles = 4294967295u;
  cls.options.driving->rounds = 10000000u;
  store_record(*store_, {op("large", 200, 0, "d", large)});
  ClassSet again = std::get<ClassSet>(large);
  again.seen = std::get<ClassSet>(large).class_;
  again.class_->name = "Marathon";
  store_record(*store_, {op("again", 300, 0, "d", again)});
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened);
    if (reopened) {
      store_.reset();
      store_.emplace(store_open(path_));
    }
    const Class& held = store_->state.classes.at("c7");
    EXPECT_EQ(held.options.driving->obstacles, 12u);
    EXPECT_EQ(held.options.driving->rounds, 2u);
    EXPECT_EQ(held.name, "Marathon");
    EXPECT_TRUE(store_->state.conflict_records.empty());
  }
}

TEST_F(Append, HostileTextsAreStoredAsValues) {
  const std::string id = "x'); DROP TABLE operations; --";
  EXPECT_EQ(store_record_synced(*store_, {op(id, 200, 0, "d\"'", refused("y"), "o'hara")}), 1u);
  ShowStore reopened = store_open(path_);
  const std::vector<Operation> loaded = store_all_operations(reopened);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1].id, id);
  EXPECT_EQ(loaded[1].stamp.device, "d\"'");
  EXPECT_EQ(loaded[1].author, "o'hara");
}

TEST(AppendKill, KilledWriterLeavesEveryCommittedOperationAndNothingElse) {
  TempDir dir;
  const fs::path path = dir / "killed.show";
  store_open(path);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    try {
      ShowStore store = store_open(path);
      for (std::uint32_t i = 0;; ++i) {
        // Three operations per append; report each commit.
        std::vector<Operation> list;
        for (std::uint32_t k = 0; k < 3; ++k) {
          list.push_back(
              op(std::to_string(i) + "." + std::to_string(k), 1000 + i, k, "d", refused("x")));
        }
        store_record(store, list);
        if (write(report[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
      }
    } catch (...) {
      _exit(2);
    }
  }
  close(report[1]);
  std::uint32_t committed = 0;
  std::uint32_t reports = 0;
  while (reports < 60 &&
         read(report[0], &committed, sizeof committed) == static_cast<ssize_t>(sizeof committed)) {
    ++reports;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(report[0]);
  ASSERT_EQ(reports, 60u) << "the writer stopped by itself";
  EXPECT_TRUE(WIFSIGNALED(status));

  ShowStore store = store_open(path);
  const std::vector<Operation> loaded = store_all_operations(store);
  // Whole appends only: the reported ones, and at most the one in flight.
  ASSERT_EQ(loaded.size() % 3, 0u);
  const std::size_t appends = loaded.size() / 3;
  EXPECT_GE(appends, static_cast<std::size_t>(committed) + 1);
  EXPECT_LE(appends, static_cast<std::size_t>(committed) + 2);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_EQ(loaded[i].id, std::to_string(i / 3) + "." + std::to_string(i % 3));
  }
}

}  // namespace
}  // namespace corvano::show
