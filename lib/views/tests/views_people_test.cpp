/*
 * Pins the lookups that find riders and horses by typed text and report guests, paid sport years,
 * teams and addresses. The search tests fill a RowsShow, take its state once the data is in, and
 * compare the JSON rows with literals. The team and address tests write part or all of the
 * ShowState by hand, so they fix exactly which records a view has to work with. Two plain rules,
 * on licences and on paid years, are tested without a show.
 */
#include <gtest/gtest.h>

#include "corvano/views/people_views.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;

// The order of the licences matters: "R, RBE" makes a guest and "RBE ,R" does not. "FRBE" shows
// that RBE need not be a licence of its own, and "Gastlizenz" and "GAST" that the other mark is
// found inside a longer word and in either case.
TEST(ViewsPeople, GuestLicenceRule) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},       {"R", false},   {"Gastlizenz", true}, {"R, RBE", true},
      {"RBE ,R", false}, {"FRBE", true}, {"RB", false},        {"N, GAST", true},
  };
  for (const auto& [licences, guest] : cases)
    EXPECT_EQ(horse_is_guest(licences), guest) << licences;
}

// A paid year may be stored as a number or as a string; both must match the numeric year asked
// for.
TEST(ViewsPeople, PaidBySportYear) {
  const nlohmann::json paid = {{"bezahlte_sportjahre", {2023, "2024"}}};
  EXPECT_TRUE(has_paid_sport_year(paid, 2024));
  EXPECT_TRUE(has_paid_sport_year(paid, 2023));
  EXPECT_FALSE(has_paid_sport_year(paid, 2025));
  // Doubt counts as paid: no year to ask about, a record without the list, or no record at all.
  // Only a list that lacks the year gives false.
  EXPECT_TRUE(has_paid_sport_year(paid, std::nullopt));
  EXPECT_TRUE(has_paid_sport_year(nlohmann::json{{"other", 1}}, 2025));
  EXPECT_TRUE(has_paid_sport_year(nullptr, 2025));
}

RowsShow riders_show() {
  RowsShow show;
  show.published(1, "1", "CS");
  const auto rider = [&](std::uint64_t id, const char* first, const char* last, const char* town) {
    show::Person& person = show.person(id);
    person.first_name = first;
    person.last_name = last;
    person.town = town;
    show.entry(id, 1, id);
  };
  rider(10, "Anna", "Müller", "Bern");
  rider(11, "Beat", "Müller", "Thun");
  rider(12, "Anna", "Keller", "Zug");
  rider(2712, "Carl", "Zaugg", "Biel");
  // Has no entry, unlike the four riders above, so the search must pass over this person.
  show.person(13).last_name = "Rides nothing";
  return show;
}

// Every word of the query must match, but each may match a different field: "ann bern" takes the
// name and the town, which drops the Anna from Zug. Digits match anywhere in the person's number,
// so "712" finds 2712. A blank query finds nobody rather than everybody.
TEST(ViewsPeople, RiderSearch) {
  const show::ShowState state = riders_show().state();
  const auto names = [&](const char* query) {
    return column(nlohmann::json(search_riders(state, query)), "name");
  };
  EXPECT_EQ(names("mül"), (std::vector<nlohmann::json>{"Anna Müller", "Beat Müller"}));
  EXPECT_EQ(names("MÜL"), names("mül"));
  // Accents are folded: "mul" finds Müller too.
  EXPECT_EQ(names("mul"), names("mül"));
  EXPECT_EQ(names("ann bern"), (std::vector<nlohmann::json>{"Anna Müller"}));
  EXPECT_EQ(names("712"), (std::vector<nlohmann::json>{"Carl Zaugg"}));
  EXPECT_TRUE(names("  ").empty());
  // The word does occur in the last name of person 13; the result is empty because that person has
  // no entry.
  EXPECT_TRUE(names("nothing").empty());
  expect_keys(search_riders(state, "zug").at(0), R"({"person": 12, "name": "Anna Keller",
      "town": "Zug", "club": "", "licences": "", "guest": false, "in_show": true})");
}

// All fifteen riders match by their default names, "Rider 1001" and up; the list is cut to twelve
// and still begins with the first.
TEST(ViewsPeople, RiderSearchKeepsTwelve) {
  RowsShow show;
  show.published(1, "1", "CS");
  for (std::uint64_t id = 1; id <= 15; ++id) show.entry(id, 1);
  const std::vector<nlohmann::json> rows = search_riders(show.state(), "rider");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows.front().at("person"), 1001);
}

// Rows come by name, so 21 stands before 20. The detail is the owner for one horse and the
// description for the other, and "hof" finds a horse by its owner. Without a list of paid years
// Ballerina counts as paid, while Bijou's 2024 does not cover 2025.
TEST(ViewsPeople, HorseSearch) {
  RowsShow show;
  show.published(1, "1", "CS");
  auto& bijou = show.horse(20, "Bijou");
  bijou.owner = "Hof AG";
  bijou.record = {{"bezahlte_sportjahre", {2024}}};
  show.horse(21, "Ballerina").signalement = "braun";
  // Its name contains a "b" too, yet the search below must leave it out.
  show.horse(5, "Gastpferd B");
  const show::ShowState state = show.state();
  const std::vector<nlohmann::json> rows = search_horses(state, "b", 2025);
  EXPECT_EQ(column(nlohmann::json(rows), "horse"), (std::vector<nlohmann::json>{21, 20}));
  EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"horse": 21, "name": "Ballerina",
      "detail": "braun", "in_show": true, "paid": true})"));
  expect_keys(rows[1], R"({"detail": "Hof AG", "paid": false})");
  EXPECT_EQ(search_horses(state, "hof", 2024).at(0).at("paid"), true);
  EXPECT_EQ(search_horses(state, "hof", std::nullopt).at(0).at("paid"), true);
}

// The sport year is that of the event's first day, and a show without an event has none. The guest
// flag follows the licences of the entry's rider; an unknown entry or none at all gives false
// instead of a failure.
TEST(ViewsPeople, SportYearAndGuestFlag) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1, 50);
  show.person(50, "R, Gast");
  show.entry(2, 1, 51);
  show::Event event;
  event.from = "2025-06-01";
  const show::ShowState state = testing::state_with_event(show, event);
  EXPECT_EQ(show_sport_year(state), 2025u);
  EXPECT_EQ(show_sport_year(show::ShowState{}), std::nullopt);
  EXPECT_TRUE(entry_rider_is_guest(state, 1));
  EXPECT_FALSE(entry_rider_is_guest(state, 2));
  EXPECT_FALSE(entry_rider_is_guest(state, 9));
  EXPECT_FALSE(entry_rider_is_guest(state, std::nullopt));
}

// Teams are sorted by name and then by id, so t1 precedes t2 although it was added later. A class
// without a team size and an unknown class give the same empty view.
TEST(ViewsPeople, TeamsOfAPublishedClass) {
  RowsShow show;
  show.published(1, "1", "CS", 3);
  show.published(2, "2", "CS");
  show.team("t2", "Bern");
  show.team("t1", "Bern");
  show.team("t3", "Aarau");
  show::ShowState state = show.state();
  for (const char* id : {"t1", "t2", "t3"}) state.teams.at(id).published = 1;
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show::Entry entry;
    entry.id = id;
    entry.published = 1;
    entry.team = id == 3 ? "t3" : "t1";
    // The only entry of t3 is on the waiting list and is not counted, hence 0 riders for Aarau
    // against 2 for t1.
    entry.waiting_list = id == 3;
    state.entries[id] = entry;
  }
  EXPECT_EQ(teams_view(state, 1), nlohmann::json::parse(R"({"size": 3, "teams": [
      {"id": "t3", "name": "Aarau", "riders": 0}, {"id": "t1", "name": "Bern", "riders": 2},
      {"id": "t2", "name": "Bern", "riders": 0}]})"));
  EXPECT_EQ(teams_view(state, 2), nlohmann::json::parse(R"({"size": null, "teams": []})"));
  EXPECT_EQ(teams_view(state, 9), nlohmann::json::parse(R"({"size": null, "teams": []})"));
}

// The town comes from the person, the other fields from the contact. A person without a contact
// still gets a view, with empty strings; only an unknown person is a failure.
TEST(ViewsPeople, AddressOfAPersonOfTheShow) {
  show::ShowState state;
  state.persons[1] = show::Person{1, "Anna", "Muster", "Bern", "", "", "", ""};
  state.persons[2] = show::Person{2, "Beat", "Muster", "Thun", "", "", "", ""};
  show::Contact contact;
  contact.person = 1;
  contact.street = "Weg 1";
  contact.postcode = "3000";
  contact.email = "a@example.ch";
  state.contacts[1] = contact;
  EXPECT_EQ(address_view(state, 1), nlohmann::json::parse(R"({"town": "Bern", "street": "Weg 1",
      "postcode": "3000", "email": "a@example.ch", "phone_mobile": "", "phone_private": ""})"));
  expect_keys(address_view(state, 2), R"({"town": "Thun", "street": "", "email": ""})");
  EXPECT_EQ(failure_of([&] { address_view(state, 3); }), "unknown person 3");
}

}  // namespace
}  // namespace corvano::views
