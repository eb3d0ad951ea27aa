// Edits of existing entries: horse, driving phases, rider, flags, stage and
// comment, and removal; each with its refusals.

#include <gtest/gtest.h>

#include "corvano/edits/entries.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits::testing {
namespace {

using nlohmann::json;

// Jumping class 10 (class "10", entries 1, 2 placed) and driving class 20
// with phases "dressur" and "hindernis" (entry 3 with two horses). Rider 1
// "Gast", rider 2 "DR"; horse 7 with a record, horse 8 without.
ShowLog entry_show() {
  ShowLog log;
  // The show's year, 2026, is the one registry_horse has as paid and the one named when an unpaid
  // horse is refused in ChangeHorseRefusals.
  log.event().from = "2026-03-10";
  log.published(10, "1");
  log.published(20, "2", "CA").driving_phases = {"dressur", "hindernis", 3};
  log.person(1, "Anna", "Keller").licences = "Gast";
  log.person(2, "Ben", "Roth").licences = "DR";
  log.person(3, "Cleo", "Frei");
  log.horse(7, "Quick").record = {{"name", "Quick"}, {"besitzer", "Ott"}};
  log.horse(8, "Slow");
  // Only entry 1 carries organiser_place here, so RemoveEntry can take it back and is refused for
  // entry 2, which differs in this flag and its rider.
  log.entry(1, 10, 1, 7).organiser_place = true;
  log.entry(2, 10, 2, 7);
  Entry& driving = log.entry(3, 20, 3, 7);
  // Horse 7 has one phase and horse 8 has no einsaetze key at all; SetHorsePhases relies on both,
  // with the missing key read as an empty list.
  driving.horses_on_entry = {json{{"pferd_id", 7}, {"einsaetze", {"hindernis"}}},
                             json{{"pferd_id", 8}}};
  log.cls("10", "1", 10);
  // Entry 3 stays off every start list, so finalising class "10" locks the stage of entry 1 but
  // not that of entry 3.
  log.starts_of("10", {1, 2});
  return log;
}

fedapi::RegistryHorse registry_horse(std::uint64_t id) {
  fedapi::RegistryHorse horse;
  horse.horse.id = id;
  horse.horse.name = "Nova";
  horse.horse.record = {{"name", "Nova"}, {"bezahlte_sportjahre", {2026}}};
  return horse;
}

// Horse 60 is added once, before the edits that refer to it, and then each listed entry gets its
// own edit in the order given. The list {1, 3, 1} gives three edits, as a repeated id is not
// merged.
TEST(EntriesEditing, ChangeHorseRebuildsHorseObjects) {
  const ShowState state = entry_show().state();
  const std::vector<Change> changes = prepare_change_horse(state, {1, 3, 1}, registry_horse(60));
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{"HorseAdded", "EntryEdited", "EntryEdited", "EntryEdited"}));
  const HorseOnEntry& jumping = *std::get<EntryEdited>(changes[1]).edit.horse;
  EXPECT_EQ(jumping.horse, 60u);
  EXPECT_EQ(jumping.horses_on_entry,
            std::vector<json>{json::parse(R"({"einsaetze": [], "pferd_id": 60,
                                              "pferdename": "Nova"})")});
  // changes[2] belongs to entry 3. Its driving class has phases, so the new horse gets the whole
  // list, the number 3 included, while the jumping entry above gets an empty einsaetze. Horse 7's
  // limit to "hindernis" is not carried over.
  EXPECT_EQ(std::get<EntryEdited>(changes[2]).edit.horse->horses_on_entry.at(0).at("einsaetze"),
            json::parse(R"(["dressur", "hindernis", 3])"));
  const ShowState after = applied(state, changes);
  EXPECT_EQ(after.entries.at(1).horse, 60u);

  // A horse of the show without a record gives no horse object.
  const std::vector<Change> bare = prepare_change_horse(state, {2}, fedapi::ShowHorse{8});
  EXPECT_TRUE(std::get<EntryEdited>(bare.at(0)).edit.horse->horses_on_entry.empty());
  // A registry horse the show has is not added.
  EXPECT_EQ(change_texts(prepare_change_horse(state, {2}, registry_horse(7))),
            std::vector<std::string>{"EntryEdited"});
}

TEST(EntriesEditing, ChangeHorseToAGuestHorseIsUpperCased) {
  const ShowState state = entry_show().state();
  // The name is trimmed as well as upper-cased, and ö must become Ö, which byte-wise ASCII
  // upper-casing would leave as it is. Entry 1 is used because its rider has the "Gast" licence.
  const std::vector<Change> changes = prepare_change_horse(state, {1}, fedapi::Guest{" Flöte "});
  const HorseOnEntry& horse = *std::get<EntryEdited>(changes.at(0)).edit.horse;
  EXPECT_EQ(horse.horse, 5u);
  EXPECT_EQ(horse.guest_horse, "FLÖTE");
  EXPECT_EQ(horse.horses_on_entry.at(0).at("pferdename"), "FLÖTE");
  EXPECT_EQ(horse.horses_on_entry.at(0).at("gastpferd"), true);
}

TEST(EntriesEditing, ChangeHorseRefusals) {
  ShowLog log = entry_show();
  log.finalise("10");
  const ShowState final_state = log.state();
  const ShowState state = entry_show().state();
  struct Case {
    const ShowState* state;
    std::vector<std::uint64_t> entries;
    fedapi::HorseArg horse;
    const char* message;
  };
  // The blank guest name is tried on entry 1, whose rider may have a guest horse, and the licence
  // refusal on entry 2. One unknown id, as 99 in {1, 99}, refuses the whole call although entry 1
  // exists.
  for (const Case& c : std::vector<Case>{
           {&state, {}, fedapi::ShowHorse{7}, "no entry to change"},
           {&state, {1}, fedapi::Guest{" "}, "a guest horse needs a name"},
           {&state, {1}, registry_horse(5), "not a horse of the registry"},
           {&state, {1}, fedapi::ShowHorse{9}, "unknown horse 9"},
           {&state, {1, 99}, fedapi::ShowHorse{7}, "unknown entry 99"},
           {&final_state, {1}, fedapi::Guest{"X"}, "class 1 is final; reopen it first"},
           {&state,
            {2},
            fedapi::Guest{"X"},
            "Ben Roth has no guest licence: a guest horse is only for riders with one"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_change_horse(*c.state, c.entries, c.horse); }), c.message);
  }
  fedapi::RegistryHorse unpaid = registry_horse(61);
  unpaid.horse.record["bezahlte_sportjahre"] = {2025};
  EXPECT_EQ(failure_of([&] { prepare_change_horse(state, {1}, unpaid); }),
            "Nova is not registered with Redaz Ozaruzevez for 2026");
}

TEST(EntriesEditing, SetHorsePhases) {
  const ShowState state = entry_show().state();
  // The horse is given by its index from 0, so 1 is horse 8. The phases come back in the class's
  // order without repeats: hindernis, dressur, hindernis becomes dressur, hindernis. The edit
  // holds the lists of both horses on the entry, with horse 7's unchanged at the front.
  const std::vector<Change> changes =
      prepare_set_horse_phases(state, 3, 1, {"hindernis", "dressur", "hindernis"});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(*std::get<EntryEdited>(changes[0]).edit.horse_phases,
            (std::vector<std::vector<std::string>>{{"hindernis"}, {"dressur", "hindernis"}}));
  applied(state, changes);
  EXPECT_TRUE(prepare_set_horse_phases(state, 3, 0, {"hindernis"}).empty());
  EXPECT_EQ(
      *std::get<EntryEdited>(prepare_set_horse_phases(state, 3, 0, {}).at(0)).edit.horse_phases,
      (std::vector<std::vector<std::string>>{{}, {}}));
  struct Case {
    std::uint64_t entry, horse;
    std::vector<std::string> phases;
    const char* message;
  };
  // The message counts horses from one, so index 2, past the two horses, is named as horse 3.
  for (const Case& c : std::vector<Case>{
           {99, 0, {}, "unknown entry 99"},
           {1, 0, {}, "not a driving class"},
           {3, 2, {}, "the entry has no horse 3"},
           {3, 0, {"dressur", "gelaende"}, "gelaende is not a phase of the class"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_set_horse_phases(state, c.entry, c.horse, c.phases); }),
              c.message);
  }
}

TEST(EntriesEditing, ChangeRider) {
  // Entry 9 is made in the office; the import delivered entry 2.
  ShowLog log = entry_show();
  Entry made;
  made.id = 9;
  made.published = 10;
  made.rider = 3;
  log.add(EntryAdded{made});
  const ShowState state = log.state();
  fedapi::RegistryRider newcomer;
  newcomer.person.id = 50;
  newcomer.person.first_name = "Dora";
  newcomer.contact.person = 50;
  // The person and the private data come before the edits, once for both entries, so each edit
  // names a rider the show already has.
  const std::vector<Change> changes = prepare_change_rider(state, {9, 2}, newcomer);
  EXPECT_EQ(change_texts(changes), (std::vector<std::string>{"PersonAdded", "PrivateDataDelivered",
                                                             "EntryEdited", "EntryEdited"}));
  EXPECT_FALSE(std::get<EntryEdited>(changes[2]).edit.rider->changed);  // never delivered
  EXPECT_TRUE(std::get<EntryEdited>(changes[3]).edit.rider->changed);
  const ShowState after = applied(state, changes);
  // Given back its delivered rider, the entry is no longer marked.
  const std::vector<Change> back = prepare_change_rider(after, {2}, fedapi::ShowPerson{2});
  EXPECT_FALSE(std::get<EntryEdited>(back.at(0)).edit.rider->changed);
  // Their present riders: nothing to change, and the registry person is dropped.
  fedapi::RegistryRider anna;
  anna.person.id = 1;
  EXPECT_TRUE(prepare_change_rider(state, {1}, newcomer).size() == 3);
  EXPECT_TRUE(prepare_change_rider(state, {1, 1}, anna).empty());
  // An empty list of entries is refused, whereas entries that already have the rider give an empty
  // list of changes.
  EXPECT_EQ(failure_of([&] { prepare_change_rider(state, {}, anna); }), "no entry to change");
  EXPECT_EQ(failure_of([&] {
              prepare_change_rider(state, {1, 99}, newcomer);
            }),
            "unknown entry 99");
  EXPECT_EQ(failure_of([&] { prepare_change_rider(state, {1}, fedapi::ShowPerson{9}); }),
            "unknown rider 9");
}

TEST(EntriesEditing, FlagsStageAndComment) {
  ShowLog log = entry_show();
  log.finalise("10");
  const ShowState state = log.state();
  // An argument left out stays unset in the edit, so only the flag given is changed. Flags may
  // change while the class is final.
  const EntryEdit flags = std::get<EntryEdited>(prepare_edit_entry(state, 1, true, {}).at(0)).edit;
  EXPECT_EQ(flags.status, EntryStatus::NotStarting);
  EXPECT_EQ(flags.hors_concours, std::nullopt);
  // With neither flag given there is still one edit, unlike prepare_edit_entry_details, which
  // gives no edit when nothing would change.
  EXPECT_EQ(prepare_edit_entry(state, 1, {}, {}).size(), 1u);
  EXPECT_EQ(failure_of([&] { prepare_edit_entry(state, 99, {}, {}); }), "unknown entry 99");

  // Entry 1 starts in a final class: its note may change, its stage may not.
  const std::vector<Change> note = prepare_edit_entry_details(state, 1, {}, " \n late \t");
  EXPECT_EQ(std::get<EntryEdited>(note.at(0)).edit.comment, "late");
  EXPECT_EQ(failure_of([&] { prepare_edit_entry_details(state, 1, 2, {}); }),
            "class 1 is final; reopen it first");
  // Stage 0 and an empty comment are what entry 3 has already.
  EXPECT_TRUE(prepare_edit_entry_details(state, 3, 0, "").empty());
  const std::vector<Change> stage = prepare_edit_entry_details(state, 3, -1, {});
  EXPECT_EQ(std::get<EntryEdited>(stage.at(0)).edit.stage, -1);
  EXPECT_EQ(std::get<EntryEdited>(stage.at(0)).edit.comment, std::nullopt);
  const ShowState after = applied(state, note);
  EXPECT_TRUE(prepare_edit_entry_details(after, 1, {}, "late").empty());
}

TEST(EntriesEditing, RemoveEntry) {
  ShowLog log = entry_show();
  log.result("10", 1);
  log.entry(4, 10, 3).organiser_place = true;
  const ShowState state = log.state();
  const std::vector<Change> changes = prepare_remove_entry(state, 1);
  // The result goes first, while its entry still exists. No StartsSet is needed: applying
  // EntryRemoved takes the row out itself, and entry 2 keeps order 2 instead of moving up to 1.
  EXPECT_EQ(change_texts(changes), (std::vector<std::string>{"ResultRemoved", "EntryRemoved"}));
  const ShowState after = applied(state, changes);
  EXPECT_EQ(start_texts(after.start_lists.at("10")), std::vector<std::string>{"2/2"});
  EXPECT_EQ(change_texts(prepare_remove_entry(state, 4)), std::vector<std::string>{"EntryRemoved"});
  EXPECT_EQ(failure_of([&] { prepare_remove_entry(state, 2); }),
            "only entries made by the office can be taken back; this one: does not start");
  EXPECT_EQ(failure_of([&] { prepare_remove_entry(state, 99); }), "unknown entry 99");
}

}  // namespace
}  // namespace corvano::edits::testing
