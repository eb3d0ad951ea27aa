/*
 * Checks the lookups that serve a show's reference data: published classes, programmes, scoring
 * tables, definitions and prizes. Most tests fill a RowsShow, take its state and compare what a
 * view function returns with literal JSON, ids or text. The prize scale needs no show and is
 * called with bare amounts. In the two tests of row order the ids run against the expected order,
 * so rows left in id order would fail.
 */
#include <gtest/gtest.h>

#include "corvano/views/reference_views.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::dec;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;

// Compares amounts by their text, which also shows how many decimals an amount carries.
std::vector<std::string> texts(const std::vector<base::Decimal>& amounts) {
  std::vector<std::string> out;
  for (const base::Decimal& amount : amounts) out.push_back(amount.to_string());
  return out;
}

TEST(ViewsReference, PublishedRowsByDateAndNumber) {
  RowsShow show;
  // Returns a reference into the show so that a test line can alter the row just added; each use
  // ends before the next row is added.
  const auto published = [&](std::uint64_t id, const char* number) -> show::PublishedClass& {
    show::PublishedClass& added = show.published(id, number, "CS");
    added.date = "2025-06-01";
    return added;
  };
  published(1, "10").team_size = 3;
  published(2, "9");
  published(3, "A1");
  published(4, "+3");
  published(5, "1").date = "2025-05-01";
  const nlohmann::json rows = published_rows(show.state());
  // The earlier date puts 5 first. Within the same day numbers go by value, so "+3" counts as 3
  // and 9 comes before 10, while "A1", which does not start with a number, goes last.
  EXPECT_EQ(column(rows, "id"), (std::vector<nlohmann::json>{5, 4, 2, 1, 3}));
  EXPECT_EQ(rows[3], nlohmann::json::parse(R"({"id": 1, "number": "10", "discipline": "CS",
      "category": "", "date": "2025-06-01", "teams": true})"));
  EXPECT_EQ(rows[2].at("teams"), false);
}

TEST(ViewsReference, ProgrammesForAClass) {
  RowsShow show;
  show.published(1, "1", "CC").discipline_id = 7;
  show.published(2, "2", "CS").discipline_id = 1;
  show.programme(10, "Z", "100", R"({"titel_fr": "Épreuve", "titel_de": "Prüfung"})");
  show.programme(11, "B", "100", "{}");
  show.programme(12, "A", "100", "{}");
  show.programme(13, "B", "100", "{}");
  show.add_class("cc", 1);
  show.add_phase("cc", "dr", show::PhaseKind::Dressage);
  show.add_class("cs", 2);
  show::ShowState state = show.state();
  // Programme 13 is given no discipline here and turns up in every list below.
  state.programmes.at(10).discipline_id = 7;
  state.programmes.at(11).discipline_id = 2;
  state.programmes.at(12).discipline_id = 1;
  const auto ids = [&](std::optional<std::string> class_id) {
    return column(programme_rows(state, class_id), "id");
  };
  // The dressage phase takes programme 11 of discipline 2 besides 10, which has the discipline 7
  // of its parent's published class. Rows go by name, then id: B 11, B 13, Z 10.
  EXPECT_EQ(ids("dr"), (std::vector<nlohmann::json>{11, 13, 10}));
  EXPECT_EQ(ids("cs"), (std::vector<nlohmann::json>{12, 13}));
  // An unknown class does not filter: it gives the full list, just as no class does.
  EXPECT_EQ(ids("unknown"), (std::vector<nlohmann::json>{12, 11, 13, 10}));
  EXPECT_EQ(ids(std::nullopt), (std::vector<nlohmann::json>{12, 11, 13, 10}));
  // The definition has no Italian title, so "titolo" falls back to the German one.
  expect_keys(programme_rows(state, std::nullopt).back(),
              R"({"id": 10, "name": "Z", "title": "Épreuve", "titel": "Prüfung",
                  "titolo": "Prüfung"})");
}

TEST(ViewsReference, ReferenceDataAndDefinitions) {
  RowsShow show;
  show.programme(2, "B", "100", R"({"z": 1, "a": [true]})");
  show.programme(1, "A", "100", "not json");
  show.table(5, "A", R"({"bloecke": []})");
  const show::ShowState state = show.state();
  const nlohmann::json data = reference_data(state);
  EXPECT_EQ(column(data.at("programmes"), "id"), (std::vector<nlohmann::json>{1, 2}));
  EXPECT_EQ(data.at("scoring_tables"),
            nlohmann::json::parse(R"([{"id": 5, "code": "A", "name": "A", "name_fr": "",
                                       "name_it": ""}])"));
  // A definition that parses is laid out afresh, indented by two with its keys sorted; one that
  // does not parse comes back as stored.
  EXPECT_EQ(definition_view(state, "programme", 2).at("definition"),
            "{\n  \"a\": [\n    true\n  ],\n  \"z\": 1\n}");
  EXPECT_EQ(definition_view(state, "programme", 1).at("definition"), "not json");
  EXPECT_EQ(failure_of([&] { definition_view(state, "table", 1); }), "no definitions of table");
  EXPECT_EQ(failure_of([&] { definition_view(state, "programme", 9); }), "unknown programme 9");
}

TEST(ViewsReference, PrizesOfAPublishedClass) {
  RowsShow show;
  // The fees and disciplines vary so that the minimum can be seen to depend on both: a fee of 25
  // in CS gives 14, but 10 in CS and even 40 in CD give 0.
  show.published(1, "1", "CS").fee = dec("25");
  show.published(2, "2", "CS").fee = dec("10");
  show.published(3, "3", "CD").fee = dec("40");
  show.published(4, "4", "CS").fee = dec("25.50");
  show.published(5, "5", "CS").fee = dec("30");
  show::Prizes stored;
  stored.minimum = dec("5");
  stored.amounts = {dec("100")};
  // Stored prizes take the place of the derived ones: class 5 shows its own minimum of 5 whatever
  // its fee.
  show.change(show::PrizesSet{5, stored});
  const show::ShowState state = show.state();
  EXPECT_EQ(prizes_view(state, 1), nlohmann::json::parse(R"({"set": false, "fee": "25",
      "scale": true, "prizes": {"minimum": "14", "amounts": [], "natural": []}})"));
  EXPECT_EQ(published_class_prizes(state, 2).minimum.to_string(), "0");
  EXPECT_EQ(published_class_prizes(state, 3).minimum.to_string(), "0");
  EXPECT_EQ(published_class_prizes(state, 4).minimum.to_string(), "15.00");
  expect_keys(prizes_view(state, 5), R"({"set": true, "prizes": {"minimum": "5",
      "amounts": ["100"], "natural": []}})");
  // A published class that does not exist gives an answer without a fee instead of a failure.
  expect_keys(prizes_view(state, 99), R"({"set": false, "fee": null, "scale": false})");
}

TEST(ViewsReference, PrizeScale) {
  EXPECT_EQ(
      texts(prize_scale_amounts(dec("100"), dec("0"), 10)),
      (std::vector<std::string>{"100", "80", "65", "55", "45", "40", "35", "30", "25", "20"}));
  // Amounts are rounded up to a multiple of 5, so 1000.50 becomes 1005.
  EXPECT_EQ(texts(prize_scale_amounts(dec("1000.50"), dec("0"), 1)),
            (std::vector<std::string>{"1005"}));
  // The scale alone would give 65 and 55 for the third and fourth place; the minimum lifts both to
  // 70.
  EXPECT_EQ(texts(prize_scale_amounts(dec("100"), dec("70"), 4)),
            (std::vector<std::string>{"100", "80", "70", "70"}));
  EXPECT_EQ(texts(prize_scale_amounts(dec("0"), dec("7"), 3)),
            (std::vector<std::string>{"7", "10", "10"}));
  EXPECT_TRUE(prize_scale_amounts(dec("100"), dec("0"), 0).empty());
  // However many places are asked for, the scale stops at 30.
  EXPECT_EQ(prize_scale_amounts(dec("100"), dec("0"), 100).size(), 30u);
}

TEST(ViewsReference, FirstClassOfPublishedByIdBytes) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.add_class("9", 1);
  show.add_class("10", 1);
  const show::ShowState state = show.state();
  // Class ids compare as text, not as numbers: "10" comes before "9" because the character 1 sorts
  // before 9.
  EXPECT_EQ(first_class_of_published(state, 1), "10");
  EXPECT_EQ(first_class_of_published(state, 2), std::nullopt);
}

}  // namespace
}  // namespace corvano::views
