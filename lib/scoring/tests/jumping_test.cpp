/*
 * Checks the ranking of single starters, from the helpers that sum fields and compare rows up to
 * complete result lists. Most tests build a table and entries, run jumping_results and compare the
 * rendered lines in order. A line holds the id, the place or a dash, the index of the block the
 * starter is shown on after the @, then the value and, after a t, the time. Blocks are stored
 * latest first, so @0 is the last round or jump-off and higher numbers are earlier ones. Two tests
 * work on generated starters instead: one compares with a plain sort, the other compares two runs
 * with each other.
 */
#include "corvano/scoring/jumping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <tuple>

#include "jumping/rows.hpp"
#include "jumping_fixture.hpp"

namespace corvano::scoring {
namespace {

using testing::dec;
using testing::definition;
using testing::entry;
using testing::Fields;
using testing::render;
using testing::round_block;
using testing::values;
using Lines = std::vector<std::string>;

// One round on penalties and time.
const std::string kOneRound = definition({round_block("initial_1")});
// One round and one jump-off.
const std::string kOneJumpOff = definition({round_block("stechen_1"), round_block("initial_1")});
// Two phases or rounds, the second first.
const std::string kTwoRoundsDefinition =
    definition({round_block("initial_2"), round_block("initial_1")});

// One complete ranking run. The expected lines are compared as a list, so their order counts as
// much as their text, and a starter who must not appear is tested by having no line.
struct Scenario {
  const char* title;
  JumpingTable table;
  std::vector<JumpingEntry> entries;
  JumpingOptions options;
  Lines expected;
};

// Uses EXPECT and not ASSERT, so a failing scenario does not keep the later ones in a loop from
// running; the title tells them apart.
void check(const Scenario& s) {
  EXPECT_EQ(render(jumping_results(s.table, s.entries, s.options)), s.expected) << s.title;
}

TEST(JumpingBlocks, SumsAndReachedBlocks) {
  const auto v = values({{"strafpunkte_initial_1", "4"},
                         {"zeit_initial_1", "61.239"},
                         {"zeit_initial_2", "3"},
                         {"zeit_x", "-1.239"}});
  // A field without a value adds nothing, so the sum stays 4.
  EXPECT_EQ(sum_penalty_fields({"strafpunkte_initial_1", "strafpunkte_initial_2"}, v), dec("4"));
  // 61.239 + 3 = 64.239 is cut to 64.23, not rounded to 64.24. Comparing the text also pins the
  // number of digits kept.
  EXPECT_EQ(sum_time_fields({"zeit_initial_1", "zeit_initial_2"}, v).to_string(), "64.23");
  // Cutting goes toward zero: -1.239 becomes -1.23, where rounding down would give -1.24.
  EXPECT_EQ(sum_time_fields({"zeit_x"}, v).to_string(), "-1.23");
  EXPECT_EQ(sum_penalty_fields({}, v), dec("0"));

  const JumpingBlock jump_off{
      {"strafpunkte_stechen_1", "zeit_stechen_1"}, {"zeit_stechen_1"}, {"strafpunkte_stechen_1"}};
  // The block needs both its fields. Penalties of 0 count as present, but the missing time keeps
  // the block from being reached.
  EXPECT_FALSE(block_reached(jump_off, values({{"strafpunkte_stechen_1", "0"}})));
  // With prog set the time is not needed: penalties alone reach the block, a time alone does not.
  JumpingBlock prog{{"zeit_initial_1", "strafpunkte_initial_1"}, {"zeit_initial_1"}, {}, true};
  EXPECT_TRUE(block_reached(prog, values({{"strafpunkte_initial_1", "0"}})));
  EXPECT_FALSE(block_reached(prog, values({{"zeit_initial_1", "50"}})));
  // Once the time is the only defined field, a prog block has nothing left that it needs, so even
  // a starter without values reaches it. An empty block behaves the same way.
  prog.definierte_felder = {"zeit_initial_1"};
  EXPECT_TRUE(block_reached(prog, {}));
  EXPECT_TRUE(block_reached(JumpingBlock{}, {}));

  // A time-only block is valued by its time.
  EXPECT_EQ(block_value(JumpingBlock{{}, {"zeit_initial_1"}, {}}, v).to_string(), "61.23");
  // As soon as the block names a penalty field, its value is the 4 penalties and the 61.23 seconds
  // no longer stand in for it.
  EXPECT_EQ(block_value(JumpingBlock{{}, {"zeit_initial_1"}, {"strafpunkte_initial_1"}}, v),
            dec("4"));

  // The first two counts come from the table code alone, as no definition is passed. In the third
  // the definition has two initial rounds and no stechen field, which gives 0.
  EXPECT_EQ(jump_off_count(testing::table("PUIS")), 4u);
  EXPECT_EQ(jump_off_count(testing::table("AZ2RUSAZ2")), 1u);
  EXPECT_EQ(jump_off_count(testing::table("A", kTwoRoundsDefinition)), 0u);
  // Every block names a jump-off field: the last still counts as the round.
  EXPECT_EQ(jump_off_count(testing::table(
                "A", definition({round_block("stechen_2"), round_block("stechen_1")}))),
            1u);
}

TEST(JumpingRows, CompareByReachedBlockValueAndTime) {
  const JumpingTable table = testing::table("A", kTwoRoundsDefinition);
  // Builds a row by hand with just the three fields the comparison is tested on. The base is an
  // index into table.blocks, so 0 means the later round. A negative result puts the first row
  // ahead.
  const auto row = [](std::size_t base, const char* value, const char* time) {
    jumping::JumpingRow r;
    r.base = base;
    r.base_value = dec(value);
    r.base_time = dec(time);
    return r;
  };
  using jumping::compare_jumping_rows;
  // A later round first whatever the values.
  EXPECT_TRUE(compare_jumping_rows(table, row(0, "12", "80"), row(1, "0", "50")) < 0);
  // A time of 0 sorts behind 64.37 although it is the smaller number. Two zero times tie, even
  // when one is written 0.00.
  EXPECT_TRUE(compare_jumping_rows(table, row(1, "0", "64.37"), row(1, "0", "0")) < 0);
  EXPECT_TRUE(compare_jumping_rows(table, row(1, "0", "0"), row(1, "0", "0.00")) == 0);
  // Penalties come before time: 4 in 50 seconds ranks behind 0 in 70 seconds.
  EXPECT_TRUE(compare_jumping_rows(table, row(1, "4", "50"), row(1, "0", "70")) > 0);

  JumpingTable prog = table;
  // The change goes to block 1 because both rows have base 1; a flag on block 0 would not touch
  // them. Higher values now come first, so 12 beats 8 despite the slower time.
  prog.blocks[1].prog = true;
  EXPECT_TRUE(compare_jumping_rows(prog, row(1, "12", "70"), row(1, "8", "50")) < 0);
  JumpingTable no_time = table;
  // Without time fields the block ignores the times, so 70 and 50 seconds tie on equal penalties.
  no_time.blocks[1].zeit.clear();
  EXPECT_TRUE(compare_jumping_rows(no_time, row(1, "4", "70"), row(1, "4", "50")) == 0);
}

TEST(JumpingResults, SingleRoundCutsTimesToHundredths) {
  // B and C both become 75.12 once cut, so they share place 2 and are listed by name, Anna before
  // Zoe. The place after a tie skips ahead, which gives E place 4. A is faster than B, C and D's
  // group but has 4 penalties and comes last of those placed.
  check({"single round",
         testing::table("A", kOneRound),
         {
             entry("A", {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "70"}}),
             entry("B", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "75.129"}}, kNoReason,
                   0, "Zoe"),
             entry("C", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "75.121"}}, kNoReason,
                   0, "Anna"),
             // No time: the round is not finished, and without a reason the
             // starter is not shown.
             entry("D", {{"strafpunkte_initial_1", "0"}}),
             // A time of 0 comes after every time of the same value.
             entry("E", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "0"}}),
             entry("F", {}, kReasonEliminated, 1),
             entry("G", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "74.5"}}),
         },
         {},
         {"G 1 @0 0 t74.5", "C 2 @0 0 t75.12", "B 2 @0 0 t75.12", "E 4 @0 0 t0", "A 5 @0 4 t70",
          "F -"}});
}

// Starters of one round drawn at random, with values from a narrow and a
// wide range, penalties counted lower or higher first: the ranking orders
// them as the plain rule does (penalties, then time, a time of 0 after every
// other time of the same penalties, ties by name) and shares a place among
// equal values, for every draw.
TEST(JumpingResults, OneRoundRanksAsPenaltiesThenTimeForEveryDraw) {
  // The second set reaches from a negative value to a million, so signs and very different sizes
  // meet in one ranking. The small sets also force ties.
  const std::vector<std::vector<const char*>> penalty_sets = {{"0", "4", "8", "0.25"},
                                                              {"0", "12.75", "1000000", "-3", "4"}};
  const std::vector<std::vector<const char*>> time_sets = {
      {"0", "55.5", "61.23", "61.2"}, {"0", "0.01", "99999.99", "61.23", "-1"}};
  // The fixed seed makes each run draw the same starters. Taking the raw output modulo the set
  // size keeps this true across standard libraries, whose distributions may differ.
  std::mt19937 draw(20261229);
  // The set choices repeat after 4 rounds, the direction after 3 and the count after 5. As these
  // share no factor, 60 rounds cover each combination and 240 cover it four times with new draws.
  for (int round = 0; round < 240; ++round) {
    const auto& penalties = penalty_sets[round % 2];
    const auto& times = time_sets[(round / 2) % 2];
    const bool higher_first = round % 3 == 0;
    JumpingTable table = testing::table("A", kOneRound);
    table.blocks.front().prog = higher_first;
    // A set pair has at most 5 x 5 = 25 combinations, so the sizes 40 and 300 are certain to
    // contain equal results.
    const std::size_t count = std::vector<std::size_t>{1, 2, 5, 40, 300}[round % 5];
    std::vector<JumpingEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
      char name[16];
      // Zero padding makes text order match index order, as R0010 comes after R0009. The longest
      // name has 5 characters and fits the buffer. The names are unique, so each tie has exactly
      // one correct order.
      std::snprintf(name, sizeof name, "R%04zu", i);
      entries.push_back(entry(std::to_string(i),
                              {{"strafpunkte_initial_1", penalties[draw() % penalties.size()]},
                               {"zeit_initial_1", times[draw() % times.size()]}},
                              kNoReason, 0, name));
    }
    // The plain rule.
    const auto key = [&](const JumpingEntry& e) {
      const Decimal value = e.values.at("strafpunkte_initial_1");
      const Decimal time = e.values.at("zeit_initial_1");
      // Tuples compare from left to right. Negating the value puts higher ones first, and false
      // sorts before true, so a time of 0 falls behind the others: (0, false, 55.5) comes before
      // (0, true, 0). A time of -1 is not zero and sorts first.
      return std::tuple{higher_first ? -value : value, time.is_zero(), time};
    };
    // Holds pointers into entries, which must therefore not grow or move until the lines are
    // built.
    std::vector<const JumpingEntry*> expected;
    for (const JumpingEntry& e : entries) expected.push_back(&e);
    std::ranges::sort(expected, [&](const JumpingEntry* a, const JumpingEntry* b) {
      const auto ka = key(*a);
      const auto kb = key(*b);
      return ka != kb ? ka < kb : a->name < b->name;
    });
    Lines want;
    std::size_t place = 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // A place changes only where the key does, and then jumps to the position in the list: keys
      // a, a, b give the places 1, 1, 3.
      if (i > 0 && key(*expected[i]) != key(*expected[i - 1])) place = i + 1;
      want.push_back(expected[i]->id + " " + std::to_string(place));
    }
    Lines got;
    for (const JumpingResultRow& row : jumping_results(table, entries, {})) {
      // A row without a rank turns into a question mark, so it shows up as a difference instead of
      // reading an empty optional.
      got.push_back(row.id + " " + (row.rank ? std::to_string(*row.rank) : "?"));
    }
    // Stops at the first draw that differs, and the round number is enough to build the same draw
    // again.
    ASSERT_EQ(got, want) << "round " << round;
  }
}

TEST(JumpingResults, JumpOffQualification) {
  const JumpingTable table = testing::table("A", kOneJumpOff);
  const auto round = [](const char* penalties, const char* time) {
    return std::pair{penalties, time};
  };
  // Left-out jump-off arguments stay null and add no field at all. Writing 0 instead would mean a
  // clear jump-off.
  const auto rider = [](const char* id, std::pair<const char*, const char*> first,
                        const char* jo_penalties = nullptr, const char* jo_time = nullptr) {
    JumpingEntry e =
        entry(id, {{"strafpunkte_initial_1", first.first}, {"zeit_initial_1", first.second}});
    if (jo_penalties) e.values["strafpunkte_stechen_1"] = dec(jo_penalties);
    if (jo_time) e.values["zeit_stechen_1"] = dec(jo_time);
    return e;
  };
  JumpingOptions medal;
  medal.medal_jump_offs = true;
  // The outcome depends on who is tied for a place that calls for a jump-off. In the last scenario
  // D has the only clear round and wins on @1, ahead of A and B, who are shown on @0: they rode
  // only for the places behind D. B and A then take 2 and 3 by their jump-off times, and C, tied
  // with them before but without a jump-off, follows in place 4.
  const Scenario scenarios[] = {
      {"three clear rounds ride the jump-off",
       table,
       {rider("A", round("0", "70"), "0", "40.5"), rider("B", round("0", "71"), "4", "38"),
        rider("C", round("0", "72"), "0", "39.999"), rider("D", round("4", "60")),
        // Did not ride the jump-off: after those who did.
        rider("E", round("0", "65"))},
       {},
       {"C 1 @0 0 t39.99", "A 2 @0 0 t40.5", "B 3 @0 4 t38", "E 4 @1 0 t65", "D 5 @1 4 t60"}},
      {"a single clear round wins without jump-off",
       table,
       {rider("A", round("4", "60")), rider("B", round("0", "75")), rider("C", round("4", "62"))},
       {},
       {"B 1 @1 0 t75", "A 2 @1 4 t60", "C 3 @1 4 t62"}},
      {"without medal jump-offs, a tie for second is parted by the time",
       table,
       {rider("A", round("0", "75")), rider("B", round("4", "72")), rider("C", round("4", "70")),
        rider("D", round("8", "60"))},
       {},
       {"A 1 @1 0 t75", "C 2 @1 4 t70", "B 3 @1 4 t72", "D 4 @1 8 t60"}},
      {"with medal jump-offs, the tie for second rides the jump-off",
       table,
       {rider("A", round("0", "75")), rider("B", round("4", "72")), rider("C", round("4", "70")),
        rider("D", round("8", "60"))},
       medal,
       {"A 1 @1 0 t75", "B 2 @1 4 t72", "C 2 @1 4 t70", "D 4 @1 8 t60"}},
      {"equal jump-off penalties are parted by the jump-off time",
       table,
       {rider("A", round("4", "75"), "0", "41"), rider("B", round("4", "72"), "0", "40"),
        rider("C", round("4", "70")), rider("D", round("0", "90"))},
       medal,
       {"D 1 @1 0 t90", "B 2 @0 0 t40", "A 3 @0 0 t41", "C 4 @1 4 t70"}},
  };
  for (const auto& s : scenarios) check(s);
}

TEST(JumpingResults, WinningRoundTakesThirtyPercentAndTheirTies) {
  // 11 entries: the best 4 and everyone tied with the 4th ride the winning
  // round, whose penalties count all three rounds.
  const auto rider = [](const char* id, const char* p1, const char* p2, const char* t2,
                        const char* p3 = nullptr, const char* t3 = nullptr) {
    // The first round has the same time for these riders, so it cannot decide anything between
    // them; from the second round on, the time of that round counts.
    JumpingEntry e = entry(id, {{"strafpunkte_initial_1", p1},
                                {"zeit_initial_1", "80"},
                                {"strafpunkte_initial_2", p2},
                                {"zeit_initial_2", t2}});
    if (p3) e.values["strafpunkte_stechen_1"] = dec(p3);
    if (t3) e.values["zeit_stechen_1"] = dec(t3);
    return e;
  };
  // After two rounds A and B have 0, C has 4 in 41 seconds, and D and E both have 4 in 43 seconds,
  // sharing place 4. 30 percent of 11 is 3.3, taken up to 4. J and K must stay in the list, since
  // they count toward the 11 although they never reach the second round: with 10 entries the share
  // would be 3, and D and E would not qualify. In the winning round B, D and C all total 4 and are
  // parted by 33, 34 and 36 seconds.
  std::vector<JumpingEntry> entries{
      rider("A", "0", "0", "40", "0", "35"),
      rider("B", "0", "0", "42", "4", "33"),
      rider("C", "0", "4", "41", "0", "36"),
      rider("D", "4", "0", "43", "0", "34"),
      rider("E", "4", "0", "43"),
      rider("F", "4", "4", "40"),
      rider("G", "8", "0", "39"),
      rider("H", "8", "4", "40"),
      rider("I", "12", "0", "41"),
      entry("J", {{"strafpunkte_initial_1", "16"}, {"zeit_initial_1", "80"}}),
      entry("K", {}, kReasonEliminated, 1),
  };
  // The table code holds "2RU": only starters of the second round are
  // placeable.
  const Lines expected{"A 1 @0 0 t35",  "B 2 @0 4 t33",      "D 3 @0 4 t34", "C 4 @0 4 t36",
                       "E 5 @1 4 t43",  "G 6 @1 8 t39",      "F 7 @1 8 t40", "H 8 @1 12 t40",
                       "I 9 @1 12 t41", "J 10 @2 16 t80 np", "K -"};
  check({"winning round", testing::table("AZ2RUSAZ2"), entries, {}, expected});

  // Two places given: A and B alone ride it.
  JumpingOptions two;
  // The number of places given replaces the share of 30 percent, so only the first two after the
  // second round qualify.
  two.placed_count = 2;
  // D rode the winning round without qualifying for it: it ranks on its
  // second round, level with E.
  const Lines two_places{"A 1 @0 0 t35",  "B 2 @0 4 t33",      "C 3 @0 4 t36", "D 4 @0 4 t34",
                         "E 4 @1 4 t43",  "G 6 @1 8 t39",      "F 7 @1 8 t40", "H 8 @1 12 t40",
                         "I 9 @1 12 t41", "J 10 @2 16 t80 np", "K -"};
  // C and D are still shown with their winning-round values at @0, but these do not set their
  // places. C ranks on 4 in 41 seconds, and D on 4 in 43, which is E's result too. That is why D
  // and E share place 4 with different times in their lines.
  check({"winning round of two", testing::table("AZ2RUSAZ2"), entries, two, two_places});
}

TEST(JumpingResults, TwoPhaseKinds) {
  const auto rider = [](const char* id, const char* name, const char* p1, const char* t1,
                        std::uint8_t kind = kNoReason, std::uint32_t order = 0) {
    return entry(id, {{"strafpunkte_initial_1", p1}, {"zeit_initial_1", t1}}, kind, order, name);
  };
  // C, D and F have values for the first phase only and a reason, so they stopped in the second. E
  // has no reason and simply did not go on. A and B finished both. The same entries run through
  // each scenario, so only the table changes the outcome.
  std::vector<JumpingEntry> entries{
      entry("A", {{"strafpunkte_initial_1", "0"},
                  {"zeit_initial_1", "30"},
                  {"strafpunkte_initial_2", "0"},
                  {"zeit_initial_2", "25"}}),
      entry("B", {{"strafpunkte_initial_1", "0"},
                  {"zeit_initial_1", "31"},
                  {"strafpunkte_initial_2", "4"},
                  {"zeit_initial_2", "24"}}),
      rider("C", "Cora", "0", "29", kReasonEliminated, 1),
      rider("D", "Dan", "4", "28", kReasonRetired, 2),
      rider("E", "Eve", "8", "30"),
      rider("F", "Fay", "0", "33", kReasonWithdrawn, 3),
  };
  // Where starters are placed behind the second phase they share one place and show no value, as C
  // and F do in kind 1; E then takes place 5. In the two-round table D shares place 3 with C
  // despite 4 penalties in the first round, while F is ranked on its 0 in 33 seconds, ahead of E
  // with 8.
  const Scenario scenarios[] = {
      // Kind 1: a clear first phase with a reason ranks behind the second
      // phase; with penalties it is not placed.
      {"two-phase kind 1",
       testing::table("2PHAC", kTwoRoundsDefinition),
       entries,
       {},
       {"A 1 @0 0 t25", "B 2 @0 4 t24", "C 3 @1", "F 3 @1", "E 5 @1 8 t30", "D -"}},
      // Kind 2: every starter with a reason is listed without a place.
      {"two-phase kind 2",
       testing::table("2PHCAZP", kTwoRoundsDefinition),
       entries,
       {},
       {"A 1 @0 0 t25", "B 2 @0 4 t24", "E 3 @1 8 t30", "C -", "D -", "F -"}},
      // Two rounds: a reason in the second round ranks behind it, except a
      // withdrawal, which ranks in the first round.
      {"two rounds",
       testing::table("A", kTwoRoundsDefinition),
       entries,
       {},
       {"A 1 @0 0 t25", "B 2 @0 4 t24", "C 3 @1", "D 3 @1", "F 5 @1 0 t33", "E 6 @1 8 t30"}},
  };
  for (const auto& s : scenarios) check(s);
}

TEST(JumpingResults, PowerJumpingWithoutTimes) {
  const auto rider = [](const char* id, std::initializer_list<const char*> jump_offs,
                        const char* name = "") {
    JumpingEntry e =
        entry(id, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}}, kNoReason, 0, name);
    int k = 1;
    for (const char* penalties : jump_offs) {
      // The counter numbers the jump-offs from 1 in the order given, so the list length decides
      // how far the rider got. No time is set for them.
      e.values["strafpunkte_stechen_" + std::to_string(k++)] = dec(penalties);
    }
    return e;
  };
  // With four jump-offs, @0 is the fourth and @4 the initial round. Getting further wins: A failed
  // in the fourth, B in the third, C and D in the second. C and D have nothing left to part them
  // and share place 3, in name order. E never left the initial round and is the only one shown
  // with a time.
  check({"power jumping",
         testing::table("PUIS"),
         {rider("A", {"0", "0", "0", "4"}), rider("B", {"0", "0", "4"}),
          rider("D", {"0", "4"}, "Dora"), rider("C", {"0", "4"}, "Carl"),
          entry("E", {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "55"}})},
         {},
         {"A 1 @0 4 t0", "B 2 @1 4 t0", "C 3 @2 4 t0", "D 3 @2 4 t0", "E 5 @4 4 t55"}});
}

TEST(JumpingResults, StoppedStartersShareTheLastPlaceOfTheirRun) {
  const JumpingTable table = testing::table("A", kOneJumpOff);
  const auto clear = [](const char* id, std::uint8_t kind = kNoReason, std::uint32_t order = 0) {
    return entry(id, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "70"}}, kind, order);
  };
  JumpingEntry winner = clear("W");
  winner.values["strafpunkte_stechen_1"] = dec("0");
  winner.values["zeit_stechen_1"] = dec("40");
  const JumpingEntry four = entry("D", {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  // Without a winner ahead of them, the three stopped starters fill places 1 to 3 and all get 3,
  // the last of these. With W in place 1 they get 2, the first place after the winner, and not 4.
  // In both cases D is placed as if each of them had used up a place. Within the group, A with
  // reason order 2 stands before B with order 1, so the reasons do not sort them.
  const Scenario scenarios[] = {
      {"all tied starters stopped",
       table,
       {clear("C", kReasonWithdrawn, 3), clear("A", kReasonRetired, 2),
        clear("B", kReasonEliminated, 1), four},
       {},
       {"A 3 @1", "B 3 @1", "C 3 @1", "D 4 @1 4 t60"}},
      {"behind a jump-off winner they share the next place",
       table,
       {clear("C", kReasonWithdrawn, 3), clear("A", kReasonRetired, 2), winner,
        clear("B", kReasonEliminated, 1), four},
       {},
       {"W 1 @0 0 t40", "A 2 @1", "B 2 @1", "C 2 @1", "D 5 @1 4 t60"}},
  };
  for (const auto& s : scenarios) check(s);
}

TEST(JumpingResults, UnrankedStartersInTheOrderOfTheirReasons) {
  // The reason order comes first: 1 for starters 5, 4 and 2, then 2 for 3 and 7, then 3 for 1.
  // Equal orders go by name. The accented name must land between Abe and Zed; comparing raw bytes
  // would put it after Zed, because its first byte is above the ASCII range. Starter 6 has a time
  // but neither a finished round nor a reason, and gets no line.
  check({"reasons",
         testing::table("A", kOneRound),
         {entry("1", {}, kReasonWithdrawn, 3, "Ann"), entry("2", {}, kReasonEliminated, 1, "Zed"),
          entry("3", {{"strafpunkte_initial_1", "4"}}, kReasonRetired, 2, "Bob"),
          entry("4", {}, kReasonEliminated, 1, "\xC3\x89mile"),
          entry("5", {}, kReasonOther, 1, "Abe"), entry("6", {{"zeit_initial_1", "50"}}),
          entry("7", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "50"}}, kReasonRetired, 2,
                "Cid")},
         {},
         // A finished round with a reason and no next phase: listed too.
         {"5 -", "4 -", "2 -", "3 -", "7 -", "1 -"}});
}

TEST(JumpingResults, IdealTimeOrdersByDistance) {
  JumpingOptions options;
  options.ideal_time = dec("60");
  const auto rider = [](const char* id, const char* penalties, const char* time) {
    return entry(id, {{"strafpunkte_initial_1", penalties}, {"zeit_initial_1", time}});
  };
  // The built-in ideal-time table ranks the higher value first.
  check({"ideal time",
         testing::table("STILMIDEAL"),
         {rider("A", "7", "62"), rider("B", "7", "58"), rider("C", "7", "60.509"),
          rider("D", "8", "75"), rider("E", "6", "60")},
         options,
         {"D 1 @0 8 t75", "C 2 @0 7 t60.50", "A 3 @0 7 t62", "B 3 @0 7 t58", "E 5 @0 6 t60"}});
}

TEST(JumpingResults, ValuesOfAnyScaleRankAsNumbers) {
  const auto rider = [](const char* id, const char* penalties, const char* time) {
    return entry(id, {{"strafpunkte_initial_1", penalties}, {"zeit_initial_1", time}});
  };
  // 4, 4.0 and 4.000 are one value, as are 12.5 and 12.50, and 70 equals 70.00. E therefore beats
  // A and B by its 69.99, and these two tie. The expected lines keep the digits as entered, so
  // ranking must not rewrite the values.
  const std::vector<JumpingEntry> riders{rider("A", "4", "70"),      rider("B", "4.000", "70.00"),
                                         rider("C", "0.25", "71"),   rider("D", "-1.5", "80"),
                                         rider("E", "4.0", "69.99"), rider("F", "12.5", "0"),
                                         rider("G", "12.50", "65")};
  testing::BlockSpec higher_first = round_block("initial_1");
  higher_first.prog = true;
  // The largest value beside one of 28 places: too large for one scale.
  std::vector<JumpingEntry> large = riders;
  // On a common scale this number would need 29 digits before the point and 28 after it.
  large.push_back(rider("H", "79228162514264337593543950335", "60"));
  large.push_back(rider("I", "0.0000000000000000000000000001", "60"));
  const Scenario scenarios[] = {
      {"lower first",
       testing::table("A", kOneRound),
       riders,
       {},
       {"D 1 @0 -1.5 t80", "C 2 @0 0.25 t71", "E 3 @0 4.0 t69.99", "A 4 @0 4 t70",
        "B 4 @0 4.000 t70.00", "G 6 @0 12.50 t65", "F 7 @0 12.5 t0"}},
      {"higher first",
       testing::table("A", definition({higher_first})),
       riders,
       {},
       {"G 1 @0 12.50 t65", "F 2 @0 12.5 t0", "E 3 @0 4.0 t69.99", "A 4 @0 4 t70",
        "B 4 @0 4.000 t70.00", "C 6 @0 0.25 t71", "D 7 @0 -1.5 t80"}},
      {"numbers too large for one scale",
       testing::table("A", kOneRound),
       large,
       {},
       {"D 1 @0 -1.5 t80", "I 2 @0 0.0000000000000000000000000001 t60", "C 3 @0 0.25 t71",
        "E 4 @0 4.0 t69.99", "A 5 @0 4 t70", "B 5 @0 4.000 t70.00", "G 7 @0 12.50 t65",
        "F 8 @0 12.5 t0", "H 9 @0 79228162514264337593543950335 t60"}},
  };
  for (const Scenario& scenario : scenarios) check(scenario);
}

// Many riders, with ties of penalties and time and riders without a time,
// rank alike whether their keys are sorted packed (small numbers) or rows
// are compared one by one (a rider with a number too large for a packed
// key, ranked last and left out of the comparison).
TEST(JumpingResults, PackedAndFullOrdersRankAlike) {
  // Some values appear in two spellings, such as 4 and 4.00 or 61.2 and 61.20, which must tie in
  // both ways of sorting. 61.21 is the closest neighbour that must not tie with them.
  const char* penalties[] = {"0", "4", "4.00", "8", "1.25", "12"};
  const char* times[] = {"0", "61.2", "61.20", "59.99", "70", "61.21", "75"};
  std::vector<JumpingEntry> riders;
  std::uint64_t x = 99;
  for (int i = 0; i < 400; ++i) {
    // Unsigned overflow wraps by definition, so the sequence is the same on each platform. The
    // draws below use the upper bits, as the low bits of such a generator repeat after short
    // periods.
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // With 30 names for 400 riders, names repeat, so the order of riders who agree in everything
    // but the id can be tested as well.
    riders.push_back(entry("r" + std::to_string(i),
                           {{"strafpunkte_initial_1", penalties[(x >> 33) % 6]},
                            {"zeit_initial_1", times[(x >> 40) % 7]}},
                           kNoReason, 0, "n" + std::to_string((x >> 50) % 30)));
  }
  testing::BlockSpec higher_first = round_block("initial_1");
  higher_first.prog = true;
  const struct {
    const char* title;
    JumpingTable table;
    // The sign follows the direction: a huge value is worst when lower counts first, a huge
    // negative one when higher does. The extra rider thus ends up last in both cases and leaves
    // the places of the others unchanged.
    const char* last_penalties;
  } cases[] = {
      {"lower first", testing::table("A", kOneRound), "100000000000000000000"},
      {"higher first", testing::table("A", definition({higher_first})), "-100000000000000000000"},
  };
  JumpingOptions options;
  options.placed_count = 120;
  for (const auto& c : cases) {
    const auto packed = render(jumping_results(c.table, riders, options));
    std::vector<JumpingEntry> with_last = riders;
    with_last.push_back(
        entry("last", {{"strafpunkte_initial_1", c.last_penalties}, {"zeit_initial_1", "1"}}));
    auto full = render(jumping_results(c.table, with_last, options));
    // Must hold before the last line is read and removed below; with an empty list both would be
    // undefined.
    ASSERT_EQ(full.size(), riders.size() + 1) << c.title;
    // Behind 400 ranked riders the place is 401, and the first seven characters reach as far as
    // its 40.
    EXPECT_EQ(full.back().substr(0, 7), "last 40") << c.title;
    // With the extra rider removed, what remains has to match the first run line by line, places
    // included.
    full.pop_back();
    EXPECT_EQ(packed, full) << c.title;
  }
}

TEST(JumpingResults, KnockOut) {
  const JumpingTable table = testing::table(
      "KNOCK", definition({round_block("r3"), round_block("r2"), round_block("r1")}));
  const auto rider = [](const char* id, const char* name,
                        std::initializer_list<std::pair<const char*, const char*>> fields,
                        std::uint8_t kind = kNoReason) { return entry(id, fields, kind, 1, name); };
  // The blocks run r3, r2, r1, so @0 is the third round. A's r3 penalties of 30.456 are shown in
  // place of its time of 20, and D's 4 is shown the same way. A reason counts as one round more
  // than those completed: C gets to @0, and H, with no values, to @2. E's r3 time of 27 is ignored
  // because of the gap. E, F and H share place 5 although their times differ or are missing. G has
  // neither values nor a reason and is left out.
  check({"knock-out",
         table,
         {
             rider("F", "Finn", {{"zeit_r1", "30"}}),
             rider("B", "Bert", {{"zeit_r1", "31"}, {"zeit_r2", "32"}, {"zeit_r3", "30.451"}}),
             // Eliminated in the third round: three rounds, no value there.
             rider("C", "Cleo", {{"zeit_r1", "31"}, {"zeit_r2", "32"}}, kReasonEliminated),
             rider("A", "Anna",
                   {{"zeit_r1", "31"},
                    {"strafpunkte_r3", "30.456"},
                    {"zeit_r3", "20"},
                    {"zeit_r2", "32"}}),
             rider("D", "Dave", {{"zeit_r1", "29"}, {"strafpunkte_r2", "4"}}),
             // A gap in the second round: one round.
             rider("E", "Eve", {{"zeit_r1", "28"}, {"zeit_r3", "27"}}),
             rider("G", "Gus", {}),
             rider("H", "Hal", {}, kReasonRetired),
         },
         {},
         {"A 1 @0 t30.456", "B 1 @0 t30.451", "C 3 @0", "D 4 @1 t4", "E 5 @2 t28", "F 5 @2 t30",
          "H 5 @2"}});
}

TEST(JumpingResults, EmptyInputsAndTables) {
  EXPECT_TRUE(jumping_results(testing::table("A", kOneJumpOff), {}, {}).empty());
  // A table without blocks ranks nobody and lists the starters with a reason.
  const std::vector<JumpingEntry> entries{entry("A", {{"zeit_initial_1", "1"}}),
                                          entry("B", {}, kReasonEliminated)};
  EXPECT_EQ(render(jumping_results(JumpingTable{}, entries, {})), (Lines{"B -"}));
  JumpingTable knock_out;
  knock_out.knock_out = true;
  // A knock-out table without blocks lists nobody, not even B with its reason.
  EXPECT_TRUE(jumping_results(knock_out, entries, {}).empty());
}

TEST(JumpingInitialRound, TimePenaltyOverTheLimit) {
  struct Case {
    Fields values;
    const char* max_time;  // empty for none
    bool penalties;
    Fields expected;
  };
  // The cases over the limit fit 0.4 penalties for each started second: 75.5 is 3.5 over 72, which
  // makes 4 x 0.4 = 1.6, and 72.01 starts one second, so 4 becomes 4.4. A time of exactly 72 is
  // still within the limit. Where nothing is added, no penalty field appears, not even one with 0.
  const Case cases[] = {
      {{{"zeit_initial_1", "75.5"}},
       "72",
       true,
       {{"zeit_initial_1", "75.5"}, {"strafpunkte_initial_1", "1.6"}}},
      {{{"zeit_initial_1", "72.01"}, {"strafpunkte_initial_1", "4"}},
       "72",
       true,
       {{"zeit_initial_1", "72.01"}, {"strafpunkte_initial_1", "4.4"}}},
      {{{"zeit_initial_1", "72"}}, "72", true, {{"zeit_initial_1", "72"}}},
      {{{"zeit_initial_1", "80"}}, "72", false, {{"zeit_initial_1", "80"}}},
      {{{"zeit_initial_1", "80"}}, "", true, {{"zeit_initial_1", "80"}}},
      {{{"strafpunkte_initial_1", "4"}}, "72", true, {{"strafpunkte_initial_1", "4"}}},
  };
  for (const auto& c : cases) {
    // No limit is passed as nullopt and not as 0, which any positive time would exceed.
    const auto max_time = *c.max_time ? std::optional(dec(c.max_time)) : std::nullopt;
    const auto result = jumping_initial_round_values(values(c.values), max_time, c.penalties);
    EXPECT_EQ(result, values(c.expected));
    if (const auto it = result.find("strafpunkte_initial_1"); it != result.end()) {
      // Comparing the text as well pins the digits, so that 1.60 in place of 1.6 would fail. The
      // lookup comes first because several cases end without a penalty field.
      EXPECT_EQ(it->second.to_string(), values(c.expected).at("strafpunkte_initial_1").to_string());
    }
  }
}

}  // namespace
}  // namespace corvano::scoring
