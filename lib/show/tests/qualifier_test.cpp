// The results of a final's qualifier by rider-and-horse pair, and the start
// order that reverses the qualifier's ranking.

#include "corvano/show/qualifier.hpp"

#include <gtest/gtest.h>

#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::failure_of;
using testing_support::kOneRoundTable;
using testing_support::RowsShow;
using Ids = std::vector<std::uint64_t>;

// Qualifier "q": P1 first, P2 second, P3 third, P4 eliminated. Final "f":
// entries 11 to 14 are the pairs P1 to P4; 15 is P1's rider on another
// horse, 16 a pair that did not ride the qualifier.
RowsShow qualifier_show() {
  RowsShow show;
  show.published(10, "1", "CS");
  show.published(11, "2", "CS");
  show.table(3, "A", kOneRoundTable);
  show.reason(1, "ausgeschieden");
  show.add_class("q", 10, "1").scoring_table = 3;
  Class& final_class = show.add_class("f", 11, "2");
  final_class.scoring_table = 3;
  final_class.options.qualifier = "q";
  const char* results[][2] = {{"0", "60"}, {"0", "62"}, {"4", "60"}};
  for (std::uint64_t i = 1; i <= 4; ++i) {
    show.entry(i, 10);
    show.entry(10 + i, 11, 1000 + i, 2000 + i);
    if (i == 4) {
      show.result("q", 4, {}, 1);
    } else {
      show.result(
          "q", i,
          {{"strafpunkte_initial_1", results[i - 1][0]}, {"zeit_initial_1", results[i - 1][1]}});
    }
  }
  show.entry(15, 11, 1001, 3001);
  show.entry(16, 11);
  show.starts("f", {11, 15, 12, 16, 13, 14});
  return show;
}

TEST(Qualifier, ResultsByEntry) {
  const ShowState state = qualifier_show().state();
  const auto results = qualifier_results_by_entry(state, "f");
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results.at(11).rank, 1u);
  EXPECT_EQ(results.at(11).entry, 1u);
  EXPECT_EQ(results.at(13).rank, 3u);
  EXPECT_EQ(results.at(13).faults, Decimal(4));
  EXPECT_EQ(results.at(14).rank, std::nullopt);
  EXPECT_FALSE(results.contains(15));
  EXPECT_TRUE(qualifier_results_by_entry(state, "q").empty());
  EXPECT_TRUE(qualifier_results_by_entry(state, "nope").empty());
}

TEST(Qualifier, ReversedStartOrder) {
  const ShowState state = qualifier_show().state();
  // Without a qualifier place first, in start order; then the eliminated
  // pair, the third, the second, and the winner last.
  EXPECT_EQ(reversed_start_order(state, "f"), (Ids{15, 16, 14, 13, 12, 11}));
  EXPECT_EQ(failure_of([&] { (void)reversed_start_order(state, "q"); }),
            "the class has no qualifier");
  EXPECT_EQ(failure_of([&] { (void)reversed_start_order(state, "nope"); }),
            "the class has no qualifier");
}

TEST(Qualifier, StartOrderFollowsTheStartsOrder) {
  RowsShow show = qualifier_show();
  StartsSet change;
  change.class_id = "f";
  // Stored out of order: 16 before 15 by their order values.
  change.starts = {
      Start{15, 5, std::nullopt, std::nullopt}, Start{16, 2, std::nullopt, std::nullopt},
      Start{11, 1, std::nullopt, std::nullopt}, Start{12, 3, std::nullopt, std::nullopt}};
  show.change(change);
  EXPECT_EQ(reversed_start_order(show.state(), "f"), (Ids{16, 15, 12, 11}));
}

TEST(Qualifier, WithoutAStartList) {
  RowsShow show = qualifier_show();
  show.change(StartsSet{"f", {}, std::nullopt, {}, false});
  const ShowState state = show.state();
  EXPECT_TRUE(qualifier_results_by_entry(state, "f").empty());
  EXPECT_TRUE(reversed_start_order(state, "f").empty());
}

TEST(Qualifier, AQualifierThatCannotBeRanked) {
  RowsShow show = qualifier_show();
  show.add_class("f", 11, "2").options.qualifier = "gone";
  const ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { (void)qualifier_results_by_entry(state, "f"); }),
            "class gone: unknown class gone");
  EXPECT_EQ(failure_of([&] { (void)reversed_start_order(state, "f"); }),
            "class gone: unknown class gone");
}

}  // namespace
}  // namespace corvano::show
