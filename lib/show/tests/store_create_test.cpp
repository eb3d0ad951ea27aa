// A new show made from operations in memory: its state is built from the
// operations (each as the open reads its row back) instead of from the file,
// and its rows with their indexes made after them; the state must be the one
// that opening the file gives, and the file the one an append writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

namespace store_create_test {

using namespace store_testing;

std::vector<Operation> small_show() {
  return synthetic_show(SyntheticShowSize{.entries = 120, .classes = 9, .operations = 3000});
}

template <typename Kind>
std::vector<Operation>::iterator first_of_kind(std::vector<Operation>& log) {
  return std::find_if(log.begin(), log.end(), [](const Operation& operation) {
    return std::holds_alternative<Kind>(operation.change);
  });
}

// The lines of an archive's operations, as the export writes them.
std::string lines_of(const std::vector<Operation>& log) {
  std::string text;
  for (const Operation& operation : log) text += operation_to_text(operation) + "\n";
  return text;
}

// The schema and the rows of a show file, as the sqlite3 tool reads them.
std::string file_of(const fs::path& file) {
  return sqlite3_cli(file,
                     "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid;\n"
                     "SELECT rowid, id, millis, counter, device, author, change, synced "
                     "FROM operations ORDER BY rowid;\n"
                     "PRAGMA integrity_check;\n");
}

struct Case {
  const char* name;
  // Changes the small show's log before its lines are written.
  std::function<void(std::vector<Operation>&)> edit;
  // Changes the lines' text before they are read.
  std::function<void(std::string&)> edit_text = [](std::string&) {};
  // Whether some change that the one-pass reader took is written otherwise.
  bool written_otherwise = false;
};

}  // namespace store_create_test

using namespace store_create_test;
using testing_support::state_digest;

// Each case: the lines read as the archive import reads them, the show made
// from them, the state compared with the open of the file, and the file with
// the one an append of the same operations writes into an empty show.
TEST(StoreCreate, ANewShowHoldsTheStateOfOpeningItsFile) {
  const std::vector<Case> cases = {
      {"a show with finalisations, as exported", [](std::vector<Operation>&) {}},
      {"a refused operation and a result made before a finalisation that does not list it",
       [](std::vector<Operation>& log) {
         const Operation& finalisation = *first_of_kind<ClassFinalised>(log);
         JuryPenaltySet late;
         late.class_id = std::get<ClassFinalised>(finalisation.change).class_id;
         late.entry = 5;
         late.points = base::Decimal(7);
         const Stamp stamp{finalisation.stamp.millis - 1, 0, "late"};
         log.push_back(Operation{"late", stamp, "anna", std::move(late)});
         log.push_back(op("refused", log.front().stamp.millis + 3, 0, "z", refused("x")));
       }},
      {"class settings with counts outside what a class may have",
       [](std::vector<Operation>& log) {
         auto set = first_of_kind<ClassSet>(log);
         ClassSet changed = std::get<ClassSet>(set->change);
         changed.class_->options.placed_count = 0;
         changed.class_->options.max_starters = 0;
         log.push_back(Operation{"held", Stamp{log.back().stamp.millis + 1, 0, "h"}, "anna",
                                 std::move(changed)});
       }},
      {"operations out of stamp order and equal stamps",
       [](std::vector<Operation>& log) {
         std::reverse(log.begin() + 100, log.begin() + 400);
         Operation twin = log[50];
         twin.id = "twin";
         log.insert(log.begin() + 20, std::move(twin));
       }},
      {"lines of other writers: blanks, and decimals with leading zeros",
       [](std::vector<Operation>&) {},
       [](std::string& text) {
         // Lines for the JSON reader in the first third, and in the second
         // lines that the one-pass reader takes although this program
         // writes their changes otherwise.
         const std::vector<std::pair<std::string, std::string>> edits = {
             {"\"change\":{", "\"change\": {"}, {"\"to\":\"", "\"to\":\"0"}};
         for (std::size_t e = 0; e < edits.size(); ++e) {
           const auto& [from, to] = edits[e];
           std::size_t at = text.size() * e / 3;
           for (int n = 0; n < 40 && (at = text.find(from, at)) != std::string::npos; ++n) {
             text.replace(at, from.size(), to);
             at = text.find('\n', at);
           }
         }
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<Operation> log = small_show();
    c.edit(log);
    std::string text = lines_of(log);
    c.edit_text(text);
    std::vector<std::string_view> read_from;
    std::vector<Operation> operations;
    try {
      operations = read_archive_operations(text, true, nullptr, &read_from);
    } catch (const base::Failure& failure) {
      // An edit of the text that no reader takes is no case of this test.
      ADD_FAILURE() << failure.message();
      continue;
    }
    ASSERT_EQ(read_from.size(), operations.size());
    const std::vector<Operation> kept = operations;
    const std::size_t taken = static_cast<std::size_t>(
        std::count_if(read_from.begin(), read_from.end(),
                      [](std::string_view change) { return !change.empty(); }));
    EXPECT_GT(taken, 0u);
    std::size_t otherwise = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (!read_from[i].empty() && read_from[i] != write_change_json(kept[i].change)) ++otherwise;
    }
    EXPECT_EQ(otherwise > 0, c.written_otherwise) << otherwise;

    const ShowStore made =
        store_create_with_operations(dir / "made.show", std::move(operations), read_from);
    const ShowStore opened = store_open(dir / "made.show");
    EXPECT_EQ(state_digest(made.state), state_digest(opened.state));
    // The same for the operations read back from every row.
    const ShowStore read_back = store_create_with_operations(dir / "read.show", kept);
    EXPECT_EQ(state_digest(read_back.state), state_digest(opened.state));

    // The file as an append into an empty show writes it.
    ShowStore appended = store_open(dir / "appended.show");
    store_record(appended, kept);
    EXPECT_EQ(state_digest(appended.state), state_digest(opened.state));
    EXPECT_EQ(file_of(dir / "made.show"), file_of(dir / "appended.show"));
  }
}

// The archive import's road: the texts the reader certifies as the
// writer's own are stored as they stand, without writing their changes
// again. The file, read by the sqlite3 tool, is the one an append of the
// same operations writes, and the state the one its open gives, for the
// archive as exported and with lines of other writers among its own.
TEST(StoreCreate, CertifiedTextsAreStoredAsAnAppendWritesThem) {
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"\"to\":\"", "\"to\":\"0"},
      {"\"change\":{", "\"change\": {"},
      {"}]}}\n", "}],\"numbered\":false}}\n"},
      {"\"reason\":\"", "\"reason\":\"\\u0041"},
      {"\"marks\":{", "\"marks\":{\"0\":\"-0\","}};
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "with lines of other writers" : "as exported");
    TempDir dir;
    std::vector<Operation> log = small_show();
    // A refused operation and one made before a finalisation that does not
    // list it.
    const Operation& finalisation = *first_of_kind<ClassFinalised>(log);
    JuryPenaltySet late;
    late.class_id = std::get<ClassFinalised>(finalisation.change).class_id;
    late.entry = 5;
    late.points = base::Decimal(7);
    log.push_back(Operation{"late", Stamp{finalisation.stamp.millis - 1, 0, "late"}, "anna",
                            std::move(late)});
    log.push_back(op("refused", log.front().stamp.millis + 3, 0, "z", refused("x")));
    std::string text = lines_of(log);
    if (edited) {
      std::size_t at = 0;
      for (const auto& [from, to] : edits) {
        for (int n = 0; n < 25 && (at = text.find(from, at)) != std::string::npos; ++n) {
          text.replace(at, from.size(), to);
          at = text.find('\n', at);
        }
        if (at == std::string::npos) at = 0;
      }
    }
    std::vector<std::string_view> read_from;
    std::vector<bool> canonical;
    std::vector<Operation> operations =
        read_archive_operations(text, true, nullptr, &read_from, &canonical);
    const std::vector<Operation> kept = operations;
    const std::size_t certified =
        static_cast<std::size_t>(std::count(canonical.begin(), canonical.end(), true));
    EXPECT_GT(certified, kept.size() / 2);
    if (!edited) {
      // Every text the one-pass reader takes as exported is the writer's.
      for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(canonical[i], !read_from[i].empty()) << kept[i].id;
      }
    }
    const ShowStore made = store_create_with_operations(dir / "made.show", std::move(operations),
                                                        read_from, canonical);
    const ShowStore opened = store_open(dir / "made.show");
    EXPECT_EQ(state_digest(made.state), state_digest(opened.state));
    ShowStore appended = store_open(dir / "appended.show");
    store_record(appended, kept);
    EXPECT_EQ(state_digest(appended.state), state_digest(opened.state));
    EXPECT_EQ(file_of(dir / "made.show"), file_of(dir / "appended.show"));
  }
}

// A row whose columns the open would not read as they are held sends the
// state to the open's own replay, which fails as the open fails.
TEST(StoreCreate, ARowTheOpenCannotReadFailsAsTheOpen) {
  TempDir dir;
  std::vector<Operation> log = small_show();
  log.resize(50);
  log.push_back(op("bad\xff", log.back().stamp.millis + 1, 0, "d", refused("x")));
  std::string open_failure;
  try {
    ShowStore appended = store_open(dir / "appended.show");
    store_record(appended, log);
    store_open(dir / "appended.show");
  } catch (const base::Failure& failure) {
    open_failure = failure.message();
  }
  ASSERT_FALSE(open_failure.empty());
  try {
    store_create_with_operations(dir / "made.show", log);
    ADD_FAILURE() << "made";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), open_failure);
  }
  // Millis that the file sorts first: the open's replay decides.
  std::vector<Operation> late = small_show();
  late.resize(50);
  late.push_back(op("far", std::numeric_limits<std::uint64_t>::max(), 0, "d", refused("x")));
  const ShowStore made = store_create_with_operations(dir / "far.show", late);
  EXPECT_EQ(state_digest(made.state), state_digest(store_open(dir / "far.show").state));
}

// A file that holds meta values already keeps its schema and gets its rows
// as any append; so does one whose schema is not the one the open makes,
// and a new one, where an id given twice is stored once.
TEST(StoreCreate, AFileWithMoreThanTheSchemaIsWrittenAsAnyAppend) {
  TempDir dir;
  std::vector<Operation> log = small_show();
  log.resize(200);
  Operation again = log[60];
  again.change = refused("again");
  log.push_back(std::move(again));
  for (const char* extra : {"INSERT INTO meta (key, value) VALUES ('server', 'x');",
                            "CREATE TABLE other (a);", "SELECT 1;"}) {
    SCOPED_TRACE(extra);
    std::filesystem::remove(dir / "made.show");
    std::filesystem::remove(dir / "appended.show");
    store_open(dir / "made.show");
    store_open(dir / "appended.show");
    sqlite3_cli(dir / "made.show", extra);
    sqlite3_cli(dir / "appended.show", extra);
    const ShowStore made = store_create_with_operations(dir / "made.show", log);
    ShowStore appended = store_open(dir / "appended.show");
    store_record(appended, log);
    EXPECT_EQ(state_digest(made.state), state_digest(appended.state));
    EXPECT_EQ(file_of(dir / "made.show"), file_of(dir / "appended.show"));
  }
}

}  // namespace
}  // namespace corvano::show
