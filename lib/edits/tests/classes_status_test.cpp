// Finalising and reopening, deleting results, removing the classes of a
// published class, and prize money.

#include <gtest/gtest.h>

#include <string>

#include "classes_fixture.hpp"
#include "corvano/edits/classes.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Checks what may be done with classes that already exist: declaring them final and reopening
// them, deleting their results, removing them, and setting prize money. The prepare functions take
// a state and return changes or refuse, and the tests build further states by applying changes to
// a copy or by adding them to the show. Finality of a parent class and of its phases is kept
// separately, so many checks turn on which of the two is final. Removal is tried against one
// obstacle after another, each lifted before the next is met, so the order of the steps there
// matters.
TEST(ClassesStatus, FinaliseAndReopen) {
  ClassesShow show;
  show.published(1, "1", "CC");
  show.entry(11, 1, 1);
  show.entry(12, 1, 2);
  // The table is in the show from the start but is not used by the jumping phase until
  // prepare_set_scoring_table assigns it further down.
  show.table(5, "A", kOneRoundTable);
  const ShowState empty = show.state();
  for (const Change& change : prepare_set_up_class(empty, 1, 0)) show.then(change);
  // Results that cannot be ranked are not declared final; the refusal is
  // the print's and the send's.
  ShowState unranked = show.state();
  // Entered on a copy only, so the show itself does not yet hold a result that cannot be ranked.
  apply_changes(unranked, {ResultEntered{"1_cs", 12, {}, std::nullopt}});
  EXPECT_EQ(failure_of([&] { prepare_finalise(unranked, "1_cs"); }),
            "the results of class 1 jumping are not printed, sent or finalised while it cannot be "
            "ranked: no scoring table");
  for (const Change& change : prepare_set_scoring_table(show.state(), "1_cs", 5)) show.then(change);
  show.then(ResultEntered{"1_cs", 12, {}, std::nullopt});
  show.then(ResultEntered{"1_cs", 11, {}, std::nullopt});
  // Makes the parent final while its phases stay open, the starting point for the finalise and
  // reopen checks below.
  show.then(ClassFinalised{"1", {}});
  const ShowState state = show.state();

  // Operation ids in byte order, not stamp order.
  const Changes finalise = prepare_finalise(state, "1_cs");
  const auto& finalised = std::get<ClassFinalised>(finalise.at(0));
  EXPECT_EQ(finalised.class_id, "1_cs");
  // The dressage phase without results is already based on one operation, as checked below; the
  // two jumping results bring this phase to three.
  ASSERT_EQ(finalised.based_on.size(), 3u);
  EXPECT_TRUE(std::is_sorted(finalised.based_on.begin(), finalised.based_on.end()));
  EXPECT_TRUE(std::get<ClassFinalised>(prepare_finalise(state, "1_cd").at(0)).based_on.size() == 1);
  // Class 1 is final already, so finalising it again gives no change and no refusal. Its phases
  // can still be finalised, as the next check shows.
  EXPECT_TRUE(prepare_finalise(state, "1").empty());
  EXPECT_TRUE(std::get<ClassFinalised>(prepare_finalise(state, "1_cross").at(0)).class_id ==
              "1_cross");
  EXPECT_EQ(failure_of([&] { prepare_finalise(state, "x"); }), "unknown class x");

  // A phase of the final class reopens the class; with the phase final, both.
  const auto reopened = [](const Changes& changes) {
    // Each reopening is written as "id:reason", so one comparison covers which classes are
    // reopened, in which order and why.
    std::vector<std::string> ids;
    for (const Change& change : changes) {
      ids.push_back(std::get<ClassReopened>(change).class_id + ":" +
                    std::get<ClassReopened>(change).reason);
    }
    return ids;
  };
  // The phase 1_cs is not final itself, but its parent is, so only the parent is reopened.
  EXPECT_EQ(reopened(prepare_reopen(state, "1_cs", "typo")), (std::vector<std::string>{"1:typo"}));
  ShowState both = state;
  apply_changes(both, prepare_finalise(state, "1_cs"));
  // When both are final, the phase comes first and then its parent, both with the same reason.
  EXPECT_EQ(reopened(prepare_reopen(both, "1_cs", "typo")),
            (std::vector<std::string>{"1_cs:typo", "1:typo"}));
  // With "gone" as the third argument only the phase is returned, although class 1 is final in
  // this state as well.
  EXPECT_EQ(classes_to_reopen(both, "1_cs", std::string("gone")),
            (std::vector<std::string>{"1_cs"}));
  EXPECT_EQ(failure_of([&] { prepare_reopen(state, "1", ""); }), "say why the class is reopened");
  ShowState open = state;
  apply_changes(open, {ClassReopened{"1", "x"}});
  // The empty reason that was refused above passes here: nothing is final, so there is nothing to
  // reopen and no reason is asked for.
  EXPECT_TRUE(prepare_reopen(open, "1_cs", "").empty());
  EXPECT_EQ(failure_of([&] { prepare_reopen(state, "x", "why"); }), "unknown class x");
}

// Builds the show for the two tests that follow. Published class 1 has two classes, 1 with
// results, sheets, a set rank and an assignment, and 1b with an empty start list.
ClassesShow results_show() {
  ClassesShow show;
  show.published(1, "1", "CD");
  show.published(2, "2", "CS");
  show.published(3, "3", "CS");
  show.entry(11, 1, 1);
  show.entry(12, 1, 2);
  show.entry(21, 2, 3);
  show.set_class(plain_class("1", "1", 1), {11, 12});
  show.set_class(plain_class("1b", "1b", 1), {});
  show.set_class(plain_class("2", "2", 2), {21});
  show.set_class(plain_class("3", "3", 3), {});
  // One sheet has a total (7 + 8 = 15) and the other has none, because deleting must treat the two
  // differently.
  JudgeSheet with_total;
  with_total.marks = {{"1", Decimal(7)}, {"2", Decimal(8)}};
  with_total.total = Decimal(15);
  JudgeSheet without_total;
  without_total.marks = {{"1", Decimal(6)}};
  // Entry 12 comes before 11 and judge j2 before j1 on purpose: the deletions are expected in
  // sorted order, not in the order of entering.
  show.then(ResultEntered{"1", 12, {}, std::nullopt});
  show.then(ResultEntered{"1", 11, {}, std::nullopt});
  show.then(JudgeSheetEntered{"1", 11, "j2", without_total});
  show.then(JudgeSheetEntered{"1", 11, "j1", with_total});
  show.then(RankSet{"1", Competitor{Competitor::Entry{12}}, 1, "tie"});
  // Class q belongs to published class 3 but names 1b as its qualifier, so it stands in the way of
  // removing the classes of published class 1.
  Class uses = plain_class("q", "Q", 3);
  uses.options.qualifier = "1b";
  show.set_class(uses);
  Assignment judge;
  judge.id = "as1";
  judge.class_id = "1";
  judge.person = 1;
  judge.role = "DRI";
  show.then(AssignmentSet{judge});
  return show;
}

TEST(ClassesResults, DeleteResultsClearsEverySheet) {
  const ShowState state = results_show().state();
  const Changes changes = prepare_delete_results(state, "1");
  // Results go first, by entry, then the sheets, by judge, then the rank that was set by hand.
  ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ResultRemoved", "ResultRemoved",
                                                         "SheetEdited", "SheetEdited", "RankSet"}));
  EXPECT_EQ(std::get<ResultRemoved>(changes[0]).entry, 11u);
  const auto& first = std::get<SheetEdited>(changes[2]);
  EXPECT_EQ(first.judge, "j1");
  EXPECT_EQ(first.marks.size(), 2u);
  // The total is an optional inside an optional. Set outside and empty inside means that the total
  // is cleared; empty outside, as for j2 below, means that the edit says nothing about a total.
  EXPECT_TRUE(first.total && !*first.total);
  EXPECT_FALSE(std::get<SheetEdited>(changes[3]).total);
  EXPECT_EQ(std::get<RankSet>(changes[4]).reason, "results deleted");
  // A RankSet without a rank takes the rank set earlier away again.
  EXPECT_FALSE(std::get<RankSet>(changes[4]).rank);
  // Class 2 has starts but no results, so there is nothing to delete and the list of changes is
  // empty.
  EXPECT_TRUE(prepare_delete_results(state, "2").empty());

  ShowState with_team = state;
  // The team result goes into a copy, which turns the same call for class 2 from an empty answer
  // into a refusal.
  apply_changes(with_team, {TeamResultEntered{"2", "T", {}, 5}});
  EXPECT_EQ(failure_of([&] { prepare_delete_results(with_team, "2"); }),
            "class 2 has team results: not yet in the app");
}

TEST(ClassesResults, RemoveStartLists) {
  ClassesShow show = results_show();
  const ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(state, 9); }), "unknown published class 9");
  // An empty text means that the call did not refuse. Published class 3 includes q, and using
  // another class as a qualifier does not keep q from being removed.
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(state, 3); }), "");

  // 1b is the qualifier of q, which stays.
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(state, 1); }),
            "class Q uses it as its qualifier");
  // With q gone, nothing uses 1b as its qualifier any more and the next obstacle can show.
  show.then(ClassRemoved{"q"});
  CombinedRanking ranking;
  ranking.id = "r1";
  ranking.name = "Trophy";
  // The ranking counts class 2 alone, so it blocks published class 2 and leaves published class 1
  // free.
  ranking.classes = {"2"};
  show.then(CombinedSet{ranking});
  show.then(Uploaded{Upload{Upload::StartLists{1}}});
  ShowState sent = show.state();
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(sent, 2); }),
            "the ranking \"Trophy\" counts it");
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(sent, 1); }),
            "the start lists of class 1 were sent to Redaz Ozaruzevez: withdraw them first");
  // The withdrawal is recorded after the upload and lifts the refusal; the upload itself stays in
  // the log.
  show.then(Uploaded{Upload{Upload::StartListsWithdrawn{1}}});
  const ShowState withdrawn = show.state();
  const Changes changes = prepare_remove_start_lists(withdrawn, 1);
  // Everything that hangs on class 1 is removed before the class: results, sheets, rank and
  // assignment. Class 1b has nothing of the kind and adds only its own ClassRemoved.
  ASSERT_EQ(
      kinds_of(changes),
      (std::vector<std::string>{"ResultRemoved", "ResultRemoved", "SheetEdited", "SheetEdited",
                                "RankSet", "AssignmentRemoved", "ClassRemoved", "ClassRemoved"}));
  EXPECT_EQ(std::get<ClassRemoved>(changes[6]).class_id, "1");
  EXPECT_EQ(std::get<ClassRemoved>(changes[7]).class_id, "1b");
  ShowState after = withdrawn;
  EXPECT_EQ(apply_changes(after, changes), std::vector<std::string>{});
  EXPECT_FALSE(after.classes.contains("1") || after.classes.contains("1b"));

  // One final class is enough to refuse: class 1 is open, but 1b is removed in the same call.
  show.then(ClassFinalised{"1b", {}});
  EXPECT_EQ(failure_of([&] { prepare_remove_start_lists(show.state(), 1); }),
            "class 1b is final; reopen it first");
}

TEST(ClassesPrizes, NormalisedCheckedAndCompared) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.published(2, "2", "CS");
  // These prizes are matched by value further down: 10 equals 10.0 and 100.00 equals 100, zero
  // amounts at the end are dropped, and texts are trimmed with blank ones removed. Prizes equal
  // after that give no change.
  Prizes held{dec("10.0"), {dec("100"), dec("50")}, {"Cup"}};
  show.then(PrizesSet{1, held});
  const ShowState state = show.state();
  const auto amounts = [](std::initializer_list<const char*> texts) {
    std::vector<Decimal> out;
    for (const char* text : texts) out.push_back(dec(text));
    return out;
  };

  // Class 2 holds no prizes, so taking them away changes nothing. For class 1 the same call gives
  // a PrizesSet without prizes.
  EXPECT_TRUE(prepare_set_prizes(state, 2, std::nullopt).empty());
  EXPECT_FALSE(std::get<PrizesSet>(prepare_set_prizes(state, 1, std::nullopt).at(0)).prizes);
  // The same prizes, written otherwise.
  EXPECT_TRUE(
      prepare_set_prizes(
          state, 1, Prizes{dec("10"), amounts({"100.00", "50", "0", "0.0"}), {" Cup ", "  ", ""}})
          .empty());

  // 29 amounts and two zeros make 31, over the limit of 30. The zeros at the end are cut before
  // counting, so 29 remain and the call passes.
  std::vector<Decimal> thirty_one(29, Decimal(5));
  thirty_one.push_back(Decimal(0));
  thirty_one.push_back(dec("0.00"));
  Prizes cut =
      std::get<PrizesSet>(prepare_set_prizes(state, 2, Prizes{Decimal(0), thirty_one, {}}).at(0))
          .prizes.value();
  EXPECT_EQ(cut.amounts.size(), 29u);
  // 30 texts and a blank one: the blank is dropped first, which leaves exactly the 30 that are
  // allowed.
  std::vector<std::string> texts(30, "Rug");
  texts.push_back(" \t");
  EXPECT_EQ(std::get<PrizesSet>(prepare_set_prizes(state, 2, Prizes{Decimal(0), {}, texts}).at(0))
                .prizes->natural.size(),
            30u);
  // The third rank has a prize in kind, so the zero amounts of ranks 2 and 3 are kept and all
  // three ranks stay in the list.
  const auto kept = std::get<PrizesSet>(
      prepare_set_prizes(state, 2, Prizes{Decimal(0), amounts({"100", "0", "0"}), {"", "", "Rug"}})
          .at(0));
  EXPECT_EQ(kept.prizes->amounts.size(), 3u);
  // The same amounts with only a blank text: no later rank has a prize, so the list is cut to the
  // first amount.
  const auto single = std::get<PrizesSet>(
      prepare_set_prizes(state, 2, Prizes{Decimal(0), amounts({"100", "0", "0"}), {" "}}).at(0));
  EXPECT_EQ(single.prizes->amounts, amounts({"100"}));
  EXPECT_TRUE(single.prizes->natural.empty());

  // Replaces the blank with a real text, which makes 31 prizes in kind and crosses the limit.
  texts.back() = "Bag";
  EXPECT_EQ(failure_of([&] {
              prepare_set_prizes(state, 2, Prizes{Decimal(0), {}, texts});
            }),
            "prizes for at most 30 ranks");
  EXPECT_EQ(failure_of([&] {
              prepare_set_prizes(state, 2, Prizes{dec("-1"), {}, {}});
            }),
            "prizes are not negative");
  EXPECT_EQ(failure_of([&] {
              prepare_set_prizes(state, 2, Prizes{Decimal(0), amounts({"-5", "1"}), {}});
            }),
            "prizes are not negative");
  // The published class is looked up even when there are no prizes to set, so an unknown one is
  // refused instead of giving an empty answer.
  EXPECT_EQ(failure_of([&] { prepare_set_prizes(state, 9, std::nullopt); }),
            "unknown published class 9");
}

}  // namespace
}  // namespace corvano::edits
