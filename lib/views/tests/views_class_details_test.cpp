/*
 * Checks the settings view built for one class by build_class_details_view. Each test fills a
 * RowsShow with published classes, classes, phases, entries and results, takes a ShowState from it
 * and compares chosen keys of the returned JSON. The state is a snapshot, so a change made to the
 * show afterwards is seen once state() is called again. The tests cover a plain jumping class, the
 * phases of a driving class next to the class that owns them, and the driving counts that results
 * can raise.
 */
#include <gtest/gtest.h>

#include "corvano/views/class_details.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::dec;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;

// One block with one points field and one time field for round 1, flagged with idealzeit. The
// first test gives this table to its class and expects ideal_table to be true.
constexpr std::string_view kIdealTable =
    R"({"bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
    R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],)"
    R"( "idealzeit": true}]})";

TEST(ViewsClassDetails, JumpingClassSettings) {
  RowsShow show;
  auto& published = show.published(1, "7", "CS", 0);
  published.fee = dec("25");
  show.table(1, "E", kIdealTable);
  show.table(2, "A", show::testing_support::kOneRoundTable);
  auto& cls = show.add_class("c", 1, "7a");
  cls.date = "2024-05-31";
  cls.scoring_table = 1;
  // Seconds come back as minutes and seconds: 75 is 60 + 15 and reads "1:15", and 120.00 reads
  // "2:00" with its decimals gone.
  cls.options.ideal_time = dec("75");
  cls.options.max_time = dec("120.00");
  cls.logo = 12;
  cls.sponsor = "Bank";
  // A second class dated outside the event. Its date must appear in days but not in planned_days,
  // which covers just the event's own span.
  show.add_class("d", 1).date = "2024-06-10";
  show::Event event;
  event.from = "2024-05-30";
  // The end carries a time of day, which has to be dropped: from 2024-05-30 to 2024-06-01 gives
  // three planned days, both ends included.
  event.to = "2024-06-01T18:00";
  const nlohmann::json view = build_class_details_view("c", testing::state_with_event(show, event));
  // expect_keys compares the keys it is given, so this count is what notices a key added to the
  // view or dropped from it.
  EXPECT_EQ(view.size(), 38u);
  expect_keys(view, R"({"number": "7a", "date": "2024-05-31", "sponsor": "Bank",
      "placed_count": null, "max_starters": null, "extra_fields": [], "logo": null,
      "planned_days": ["2024-05-30", "2024-05-31", "2024-06-01"],
      "days": ["2024-05-30", "2024-05-31", "2024-06-01", "2024-06-10"],
      "ideal_table": true, "ideal_time": "1:15", "max_time": "2:00", "scoring_table": 1,
      "has_results": false, "programme": null, "uses_programme": false,
      "programme_locked": false, "dressage": false, "team_jumping": false,
      "team_dressage": false, "youth_programme": false, "phase": null, "phases": false,
      "eventing": false, "driving": null, "driving_full_event": false,
      "driving_licences": null, "driving_turnouts": null, "rank_points_fixed": false})");
  // The class uses table 1, but the view lists both tables the show holds.
  EXPECT_EQ(view.at("scoring_tables").size(), 2u);
  expect_keys(view.at("scoring_tables")[0], R"({"id": 1, "code": "E", "name": "E", "name_fr": "",
      "name_it": ""})");
  expect_keys(view.at("published"), R"({"id": 1, "fee": "25", "has_levels": true})");
}

TEST(ViewsClassDetails, DressageAndDrivingPhases) {
  RowsShow show;
  auto& driving = show.published(1, "1", "CA");
  // The licences and turnouts sit in the published class's record. The view of phase dr must read
  // them from there, while the view of ca itself shows null for both.
  driving.record = {{"fahren_lizenzen", {"FB"}}, {"fahren_gespanne", {"Single"}}};
  show.published(2, "2", "CD");
  show.add_class("ca", 1);
  show.add_phase("ca", "dr", show::PhaseKind::Dressage);
  show.add_phase("ca", "ma", show::PhaseKind::Marathon);
  show.add_phase("ca", "co", show::PhaseKind::Cones);
  show.add_class("cd", 2).extra_fields = std::vector<show::ExtraField>{{"Richter", "Meier"}};
  show.entry(1, 2);
  show.add_class("other", 2);
  show.starts("cd", {1});
  // A sheet set aside for entry 1 in class other, which has no start list and no result. It must
  // lock the programme without making has_results true, so the two flags can't be derived from the
  // same test.
  show::JudgeSheet aside;
  aside.marks["1"] = dec("7");
  show.change(show::SheetSet{"other", show::SheetPlace{show::SheetPlace::Aside{1}}, aside});
  const show::ShowState state = show.state();
  expect_keys(build_class_details_view("dr", state),
              R"({"uses_programme": true, "phase": "dressage", "driving_full_event": true,
                  "driving_licences": ["FB"], "driving_turnouts": ["Single"],
                  "scoring_tables": [], "phases": false})");
  // The class made of phases: its programme is its dressage phase's, and it
  // adds its phases by the driving rules, whatever its rank-points option.
  show.add_class("ca", 1).programme = 4;
  // A second snapshot is needed because state was taken before ca received its programme.
  const show::ShowState parent = show.state();
  expect_keys(build_class_details_view("ca", parent),
              R"({"phases": true, "driving_full_event": false, "driving_licences": null,
                  "uses_programme": false, "rank_points_fixed": true})");
  expect_keys(build_class_details_view("cd", state),
              R"({"dressage": true, "uses_programme": true, "programme": null,
                  "extra_fields": [{"key": "Richter", "value": "Meier"}]})");
  expect_keys(build_class_details_view("other", state),
              R"({"has_results": false, "programme_locked": true})");
  EXPECT_EQ(failure_of([&] { build_class_details_view("nope", state); }), "unknown class nope");
}

// The obstacles and rounds the settings show are those that count: raised
// to the highest a result holds, never below the class's own.
TEST(ViewsClassDetails, DrivingCountsShownAreThoseThatCount) {
  RowsShow show;
  show.published(1, "1", "CA");
  show.add_class("ca", 1);
  // The reference is kept while more classes, entries and results are added, and is written
  // through at the end of the test. The fixture therefore has to keep its classes at stable
  // addresses.
  show::Class& marathon = show.add_phase("ca", "ma", show::PhaseKind::Marathon);
  // The settings are present but hold no counts. Without them the view's driving key would be
  // null, and reading a key out of a null JSON value throws.
  marathon.options.driving = show::DrivingSettings{};
  show.add_phase("ca", "co", show::PhaseKind::Cones).options.driving = show::DrivingSettings{};
  show.entry(1, 1);
  show.entry(2, 1);
  show.starts("ma", {1, 2});
  show.starts("co", {1, 2});
  // Takes a fresh state at each call, so every expectation sees the results and options set up to
  // that point. A key that is absent reads as null, the same as one that is present and null.
  const auto shown = [&](const char* phase, const char* key) {
    return build_class_details_view(phase, show.state()).at("driving").value(key, nlohmann::json());
  };
  // Unset counts read the defaults, which show nothing more.
  EXPECT_EQ(shown("ma", "obstacles"), nlohmann::json());
  EXPECT_EQ(shown("co", "rounds"), nlohmann::json());
  // The highest obstacle named by any field counts, whichever value it carries: h7_penalties and
  // h2_time give 7, not 2. In the cones phase zeit_2 gives 2 rounds in the same way.
  show.result("ma", 1, {{"h7_penalties", "5"}, {"h2_time", "40"}});
  show.result("co", 2, {{"zeit_2", "150"}});
  EXPECT_EQ(shown("ma", "obstacles"), 7);
  EXPECT_EQ(shown("co", "rounds"), 2);
  // A class's own count above what its results hold is shown as it is.
  marathon.options.driving->obstacles = 9;
  // The larger of the two wins: 9 from the class against 7 from its results.
  EXPECT_EQ(shown("ma", "obstacles"), 9);
}

}  // namespace
}  // namespace corvano::views
