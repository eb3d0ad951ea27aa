// Reordering a start list by the six rules.

#include <gtest/gtest.h>

#include "corvano/edits/start_order.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Class "r" of published class 90 with entries 1–4 in start order 1, 2, 3, 4
// (start numbers 11–14): 1 Meier/Zorro, 2 Abt/Alma, 3 Meier/Alma, 4 (a rider
// without a person record)/Blitz.
ShowLog reorder_show() {
  ShowLog show;
  show.published(90, "4");
  show.person(1, "Ueli", "Meier");
  show.person(2, "Eva", "Abt");
  show.horse(31, "Zorro");
  show.horse(32, "Alma");
  show.entry(1, 90, 1, 31).winning_points.rider = base::Decimal(3);
  show.entry(2, 90, 2, 32).winning_points.horse = base::Decimal(9);
  show.entry(3, 90, 1, 32).winning_points.pair = base::Decimal(1);
  show.entry(4, 90, 3).guest_horse = "Blitz";
  show.cls("r", "4", 90);
  show.cls("t", "5", 90).teams = {"A"};
  show.starts("r", {{1, 11}, {2, 12}, {3, 13}, {4, 14}});
  return show;
}

std::vector<std::uint64_t> order_of(const Changes& changes) {
  std::vector<std::uint64_t> out;
  const std::vector<Start> starts = starts_in(changes, "r");
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].order, i + 1);
    EXPECT_EQ(starts[i].start_number, 10 + starts[i].entry);
    out.push_back(starts[i].entry);
  }
  return out;
}

TEST(StartOrderReorder, SortingRules) {
  const ShowState state = reorder_show().state();
  const auto reorder = [&](ReorderRule rule, bool descending) {
    return order_of(prepare_reorder(state, "r", rule, descending));
  };
  // Rider names: 4 has none (first), then Abt, then Meier on Alma before
  // Meier on Zorro; the grouping then puts Meier's two horses at the first
  // and the last place, the riders of one horse between them.
  EXPECT_EQ(reorder(ReorderByRider{}, false), (std::vector<std::uint64_t>{3, 4, 2, 1}));
  EXPECT_EQ(reorder(ReorderByRider{}, true), (std::vector<std::uint64_t>{1, 2, 4, 3}));
  EXPECT_EQ(reorder(ReorderByHorse{}, false), (std::vector<std::uint64_t>{3, 2, 4, 1}));
  // Points: pair 1 (3), rider 3 (1), none (2: horse points do not count; 4).
  EXPECT_EQ(reorder(ReorderByWinningPoints{}, false), (std::vector<std::uint64_t>{3, 2, 4, 1}));
  EXPECT_EQ(reorder(ReorderFromStarter{3}, false), (std::vector<std::uint64_t>{3, 4, 1, 2}));
  EXPECT_EQ(reorder(ReorderFromStarter{1}, true), (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(failure_of([&] { prepare_reorder(state, "r", ReorderFromStarter{8}, false); }),
            "not a starter of this class");
  EXPECT_EQ(failure_of([&] { prepare_reorder(state, "t", ReorderByRider{}, false); }),
            "team classes: the order is set by teams");
}

TEST(StartOrderReorder, FollowingAnotherClass) {
  ShowLog show = reorder_show();
  show.entry(5, 91, 2, 32);  // Abt on Alma: the same pair as entry 2
  show.entry(6, 91, 1, 33);  // Meier on another horse: matched by rider
  show.entry(7, 91, 1, 31);  // Meier on Zorro: the same pair as entry 1
  show.published(91, "8");
  show.cls("o", "8", 91);
  show.starts_of("o", {6, 5, 7});
  const ShowState state = show.state();
  // Pairs first (1 → 7 at 2, 2 → 5 at 1), then by rider (3 → 6 at 0); 4
  // stays unmatched, last: 3, 2, 1, 4; the grouping then moves Meier's
  // second horse (1) to the end.
  EXPECT_EQ(order_of(prepare_reorder(state, "r", ReorderLikeClass{"o"}, false)),
            (std::vector<std::uint64_t>{3, 2, 4, 1}));
  // Reversed: 1, 2, 3 by place from the end, 4 still last; grouped.
  EXPECT_EQ(order_of(prepare_reorder(state, "r", ReorderLikeClass{"o"}, true)),
            (std::vector<std::uint64_t>{1, 2, 4, 3}));
  // An unknown class matches nothing: only the grouping applies.
  EXPECT_EQ(order_of(prepare_reorder(state, "r", ReorderLikeClass{"nope"}, false)),
            (std::vector<std::uint64_t>{1, 2, 4, 3}));
}

TEST(StartOrderReorder, AfterTheRankingOfAnotherClass) {
  ShowLog show = reorder_show();
  show.published(92, "9");
  show.entry(8, 92, 2, 32);  // Abt on Alma: entry 2's pair
  show.entry(9, 92, 1, 31);  // Meier on Zorro: entry 1's pair
  show.cls("k", "9", 92).scoring_table = 3;
  show.starts_of("k", {8, 9});
  show.add(ScoringTableSet{
      ScoringTableDef{3, "A", "A", "", "",
                      R"({"bloecke": [{"definierte_felder": ["strafpunkte_initial_1",)"
                      R"( "zeit_initial_1"], "zeit": ["zeit_initial_1"],)"
                      R"( "strafpunkte": ["strafpunkte_initial_1"]}]})"}});
  const ShowState unranked = show.state();
  // No results: no rows, the order stays and is renumbered.
  EXPECT_EQ(order_of(prepare_reorder(unranked, "r", ReorderAfterRanking{"k"}, true)),
            (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(failure_of([&] { prepare_reorder(unranked, "r", ReorderAfterRanking{"zz"}, false); }),
            "unknown class zz");

  // Meier on Zorro (entry 9) wins before Abt on Alma (8): entry 2 starts
  // first, entry 1 (the winner's pair) last of the ranked, the others after
  // them in their order; `descending` changes nothing.
  const auto values = [](const char* faults) {
    return std::map<std::string, base::Decimal>{
        {"strafpunkte_initial_1", *base::parse_decimal_plain(faults)},
        {"zeit_initial_1", *base::parse_decimal_plain("50")}};
  };
  show.add(ResultEntered{"k", 8, values("4"), std::nullopt});
  show.add(ResultEntered{"k", 9, values("0"), std::nullopt});
  const ShowState ranked = show.state();
  EXPECT_EQ(order_of(prepare_reorder(ranked, "r", ReorderAfterRanking{"k"}, false)),
            (std::vector<std::uint64_t>{2, 1, 3, 4}));
  EXPECT_EQ(order_of(prepare_reorder(ranked, "r", ReorderAfterRanking{"k"}, true)),
            (std::vector<std::uint64_t>{2, 1, 3, 4}));
}

TEST(StartOrderReorder, EmptyListsAndUnknownClasses) {
  ShowLog show = reorder_show();
  show.cls("e", "6", 90);
  const ShowState state = show.state();
  for (const ReorderRule& rule : std::vector<ReorderRule>{
           ReorderByRider{}, ReorderByHorse{}, ReorderByWinningPoints{}, ReorderLikeClass{"r"}}) {
    EXPECT_TRUE(starts_in(prepare_reorder(state, "e", rule, false), "e").empty());
  }
  EXPECT_EQ(failure_of([&] { prepare_reorder(state, "e", ReorderFromStarter{1}, false); }),
            "not a starter of this class");
  EXPECT_EQ(failure_of([&] { prepare_reorder(state, "q", ReorderByRider{}, false); }),
            "unknown class q");
}

}  // namespace
}  // namespace corvano::edits
