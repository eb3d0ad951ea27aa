/*
 * Checks the complete rankings of cones teams, driving phases, the cross phase and classes made up
 * of several phases. Each ranking takes plain rows, drops those with nothing to rank, and orders
 * the rest by value and then by tie-breaks; rows that are still equal share a place and are listed
 * by name. Rows marked as out follow the placed ones and have no place. The small builders use the
 * id as the name too, so the expected order of ties can be read from the ids.
 */
#include "corvano/scoring/pipelines.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

// Each member pair is penalties, then time.
TeamRow team(const char* id, std::vector<std::pair<const char*, const char*>> members,
             bool has_result = true, bool out = false) {
  TeamRow row{id, id, {}, has_result, out};
  for (const auto& [penalties, time] : members) row.members.push_back({d(penalties), d(time)});
  return row;
}

// Keeps the ranking's order, so one comparison checks both the order and the places.
std::vector<std::pair<std::string, OptionalPlace>> places_of(const std::vector<RankedTeam>& teams) {
  std::vector<std::pair<std::string, OptionalPlace>> out;
  for (const auto& t : teams) out.emplace_back(t.totals.id, t.place);
  return out;
}

using IdPlaces = std::vector<std::pair<std::string, OptionalPlace>>;

TEST(RankConesTeams, TeamsOnTheBestTotalShareFirstPlace) {
  // Totals 4, 4, 8: the two on 4 share 1st whatever their struck results and
  // times, listed by name bytes.
  const std::vector<TeamRow> rows{
      team("Zeta", {{"0", "70"}, {"4", "80"}, {"8", "60"}}),
      team("Alpha", {{"4", "90"}, {"0", "99"}, {"4", "95"}}),
      team("Mid", {{"4", "60"}, {"4", "60"}, {"8", "60"}}),
  };
  const auto ranked = rank_cones_teams(rows);
  // Mid is third, not second, because two teams share the place ahead of it.
  EXPECT_EQ(places_of(ranked), (IdPlaces{{"Alpha", 1}, {"Zeta", 1}, {"Mid", 3}}));
  EXPECT_EQ(ranked[0].totals.total_penalties, d("4"));
  EXPECT_EQ(ranked[0].totals.total_time, d("189"));
  // Two of Alpha's results have 4 penalties, and the slower one is struck. The kept times are 90 +
  // 99 = 189.
  EXPECT_EQ(ranked[0].totals.struck, (MemberResult{d("4"), d("95")}));
}

TEST(RankConesTeams, TeamsBehindTheBestAreSeparatedByStruckResultThenTime) {
  const std::vector<TeamRow> rows{
      team("B", {{"4", "60"}, {"4", "61"}, {"12", "60"}}),  // 8, struck 12
      team("A", {{"0", "50"}, {"4", "50"}, {"4", "55"}}),   // 4
      team("C", {{"4", "60"}, {"4", "60"}, {"8", "60"}}),   // 8, struck 8
      team("D", {{"4", "60"}, {"4", "59"}, {"8", "60"}}),   // 8, struck 8, faster
      team("E", {{"8", "60"}}),                             // 8, nothing struck
  };
  // E has a single result, which counts in full; with nothing struck it goes ahead of the others
  // on 8. C and D also agree on a struck 8, so their kept times decide: 119 for D against 120 for
  // C.
  EXPECT_EQ(places_of(rank_cones_teams(rows)),
            (IdPlaces{{"A", 1}, {"E", 2}, {"D", 3}, {"C", 4}, {"B", 5}}));
}

TEST(RankConesTeams, OutTeamsFollowWithTotalsTeamsWithoutResultsAreLeftOut) {
  // Being out is enough to be listed, even without a result flag, as Echo shows. None is neither
  // out nor has a result, so it is dropped.
  const std::vector<TeamRow> rows{
      team("Zulu", {{"4", "60"}}, true, true),
      team("None", {}, false, false),
      team("Echo", {{"8", "70"}, {"0", "61.555"}}, false, true),
  };
  const auto ranked = rank_cones_teams(rows);
  EXPECT_EQ(places_of(ranked), (IdPlaces{{"Echo", std::nullopt}, {"Zulu", std::nullopt}}));
  // A team of two already has its worse result struck: 8 with 70 goes, which leaves 61.555,
  // rounded to 61.56.
  EXPECT_EQ(ranked[0].totals.total_time.to_string(), "61.56");
  EXPECT_TRUE(ranked[0].totals.struck);
}

// An empty value makes a row without a value, which is ranked nowhere unless it is out.
DrivingPhaseRow phase_row(const char* id, const char* value, std::vector<const char*> keys = {},
                          bool out = false) {
  DrivingPhaseRow row{id, id, {}, od(value), out};
  for (const char* key : keys) row.tie_breaks.push_back({"time", d(key)});
  return row;
}

IdPlaces id_places(const std::vector<RankedId>& ranked) {
  IdPlaces out;
  for (const auto& r : ranked) out.emplace_back(r.id, r.place);
  return out;
}

TEST(RankDrivingPhase, ValueThenTieBreakKeys) {
  struct Case {
    const char* what;
    std::vector<DrivingPhaseRow> rows;
    bool higher;
    IdPlaces expected;
  };
  // The flag turns only the order of the values. Smaller tie-break keys go first even where the
  // higher value wins: a80 with key 1 is ahead of b80 with key 2. Values compare as numbers, so 80
  // and 80.0 are a tie.
  const Case cases[] = {
      {"higher first, equal keys share",
       {phase_row("b80", "80"), phase_row("c75", "75"), phase_row("a80", "80.0")},
       true,
       {{"a80", 1}, {"b80", 1}, {"c75", 3}}},
      {"tie-break keys separate",
       {phase_row("b80", "80", {"2"}), phase_row("c75", "75", {"0"}),
        phase_row("a80", "80", {"1"})},
       true,
       {{"a80", 1}, {"b80", 2}, {"c75", 3}}},
      {"lower first",
       {phase_row("p", "5"), phase_row("m", "-5"), phase_row("z", "0")},
       false,
       {{"m", 1}, {"z", 2}, {"p", 3}}},
      {"a shorter tie-break list first, equal lists share",
       {phase_row("x", "1", {"3", "5"}), phase_row("y", "1", {"3"}),
        phase_row("w", "1", {"3", "5"})},
       false,
       {{"y", 1}, {"w", 2}, {"x", 2}}},
      {"out rows after, by name bytes; rows without value left out",
       {phase_row("z", "1", {}, true), phase_row("n", ""), phase_row("b", "", {}, true),
        phase_row("a", "3")},
       false,
       {{"a", 1}, {"b", std::nullopt}, {"z", std::nullopt}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(id_places(rank_driving_phase(c.rows, c.higher)), c.expected) << c.what;
  }
}

TEST(RankCross, PenaltiesThenGapThenTime) {
  const std::vector<CrossRow> rows{
      {"1", "Zora", d("0"), od("310"), false},     // 4.0 time penalties, gap 10
      {"2", "Anna", d("4"), od("295"), false},     // 4, gap 5
      {"3", "Bert", d("0"), od("290"), false},     // 0, gap 10
      {"4", "Carl", d("0"), od("305"), false},     // 2.0, gap 5
      {"5", "Dora", d("0"), od("310"), false},     // same as Zora
      {"6", "Émile", d("20"), od("300"), true},    // out
      {"7", "Eva", d("0"), std::nullopt, false},   // no time: left out
      {"8", "Anton", d("0"), std::nullopt, true},  // out without time
  };
  // The ideal time is 300 and time penalties count. Zora is 10 over, so 10 * 0.4 = 4.0, level with
  // Anna's 4 faults; Anna's gap of 5 then beats Zora's 10. Bert is 10 under, which costs nothing
  // and leaves 0 for first place.
  const auto ranked = rank_cross(rows, d("300"), true);
  IdPlaces got;
  for (const auto& r : ranked) got.emplace_back(r.id, r.place);
  EXPECT_EQ(got, (IdPlaces{{"3", 1},
                           {"4", 2},
                           {"2", 3},
                           {"5", 4},
                           {"1", 4},
                           {"8", std::nullopt},
                           {"6", std::nullopt}}));
  EXPECT_EQ(ranked[2].penalties, d("4"));
  EXPECT_EQ(ranked[2].gap, d("5"));
  // The ranking points into the caller's vector, so the rows must outlive it and must not be
  // moved.
  EXPECT_EQ(ranked[2].row, &rows[1]);
  EXPECT_EQ(text(ranked[6].penalties), "20");  // out rows get their values too
  // Anton has no time, so even 0 faults give no penalties figure.
  EXPECT_FALSE(ranked[5].penalties);
  // Without ideal-time penalties the gap decides first after the faults.
  const auto plain = rank_cross(rows, d("300"), false);
  // Carl's gap of 5 beats the 10 of Bert, who led while time penalties counted.
  EXPECT_EQ(plain[0].id, "4");
  EXPECT_EQ(plain[0].place, 1u);
}

PhaseResult phase(std::uint8_t state, const char* first, const char* second, bool out = false) {
  return {state, d(first), d(second), out};
}

// Without keys the tie-break list stays absent rather than empty, and ties are then decided by the
// figures of the phase results.
PhaseClassRow phase_class(const char* id, std::vector<PhaseResult> results, bool mark = false,
                          std::optional<std::vector<const char*>> keys = std::nullopt) {
  PhaseClassRow row{id, id, std::move(results), std::nullopt, mark};
  if (keys) {
    row.tie_breaks.emplace();
    for (const char* key : *keys) row.tie_breaks->push_back({"dressage penalties", d(key)});
  }
  return row;
}

TEST(RankPhaseClasses, TotalsMarksAndTieLists) {
  // The first argument of a result is its state. States 0 and 1 add their second figure to the
  // total. State 2 adds nothing and puts 0 0 in the tie list, so f, which has only such results,
  // is dropped. State 0 enters 0 for its first figure: e lists 10 0 although it was given a 1.
  const std::vector<PhaseClassRow> rows{
      phase_class("marked", {phase(0, "0", "0")}, true),
      phase_class("a", {phase(1, "9", "10.005"), phase(0, "5", "0")}),
      phase_class("b", {phase(0, "0", "30"), phase(2, "0", "0")}),   // tie list 30 0 0 0
      phase_class("b2", {phase(0, "3", "30"), phase(2, "5", "5")}),  // the same list
      phase_class("c", {phase(1, "2", "10"), phase(2, "7", "7")}),   // 10, tie list 10 2 0 0
      phase_class("d", {phase(1, "1", "10")}),                       // 10, tie list 10 1
      phase_class("e", {phase(0, "1", "10")}),                       // 10, tie list 10 0
      phase_class("f", {phase(2, "0", "0"), phase(2, "0", "0")}),    // no counting result
      phase_class("out", {phase(1, "0", "3", true), phase(0, "0", "4")}),
      phase_class("keys2", {phase(0, "0", "30")}, false, std::vector<const char*>{"1"}),
      phase_class("keys1", {phase(0, "0", "30")}, false, std::vector<const char*>{"0", "9"}),
  };
  const auto ranked = rank_phase_classes(rows);
  std::vector<std::tuple<std::string, OptionalPlace, std::string>> got;
  for (const auto& r : ranked) got.emplace_back(r.id, r.place, r.total.to_string());
  using Row = std::tuple<std::string, OptionalPlace, std::string>;
  // Tie lists compare figure by figure, hence 10 0, then 10 1, then 10 2 0 0. For a, 10.005 rounds
  // to 10.01. keys1 beats keys2 because 0 is below 1, though its list is longer. The marked row
  // comes last of the placed ones despite its total of 0, at 9 because b and b2 share 7. The out
  // row still gets its total, 3 + 4 = 7.
  EXPECT_EQ(got, (std::vector<Row>{{"e", 1, "10"},
                                   {"d", 2, "10"},
                                   {"c", 3, "10"},
                                   {"a", 4, "10.01"},
                                   {"keys1", 5, "30"},
                                   {"keys2", 6, "30"},
                                   {"b", 7, "30"},
                                   {"b2", 7, "30"},
                                   {"marked", 9, "0"},
                                   {"out", std::nullopt, "7"}}));
}

}  // namespace
}  // namespace corvano::scoring
