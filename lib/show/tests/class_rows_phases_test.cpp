// An eventing class of dressage, cross and jumping replayed and ranked over
// its phases; what a phase adds to a total; classes whose phases are added
// by rank points; and a phase that cannot be ranked yet.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/result_fields.hpp"
#include "result_rows.hpp"
#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using rows::phase_value;
using testing_support::dec;
using testing_support::failed_text;
using testing_support::kOneRoundTable;
using testing_support::ranked_texts;
using testing_support::RowsShow;
using Texts = std::vector<std::string>;

// Eventing class "E" with dressage "Ed" (two judges, 10 points each), cross
// "Ex" (ideal time 300, with its time penalties) and jumping "Ej".
RowsShow eventing_show() {
  RowsShow show;
  show.published(70, "4", "CC");
  show.programme(1, "CCI1", "10", R"({"tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.table(3, "A", kOneRoundTable);
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 70);
  show.add_class("E", 70, "4");
  show.add_phase("E", "Ed", PhaseKind::Dressage).programme = 1;
  Class& cross = show.add_phase("E", "Ex", PhaseKind::Cross);
  cross.options.ideal_time = dec("300");
  cross.options.ideal_time_penalties = true;
  show.add_phase("E", "Ej", PhaseKind::Jumping).scoring_table = 3;
  show.judge("Ed", "j1", "C");
  show.judge("Ed", "j2", "E");
  show.sheet("Ed", 1, "j1", {{"1", "7"}});
  show.sheet("Ed", 1, "j2", {{"1", "7"}});
  show.sheet("Ed", 2, "j1", {{"1", "6.5"}});
  show.sheet("Ed", 2, "j2", {{"1", "7"}});
  show.sheet("Ed", 3, "j1", {{"1", "8"}});
  show.sheet("Ed", 3, "j2", {{"1", "8"}});
  show.result("Ex", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "300"}});
  show.result("Ex", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "310"}});
  show.result("Ex", 3, {{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "300"}});
  show.result("Ej", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "70"}});
  show.result("Ej", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "72"}});
  return show;
}

TEST(PhaseRows, EventingRankedEndToEnd) {
  const ShowState state = eventing_show().state();
  const Class& dressage = state.classes.at("Ed");
  EXPECT_TRUE(class_published_record(state, dressage));
  const RankingInput dressage_rows = class_result_rows(state, "Ed");
  ASSERT_TRUE(std::get<RankingInput::Dressage>(dressage_rows.value).eventing);
  EXPECT_EQ(ranked_texts(rank_class_results(state, "Ed")),
            (Texts{"3 1 p80.0", "1 2 p70.0", "2 3 p67.50"}));

  const RankingInput rows = class_result_rows(state, "E");
  const auto* phases = std::get_if<RankingInput::PhaseClasses>(&rows.value);
  ASSERT_NE(phases, nullptr) << failed_text(rows);
  ASSERT_EQ(phases->rows.size(), 3u);
  // Entry 3 has no jumping result: an empty place while the phase is open.
  EXPECT_EQ(phases->rows[2].phase_results[2].state, scoring::kPhaseWithoutValue);
  ASSERT_TRUE(phases->rows[0].tie_breaks);
  const Texts labels{"cross penalties", "cross gap to the ideal time", "dressage penalties",
                     "jumping time"};
  ASSERT_EQ(phases->rows[0].tie_breaks->size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ((*phases->rows[0].tie_breaks)[i].label, labels[i]);
  }
  EXPECT_EQ((*phases->rows[0].tie_breaks)[2].key, dec("30"));
  EXPECT_EQ((*phases->rows[0].tie_breaks)[3].key, dec("70"));
  EXPECT_EQ((*phases->rows[2].tie_breaks)[3].key, Decimal::max());
  EXPECT_EQ(ranked_texts(rank_class_results(state, "E")),
            (Texts{"1 1 f34.0", "2 2 f36.50", "3 3 f40.0"}));
}

TEST(PhaseRows, AFinalPhaseWithoutAResultPutsTheCompetitorOut) {
  RowsShow show = eventing_show();
  show.finalise("Ej");
  EXPECT_EQ(ranked_texts(rank_class_results(show.state(), "E")),
            (Texts{"1 1 f34.0", "2 2 f36.50", "3 - f40.0"}));
  // A phase counts as final when its class is.
  RowsShow parent = eventing_show();
  parent.finalise("E");
  EXPECT_EQ(ranked_texts(rank_class_results(parent.state(), "E")).back(), "3 - f40.0");
}

TEST(PhaseRows, PhaseValuesWithTheJurysPenalty) {
  RowsShow show = eventing_show();
  show.jury("Ed", 17, "2");
  const ShowState state = show.state();
  RankedRow row;
  row.id = "17";
  row.percentage = dec("62.345");
  row.faults = dec("5");
  EXPECT_EQ(phase_value(state, "Ex", PhaseKind::Dressage, row), dec("37.66"));
  EXPECT_EQ(phase_value(state, "Ed", PhaseKind::Dressage, row), dec("39.66"));
  // Outside dressage the faults count.
  EXPECT_EQ(phase_value(state, "Ed", PhaseKind::Cross, row), dec("7"));
  row.id = "+17";
  EXPECT_EQ(phase_value(state, "Ed", PhaseKind::Cross, row), dec("7"));
  row.id = "T17";
  EXPECT_EQ(phase_value(state, "Ed", PhaseKind::Cross, row), dec("5"));
  row.faults.reset();
  EXPECT_EQ(phase_value(state, "Ed", PhaseKind::Cross, row), std::nullopt);

  // The jury's points reach the class's total.
  show.jury("Ed", 1, "2");
  EXPECT_EQ(ranked_texts(rank_class_results(show.state(), "E"))[0], "1 1 f36.0");
}

// A cross without its ideal time cannot be ranked yet: the class is ranked
// over its other phases, the cross's places left empty.
TEST(PhaseRows, APhaseThatCannotBeRankedIsLeftOut) {
  RowsShow show = eventing_show();
  show.add_phase("E", "Ex", PhaseKind::Cross).options.ideal_time.reset();
  const ShowState state = show.state();
  ASSERT_FALSE(failed_text(class_result_rows(state, "Ex")).empty());
  const RankingInput rows = class_result_rows(state, "E");
  const auto* phases = std::get_if<RankingInput::PhaseClasses>(&rows.value);
  ASSERT_NE(phases, nullptr) << failed_text(rows);
  ASSERT_EQ(phases->rows.size(), 3u);
  for (const auto& row : phases->rows) {
    EXPECT_EQ(row.phase_results[1].state, scoring::kPhaseWithoutValue);
  }
  // Dressage and jumping alone: 20; 32.50 + 0; 30 + 4.
  EXPECT_EQ(ranked_texts(rank_class_results(state, "E")),
            (Texts{"3 1 f20.0", "2 2 f32.50", "1 3 f34.0"}));
}

// A cones phase of no round (as no road now holds one: every count read is
// bounded) once showed no result fields and ranked nobody, so that the
// overall waited for it. Its count is held at the round its results hold:
// it shows that round's fields and the overall ranks it as any other.
TEST(PhaseRows, AnOverallCountsAConesPhaseHeldAtTheRoundItsResultsHold) {
  RowsShow show = eventing_show();
  show.published(80, "6", "CA");
  for (std::uint64_t id = 11; id <= 12; ++id) show.entry(id, 80);
  show.add_class("A", 80, "6");
  show.add_phase("A", "Ac", PhaseKind::Cones).options.driving.emplace().rounds = 1u;
  show.result("Ac", 11, {{"zeit_1", "150"}});
  ShowState state = show.state();
  EXPECT_EQ(overall_phase_failure(state, state.classes.at("E")), std::nullopt);
  state.classes.at("Ac").options.driving->rounds = 0u;
  EXPECT_EQ(visible_result_fields(state, state.classes.at("Ac")),
            (std::vector<std::string>{"zeit_1", "hindernis_1", "andere_1"}));
  // It ranks as any cones phase does (here its drivers lack a licence).
  EXPECT_EQ(overall_phase_failure(state, state.classes.at("A")).value_or("").find("no result"),
            std::string::npos);
}

TEST(PhaseRows, MissingPhasesAreSkipped) {
  RowsShow show = eventing_show();
  show.add_class("E", 70, "4").phases.push_back("gone");
  show.add_class("plain", 70).scoring_table = 3;
  show.add_class("E", 70, "4").phases.push_back("plain");
  const ShowState state = show.state();
  const RankingInput rows = class_result_rows(state, "E");
  const auto& phases = std::get<RankingInput::PhaseClasses>(rows.value);
  ASSERT_EQ(phases.rows.size(), 3u);
  EXPECT_EQ(phases.rows[0].phase_results.size(), 5u);
  EXPECT_EQ(phases.rows[0].phase_results[3].state, scoring::kPhaseWithoutValue);
}

TEST(PhaseRows, DressageAndJumpingAreAddedByRankPoints) {
  RowsShow show = eventing_show();
  show.add_class("E", 70, "4").phases = {"Ed", "Ej"};
  const ShowState state = show.state();
  EXPECT_TRUE(class_phase_kinds(state, state.classes.at("E")));
  const RankingInput rows = class_result_rows(state, "E");
  const auto& phases = std::get<RankingInput::PhaseClasses>(rows.value);
  ASSERT_EQ(phases.rows.size(), 3u);
  // Entry 1: second in dressage, second in jumping.
  EXPECT_EQ(phases.rows[0].phase_results[0].second, dec("2"));
  EXPECT_EQ(phases.rows[0].phase_results[1].second, dec("2"));
  ASSERT_TRUE(phases.rows[0].tie_breaks);
  ASSERT_EQ(phases.rows[0].tie_breaks->size(), 1u);
  // The tie-break still reads the dressage penalties.
  EXPECT_EQ((*phases.rows[0].tie_breaks)[0].key, dec("30"));
}

TEST(PhaseRows, PhaseFacts) {
  RowsShow show = eventing_show();
  show.published(80, "6", "CA");
  show.add_class("A", 80);
  show.add_phase("A", "Ad", PhaseKind::Dressage);
  show.add_phase("A", "Am", PhaseKind::Marathon);
  show.add_phase("A", "Ac", PhaseKind::Cones).options.driving = DrivingSettings{};
  show.add_class("A", 80).options.rank_points = true;
  show.add_class("O", 80);
  show.add_phase("O", "Oo", PhaseKind::Open);
  show.add_class("R", 80).options.rank_points = true;
  show.add_phase("R", "Rc", PhaseKind::Cones);
  show.add_class("N", 99).options.rank_points = true;
  ShowState state = show.state();
  const auto facts = [&](const char* id) { return class_phase_kinds(state, state.classes.at(id)); };
  EXPECT_FALSE(facts("E"));  // dressage, cross and jumping
  EXPECT_FALSE(facts("A"));  // dressage, marathon and cones, whatever rank_points says
  EXPECT_TRUE(facts("O"));   // an open phase
  EXPECT_TRUE(facts("R"));   // rank_points
  EXPECT_TRUE(facts("N"));   // no published class, rank_points

  EXPECT_FALSE(class_is_driving(state, state.classes.at("A")));
  EXPECT_TRUE(class_is_driving(state, state.classes.at("Ac")));
  EXPECT_TRUE(class_published_record(state, state.classes.at("Ex")));
  EXPECT_FALSE(class_published_record(state, state.classes.at("Ac")));

  // A cones phase of kind junior cup is of kind a in a class of dressage,
  // marathon and cones.
  DrivingSettings cup;
  cup.cones = ConesKind::junior_cup;
  state.classes.at("Ac").options.driving = cup;
  state.classes.at("Rc").options.driving = cup;
  EXPECT_EQ(class_cones_kind(state, state.classes.at("Ac")), ConesKind::a);
  EXPECT_EQ(class_cones_kind(state, state.classes.at("Rc")), ConesKind::junior_cup);
  EXPECT_EQ(class_cones_kind(state, state.classes.at("Oo")), ConesKind::a);

  // Without its parent, a phase's own published class decides.
  state.classes.erase("E");
  EXPECT_TRUE(class_published_record(state, state.classes.at("Ex")));
  state.published_classes.at(70).discipline = "CS";
  EXPECT_FALSE(class_published_record(state, state.classes.at("Ex")));
}

}  // namespace
}  // namespace corvano::show
