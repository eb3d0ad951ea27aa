// A combined driving class of dressage, marathon and cones replayed and
// ranked end to end; the driving phases, multitest and presentation; the
// cones teams of a team driving class.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/result_rows_driving.hpp"
#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::dec;
using testing_support::failed_text;
using testing_support::ranked_texts;
using testing_support::RowsShow;
using Texts = std::vector<std::string>;

// The movements name no coefficient and count once each, which gives the 20 points a judge that
// programme 6 is registered with.
constexpr std::string_view kTwoMovements =
    R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]}]})";

// Class "D" (published "CA", licence FB) with the phases dressage "Dd",
// marathon "Dm" and cones "Dc"; entries 1 to 3 drive with licence FB.
RowsShow driving_show(std::optional<std::uint32_t> team_size = std::nullopt) {
  RowsShow show;
  // The licences of the class stand in the raw published record. The cones rows compare them with
  // each driver's own, so without them no allowed time could be chosen.
  show.published(50, "12", "CA", team_size).record = {{"fahren_lizenzen", {"FB"}}};
  show.programme(6, "FA1", "20", kTwoMovements);
  for (std::uint64_t id = 1; id <= 3; ++id) {
    // Entry 1 is ridden by person 1001, and so on, so the person numbers have to follow this
    // pattern for the licences to reach the drivers.
    show.person(1000 + id, "FB");
    show.entry(id, 50);
  }
  show.add_class("D", 50, "12");
  show.add_phase("D", "Dd", PhaseKind::Dressage).programme = 6;
  DrivingSettings marathon;
  marathon.a_allowed = dec("1200");
  marathon.b_allowed = dec("1800");
  marathon.obstacles = 2;
  show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving = marathon;
  DrivingSettings cones;
  // The key joins the round and the licence: 200 seconds in round 1 for FB.
  cones.allowed = {{"1:FB", dec("200")}};
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cones;
  show.judge("Dd", "j1", "C");
  show.judge("Dd", "j2", "E");

  // Each point short of 20 costs 8 penalty points. Entry 1 has 15 and 14, so 40 and 48 with a mean
  // of 44; entry 2 has 16 twice, so 32; entry 3 has 12 twice, so 64.
  show.sheet("Dd", 1, "j1", {{"1", "8"}, {"2", "7"}});
  show.sheet("Dd", 1, "j2", {{"1", "7"}, {"2", "7"}});
  show.sheet("Dd", 2, "j1", {{"1", "8"}, {"2", "8"}});
  show.sheet("Dd", 2, "j2", {{"1", "8"}, {"2", "8"}});
  show.sheet("Dd", 3, "j1", {{"1", "6"}, {"2", "6"}});
  show.sheet("Dd", 3, "j2", {{"1", "6"}, {"2", "6"}});

  // Section A takes 1210 seconds, 10 over the allowed 1200, and B exactly its 1800. A quarter
  // point a second gives 2.50 for A and 25 for the 100 seconds in the obstacles, 27.50 in all,
  // with a time of 1210 + 1800 = 3010.
  show.result("Dm", 1,
              {{"a_start", "36000"},
               {"a_finish", "37210"},
               {"b_start", "38000"},
               {"b_finish", "39800"},
               {"h1_time", "60"},
               {"h2_time", "40"}});
  // No section is over its time, and the 10 seconds saved in B bring no credit. The obstacles give
  // 25 and the penalties 5, so 30.00, the worst marathon among the finishers.
  show.result("Dm", 2,
              {{"a_start", "36000"},
               {"a_finish", "37200"},
               {"b_start", "38000"},
               {"b_finish", "39790"},
               {"h1_time", "50"},
               {"h2_time", "50"},
               {"h2_penalties", "5"}});
  show.result("Dm", 3, {}, 27);

  // Half a point for each second over 200: entry 1 gets 2.5 and 3 for obstacles, so 5.5; entry 2
  // stays under and gets 0; entry 3 gets 5.
  show.result("Dc", 1, {{"zeit_1", "205"}, {"hindernis_1", "3"}});
  show.result("Dc", 2, {{"zeit_1", "190"}});
  show.result("Dc", 3, {{"zeit_1", "210"}});
  // The jury's points don't show in the ranking of the cones phase itself, where entry 1 stays at
  // 5.5. They are added when the class is put together, which makes it 7.5.
  show.jury("Dc", 1, "2");
  return show;
}

TEST(DrivingRows, PhasesRankedEndToEnd) {
  const ShowState state = driving_show().state();
  EXPECT_EQ(class_driving_phase_check(state, state.classes.at("D")),
            scoring::DrivingCombination::dressage_marathon_cones);

  // Driven dressage: each judge's penalty points, their mean ranks.
  const RankingInput dressage = class_result_rows(state, "Dd");
  const auto* driven = std::get_if<RankingInput::DrivingPhase>(&dressage.value);
  ASSERT_NE(driven, nullptr) << failed_text(dressage);
  EXPECT_EQ(driven->rows[0].judges,
            (std::map<std::string, Decimal>{{"j1", dec("40")}, {"j2", dec("48")}}));
  EXPECT_EQ(ranked_texts(rank_class_results(state, "Dd")),
            (Texts{"2 1 f32", "1 2 f44", "3 3 f64"}));

  // The marathon from its sections' start and finish times and obstacles.
  EXPECT_EQ(ranked_texts(rank_class_results(state, "Dm")),
            (Texts{"1 1 f27.50 t3010", "2 2 f30.00 t2990", "3 -"}));

  // Cones of kind a against the allowed time of licence FB.
  EXPECT_EQ(ranked_texts(rank_class_results(state, "Dc")),
            (Texts{"2 1 f0 t190", "3 2 f5 t210", "1 3 f5.5 t205"}));

  // The class: the eliminated driver's marathon is 1.25 times the worst
  // finisher's (37.50) and ranks after the others; the jury's 2 points
  // count in the cones.
  const RankingInput rows = class_result_rows(state, "D");
  const auto* phases = std::get_if<RankingInput::PhaseClasses>(&rows.value);
  ASSERT_NE(phases, nullptr) << failed_text(rows);
  ASSERT_EQ(phases->rows.size(), 3u);
  // The mark sets apart the driver who was out in a phase: absent for entry 1, present for entry
  // 3.
  EXPECT_FALSE(phases->rows[0].mark);
  EXPECT_TRUE(phases->rows[2].mark);
  // 1.25 × 30.00, from entry 2's marathon. The phases are in the order dressage, marathon, cones,
  // so index 1 is the marathon and index 2 the cones.
  EXPECT_EQ(phases->rows[2].phase_results[1].second, dec("37.50"));
  EXPECT_EQ(phases->rows[0].phase_results[2].second, dec("7.5"));
  ASSERT_TRUE(phases->rows[0].tie_breaks);
  EXPECT_EQ((*phases->rows[0].tie_breaks)[0].label, "marathon penalties");
  EXPECT_EQ((*phases->rows[0].tie_breaks)[0].key, dec("27.50"));
  // The eliminated driver still counts as a starter.
  EXPECT_EQ(class_starter_count(state, "D"), 3u);
  // Entry 2 has 32 + 30.00 + 0 = 62.00, entry 1 has 44 + 27.50 + 7.5 = 79.00, and entry 3 has 64 +
  // 37.50 + 5 = 106.50.
  EXPECT_EQ(ranked_texts(rank_class_results(state, "D")),
            (Texts{"2 1 f62.00", "1 2 f79.00", "3 3 f106.50"}));
}

TEST(DrivingRows, CombinationCodes) {
  using scoring::DrivingCombination;
  struct Case {
    std::vector<PhaseKind> kinds;
    const char* discipline;
    DrivingCombination code;
  };
  using K = PhaseKind;
  // The set of phases must match exactly: a further derby turns the three-phase code into `other`,
  // as does a phase on its own. The order plays no part, as the derby placed before the dressage
  // shows. A class without phases, or of another discipline, gives `none`.
  const Case cases[] = {
      {{K::Dressage, K::Marathon, K::Cones}, "CA", DrivingCombination::dressage_marathon_cones},
      {{K::Dressage, K::Marathon, K::Cones, K::Derby}, "CA", DrivingCombination::other},
      {{K::Derby, K::Dressage}, "CA", DrivingCombination::dressage_derby},
      {{K::Cones}, "CA", DrivingCombination::other},
      {{}, "CA", DrivingCombination::none},
      {{K::Dressage, K::Marathon, K::Cones}, "CC", DrivingCombination::none},
  };
  for (const Case& c : cases) {
    RowsShow show;
    show.published(1, "1", c.discipline);
    show.add_class("p", 1);
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      show.add_phase("p", "p" + std::to_string(i), c.kinds[i]);
    }
    const ShowState state = show.state();
    EXPECT_EQ(class_driving_phase_check(state, state.classes.at("p")), c.code)
        << static_cast<int>(c.code);
  }
}

// A phase of kind `kind` of a "CA" class of that phase alone; entries 1, 2.
RowsShow single_phase_show(PhaseKind kind, DrivingSettings settings = {}) {
  // The class "P" holds the single phase "p", and tests enter results and ask for rows under the
  // phase's id. The settings are stored for any kind of phase, even one that the test gives none.
  RowsShow show;
  show.published(60, "5", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show.person(1000 + id, "FB");
    show.entry(id, 60);
  }
  show.add_class("P", 60, "5");
  show.add_phase("P", "p", kind).options.driving = settings;
  return show;
}

// Returns a reference into `rows`, so the caller must keep the rows in a local variable and not
// pass a temporary. If the rows are of another kind, the check fails and an empty row is returned,
// so the test goes on instead of crashing. Rows of the right kind but without entries give the
// empty row with no failure of their own.
const DrivingPhaseInputRow& first_row(const RankingInput& rows) {
  static const DrivingPhaseInputRow kNone;
  const auto* driving = std::get_if<RankingInput::DrivingPhase>(&rows.value);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used in
  // a function that has a result.
  EXPECT_NE(driving, nullptr) << failed_text(rows);
  return driving == nullptr || driving->rows.empty() ? kNone : driving->rows[0];
}

TEST(DrivingRows, DerbyCountsMissingFaultsAsZero) {
  RowsShow show = single_phase_show(PhaseKind::Derby);
  show.result("p", 1, {{"zeit", "62.5"}});
  show.result("p", 2, {{"abwuerfe", "4"}});
  const RankingInput rows = class_result_rows(show.state(), "p");
  // 62.5 seconds at a quarter point each are 15.625, rounded to 15.63; the missing faults add
  // nothing.
  EXPECT_EQ(first_row(rows).value, dec("15.63"));
  EXPECT_EQ(first_row(rows).time, dec("62.5"));
  const auto& second = std::get<RankingInput::DrivingPhase>(rows.value).rows[1];
  // Only faults count as zero when missing. Without a time entry 2 has no value, but that doesn't
  // put it out.
  EXPECT_FALSE(second.value);
  EXPECT_FALSE(second.out);
}

TEST(DrivingRows, OpenTestKinds) {
  struct Case {
    std::optional<OpenKind> kind;
    std::vector<std::string> ranking;
  };
  // Entry 1 has more points and the slower time, so the cases tell the kinds apart: with no kind
  // set, the time is the value; points rank the higher first, penalty points the lower.
  const Case cases[] = {
      {std::nullopt, {"2 1 f50 t50", "1 2 f60 t60"}},
      {OpenKind::points, {"1 1 f30 t60", "2 2 f20 t50"}},
      {OpenKind::penalty_points, {"2 1 f20 t50", "1 2 f30 t60"}},
      {OpenKind::points_then_time, {"1 1 f30 t60", "2 2 f20 t50"}},
  };
  for (const Case& c : cases) {
    DrivingSettings settings;
    settings.open = c.kind;
    RowsShow show = single_phase_show(PhaseKind::Open, settings);
    show.result("p", 1, {{"punkte", "30"}, {"sekunden", "60"}});
    show.result("p", 2, {{"punkte", "20"}, {"sekunden", "50"}});
    EXPECT_EQ(ranked_texts(rank_class_results(show.state(), "p")), c.ranking);
  }
  // Under points_then_time a missing time still yields a tie-break, with key 0, while the row's
  // own time stays absent.
  DrivingSettings then_time;
  then_time.open = OpenKind::points_then_time;
  RowsShow show = single_phase_show(PhaseKind::Open, then_time);
  show.result("p", 1, {{"punkte", "30"}});
  const RankingInput rows = class_result_rows(show.state(), "p");
  const DrivingPhaseInputRow& row = first_row(rows);
  ASSERT_EQ(row.tie_breaks.size(), 1u);
  EXPECT_EQ(row.tie_breaks[0].label, "time");
  EXPECT_EQ(row.tie_breaks[0].key, Decimal());
  EXPECT_FALSE(row.time);
}

TEST(DrivingRows, PresentationIsTenLessTheMeanMark) {
  RowsShow show = single_phase_show(PhaseKind::Presentation);
  // note_2 is skipped and not counted as 0: the mean is (7 + 8) / 2 = 7.5, and 10 less that is
  // 2.5. A result without any mark has no value at all.
  show.result("p", 1, {{"note_1", "7"}, {"note_3", "8"}});
  show.result("p", 2, {});
  const RankingInput rows = class_result_rows(show.state(), "p");
  EXPECT_EQ(first_row(rows).value, dec("2.5"));
  EXPECT_FALSE(std::get<RankingInput::DrivingPhase>(rows.value).rows[1].value);
}

TEST(DrivingRows, MultitestMeansTheTotalsOfTheJudgesCompleteSheets) {
  RowsShow show = single_phase_show(PhaseKind::Multitest);
  show.judge("p", "m1", "C");
  show.judge("p", "m2", "E");
  // Each of the 18 items marked `mark`, item 1 `first`: the items'
  // coefficients add up to 22 in the programmes other than B1.
  const auto complete = [](const char* mark, const char* first) {
    JudgeSheet sheet;
    for (int item = 1; item <= 18; ++item) sheet.marks.emplace(std::to_string(item), dec(mark));
    // Must overwrite: the loop has already stored item 1, and emplace would leave that mark as it
    // is.
    sheet.marks.insert_or_assign("1", dec(first));
    return sheet;
  };
  // 22 × 5 = 110, and item 1 with 8 instead of 5 adds 3 at coefficient 1. After the 2 penalty
  // points 111 remain, and the mean with the other judge's 109 is 110.
  JudgeSheet penalised = complete("5", "8");  // 113, less 2
  penalised.marks.emplace("strafpunkte_a", dec("2"));
  show.change(JudgeSheetEntered{"p", 1, "m1", penalised});
  show.change(JudgeSheetEntered{"p", 1, "m2", complete("5", "4")});  // 109
  show.change(JudgeSheetEntered{"p", 2, "m1", complete("4", "4")});  // 88
  // A sheet lacking an item's mark has no total: it counts nowhere, its
  // empty items never as 0.
  show.sheet("p", 2, "m2", {{"1", "9"}});
  const ShowState state = show.state();
  const RankingInput rows = class_result_rows(state, "p");
  EXPECT_EQ(first_row(rows).value, dec("110"));
  // These are points and not penalties, so 110 must rank before 88.
  EXPECT_TRUE(std::get<RankingInput::DrivingPhase>(rows.value).higher_is_better);
  EXPECT_EQ(ranked_texts(rank_class_results(state, "p")), (Texts{"1 1 f110", "2 2 f88"}));
}

TEST(DrivingRows, MarathonWithOneSectionHasAValueButNoTime) {
  DrivingSettings settings;
  // No allowed time is set for section A, only a maximum, and there are no obstacles, so the value
  // of entry 1 rests on section B alone.
  settings.b_allowed = dec("1800");
  settings.a_maximum = dec("1250");
  settings.obstacles = 0;
  RowsShow show = single_phase_show(PhaseKind::Marathon, settings);
  // 1804 seconds in B are 4 over the allowed 1800, at a quarter point each 1.00. There is no time,
  // since section A has none to add.
  show.result("p", 1, {{"b_start", "100"}, {"b_finish", "1904"}});
  // Section A over its maximum puts the driver out.
  show.result("p", 2, {{"a_start", "0"}, {"a_finish", "1260"}});
  const ShowState state = show.state();
  const RankingInput rows = class_result_rows(state, "p");
  EXPECT_EQ(first_row(rows).value, dec("1.00"));
  EXPECT_FALSE(first_row(rows).time);
  EXPECT_TRUE(std::get<RankingInput::DrivingPhase>(rows.value).rows[1].out);
  // The 1260 seconds exceed the maximum of 1250. No out code was entered for this driver, so the
  // 27 is worked out from the times.
  EXPECT_EQ(entry_is_done_in_class(state, "p", 2), 27u);
  // The scores of the same result: A nothing, B its started seconds over.
  const auto scores = marathon_phase_scores(state, state.classes.at("p"),
                                            state.results.at(ResultKey{"p", 1}).values, 0);
  ASSERT_TRUE(scores);
  EXPECT_EQ(*scores, (std::vector<Decimal>{dec("0"), dec("1.00")}));
}

TEST(DrivingRows, ConesTieBreakOfTheJuniorCup) {
  DrivingSettings settings;
  settings.cones = ConesKind::junior_cup;
  settings.allowed = {{"1:FB", dec("200")}};
  RowsShow show = single_phase_show(PhaseKind::Cones, settings);
  show.result("p", 1, {{"zeit_1", "210"}});
  const RankingInput rows = class_result_rows(show.state(), "p");
  const DrivingPhaseInputRow& row = first_row(rows);
  ASSERT_EQ(row.tie_breaks.size(), 1u);
  EXPECT_EQ(row.tie_breaks[0].label, "gap to the allowed time");
  // The tie-break key is the distance from the allowed time, 210 − 200, without the free seconds
  // that the value takes into account.
  EXPECT_EQ(row.tie_breaks[0].key, dec("10"));
  EXPECT_EQ(row.gap, dec("10"));
  // 10 seconds from the allowed time, 5 of them free: 5 started seconds.
  EXPECT_EQ(row.value, dec("2.5"));

  // In a dressage, marathon and cones class the cones are of kind a, tied
  // by time.
  RowsShow combined = driving_show();
  DrivingSettings cup = settings;
  // Puts the junior cup settings on the existing phase "Dc". The result and the other phases stay,
  // and the combination must outweigh the stored kind: no gap, and a tie-break by time.
  combined.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cup;
  const RankingInput cones_rows = class_result_rows(combined.state(), "Dc");
  const DrivingPhaseInputRow& cones = first_row(cones_rows);
  ASSERT_EQ(cones.tie_breaks.size(), 1u);
  EXPECT_EQ(cones.tie_breaks[0].label, "time");
  EXPECT_FALSE(cones.gap);
}

TEST(DrivingRows, ConesWithoutAnAllowedTimeFail) {
  RowsShow show = single_phase_show(PhaseKind::Cones);
  show.result("p", 1, {{"zeit_1", "210"}});
  // The message names the class, the starter and the licence to set.
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "p")),
            "class p cones, Rider 1001: no allowed time for round 1 and licence FB; set it in "
            "the cones settings");
  // Start numbers are given in start order, so entry 2 gets 14 and entry 1 gets 15. Once a starter
  // has a number, the message names it before the rider.
  show.starts("p", {2, 1}, {}, {14, 15});
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "p")),
            "class p cones, start number 15 Rider 1001: no allowed time for round 1 and licence "
            "FB; set it in the cones settings");
  // A driver without any of the class's licences.
  show.person(1002, "FA");
  // Empties entry 1's result, as its missing allowed time would otherwise still be there to fail
  // on. The error expected now is that of entry 2.
  show.result("p", 1, {});
  show.result("p", 2, {{"zeit_1", "190"}});
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "p")),
            "class p cones, start number 14 Rider 1002: the driver holds none of the class's "
            "licences");
  // Kind b counts the time itself and needs none.
  DrivingSettings b;
  b.cones = ConesKind::b;
  RowsShow counted = single_phase_show(PhaseKind::Cones, b);
  counted.result("p", 1, {{"zeit_1", "210"}, {"hindernis_1", "5"}});
  const RankingInput counted_rows = class_result_rows(counted.state(), "p");
  // The driving time of 210 plus 5 for obstacles.
  EXPECT_EQ(first_row(counted_rows).value, dec("215"));
}

// Kind a over the allowed time: every started second counts nationally, the
// exact excess to the hundredth internationally; a full driving event is
// driven under the international rule whatever its stored settings say.
TEST(DrivingRows, ConesTimeFaultsNationalAndInternational) {
  struct Case {
    bool full_event;
    bool international;
    const char* total;
  };
  // 157.20 s over 2:30 with 3 faults: 7.20 s over the allowed time.
  for (const Case& c : {Case{false, false, "7"}, Case{false, true, "6.60"},
                        Case{true, false, "6.60"}, Case{true, true, "6.60"}}) {
    DrivingSettings settings;
    settings.allowed = {{"1:FB", dec("150")}};
    settings.international = c.international;
    RowsShow show = c.full_event ? driving_show() : single_phase_show(PhaseKind::Cones, settings);
    const std::string phase = c.full_event ? "Dc" : "p";
    // Replaces the settings of the full event's cones, so that both shows are judged with the same
    // 150 seconds and the same flag.
    if (c.full_event) show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = settings;
    show.result(phase, 1, {{"zeit_1", "157.20"}, {"hindernis_1", "3"}});
    const ShowState state = show.state();
    EXPECT_EQ(class_cones_international(state, state.classes.at(phase)),
              c.full_event || c.international);
    const RankedClass ranked = rank_class_results(state, phase);
    // Looks the row up by its id, since the full event has other starters and entry 1 need not be
    // first.
    const auto row = std::ranges::find(ranked.rows, std::string("1"), &RankedRow::id);
    ASSERT_NE(row, ranked.rows.end());
    ASSERT_TRUE(row->faults);
    // Compares the text, so that the number of decimals is checked too: 7 and not 7.00.
    EXPECT_EQ(row->faults->to_string(), c.total) << c.full_event << c.international;
  }
}

TEST(DrivingRows, PhasesThatAreNotDriving) {
  RowsShow show = single_phase_show(PhaseKind::Jumping);
  // Registers published class 60 again under another discipline. Class "g" is added directly and
  // not as a phase of "P", and its rows fail with that reason.
  show.published(60, "5", "GE");
  show.add_class("g", 60);
  show.result("g", 1, {});
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "g")), "not a phase");
}

TEST(DrivingRows, TeamClassIsRankedInItsConesPhase) {
  RowsShow show = driving_show(2);
  show.team("T1", "Alpha");
  show.team("T2", "Beta");
  show.entry(1, 50).team = "T1";
  show.entry(2, 50).team = "T1";
  show.entry(3, 50).team = "T2";
  // The start list is that of the cones phase, not of the class "D", because the teams are ranked
  // where they drive the cones.
  show.starts("Dc", {1, 2, 3});
  const ShowState state = show.state();
  EXPECT_EQ(team_ranking_phase(state, state.classes.at("D")), "Dc");
  const RankingInput rows = class_result_rows(state, "D");
  const auto* teams = std::get_if<RankingInput::ConesTeams>(&rows.value);
  ASSERT_NE(teams, nullptr) << failed_text(rows);
  // T2 has a row although entry 3 is its only member and the team size is 2. The dressage teams
  // behave differently: there a team with a member who doesn't start is left out.
  ASSERT_EQ(teams->rows.size(), 2u);
  EXPECT_EQ(teams->rows[0].name, "Alpha");
  EXPECT_EQ(teams->rows[0].members.size(), 2u);
  EXPECT_TRUE(teams->rows[0].has_result);
  // The members list holds the drivers of both teams, while each row holds only its own.
  EXPECT_EQ(teams->members.size(), 3u);
  const RankedClass ranked = rank_class_results(state, "D");
  ASSERT_GE(ranked.rows.size(), 2u);
  EXPECT_TRUE(ranked.rows[0].team);
  EXPECT_TRUE(ranked.rows[0].rank_points);

  // Team size 0: ranked like an eventing class, over its phases.
  RowsShow single = driving_show(0);
  // Entry 1 keeps a team and the cones keep their start list, so only the size of 0 accounts for
  // the different result: no phase for teams, and rows over the phases.
  single.entry(1, 50).team = "T1";
  single.starts("Dc", {1, 2, 3});
  const ShowState single_state = single.state();
  EXPECT_FALSE(team_ranking_phase(single_state, single_state.classes.at("D")));
  EXPECT_TRUE(std::holds_alternative<RankingInput::PhaseClasses>(
      class_result_rows(single_state, "D").value));
}

}  // namespace
}  // namespace corvano::show
