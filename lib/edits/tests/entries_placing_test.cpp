// Placing entries: the new row's order and number, the class a published
// class places in, unplaced entries, final classes, and `place_entry`,
// `move_to_class` and `move_entry` with their refusals.

#include <gtest/gtest.h>

#include "corvano/edits/entries.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits::testing {
namespace {

// Published class 10 ("1") with sections "10a" and "10b"; published class 20
// ("2") of the same discipline with class "20"; published class 30 ("3"), a
// dressage class. Entries 1-6 of riders 1-6 in class 10, entry 7 in 20.
ShowLog sections() {
  ShowLog log;
  log.published(10, "1");
  log.published(20, "2");
  log.published(30, "3", "CD");
  // Entry i has rider i, and entry 7 alone goes to published class 20. No row is placed here: each
  // test sets the start lists it needs.
  for (std::uint64_t i = 1; i <= 7; ++i) {
    log.person(i, "R", std::to_string(i));
    log.entry(i, i == 7 ? 20 : 10, i).organiser_place = true;
  }
  log.cls("10a", "1a", 10);
  log.cls("10b", "1b", 10);
  log.cls("20", "2", 20);
  return log;
}

TEST(EntriesPlacing, NewRowTakesHighestOrderPlusOneAndTheNextNumber) {
  struct Case {
    const char* name;
    std::vector<Start> rows;
    bool numbered;
    std::vector<std::string> expected;
  };
  // A Start is entry, order, number, team. In the expected texts "3/3#14" is entry 3 at order 3
  // with number 14. The next number is the highest plus one, so 11, 12, 14 gives 15 and the free
  // 13 is not filled; with no number yet the new row gets 1, and the row that had none stays
  // without.
  const std::vector<Case> cases = {
      {"orders 1 2 3",
       {{1, 1, {}, {}}, {2, 2, {}, {}}, {3, 3, {}, {}}},
       false,
       {"1/1", "2/2", "3/3", "4/4"}},
      // After a gap the count would repeat order 3.
      {"gap",
       {{1, 1, {}, {}}, {2, 2, {}, {}}, {3, 4, {}, {}}},
       false,
       {"1/1", "2/2", "3/4", "4/5"}},
      {"stored out of order", {{2, 5, {}, {}}, {1, 1, {}, {}}}, false, {"1/1", "2/5", "4/6"}},
      {"numbers 11 12 14",
       {{1, 1, 11, {}}, {2, 2, 12, {}}, {3, 3, 14, {}}},
       true,
       {"1/1#11", "2/2#12", "3/3#14", "4/4#15"}},
      {"numbering on, no number yet", {{1, 1, {}, {}}}, true, {"1/1", "4/2#1"}},
  };
  for (const Case& c : cases) {
    ShowLog log = sections();
    log.raw_starts("10a", c.rows);
    if (c.numbered)
      log.add(ClassSet{[&] {
                         Class cls = log.state().classes.at("10a");
                         cls.start_numbers_assigned = true;
                         return cls;
                       }(),
                       std::nullopt});
    const ShowState state = log.state();
    const std::vector<Change> changes = prepare_place_entry(state, 4, "10a");
    ASSERT_EQ(change_texts(changes), std::vector<std::string>{"StartsSet 10a"}) << c.name;
    EXPECT_EQ(start_texts(starts_in(changes, "10a")), c.expected) << c.name;
    // The new entry is listed in every case, also where the class has no numbers; the rows already
    // there are not listed.
    EXPECT_EQ(std::get<StartsSet>(changes[0]).next_numbers, std::vector<std::uint64_t>{4});
    applied(state, changes);
  }
}

// With fixed numbers the greatest of the show counts, and an entry whose
// rider and horse start under a number in another class takes that number
// as it stands (the state is not asked for the next free one).
TEST(EntriesPlacing, FixedNumbersCountOverTheWholeShow) {
  ShowLog log = sections();
  log.event().fixed_start_numbers = true;
  log.event().start_numbers_assigned = true;
  log.entry(8, 10, 7);  // rider 7 with no horse, as entry 7 in class 2
  // The greatest number in this class is 3, but the 40 in class "20" decides: entry 4 gets 41, not
  // 4. Entry 8 shares rider 7 with entry 7, and both have no horse, which counts as the same pair,
  // so it takes 40.
  log.raw_starts("10a", {{1, 1, 3, {}}});
  log.raw_starts("20", {{7, 1, 40, {}}});
  const ShowState state = log.state();
  const Class& cls = state.classes.at("10a");
  EXPECT_EQ(next_start_number(state, cls, 4), 41u);
  EXPECT_EQ(next_start_number(state, cls, 8), 40u);
  // back() is used because place_start may put a ClassSet before the StartsSet, as it does for a
  // team new to the class.
  EXPECT_EQ(std::get<StartsSet>(place_start(state, cls, 4, std::nullopt).back()).next_numbers,
            std::vector<std::uint64_t>{4});
  EXPECT_TRUE(
      std::get<StartsSet>(place_start(state, cls, 8, std::nullopt).back()).next_numbers.empty());
  // The state taken above is a copy that still has numbering on, so the class and the state are
  // both read again. With numbering off there is no number, not even the 40 in class "20".
  log.event().start_numbers_assigned = false;
  EXPECT_EQ(next_start_number(log.state(), log.state().classes.at("10a"), 8), std::nullopt);
}

TEST(EntriesPlacing, TeamRowsCountWithinTheirTeam) {
  ShowLog log;
  log.published(10, "1", "CS", 3);
  for (std::uint64_t i = 1; i <= 3; ++i) {
    log.person(i, "R", std::to_string(i));
    log.entry(i, 10, i).team = i == 3 ? "B" : "A";
  }
  log.team("A", 10, "Alpha");
  log.team("B", 10, "Beta");
  // Team B exists but is not in the class yet, which makes entry 3 the first of its team there and
  // entry 2 a team mate of entry 1.
  log.cls("10", "1", 10).teams = {"A"};
  log.raw_starts("10", {{1, 1, {}, 1}});
  const ShowState state = log.state();

  const std::vector<Change> mate = place_start(state, state.classes.at("10"), 2, "A");
  EXPECT_EQ(start_texts(starts_in(mate, "10")), (std::vector<std::string>{"1/1t1", "2/2t1"}));

  // The ClassSet appends B to the teams and must come first: the t2 in 3/1t2 is a place in that
  // list, counted from one, and before the change the class has only one team. Orders start again
  // at 1 within the new team.
  const std::vector<Change> founder = place_start(state, state.classes.at("10"), 3, "B");
  EXPECT_EQ(change_texts(founder), (std::vector<std::string>{"ClassSet 10", "StartsSet 10"}));
  EXPECT_EQ(class_in(founder, "10").teams, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(start_texts(starts_in(founder, "10")), (std::vector<std::string>{"1/1t1", "3/1t2"}));
  applied(state, founder);
}

TEST(EntriesPlacing, UnplacedEntriesAndThePlaceOfANewEntry) {
  ShowLog log = sections();
  // Entries 8 and 9 belong to class 10 and have no row, yet are not counted as unplaced: one
  // waits, the other does not start.
  log.entry(8, 10, 1).waiting_list = true;
  log.entry(9, 10, 2).status = EntryStatus::NotStarting;
  log.starts_of("10a", {1, 2});
  log.starts_of("10b", {3});
  const ShowState state = log.state();
  EXPECT_EQ(unplaced_entries_of_published(state, 10), (std::vector<std::uint64_t>{4, 5, 6}));
  EXPECT_TRUE(unplaced_entries_of_published(state, 30).empty());
  // Just one section takes the entry, here 10b. A published class with no class set up, like 30
  // below, gives no change rather than a refusal.
  EXPECT_EQ(change_texts(place_in_published(state, 10, 4, std::nullopt)),
            std::vector<std::string>{"StartsSet 10b"});
  EXPECT_TRUE(place_in_published(state, 30, 4, std::nullopt).empty());
}

TEST(EntriesPlacing, PlaceEntryRefusals) {
  ShowLog log = sections();
  log.entry(8, 10, 1).waiting_list = true;
  log.starts_of("10a", {1});
  log.starts_of("20", {7});
  log.finalise("20");
  const ShowState state = log.state();
  struct Case {
    std::uint64_t entry;
    const char* cls;
    const char* message;
  };
  // Some rows break two rules and so fix the order of the checks: entry 4 into "20" meets the
  // wrong class before the final one, and entry 7 meets the final class before its own row there.
  // Entry 8 has no row, but is refused in the same words as entry 1.
  for (const Case& c : std::vector<Case>{
           {99, "10a", "unknown entry 99"},
           {4, "nope", "unknown class nope"},
           {4, "20", "the entry is for another class"},
           {7, "20", "class 2 is final; reopen it first"},
           {1, "10b", "the entry is on a start list already"},
           {8, "10a", "the entry is on a start list already"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_place_entry(state, c.entry, c.cls); }), c.message)
        << c.entry << " " << c.cls;
  }
}

TEST(EntriesPlacing, AnEntryInAPhaseOfAFinalClassIsRefused) {
  ShowLog log = sections();
  log.cls("10p", "1p", 10).phase = Phase{"10a", PhaseKind::Jumping};
  log.starts_of("10p", {1});
  log.starts_of("10a", {2});
  log.finalise("10a");
  const ShowState state = log.state();
  // Only 10a was made final; its phase 10p counts as final with it, and the message names the
  // class the entry stands in, 1p.
  EXPECT_EQ(failure_of([&] { find_entry_in_open_class(state, 1); }),
            "class 1p is final; reopen it first");
  EXPECT_EQ(failure_of([&] { prepare_remove_entry(state, 1); }),
            "class 1p is final; reopen it first");
  // Entry 3 is on no start list, so no final class stops it; failure_of gives an empty text when
  // the call does not throw.
  EXPECT_EQ(failure_of([&] { find_entry_in_open_class(state, 3); }), "");
}

TEST(EntriesPlacing, MoveToClassTakesResultsSheetsAndRowsAway) {
  ShowLog log = sections();
  log.starts_of("10a", {2, 1, 3});
  log.starts_of("10b", {4, 1});
  log.starts_of("20", {7});
  log.result("10a", 1);
  log.result("10b", 1);
  // Her judge's sheet goes with her too: left behind, it would lock the
  // class she left though no screen shows it.
  log.add(JudgeSheetEntered{"10a", 1, "j1", JudgeSheet{}});
  log.add(JudgeSheetEntered{"10a", 2, "j1", JudgeSheet{}});
  const ShowState state = log.state();
  const std::vector<Change> changes = prepare_move_to_class(state, 1, 20);
  // The old class is cleared first, then EntryEdited gives the entry its new published class, and
  // only then does it join list 20. The rows left behind close up: without entry 1, orders 1, 2, 3
  // of entries 2, 1, 3 become 2/1 and 3/2.
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{"ResultRemoved", "ResultRemoved", "SheetSet",
                                      "StartsSet 10a", "StartsSet 10b", "EntryEdited",
                                      "StartsSet 20"}));
  EXPECT_EQ(start_texts(std::get<StartsSet>(changes[3]).starts),
            (std::vector<std::string>{"2/1", "3/2"}));
  EXPECT_EQ(start_texts(std::get<StartsSet>(changes[4]).starts), std::vector<std::string>{"4/1"});
  EXPECT_EQ(start_texts(std::get<StartsSet>(changes[6]).starts),
            (std::vector<std::string>{"7/1", "1/2"}));
  const ShowState after = applied(state, changes);
  EXPECT_EQ(after.entries.at(1).published, 20u);
  EXPECT_EQ(after.sheets.size(), 1u);
  EXPECT_TRUE(after.sheets.contains(SheetKey{"10a", 2, "j1"}));
  EXPECT_TRUE(prepare_move_to_class(state, 1, 10).empty());
}

TEST(EntriesPlacing, MoveToClassRefusals) {
  ShowLog log = sections();
  log.published(40, "4", "CS", 3);
  log.published(50, "5");
  log.cls("50", "5", 50);
  log.entry(8, 10, 1).team = "T";
  log.starts_of("50", {});
  log.finalise("50");
  const ShowState state = log.state();
  struct Case {
    std::uint64_t entry;
    std::uint64_t published;
    const char* message;
  };
  // The team rule works from both sides: entry 1 has no team but class 40 is a team class, and
  // entry 8 has a team while class 20 is not one.
  for (const Case& c : std::vector<Case>{
           {99, 20, "unknown entry 99"},
           {1, 99, "unknown published class 99"},
           {1, 30, "an entry moves to a class of the same discipline"},
           {1, 40, "team classes: entries move with their team (not yet in the app)"},
           {8, 20, "team classes: entries move with their team (not yet in the app)"},
           {1, 50, "class 5 is final; reopen it first"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_move_to_class(state, c.entry, c.published); }), c.message)
        << c.entry << " -> " << c.published;
  }
}

// Bringing an entry into a published class (a late entry, a move) is refused
// while classes set up from it are final, naming each: a section by its
// number, a phase by its class's number and its kind, in its class's order.
TEST(EntriesPlacing, FinalClassesOfAPublishedClassAreNamed) {
  struct Case {
    std::vector<std::string> final;
    const char* message;
  };
  // The ending follows what is final: "it" for one section, "this phase" or "these phases" for
  // phases alone, "these classes" once a class is among several. In the last row the dressage
  // phase is not named though its parent is final; just the classes finalised themselves are
  // listed.
  for (const Case& c : std::vector<Case>{
           {{}, ""},
           {{"10b"}, "class 1b is final; reopen it first"},
           {{"10a", "10b"}, "class 1a is final; class 1b is final; reopen these classes first"},
           {{"40-cs"}, "class 4 jumping is final; reopen this phase first"},
           {{"40-cs", "40-cd"},
            "class 4 dressage is final; class 4 jumping is final; reopen these phases first"},
           {{"40-cs", "40"},
            "class 4 is final; class 4 jumping is final; reopen these classes first"},
       }) {
    ShowLog log = sections();
    log.published(40, "4", "CC");
    log.entry(8, 40, 1).organiser_place = true;
    // This order, dressage before jumping, decides the order in the message; the cases finalise
    // jumping first to show it.
    log.cls("40", "4", 40).phases = {"40-cd", "40-cs"};
    log.cls("40-cs", "4", 40).phase = show::Phase{"40", show::PhaseKind::Jumping};
    log.cls("40-cd", "4", 40).phase = show::Phase{"40", show::PhaseKind::Dressage};
    for (const std::string& id : c.final) log.finalise(id);
    const ShowState state = log.state();
    const std::uint64_t published = c.final.empty() || c.final[0].starts_with("10") ? 10 : 40;
    EXPECT_EQ(failure_of([&] { refuse_final_classes(state, published); }), c.message)
        << c.final.size();
    // A move into the sections says the same.
    if (published == 10 && !c.final.empty()) {
      EXPECT_EQ(failure_of([&] { prepare_move_to_class(state, 7, 10); }), c.message);
    }
  }
}

TEST(EntriesPlacing, MoveEntryBetweenSections) {
  ShowLog log = sections();
  log.raw_starts("10a", {{1, 1, 1, {}}, {2, 2, 2, {}}, {3, 3, 3, {}}, {4, 4, 4, {}}});
  log.raw_starts("10b", {{5, 1, 5, {}}, {6, 2, 2, {}}, {7, 7, {}, {}}});
  const ShowState state = log.state();
  // Entry 2's number 2 is taken in 10b: it comes in without a number.
  const std::vector<Change> changes = prepare_move_entry(state, 2, "10a", "10b");
  // Orders close up after the row is gone, but numbers stay with their entries: entry 3 moves to
  // order 2 and keeps number 3.
  EXPECT_EQ(start_texts(starts_in(changes, "10a")),
            (std::vector<std::string>{"1/1#1", "3/2#3", "4/3#4"}));
  EXPECT_EQ(start_texts(starts_in(changes, "10b")),
            (std::vector<std::string>{"5/1#5", "6/2#2", "7/7", "2/8"}));
  applied(state, changes);
  // A free number stays with the row.
  EXPECT_EQ(start_texts(starts_in(prepare_move_entry(state, 3, "10a", "10b"), "10b")).back(),
            "3/8#3");
}

TEST(EntriesPlacing, MoveEntryIntoAnEmptyList) {
  ShowLog log = sections();
  log.starts_of("10a", {1});
  // 10b was never given a start list here; the row still comes in at order 1, and 10a is set to an
  // empty list.
  const std::vector<Change> changes = prepare_move_entry(log.state(), 1, "10a", "10b");
  EXPECT_TRUE(starts_in(changes, "10a").empty());
  EXPECT_EQ(start_texts(starts_in(changes, "10b")), std::vector<std::string>{"1/1"});
}

TEST(EntriesPlacing, MoveEntryRefusals) {
  ShowLog log = sections();
  log.starts_of("10a", {1});
  log.starts_of("10b", {2});
  log.cls("10c", "1c", 10);
  log.starts_of("10c", {3});
  log.finalise("10c");
  const ShowState state = log.state();
  struct Case {
    std::uint64_t entry;
    const char* from;
    const char* to;
    const char* message;
  };
  // A final class refuses on either side, leaving or entering. In the last row entry 2 does start
  // in the target 10b, but what counts is that it has no row in 10a.
  for (const Case& c : std::vector<Case>{
           {1, "x", "10b", "unknown class x"},
           {1, "10a", "y", "unknown class y"},
           {3, "10c", "10a", "class 1c is final; reopen it first"},
           {1, "10a", "10c", "class 1c is final; reopen it first"},
           {1, "10a", "20", "only to another section of the same class"},
           {1, "10a", "10a", "the entry is in this class already"},
           {2, "10a", "10b", "not a starter of this class"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_move_entry(state, c.entry, c.from, c.to); }), c.message)
        << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace corvano::edits::testing
