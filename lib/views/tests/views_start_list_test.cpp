/*
 * Builds shows with the RowsShow fixture and checks the start list view as JSON, as text and as
 * sheet rows. Most tests publish a class, add entries, attach a class to it and set its drawn
 * order with starts, then read the view through view_of. Its as_built flag chooses between the
 * page and the built list. Further tests cover the refusals that final classes put on entries, and
 * the reading of a programme's duration. An entry added without a person gets person 1000 plus its
 * id, which is how tests reach a rider's name.
 */
#include <gtest/gtest.h>

#include "corvano/views/start_list_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;
using testing::value_of;

// Goes through value_of because the builder can fail, for example on an unknown class; failure_of
// is the counterpart for that case.
nlohmann::json view_of(const show::ShowState& state, const char* class_id, bool as_built) {
  return value_of(build_start_list_view(state, class_id, as_built));
}

// A class of four riders drawn 3, 1, 4, 2 whose stage headings the built list
// shows.
RowsShow staged_show() {
  RowsShow show;
  show.published(1, "1", "CS", std::nullopt).levels = 2;
  for (std::uint64_t id = 1; id <= 4; ++id) {
    auto& entry = show.entry(id, 1);
    // Entries 1 and 2 are in stage 1, 3 and 4 in stage 2, so the draw 3, 1, 4, 2 changes stage at
    // every step.
    entry.stage = id <= 2 ? 1 : 2;
    // Names run backwards, from D for entry 1 to A for entry 4. Sorting by name would give 4, 3,
    // 2, 1, which differs from the draw, so a sorted list cannot pass as the drawn one.
    show.person(1000 + id).last_name = std::string(1, static_cast<char>('E' - id));
  }
  show.add_class("c", 1);
  show.starts("c", {3, 1, 4, 2});
  return show;
}

TEST(ViewsStartList, PageShowsTheDrawnOrderBeforeNumbers) {
  const show::ShowState state = staged_show().state();
  const nlohmann::json page = view_of(state, "c", false);
  EXPECT_EQ(page.size(), 10u);
  // With neither start numbers nor start times the list counts as published by name, yet its lines
  // keep the drawn order.
  expect_keys(page, R"({"published_by_name": true, "start_numbers": false, "start_times": false,
      "qualifier": null, "unplaced": [], "programme_time": null, "programme_minutes": null})");
  EXPECT_EQ(column(page.at("lines"), "entry"), (std::vector<nlohmann::json>{3, 1, 4, 2}));
  EXPECT_EQ(column(page.at("lines"), "position"), (std::vector<nlohmann::json>{1, 2, 3, 4}));
  EXPECT_EQ(page.at("class").at("id"), "c");

  // The same state with as_built set must contain at least one text line.
  const nlohmann::json built = view_of(state, "c", true);
  std::vector<nlohmann::json> kinds = column(built.at("lines"), "kind");
  EXPECT_NE(std::ranges::find(kinds, "text"), kinds.end());
}

TEST(ViewsStartList, StarterLineWithDetails) {
  RowsShow show;
  show.published(1, "1", "CS");
  auto& person = show.person(50);
  person.first_name = "Anna";
  person.last_name = "Muster";
  // The padding here and in the pony category must be trimmed; the category is also put in upper
  // case, so " b " becomes "B".
  person.licences = " R ";
  person.nationality = "SUI";
  auto& entry = show.entry(1, 1, 50, 60);
  entry.horses_on_entry = {nlohmann::json{{"pferdename", "Bijou"},
                                          {"pony_groessenkategorie", " b "},
                                          {"hat_pony_startbewilligung", true},
                                          {"pferd_besitzer", "Hof AG"}}};
  entry.record = nlohmann::json{{"wagenbreite", 138}, {"fahren_gespann", "Single"}};
  // Decimals lose their trailing zeros in the details: 12.50 shows as "12.5" and the fee 3.00 as
  // "3".
  entry.winning_points.pair = testing::dec("12.50");
  entry.fee_paid = testing::dec("3.00");
  entry.hors_concours = true;
  // Horse number 5 gets no horse_id in the details, unlike 60 on the first entry.
  auto& placeholder = show.entry(2, 1, 51, 5);
  placeholder.comment = " bring papers ";
  show.add_class("c", 1);
  show.starts("c", {1, 2});
  // Held by value because the view is a temporary; a reference into it would dangle after this
  // statement.
  const nlohmann::json lines = view_of(show.state(), "c", false).at("lines");
  ASSERT_EQ(lines.size(), 2u);
  // All fifteen keys are named in the check below, so an added key fails here.
  EXPECT_EQ(lines[0].size(), 15u);
  expect_keys(lines[0], R"({"kind": "starter", "entry": 1, "person": 50, "position": 1,
      "start_number": null, "time": null, "rider": "Anna Muster", "town": "", "club": "",
      "horse": "Bijou", "not_starting": false, "hors_concours": true, "carried": null,
      "carried_out": false,
      "more": {"licence": "R", "nationality": "SUI", "rider_sort": "Muster Anna",
               "rider_id": "50", "horse_id": "60", "pony": "B", "pony_permit": "✓",
               "owner": "Hof AG", "turnout": "Single", "width": "138", "points_pair": "12.5",
               "fee": "3"}})");
  EXPECT_FALSE(lines[1].at("more").contains("horse_id"));
  EXPECT_EQ(lines[1].at("more").at("note"), "bring papers");
}

TEST(ViewsStartList, BlankRiderNamesShowAnEmptyRider) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.person(1001).last_name = " ";
  // A name of nothing but whitespace, even a tab, counts as blank. The next entry shows that outer
  // spaces are trimmed before the parts are joined to "Eva Frei".
  show.entry(2, 1).rider_on_entry = show::RiderOnEntry{"", "\t", "Thun", "RC"};
  show.entry(3, 1).rider_on_entry = show::RiderOnEntry{" Eva", "Frei ", "", ""};
  show.add_class("c", 1);
  show.starts("c", {1, 2, 3});
  const show::ShowState state = show.state();
  const nlohmann::json view = view_of(state, "c", true);
  EXPECT_EQ(column(view.at("lines"), "rider"), (std::vector<nlohmann::json>{"", "", "Eva Frei"}));
  // The text form matches the page view, not the built one fetched above.
  EXPECT_EQ(start_list_view_text(state, "c"),
            base::json::to_value_text(build_start_list_view(state, "c", false)));
}

// An entry that a final class lists (another phase of the class) carries the
// refusal the office gives an edit of it; the others carry none, and the
// page's text says the same as the view.
TEST(ViewsStartList, EntryAFinalClassListsCarriesItsRefusal) {
  RowsShow show;
  show.published(1, "1", "CC");
  show.entry(1, 1);
  show.entry(2, 1);
  show.add_class("cc", 1, "1");
  show.add_phase("cc", "dr", show::PhaseKind::Dressage).number = "1";
  show.add_class("open", 1, "2");
  show.starts("dr", {1});
  show.starts("open", {2, 1});
  // Finalising the parent class also makes its phase dr final, and the refusal names that phase.
  // The class open stays open; only its entry 1, which dr lists too, is affected.
  show.finalise("cc");
  const show::ShowState state = show.state();
  const nlohmann::json lines = view_of(state, "open", false).at("lines");
  ASSERT_EQ(lines.size(), 2u);
  // An entry without a refusal lacks the key altogether instead of carrying a null.
  EXPECT_FALSE(lines[0].contains("final_refusal"));
  EXPECT_EQ(lines[1].at("final_refusal"), "class 1 dressage is final; reopen this phase first");
  EXPECT_EQ(start_list_view_text(state, "open"),
            base::json::to_value_text(build_start_list_view(state, "open", false)));
}

// Of several final classes that list an entry, the first by id is named; the
// final class's own lines carry its refusal.
TEST(ViewsStartList, EntryOfSeveralFinalClassesCarriesTheFirstsRefusal) {
  RowsShow show;
  show.published(1, "1", "CC");
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 1);
  show.add_class("cc", 1, "1");
  show.add_phase("cc", "dr", show::PhaseKind::Dressage).number = "1";
  show.add_class("open", 1, "2");
  show.add_class("zz", 1, "3");
  // Entry 1 is in dr and zz, entry 2 only in zz, and entry 3 in no final class, which covers two,
  // one and none.
  show.starts("dr", {1});
  show.starts("open", {3, 2, 1});
  show.starts("zz", {2, 1});
  show.finalise("cc");
  show.finalise("zz");
  const show::ShowState state = show.state();
  const auto refusals = [&](const char* id) {
    std::vector<nlohmann::json> out;
    // The view needs a name: looping directly over a member of a temporary could leave the loop
    // with a dangling reference.
    const nlohmann::json view = view_of(state, id, false);
    for (const nlohmann::json& line : view.at("lines")) {
      // A missing key becomes null, so the result keeps one element per line and stays aligned
      // with the drawn order.
      out.push_back(line.value("final_refusal", nlohmann::json()));
    }
    // Only the EXPECT form works in this lambda, since ASSERT returns without a value and the
    // lambda returns a vector.
    EXPECT_EQ(start_list_view_text(state, id),
              base::json::to_value_text(build_start_list_view(state, id, false)));
    return out;
  };
  const nlohmann::json phase = "class 1 dressage is final; reopen this phase first";
  const nlohmann::json third = "class 3 is final; reopen it first";
  EXPECT_EQ(refusals("open"), (std::vector<nlohmann::json>{nullptr, third, phase}));
  // Even on zz's own list entry 1 names the phase, because dr sorts before zz.
  EXPECT_EQ(refusals("zz"), (std::vector<nlohmann::json>{third, phase}));
}

TEST(ViewsStartList, TeamsBreaksAndUnplaced) {
  RowsShow show;
  show.published(1, "1", "CS", 2);
  show.team("t1", "Bern");
  show.team("t2", "Thun");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 1).team = id <= 2 ? "t1" : "t2";
  show.entry(3, 1).status = show::EntryStatus::NotStarting;
  show.entry(4, 1).waiting_list = true;
  show.entry(5, 1);
  show.person(1005).first_name = "Zoe";
  show.entry(6, 1);
  show.person(1006).first_name = "Ada";
  auto& cls = show.add_class("c", 1);
  cls.teams = {"t1", "t2"};
  // Times are minutes after midnight: 720 is 12:00, the time of the first team, and 10 is the
  // interval.
  cls.start_list.layout.value = show::StartListLayout::StartTimes{{720}, 10, {}, false};
  show.starts("c", {1, 2, 3}, {1, 1, 2});
  const nlohmann::json view = view_of(show.state(), "c", false);
  expect_keys(view, R"({"published_by_name": false, "start_times": true})");
  const nlohmann::json& lines = view.at("lines");
  ASSERT_FALSE(lines.empty());
  expect_keys(lines[0], R"({"kind": "team", "team": "t1", "name": "Bern", "time": "12:00",
      "not_starting": false})");
  // Without this flag the loop would pass even if no line for t2 existed.
  bool found_thun = false;
  for (const nlohmann::json& line : lines) {
    if (line.at("kind") == "team" && line.at("team") == "t2") {
      found_thun = true;
      EXPECT_EQ(line.at("not_starting"), true);  // 3 does not start, 4 waits
    }
  }
  EXPECT_TRUE(found_thun);
  // Ordered by the name as shown: "Ada Rider 1006" precedes "Zoe Rider 1005", though last names
  // alone would give the reverse. Entry 4 has no start either, but it is on the waiting list and
  // is left out.
  EXPECT_EQ(column(view.at("unplaced"), "entry"), (std::vector<nlohmann::json>{6, 5}));
  expect_keys(view.at("unplaced")[0], R"({"rider": "Ada Rider 1006", "horse": "H6"})");
}

TEST(ViewsStartList, BreaksInTheBuiltList) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.entry(2, 1);
  auto& cls = show.add_class("c", 1);
  // The second start would fall at 730, exactly when the break begins, so it moves to the break's
  // end at 750, which is 12:30.
  cls.start_list.layout.value = show::StartListLayout::StartTimes{{720}, 10, {{730, 750}}, false};
  cls.start_numbers_assigned = true;
  show.starts("c", {1, 2});
  const nlohmann::json page = view_of(show.state(), "c", false);
  expect_keys(page, R"({"published_by_name": false, "start_numbers": true, "start_times": true})");
  const nlohmann::json& lines = page.at("lines");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"kind": "text", "text": "Break 12:10 – 12:30",
      "pause": ["12:10", "12:30"]})"));
  EXPECT_EQ(lines[2].at("time"), "12:30");
}

TEST(ViewsStartList, UnknownClassAndProgrammeTime) {
  EXPECT_EQ(failure_of([] { build_start_list_view(show::ShowState{}, "x", false); }),
            "unknown class x");
  RowsShow show;
  show.published(1, "1", "CD");
  show.programme(7, "GA 01", "100", R"({"zeit_de": "ca. 5'30''", "tabellen": []})");
  // A programme whose stored text is not JSON leaves time and minutes null; the view is still
  // built.
  show.programme(8, "GA 02", "100", "not json");
  show.add_class("c", 1).programme = 7;
  show.add_class("d", 1).programme = 8;
  const show::ShowState state = show.state();
  expect_keys(view_of(state, "c", false),
              R"({"programme_time": "5'30''", "programme_minutes": 6})");
  expect_keys(view_of(state, "d", false), R"({"programme_time": null, "programme_minutes": null})");
}

TEST(ViewsStartList, ProgrammeMinutes) {
  // Seconds round up to the next minute, but only if marked as such: "4 Min. 30 s" gives 5, "4 min
  // 30" stays 4. Of two durations in one text, 7'15 decides and gives 8. Zero minutes, or a number
  // without a unit as in "Level 3", give no value.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"ca. 5'30''", 6},       {"4 Min. 30 s", 5},          {"4 min 30", 4},
      {"6 Minuten", 6},        {"ohne Zahl", std::nullopt}, {"5\u2019", 5},
      {"0 min", std::nullopt}, {"4 min / 7'15", 8},         {"Level 3", std::nullopt},
  };
  for (const auto& [text, minutes] : cases) {
    EXPECT_EQ(parse_programme_minutes(text), minutes) << text;
  }
}

TEST(ViewsStartList, SheetRows) {
  StartLine::Starter starter;
  starter.rider = "Anna";
  starter.horse = "Bijou";
  starter.not_starting = true;
  starter.hors_concours = true;
  const auto cells = start_list_sheet_row(StartLine{starter});
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(cells.has_value());
  ASSERT_EQ(cells->size(), 8u);
  // A value that is not set leaves an empty cell, not an empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*cells)[1]));
  EXPECT_EQ(std::get<std::string>((*cells)[2]), "Anna");
  EXPECT_EQ(std::get<std::string>((*cells)[6]), "x");
  EXPECT_EQ(std::get<std::string>((*cells)[7]), "x");
  // Headings produce no sheet row at all.
  EXPECT_FALSE(start_list_sheet_row(StartLine{StartLine::Text{"Level 1", "1", {}}}).has_value());
}

}  // namespace
}  // namespace corvano::views
