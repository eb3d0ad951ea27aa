// A show pulled in pages, each page stored as synced with its cursor in one
// transaction as the synchronisation stores it: whatever the pages hold (a
// finalisation in the middle of a page, one that leaves operations of its
// class out, refused operations, operations the file holds already), the
// state they leave is the state of opening the written file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using namespace store_testing;
using testing_support::state_digest;

// The synthetic show with, among its operations, operations of another
// device stamped right after the one they follow.
std::vector<Operation> pulled_log() {
  std::vector<Operation> log = synthetic_show({.entries = 60, .classes = 4, .operations = 1200});
  const auto insert_after = [&](std::size_t at, std::string id, Change change) {
    const Stamp& after = log[at].stamp;
    log.insert(log.begin() + static_cast<std::ptrdiff_t>(at) + 1,
               Operation{std::move(id), Stamp{after.millis, after.counter, after.device + "~"},
                         "elsewhere", std::move(change)});
  };
  // A finalisation that lists none of its class's operations: those before
  // it are late changes, which only the replay of the whole file decides.
  std::string class_id;
  for (const Operation& operation : log) {
    if (const auto* starts = std::get_if<StartsSet>(&operation.change)) {
      class_id = starts->class_id;
      break;
    }
  }
  EXPECT_FALSE(class_id.empty());
  insert_after(900, "refused-late", refused("late"));
  insert_after(610, "final-early", ClassFinalised{class_id, {}});
  insert_after(250, "refused", refused("early"));
  return log;
}

TEST(PulledPages, LeaveTheStateOfOpeningTheirFile) {
  const std::vector<Operation> log = pulled_log();
  std::size_t finalisations = 0;
  for (const Operation& operation : log) {
    if (std::holds_alternative<ClassFinalised>(operation.change)) ++finalisations;
  }
  ASSERT_GE(finalisations, 3u);
  constexpr std::size_t kHeld = 30;
  for (const std::size_t page : {std::size_t{7}, std::size_t{64}, std::size_t{500}}) {
    TempDir dir;
    const fs::path path = dir / "pulled.show";
    ShowStore store = store_open(path);
    // The first operations are in the file already: the pull brings some of
    // them again.
    store_record(store, std::vector<Operation>(log.begin(), log.begin() + kHeld));
    std::size_t pulled = 0;
    for (std::size_t at = kHeld / 2; at < log.size(); at += page) {
      std::vector<Operation> operations(
          log.begin() + static_cast<std::ptrdiff_t>(at),
          log.begin() + static_cast<std::ptrdiff_t>(std::min(log.size(), at + page)));
      pulled += store_record_pulled(store, std::move(operations), [&] {
        store_meta_set(store, kMetaCursor, std::to_string(at + page));
      });
    }
    EXPECT_EQ(pulled, log.size() - kHeld) << page;
    const ShowStore opened = store_open(path);
    EXPECT_EQ(state_digest(store.state), state_digest(opened.state)) << page;
    const std::vector<std::string> refusals = conflict_ids(store.state);
    for (const char* id : {"refused", "refused-late"}) {
      EXPECT_NE(std::find(refusals.begin(), refusals.end(), id), refusals.end()) << page << id;
    }
    EXPECT_EQ(sqlite3_cli(path, "SELECT count(*) FROM operations WHERE synced = 0;"),
              std::to_string(kHeld / 2) + "\n")
        << page;
  }
}

}  // namespace
}  // namespace corvano::show
