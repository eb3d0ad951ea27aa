/*
 * Checks the building blocks of a ranking: giving equal neighbours one place, sorting ties by
 * name, comparing absent values and key lists, and merging in places set by hand. Sharing places
 * and sorting by name both work on runs of neighbours, so they need rows that are already in
 * order. Hand-set places are applied last, to a computed ranking, where the other rows move to the
 * numbers left free.
 */
#include "corvano/scoring/ranking.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace corvano::scoring {
namespace {

using Places = std::vector<Place>;

TEST(AssignSharedRanks, EqualNeighboursSharePlaceNextTakesPosition) {
  struct Case {
    std::vector<int> keys;
    Places places;
  };
  // A new run takes its position counted from 1: in the fourth case the key 3 stands sixth, so its
  // place is 6 and not 3.
  const Case cases[] = {
      {{5, 7, 7, 9}, {1, 2, 2, 4}},
      {{5, 5, 5}, {1, 1, 1}},
      {{1, 2, 3}, {1, 2, 3}},
      {{1, 1, 2, 2, 2, 3}, {1, 1, 3, 3, 3, 6}},
      {{4}, {1}},
      {{}, {}},
      // Only neighbours are compared.
      {{1, 2, 1}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(assign_shared_ranks(c.keys, [](int a, int b) { return a == b; }), c.places);
  }
}

TEST(AssignSharedRanks, DecimalsCompareByValue) {
  // 1.5 and 1.50 are stored with different digits and scale but are the same value.
  const std::vector<Decimal> keys{Decimal::from_parts(false, 15, 1),
                                  Decimal::from_parts(false, 150, 2), Decimal(2)};
  EXPECT_EQ(assign_shared_ranks(keys, [](const Decimal& a, const Decimal& b) { return a == b; }),
            (Places{1, 1, 3}));
}

TEST(SortTiesByName, SortsEachRunOfEqualPlacesByCollation) {
  using Row = std::pair<Place, std::string>;
  std::vector<Row> rows{{1, "Zoe"}, {1, "émile"}, {1, "Anna"}, {4, "Carl"},
                        {5, "Éva"}, {5, "Bert"},  {5, "eva"}};
  // Rows move only within their place, so Carl stays ahead of Bert. By bytes émile would come
  // after Zoe, since é is encoded above the ASCII letters; collation puts it between Anna and Zoe.
  sort_ties_by_name(
      rows.begin(), rows.end(), [](const Row& r) { return r.first; },
      [](const Row& r) -> const std::string& { return r.second; });
  const std::vector<Row> expected{{1, "Anna"}, {1, "émile"}, {1, "Zoe"}, {4, "Carl"},
                                  {5, "Bert"}, {5, "eva"},   {5, "Éva"}};
  EXPECT_EQ(rows, expected);
}

TEST(CompareKeys, OptionalAbsentFirstListsShorterFirst) {
  const std::optional<Decimal> none;
  EXPECT_TRUE(compare_optional(none, Decimal(-5)) < 0);
  EXPECT_TRUE(compare_optional(none, none) == 0);
  EXPECT_TRUE(
      compare_optional(Decimal::from_parts(false, 250, 2), Decimal::from_parts(false, 25, 1)) == 0);
  EXPECT_TRUE(compare_decimal_lists({Decimal(3)}, {Decimal(3), Decimal(5)}) < 0);
  EXPECT_TRUE(compare_decimal_lists({Decimal(3), Decimal(5)}, {Decimal(3), Decimal(5)}) == 0);
  // The first key that differs decides, and length counts only when one list begins with the whole
  // of the other.
  EXPECT_TRUE(compare_decimal_lists({Decimal(4)}, {Decimal(3), Decimal(5)}) > 0);
  EXPECT_TRUE(compare_decimal_lists({}, {}) == 0);
  // Byte order and collation give opposite answers for this pair, so swapping one comparison for
  // the other changes a ranking.
  EXPECT_TRUE(compare_names_plain("Zorro", "Émile"));
  EXPECT_TRUE(compare_names_collated("Émile", "Zorro"));
  EXPECT_TRUE(compare_names_plain("Ab", "Abc"));
}

// Keeps the rows as given, without sorting them, because some cases depend on the input order.
std::vector<RankedId> ranked(std::vector<std::pair<const char*, OptionalPlace>> rows) {
  std::vector<RankedId> out;
  for (auto& [id, place] : rows) out.push_back({id, place});
  return out;
}

TEST(ApplyHandRanks, MergesHandRanksIntoComputedRanking) {
  const auto none = std::nullopt;
  struct Case {
    const char* what;
    std::vector<RankedId> computed;
    HandRanks hand;
    std::vector<RankedId> expected;
  };
  // In the first case D takes 1, A moves to 2, B and C still share a place and cover 3 and 4, and
  // E keeps 5. In the second, A and B share 1 although their run reaches over D's 2, since 1
  // itself is free.
  const Case cases[] = {
      {"D set to 1",
       ranked({{"A", 1}, {"B", 2}, {"C", 2}, {"D", 4}, {"E", 5}}),
       {{"D", 1}},
       ranked({{"D", 1}, {"A", 2}, {"B", 3}, {"C", 3}, {"E", 5}})},
      {"only a run's first number is checked",
       ranked({{"A", 1}, {"B", 1}, {"C", 3}, {"D", 4}}),
       {{"D", 2}},
       ranked({{"A", 1}, {"B", 1}, {"D", 2}, {"C", 3}})},
      {"two set to 3 reserve 3 and 4",
       ranked({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}}),
       {{"D", 3}, {"E", 3}},
       ranked({{"A", 1}, {"B", 2}, {"D", 3}, {"E", 3}, {"C", 5}})},
      {"hand rank of an unknown id changes nothing",
       ranked({{"B", 2}, {"A", 1}, {"C", none}}),
       {{"X", 1}},
       ranked({{"B", 2}, {"A", 1}, {"C", none}})},
      {"unplaced stay last without a place; hand rank for an unplaced one",
       ranked({{"A", 1}, {"B", 2}, {"C", none}, {"D", none}}),
       {{"D", 2}},
       ranked({{"A", 1}, {"D", 2}, {"B", 3}, {"C", none}})},
      {"a hand-set place beyond the field",
       ranked({{"A", 1}, {"B", 2}, {"C", 3}}),
       {{"A", 9}},
       ranked({{"B", 1}, {"C", 2}, {"A", 9}})},
      {"a computed row without a place before placed ones",
       ranked({{"A", none}, {"B", 1}, {"C", 2}, {"D", 2}}),
       {{"D", 1}},
       ranked({{"D", 1}, {"B", 2}, {"C", 3}, {"A", none}})},
      {"hand-set rows sharing a place keep their input order",
       ranked({{"B", 1}, {"A", 2}, {"C", 3}}),
       {{"A", 1}, {"B", 1}},
       ranked({{"B", 1}, {"A", 1}, {"C", 3}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_hand_ranks(c.computed, c.hand), c.expected) << c.what;
    // The same among many hand ranks, those of ids not ranked changing
    // nothing: a few hand ranks are looked for along the ranking, many are
    // looked up by each competitor.
    HandRanks many = c.hand;
    // X1 to X9 match no competitor, and their places span those used in the cases, so a place held
    // back for an unknown id would show up as a shift.
    for (Place place = 1; place <= 9; ++place) many.emplace("X" + std::to_string(place), place);
    EXPECT_EQ(apply_hand_ranks(c.computed, many), c.expected) << c.what << ", among many";
  }
}

}  // namespace
}  // namespace corvano::scoring
