// Setting classes up: single classes, combined eventing and driving classes
// with their phases, team classes, following classes and presentations.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "classes_fixture.hpp"
#include "corvano/edits/classes.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Checks the change lists that setting up classes produces, using shows built in memory. A test
// fills a ClassesShow with published classes, entries, categories and tables, takes a ShowState
// from it and passes that to a prepare function, which returns Changes or refuses with a message.
// The changes are read by position, so their order is part of what is tested: a class comes
// directly before its own start list. Preparing leaves the state as it was, so a test that needs
// the outcome feeds the changes back with then or apply_changes. Start lists are compared as sets
// of entry ids where the drawn order does not matter.
std::set<std::uint64_t> entry_set(const std::vector<Start>& starts) {
  const auto entries = entries_of(starts);
  return {entries.begin(), entries.end()};
}

TEST(ClassesSetUp, SingleClassesTakeThePublishedValues) {
  ClassesShow show;
  PublishedClass& jumping = show.published(12, "12", "CS", "2024-05-02");
  jumping.scoring_table = 7;
  jumping.scoring_text = "A mit Stechen";
  PublishedClass& dressage = show.published(13, "13", "CD");
  // The programme is reached in two steps: class 13 names category 4, and category 4 names
  // programme 31, which the class set up below must carry.
  dressage.category_id = 4;
  show.category(4, 31);
  show.published(14, "14", "cc");  // small letters: not combined
  show.entry(101, 12, 1);
  // An entry on the waiting list gets no start, so of 101, 102 and 103 only 101 and 103 are
  // expected in the list.
  show.entry(102, 12, 2).waiting_list = true;
  show.entry(103, 12, 3);
  const ShowState state = show.state();

  const Changes changes = prepare_set_up_class(state, 12, 0);
  ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ClassSet", "StartsSet"}));
  const Class& cls = set_class_of(changes[0]);
  EXPECT_EQ(cls.id, "12");
  EXPECT_EQ(cls.number, "12");
  EXPECT_EQ(cls.date, "2024-05-02");
  EXPECT_EQ(cls.scoring_table, 7u);
  EXPECT_EQ(cls.scoring_text, "A mit Stechen");
  EXPECT_EQ(cls.status, ClassStatus::Planned);
  // A single class neither lists phases nor is a phase of another class, and without a team size
  // it has no teams.
  EXPECT_TRUE(cls.phases.empty() && !cls.phase && cls.teams.empty());
  const StartsSet& starts = starts_of(changes[1]);
  EXPECT_EQ(starts.class_id, "12");
  EXPECT_EQ(entry_set(starts.starts), (std::set<std::uint64_t>{101, 103}));
  // Setting up gives the entries their places but no start numbers. The flags and next_numbers of
  // the list begin empty as well.
  for (const Start& start : starts.starts) EXPECT_FALSE(start.start_number);
  EXPECT_FALSE(starts.seen || starts.numbered || !starts.next_numbers.empty());

  EXPECT_EQ(set_class_of(prepare_set_up_class(state, 13, 0)[0]).programme, 31u);
  // With "cc" in small letters the class stays single, giving one ClassSet instead of a parent
  // with phases. It has no entries, yet its StartsSet still comes, with an empty list.
  const Changes small = prepare_set_up_class(state, 14, 0);
  EXPECT_EQ(kinds_of(small), (std::vector<std::string>{"ClassSet", "StartsSet"}));
  EXPECT_TRUE(starts_of(small[1]).starts.empty());
}

// Runs the same set-up twice, with and without table 14 in the show, because the jumping phase
// depends on it while the other phases must come out alike.
TEST(ClassesSetUp, EventingWithoutListedPhasesGetsThreeSharingOneStartList) {
  for (const bool has_table_14 : {true, false}) {
    ClassesShow show;
    PublishedClass& eventing = show.published(20, "20", "CC");
    eventing.scoring_table = 35;
    // Neither "xx" nor the number 5 names a phase, so the record counts as listing none and the
    // three default phases are used.
    eventing.record = nlohmann::json{{"kombipruefung_disziplinen", {"xx", 5}}};
    eventing.category_id = 2;
    show.category(2, 40);
    // Table 35 is the published class's own table and goes to the cross phase. The jumping phase
    // takes table 14 if the show has it and otherwise has no table.
    show.table(35, "CROSS");
    if (has_table_14) show.table(14, "A");
    for (std::uint64_t id = 1; id <= 4; ++id) show.entry(200 + id, 20, id);
    const ShowState state = show.state();

    const Changes changes = prepare_set_up_class(state, 20, 99);
    // The parent gives one ClassSet and no start list, then each phase gives a ClassSet and a
    // StartsSet: 1 + 3 * 2 = 7 changes. The phase classes are therefore at 1, 3 and 5 and their
    // lists at 2, 4 and 6.
    ASSERT_EQ(kinds_of(changes),
              (std::vector<std::string>{"ClassSet", "ClassSet", "StartsSet", "ClassSet",
                                        "StartsSet", "ClassSet", "StartsSet"}));
    const Class& parent = set_class_of(changes[0]);
    EXPECT_EQ(parent.id, "20");
    EXPECT_EQ(parent.phases, (std::vector<std::string>{"20_cd", "20_cs", "20_cross"}));
    const Class& cd = set_class_of(changes[1]);
    const Class& cs = set_class_of(changes[3]);
    const Class& cross = set_class_of(changes[5]);
    EXPECT_EQ(cd.phase->of, "20");
    EXPECT_EQ(cd.phase->kind, PhaseKind::Dressage);
    // The category's programme 40 goes to the dressage phase; the jumping phase must not get it.
    EXPECT_EQ(cd.programme, 40u);
    EXPECT_FALSE(cd.scoring_table);
    EXPECT_EQ(cs.scoring_table, has_table_14 ? std::optional<std::uint32_t>(14) : std::nullopt);
    EXPECT_FALSE(cs.programme);
    EXPECT_EQ(cross.scoring_table, 35u);
    EXPECT_TRUE(cd.phases.empty() && cs.phases.empty() && cross.phases.empty());
    EXPECT_FALSE(cd.options.driving);
    // The list of the first phase is the reference. The other two must have the same rows, which
    // would fail if the order were drawn anew for each phase.
    const auto& drawn = starts_of(changes[2]).starts;
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_EQ(rows_of(starts_of(changes[4]).starts), rows_of(drawn));
    EXPECT_EQ(starts_of(changes[6]).class_id, "20_cross");
    EXPECT_EQ(rows_of(starts_of(changes[6]).starts), rows_of(drawn));
  }
}

TEST(ClassesSetUp, DrivingPhasesSortedOnceWithDefaultSettings) {
  ClassesShow show;
  PublishedClass& driving = show.published(30, "30", "CA");
  // The listed phases are read without regard to case, repeats and null are dropped, and the rest
  // is put in phase order: "HI", "cd", "hi", null become cd, hi. That makes 1 + 2 * 2 = 5 changes.
  driving.driving_phases = {"HI", "cd", "hi", nullptr};
  PublishedClass& defaults = show.published(31, "31", "CA");
  // An unknown name leaves no usable phase, so class 31 falls back to the default phases cd, ge
  // and hi.
  defaults.driving_phases = {"nothing"};
  PublishedClass& all = show.published(32, "32", "CA");
  all.driving_phases = {"ge", "de", "of", "mt"};
  const ShowState state = show.state();

  const Changes changes = prepare_set_up_class(state, 30, 1);
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_EQ(set_class_of(changes[0]).phases, (std::vector<std::string>{"30_cd", "30_hi"}));
  // Index 3 is the class of the second phase, 30_hi, as the parent is at 0 and 30_cd with its list
  // at 1 and 2. The pointer is read without a check, so a phase without driving settings would
  // break the test here.
  const DrivingSettings& cones = *set_class_of(changes[3]).options.driving;
  EXPECT_EQ(cones.rounds, 1u);
  EXPECT_EQ(cones.cones, ConesKind::a);
  EXPECT_FALSE(cones.obstacles);

  EXPECT_EQ(set_class_of(prepare_set_up_class(state, 31, 1)[0]).phases,
            (std::vector<std::string>{"31_cd", "31_ge", "31_hi"}));

  const Changes four = prepare_set_up_class(state, 32, 1);
  EXPECT_EQ(set_class_of(four[0]).phases,
            (std::vector<std::string>{"32_ge", "32_de", "32_of", "32_mt"}));
  // Phase i, counted from 0, has its class at 2 * i + 1, so 1, 3, 5 and 7 are ge, de, of and mt.
  // Each is checked for a default that belongs to its kind.
  const DrivingSettings& marathon = *set_class_of(four[1]).options.driving;
  EXPECT_EQ(marathon.obstacles, 5u);
  EXPECT_EQ(marathon.factor, dec("0.25"));
  EXPECT_EQ(set_class_of(four[3]).options.driving->time_factor, dec("0.25"));
  EXPECT_EQ(set_class_of(four[5]).options.driving->open, OpenKind::time);
  EXPECT_EQ(set_class_of(four[7]).options.driving->multitest, "B4");
}

TEST(ClassesSetUp, TeamClassKeepsTheDrawnTeamOrder) {
  ClassesShow show;
  // The team size is what makes this a team class. Without it the class would have no teams and
  // the starts no team place.
  show.published(40, "40", "CS").team_size = 2;
  show.team("A", 40);
  show.team("B", 40);
  show.entry(401, 40, 1).team = "A";
  show.entry(402, 40, 2).team = "B";
  show.entry(403, 40, 3).team = "A";
  const ShowState state = show.state();
  const Changes changes = prepare_set_up_class(state, 40, 5);
  const Class& cls = set_class_of(changes[0]);
  // Stops the test if the count is wrong, since the loop below indexes into the teams.
  ASSERT_EQ(cls.teams.size(), 2u);
  // Each start's team place points at its team in the class's teams.
  for (const Start& start : starts_of(changes[1]).starts) {
    // The team place counts from 1, so place 1 is teams[0], hence the minus one. The assertion
    // comes first because the place is an optional that is read on the next line.
    ASSERT_TRUE(start.team_order);
    EXPECT_EQ(cls.teams[*start.team_order - 1], state.entries.at(start.entry).team);
  }
}

// Pairs each refused call with its exact message. failure_of runs the call and hands back the
// message of the refusal.
TEST(ClassesSetUp, Refusals) {
  ClassesShow show;
  show.published(50, "50", "CS");
  show.published(51, "51", "CC");
  show.published(52, "52", "CS").team_size = 3;
  show.published(53, "53", "CS");
  show.set_class(plain_class("50", "50", 50));
  // Class 51 has just one of its phases set up. That is enough for the published class to count as
  // set up, so it cannot be set up a second time.
  show.set_class(plain_class("51_cd", "51", 51));
  const ShowState state = show.state();
  // Some cases also fix which refusal wins. Class 53 has no start list, yet 50 following 53
  // reports that 50 is set up, and 53 following itself reports that, not the missing list.
  struct Case {
    std::function<void()> builder;
    std::string failure;
  } cases[] = {
      {[&] { prepare_set_up_class(state, 9, 0); }, "unknown published class 9"},
      {[&] { prepare_set_up_class(state, 50, 0); }, "class 50 is already set up"},
      {[&] { prepare_set_up_class(state, 51, 0); }, "class 51 is already set up"},
      {[&] { prepare_set_up_following(state, 9, 50); }, "unknown published class 9"},
      {[&] { prepare_set_up_following(state, 50, 53); }, "class 50 is already set up"},
      {[&] { prepare_set_up_following(state, 53, 53); }, "a class does not follow itself"},
      {[&] { prepare_set_up_following(state, 52, 50); }, "team classes: the order is set by teams"},
      {[&] { prepare_set_up_following(state, 53, 52); }, "the class to follow has no start list"},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_of(c.builder), c.failure);
}

TEST(ClassesSetUpFollowing, RidersKeepTheModelsOrder) {
  ClassesShow show;
  show.published(60, "60", "CS");
  show.published(61, "61", "CS");
  // Model 60: riders 1 (horse 11), 2 (horse 12), 3 (guest horse "G").
  show.entry(601, 60, 1, 11);
  show.entry(602, 60, 2, 12);
  show.entry(603, 60, 3).guest_horse = "G";
  show.entry(611, 61, 3).guest_horse = "G";  // matches 603
  show.entry(612, 61, 2, 99);                // other horse: no match
  show.entry(613, 61, 1, 11);                // matches 601
  show.entry(614, 61, 4).waiting_list = true;
  // The model's start order is rider 2, rider 3, rider 1, which differs from the order of the ids,
  // so a list merely sorted by id would not pass.
  show.set_class(plain_class("60", "60", 60), {602, 603, 601});
  const ShowState state = show.state();

  const Changes changes = prepare_set_up_following(state, 61, 60);
  ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ClassSet", "StartsSet"}));
  EXPECT_EQ(set_class_of(changes[0]).id, "61");
  // Going through the model: 602 finds no partner because 612 has another horse, 603 gives 611 and
  // 601 gives 613. The unmatched 612 follows at the end, and 614 on the waiting list is left out.
  EXPECT_EQ(entries_of(starts_of(changes[1]).starts), (std::vector<std::uint64_t>{611, 613, 612}));
  // Places count from 1 and run on through the unmatched entries, so the third start has place 3.
  EXPECT_EQ(starts_of(changes[1]).starts[2].order, 3u);
  EXPECT_EQ(first_class_of_published(state, 60), "60");
  // The changes were prepared but not applied, so class 61 has no class in this state yet.
  EXPECT_EQ(first_class_of_published(state, 61), std::nullopt);
}

TEST(ClassesSetUpFollowing, SeveralModelClassesGiveLetteredClasses) {
  ClassesShow show;
  show.published(70, "70", "CS");
  show.published(71, "71", "CS");
  show.entry(701, 70, 1);
  show.entry(702, 70, 2);
  show.entry(711, 71, 1);
  show.entry(712, 71, 2);
  show.entry(713, 71, 3);
  // The shorter number gives the a class, whatever the ids.
  show.set_class(plain_class("70a", "70 II", 70), {701});
  show.set_class(plain_class("70b", "70", 70), {702});
  const ShowState state = show.state();
  const Changes changes = prepare_set_up_following(state, 71, 70);
  // Two model classes give two classes, each a ClassSet followed by its StartsSet.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(set_class_of(changes[0]).id, "71a");
  EXPECT_EQ(set_class_of(changes[0]).number, "71a");
  // The a class follows the model class numbered "70", whose only rider is 2, so it gets 712
  // alone.
  EXPECT_EQ(entries_of(starts_of(changes[1]).starts), (std::vector<std::uint64_t>{712}));
  EXPECT_EQ(set_class_of(changes[2]).id, "71b");
  // The b class follows "70 II" and gets rider 1 with 711. Rider 3 rode in neither model class,
  // and 713 is added to the end of this last class, so no entry is lost or doubled.
  EXPECT_EQ(entries_of(starts_of(changes[3]).starts), (std::vector<std::uint64_t>{711, 713}));
}

TEST(ClassesSetUpFollowing, MoreThanTwentySixModelClassesAreRefused) {
  ClassesShow show;
  show.published(80, "80", "CS");
  show.published(81, "81", "CS");
  // One class more than there are letters from a to z, which the classes that follow are named
  // with.
  for (int i = 0; i < 27; ++i) {
    show.set_class(plain_class("80-" + std::to_string(i), "80." + std::to_string(i), 80));
  }
  const ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { prepare_set_up_following(state, 81, 80); }),
            "the class to follow is set up as 27 classes: at most 26 can be followed");
}

TEST(ClassesPresentation, ComesFirstWithTheFirstPhasesStartList) {
  ClassesShow show;
  show.published(90, "90", "CA");
  show.published(91, "91", "CC");
  show.entry(901, 90, 1);
  show.entry(902, 90, 2);
  const ShowState base = show.state();
  // The set-up changes go into a copy of the show. Both calls are prepared from the same base
  // state, which works because classes 90 and 91 do not touch each other.
  ClassesShow with_classes = show;
  for (const Change& change : prepare_set_up_class(base, 90, 3)) with_classes.then(change);
  for (const Change& change : prepare_set_up_class(base, 91, 3)) with_classes.then(change);
  // Belongs to the driving class 90 but has no phases, so it must be refused. Its number L differs
  // from its id "lone" to show that the message uses the number.
  with_classes.set_class(plain_class("lone", "L", 90));
  const ShowState state = with_classes.state();

  const Changes changes = prepare_add_presentation(state, "90");
  // The presentation and its start list come first, then the parent again with the longer list of
  // phases.
  ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ClassSet", "StartsSet", "ClassSet"}));
  const Class& presentation = set_class_of(changes[0]);
  EXPECT_EQ(presentation.id, "90_pr");
  EXPECT_EQ(presentation.number, "90");
  EXPECT_EQ(presentation.phase->kind, PhaseKind::Presentation);
  EXPECT_FALSE(presentation.options.driving || presentation.programme);
  // The presentation takes over the rows of 90_cd, the first phase, instead of drawing an order of
  // its own.
  EXPECT_EQ(rows_of(starts_of(changes[1]).starts), rows_of(state.start_lists.at("90_cd")));
  EXPECT_EQ(set_class_of(changes[2]).phases,
            (std::vector<std::string>{"90_pr", "90_cd", "90_ge", "90_hi"}));

  // Applies the changes to a copy so that state stays without a presentation for the refusals that
  // follow. apply_changes returns messages, and an empty result means that nothing was rejected.
  ShowState after = state;
  EXPECT_TRUE(apply_changes(after, changes).empty());
  EXPECT_EQ(failure_of([&] { prepare_add_presentation(after, "90"); }),
            "class 90 has a presentation");
  EXPECT_EQ(failure_of([&] { prepare_add_presentation(state, "91"); }),
            "class 91 is not a driving class made of phases");
  EXPECT_EQ(failure_of([&] { prepare_add_presentation(state, "lone"); }),
            "class L is not a driving class made of phases");
  EXPECT_EQ(failure_of([&] { prepare_add_presentation(state, "nope"); }), "unknown class nope");
  // The class now has a presentation and is final too. The message about being final shows that
  // this is checked before the presentation is looked for.
  apply_changes(after, {show::finalisation_change(after, "90")});
  EXPECT_EQ(failure_of([&] { prepare_add_presentation(after, "90"); }),
            "class 90 is final; reopen it first");
}

}  // namespace
}  // namespace corvano::edits
