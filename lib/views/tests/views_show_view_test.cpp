/*
 * Checks the show view and the shorter show summary, both built from a show state. Most tests fill
 * a RowsShow with just the records a rule needs, build the view, turn it into JSON with value_of
 * and compare it with literals. The tests of unplaced counts and of the written text use synthetic
 * shows as well, to cover larger states. The view is built from the state as it stands, so a test
 * makes its changes before it builds.
 */
#include <gtest/gtest.h>

#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/show_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::expect_keys;
using testing::RowsShow;
using testing::value_of;

// The show view counts the unplaced entries of all published classes at
// once; each row holds what the class row alone counts.
TEST(ViewsShowView, UnplacedCountsAsEachClassRowCountsThem) {
  // The fixed seed makes the same show on every run. The edits below go straight into the state,
  // past its operations, so statuses and lists are exactly what this test makes them.
  show::ShowState state = show::rebuild_show_state(
      show::synthetic_show({.entries = 60, .classes = 6, .operations = 600, .seed = 5}));
  // Of the first four riders taken off the first class's list, one does
  // not start and one waits: two are unplaced.
  std::vector<show::Start>& first = state.start_lists.at("class-1");
  // Both fields are set on all four entries, as the synthetic show may have left other values
  // there. The entries are found through the start list, so this has to come before they are taken
  // off it.
  for (std::size_t i = 0; i < 4; ++i) {
    show::Entry& entry = state.entries.at(first.at(i).entry);
    entry.status = i == 0 ? show::EntryStatus::NotStarting : show::EntryStatus::Entered;
    entry.waiting_list = i == 1;
  }
  first.erase(first.begin(), first.begin() + 4);
  // The first three entries of class-2 are made countable: entered and not waiting. One of them
  // goes to class-2b below, which leaves two unplaced.
  for (std::size_t i = 0; i < 3; ++i) {
    show::Entry& entry = state.entries.at(state.start_lists.at("class-2").at(i).entry);
    entry.status = show::EntryStatus::Entered;
    entry.waiting_list = false;
  }
  // A second class of the second published class, listing one of its entries.
  show::Class divided = state.classes.at("class-2");
  // The copy keeps its published class, so class-2 and class-2b draw on the same entries.
  divided.id = "class-2b";
  divided.number = "2b";
  state.classes.emplace(divided.id, divided);
  // Copies the first start while class-2 still lists it; after the erase below the front would be
  // another entry.
  state.start_lists["class-2b"] = {state.start_lists.at("class-2").front()};
  state.start_lists.at("class-2").erase(state.start_lists.at("class-2").begin(),
                                        state.start_lists.at("class-2").begin() + 3);

  const ShowView view = build_show_view(state, "s");
  std::map<std::string, std::uint64_t> counted;
  for (const Day& day : view.days) {
    for (const ClassRow& row : day.classes) {
      counted[row.id] = row.unplaced;
      // Every row is the class's row built alone.
      EXPECT_EQ(value_of(row), value_of(build_class_row(state, state.classes.at(row.id))))
          << row.id;
    }
  }
  // Every class must have a row before the counts are looked up by id; a class left out of the
  // days would fail here.
  ASSERT_EQ(counted.size(), state.classes.size());
  for (const auto& [id, cls] : state.classes) {
    EXPECT_EQ(counted.at(id), unplaced_entries(state, cls.published).size()) << id;
  }
  EXPECT_EQ(counted.at("class-1"), 2u);
  // Three starts were taken off and one is listed by class-2b, so 3 - 1 = 2. Both classes show 2,
  // since the count belongs to the published class they share and not to either list.
  EXPECT_EQ(counted.at("class-2"), 2u);
  EXPECT_EQ(counted.at("class-2b"), 2u);
}

// The answer goes out as text written straight from the view: the text of
// its JSON value, byte for byte.
TEST(ViewsShowView, TextIsTheTextOfItsValue) {
  // The states range from an empty one, through a combined ranking, to full synthetic shows, so
  // that empty lists and a null event are written too.
  std::vector<show::ShowState> states;
  states.emplace_back();
  RowsShow combined;
  combined.published(1, "1", "CS");
  combined.add_class("a", 1, "11").date = "2025-06-01";
  show::CombinedRanking ranking;
  ranking.id = "r1";
  // No class "gone" exists, so the text also covers a ranking that names a missing class.
  ranking.classes = {"a", "gone"};
  ranking.method.value = show::CombinedMethod::Ranks{};
  combined.combined(ranking);
  states.push_back(combined.state());
  for (std::uint64_t seed : {1, 2, 3}) {
    states.push_back(show::rebuild_show_state(
        show::synthetic_show({.entries = 90, .classes = 9, .operations = 2000, .seed = seed})));
  }
  for (const show::ShowState& state : states) {
    // The second name holds quotes, accented letters and a tab, which the direct writer must
    // escape or pass on just as the JSON library does.
    for (const std::string name : {"s", "Show \"\u00e9t\u00e9\"\t2025"}) {
      const ShowView view = build_show_view(state, name);
      EXPECT_EQ(base::json::to_value_text(view), value_of(view).dump()) << name;
    }
  }
}

TEST(ViewsShowView, ANewShowWithoutEvent) {
  const show::ShowState state;
  const nlohmann::json view = value_of(build_show_view(state, "new"));
  // Compared whole: an empty show still has every key, with null for the event and empty lists,
  // instead of leaving keys out.
  EXPECT_EQ(view, nlohmann::json::parse(R"({"id": "new", "event": null, "days": [],
      "not_set_up": [], "entries": 0, "riders": 0, "horses": 0, "combined": []})"));
  // Exactly one of the two flags is true, and the summary test further down passes them the other
  // way round, so swapping them would show.
  const nlohmann::json summary = value_of(build_show_summary("new", state, false, true));
  EXPECT_EQ(summary, nlohmann::json::parse(R"({"id": "new", "event": null, "entries": 0,
      "classes": 0, "results": 0, "rehearsal": false, "training": true})"));
}

TEST(ViewsShowView, EventAndCounts) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.published(2, "2", "CS");
  show.entry(1, 1, 100, 200);
  show.entry(2, 2, 100, 200);  // the same pair in another class
  show.entry(3, 1, 101, 201);
  // A guest horse is not among the horses counted: the four entries give riders 100, 101 and 102
  // but only horses 200 and 201.
  auto& guest = show.entry(4, 1, 102, 5);
  guest.guest_horse = "GAST";
  show::Event event;
  event.id = 77;
  event.number = "2025-77";
  event.title = {"Concours", "Springen"};
  event.place = "Bern";
  event.from = "2025-06-01";
  event.to = "2025-06-02";
  event.organiser = "RV Bern";
  event.disciplines = {"CS"};
  event.fixed_start_numbers = true;
  const nlohmann::json view =
      value_of(build_show_view(testing::state_with_event(show, event), "s"));
  expect_keys(view, R"({"id": "s", "entries": 4, "riders": 3, "horses": 2})");
  // The whole event is compared, so this also shows that without a final class no refusal keys are
  // present.
  EXPECT_EQ(view.at("event"), nlohmann::json::parse(R"({"id": 77, "number": "2025-77",
      "title": ["Concours", "Springen"], "place": "Bern", "from": "2025-06-01",
      "to": "2025-06-02", "organiser": "RV Bern", "disciplines": ["CS"],
      "fixed_numbers": true, "numbers_assigned": false})"));
}

// A final class keeps its numbers: the event says at once what the switch
// of fixed numbers and the whole show's numbering would be refused with, as
// their builders refuse them (the switch only by a final class holding
// numbers).
TEST(ViewsShowView, EventNamesTheFinalClassThatKeepsItsNumbers) {
  // The refusal names the class by its number 5, not by its id "b".
  constexpr const char* kRefusal = "class 5 is final: its numbers cannot change; reopen it first";
  const auto event_of = [](bool final, bool numbered) {
    RowsShow show;
    show.published(1, "1", "CS");
    show.entry(1, 1);
    show.add_class("a", 1, "4");
    show.add_class("b", 1, "5");
    show.starts("a", {1});
    // Only the list of class b varies. Class a stays open and without numbers given here, so
    // whatever is refused comes from b.
    show.starts("b", {1}, {}, {numbered ? std::optional<std::uint32_t>(7) : std::nullopt});
    // Finalised after its start list is set, so that the class is final with that list in place.
    if (final) show.finalise("b");
    show::Event event;
    event.id = 1;
    event.fixed_start_numbers = true;
    return value_of(build_show_view(testing::state_with_event(show, event), "s")).at("event");
  };
  const nlohmann::json open = event_of(false, true);
  EXPECT_FALSE(open.contains("fixed_numbers_refusal"));
  EXPECT_FALSE(open.contains("number_show_refusal"));
  // A final class without numbers does not block the switch, but numbering the whole show would
  // have to give it one, so that alone is refused.
  const nlohmann::json unnumbered = event_of(true, false);
  EXPECT_FALSE(unnumbered.contains("fixed_numbers_refusal"));
  EXPECT_EQ(unnumbered.at("number_show_refusal"), kRefusal);
  const nlohmann::json numbered = event_of(true, true);
  EXPECT_EQ(numbered.at("fixed_numbers_refusal"), kRefusal);
  EXPECT_EQ(numbered.at("number_show_refusal"), kRefusal);
}

TEST(ViewsShowView, DaysInDateThenPositionThenNumberOrder) {
  RowsShow show;
  show.published(1, "1", "CS");
  const auto add = [&](const char* id, const char* number, const char* date,
                       std::optional<std::uint32_t> position = std::nullopt) {
    auto& cls = show.add_class(id, 1, number);
    cls.date = date;
    cls.position = position;
  };
  // Added out of order: in the first day numbers sort by value and then by what follows, 9, 10,
  // 10a, and a number without digits comes last.
  add("a", "10a", "2025-06-01");
  add("b", "10", "2025-06-01");
  add("c", "9", "2025-06-01");
  add("d", "A", "2025-06-01");
  add("e", "5", "2025-06-10", 2);
  add("f", "6", "2025-06-10", 1);
  add("g", "1", "2025-06-10");
  const nlohmann::json days = value_of(build_show_view(show.state(), "s")).at("days");
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].at("date"), "2025-06-01");
  EXPECT_EQ(column(days[0].at("classes"), "number"),
            (std::vector<nlohmann::json>{"9", "10", "10a", "A"}));
  // A position goes before any number: f and e follow their positions 1 and 2, and g, which has
  // none, comes after them although its number is the lowest.
  EXPECT_EQ(column(days[1].at("classes"), "id"), (std::vector<nlohmann::json>{"f", "e", "g"}));
}

TEST(ViewsShowView, PublishedClassesNotSetUp) {
  RowsShow show;
  const auto published = [&](std::uint64_t id, const char* number,
                             const char* date) -> show::PublishedClass& {
    show::PublishedClass& added = show.published(id, number, "CS");
    added.date = date;
    return added;
  };
  published(1, "12", "2025-06-01");
  published(2, "+3", "2025-06-01");
  published(3, "-3", "2025-06-01");
  published(4, "", "2025-06-01");
  published(5, "1", "2025-05-31");
  published(6, "7", "2025-06-01");  // divided into two classes
  published(7, "8", "2025-06-01").scoring_text = "A";
  // One class set up from a published class is enough to take it off the list; with two, as here,
  // it must not come back.
  show.add_class("x", 6);
  show.add_class("y", 6);
  show.entry(1, 7);
  show.entry(2, 7);
  const nlohmann::json rows = value_of(build_show_view(show.state(), "s")).at("not_set_up");
  // The earlier day comes first, then 3, 8 and 12 by value, with "+3" read as 3. The empty number
  // and "-3" do not count as numbers and go to the end, the empty one first.
  EXPECT_EQ(column(rows, "id"), (std::vector<nlohmann::json>{5, 2, 7, 1, 4, 3}));
  expect_keys(rows[2], R"({"id": 7, "number": "8", "date": "2025-06-01", "discipline": "CS",
      "category": "", "scoring": "A", "entries": 2})");
  // A published class without entries is still listed, with a count of 0.
  EXPECT_EQ(rows[3].at("entries"), 0);
}

// The library's classes with results count each class once, one that holds
// a rider's and a team's results too.
TEST(ViewsShowView, SummaryCountsEachClassWithResultsOnce) {
  RowsShow show;
  show.published(1, "1", "CS", 3);
  show.published(2, "2", "CS");
  show.entry(1, 1).team = "t1";
  show.entry(2, 2);
  show.team("t1", "Bern");
  show.add_class("team", 1);
  show.add_class("solo", 2);
  // Class "team" holds two records, a rider's result and a team's, yet adds one to the count.
  show.result("team", 1, {{"zeit_initial_1", "60"}});
  show.team_result("team", "t1", {{"zeit_initial_1", "60"}});
  // A judge's sheet alone makes a class count as one with results: "solo" has no entered result.
  show.sheet("solo", 2, "j", {{"1", "6"}});
  const nlohmann::json summary = value_of(build_show_summary("s", show.state(), true, false));
  expect_keys(summary, R"({"id": "s", "entries": 2, "classes": 2, "results": 2,
      "rehearsal": true, "training": false})");
}

TEST(ViewsShowView, CombinedRows) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.add_class("a", 1, "11").date = "2025-06-01";
  show::CombinedRanking ranking;
  ranking.id = "r1";
  ranking.name = "Total";
  ranking.classes = {"a", "gone"};
  ranking.method.value = show::CombinedMethod::Percentages{};
  show.combined(ranking);
  const nlohmann::json combined = value_of(build_show_view(show.state(), "s")).at("combined");
  ASSERT_EQ(combined.size(), 1u);
  // The ranking sets no tie rule here, so "tie" and "tie_break" are what the view fills in by
  // itself. The missing class keeps its place in the list, with its id standing in for the number
  // and an empty date.
  expect_keys(combined[0], R"({"id": "r1", "name": "Total", "method": "percentages",
      "tie": "percentage", "tie_break": "a",
      "classes": [{"id": "a", "number": "11", "date": "2025-06-01"},
                  {"id": "gone", "number": "gone", "date": ""}]})");
}

}  // namespace
}  // namespace corvano::views
