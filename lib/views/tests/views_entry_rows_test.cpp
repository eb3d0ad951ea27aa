/*
 * Checks the list of entry rows, one per entry, that joins an entry with its rider, horse,
 * published class and starts. Each test fills a RowsShow, builds all rows as JSON through rows_of
 * and picks a row by position or by id. The rows come sorted by rider, so tests with several
 * entries look them up with row_with_id. The cases cover missing riders, removed text, the order
 * of starts, locking by final classes and the horses of driving entries.
 */
#include <gtest/gtest.h>

#include "corvano/views/entry_rows.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::expect_keys;
using testing::RowsShow;
using testing::value_of;

nlohmann::json rows_of(const show::ShowState& state) {
  return value_of(build_entry_rows(state));
}

// Returns a reference into rows, so the caller has to keep rows in a variable while it uses the
// result.
const nlohmann::json& row_with_id(const nlohmann::json& rows, std::uint64_t id) {
  for (const nlohmann::json& row : rows) {
    if (row.at("id") == id) return row;
  }
  // A missing id is reported as a failure, and the static null gives the reference something that
  // outlives the call.
  static const nlohmann::json none;
  ADD_FAILURE() << "no row " << id;
  return none;
}

TEST(ViewsEntryRows, WholeRow) {
  RowsShow show;
  auto& published = show.published(1, "12", "CS");
  published.category_text = "R100";
  published.levels = 2;
  auto& person = show.person(300);
  person.first_name = "Anna";
  person.last_name = "Muster";
  person.town = "Bern";
  person.club = "RV";
  person.nationality = "SUI";
  person.licences = "R";
  auto& entry = show.entry(1, 1, 300, 400);
  entry.team = "t9";
  entry.fee_paid = testing::dec("45.50");
  // The comment is a removed-text placeholder, so the row must show an empty one.
  entry.comment = "[12 Zeichen entfernt]";
  entry.stage = 2;
  show.horse(400, "Bijou");
  show.add_class("c", 1, "12a").date = "2025-06-01";
  show.starts("c", {1});
  const nlohmann::json row = rows_of(show.state()).at(0);
  // The 33 keys are all listed below. Note the two numbers: class_number is the published "12",
  // while the start carries the class's own "12a".
  EXPECT_EQ(row.size(), 33u);
  expect_keys(row, R"({"id": 1, "rider_id": 300, "rider": "Anna Muster", "town": "Bern",
      "club": "RV", "nationality": "SUI", "licences": "R", "youth": "", "horse_id": 400,
      "horse": "Bijou", "guest_horse": false, "published": 1, "class_number": "12",
      "category": "R100", "discipline": "CS", "team": "t9", "not_starting": false,
      "hors_concours": false, "waiting_list": false, "organiser_place": false,
      "fed_status": "", "fee_paid": "45.50", "rider_changed": false, "comment": "",
      "remark": "", "stage": 2, "levels": 2, "driving_phases": [], "driving_horses": [],
      "locked": false, "final_refusal": null, "ridden": false,
      "starts": [{"class": "c", "number": "12a", "date": "2025-06-01", "time": "",
                  "start_number": null, "position": 1, "order": 1, "phase": null}]})");
}

TEST(ViewsEntryRows, RidersSortLowerCasedAndUnknownRidersByTheirNumber) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1, 10).rider = 10;
  // With upper case kept, "Müller" would come before "meier", as capitals sort ahead of small
  // letters. Lower-cased, meier is first.
  show.person(10).last_name = "Müller";
  show.entry(2, 1, 11);
  show.person(11).last_name = "meier";
  show.entry(3, 1, 12);
  show::ShowState state = show.state();
  // The person is removed from the state and the entry pointed at a rider nobody holds. The row
  // then reads "#4711", sorts ahead of the names and leaves the personal fields empty.
  state.persons.erase(12);
  state.entries.at(3).rider = 4711;
  const nlohmann::json rows = rows_of(state);
  EXPECT_EQ(column(rows, "rider"), (std::vector<nlohmann::json>{"#4711", "meier", "Müller"}));
  expect_keys(rows[0], R"({"town": "", "club": "", "nationality": "", "licences": ""})");
}

TEST(ViewsEntryRows, RemovedTextPlaceholders) {
  // The text must be the placeholder as a whole, with a number made of digits alone; blanks around
  // it don't matter. Text that is kept is returned untouched, so " kept " keeps its blanks.
  const std::pair<const char*, const char*> cases[] = {
      {"[12 Zeichen entfernt]", ""},
      {"  [12 Zeichen entfernt] ", ""},
      {"[Zeichen entfernt]", "[Zeichen entfernt]"},
      {"[12a Zeichen entfernt]", "[12a Zeichen entfernt]"},
      {"siehe [12 Zeichen entfernt]", "siehe [12 Zeichen entfernt]"},
      {" kept ", " kept "},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(clear_removed_placeholder(text), expected) << text;
  }
}

TEST(ViewsEntryRows, StartsByDateAndTimeAndLockedByFinalClasses) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.entry(2, 1);
  auto& late = show.add_class("late", 1, "3");
  late.date = "2025-06-01";
  late.time_text = " 13:00 ";
  auto& timed = show.add_class("timed", 1, "2");
  timed.date = "2025-06-01";
  // The first start is at minute 510, that is 08:30, with 2 minutes between starts. The list has
  // entry 2 first, so entry 1 starts at 08:32.
  timed.start_list.layout.value = show::StartListLayout::StartTimes{{510}, 2, {}, false};
  show.add_class("final", 1, "9").date = "2025-06-02";
  // The class at 13:00 was added before the timed one, so the expected order comes from date and
  // time and not from the order of adding.
  show.starts("late", {1, 2});
  show.starts("timed", {2, 1});
  // Entry 2 is in the final class and is locked by it, while entry 1 stays open. A class without a
  // time gives an empty text.
  show.starts("final", {2});
  // One result makes entry 1 ridden. Entry 2 has none and stays unridden, although it is locked.
  show.result("late", 1, {{"zeit_initial_1", "60"}});
  show.finalise("final");
  const nlohmann::json rows = rows_of(show.state());
  const nlohmann::json& first = row_with_id(rows, 1);
  EXPECT_EQ(column(first.at("starts"), "time"), (std::vector<nlohmann::json>{"08:32", "13:00"}));
  EXPECT_EQ(column(first.at("starts"), "class"), (std::vector<nlohmann::json>{"timed", "late"}));
  EXPECT_EQ(first.at("locked"), false);
  EXPECT_EQ(first.at("ridden"), true);
  const nlohmann::json& second = row_with_id(rows, 2);
  EXPECT_EQ(second.at("locked"), true);
  EXPECT_EQ(second.at("ridden"), false);
  EXPECT_EQ(column(second.at("starts"), "time"),
            (std::vector<nlohmann::json>{"08:30", "13:00", ""}));
}

// A phase of a final class is final with it: the office refuses an edit of
// its starters' ranked lines, naming the phase, and the row says so.
TEST(ViewsEntryRows, PhaseOfAFinalClassLocksWithTheRefusalTheOfficeGives) {
  RowsShow show;
  show.published(1, "1", "CC");
  show.entry(1, 1);
  show.add_class("cc", 1, "1");
  show.add_phase("cc", "dr", show::PhaseKind::Dressage).number = "1";
  show.starts("dr", {1});
  // The parent alone is finalised. The row must be locked through the phase, and the refusal names
  // the phase, "class 1 dressage", not the parent.
  show.finalise("cc");
  const nlohmann::json row = rows_of(show.state()).at(0);
  EXPECT_EQ(row.at("locked"), true);
  EXPECT_EQ(row.at("final_refusal"), "class 1 dressage is final; reopen this phase first");
  EXPECT_EQ(row.at("starts").at(0).at("phase"), "dressage");
}

TEST(ViewsEntryRows, DrivingHorsesTeamsAndNames) {
  RowsShow show;
  auto& driving = show.published(1, "1", "FA");
  // The number among the names must be skipped, not turned into text: the row keeps "dressur" and
  // "marathon".
  driving.driving_phases = {"dressur", 3, "marathon"};
  auto& entry = show.entry(1, 1);
  // The same holds for a horse's own phases, where the 1 is dropped. Bela has no list at all and
  // gets an empty one, and the first horse gives the row its horse name.
  entry.horses_on_entry = {nlohmann::json{{"pferdename", "Alma"}, {"einsaetze", {"dressur", 1}}},
                           nlohmann::json{{"pferdename", "Bela"}}};
  // No team has this id, so the row falls back to showing the id itself.
  entry.team = "gone";
  auto& named = show.entry(2, 1);
  // The rider's names are trimmed before they are joined, so " Eva" and "Keller " read "Eva
  // Keller". Town and club come from the entry too.
  named.rider_on_entry = show::RiderOnEntry{" Eva", "Keller ", "Thun", "FV"};
  // A guest horse is known by its name alone: guest_horse is true and horse_id must be null.
  named.guest_horse = "GAST";
  const nlohmann::json rows = rows_of(show.state());
  const nlohmann::json& first = row_with_id(rows, 1);
  expect_keys(first, R"({"horse": "Alma", "team": "gone", "driving_phases": ["dressur", "marathon"],
      "driving_horses": [{"name": "Alma", "phases": ["dressur"]}, {"name": "Bela", "phases": []}]})");
  expect_keys(row_with_id(rows, 2), R"({"rider": "Eva Keller", "town": "Thun", "club": "FV",
      "horse": "GAST", "guest_horse": true, "horse_id": null, "driving_horses": []})");
}

}  // namespace
}  // namespace corvano::views
