// The editing road on a temporary library: what it stores (judged by the
// sqlite3 tool), its answers, its stamps, the bound of the undo list, and
// that a refused or failed command stores nothing; undo and redo through
// the commands.

#include <gtest/gtest.h>

#include "corvano/office/undo.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing {
namespace {

// Each test writes operations of the device "base" into a show file, edits it through
// `with_show_mut` or the undo and redo commands, and compares the answer with the undo lists, the
// open state and the stored rows. The base show has three operations, so expected row counts start
// from 3, and rows of "desk-1" are those the road itself stored. The clock `now_` moves only where
// a test moves it, which makes stamps and ids exact. Undo and redo store operations of their own,
// so they add rows and never take rows away.
TEST_F(RoadTest, FirstEditOpensTheFileStoresTheRowsAndPushesOneStep) {
  make_show(base_operations());
  EXPECT_EQ(edit("edit_class", {renamed("Grand Prix")}), json({{"undo", "edit_class"}}));
  EXPECT_EQ(sqlite("SELECT device, author, json_extract(change, '$.kind'), "
                   "json_extract(change, '$.class.name') FROM operations WHERE device = 'desk-1'"),
            "desk-1|anna|ClassSet|Grand Prix\n");
  // The road filled what the author saw.
  EXPECT_EQ(sqlite("SELECT json_extract(change, '$.seen.name') FROM operations "
                   "WHERE device = 'desk-1'"),
            "Prize 1\n");
  // This reads the open store's state, where the queries above read the file: both must hold the
  // edit.
  EXPECT_EQ(class_name(), "Grand Prix");
  EXPECT_EQ(office().undo_lists().size("s"), 1u);
  EXPECT_EQ(error("redo", {{"show", "s"}}), "nothing to redo");
}

TEST_F(RoadTest, NameAndFileRefusals) {
  make_show(base_operations());
  for (const char* name : {"a/b", "a\\b", ".hidden"}) {
    // These names are refused for their form; the well-formed "missing" below gets as far as the
    // library and a different text.
    EXPECT_EQ(edit_failure("edit_class", {renamed("x")}, name), std::string("not a show: ") + name);
  }
  EXPECT_EQ(edit_failure("edit_class", {renamed("x")}, "missing"),
            "no show missing in the library");
  // A point inside the name is no refusal.
  make_show(base_operations(), "a.b");
  // The fixture's file is "a.b.show", so the name has to keep its dot and not lose ".b" as if it
  // were an extension.
  EXPECT_EQ(edit("edit_class", {renamed("x")}, "a.b"), json({{"undo", "edit_class"}}));
}

TEST_F(RoadTest, EmptyBuilderAnswersUnchangedWithTheNewestLabel) {
  make_show(base_operations());
  EXPECT_EQ(edit("draw", {}).dump(), R"({"unchanged":true,"undo":null})");
  edit("edit_class", {renamed("A")});
  // The undo moves "set_layout" to the redo list, which leaves "edit_class" as the newest step to
  // undo.
  edit("set_layout", {renamed("B")});
  ok("undo", {{"show", "s"}});
  EXPECT_EQ(edit("draw", {}).dump(), R"({"unchanged":true,"undo":"edit_class"})");
  // Nothing was stored, and the redo step stays.
  EXPECT_EQ(office().redo_lists().size("s"), 1u);
  // Three base operations, two edits and two operations of the undo, which puts back the class and
  // its start list.
  EXPECT_EQ(sqlite("SELECT count(*) FROM operations"), "7\n");
}

TEST_F(RoadTest, ExtraMembersJoinBothAnswers) {
  make_show(base_operations());
  const json extra = {{"class", "100"}};
  EXPECT_EQ(with_show_mut(
                office(), "s", "set_up_class",
                [](const show::ShowState&) { return std::vector<show::Change>{}; }, extra)
                .dump(),
            R"({"class":"100","unchanged":true,"undo":null})");
  // The answer to a stored edit has no "unchanged" member, and its undo label is the command just
  // run.
  EXPECT_EQ(
      with_show_mut(
          office(), "s", "set_up_class",
          [this](const show::ShowState&) { return std::vector<show::Change>{renamed("A")}; }, extra)
          .dump(),
      R"({"class":"100","undo":"set_up_class"})");
}

TEST_F(RoadTest, ChangesOfOneCommandShareTheMillisWithCounters) {
  make_show(base_operations());
  edit("edit_class", {renamed("A"), renamed("B"), renamed("C")});
  // The clock hasn't moved, so this command goes on at counter 3; starting again at 0 would repeat
  // the id of the first change.
  edit("edit_class", {renamed("D")});
  EXPECT_EQ(sqlite("SELECT id FROM operations WHERE device = 'desk-1' ORDER BY millis, counter"),
            "desk-1:1700000000000:0\ndesk-1:1700000000000:1\ndesk-1:1700000000000:2\n"
            "desk-1:1700000000000:3\n");
  // A later millisecond starts the counter at 0 again.
  now_ += 5;
  edit("edit_class", {renamed("E")});
  EXPECT_EQ(sqlite("SELECT id FROM operations WHERE device = 'desk-1' "
                   "ORDER BY millis DESC LIMIT 1"),
            "desk-1:1700000000005:0\n");
}

TEST_F(RoadTest, AShowStampedInTheFutureGetsLaterStamps) {
  std::vector<show::Operation> operations = base_operations();
  // This stamp lies ahead of the test's clock at 1700000000000. The road must take over its millis
  // and count on from 7, giving 8 and 9; stamps from the clock would make the new edits older than
  // "Later".
  operations.push_back(op("other", 1'800'000'000'000, 7, renamed("Later")));
  make_show(operations);
  edit("edit_class", {renamed("A"), renamed("B")});
  EXPECT_EQ(sqlite("SELECT id FROM operations WHERE device = 'desk-1' ORDER BY counter"),
            "desk-1:1800000000000:8\ndesk-1:1800000000000:9\n");
  EXPECT_EQ(class_name(), "B");
}

TEST_F(RoadTest, RefusedOperationsStoreNothingAndAnswerTheirTexts) {
  make_show(base_operations());
  edit("edit_class", {renamed("A")});
  // The rename is valid alone, yet it falls with the two refused changes: a command is stored
  // whole or not at all. The answer joins the refusals in the order of the changes.
  EXPECT_EQ(edit_failure("finalise",
                         {renamed("B"), show::ClassFinalised{"nope", {}}, show::EntryRemoved{99}}),
            "unknown class nope; unknown entry 99");
  EXPECT_EQ(sqlite("SELECT count(*) FROM operations"), "4\n");
  EXPECT_EQ(class_name(), "A");
  // A refusal on the road is an answer to the caller and isn't kept as a conflict in the show.
  EXPECT_TRUE(state().conflicts.empty());
  EXPECT_EQ(office().undo_lists().top_label("s"), "edit_class");
  EXPECT_EQ(office().undo_lists().size("s"), 1u);
}

TEST_F(RoadTest, BuilderFailureLeavesTheShowOpenAndNothingStored) {
  make_show(base_operations());
  EXPECT_THROW(with_show_mut(office(), "s", "edit_class",
                             [](const show::ShowState&) -> std::vector<show::Change> {
                               base::fail("unknown class {}", "k9");
                             }),
               base::Failure);
  bool open = false;
  // The list of open shows is asked directly, because `state()` would open the show itself and
  // hide that it had been closed.
  with_library_lock(office(), [&](OpenShows& shows) { open = shows.find("s") != nullptr; });
  EXPECT_TRUE(open);
  EXPECT_EQ(sqlite("SELECT count(*) FROM operations"), "3\n");
  EXPECT_EQ(office().undo_lists().size("s"), 0u);
}

TEST_F(RoadTest, TheHundredAndFirstStepDropsTheOldest) {
  make_show(base_operations());
  // The edits name the class "0" to "100". The list holds 100 steps, so the step labelled "first"
  // drops out, and a hundred undos lead back to "0", not to "Prize 1".
  for (int i = 0; i < 101; ++i) edit(i == 0 ? "first" : "edit_class", {renamed(std::to_string(i))});
  EXPECT_EQ(office().undo_lists().size("s"), 100u);
  for (int i = 0; i < 100; ++i) ok("undo", {{"show", "s"}});
  EXPECT_EQ(error("undo", {{"show", "s"}}), "nothing to undo");
  EXPECT_EQ(office().redo_lists().size("s"), 100u);
  EXPECT_EQ(class_name(), "0") << "the first edit's step is gone, so its name stays";
}

TEST_F(RoadTest, UndoAndRedoAnswersAuthorsAndRoundTrip) {
  make_show(base_operations());
  const std::string before = base::json::to_text(state().classes.at("k1"));
  // The undo list is looked at before the name is judged, so this isn't answered with "not a
  // show".
  EXPECT_EQ(error("undo", {{"show", "../x"}}), "nothing to undo");
  edit("edit_class", {renamed("A")});
  EXPECT_EQ(ok("undo", {{"show", "s"}}).dump(),
            R"({"redo":"edit_class","undo":null,"undone":"edit_class"})");
  EXPECT_EQ(base::json::to_text(state().classes.at("k1")), before);
  EXPECT_EQ(ok("redo", {{"show", "s"}}).dump(),
            R"({"redo":null,"redone":"edit_class","undo":"edit_class"})");
  EXPECT_EQ(class_name(), "A");
  EXPECT_EQ(sqlite("SELECT DISTINCT author FROM operations WHERE device = 'desk-1' ORDER BY 1"),
            "anna\nanna (redo)\nanna (undo)\n");
  // A new edit after an undo empties the redo list.
  ok("undo", {{"show", "s"}});
  edit("edit_class", {renamed("B")});
  EXPECT_EQ(error("redo", {{"show", "s"}}), "nothing to redo");
}

TEST_F(RoadTest, FailingUndoPutsItsStepBack) {
  make_show(base_operations());
  edit("edit_class", {renamed("A")});
  // The class is finalised on another device: its start list can't be put back.
  with_open_show(office(), "s", [](show::ShowStore& store) {
    // Recording straight into the open store bypasses the road, so no undo step is pushed for it.
    show::store_record(store, {op("other", 1'700'000'000'001, 0, show::ClassFinalised{"k1", {}})});
  });
  EXPECT_EQ(error("undo", {{"show", "s"}}), "class 1 is final");
  EXPECT_EQ(office().undo_lists().top_label("s"), "edit_class");
  EXPECT_EQ(sqlite("SELECT count(*) FROM operations"), "5\n");

  // The file moved away: the step stays on top for a later undo.
  with_library_lock(office(), [](OpenShows& shows) { shows.forget("s"); });
  // The show was forgotten first, so that the undo has to look for the file again.
  fs::rename(show_path(), library() / "away");
  EXPECT_EQ(error("undo", {{"show", "s"}}), "no show s in the library");
  EXPECT_EQ(office().undo_lists().size("s"), 1u);
  fs::rename(library() / "away", show_path());
  with_open_show(office(), "s", [](show::ShowStore& store) {
    show::store_record(store, {op("other", 1'700'000'000'002, 0, show::ClassReopened{"k1", "x"})});
  });
  // Reopening is stamped after the finalising, so the step kept through both failures now
  // succeeds.
  ok("undo", {{"show", "s"}});
  EXPECT_EQ(class_name(), "Prize 1");
}

}  // namespace
}  // namespace corvano::office::testing
