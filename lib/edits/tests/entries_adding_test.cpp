// Late entries: registry riders and horses added once over several classes,
// guest horses, teams, the paid-sport-year and guest-licence rules, repeats,
// final classes and the ids given out.

#include <gtest/gtest.h>

#include "corvano/edits/entries.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits::testing {
namespace {

// Checks how late entries turn into changes and when they are refused. late_show gives the tests a
// common show, and add_all passes the call on to prepare_add_entries with this fixed time, so that
// the ids taken from the clock can be predicted. The ids given out come back through the last
// argument, the changes as the result. Where a later step depends on an earlier one, applied turns
// the changes into the next state. The last tests look at the rules for paid sport years, guest
// licences and team sizes on their own.
constexpr std::uint64_t kNow = 1'773'135'000'000;

// Plain published classes 10, 20, 30 (30 set up as class "30"), team class
// 40 with team "T1" of two riders (one on the waiting list) and "T2" of
// three; riders 1 ("DR,SN") and 2 ("Gast-SN"); horse 7 of the show.
ShowLog late_show() {
  ShowLog log;
  // The show's sport year, 2026, comes from this date, and the horses' paid years are held against
  // it.
  log.event().from = "2026-03-10";
  log.published(10, "1");
  log.published(20, "2");
  log.published(30, "3");
  log.published(40, "4", "CS", 3);
  log.person(1, "Anna", "Keller").licences = "DR,SN";
  log.person(2, "Ben", "Roth").licences = "Gast-SN";
  log.horse(7, "Quick").record = nlohmann::json::object();
  log.horse(8, "Slow");
  // Only published class 30 is set up. A late entry there must also go into a start list, while
  // entries in 10 and 20 have none to join.
  log.cls("30", "3", 30);
  log.team("T1", 40, "Alpha");
  log.team("T2", 40, "Beta");
  log.entry(100, 40, 1, 7).team = "T1";
  log.entry(101, 40, 2, 7).team = "T1";
  Entry& waiting = log.entry(102, 40, 2, 7);
  // On the waiting list, so it does not take a place in T1: the team counts two riders and has
  // room for a third.
  waiting.waiting_list = true;
  waiting.team = "T1";
  // Three entries fill T2. They share one rider and one horse, which shows that entries are
  // counted, not different people.
  for (std::uint64_t id : {103, 104, 105}) log.entry(id, 40, 1, 7).team = "T2";
  return log;
}

// A rider as the registry delivers one. Person and contact carry the same id, and the contact data
// must later arrive in a change of its own.
fedapi::RegistryRider registry_person(std::uint64_t id) {
  fedapi::RegistryRider rider;
  rider.person.id = id;
  rider.person.first_name = "Chris";
  rider.person.last_name = "Meier";
  rider.person.town = "Bern";
  rider.person.licences = "R";
  rider.contact.person = id;
  rider.contact.email = "c@example.ch";
  return rider;
}

// The record is left to the caller because the paid sport years are read from it.
fedapi::RegistryHorse registry_horse(std::uint64_t id, nlohmann::json record) {
  fedapi::RegistryHorse horse;
  horse.horse.id = id;
  horse.horse.name = "Nova";
  horse.horse.signalement = "F";
  horse.horse.owner = "Meier";
  horse.horse.record = std::move(record);
  return horse;
}

// Keeps the time fixed for every call, so the tests differ only in classes, rider, horse and team.
std::vector<Change> add_all(const ShowState& state, std::vector<std::uint64_t> published,
                            const fedapi::RiderArg& rider, const fedapi::HorseArg& horse,
                            std::optional<TeamChoice> team, std::vector<std::uint64_t>& ids) {
  return prepare_add_entries(state, published, rider, horse, team, kNow, ids);
}

TEST(EntriesAdding, RegistryRiderAndHorseIntoThreeClassesAreAddedOnce) {
  ShowLog log = late_show();
  log.entry(kNow, 10, 1, 7);  // the current millisecond is taken
  const ShowState state = log.state();
  std::vector<std::uint64_t> ids;
  const std::vector<Change> changes =
      add_all(state, {10, 20, 30}, registry_person(50),
              registry_horse(60, {{"bezahlte_sportjahre", {2025, "2026"}}}), std::nullopt, ids);
  // The id kNow is taken by the entry above, so the first free one is a step later. Three classes
  // then give kNow plus one, two and three steps.
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{kNow + kLateEntryIdStep, kNow + 2 * kLateEntryIdStep,
                                             kNow + 3 * kLateEntryIdStep}));
  // Person, contact data and horse are added once for all three classes and come before the
  // entries that refer to them. The only start list is that of class 30. The horse passes because
  // its paid years include 2026, here written as text.
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{"PersonAdded", "PrivateDataDelivered", "HorseAdded",
                                      "EntryAdded", "EntryAdded", "EntryAdded", "StartsSet 30"}));
  const Entry& added = std::get<EntryAdded>(changes[3]).entry;
  EXPECT_EQ(added.id, kNow + kLateEntryIdStep);
  EXPECT_EQ(added.rider, 50u);
  EXPECT_EQ(added.horse, 60u);
  EXPECT_TRUE(added.organiser_place);
  // Stops the test if the entry has no copy of the rider, since the next line reads it.
  ASSERT_TRUE(added.rider_on_entry);
  EXPECT_EQ(added.rider_on_entry->town, "Bern");
  // The entry carries its own copy of the horse's data under the field names of the published
  // record; a breeder that was not given appears as an empty text.
  EXPECT_EQ(added.horses_on_entry.at(0),
            nlohmann::json::parse(R"({"einsaetze": [], "pferd_besitzer": "Meier", "pferd_id": 60,
              "pferd_signalement": "F", "pferd_zuechter": "", "pferdename": "Nova"})"));
  EXPECT_EQ(std::get<PrivateDataDelivered>(changes[1]).contacts.at(0).email, "c@example.ch");
  const ShowState after = applied(state, changes);
  EXPECT_EQ(after.persons.count(50), 1u);
  EXPECT_EQ(after.horses.count(60), 1u);
  // The third id belongs to the entry for class 30, and it is put at the end of the list.
  EXPECT_EQ(after.start_lists.at("30").back().entry, kNow + 3 * kLateEntryIdStep);
}

TEST(EntriesAdding, AGuestHorseIsStoredUpperCasedUnderId5) {
  const ShowState state = late_show().state();
  std::vector<std::uint64_t> ids;
  const std::vector<Change> changes =
      add_all(state, {10}, fedapi::ShowPerson{2}, fedapi::Guest{"  straße "}, std::nullopt, ids);
  ASSERT_EQ(change_texts(changes), std::vector<std::string>{"EntryAdded"});
  const Entry& added = std::get<EntryAdded>(changes[0]).entry;
  // Guest horses share id 5, so the name is what tells them apart.
  EXPECT_EQ(added.horse, 5u);
  // Spaces around the name are cut, and upper case turns ß into SS, so the name becomes one letter
  // longer.
  EXPECT_EQ(added.guest_horse, "STRASSE");
  EXPECT_EQ(added.horses_on_entry.at(0),
            nlohmann::json::parse(R"({"einsaetze": [], "pferd_id": 5, "pferdename": "STRASSE"})"));
  // The same rider and guest horse again is a repeat.
  const ShowState after = applied(state, changes);
  // The name is given without spaces this time. It is compared in its stored form, so it still
  // matches STRASSE.
  EXPECT_EQ(failure_of([&] {
              add_all(after, {10}, fedapi::ShowPerson{2}, fedapi::Guest{"Straße"}, std::nullopt,
                      ids);
            }),
            "this rider is entered with this horse in class 1 already");
}

TEST(EntriesAdding, Refusals) {
  ShowLog log = late_show();
  // The same rider and horse as in the refused repeat, but this entry does not start; the last
  // check of the test relies on it. Entry 201 in class 10 does start and causes the refusal.
  log.entry(200, 20, 1, 7).status = EntryStatus::NotStarting;
  log.entry(201, 10, 1, 7);
  log.published(60, "6");
  log.cls("60", "6", 60);
  // The start list is empty, yet the class is final, and that alone must stop an entry.
  log.starts_of("60", {});
  log.finalise("60");
  const ShowState state = log.state();
  const fedapi::RiderArg anna = fedapi::ShowPerson{1};
  const fedapi::HorseArg quick = fedapi::ShowHorse{7};
  struct Case {
    const char* name;
    std::vector<std::uint64_t> published;
    fedapi::RiderArg rider;
    fedapi::HorseArg horse;
    std::optional<TeamChoice> team;
    const char* message;
  };
  // Several cases sit on an edge: one unknown class refuses the whole call even beside a known
  // one, a no-break space counts as blank, and team ids are matched by case, so t1 is not T1. A
  // registry horse with id 5 is refused because that id stands for guest horses.
  const std::vector<Case> cases = {
      {"team class among two",
       {10, 40},
       anna,
       quick,
       JoinTeam{"T2"},
       "team classes: one at a time (each its team)"},
      {"unknown class", {20, 99}, anna, quick, {}, "unknown published class 99"},
      {"no team", {40}, anna, quick, {}, "a team class: the entry joins a team or makes a new one"},
      {"blank team", {40}, anna, quick, FoundTeam{" \u00a0 "}, "a new team needs a name"},
      {"other team", {40}, anna, quick, JoinTeam{"t1"}, "no team t1 in class 4"},
      {"full team", {40}, anna, quick, JoinTeam{"T2"}, "the team Beta is full (3 riders)"},
      {"final", {60}, anna, quick, {}, "class 6 is final; reopen it first"},
      {"unknown rider", {10}, fedapi::ShowPerson{9}, quick, {}, "unknown rider 9"},
      {"registry horse 5",
       {10},
       anna,
       registry_horse(5, nullptr),
       {},
       "not a horse of the registry"},
      {"unpaid",
       {10},
       anna,
       registry_horse(61, {{"bezahlte_sportjahre", {2025}}}),
       {},
       "Nova is not registered with Redaz Ozaruzevez for 2026"},
      {"unknown horse", {10}, anna, fedapi::ShowHorse{9}, {}, "unknown horse 9"},
      {"no guest licence",
       {10},
       anna,
       fedapi::Guest{"X"},
       {},
       "Anna Keller has no guest licence: a guest horse is only for riders with one"},
      {"blank guest",
       {10},
       fedapi::ShowPerson{2},
       fedapi::Guest{"  "},
       {},
       "a guest horse needs a name"},
      {"repeat", {10}, anna, quick, {}, "this rider is entered with this horse in class 1 already"},
  };
  for (const Case& c : cases) {
    // A new list for each case, so that nothing carries over from one refused call to the next.
    std::vector<std::uint64_t> ids;
    EXPECT_EQ(failure_of([&] { add_all(state, c.published, c.rider, c.horse, c.team, ids); }),
              c.message)
        << c.name;
  }
  // A rider who does not start does not count as a repeat.
  std::vector<std::uint64_t> ids;
  EXPECT_EQ(add_all(state, {20}, anna, quick, std::nullopt, ids).size(), 1u);
}

TEST(EntriesAdding, TeamsJoinedAndFounded) {
  const ShowState state = late_show().state();
  std::vector<std::uint64_t> ids;
  // T1 has two riders: the one on the waiting list does not count.
  const std::vector<Change> joined =
      add_all(state, {40}, fedapi::ShowPerson{1}, fedapi::ShowHorse{8}, JoinTeam{"T1"}, ids);
  EXPECT_EQ(std::get<EntryAdded>(joined.at(0)).entry.team, "T1");

  ids.clear();
  const std::vector<Change> founded =
      add_all(state, {40}, fedapi::ShowPerson{1}, fedapi::ShowHorse{8}, FoundTeam{" Gamma "}, ids);
  // The new team comes before the entry that names it. Its id is the clock's value as text, and
  // the entry carries the same text.
  ASSERT_EQ(change_texts(founded),
            (std::vector<std::string>{"TeamSet " + std::to_string(kNow), "EntryAdded"}));
  // The name is stored without the spaces around it.
  EXPECT_EQ(std::get<TeamSet>(founded[0]).team.name, "Gamma");
  EXPECT_EQ(std::get<TeamSet>(founded[0]).team.published, 40u);
  EXPECT_EQ(std::get<EntryAdded>(founded[1]).entry.team, std::to_string(kNow));
  // The resulting state is not looked at; the call is there to run the changes through applying.
  applied(state, founded);

  // A team given for a plain class is ignored.
  ids.clear();
  const std::vector<Change> plain =
      add_all(state, {10}, fedapi::ShowPerson{1}, fedapi::ShowHorse{7}, FoundTeam{"Z"}, ids);
  // No TeamSet appears and the entry has no team, even though a new team was asked for.
  ASSERT_EQ(change_texts(plain), std::vector<std::string>{"EntryAdded"});
  EXPECT_EQ(std::get<EntryAdded>(plain[0]).entry.team, std::nullopt);
}

TEST(EntriesAdding, PaidSportYearRuleAndShowsWithoutAYear) {
  struct Case {
    const char* from;
    nlohmann::json record;
    bool paid;
  };
  // The year may be a number or a text such as "+2026". The rule refuses only if there is a list
  // of years without the show's year: a record that is null, years that are not a list, and a show
  // whose date gives no year all pass.
  for (const Case& c : std::vector<Case>{
           {"2026-03-10", {{"bezahlte_sportjahre", {"+2026"}}}, true},
           {"2026-03-10", {{"bezahlte_sportjahre", {2025}}}, false},
           {"2026-03-10", {{"bezahlte_sportjahre", "2025"}}, true},
           {"2026-03-10", nullptr, true},
           {"", {{"bezahlte_sportjahre", {2025}}}, true},
           {"20x6", {{"bezahlte_sportjahre", {2025}}}, true},
       }) {
    // A show with nothing but its date is enough, as the rule needs only the record and the year.
    ShowLog log;
    log.event().from = c.from;
    EXPECT_EQ(paid_sport_year_rule(c.record, show_sport_year(log.state())), c.paid)
        << c.from << " " << c.record.dump();
  }
  // A registry horse the show has already is not held to the rule.
  ShowLog log = late_show();
  std::vector<std::uint64_t> ids;
  // Horse 7 is offered with 2025 as its only paid year. As the show knows it already, there is no
  // refusal and no HorseAdded.
  const std::vector<Change> changes =
      add_all(log.state(), {10}, fedapi::ShowPerson{1},
              registry_horse(7, {{"bezahlte_sportjahre", {2025}}}), std::nullopt, ids);
  EXPECT_EQ(change_texts(changes), std::vector<std::string>{"EntryAdded"});
}

TEST(EntriesAdding, GuestLicenceRule) {
  // Case does not matter, and letters in front of RBE do no harm ("xrbe" counts). RBE followed by
  // a space and another licence does not count, while RBE at the end of the list does.
  for (const auto& [licences, guest] : std::vector<std::pair<std::string, bool>>{{"Gast-SN", true},
                                                                                 {"DR,SN", false},
                                                                                 {"", false},
                                                                                 {"R,RBE", true},
                                                                                 {"RBE ,R", false},
                                                                                 {"GAST", true},
                                                                                 {"xrbe", true}}) {
    EXPECT_EQ(guest_licence_rule(licences), guest) << licences;
  }
}

TEST(EntriesAdding, CollectPublishedTeamsCountsRiders) {
  const ShowState state = late_show().state();
  // T1 has three entries, but one is on the waiting list, which leaves 2. All three of T2 count.
  EXPECT_EQ(collect_published_teams(state, 40),
            (std::vector<std::pair<std::string, std::uint64_t>>{{"T1", 2}, {"T2", 3}}));
}

}  // namespace
}  // namespace corvano::edits::testing
