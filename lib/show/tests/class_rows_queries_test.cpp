// The class queries of views and prints: discipline codes, judges in
// position order, driving licences, the out rules, jury penalties, the
// driven dressage movements, and the readers of marathon values.

#include "corvano/show/class_rows_queries.hpp"

#include <gtest/gtest.h>

#include "corvano/show/result_rows_driving.hpp"
#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::dec;
using testing_support::RowsShow;
using testing_support::values_of;
using Texts = std::vector<std::string>;

TEST(ClassQueries, DisciplineCodes) {
  RowsShow show;
  show.published(1, "1", "CA");
  show.add_class("p", 1);
  show.add_class("gone", 99);
  const std::pair<PhaseKind, const char*> kinds[] = {
      {PhaseKind::Dressage, "CD"}, {PhaseKind::Jumping, "CS"},   {PhaseKind::Cross, "CROSS"},
      {PhaseKind::Marathon, "GE"}, {PhaseKind::Cones, "HI"},     {PhaseKind::Derby, "DE"},
      {PhaseKind::Open, "OF"},     {PhaseKind::Multitest, "MT"}, {PhaseKind::Presentation, "PR"}};
  for (const auto& [kind, code] : kinds) {
    show.add_phase("p", std::string("p") + code, kind);
  }
  const ShowState state = show.state();
  for (const auto& [kind, code] : kinds) {
    EXPECT_EQ(class_discipline_code(state, state.classes.at(std::string("p") + code)), code);
  }
  EXPECT_EQ(class_discipline_code(state, state.classes.at("p")), "CA");
  EXPECT_EQ(class_discipline_code(state, state.classes.at("gone")), "");
}

// The judges of one class, with or without the option team_3_2.
Texts judge_order(bool team_3_2) {
  RowsShow show;
  show.published(1, "1", "CD");
  show.add_class("d", 1).options.team_3_2 = team_3_2;
  show.judge("d", "x", std::nullopt);
  show.judge("d", "10", std::nullopt);
  show.judge("d", "9", "Q");
  show.judge("d", "b", "B");
  show.judge("d", "e", "E");
  show.judge("d", "h", "H");
  show.judge("d", "c", "C");
  show.judge("d", "m", "M");
  show.judge("d", "+2", "EE");
  show.judge("d", "s", "E", "DRITdj");
  show.judge("other", "o", "E");
  const ShowState state = show.state();
  Texts out;
  for (const Assignment* judge : class_judge_positions(state, "d")) out.push_back(judge->id);
  EXPECT_TRUE(class_judge_positions(state, "none").empty());
  return out;
}

TEST(ClassQueries, JudgesInPositionOrder) {
  EXPECT_EQ(judge_order(false), (Texts{"e", "h", "c", "m", "b", "+2", "9", "10", "x"}));
  EXPECT_EQ(judge_order(true), (Texts{"h", "c", "m", "e", "b", "+2", "9", "10", "x"}));
}

TEST(ClassQueries, DrivingLicences) {
  RowsShow show;
  show.published(1, "1", "CA").record = {{"fahren_lizenzen", {"FA", 3, "FB"}}};
  show.published(2, "2", "CA").record = {{"fahren_lizenzen", {"FB", "FA"}}};
  show.published(3, "3", "CA").record = {{"fahren_lizenzen", {""}}};
  show.published(4, "4", "CA").record = {{"fahren_lizenzen", "FB"}};
  show.person(1, "BRF");
  show.person(2, "FA FB");
  show.person(3, "R1");
  for (std::uint64_t published = 1; published <= 4; ++published) {
    show.add_class("c" + std::to_string(published), published);
  }
  show.add_phase("c2", "phase", PhaseKind::Cones);
  show.entry(1, 1, 1);
  show.entry(2, 1, 2);
  show.entry(3, 1, 3);
  show.entry(4, 1, 99);
  const ShowState state = show.state();
  const auto licence = [&](const char* cls, std::uint64_t entry) {
    return driving_licence_of_entry(state, state.classes.at(cls), state.entries.at(entry));
  };
  EXPECT_EQ(licence("c1", 1), "FB");  // BRF drives under FB
  EXPECT_EQ(licence("c1", 2), "FA");  // the class's order decides
  EXPECT_EQ(licence("c2", 2), "FB");
  EXPECT_EQ(licence("phase", 2), "FB");  // a phase asks its parent
  EXPECT_EQ(licence("c1", 3), std::nullopt);
  EXPECT_EQ(licence("c3", 4), "");  // an empty licence always applies
  EXPECT_EQ(licence("c4", 1), std::nullopt);
}

TEST(ClassQueries, OutByValues) {
  RowsShow show;
  show.published(1, "1", "CC");
  show.published(2, "2", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  show.person(1000 + 1, "FB");
  show.entry(1, 2);
  show.add_class("e", 1);
  show.add_phase("e", "x", PhaseKind::Cross).options.ideal_time = dec("300");
  show.add_class("a", 2);
  DrivingSettings cones;
  cones.rounds = 2;
  cones.allowed = {{"1:FB", dec("100")}};
  cones.maximum = {{"2:FB", dec("150")}};
  show.add_phase("a", "c", PhaseKind::Cones).options.driving = cones;
  show.add_phase("a", "o", PhaseKind::Open).options.driving = cones;
  show.add_phase("a", "n", PhaseKind::Cones);
  const ShowState state = show.state();
  const Entry& entry = state.entries.at(1);
  struct Case {
    const char* cls;
    testing_support::Values values;
    bool out;
  };
  const Case cases[] = {
      {"x", {{"zeit_initial_1", "600"}}, false},
      {"x", {{"zeit_initial_1", "600.01"}}, true},
      {"x", {}, false},
      {"c", {{"zeit_1", "200"}, {"zeit_2", "150"}}, false},
      {"c", {{"zeit_1", "200.5"}}, true},   // twice the allowed time of round 1
      {"c", {{"zeit_2", "150.01"}}, true},  // the maximum of round 2
      {"o", {{"zeit_1", "900"}}, false},
      {"n", {{"zeit_1", "900"}}, false},  // no driving settings
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entry_is_out_by_values(state, state.classes.at(c.cls), entry, values_of(c.values)),
              c.out)
        << c.cls;
  }
}

TEST(ClassQueries, OutReasons) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.add_class("c", 1);
  show.result("c", 1, {{"zeit_initial_1", "10"}}, 8);
  const ShowState state = show.state();
  EXPECT_EQ(entry_is_done_in_class(state, "c", 1), 8u);
  EXPECT_EQ(entry_is_done_in_class(state, "c", 2), std::nullopt);
  EXPECT_EQ(entry_is_done_in_class(state, "d", 1), std::nullopt);
}

// A line out by its values has no reason of its own: it goes by the name of
// over the time limit, and is sent as eliminated under the show's reason of
// its discipline (the federation's list numbers withdrawals among them, 27
// the eventing one), never as withdrawn; a reason set by hand still wins.
TEST(ClassQueries, ALineOutByItsValuesIsOverTheTimeLimit) {
  RowsShow show;
  show.published(1, "10", "CA");
  show.published(2, "4", "CC");
  show.reason(17, "ausgeschieden", "CA");
  show.reason(19, "verzichtet", "CA");
  show.reason(25, "ausgeschieden", "CC");
  show.reason(27, "verzichtet", "CC");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 1);
  show.entry(5, 2);
  show.add_class("d", 1, "10");
  DrivingSettings settings;
  settings.a_maximum = dec("2160");
  settings.obstacles = 1;
  show.add_phase("d", "m", PhaseKind::Marathon).options.driving = settings;
  show.add_class("e", 2, "4");
  show.add_phase("e", "x", PhaseKind::Cross).options.ideal_time = dec("300");
  // Section A in 48:00 against its 36:00; an obstacle in 5:17.3; the same
  // section withdrawn by hand; within every limit; a cross over 10:00.
  show.result("m", 1, {{"a_start", "36000"}, {"a_finish", "38880"}});
  show.result("m", 2, {{"a_start", "36000"}, {"a_finish", "37800"}, {"h1_time", "317.3"}});
  show.result("m", 3, {{"a_start", "36000"}, {"a_finish", "38880"}}, 19);
  show.result("m", 4, {{"a_start", "36000"}, {"a_finish", "37800"}, {"h1_time", "300"}});
  show.result("x", 5, {{"zeit_initial_1", "600.01"}});
  const ShowState state = show.state();
  struct Case {
    const char* cls;
    std::uint64_t entry;
    std::optional<std::uint32_t> code;
    bool by_values;
    std::optional<std::string_view> name;
  };
  const Case cases[] = {
      {"m", 1, 17, true, kOverTimeLimitReason}, {"m", 2, 17, true, kOverTimeLimitReason},
      {"m", 3, 19, false, "verzichtet"},        {"m", 4, std::nullopt, false, std::nullopt},
      {"x", 5, 25, true, kOverTimeLimitReason},
  };
  for (const Case& c : cases) {
    const auto out = entry_out_reason(state, c.cls, c.entry);
    EXPECT_EQ(out.has_value(), c.code.has_value()) << c.entry;
    EXPECT_EQ(entry_is_done_in_class(state, c.cls, c.entry), c.code) << c.entry;
    if (!out) continue;
    EXPECT_EQ(out->by_values, c.by_values) << c.entry;
    EXPECT_EQ(out->name, c.name) << c.entry;
  }
  EXPECT_EQ(kOverTimeLimitReason, "Maximalzeit überschritten");
}

// The class has results by a result, a sheet or a team's; not by an aside
// sheet, a rank or a jury's penalty, and not by a result or a sheet of an
// entry the show does not hold (removed, or never taken), which stays in
// the state all the same. A multitest's sheet counts once complete; before
// that it is marks still to complete, as is any sheet of an entry held.
TEST(ClassQueries, TheClassHasResultsOfEntriesItHoldsAndOfTeams) {
  struct Case {
    const char* name;
    void (*fill)(ShowState&);
    bool has;
    bool marks = false;
  };
  const Case cases[] = {
      {"nothing", [](ShowState&) {}, false},
      {"result",
       [](ShowState& s) {
         s.results[{"k", 1}] = {};
       },
       true},
      {"sheet",
       [](ShowState& s) {
         s.sheets[{"k", 1, "j"}] = {};
       },
       true, true},
      {"team result",
       [](ShowState& s) {
         s.team_results[{"k", "t"}] = {};
       },
       true},
      {"team sheet",
       [](ShowState& s) {
         s.team_sheets[{"k", "t", "j"}] = {};
       },
       true},
      {"aside sheet",
       [](ShowState& s) {
         s.aside_sheets[{"k", 1}] = {};
       },
       false},
      {"rank",
       [](ShowState& s) {
         s.ranks[RankKey{"k", Competitor{Competitor::Entry{1}}}] = {};
       },
       false},
      {"jury penalty",
       [](ShowState& s) {
         s.jury_penalties[{"k", 1}] = Decimal();
       },
       false},
      // A class id that another begins with is not the same class.
      {"other class",
       [](ShowState& s) {
         s.results[{"k2", 1}] = {};
       },
       false},
      {"result of an entry not held",
       [](ShowState& s) {
         s.results[{"k", 2}] = {};
       },
       false},
      {"sheet of an entry not held",
       [](ShowState& s) {
         s.sheets[{"k", 2, "j"}] = {};
       },
       false},
      {"held after one not held",
       [](ShowState& s) {
         s.results[{"k", 0}] = {};
         s.sheets[{"k", 0, "j"}] = {};
         s.sheets[{"k", 1, "j"}] = {};
       },
       true, true},
      {"incomplete multitest sheet",
       [](ShowState& s) {
         s.classes["k"].phase = Phase{"m", PhaseKind::Multitest};
         s.sheets[{"k", 1, "j"}] = {};
       },
       false, true},
  };
  for (const Case& c : cases) {
    ShowState state;
    state.entries[1].id = 1;
    state.classes["k"].id = "k";
    c.fill(state);
    EXPECT_EQ(class_has_results(state, "k"), c.has) << c.name;
    EXPECT_EQ(class_has_marks(state, "k"), c.marks) << c.name;
    if (state.classes.contains("k")) {
      EXPECT_EQ(!entries_with_results(state, state.classes.at("k")).empty(),
                c.has && state.team_results.empty() && state.team_sheets.empty())
          << c.name;
    }
  }
}

TEST(ClassQueries, EntryIdsAndJuryPenalties) {
  const std::pair<const char*, std::optional<std::uint64_t>> ids[] = {
      {"17", 17},
      {"+17", 17},
      {"17a", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"-1", std::nullopt},
      {"++1", std::nullopt},
      {" 17", std::nullopt},
      {"1/7", std::nullopt},
      {"0017", 17},
      {"9999999999999999999", 9'999'999'999'999'999'999ULL},
      {"00000000000000000000017", 17},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt}};
  for (const auto& [text, id] : ids) EXPECT_EQ(entry_id_of_text(text), id) << text;

  RowsShow show;
  show.jury("c", 17, "1.5");
  const ShowState state = show.state();
  EXPECT_EQ(jury_penalty_of(state, "c", "+17"), dec("1.5"));
  EXPECT_EQ(jury_penalty_of(state, "c", "17a"), Decimal());
  EXPECT_EQ(jury_penalty_of(state, "c", "T1"), Decimal());
  EXPECT_EQ(jury_penalty_of(state, "d", "17"), Decimal());
}

TEST(ClassQueries, DrivenDressageMovements) {
  RowsShow show;
  show.published(1, "1", "CA");
  show.programme(1, "FA", "100",
                 R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]},)"
                 R"( {"titel_de": "Gesamteindruck", "felder": [{"nummer": 3}]}]})");
  show.programme(2, "FB", "100", R"({"x": []})");
  show.add_class("d", 1).programme = 1;
  show.add_class("n", 1).programme = 2;
  show.add_class("u", 1).programme = 9;
  show.add_class("none", 1);
  show.judge("d", "j1", "E");
  show.judge("d", "j2", "H");
  show.judge("d", "j3", "C");
  show.sheet("d", 5, "j1", {{"1", "7"}, {"2", "8"}, {"3", "9"}});
  show.sheet("d", 5, "j3", {{"1", "6"}, {"2", "6.5"}});
  const ShowState state = show.state();
  // (15 + 12.5) / 2, movement 3 of the overall impression left out.
  EXPECT_EQ(driven_movements_score(state, state.classes.at("d"), 5), dec("13.75"));
  EXPECT_EQ(driven_movements_score(state, state.classes.at("d"), 6), std::nullopt);
  for (const char* cls : {"n", "u", "none"}) {
    EXPECT_EQ(driven_movements_score(state, state.classes.at(cls), 5), std::nullopt) << cls;
  }
}

// The marathon's sections are read from the fields the result commands and
// timekeeper files write: "<s>_start", "<s>_finish", "<s>_penalties",
// "<s>_neutralised".
TEST(ClassQueries, MarathonReadings) {
  const auto values = values_of({{"a_start", "36000"},
                                 {"a_finish", "37500"},
                                 {"a_penalties", "2"},
                                 {"b_finish", "40000"},
                                 {"b_neutralised", "30"},
                                 {"h10_time", "95.5"},
                                 {"h10_penalties", "5"},
                                 {"h10_neutralised", "10"}});
  const scoring::MarathonSection a = read_marathon_section(values, "a");
  EXPECT_EQ(a.time, dec("1500"));
  EXPECT_EQ(a.penalties, dec("2"));
  const scoring::MarathonSection b = read_marathon_section(values, "b");
  EXPECT_FALSE(b.time);  // no start time
  EXPECT_EQ(b.neutralised, dec("30"));
  const scoring::ObstacleValues obstacle = obstacle_values(values, 10);
  EXPECT_EQ(obstacle.time, dec("95.5"));
  EXPECT_EQ(obstacle.penalties, dec("5"));
  EXPECT_EQ(obstacle.neutralised, dec("10"));
  EXPECT_EQ(obstacle_values(values, 1).time, Decimal());

  // Without a count, the 5 obstacles of a marathon, raised to the highest
  // that holds a value, so that obstacle 10 counts; without a value beyond
  // them, 5.
  DrivingSettings settings;
  EXPECT_EQ(read_finish_times(settings, values).obstacles.size(), 10u);
  EXPECT_EQ(read_finish_times(settings, values_of({{"h2_time", "20"}})).obstacles.size(), 5u);
  settings.obstacles = 3;
  EXPECT_EQ(read_finish_times(settings, values).obstacles.size(), 10u);
  settings.obstacles = 12;
  const auto readings = read_finish_times(settings, values);
  ASSERT_EQ(readings.obstacles.size(), 12u);
  EXPECT_EQ(readings.obstacles[9].time, dec("95.5"));
}

}  // namespace
}  // namespace corvano::show
