// The combined view: the ranking's row, its lines with names and a cell per
// class (missing, ranked, out with the reason's name), team lines, totals of
// percentages to 3 places halves to even, and whether it was sent and
// changed since.

#include <gtest/gtest.h>

#include "corvano/views/combined_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace views_combined_test {
namespace {

using show::CombinedMethod;
using show::testing_support::kOneRoundTable;
using testing::column;
using testing::dec;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;
using testing::value_of;
using Column = std::vector<nlohmann::json>;

// The method defaults to penalties without a tie rule, which the row shows as tie "none". The id
// matters to callers: build_combined_view finds the ranking by it.
show::CombinedRanking ranking(std::string id, std::vector<std::string> classes,
                              CombinedMethod method = {CombinedMethod::Penalties{}}) {
  show::CombinedRanking out;
  out.id = std::move(id);
  out.name = "Final";
  out.classes = std::move(classes);
  out.method = std::move(method);
  return out;
}

// Classes c1 (number 1) and c2 (number 2) of one round. Pairs 1 to 3 ride
// c1 (entries 1 to 3); pairs 1 and 2 ride c2 (entries 11 and 12), pair 2
// eliminated there.
RowsShow two_classes() {
  RowsShow show;
  show.published(10, "1", "CS");
  show.published(11, "2", "CS");
  show.table(3, "A", kOneRoundTable);
  show.reason(1, "eliminated");
  show.add_class("c1", 10, "1").scoring_table = 3;
  show.add_class("c2", 11, "2").scoring_table = 3;
  // Faults of pairs 1 to 3 in c1. With equal times, these alone put the pairs in order there.
  const char* faults[] = {"0", "4", "8"};
  for (std::uint64_t i = 1; i <= 3; ++i) {
    // Entry i is ridden by person 1000 + i, so the clubs land on the riders of entries 1 to 3.
    show.person(1000 + i).club = "Club " + std::to_string(i);
    show.entry(i, 10);
    show.result("c1", i, {{"strafpunkte_initial_1", faults[i - 1]}, {"zeit_initial_1", "60.5"}});
  }
  // Rider and horse are named so that entry 11 is the same pair as entry 1, and entry 12 the same
  // as entry 2. A pair is matched across classes by its two numbers, never by the entry's id.
  show.entry(11, 11, 1001, 2001);
  show.entry(12, 11, 1002, 2002);
  show.result("c2", 11, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  // No values, just reason 1, which was registered as "eliminated" above. The cell shows that name
  // in place of a rank.
  show.result("c2", 12, {}, 1);
  show.combined(ranking("k", {"c1", "c2"}));
  return show;
}

TEST(ViewsCombined, LinesWithACellPerClass) {
  const nlohmann::json view = value_of(build_combined_view(two_classes().state(), "k"));
  // The five keys are ranking, lines, scales, sent and changed, each of them checked in one of the
  // tests here.
  EXPECT_EQ(view.size(), 5u);
  expect_keys(view.at("ranking"), R"({"id": "k", "name": "Final", "method": "penalties",
      "tie": "none", "tie_break": null, "number": "2.1",
      "classes": [{"id": "c1", "number": "1", "date": ""},
                  {"id": "c2", "number": "2", "date": ""}]})");
  const nlohmann::json& lines = view.at("lines");
  // Pair 1 leads with 0 + 4 = 4 faults. Pair 2, out in c2, and pair 3, absent from c2, keep their
  // lines and follow it.
  EXPECT_EQ(column(lines, "rider"), (Column{"Rider 1001", "Rider 1002", "Rider 1003"}));
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"rank": 1, "rider": "Rider 1001",
      "club": "Club 1", "horse": "H1", "total": "4", "tie_break": null, "placed": true,
      "cells": [
        {"missing": false, "rank": 1, "faults": "0", "time": "60.5", "percentage": null,
         "out": null},
        {"missing": false, "rank": 1, "faults": "4", "time": "61", "percentage": null,
         "out": null}]})"));
  // Eliminated in c2: a cell without rank, with the reason's name.
  expect_keys(lines[1].at("cells")[1], R"({"missing": false, "rank": null, "out": "eliminated"})");
  // Pair 3 did not ride c2.
  EXPECT_EQ(lines[2].at("cells")[1], nlohmann::json::parse(R"({"missing": true, "rank": null,
      "faults": null, "time": null, "percentage": null, "out": null})"));
}

// Each class's values are written by its own scales: a cross-country
// class's times on a clock.
TEST(ViewsCombined, ScalesOfEachClass) {
  RowsShow show = two_classes();
  show.published(12, "3", "CROSS");
  show.add_class("c3", 12, "3").options.ideal_time = dec("300");
  // c3 is named first although it was added last, so the scales must come in the ranking's order
  // of classes. Nobody has ridden c3, and it has its scales all the same.
  show.combined(ranking("x", {"c3", "c1"}));
  const nlohmann::json view = value_of(build_combined_view(show.state(), "x"));
  EXPECT_EQ(view.at("scales"), nlohmann::json::parse(R"([
      {"counts": "penalties", "fixed": false, "clock": true},
      {"counts": "penalties", "fixed": false, "clock": false}])"));
}

TEST(ViewsCombined, TheRowShowsTheTieRule) {
  struct Case {
    CombinedMethod method;
    const char* tie;
    nlohmann::json tie_break;
  };
  // An empty class id in the ranks method means no tie break and reads null. The percentages
  // method without a class names c1 instead, the first class of the ranking.
  const Case cases[] = {
      {{CombinedMethod::Penalties{{show::PenaltiesTie::Faults{"c2"}}}}, "faults", "c2"},
      {{CombinedMethod::Penalties{{show::PenaltiesTie::Result{"c1"}}}}, "result", "c1"},
      {{CombinedMethod::Ranks{""}}, "rank", nullptr},
      {{CombinedMethod::Ranks{"c2"}}, "rank", "c2"},
      {{CombinedMethod::Percentages{}}, "percentage", "c1"},
      {{CombinedMethod::Percentages{"c2"}}, "percentage", "c2"},
  };
  for (const Case& c : cases) {
    RowsShow show = two_classes();
    // Uses the id k that two_classes already gave to a ranking, so the new method replaces the old
    // one before the view is built.
    show.combined(ranking("k", {"c1", "c2"}, c.method));
    const nlohmann::json row = value_of(build_combined_view(show.state(), "k")).at("ranking");
    EXPECT_EQ(row.at("tie"), c.tie);
    EXPECT_EQ(row.at("tie_break"), c.tie_break) << c.tie;
  }
}

TEST(ViewsCombined, PercentageTotalsToThreePlacesHalvesToEven) {
  struct Case {
    const char* total;
    const char* percentages;
    const char* ranks;
  };
  // Exact halves go to the even digit: 145.6785 goes down to 145.678, while 145.6775 goes up to
  // the same 145.678. Anything past the half goes up, as 145.67851 does to 145.679. 70.5 gets no
  // zeros added. The last column is the same total in a ranking by ranks, which must not be
  // rounded.
  const Case cases[] = {
      {"145.6785", "145.678", "145.6785"},
      {"145.6775", "145.678", "145.6775"},
      {"145.67851", "145.679", "145.67851"},
      {"66.6665", "66.666", "66.6665"},
      {"70.5", "70.5", "70.5"},
  };
  RowsShow show = two_classes();
  const show::ShowState state = show.state();
  const show::CombinedRanking by_percentages =
      ranking("p", {"c1", "c2"}, {CombinedMethod::Percentages{}});
  const show::CombinedRanking by_ranks = ranking("r", {"c1", "c2"}, {CombinedMethod::Ranks{""}});
  for (const Case& c : cases) {
    // The line is built by hand because totals such as 145.67851 are easier to set than to reach
    // through results. It carries one cell for each of the two classes, both empty.
    show::CombinedRankingLine line;
    line.competitor = show::CombinedPair{1001, std::uint64_t{2001}};
    line.total = dec(c.total);
    line.cells = {std::nullopt, std::nullopt};
    EXPECT_EQ(value_of(combined_line_view(line, state, by_percentages)).at("total"), c.percentages);
    EXPECT_EQ(value_of(combined_line_view(line, state, by_ranks)).at("total"), c.ranks);
  }
  // Negative numbers follow the same rule, by their last digit and not by their size: -1.2345 goes
  // to the even 4 and -1.2355 to the even 6.
  EXPECT_EQ(round_half_even(dec("-1.2345"), 3).to_string(), "-1.234");
  EXPECT_EQ(round_half_even(dec("-1.2355"), 3).to_string(), "-1.236");
}

TEST(ViewsCombined, TeamLinesNameTheTeamAndItsRiders) {
  RowsShow show;
  show.published(20, "5", "CS", 2);
  show.published(21, "6", "CS", 2);
  show.table(3, "A", kOneRoundTable);
  show.team("T1", "Alpha");
  // Two teams with different ids and the same name, one in each class. They have to end up on a
  // single line, so teams are matched by name across classes.
  show.team("T2", "Alpha");
  show.add_class("ta", 20).scoring_table = 3;
  show.add_class("tb", 21).scoring_table = 3;
  show.entry(31, 20).team = "T1";
  show.entry(33, 20).team = "T1";
  // Rider 1031 starts for both teams, having ridden entry 31 in the first class. The line must
  // name the rider once, and it puts the riders where a pair's line has the horse.
  show.entry(41, 21, 1031, 2031).team = "T2";
  for (const std::uint64_t entry : {31, 33}) {
    show.result("ta", entry, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  }
  show.result("tb", 41, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  show.combined(ranking("k", {"ta", "tb"}));
  const nlohmann::json lines = value_of(build_combined_view(show.state(), "k")).at("lines");
  ASSERT_EQ(lines.size(), 1u);
  expect_keys(lines[0], R"({"rider": "Alpha", "club": "", "horse": "Rider 1031, Rider 1033"})");
}

TEST(ViewsCombined, SentAndChangedSince) {
  RowsShow show = two_classes();
  // Builds the view from the current state at each call, so the same check can be repeated after
  // each operation.
  const auto view = [&show] { return value_of(build_combined_view(show.state(), "k")); };
  expect_keys(view(), R"({"sent": null, "changed": false})");
  show.change(show::Uploaded{show::Upload{show::Upload::Combined{"k"}}});
  // Operations are stamped 1 ms apart, and the sending is the last one so far. Its time therefore
  // equals the number of operations, and must be read before the next one is added.
  const std::size_t sent = show.operations().size();
  expect_keys(view(), nlohmann::json{{"sent", sent}, {"changed", false}}.dump());
  // The changed result belongs to c2, not to the ranking itself. It must turn changed to true and
  // leave the time of the sending alone.
  show.result("c2", 11, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "61"}});
  expect_keys(view(), nlohmann::json{{"sent", sent}, {"changed", true}}.dump());
}

TEST(ViewsCombined, Failures) {
  RowsShow show = two_classes();
  // A ranking may name a class the show doesn't hold. It goes into the state without complaint,
  // and the failure comes when the view is built, with the class named in front of the reason.
  show.combined(ranking("m", {"c1", "gone"}));
  const show::ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { build_combined_view(state, "nope"); }), "unknown ranking nope");
  EXPECT_EQ(failure_of([&] { build_combined_view(state, "m"); }), "class gone: unknown class gone");
}

}  // namespace
}  // namespace views_combined_test
}  // namespace corvano::views
