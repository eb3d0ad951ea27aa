/*
 * Checks the item coefficients of a test sheet and three ways to total it: from bare pairs of mark
 * and coefficient, from a sheet whose gaps take a default, and from a sheet that must be complete.
 * Marks are looked up by item number from 1, penalties by the strafpunkte keys.
 */
#include "corvano/scoring/multitest.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

TEST(MultitestCoefficients, B1HasSeventeenItemsEveryOtherNameEighteen) {
  const auto b1 = multitest_coefficients("B1");
  ASSERT_EQ(b1.size(), 17u);
  for (std::size_t i = 0; i < 17; ++i) {
    // With i counted from 0, the twelfth item counts double and the last three triple.
    const int expected = i == 11 ? 2 : i >= 14 ? 3 : 1;
    EXPECT_EQ(b1[i].to_string(), std::to_string(expected)) << i;
  }
  // The name must match exactly: lower case or a trailing space already leads to the list of 18.
  for (const char* name : {"B4", "", "B2", "b1", "B1 "}) {
    const auto other = multitest_coefficients(name);
    ASSERT_EQ(other.size(), 18u) << name;
    for (std::size_t i = 0; i < 18; ++i) {
      const int expected = i == 11 || i >= 15 ? 2 : 1;
      EXPECT_EQ(other[i].to_string(), std::to_string(expected)) << name << " " << i;
    }
  }
}

TEST(MultitestTotal, RoundedWeightedSumLessThePenalties) {
  EXPECT_EQ(multitest_total({{d("7.5"), d("1")}, {d("8"), d("2")}}, d("0"), d("0"), d("0")),
            d("23.5"));
  // 7.25 + 8.125 - 1 - 0.5 = 13.875, and the half rounds up.
  EXPECT_EQ(multitest_total({{d("7.25"), d("1")}, {d("8.125"), d("1")}}, d("1"), d("0"), d("0.5"))
                .to_string(),
            "13.88");
  // The total is not held at 0.
  EXPECT_EQ(multitest_total({}, d("2"), d("0"), d("0")), d("-2"));
}

TEST(SheetMultitestTotal, MissingMarksAndPenaltiesTakeTheDefault) {
  const std::vector<Decimal> coefficients{d("1"), d("2"), d("1")};
  const Marks marks{
      {"1", d("7")}, {"3", d("8")}, {"strafpunkte_a", d("1")}, {"strafpunkte_c", d("0.5")}};
  // 7 + 5 * 2 + 8 = 25, less 1 + 5 + 0.5.
  EXPECT_EQ(sheet_multitest_total(marks, coefficients, d("5")), d("18.5"));
  // No marks at all: every mark and penalty is the default.
  EXPECT_EQ(sheet_multitest_total({}, coefficients, d("1")), d("1"));
}

TEST(CompleteSheetMultitestTotal, OnlyASheetWithEveryItemsMarkHasATotal) {
  const std::vector<Decimal> coefficients{d("1"), d("2"), d("1")};
  Marks marks{{"1", d("7")}, {"3", d("8")}, {"strafpunkte_b", d("1")}};
  // Item 2 has no mark.
  EXPECT_EQ(complete_sheet_multitest_total(marks, coefficients), std::nullopt);
  EXPECT_EQ(complete_sheet_multitest_total({}, coefficients), std::nullopt);
  // 7 + 6 * 2 + 8 = 27, less 1; absent penalties count 0.
  marks.emplace("2", d("6"));
  EXPECT_EQ(complete_sheet_multitest_total(marks, coefficients), d("26"));
}

}  // namespace
}  // namespace corvano::scoring
