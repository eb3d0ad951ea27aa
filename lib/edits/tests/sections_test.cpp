// Section plans, proposals, applying a division and joining it back, and the
// section arithmetic.

#include "corvano/edits/sections.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "corvano/edits/start_order_steps.hpp"
#include "corvano/edits/undo.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Published class 123 (number 5) set up as class 123 with entries 1–6 of
// riders A (1, 3), B (2, 6), C (4) and D (5), start numbers 11–16, and two
// assignments of the class.
ShowLog divided_show() {
  ShowLog show;
  show.published(123, "5");
  show.person(101, "Ann", "A").club = "Bern";
  show.person(102, "Ben", "B").club = " bern ";
  show.person(103, "Cil", "C").club = "Thun";
  show.person(104, "Dan", "D");
  const std::uint64_t riders[] = {101, 102, 101, 103, 104, 102};
  for (std::uint64_t i = 1; i <= 6; ++i) show.entry(i, 123, riders[i - 1]);
  show.cls("123", "5", 123).sponsor = "Bank";
  show.starts("123", {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}});
  show.assignment("as1", "123", 900);
  show.assignment("as2", "123", 901);
  return show;
}

// Gives out n1, n2 and so on. The counter sits behind a shared pointer, so copies of the returned
// function go on with the same count, while a new call of counting_ids starts again at n1.
AssignmentIdMaker counting_ids() {
  auto counter = std::make_shared<int>(0);
  return [counter] { return "n" + std::to_string(++*counter); };
}

TEST(Sections, PlanOfAClass) {
  ShowLog show = divided_show();
  show.horse(50, "Registered");
  show.entry(7, 123, 105, 50).guest_horse = "Guest";
  show.entry(8, 123, 106).rider_on_entry = RiderOnEntry{"Eva", "Named", "Biel", "RV"};
  show.entry(9, 123, 107).comment = " [12 Zeichen entfernt] ";
  // Entries 4, 5 and 6 are not in this list, so riders C and D are not in the plan. Riders come in
  // the order of their first start: 101 with entries 1 and 3, 102 with entry 2, then the riders of
  // 7, 8 and 9. Entry 3 joins its rider at the front although its start comes last.
  show.starts("123", {{1, 11},
                      {2, 12},
                      {7, std::nullopt},
                      {8, std::nullopt},
                      {9, std::nullopt},
                      {3, 13},
                      {4040, 1}});
  const sections::Plan plan = plan_sections(show.state(), 123);
  EXPECT_EQ(plan.number, "5");
  EXPECT_EQ(plan.sections, (std::vector<std::string>{"123"}));
  EXPECT_FALSE(plan.locked);
  ASSERT_EQ(plan.riders.size(), 5u);  // entry 4040 is not in the show
  EXPECT_EQ(plan.riders[0].name, "Ann A");
  EXPECT_EQ(plan.riders[0].horses.size(), 2u);
  // Entry 7 has both a registered horse and a guest name; the guest name is the one shown.
  EXPECT_EQ(plan.riders[2].horses[0].horse, "Guest");
  EXPECT_EQ(plan.riders[3].name, "Eva Named");
  EXPECT_EQ(plan.riders[3].town, "Biel");
  // The comment is nothing but a removal marker with blanks round it, and the plan shows that as
  // no comment.
  EXPECT_EQ(plan.riders[4].horses[0].comment, "");

  const nlohmann::json json = base::json::to_value(plan);
  // Reading with at() throws on a missing key, so these checks ask for the key to be present with
  // a null value, not left out.
  EXPECT_TRUE(json.at("locked").is_null());
  EXPECT_TRUE(json.at("riders")[0].at("horses")[0].at("pony").is_null());
  EXPECT_EQ(json.at("riders")[0].at("horses")[0].at("start_number"), 11);

  EXPECT_EQ(failure_of([&] { plan_sections(show.state(), 1); }), "unknown published class 1");
  // Published but without a class of its own. This refusal names the number 6, whereas the one for
  // an unknown published class names the id it was given.
  show.published(124, "6");
  EXPECT_EQ(failure_of([&] { plan_sections(show.state(), 124); }), "class 6 is not set up");
}

// A text is emptied only if, apart from blanks at its ends, it is exactly the marker with at least
// one digit and nothing but digits for the count. Any other text comes back unchanged, blanks
// included, as " keep " shows.
TEST(Sections, VisibleNoteText) {
  EXPECT_EQ(visible_note_text("[12 Zeichen entfernt]"), "");
  EXPECT_EQ(visible_note_text("  [12 Zeichen entfernt] "), "");
  EXPECT_EQ(visible_note_text("[ Zeichen entfernt]"), "[ Zeichen entfernt]");
  EXPECT_EQ(visible_note_text("[1a Zeichen entfernt]"), "[1a Zeichen entfernt]");
  EXPECT_EQ(visible_note_text(" keep "), " keep ");
}

TEST(Sections, Locks) {
  {
    ShowLog show;
    show.published(7, "1", "CS", 3);
    // The class is final as well, so the expected "teams" also fixes the order of the checks:
    // teams are looked at before the final status.
    show.cls("7", "1", 7).status = ClassStatus::Final;
    EXPECT_EQ(plan_sections(show.state(), 7).locked->why, "teams");
  }
  {
    ShowLog show = divided_show();
    // One phase class under published class 123 is enough to lock it. Class 123 is made final too,
    // and the reason given is still "phases", so that check comes before the final one.
    show.cls("123_cd", "5x", 123).phase = Phase{"other", PhaseKind::Dressage};
    show.finalise("123");
    EXPECT_EQ(plan_sections(show.state(), 123).locked->why, "phases");
  }
  {
    ShowLog show = divided_show();
    show.finalise("123");
    const ShowState state = show.state();
    const sections::Plan plan = plan_sections(state, 123);
    EXPECT_EQ(plan.locked->why, "final");
    EXPECT_EQ(plan.locked->class_number, "5");
    // The lock comes before the count of sections.
    EXPECT_EQ(failure_of([&] { apply_section_plan(state, 123, {}, 0, counting_ids()); }),
              "class 5 is final");
  }
  {
    ShowLog show = divided_show();
    show.result("123", 1);
    // The empty division fits none of the four riders, yet the refusal is about the results: they
    // are checked before the shape of the division.
    EXPECT_EQ(failure_of([&] { apply_section_plan(show.state(), 123, {}, 2, counting_ids()); }),
              "class 5 has results");
  }
}

TEST(Sections, DivideIntoTwoAndJoinBack) {
  const ShowState state = divided_show().state();
  // One inner list for each rider in plan order, one number for each of the rider's horses. Rider
  // B is divided: entry 2 goes to section 0 and entry 6 to section 1. So 123a gets entries 1, 2
  // and 3, and 123b gets 4, 5 and 6.
  const SectionNumbers division{{0, 0}, {0, 1}, {1}, {1}};
  const Changes divide = apply_section_plan(state, 123, division, 2, counting_ids());
  // The order matters when the changes are applied one after the other: the new sections are
  // complete before anything is removed, and the old assignments go before the class they point
  // to.
  EXPECT_EQ(change_texts(divide),
            (std::vector<std::string>{
                "ClassSet 123a", "StartsSet 123a", "AssignmentSet 123a", "AssignmentSet 123a",
                "ClassSet 123b", "StartsSet 123b", "AssignmentSet 123b", "AssignmentSet 123b",
                "AssignmentRemoved as1", "AssignmentRemoved as2", "ClassRemoved 123"}));
  EXPECT_EQ(class_in(divide, "123b").number, "5b");
  EXPECT_EQ(class_in(divide, "123b").sponsor, "Bank");
  // The texts read entry/order#start number. Orders begin at 1 again in each section, while the
  // start numbers stay with their entries: entry 4 becomes the first of 123b and keeps 14.
  EXPECT_EQ(start_texts(starts_in(divide, "123a")),
            (std::vector<std::string>{"1/1#11", "2/2#12", "3/3#13"}));
  EXPECT_EQ(start_texts(starts_in(divide, "123b")),
            (std::vector<std::string>{"4/1#14", "5/2#15", "6/3#16"}));
  const ShowState divided = applied(state, divide);
  // Two assignments for each of the two sections; as1 and as2 are gone.
  EXPECT_EQ(divided.assignments.size(), 4u);

  // The stored division again: nothing to change.
  EXPECT_TRUE(apply_section_plan(divided, 123, division, 2, counting_ids()).empty());
  // A section's number edited meanwhile goes back.
  Class renamed = divided.classes.at("123a");
  renamed.number = "X";
  const Changes back = apply_section_plan(applied(divided, {ClassSet{renamed, std::nullopt}}), 123,
                                          division, 2, counting_ids());
  EXPECT_EQ(class_in(back, "123a").number, "5a");

  // One section joins them: class 123 from a copy of 123a, with its
  // assignments, and both sections removed with theirs.
  const Changes join =
      apply_section_plan(divided, 123, {{0, 0}, {0, 0}, {0}, {0}}, 1, counting_ids());
  // The removed ids n1 to n4 are the ones counting_ids gave out during the division, two for each
  // section.
  EXPECT_EQ(change_texts(join),
            (std::vector<std::string>{
                "ClassSet 123", "StartsSet 123", "AssignmentSet 123", "AssignmentSet 123",
                "AssignmentRemoved n1", "AssignmentRemoved n2", "ClassRemoved 123a",
                "AssignmentRemoved n3", "AssignmentRemoved n4", "ClassRemoved 123b"}));
  EXPECT_EQ(class_in(join, "123").number, "5");
  // The joined list is neither section a followed by section b nor the order from before the
  // division. The first horse of each rider comes first, in rider order (1, 2, 4, 5), then the
  // second horses (3, 6), each with its old start number.
  EXPECT_EQ(start_texts(starts_in(join, "123")),
            (std::vector<std::string>{"1/1#11", "2/2#12", "4/3#14", "5/4#15", "3/5#13", "6/6#16"}));
  const ShowState joined = applied(divided, join);
  EXPECT_EQ(joined.classes.size(), 1u);
  for (const auto& [id, assignment] : joined.assignments) EXPECT_EQ(assignment.class_id, "123");
}

TEST(Sections, OneSectionOnAClassNeverDivided) {
  const ShowState state = divided_show().state();
  const Changes changes =
      apply_section_plan(state, 123, {{0, 0}, {0, 0}, {0}, {0}}, 1, counting_ids());
  // With no sections to join, nothing is removed and the assignments are left alone; only the
  // class and its start list are set.
  EXPECT_EQ(change_texts(changes), (std::vector<std::string>{"ClassSet 123", "StartsSet 123"}));
}

TEST(Sections, DivisionChecks) {
  ShowLog show = divided_show();
  // A snapshot of the show as it is here. Class 200 is added to the show further down and is not
  // in it, which is why the last check asks for show.state() again.
  const ShowState state = show.state();
  // Leaving out the last argument passes a null pointer, and then there is no list of shown
  // entries to compare with. An accepted division gives an empty text.
  const auto refusal = [&](const SectionNumbers& division, std::uint64_t parts,
                           const SectionNumbers* seen = nullptr) {
    return failure_of(
        [&] { apply_section_plan(state, 123, division, parts, counting_ids(), seen); });
  };
  // Sections are lettered from a, so 26 is the most that single letters can name and 27 is the
  // first count refused.
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1}}, 27), "27 sections?");
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1}}, 0), "0 sections?");
  // Three sections are asked for but the division uses only 0 and 1, so the third would be empty.
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1}}, 3), "a section without riders");
  // Three ways to misfit, all with one message: a second number for rider D's only horse, a rider
  // left out, and section 2 where two sections allow only 0 and 1.
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1, 0}}, 2), "each horse goes in one of the sections");
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}}, 2), "each horse goes in one of the sections");
  EXPECT_EQ(refusal({{0, 0}, {0, 2}, {1}, {1}}, 2), "each horse goes in one of the sections");

  // The riders the page showed, by entry id: the same counts with other
  // horse lines are a stale plan.
  const SectionNumbers seen_now = plan_entry_ids(plan_sections(state, 123));
  EXPECT_EQ(seen_now, (SectionNumbers{{1, 3}, {2, 6}, {4}, {5}}));
  // Rider B's entries 2 and 6 have changed places. The counts are as before, so only a comparison
  // of the ids in their order can notice that the numbers would now land on the wrong horses.
  const SectionNumbers stale{{1, 3}, {6, 2}, {4}, {5}};
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1}}, 2, &stale),
            "the start lists changed since the sections were shown; look at them again");
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}, {1}}, 2, &seen_now), "");
  // A division shown before a rider came in has another shape too: it is
  // told stale, not misshapen.
  const SectionNumbers before_one_more{{1, 3}, {2, 6}, {4}};
  EXPECT_EQ(refusal({{0, 0}, {0, 1}, {1}}, 2, &before_one_more),
            "the start lists changed since the sections were shown; look at them again");

  // A class that is removed may not be some other class's qualifier.
  show.published(200, "8");
  show.cls("200", "8", 200).options.qualifier = "123";
  EXPECT_EQ(failure_of([&] {
              apply_section_plan(show.state(), 123, {{0, 0}, {0, 1}, {1}, {1}}, 2, counting_ids());
            }),
            "class 8 uses it as its qualifier");
}

// Builds a plan out of horse lines alone. Persons are numbered 1, 2 and so on in list order;
// clubs, towns and the rest stay at their defaults until a test sets them. The reference to the
// new rider is used only before the next emplace_back, which may move the riders.
sections::Plan plan_of(const std::vector<std::vector<sections::Horse>>& riders) {
  sections::Plan plan;
  std::uint64_t person = 0;
  for (const auto& horses : riders) {
    sections::Rider& rider = plan.riders.emplace_back();
    rider.person = ++person;
    rider.horses = horses;
  }
  return plan;
}

// Without arguments this is a horse with neither level nor pony, the case the rules have to place
// somewhere as well.
sections::Horse line(std::optional<std::int64_t> level = std::nullopt,
                     std::optional<std::string> pony = std::nullopt) {
  sections::Horse horse;
  horse.level = level;
  horse.pony = std::move(pony);
  return horse;
}

TEST(Sections, ProposalRules) {
  const sections::Horse h = line();
  // Riders stay whole and in order. Their 2, 1, 3 and 2 horses make 8; cutting after the second
  // rider gives 3 and 5, which is nearer to even than the 6 and 2 after the third.
  EXPECT_EQ(propose_sections(plan_of({{h, h}, {h}, {h, h, h}, {h, h}}), SectionRule::Balanced, 2),
            (SectionNumbers{{0, 0}, {0}, {1, 1, 1}, {1, 1}}));
  EXPECT_EQ(propose_sections(plan_of({{h, h}, {h}}), SectionRule::Balanced, 1),
            (SectionNumbers{{0, 0}, {0}}));

  // This rule goes by horse, so one rider may appear in both sections. Level 1 gets section 0 and
  // level 2 section 1; horses without a level go with the lowest. The third rider's levels 2, 1, 2
  // therefore become 1, 0, 1.
  EXPECT_EQ(
      propose_sections(
          plan_of({{line(), line(1), line(2)}, {line(), line(1)}, {line(2), line(1), line(2)}}),
          SectionRule::Level, 2),
      (SectionNumbers{{0, 0, 1}, {0, 0}, {1, 0, 1}}));

  sections::Plan clubs = plan_of({{h}, {h, h}, {h, h}, {h}});
  clubs.riders[0].club = "RV BERN";
  clubs.riders[1].club = "Thun";
  clubs.riders[2].club = " rv bern ";
  // "RV BERN" and " rv bern " are the same club once case and outer blanks are set aside, so its
  // three horses stay together in section 0. Thun's two horses go to section 1, and the rider
  // without a club joins them because 2 is less than 3.
  EXPECT_EQ(propose_sections(clubs, SectionRule::Club, 2),
            (SectionNumbers{{0}, {1, 1}, {0, 0}, {1}}));
  // Equal loads: the lower section.
  EXPECT_EQ(propose_sections(plan_of({{h}, {h}}), SectionRule::Town, 2),
            (SectionNumbers{{0}, {1}}));
  sections::Plan comments = plan_of({{h}, {h}});
  comments.riders[0].horses[0].comment = "  ";
  comments.riders[0].horses[0].remarks = "late";
  comments.riders[1].horses[0].comment = "Late";
  // A comment of blanks counts as none and the remarks stand in for it. "late" and "Late" then
  // match whatever their case, so both riders form one group and section 1 stays empty.
  EXPECT_EQ(propose_sections(comments, SectionRule::Comment, 2), (SectionNumbers{{0}, {0}}));

  // Here the groups decide how many sections there are, and the count of 0 does no harm. B is
  // found in "AB" (section 0) and C in "C" (section 1). X, which no group contains, and the horse
  // without a pony value go to the last section, 2.
  EXPECT_EQ(propose_sections(plan_of({{line(std::nullopt, "B"), line(std::nullopt, "C")},
                                      {line(std::nullopt, "X"), line()}}),
                             SectionRule::Pony, 0, {"AB", "C", "D"}),
            (SectionNumbers{{0, 1}, {2, 2}}));

  EXPECT_EQ(failure_of([&] { propose_sections(clubs, SectionRule::Balanced, 0); }), "0 sections?");
  EXPECT_EQ(failure_of([&] { propose_sections(clubs, SectionRule::Balanced, 27); }),
            "27 sections?");
  // The count of 2 does not help: with no groups there are no sections under the pony rule, and
  // the message says 0.
  EXPECT_EQ(failure_of([&] { propose_sections(clubs, SectionRule::Pony, 2, {}); }), "0 sections?");
  EXPECT_TRUE(propose_sections(sections::Plan{}, SectionRule::Club, 2).empty());
  // Rule names must match exactly; the spelling of the enumerator, with its capital, is not
  // accepted.
  EXPECT_EQ(failure_of([] { section_rule_of("Club"); }), "no rule called Club");
}

TEST(Sections, Arithmetic) {
  EXPECT_EQ(read_section_numbers(nlohmann::json::parse("[[0, 1], [1]]")),
            (SectionNumbers{{0, 1}, {1}}));
  // A rider with an empty list is kept as a rider without horses, which differs from a division
  // without riders on the next line.
  EXPECT_EQ(read_section_numbers(nlohmann::json::parse("[[]]")), (SectionNumbers{{}}));
  EXPECT_TRUE(read_section_numbers(nlohmann::json::parse("[]")).empty());
  // Only whole, non-negative JSON integers pass. The parser reads 1.0 as a floating-point number,
  // so it is refused although its value is whole, and "1" is refused as a string.
  for (const char* text : {"[[0, -1]]", "[[0, 1.5]]", "[[1.0]]", "[[\"1\"]]", "[[null]]"}) {
    EXPECT_EQ(failure_of([&] { read_section_numbers(nlohmann::json::parse(text)); }),
              "a section is a number")
        << text;
  }
  // An element that is not a list gets a message of its own, even when a proper list comes before
  // it.
  for (const char* text : {"[0]", "[[0], 2]"}) {
    EXPECT_EQ(failure_of([&] { read_section_numbers(nlohmann::json::parse(text)); }),
              "a rider's horses' sections")
        << text;
  }

  const sections::Plan plan = plan_of({{line(1), line(1), line(1), line(1)},
                                       {line(2), line(2), line(2), line(2)},
                                       {line(3), line(3)}});
  using Pairs = std::vector<std::pair<std::optional<std::int64_t>, std::uint64_t>>;
  // Levels 1, 2 and 3 have 4, 4 and 2 horses, 10 in all. Each level stays whole and the sections
  // follow the order of the levels: cutting after level 1 gives 4 and 6, cutting after level 2
  // would give 8 and 2.
  EXPECT_EQ(level_section_indices({1, 2, 3}, plan.riders, 2, 10), (Pairs{{1, 0}, {2, 1}, {3, 1}}));
  // With a total of 0 there is no share to work out, and the one level must still get section 0.
  EXPECT_EQ(level_section_indices({std::nullopt}, {}, 2, 0), (Pairs{{std::nullopt, 0}}));

  EXPECT_EQ(section_letters(0, 3, "12", "Kür "),
            (std::vector<std::pair<std::string, std::string>>{
                {"12a", "Kür a"}, {"12b", "Kür b"}, {"12c", "Kür c"}}));
  // Upper case has to reach beyond ASCII: ü becomes Ü, and the blanks at the ends are dropped.
  EXPECT_EQ(normalised_groups({{" Zürich ", "bern"}}),
            (std::vector<std::vector<std::string>>{{"ZÜRICH", "BERN"}}));
  using Optional = std::vector<std::vector<std::optional<std::uint64_t>>>;
  // A rider's section is repeated for each of the four horses, and an unset one stays unset for
  // each. The third rider has no section in the list and so gets no row.
  EXPECT_EQ(sections_per_horse(plan.riders, {1, std::nullopt}),
            (Optional{{1, 1, 1, 1}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
}

TEST(StartOrderSteps, ArgumentReadersAndShowSteps) {
  // The ids keep the order in which they were given, since here the order is the information.
  EXPECT_EQ(entry_ids_argument(nlohmann::json::parse("[3, 1, 2]")),
            (std::vector<std::uint64_t>{3, 1, 2}));
  EXPECT_TRUE(entry_ids_argument(nlohmann::json::parse("[]")).empty());
  // One bad element refuses the whole list; the good ids before it are not used.
  for (const char* text : {"[1, \"2\"]", "[1.5]", "[-1]"}) {
    EXPECT_EQ(failure_of([&] { entry_ids_argument(nlohmann::json::parse(text)); }),
              "an entry is a number");
  }
  EXPECT_EQ(failure_of([] { published_ids_argument(nlohmann::json::parse("[7, null]")); }),
            "published: numbers");

  ShowLog show;
  show.published(123, "5");
  show.person(101, "Ann", "A");
  show.person(103, "Cil", "C");
  show.entry(1, 123, 101).team = "T";
  {
    Entry& waiting = show.entry(2, 123, 101);
    waiting.team = "T";
    waiting.waiting_list = true;
  }
  {
    Entry& out = show.entry(3, 123, 101);
    out.team = "T";
    out.status = EntryStatus::NotStarting;
  }
  show.entry(4, 123, 101).team = "T";
  show.entry(5, 123, 101).team = "U";
  show.cls("123", "5", 123);
  // Entry 2 on the waiting list and entry 3 already not starting are left.
  const auto edits = team_status_changes(show.state(), "T", EntryStatus::NotStarting);
  // The assertion stops the test if the size is wrong, so the uses of edits[1] below cannot reach
  // past the end. The two edits are for entries 1 and 4; entry 5 belongs to team U.
  ASSERT_EQ(change_texts(edits), (std::vector<std::string>{"EntryEdited", "EntryEdited"}));
  EXPECT_EQ(std::get<EntryEdited>(edits[1]).entry, 4u);
  EXPECT_EQ(std::get<EntryEdited>(edits[1]).edit.status, EntryStatus::NotStarting);
  // The edit carries the status and leaves the comment unset.
  EXPECT_FALSE(std::get<EntryEdited>(edits[1]).edit.comment.has_value());
  show.result("123", 2);
  EXPECT_EQ(change_texts(removals_with_entry(show.state(), 2)),
            (std::vector<std::string>{"ResultRemoved"}));
  EXPECT_TRUE(removals_with_entry(show.state(), 1).empty());
  // An unknown published class gives an empty selection here, whereas plan_sections refuses it.
  EXPECT_TRUE(collect_matching_classes(show.state(), 999).empty());
  // Id 555 belongs to nobody and is passed over without a failure.
  EXPECT_EQ(persons_of_ids(show.state(), {101, 555, 103}).size(), 2u);
}

}  // namespace
}  // namespace corvano::edits
