// The show file on real files: schema versions, opening and loading.

#include "corvano/show/store.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "corvano/base/failure.hpp"
#include "store_fixtures.hpp"

namespace corvano::show {
namespace {

using namespace store_testing;

// What the sqlite3 tool shows of a file made by both schema scripts.
constexpr const char* kSchemaText =
    "CREATE TABLE operations (\n"
    "                    id      TEXT PRIMARY KEY,\n"
    "                    millis  INTEGER NOT NULL,\n"
    "                    counter INTEGER NOT NULL,\n"
    "                    device  TEXT NOT NULL,\n"
    "                    author  TEXT NOT NULL,\n"
    "                    change  TEXT NOT NULL  -- JSON\n"
    "                 , synced INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE INDEX operations_by_stamp ON operations (millis, counter, device);\n"
    "CREATE INDEX operations_unsynced ON operations (synced) WHERE synced = 0;\n"
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n";

// A version-1 file as the first layout made it, with two operations.
constexpr const char* kVersion1Script =
    "CREATE TABLE operations (\n"
    "                    id      TEXT PRIMARY KEY,\n"
    "                    millis  INTEGER NOT NULL,\n"
    "                    counter INTEGER NOT NULL,\n"
    "                    device  TEXT NOT NULL,\n"
    "                    author  TEXT NOT NULL,\n"
    "                    change  TEXT NOT NULL  -- JSON\n"
    "                 );\n"
    "CREATE INDEX operations_by_stamp ON operations (millis, counter, device);\n"
    "INSERT INTO operations VALUES ('b', 20, 0, 'd', 'bert', "
    "'{\"kind\":\"AssignmentLookedUp\",\"assignment\":\"x\",\"fed_id\":null}');\n"
    "INSERT INTO operations VALUES ('a', 10, 0, 'd', 'anna', "
    "'{\"kind\":\"EventNumbersSet\",\"fixed\":true,\"assigned\":false}');\n"
    "PRAGMA user_version = 1;\n";

// Gives the message of a failed open, or "(opened)" when there was no failure, so a test that
// expects a message shows a plain difference of texts. The store that comes back is a temporary
// and is gone at the end of its statement, before the caller reads the file again. Exceptions
// other than base::Failure pass through.
std::string failure_of(const fs::path& path) {
  try {
    store_open(path);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "(opened)";
}

TEST(StoreOpen, NewFileGetsBothScriptsAndAnEmptyState) {
  TempDir dir;
  const fs::path path = dir / "new.show";
  {
    // The inner block ends the store's life before the sqlite3 tool looks at the file.
    ShowStore store = store_open(path);
    EXPECT_FALSE(store.state.event);
    EXPECT_FALSE(store.state.last_stamp);
    EXPECT_TRUE(store.state.conflicts.empty());
  }
  // Compared as exact text, blanks included: SQLite keeps a CREATE statement as it was typed and
  // puts a column added later at its end, which is why `synced` stands behind the old closing
  // line.
  EXPECT_EQ(sqlite3_cli(path, ".schema"), kSchemaText);
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "2\n");
  EXPECT_EQ(sqlite3_cli(path, "SELECT count(*) FROM operations; SELECT count(*) FROM meta;"),
            "0\n0\n");
}

TEST(StoreOpen, Version1FileIsUpgradedAndLoadsUnchanged) {
  TempDir dir;
  const fs::path path = dir / "old.show";
  sqlite3_cli(path, kVersion1Script);
  ShowStore store = store_open(path);
  EXPECT_EQ(sqlite3_cli(path, ".schema"), kSchemaText);
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "2\n");
  // Rows older than the column get its default of 0, so they count as unsynced and fall under the
  // partial index.
  EXPECT_EQ(sqlite3_cli(path, "SELECT id, synced FROM operations ORDER BY id;"), "a|0\nb|0\n");

  const std::vector<Operation> loaded = store_load_operations(store.database);
  // The script inserts b (millis 20) before a (millis 10), so this order can only come from the
  // stamps.
  ASSERT_EQ(ids_of(loaded), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(loaded[0].author, "anna");
  EXPECT_EQ(loaded[0].stamp, (Stamp{10, 0, "d"}));
  EXPECT_TRUE(std::holds_alternative<EventNumbersSet>(loaded[0].change));
  // Both were replayed, and both refused: no event, no such assignment.
  EXPECT_EQ(conflict_ids(store.state), (std::vector<std::string>{"a", "b"}));
  // A refused operation still counts for the last stamp: b, at 20, is the later of the two.
  EXPECT_EQ(store.state.last_stamp, (Stamp{20, 0, "d"}));
}

TEST(StoreOpen, NegativeVersionRunsOnlyTheSecondScript) {
  TempDir dir;
  const fs::path path = dir / "negative.show";
  sqlite3_cli(path, std::string(kVersion1Script) + "PRAGMA user_version = -1;\n");
  store_open(path);
  EXPECT_EQ(sqlite3_cli(path, ".schema"), kSchemaText);
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "2\n");
}

TEST(StoreOpen, CurrentAndLaterVersionsAreNotWritten) {
  TempDir dir;
  const fs::path path = dir / "show.show";
  store_open(path);
  const std::string current = read_file(path);
  store_open(path);
  // Whole bytes are compared, so a write that leaves schema and version as they were would show as
  // well.
  EXPECT_EQ(read_file(path), current) << "a version-2 file opens without any write";

  sqlite3_cli(path, "PRAGMA user_version = 3;");
  const std::string later = read_file(path);
  EXPECT_EQ(failure_of(path), "show file has schema version 3, this app knows 2");
  EXPECT_EQ(read_file(path), later);
}

TEST(StoreOpen, FirstScriptFailingPartWayLeavesTheFileAsItWas) {
  // An index of that name exists already, so the script's CREATE INDEX fails
  // after its CREATE TABLE ran. Inside its transaction, the table goes too,
  // and the file stays openable once the obstacle is gone.
  TempDir dir;
  const fs::path path = dir / "blocked.show";
  // No version is set, so the file stands at 0 and gets the first script. Index names are shared
  // by the whole database, so one on another table is enough to collide.
  sqlite3_cli(path, "CREATE TABLE other (x); CREATE INDEX operations_by_stamp ON other (x);");
  const std::string before = read_file(path);
  EXPECT_EQ(failure_of(path), "index operations_by_stamp already exists");
  EXPECT_EQ(read_file(path), before);
  // Still 0, so the next open starts again with the first script and not with the second.
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "0\n");

  // Dropping the table drops its index too, which frees the name.
  sqlite3_cli(path, "DROP TABLE other;");
  store_open(path);
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "2\n");
}

TEST(StoreOpen, SecondScriptFailingLeavesVersion1) {
  TempDir dir;
  const fs::path path = dir / "half.show";
  // At version 1 the second script alone runs, and it collides with this `meta` table.
  sqlite3_cli(path, std::string(kVersion1Script) + "CREATE TABLE meta (x);\n");
  const std::string before = read_file(path);
  EXPECT_EQ(failure_of(path), "table meta already exists");
  // Equal bytes mean that whatever the script did before its failing statement, such as adding
  // `synced`, was rolled back too.
  EXPECT_EQ(read_file(path), before);
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "1\n");
}

TEST(StoreOpen, FailuresOfTheFileItself) {
  TempDir dir;
  // The file needs some content: SQLite takes a file of zero bytes for a new, empty database.
  write_file(dir / "text.show", "this is not a database, only some text of some length\n");
  EXPECT_EQ(failure_of(dir / "text.show"), "file is not a database");
  // SQLite can make a database file but not the directory `missing` around it.
  EXPECT_EQ(failure_of(dir / "missing" / "x.show"), "unable to open database file");
}

// A show file that is there opens as `store_open` opens it; one that is
// gone fails, and none is made in its place.
TEST(StoreOpen, AnExistingShowIsNeverMade) {
  TempDir dir;
  const fs::path path = dir / "s.show";
  sqlite3_cli(path, kVersion1Script);
  {
    ShowStore store = store_open_existing(path);
    EXPECT_EQ(store_load_operations(store.database).size(), 2u);
  }
  // This way of opening upgrades as well: the file was made at version 1.
  EXPECT_EQ(sqlite3_cli(path, "PRAGMA user_version;"), "2\n");
  fs::rename(path, dir / "moved.show");
  try {
    store_open_existing(path);
    ADD_FAILURE() << "a show file that is gone opened";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "unable to open database file");
  }
  // An open that may create would leave an empty file at the old path, and a lost show would then
  // look like a new one.
  EXPECT_FALSE(fs::exists(path));
}

TEST(StoreOpen, UriLikePathIsAPlainFileName) {
  // With URI file names on, "file:x?mode=ro" would open some other file
  // read-only; the store takes every path as a file name.
  TempDir dir;
  const fs::path previous = fs::current_path();
  // A relative path is needed, since the name has to begin with "file:" to look like a URI. The
  // working directory belongs to the whole process, so it is put back on both ways out, or later
  // tests would run in this one.
  fs::current_path(dir.path());
  try {
    // Read as a URI, mode=memory would give a database in memory and leave no file, so the file
    // checked at the end proves the name was taken literally.
    store_open("file:trap.show?mode=memory&cache=shared");
  } catch (...) {
    fs::current_path(previous);
    throw;
  }
  fs::current_path(previous);
  EXPECT_TRUE(fs::exists(dir / "file:trap.show?mode=memory&cache=shared"));
}

TEST(StoreLoad, RowsLoadInStampOrderWithDeviceBytes) {
  TempDir dir;
  const fs::path path = dir / "order.show";
  store_open(path);
  // Equal millis and counter: devices by their bytes, a prefix first.
  sqlite3_cli(path,
              "INSERT INTO operations (id, millis, counter, device, author, change) VALUES "
              "('e', 5, 0, 'e', 'x', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'),"
              "('d1', 5, 0, 'd1', 'x', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'),"
              "('B', 5, 0, 'B', 'x', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'),"
              "('d', 5, 0, 'd', 'x', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'),"
              "('late', 5, 1, 'a', 'x', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'),"
              "('first', 4, 9, 'z', 'x', '  {\"kind\":\"CombinedRemoved\",\"id\":\"1\"}\n');");
  ShowStore store = store_open(path);
  // Traced: `first` has millis 4; then counter 0 by device bytes, B (0x42) before d, d1 and e;
  // `late` comes last for its counter 1, although its device a sorts before d. The blanks around
  // the change of `first` do no harm.
  EXPECT_EQ(ids_of(store_load_operations(store.database)),
            (std::vector<std::string>{"first", "B", "d", "d1", "e", "late"}));
}

TEST(StoreLoad, UnreadableRowFailsTheOpenAndChangesNothing) {
  // A change that reads well, so that in the cases using it the one bad column alone can cause the
  // failure.
  const std::string good = "'{\"kind\":\"CombinedRemoved\",\"id\":\"1\"}'";
  // The values are SQL text, not bound values, so a case can build bytes with CAST and X''. Column
  // types do not stop them: SQLite stores 'soon' in an INTEGER column as text and a blob in a TEXT
  // column as a blob.
  struct Case {
    const char* name;
    std::string values;  // id, millis, counter, device, author, change
    std::string message;
  };
  // In the first case the object takes 35 characters and a blank follows, so the x stands in
  // column 37.
  const std::vector<Case> cases = {
      {"text after the object",
       "'x', 1, 0, 'd', 'a', '{\"kind\":\"CombinedRemoved\",\"id\":\"1\"} x'",
       "trailing characters at line 1 column 37"},
      {"kind names no kind", "'x', 1, 0, 'd', 'a', '{\"kind\":\"Nothing\"}'",
       "unknown variant `Nothing`"},
      {"author is a blob", "'x', 1, 0, 'd', X'41', " + good,
       "column 4 (author): expected text, found blob"},
      {"millis is text", "'x', 'soon', 0, 'd', 'a', " + good,
       "column 1 (millis): expected integer, found text"},
      {"device not UTF-8", "'x', 1, 0, CAST(X'FF' AS TEXT), 'a', " + good,
       "column 3 (device): text is not valid UTF-8"},
      // A name as the program writes it, but its bytes beyond ASCII cut short
      // or a surrogate.
      {"name in the change not UTF-8",
       "'x', 1, 0, 'd', 'a', '{\"kind\":\"PersonAdded\",\"person\":{\"id\":1,\"first_name\":\"' "
       "|| CAST(X'C3' AS TEXT) || '\",\"last_name\":\"\",\"town\":\"\",\"nationality\":\"\",'"
       " || '\"club\":\"\",\"licences\":\"\",\"youth\":\"\"}}'",
       "column 5 (change): text is not valid UTF-8"},
      {"name in the change a surrogate",
       "'x', 1, 0, 'd', 'a', '{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"' || "
       "CAST(X'EDA080' AS TEXT) || '\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",'"
       " || '\"record\":null}}'",
       "column 5 (change): text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir / "bad.show";
    // The file is brought to version 2 first, so the failing open has no upgrade to do and the
    // bytes must stay equal.
    store_open(path);
    sqlite3_cli(path,
                "INSERT INTO operations (id, millis, counter, device, author, change) "
                "VALUES (" +
                    c.values + ");");
    const std::string before = read_file(path);
    // Only the start is compared, since a message may go on after the part given in the case.
    EXPECT_EQ(failure_of(path).substr(0, c.message.size()), c.message);
    EXPECT_EQ(read_file(path), before);
  }
}

}  // namespace
}  // namespace corvano::show
