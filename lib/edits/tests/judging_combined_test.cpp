// Combined rankings: the tests of a definition in their order, what a stored
// definition carries (trimmed name, number, the held ranking's extra fields
// and record), removal, and the ids of new rankings.

#include <gtest/gtest.h>

#include "classes_fixture.hpp"
#include "corvano/edits/combined.hpp"

namespace corvano::edits::testing::judging_combined {
namespace {

using Method = CombinedMethod;

Method penalties() {
  return Method{Method::Penalties{PenaltiesTie{PenaltiesTie::None{}}}};
}
Method faults(std::string tie) {
  return Method{Method::Penalties{PenaltiesTie{PenaltiesTie::Faults{std::move(tie)}}}};
}
Method result(std::string tie) {
  return Method{Method::Penalties{PenaltiesTie{PenaltiesTie::Result{std::move(tie)}}}};
}
Method ranks(std::string tie) {
  return Method{Method::Ranks{std::move(tie)}};
}
Method percentages(std::optional<std::string> tie = std::nullopt) {
  return Method{Method::Percentages{std::move(tie)}};
}

// Show jumping "J1" (number 1) and "J2" (2), dressage "D1" (3) and "D2" (4),
// show-jumping team classes "T1" (5) and "T2" (6), a dressage team class
// "TD" (7), "L" (8) of the discipline "cs", "X3" (9) of "CSX", and "N" (10)
// whose published class the show does not hold.
ShowState combined_show() {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.published(2, "2", "CD");
  show.published(3, "3", "CS").team_size = 4;
  show.published(4, "4", "CD").team_size = 3;
  show.published(5, "5", "cs");
  show.published(6, "6", "CSX");
  const std::vector<std::tuple<std::string, std::string, std::uint64_t>> classes = {
      {"J1", "1", 1}, {"J2", "2", 1}, {"D1", "3", 2}, {"D2", "4", 2}, {"T1", "5", 3},
      {"T2", "6", 3}, {"TD", "7", 4}, {"L", "8", 5},  {"X3", "9", 6}, {"N", "10", 99},
  };
  for (const auto& [id, number, published] : classes) {
    show.set_class(plain_class(id, number, published));
  }
  return show.state();
}

struct CheckCase {
  std::vector<std::string> classes;
  Method method;
  std::string name;
  std::string error;  // empty: accepted
};

TEST(JudgingCombined, ChecksInTheirOrder) {
  const std::string ties = "the class that breaks ties must be one of the ranking's";
  const std::vector<CheckCase> cases = {
      {{"J1"}, penalties(), "  ", "the ranking needs a name"},
      {{"J1"}, penalties(), "Cup", "a ranking over several classes needs at least two classes"},
      {{"T1"}, percentages(), "Cup", "a ranking over several classes needs at least two classes"},
      // The rule on teams comes before the tests of each class.
      {{"T1", "T2"}, percentages(), "Cup", "teams are ranked by ranks or penalties added"},
      {{"TD", "T1"}, percentages(), "Cup", "teams are ranked by ranks or penalties added"},
      {{"T1", "J1"}, percentages(), "Cup", "class 5 is not a dressage class: add ranks"},
      {{"T1", "T2", "X"}, percentages(), "Cup", "class 5 is not a dressage class: add ranks"},
      {{"T1", "T2"}, ranks("T1"), "Cup", ""},
      // Penalties over teams and single riders could never rank anyone.
      {{"T1", "T2"}, penalties(), "Cup", ""},
      {{"J1", "T2", "T1"},
       faults("J1"),
       "Cup",
       "class 6 is a team class and class 1 is not: add ranks"},
      {{"T1", "J1"}, penalties(), "Cup", "class 5 is a team class and class 1 is not: add ranks"},
      {{"T1", "J1"}, ranks("J1"), "Cup", ""},
      {{"T1", "X"}, penalties(), "Cup", "unknown class X"},
      {{"J1", "J1"}, ranks("J1"), "Cup", "a class is in the ranking twice"},
      {{"X", "J1", "J1"}, ranks("J1"), "Cup", "unknown class X"},
      {{"J1", "J1", "D1"},
       penalties(),
       "Cup",
       "class 3 is a dressage class: add ranks or percentages"},
      {{"J1", "J1"}, ranks("Z"), "Cup", "a class is in the ranking twice"},
      {{"J1", "D1"}, ranks("D1"), "Cup", ""},
      {{"J1", "D1", "D2"},
       penalties(),
       "Cup",
       "class 3 is a dressage class: add ranks or percentages"},
      {{"D2", "J2", "J1"}, percentages(), "Cup", "class 2 is not a dressage class: add ranks"},
      {{"L", "J1"}, ranks("J1"), "Cup", "class 8 is neither show jumping nor dressage"},
      {{"J1", "X3"}, ranks("J1"), "Cup", "class 9 is neither show jumping nor dressage"},
      {{"N", "J1"}, ranks("J1"), "Cup", "class 10 is neither show jumping nor dressage"},
      {{"J1", "J2"}, ranks("D1"), "Cup", ties},
      {{"J1", "J2"}, ranks("j1"), "Cup", ties},
      {{"J1", "J2"}, faults("D1"), "Cup", ties},
      {{"J1", "J2"}, result("J2"), "Cup", ""},
      {{"J1", "J2"}, penalties(), "Cup", ""},
      {{"D1", "D2"}, percentages(), "Cup", ""},
      {{"D1", "D2"}, percentages("J1"), "Cup", ties},
      {{"D1", "D2"}, percentages("D2"), "Cup", ""},
  };
  const ShowState state = combined_show();
  for (const CheckCase& c : cases) {
    CombinedRanking ranking;
    ranking.id = "r";
    ranking.name = c.name;
    ranking.classes = c.classes;
    ranking.method = c.method;
    const std::string error = failure_of([&] { check_combined_ranking(state, ranking); });
    EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.classes);
  }
}

TEST(JudgingCombined, SetAndSetAgain) {
  ShowState state = combined_show();
  const Changes first = prepare_set_combined(state, "r1", {"J1", "J2"}, ranks("J2"), "  Cup  ");
  ASSERT_EQ(first.size(), 1u);
  const CombinedRanking& made = std::get<CombinedSet>(first[0]).ranking;
  EXPECT_EQ(made.id, "r1");
  EXPECT_EQ(made.name, "Cup");
  EXPECT_EQ(made.classes, (std::vector<std::string>{"J1", "J2"}));
  EXPECT_EQ(made.number, "1.1");
  EXPECT_TRUE(made.extra_fields.empty());
  EXPECT_TRUE(made.record.is_null());
  apply_changes(state, first);
  state.combined.at("r1").extra_fields = {ExtraField{"sponsor", "Acme"}};
  state.combined.at("r1").record = {{"id", 4}};

  // The same values again: one change, the same number; the extra fields and
  // the record carried over.
  const Changes again = prepare_set_combined(state, "r1", {"J1", "J2"}, penalties(), "Cup 2");
  const CombinedRanking& renamed = std::get<CombinedSet>(again.at(0)).ranking;
  EXPECT_EQ(renamed.number, "1.1");
  EXPECT_EQ(renamed.extra_fields.size(), 1u);
  EXPECT_EQ(renamed.record, nlohmann::json({{"id", 4}}));
  // Another ranking over the same classes gets a number of its own.
  const Changes other = prepare_set_combined(state, "r2", {"J1", "J2"}, penalties(), "Other");
  EXPECT_EQ(std::get<CombinedSet>(other.at(0)).ranking.number, "1.2");
  // A refused definition leaves nothing.
  EXPECT_EQ(failure_of([&] { prepare_set_combined(state, "r1", {"J1"}, penalties(), "Cup"); }),
            "a ranking over several classes needs at least two classes");
}

TEST(JudgingCombined, RemoveAndNewIds) {
  ShowState state = combined_show();
  EXPECT_EQ(new_combined_id(state, "desk", 5), "desk-5");
  apply_changes(state, prepare_set_combined(state, "desk-5", {"J1", "J2"}, penalties(), "A"));
  apply_changes(state, prepare_set_combined(state, "desk-6", {"J1", "J2"}, penalties(), "B"));
  // Two rankings made in one millisecond get ids of their own.
  EXPECT_EQ(new_combined_id(state, "desk", 5), "desk-7");
  EXPECT_EQ(new_combined_id(state, "other", 5), "other-5");

  const Changes removed = prepare_remove_combined(state, "desk-5");
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(std::get<CombinedRemoved>(removed[0]).id, "desk-5");
  apply_changes(state, removed);
  EXPECT_EQ(failure_of([&] { prepare_remove_combined(state, "desk-5"); }),
            "unknown ranking desk-5");
}

}  // namespace
}  // namespace corvano::edits::testing::judging_combined
