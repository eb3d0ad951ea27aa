// Combined rankings over replayed jumping classes: lines, shared ranks, tie
// classes, placed counts, competitors missing from a class, team mode, and
// the numbers of combined rankings.

#include "corvano/show/combined.hpp"

#include <gtest/gtest.h>

#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::kOneRoundTable;
using testing_support::RowsShow;
using Texts = std::vector<std::string>;

// Shortens a key for the expected texts. Rider 1002 on horse 2002 is "P2", as horse 2000 + n is
// the usual one of rider 1000 + n; any other horse is written out, "P2/3002", and a guest horse by
// its name, "P1/H1".
std::string key_text(const CombinedKey& key) {
  if (const auto* team = std::get_if<CombinedTeam>(&key)) return team->label;
  const auto& pair = std::get<CombinedPair>(key);
  std::string out = "P" + std::to_string(pair.rider % 1000);
  if (const auto* horse = std::get_if<std::uint64_t>(&pair.horse)) {
    if (*horse != 2000 + pair.rider % 1000) out += "/" + std::to_string(*horse);
  } else if (const auto* guest = std::get_if<std::string>(&pair.horse)) {
    out += "/" + *guest;
  }
  return out;
}

// "<competitor> <rank> <total>" with " b<tie-break>", " placed" and one
// character per cell: "-" missing, "o" without rank, "r" ranked.
std::string line_text(const CombinedRankingLine& line) {
  std::string out = key_text(line.competitor) + " " +
                    (line.rank ? std::to_string(*line.rank) : "-") + " " +
                    (line.total ? line.total->to_string() : "-");
  if (line.tie_break) out += " b" + line.tie_break->to_string();
  if (line.placed) out += " placed";
  out += " ";
  for (const auto& cell : line.cells) out += !cell ? '-' : cell->rank ? 'r' : 'o';
  return out;
}

Texts lines(const ShowState& state, const std::string& ranking) {
  Texts out;
  for (const CombinedRankingLine& line : combined_ranking(state, ranking)) {
    out.push_back(line_text(line));
  }
  return out;
}

// The ranking itself is dropped; only the message of the failure is of interest.
std::string failure(const ShowState& state, const std::string& ranking) {
  return testing_support::failure_of([&] { (void)combined_ranking(state, ranking); });
}

CombinedRanking ranking(std::string id, std::vector<std::string> classes,
                        CombinedMethod method = {CombinedMethod::Penalties{}}) {
  CombinedRanking out;
  out.id = std::move(id);
  out.classes = std::move(classes);
  out.method = std::move(method);
  return out;
}

// Classes c1 and c2 of one round. Pairs P1 to P6 ride c1 (entries 1 to 6);
// P1 to P5 ride c2 (entries 11 to 15), P5 eliminated there.
RowsShow two_classes() {
  RowsShow show;
  show.published(10, "1", "CS");
  show.published(11, "2", "CS");
  show.table(3, "A", kOneRoundTable);
  show.reason(1, "ausgeschieden");
  show.add_class("c1", 10, "1").scoring_table = 3;
  show.add_class("c2", 11, "2").scoring_table = 3;
  const char* c1[][2] = {{"0", "60"}, {"4", "61"}, {"0", "62"},
                         {"8", "63"}, {"0", "64"}, {"0", "65"}};
  for (std::uint64_t i = 1; i <= 6; ++i) {
    // Without rider and horse given, the entry gets rider 1000 + i and horse 2000 + i, the pair
    // that the classes' expected lines call P1 to P6.
    show.entry(i, 10);
    show.result("c1", i,
                {{"strafpunkte_initial_1", c1[i - 1][0]}, {"zeit_initial_1", c1[i - 1][1]}});
  }
  const char* c2[][2] = {{"0", "60"}, {"0", "61"}, {"4", "60"}, {"0", "62"}};
  for (std::uint64_t i = 1; i <= 5; ++i) {
    // The second class has entries of its own, so the rider and horse are repeated here: pairs are
    // matched across classes by these, not by the entry number.
    show.entry(10 + i, 11, 1000 + i, 2000 + i);
    if (i == 5) {
      // No values, only the out reason 1 set up above. The pair gets a cell without a rank, "o",
      // and therefore no total.
      show.result("c2", 15, {}, 1);
    } else {
      show.result("c2", 10 + i,
                  {{"strafpunkte_initial_1", c2[i - 1][0]}, {"zeit_initial_1", c2[i - 1][1]}});
    }
  }
  return show;
}

TEST(CombinedRanking, LinesWithSharedRanks) {
  RowsShow show = two_classes();
  show.combined(ranking("k", {"c1", "c2"}));
  // P2 (4 + 0) and P3 (0 + 4) share rank 2. P5 counts as complete, P6 does not, so the limit is 30
  // percent of 5, rounded up to 2, and the shared rank makes it three placed lines. P3 comes first
  // of the two, so the order within a shared rank is not by pair number.
  EXPECT_EQ(lines(show.state(), "k"),
            (Texts{"P1 1 0 placed rr", "P3 2 4 placed rr", "P2 2 4 placed rr", "P4 4 8 rr",
                   "P5 - - ro", "P6 - - r-"}));
}

TEST(CombinedRanking, TieClasses) {
  RowsShow show = two_classes();
  show.combined(
      ranking("f", {"c1", "c2"}, {CombinedMethod::Penalties{{PenaltiesTie::Faults{"c2"}}}}));
  show.combined(
      ranking("n", {"c1", "c2"}, {CombinedMethod::Penalties{{PenaltiesTie::Faults{"c9"}}}}));
  show.combined(ranking("r", {"c1", "c2"}, {CombinedMethod::Ranks{"c2"}}));
  const ShowState state = show.state();
  // Faults in c2 now split the two totals of 4: P2 has 0 there and P3 has 4. Rank 2 is no longer
  // shared and the placing ends with P2.
  EXPECT_EQ(lines(state, "f"), (Texts{"P1 1 0 b0 placed rr", "P2 2 4 b0 placed rr", "P3 3 4 b4 rr",
                                      "P4 4 8 b0 rr", "P5 - - ro", "P6 - - r-"}));
  // A tie class that is not one of the ranking's classes breaks nothing.
  EXPECT_EQ(lines(state, "n")[2], "P2 2 4 placed rr");
  // Ranks: c1 gives P1 1, P3 2, P5 3, P6 4, P2 5, P4 6; c2 P1 1, P2 2, P4 3,
  // P3 4.
  EXPECT_EQ(lines(state, "r"), (Texts{"P1 1 2 b1 placed rr", "P3 2 6 b4 placed rr", "P2 3 7 b2 rr",
                                      "P4 4 9 b3 rr", "P5 - - ro", "P6 - - r-"}));
}

TEST(CombinedRanking, ThirtyPercentOfTheCompleteLinesArePlaced) {
  // Pairs in both classes and the places expected: 2.1 rounds up to 3, 3.0 stays 3, 3.3 rounds up
  // to 4.
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {{7, 3}, {10, 3}, {11, 4}};
  for (const auto& [pairs, placed] : cases) {
    RowsShow show;
    show.published(10, "1", "CS");
    show.table(3, "A", kOneRoundTable);
    show.add_class("c1", 10).scoring_table = 3;
    show.add_class("c2", 10).scoring_table = 3;
    for (std::uint64_t i = 1; i <= pairs; ++i) {
      show.entry(i, 10);
      show.entry(100 + i, 10, 1000 + i, 2000 + i);
      // A different time for each pair keeps the ranks apart, so no shared rank at the limit can
      // add a place.
      const std::string time = std::to_string(60 + i);
      show.result("c1", i, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", time.c_str()}});
      show.result("c2", 100 + i,
                  {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", time.c_str()}});
    }
    // A pair of one class only is not counted.
    show.entry(99, 10);
    // Time 1 makes this pair the winner of c1, which moves all the others down by one there
    // without changing their order. If it were counted, the case of 10 pairs would become 11 and
    // give 4 places.
    show.result("c1", 99, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "1"}});
    show.combined(ranking("k", {"c1", "c2"}, {CombinedMethod::Ranks{"c1"}}));
    const auto result = combined_ranking(show.state(), "k");
    EXPECT_EQ(result.size(), pairs + 1);
    EXPECT_EQ(
        static_cast<std::uint64_t>(std::ranges::count(result, true, &CombinedRankingLine::placed)),
        placed)
        << pairs;
    EXPECT_EQ(key_text(result.back().competitor), "P99");
  }
}

TEST(CombinedRanking, HorsesTellPairsApart) {
  RowsShow show = two_classes();
  // P1 rides a guest horse of the registered horse's name in c2, P2 another
  // horse.
  show.entry(11, 11, 1001, 2001).guest_horse = "H1";
  // Writing entries 11 and 12 again leaves their results in c2. Each now forms a line of its own
  // that lacks c1, while P1 and P2 lack c2 and have no total, so P3 leads with 0 + 4.
  show.entry(12, 11, 1002, 3002);
  show.combined(ranking("k", {"c1", "c2"}));
  const Texts result = lines(show.state(), "k");
  EXPECT_EQ(result[0], "P3 1 4 placed rr");
  EXPECT_NE(std::ranges::find(result, "P1/H1 - - -r"), result.end());
  EXPECT_NE(std::ranges::find(result, "P2/3002 - - -r"), result.end());
}

TEST(CombinedRanking, TheBetterRankOfAPairCounts) {
  RowsShow show = two_classes();
  // P4 rides c1 a second time, better.
  show.entry(7, 10, 1004, 2004);
  // Entry 4 had 8 faults for the same pair. With the 0 of entry 7 the total falls from 8 to 0,
  // level with P1.
  show.result("c1", 7, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59"}});
  show.combined(ranking("k", {"c1", "c2"}));
  const ShowState state = show.state();
  EXPECT_EQ(lines(state, "k")[0], "P4 1 0 placed rr");
  const ClassPairResults pairs = class_pair_results(state, "c1");
  EXPECT_EQ(pairs.results.at(CombinedPair{1004, std::uint64_t{2004}}).entry, 7u);
  // Only the results by pair are reduced to the better ride; the class ranking keeps both, 6 + 1
  // rows.
  EXPECT_EQ(pairs.ranking.rows.size(), 7u);
}

TEST(CombinedRanking, Failures) {
  RowsShow show = two_classes();
  // Has no scoring table, so the ranking fails once it is computed. The message names the class by
  // its number B1, while a class that does not exist can only go by its id.
  show.add_class("bad", 10, "B1");
  show.combined(ranking("k", {"c1", "bad"}));
  show.combined(ranking("m", {"gone"}));
  show.combined(ranking("empty", {}));
  // Building the state succeeds in spite of the broken rankings; each fails only when it is asked
  // for.
  const ShowState state = show.state();
  EXPECT_EQ(failure(state, "nope"), "unknown ranking nope");
  EXPECT_EQ(failure(state, "k"), "class B1: no scoring table");
  EXPECT_EQ(failure(state, "m"), "class gone: unknown class gone");
  // A ranking without classes is no failure, it has no lines.
  EXPECT_TRUE(combined_ranking(state, "empty").empty());
}

// Team classes ta and tb; teams T1 "Alpha" and T2 " Alpha" (the same name
// once trimmed) with one member in each class, the same riders and horses.
RowsShow team_classes(std::uint32_t team_size) {
  RowsShow show;
  show.published(20, "5", "CS", team_size);
  show.published(21, "6", "CS", team_size);
  show.table(3, "A", kOneRoundTable);
  show.team("T1", "Alpha");
  // The last two bytes are a no-break space in UTF-8, so trimming must remove more than plain
  // blanks for the names to be equal.
  show.team("T2", " Alpha\xC2\xA0");
  show.add_class("ta", 20).scoring_table = 3;
  show.add_class("tb", 21).scoring_table = 3;
  show.entry(31, 20).team = "T1";
  show.entry(32, 20).team = "T2";
  // Repeats the rider and horse that entry 31 has by default, so that the same setup also forms
  // pairs when the team size is 0.
  show.entry(41, 21, 1031, 2031).team = "T1";
  show.entry(42, 21, 1032, 2032).team = "T2";
  show.result("ta", 31, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  show.result("ta", 32, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  show.result("tb", 41, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  show.result("tb", 42, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  show.combined(ranking("k", {"ta", "tb"}));
  return show;
}

TEST(CombinedRanking, TeamClassesRankTeamsByTheirLabels) {
  const ShowState state = team_classes(3).state();
  // The first team named Alpha of each class shares the label "Alpha".
  EXPECT_EQ(lines(state, "k"), (Texts{"Alpha 1 0 placed rr", "Alpha (2) 2 8 rr"}));
  const auto result = combined_ranking(state, "k");
  EXPECT_EQ(result[0].cells[0]->team, "T1");
  EXPECT_EQ(result[0].cells[1]->team, "T2");
  EXPECT_EQ(result[0].cells[1]->entry, 32u);
  EXPECT_FALSE(result[0].cells[0]->percentage);
}

TEST(CombinedRanking, ClassesOfTeamSizeZeroRankPairs) {
  // The teams of the entries play no part at size 0. P31 has 0 + 4 and P32 has 4 + 0, so they
  // share rank 1 and both are placed.
  EXPECT_EQ(lines(team_classes(0).state(), "k"), (Texts{"P31 1 4 placed rr", "P32 1 4 placed rr"}));
}

// --- Numbers

RowsShow numbered_classes() {
  RowsShow show;
  show.published(5, "15", "CS");
  const std::pair<const char*, const char*> classes[] = {{"a", "9"},   {"b", "10"}, {"c", "12"},
                                                         {"d", "12a"}, {"e", "B3"}, {"f", "1"}};
  for (const auto& [id, number] : classes) show.add_class(id, 0, number);
  // The own number X differs from the published 15, so that the base shows which of the two was
  // used.
  show.add_class("p", 5, "X");
  return show;
}

std::string base_of(const ShowState& state, std::vector<std::string> classes) {
  // No ranking id is passed, as for a ranking still to be created, so there is no number to keep.
  return combined_number_for_classes(state, std::nullopt, classes);
}

TEST(CombinedNumbers, BaseOfTheHighestClass) {
  const ShowState state = numbered_classes().state();
  EXPECT_EQ(base_of(state, {"a", "b"}), "10.1");  // by value, not as text
  // Both start with 12, and the one with a letter after it counts as higher.
  EXPECT_EQ(base_of(state, {"d", "c"}), "12a.1");
  // A number that begins with a letter stands below a plain one, so B3 loses to 1.
  EXPECT_EQ(base_of(state, {"e", "f"}), "1.1");
  EXPECT_EQ(base_of(state, {"p", "c"}), "15.1");  // the published class's number
  // An unknown class gives an empty base rather than a failure, and the counter follows the dot.
  EXPECT_EQ(base_of(state, {"gone"}), ".1");
}

TEST(CombinedNumbers, RankingsWithoutANumberCountOn) {
  RowsShow show = numbered_classes();
  // Added before r1 on purpose: the expected numbers go by ranking id, not by the order of adding.
  // Further down, x and y name different unknown classes yet share the empty base and count on
  // together.
  show.combined(ranking("r2", {"a"}));
  show.combined(ranking("r1", {"a"}));
  show.combined(ranking("x", {"gone"}));
  show.combined(ranking("y", {"gone2"}));
  const ShowState state = show.state();
  EXPECT_EQ(
      combined_number_index(state),
      (std::map<std::string, std::string>{{"r1", "9.1"}, {"r2", "9.2"}, {"x", ".1"}, {"y", ".2"}}));

  RowsShow stored = show;
  CombinedRanking own = ranking("r0", {"b"});
  // A stored number is kept as it is, even though class b would give the base 10. The others have
  // to step over it, so r1 moves from 9.1 to 9.2 and r2 from 9.2 to 9.3.
  own.number = "9.1";
  stored.combined(own);
  const ShowState stored_state = stored.state();
  EXPECT_EQ(combined_ranking_number(stored_state, "r0"), "9.1");
  EXPECT_EQ(combined_ranking_number(stored_state, "r1"), "9.2");
  EXPECT_EQ(combined_ranking_number(stored_state, "r2"), "9.3");
  EXPECT_EQ(combined_ranking_number(stored_state, "nope"), "");

  // Unchanged classes keep the number shown; changed ones get a new one
  // that no other ranking has.
  EXPECT_EQ(combined_number_for_classes(stored_state, "r1", {"a"}), "9.2");
  // The highest class is still a, so the base stays 9. With 9.1 and 9.3 held by others, the first
  // free number is the ranking's own 9.2.
  EXPECT_EQ(combined_number_for_classes(stored_state, "r1", {"a", "f"}), "9.2");
  EXPECT_EQ(combined_number_for_classes(stored_state, "r2", {"f", "a"}), "9.3");
  // Base 10 has no number in use, since r0 holds class b under 9.1, so counting starts at 1.
  EXPECT_EQ(combined_number_for_classes(stored_state, "r2", {"b"}), "10.1");
  // A new ranking has no number of its own to fall back on; 9.1 to 9.3 are taken, which leaves
  // 9.4.
  EXPECT_EQ(combined_number_for_classes(stored_state, std::nullopt, {"a"}), "9.4");
}

}  // namespace
}  // namespace corvano::show
