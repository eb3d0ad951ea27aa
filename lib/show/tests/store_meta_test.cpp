// Show file queries, synced flags, meta keys and the read-only access, on
// real files.

#include "corvano/show/store_meta.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "corvano/base/failure.hpp"
#include "store_fixtures.hpp"

namespace corvano::show {
namespace {

using namespace store_testing;

// Each of these tests gets its own store file in a fresh temporary folder, opened in SetUp. They
// change it through the store functions and look at the same file from outside with the sqlite3
// tool, which shows the rows as stored. The tool also plants triggers that refuse one chosen
// write, so that a test can see whether the rest of the operation was rolled back. The ReadOnly
// tests open files through a read-only connection, and the last two check the functions that
// interpret stored meta texts, without a file.
class Queries : public testing::Test {
 protected:
  void SetUp() override { store_.emplace(store_open(path_)); }

  std::string flags() {
    return sqlite3_cli(path_, "SELECT id || '=' || synced FROM operations ORDER BY id;");
  }
  // Answers "(done)" when nothing was thrown, so comparing with an expected message also fails if
  // the action succeeds. Exceptions other than base::Failure pass through and fail the test.
  std::string failure_of(const std::function<void()>& action) {
    try {
      action();
    } catch (const base::Failure& failure) {
      return failure.message();
    }
    return "(done)";
  }

  // The order of these members matters: path_ is built from dir_, and since members are destroyed
  // in reverse, store_ goes before the folder is removed.
  TempDir dir_;
  fs::path path_ = dir_ / "show.show";
  std::optional<ShowStore> store_;
};

TEST_F(Queries, EmptyLog) {
  EXPECT_EQ(store_count_operations(*store_), 0);
  EXPECT_EQ(store_count_unsynced(*store_), 0);
  EXPECT_EQ(store_first_author(*store_), std::nullopt);
  EXPECT_TRUE(store_load_unsynced(*store_, 1000).empty());
  // On an empty log, an empty list and an unknown id must all pass without a failure.
  store_mark_all_unsynced(*store_);
  store_mark_synced(*store_, {});
  store_mark_synced(*store_, {"nobody"});
}

TEST_F(Queries, UnsyncedBatchesInStampOrder) {
  // Stored out of order, all at millis 7: the counter decides first, then the device, which gives
  // a (0, "a"), b (0, "b"), c (1, "a").
  store_record(*store_,
               {op("c", 7, 1, "a", refused("x"), "carl"), op("b", 7, 0, "b", refused("x"), "bert"),
                op("a", 7, 0, "a", refused("x"), "anna")});
  // Has the earliest stamp but is already synced, so it supplies the first author and leads the
  // whole log, yet stays out of the unsynced batches.
  store_record_synced(*store_, {op("s", 1, 0, "z", refused("x"), "sara")});
  EXPECT_EQ(store_count_operations(*store_), 4);
  EXPECT_EQ(store_count_unsynced(*store_), 3);
  EXPECT_EQ(store_first_author(*store_), "sara");
  EXPECT_EQ(ids_of(store_load_unsynced(*store_, 1000)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ids_of(store_load_unsynced(*store_, 2)), (std::vector<std::string>{"a", "b"}));
  // A limit of 0 means no operations, not an unlimited batch.
  EXPECT_TRUE(store_load_unsynced(*store_, 0).empty());
  EXPECT_EQ(ids_of(store_all_operations(*store_)), (std::vector<std::string>{"s", "a", "b", "c"}));
  // By id: in stamp order whatever the order asked, each once, unknown ids left out.
  EXPECT_EQ(ids_of(store_operations_with_ids(*store_, {"c", "nobody", "s", "c", "a"})),
            (std::vector<std::string>{"s", "a", "c"}));
  EXPECT_EQ(store_operations_with_ids(*store_, {"b"}).at(0).author, "bert");
  EXPECT_TRUE(store_operations_with_ids(*store_, {}).empty());

  // The unknown id stands between two known ones to show that c is still marked after it.
  store_mark_synced(*store_, {"a", "nobody", "c"});
  EXPECT_EQ(flags(), "a=1\nb=0\nc=1\ns=1\n");
  // Also clears s, which was synced from the moment it was recorded.
  store_mark_all_unsynced(*store_);
  EXPECT_EQ(flags(), "a=0\nb=0\nc=0\ns=0\n");
}

TEST_F(Queries, MarkSyncedFailureChangesNoFlag) {
  store_record(*store_, {op("a", 1, 0, "d", refused("x")), op("b", 2, 0, "d", refused("x"))});
  // Only the update of b is refused, so a=0 below shows that marking a doesn't survive the failure
  // of b.
  sqlite3_cli(path_,
              "CREATE TRIGGER no_b BEFORE UPDATE ON operations WHEN NEW.id = 'b' "
              "BEGIN SELECT RAISE(ABORT, 'b stays'); END;");
  EXPECT_EQ(failure_of([&] { store_mark_synced(*store_, {"a", "b"}); }), "b stays");
  EXPECT_EQ(flags(), "a=0\nb=0\n");
}

TEST_F(Queries, MetaValues) {
  EXPECT_EQ(store_meta_get(*store_, kMetaRole), std::nullopt);
  store_meta_set(*store_, kMetaRole, "judge");
  store_meta_set(*store_, kMetaRole, "steward");
  EXPECT_EQ(store_meta_get(*store_, kMetaRole), "steward");
  store_meta_set(*store_, kMetaRole, std::nullopt);
  EXPECT_EQ(store_meta_get(*store_, kMetaRole), std::nullopt);
  // Removing a key that isn't there is no failure.
  store_meta_set(*store_, "never written", std::nullopt);
  // Keys and values are values, never SQL.
  const std::string key = "k'); DROP TABLE meta; --";
  store_meta_set(*store_, key, "v'\"");
  EXPECT_EQ(store_meta_get(*store_, key), "v'\"");
  // The role was removed above, so the one row left is the odd key, and the table still exists.
  EXPECT_EQ(sqlite3_cli(path_, "SELECT count(*) FROM meta;"), "1\n");
}

TEST_F(Queries, LinkAndUnlinkInOneTransaction) {
  // Stored as synced so that linking has a flag to clear; the archived key is there to show that
  // linking and unlinking leave it alone.
  store_record_synced(*store_, {op("a", 1, 0, "d", refused("x"))});
  store_meta_set(*store_, kMetaArchived, "1");

  // A failure on the third key leaves nothing half-linked.
  sqlite3_cli(path_,
              "CREATE TRIGGER no_cursor BEFORE INSERT ON meta WHEN NEW.key = 'cursor' "
              "BEGIN SELECT RAISE(ABORT, 'no cursor'); END;");
  EXPECT_EQ(failure_of([&] { store_link(*store_, "https://service.example", "42"); }), "no cursor");
  EXPECT_EQ(store_meta_get(*store_, kMetaServer), std::nullopt);
  EXPECT_EQ(flags(), "a=1\n");
  sqlite3_cli(path_, "DROP TRIGGER no_cursor;");

  store_link(*store_, "https://service.example", "42");
  store_meta_set(*store_, kMetaRole, "office");
  // Linking writes server, remote and a cursor of 0; the role was set separately.
  EXPECT_EQ(sqlite3_cli(path_, "SELECT key || '=' || value FROM meta ORDER BY key;"),
            "archived=1\ncursor=0\nremote=42\nrole=office\nserver=https://service.example\n");
  EXPECT_EQ(flags(), "a=0\n");

  sqlite3_cli(path_,
              "CREATE TRIGGER keep_role BEFORE DELETE ON meta WHEN OLD.key = 'role' "
              "BEGIN SELECT RAISE(ABORT, 'role stays'); END;");
  // Linking cleared the flag. It is set again so that a flag cleared by the failing unlink would
  // show as a=0.
  store_mark_synced(*store_, {"a"});
  EXPECT_EQ(failure_of([&] { store_unlink(*store_); }), "role stays");
  EXPECT_EQ(store_meta_get(*store_, kMetaServer), "https://service.example");
  EXPECT_EQ(flags(), "a=1\n");
  sqlite3_cli(path_, "DROP TRIGGER keep_role;");

  store_unlink(*store_);
  // Unlinking removes the role too, along with the three keys that linking wrote.
  EXPECT_EQ(sqlite3_cli(path_, "SELECT key || '=' || value FROM meta;"), "archived=1\n");
  EXPECT_EQ(flags(), "a=0\n");
}

// The file made here has neither a meta table nor a synced column: the count still works and a
// meta key reads as absent.
TEST(ReadOnly, ReadsAVersion1FileWithoutTouchingIt) {
  TempDir dir;
  const fs::path path = dir / "old.show";
  sqlite3_cli(path,
              "CREATE TABLE operations (id TEXT PRIMARY KEY, millis INTEGER NOT NULL, counter "
              "INTEGER NOT NULL, device TEXT NOT NULL, author TEXT NOT NULL, change TEXT NOT "
              "NULL); INSERT INTO operations VALUES ('a', 1, 0, 'd', 'x', '{}'); "
              "PRAGMA user_version = 1;");
  const std::string before = read_file(path);
  {
    sqlite::Connection database = store_open_readonly(path);
    EXPECT_EQ(store_count_operations_readonly(database), 1);
    EXPECT_EQ(store_meta_get_readonly(database, kMetaLibrarySummary), std::nullopt);
  }
  // Compared after the inner block has closed the connection, so a write made on closing would
  // show as well.
  EXPECT_EQ(read_file(path), before);
}

TEST(ReadOnly, ReadsBesideAnOpenStoreAndRefusesAMissingFile) {
  TempDir dir;
  ShowStore store = store_open(dir / "s.show");
  store_meta_set(store, kMetaRemote, "42");
  sqlite::Connection database = store_open_readonly(dir / "s.show");
  EXPECT_EQ(store_meta_get_readonly(database, kMetaRemote), "42");
  EXPECT_THROW(store_open_readonly(dir / "missing.show"), base::Failure);
  // SQLite can create a missing file on opening; a read-only open must not leave one behind.
  EXPECT_FALSE(fs::exists(dir / "missing.show"));
}

TEST(LibrarySummary, OnlyACurrentWholeCountValidatesTheCache) {
  const nlohmann::json summary = {{"name", "Bern"}};
  EXPECT_EQ(library_summary_text(5, summary), R"({"operations":5,"summary":{"name":"Bern"}})");
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::int64_t> count;
    bool valid;
  };
  // A stored text counts only if its operations field is a whole, non-negative number equal to the
  // count and a summary is present. With a count of 5, both 5.0 and "5" are refused, and -1 is
  // refused even against a count of -1. The order of the keys doesn't matter, and 0 is a valid
  // count.
  const std::vector<Case> cases = {
      {library_summary_text(5, summary), 5, true},
      {R"({"summary":{"name":"Bern"},"operations":0})", 0, true},
      {library_summary_text(5, summary), 6, false},
      {library_summary_text(5, summary), std::nullopt, false},  // the count failed
      {R"({"operations":5.0,"summary":{}})", 5, false},
      {R"({"operations":-1,"summary":{}})", -1, false},
      {R"({"operations":"5","summary":{}})", 5, false},
      {R"({"operations":5})", 5, false},
      {"not json", 5, false},
      {std::nullopt, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(none)"));
    const auto cached = library_summary_if_current(c.stored, c.count);
    EXPECT_EQ(cached.has_value(), c.valid);
  }
  // What comes back is the inner summary, without the object that holds the count.
  EXPECT_EQ(library_summary_if_current(library_summary_text(5, summary), 5), summary);
}

TEST(MetaValues, ArchivedAndConflictsSeen) {
  EXPECT_TRUE(meta_archived("1"));
  // Only the exact text "1" means archived; other spellings of a true value don't.
  for (const char* other : {"01", "0", "yes", "1 ", ""}) EXPECT_FALSE(meta_archived(other));
  EXPECT_FALSE(meta_archived(std::nullopt));

  EXPECT_EQ(meta_conflicts_seen(R"(["a#0","b#1"])"), (std::vector<std::string>{"a#0", "b#1"}));
  // Anything but a whole JSON array of strings reads as an empty list, not as a failure: here an
  // empty text, an array with a number, an object, an array cut short and a bare string.
  for (const char* unreadable : {"", "[1]", "{}", "[\"a\"", "\"a\""}) {
    EXPECT_TRUE(meta_conflicts_seen(unreadable).empty()) << unreadable;
  }
  EXPECT_TRUE(meta_conflicts_seen(std::nullopt).empty());
}

}  // namespace
}  // namespace corvano::show
