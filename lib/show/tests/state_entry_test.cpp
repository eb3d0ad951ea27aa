/*
 * Applies sequences of logged operations to show states and checks what the maps, indexes and
 * conflict records hold afterwards. Most cases make their operations with a Log in the order they
 * are to happen, put them into a ShowState and read it back. The lookup cases go one change at a
 * time and compare each derived structure (entries by published class, records by id, entry texts)
 * with what the maps give afresh, so a drift shows at the change that caused it. Refused changes
 * are mixed in on purpose, since a refusal must leave those structures right too.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/show/state_trial.hpp"
#include "support/state_builders.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using testing_support::Log;
using testing_support::make_class;
using testing_support::make_entry;
using testing_support::start;

TEST(StateEntries, EditsApplyTheirPartsAndKeepTheRest) {
  Log log;
  Entry entry = make_entry(10);
  entry.horse = 3;
  entry.comment = "kept";
  // The second record is a plain string, so that setting the phases meets a record with no fields
  // to write to.
  entry.horses_on_entry = {nlohmann::json::object(), nlohmann::json("not an object")};
  EntryEdit empty;
  EntryEdit horse;
  // A guest horse comes without a horse number, so this part has to clear the 3 set above as well
  // as store the name.
  horse.horse = HorseOnEntry{std::nullopt, "Guest", entry.horses_on_entry};
  // Three phase lists meet two records: the first list goes into record 0 as "einsaetze", the
  // second falls on the string, which stays as it is, and the third has no record to go to.
  horse.horse_phases = std::vector<std::vector<std::string>>{{"springen"}, {"dressur"}, {"x"}};
  ShowState state;
  testing_support::apply_all(state,
                             {log.next(EntryAdded{entry}), log.next(EntryEdited{10, empty})});
  EXPECT_EQ(state.entries.at(10).comment, "kept");
  // The returned value tests false when the change is taken, which is why success is asserted with
  // ASSERT_FALSE.
  ASSERT_FALSE(state_apply_operation(state, log.next(EntryEdited{10, horse})));
  const Entry& edited = state.entries.at(10);
  EXPECT_FALSE(edited.horse);
  EXPECT_EQ(edited.guest_horse, std::optional<std::string>("Guest"));
  EXPECT_EQ(edited.horses_on_entry[0]["einsaetze"], nlohmann::json({"springen"}));
  EXPECT_EQ(edited.horses_on_entry[1], nlohmann::json("not an object"));
  // Being added and edited does not mark an entry as delivered; that set is separate from the
  // entries map.
  EXPECT_FALSE(state.delivered_entries.contains(10));
}

TEST(StateEntries, RemovalTakesTheEntryOutOfEveryStartListAndKeepsItsResults) {
  Log log;
  ShowState state;
  testing_support::apply_all(
      state, {log.next(EntryAdded{make_entry(10)}),
              log.next(StartsSet{
                  "c1", {start(9, 1), start(10, 2), start(11, 3)}, std::nullopt, {}, false}),
              log.next(StartsSet{"c2", {start(10, 1)}, std::nullopt, {}, false}),
              log.next(ResultEntered{"c1", 10, {}, {}}), log.next(EntryRemoved{10})});
  // A result on the removed entry is no obstacle: the removal goes through without a conflict.
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_FALSE(state.entries.contains(10));
  ASSERT_EQ(state.start_lists.at("c1").size(), 2u);
  // The starts behind the gap move up in the vector but keep their order numbers: orders 1, 2, 3
  // become 1, 3, so position 1 now holds entry 11 with order 3.
  EXPECT_EQ(state.start_lists.at("c1")[1].entry, 11u);
  EXPECT_EQ(state.start_lists.at("c1")[1].order, 3u);
  // The list of c2 stays in the map as an empty list; were its key dropped, at() would throw here.
  EXPECT_TRUE(state.start_lists.at("c2").empty());
  EXPECT_TRUE(state.results.contains(ResultKey{"c1", 10}));
}

// The index of the entries by published class, built afresh from the entries.
std::vector<std::pair<std::uint64_t, std::uint64_t>> fresh_index(const ShowState& state) {
  // The set sorts by published class and then by id, so pairs() has to come in that order too:
  // (100, 13) stands before (200, 11).
  std::set<std::pair<std::uint64_t, std::uint64_t>> index;
  for (const auto& [id, entry] : state.entries) index.emplace(entry.published, id);
  return {index.begin(), index.end()};
}

TEST(StateEntries, IndexByPublishedClassFollowsEveryKindOfChange) {
  Log log;
  EventImported import;
  import.entries = {make_entry(10, 100), make_entry(11, 100), make_entry(12, 200)};
  EventImported again;  // moves 11, adds 13
  again.entries = {make_entry(11, 200), make_entry(13, 100)};
  EntryEdit moved;
  moved.published = 300;
  EntryEdit comment;
  comment.comment = "kept where it is";
  // An address names no published class, so this change must leave the index as it was.
  AddressSet address;
  address.person = 1;
  address.town = "Thun";
  const std::vector<Operation> changes = {
      log.next(import),
      log.next(again),
      log.next(EntryAdded{make_entry(14, 200)}),
      log.next(EntryAdded{make_entry(14, 300)}),  // refused: the id is taken
      log.next(EntryEdited{10, moved}),
      log.next(EntryEdited{12, comment}),
      log.next(EntryDelivered{make_entry(12, 100)}),  // the office's entry, delivered again
      log.next(EntryDelivered{make_entry(15, 300)}),  // new
      log.next(address),
      log.next(EntryRemoved{11}),
      log.next(EntryRemoved{11}),  // refused: gone
  };
  ShowState state;
  for (const Operation& change : changes) {
    // The return value is left unread because two of the changes are meant to be refused; the
    // index is compared after those as well.
    state_apply_operation(state, change);
    EXPECT_EQ(state.entries_by_published.pairs(), fresh_index(state)) << change.id;
    // No entry is ever in 400. There the expected value is an empty list, which differs from the
    // missing value that the last check of this test wants.
    for (const std::uint64_t published : {100u, 200u, 300u, 400u}) {
      std::vector<std::uint64_t> walked;
      for (const auto& [id, entry] : state.entries) {
        if (entry.published == published) walked.push_back(id);
      }
      EXPECT_EQ(entries_of_published(state, published), walked) << change.id << " " << published;
    }
  }
  // Entry 10 was moved from 100 to 300 and 15 was delivered there. The refused second 14 also
  // named 300, so its absence shows that the refusal left no trace in the index.
  EXPECT_EQ(entries_of_published(state, 300), (std::vector<std::uint64_t>{10, 15}));
  // Entries put in by hand are not in the index: the callers walk them.
  state.entries.emplace(16, make_entry(16, 300));
  // The answer has to be no value at all: a list of 10 and 15 without 16 would look complete to
  // the caller.
  EXPECT_FALSE(entries_of_published(state, 300));
}

// Offers each change through a trial taken back first (the state's test
// digest must read as before), then applies it; `check` looks at the state
// after both.
void taken_back_then_applied(ShowState& state, const std::vector<Operation>& changes,
                             void (*check)(const ShowState&, const std::string&)) {
  for (const Operation& change : changes) {
    // Taken afresh for each change, as the change before it has been applied for good by now.
    const std::string before = testing_support::state_digest(state);
    {
      // The block ends the trial's life before the state is compared and changed directly.
      StateTrial trial(state);
      // The trial gets a copy, because the same change is applied to the state below.
      trial.offer(Operation(change));
      trial.roll_back();
    }
    EXPECT_EQ(testing_support::state_digest(state), before) << change.id;
    // This look sees the state as it was before the change; for the first change that is an empty
    // state. It catches indexes that a roll back left out of step with the maps.
    check(state, change.id + " taken back");
    state_apply_operation(state, change);
    check(state, change.id);
  }
}

Person person_named(std::uint64_t id, std::string last_name) {
  Person person;
  person.id = id;
  person.last_name = std::move(last_name);
  return person;
}

Horse horse_named(std::uint64_t id, std::string name) {
  Horse horse;
  horse.id = id;
  horse.name = std::move(name);
  return horse;
}

// The indexes by id hold every entry, person and horse at its place in the
// map and nothing more, as indexes built afresh from the maps; the finds
// through them give what the maps give.
void expect_indexes_follow_maps(const ShowState& state, const std::string& after) {
  // The loops below look up ids that the maps hold, so an id left behind in an index after a
  // removal would pass them. Equal sizes rule that out.
  EXPECT_EQ(state.entry_index.size(), state.entries.size()) << after;
  for (const auto& [id, entry] : state.entries) {
    // Compares addresses, not contents: an index pointing at an equal record elsewhere, such as
    // one in another state, fails.
    EXPECT_EQ(state.entry_index.find(id), &entry) << after << ", entry " << id;
  }
  EXPECT_EQ(state.person_index.size(), state.persons.size()) << after;
  for (const auto& [id, person] : state.persons) {
    EXPECT_EQ(state.person_index.find(id), &person) << after << ", person " << id;
  }
  EXPECT_EQ(state.horse_index.size(), state.horses.size()) << after;
  for (const auto& [id, horse] : state.horses) {
    EXPECT_EQ(state.horse_index.find(id), &horse) << after << ", horse " << id;
  }
  // Ids that may be missing must give nullptr. In the test below 0 and 1000 are held by no map, 77
  // becomes a horse but no entry or person, and 11 is an entry until its removal while horse 11
  // stays.
  for (const std::uint64_t id : {0u, 11u, 77u, 1000u}) {
    const auto horse = state.horses.find(id);
    EXPECT_EQ(state_horse(state, id), horse == state.horses.end() ? nullptr : &horse->second)
        << after << ", horse " << id;
    const auto entry = state.entries.find(id);
    EXPECT_EQ(state_entry(state, id), entry == state.entries.end() ? nullptr : &entry->second)
        << after << ", entry " << id;
    const auto person = state.persons.find(id);
    EXPECT_EQ(state_person(state, id), person == state.persons.end() ? nullptr : &person->second)
        << after << ", person " << id;
  }
}

TEST(StateEntries, IndexByIdFollowsEveryKindOfChange) {
  Log log;
  EventImported import;
  import.entries = {make_entry(10, 100), make_entry(11, 100), make_entry(12, 200)};
  import.persons = {person_named(1, "Anna"), person_named(2, "Beat")};
  import.horses = {horse_named(11, "Alto")};
  EventImported again;  // replaces 11 and 2, adds 13 and 3
  again.entries = {make_entry(11, 200), make_entry(13, 100)};
  again.persons = {person_named(2, "Bea"), person_named(3, "Carl")};
  again.horses = {horse_named(11, "Alto II"), horse_named(12, "Bravo")};
  EntryEdit moved;
  moved.published = 300;
  AddressSet address;
  address.person = 1;
  address.town = "Thun";
  AddressSet nobody = address;  // of a person the show does not hold
  nobody.person = 77;
  std::vector<Operation> changes = {
      log.next(import),
      log.next(again),
      log.next(PersonAdded{person_named(4, "Dora")}),
      log.next(PersonAdded{person_named(1, "Not kept")}),  // the show holds 1
      log.next(HorseAdded{horse_named(77, "Cirrus")}),
      log.next(HorseAdded{horse_named(11, "Not kept")}),  // the show holds 11
      log.next(EntryAdded{make_entry(14, 200)}),
      log.next(EntryAdded{make_entry(14, 300)}),  // refused: the id is taken
      log.next(EntryEdited{10, moved}),
      log.next(EntryEdited{99, moved}),  // refused: no such entry
      log.next(EntryDelivered{make_entry(12, 100)}),
      log.next(EntryDelivered{make_entry(15, 300)}),  // new
      log.next(address),
      log.next(nobody),
      log.next(EntryRemoved{11}),
      log.next(EntryRemoved{11}),  // refused: gone
  };
  // Enough entries and persons for the tables to grow and for ids to share
  // first slots, taken out again in an order of their own.
  for (std::uint64_t id = 20; id < 60; ++id) {
    // The factors spread the ids out: entries run from 20 * 37 = 740 to 59 * 37 = 2183, clear of
    // the ids 10 to 15 used above.
    changes.push_back(log.next(EntryAdded{make_entry(id * 37, 100)}));
    changes.push_back(log.next(PersonAdded{person_named(id * 1000, "P")}));
    changes.push_back(log.next(HorseAdded{horse_named(id * 1001, "H")}));
  }
  // Takes out 14 of these 40 entries, 740, 851 and so on up to 2183, while the persons and horses
  // added with them stay.
  for (std::uint64_t id = 20; id < 60; id += 3) {
    changes.push_back(log.next(EntryRemoved{id * 37}));
  }
  ShowState state;
  taken_back_then_applied(state, changes, expect_indexes_follow_maps);
  // An import replaces a record it brings again, so 2 is "Bea" and horse 11 "Alto II", whereas the
  // later PersonAdded and HorseAdded for held ids changed nothing.
  EXPECT_EQ(state_person(state, 2)->last_name, "Bea");
  EXPECT_EQ(state_person(state, 1)->town, "Thun");
  EXPECT_EQ(state_entry(state, 10)->published, 300u);
  EXPECT_EQ(state_horse(state, 11)->name, "Alto II");

  // A copy holds no index into the state it was copied from: its finds
  // give its own records, and the state's stay its own.
  ShowState copy = state;
  // The size is 0 although the maps are full, so the finds that follow have to be answered from
  // the copy's own maps.
  EXPECT_EQ(copy.entry_index.size(), 0u);
  EXPECT_EQ(state_entry(copy, 12), &copy.entries.at(12));
  EXPECT_EQ(state_person(copy, 3), &copy.persons.at(3));
  EXPECT_EQ(state_horse(copy, 12), &copy.horses.at(12));
  // Changing the copy must work from its empty indexes: 12 is gone afterwards and 13 is found at
  // its place in the copy.
  state_apply_operation(copy, log.next(EntryRemoved{12}));
  EXPECT_EQ(state_entry(copy, 12), nullptr);
  EXPECT_EQ(state_entry(copy, 13), &copy.entries.at(13));
  // Assigning over a state that has changed since has to drop what its indexes held; entry 12 is
  // back, at its address in the copy's map.
  copy = state;
  EXPECT_EQ(state_entry(copy, 12), &copy.entries.at(12));
  expect_indexes_follow_maps(state, "copied");
  // A move keeps the map's records where they are, and the index with them.
  const Entry* held = state_entry(state, 12);
  const ShowState taken = std::move(state);
  EXPECT_EQ(state_entry(taken, 12), held);
  expect_indexes_follow_maps(taken, "moved");

  // Entries and persons put in by hand are not in the indexes: the finds
  // look in the maps.
  ShowState by_hand = std::move(copy);
  // Fills the indexes first, so that the records put in next are missing from indexes in use and
  // not from empty ones.
  rebuild_id_indexes(by_hand);
  by_hand.entries.emplace(16, make_entry(16, 300));
  by_hand.persons.emplace(5, person_named(5, "Eva"));
  by_hand.horses.emplace(5, horse_named(5, "Dune"));
  EXPECT_EQ(state_horse(by_hand, 5), &by_hand.horses.at(5));
  EXPECT_EQ(state_entry(by_hand, 16), &by_hand.entries.at(16));
  EXPECT_EQ(state_person(by_hand, 5), &by_hand.persons.at(5));
  // Entry 12 was there when the indexes were rebuilt and must still be found beside the ones added
  // by hand.
  EXPECT_EQ(state_entry(by_hand, 12), &by_hand.entries.at(12));
}

// The index by id finds what a map of the same ids finds, through ids that
// share first slots, tables that grow (or are given room ahead) and ids taken
// out from the middle of a run of slots.
TEST(StateEntries, IndexByIdFindsWhatAMapFinds) {
  std::map<std::uint64_t, int> map;
  IdIndex<int> index;
  // A fixed start makes each run take the same steps, so a failing step number can be reproduced.
  // The arithmetic is unsigned and wraps around.
  std::uint64_t x = 12345;
  for (int step = 0; step < 20000; ++step) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // Ids fall in 0 to 299, few enough that they come back often and meet both held and removed
    // places. The id and the choice below use higher bits, as the lowest bits of such a sequence
    // repeat after a few steps.
    const std::uint64_t id = (x >> 33) % 300;
    // About one step in three takes an id out. Often the map does not hold it, and then both sides
    // have to leave their contents alone.
    if ((x >> 20) % 3 == 0) {
      map.erase(id);
      index.erase(id);
    } else {
      // A held id keeps its record and is not put again. The index may store the address because a
      // std::map leaves its elements in place until they are erased.
      const auto [held, added] = map.try_emplace(id, step);
      if (added) index.put(id, &held->second);
    }
    ASSERT_EQ(index.size(), map.size()) << step;
    // Room made ahead keeps what the index holds.
    if (step % 5000 == 2500) index.reserve(map.size() + 1000);
    // The full comparison runs on steps 0, 97, 194 and so on up to 19982, 207 times in all; the
    // size is compared on each step.
    if (step % 97 != 0) continue;
    // Goes through each id the steps can produce, so ids wrongly left in the index are found as
    // well as lost ones.
    for (std::uint64_t probe = 0; probe < 300; ++probe) {
      const auto held = map.find(probe);
      ASSERT_EQ(index.find(probe), held == map.end() ? nullptr : &held->second)
          << step << " " << probe;
    }
  }
}

// An entry whose first horse record and record hold texts a start line shows.
Entry entry_with_records(std::uint64_t id, std::uint64_t published, std::string horse) {
  Entry entry = make_entry(id, published);
  // The second record has a name too: if the texts were taken from the wrong record, "Second"
  // would turn up as the horse's name.
  entry.horses_on_entry = {nlohmann::json{{"pferdename", std::move(horse)},
                                          {"pferd_besitzer", "Owner " + std::to_string(id)},
                                          {"pony_groessenkategorie", "b"},
                                          {"hat_pony_startbewilligung", true}},
                           nlohmann::json{{"pferdename", "Second"}}};
  // Using the id as the width gives each entry a text of its own, "13" for entry 13.
  entry.record = nlohmann::json{{"fahren_gespann", "Single"}, {"wagenbreite", id}};
  return entry;
}

// Every entry of the state holds its texts, and they are what its records
// give now.
void expect_texts_follow_records(const ShowState& state, const std::string& after) {
  for (const auto& [id, entry] : state.entries) {
    // Entries without such records, like 11 after the first import, must count as derived as well;
    // comparing the texts alone would not state that.
    EXPECT_TRUE(entry.texts.derived()) << after << ", entry " << id;
    EXPECT_EQ(entry.texts, EntryTexts::of(entry)) << after << ", entry " << id;
  }
}

TEST(StateEntries, EntryTextsFollowEveryKindOfChange) {
  Log log;
  EventImported import;
  import.entries = {entry_with_records(10, 100, "Alba"), make_entry(11, 100),
                    entry_with_records(12, 200, "Bijou")};
  EventImported again;  // changes 11's records, adds 13
  again.entries = {entry_with_records(11, 100, "Cara"), entry_with_records(13, 100, "Dino")};
  EntryEdit horse;
  // Neither a horse number nor a guest name is given, just new records, so the name in the texts
  // can come from the records alone.
  horse.horse = HorseOnEntry{std::nullopt, std::nullopt, {nlohmann::json{{"pferdename", "Ella"}}}};
  EntryEdit phases;
  phases.horse_phases = std::vector<std::vector<std::string>>{{"springen"}};
  EntryEdit no_horse;
  // Takes the records of entry 12 away, so its texts from "Bijou" must go until the delivery
  // brings "Hera".
  no_horse.horse = HorseOnEntry{7, std::nullopt, {}};
  EntryEdit comment;
  comment.comment = "no record changed";
  const std::vector<Operation> changes = {
      log.next(import),
      log.next(again),
      log.next(EntryAdded{entry_with_records(14, 200, "Fino")}),
      log.next(EntryAdded{entry_with_records(14, 200, "Gala")}),  // refused: the id is taken
      log.next(EntryEdited{10, horse}),
      log.next(EntryEdited{10, phases}),
      log.next(EntryEdited{12, no_horse}),
      log.next(EntryEdited{13, comment}),
      log.next(EntryEdited{99, horse}),  // refused: no such entry
      log.next(EntryDelivered{entry_with_records(12, 200, "Hera")}),
      log.next(EntryDelivered{entry_with_records(15, 300, "Iris")}),  // new
      log.next(EntryRemoved{11}),
      log.next(EntryRemoved{11}),  // refused: gone
  };
  ShowState state;
  taken_back_then_applied(state, changes, expect_texts_follow_records);
  // Reads the state at the time of the call, and at() throws if the entry is gone.
  const auto name = [&state](std::uint64_t id) {
    return state.entries.at(id).texts.find(EntryTexts::Item::HorseName);
  };
  // Entry 10 went from "Alba" to "Ella"; the phases set afterwards write into the same record and
  // must leave its name.
  EXPECT_EQ(name(10), "Ella");
  EXPECT_EQ(name(15), "Iris");
  EXPECT_EQ(name(13), "Dino");
  EXPECT_EQ(state.entries.at(13).texts.find(EntryTexts::Item::Width), "13");
  EXPECT_EQ(state.entries.at(15).texts.find(EntryTexts::Item::PonyPermit), "\u2713");
  // An entry put in by hand holds none: readers derive them.
  state.entries.emplace(16, entry_with_records(16, 300, "Jade"));
  EXPECT_FALSE(state.entries.at(16).texts.derived());
  // Gives entry_texts a place for texts derived on the spot, since the entry itself holds none and
  // is passed in unchanged.
  EntryTexts fresh;
  EXPECT_EQ(entry_texts(state.entries.at(16), fresh).find(EntryTexts::Item::HorseName), "Jade");
}

TEST(StateEntries, PersonsAndHorsesAreNeverReplaced) {
  Log log;
  Person first;
  first.id = 1;
  first.last_name = "First";
  // Same id, other name: the second add of each kind meets a record that is already held, and the
  // first one has to stay.
  Person second = first;
  second.last_name = "Second";
  Horse horse;
  horse.id = 2;
  horse.name = "Kept";
  Horse other = horse;
  other.name = "Other";
  ShowState state;
  testing_support::apply_all(state, {log.next(PersonAdded{first}), log.next(PersonAdded{second}),
                                     log.next(HorseAdded{horse}), log.next(HorseAdded{other})});
  EXPECT_EQ(state.persons.at(1).last_name, "First");
  EXPECT_EQ(state.horses.at(2).name, "Kept");
}

TEST(StateEntries, AddressSetForAnUnknownPersonStillStoresTheContact) {
  Log log;
  // The last argument is the rider, person 5, for whom no person record is added anywhere in this
  // test.
  Entry entry = make_entry(10, 1, 5);
  entry.rider_on_entry = RiderOnEntry{"A", "B", "Old", ""};
  ShowState state;
  testing_support::apply_all(state,
                             {log.next(EntryAdded{entry}), log.next(AddressSet{5, "New", {}})});
  // The contact is stored under the person's id and carries it, while no person record is made up
  // for it. The rider's own copy on the entry takes the new town, from "Old" to "New".
  EXPECT_EQ(state.contacts.at(5).person, 5u);
  EXPECT_TRUE(state.local_address_persons.contains(5));
  EXPECT_FALSE(state.persons.contains(5));
  EXPECT_EQ(state.entries.at(10).rider_on_entry->town, "New");
}

TEST(StateEntries, TeamRemovalLeavesEveryClass) {
  Log log;
  Class a = make_class("c1", "1");
  // No TeamSet is made for t2; a class lists team ids, and t2 must survive the removal of t1.
  a.teams = {"t1", "t2"};
  Class b = make_class("c2", "2");
  b.teams = {"t1"};
  ShowState state;
  testing_support::apply_all(state, {log.next(ClassSet{a, {}}), log.next(ClassSet{b, {}}),
                                     log.next(TeamSet{Team{"t1", 1, "One", {}}}),
                                     log.next(TeamRemoved{"t1"}), log.next(TeamRemoved{"t9"})});
  // Removing t9, which was never set, counts as done and raises no conflict.
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_FALSE(state.teams.contains("t1"));
  EXPECT_EQ(state.classes.at("c1").teams, std::vector<std::string>{"t2"});
  EXPECT_TRUE(state.classes.at("c2").teams.empty());
}

TEST(StateClasses, ClassSetWithoutSeenKeepsTheStatus) {
  Log log;
  Class changed = make_class("c1", "12");
  changed.name = "New name";
  // The status sent along must be ignored: the class was finalised before this change, and taking
  // Planned from it would undo that, while the new name is still taken.
  changed.status = ClassStatus::Planned;
  ShowState state;
  testing_support::apply_all(
      state, {log.next(ClassSet{make_class("c1", "12"), {}}), log.next(ClassFinalised{"c1", {}}),
              log.next(ClassSet{changed, {}})});
  EXPECT_EQ(state.classes.at("c1").status, ClassStatus::Final);
  EXPECT_EQ(state.classes.at("c1").name, "New name");
}

TEST(StateClasses, ReopenMakesAnyClassRunning) {
  Log log;
  ShowState state;
  testing_support::apply_all(state, {log.next(ClassSet{make_class("c1", "12"), {}}),
                                     log.next(ClassReopened{"c1", "typo"})});
  // The class was never finalised, so reopening does not depend on a Final status before it.
  EXPECT_EQ(state.classes.at("c1").status, ClassStatus::Running);
}

TEST(StateClasses, RemovalWithAnAsideSheetOnlyIsAccepted) {
  Log log;
  ShowState state;
  testing_support::apply_all(
      state,
      {log.next(ClassSet{make_class("c1", "12"), {}}),
       log.next(StartsSet{"c1", {start(1, 1)}, std::nullopt, {}, false}),
       log.next(SheetSet{"c1", SheetPlace{SheetPlace::Aside{2}}, JudgeSheet{{}, {}, {}, true, {}}}),
       log.next(RankSet{"c1", Competitor{Competitor::Entry{1}}, 1, "x"}),
       log.next(ClassRemoved{"c1"})});
  EXPECT_TRUE(state.conflicts.empty());
  // The class and its start list go, but the aside sheet and the rank set by hand stay in the
  // state although their class is gone.
  EXPECT_FALSE(state.classes.contains("c1"));
  EXPECT_FALSE(state.start_lists.contains("c1"));
  EXPECT_EQ(state.aside_sheets.size(), 1u);
  EXPECT_EQ(state.ranks.size(), 1u);
}

TEST(StateClasses, DefinitionsAndPublishedClasses) {
  Log log;
  EventImported import;
  PublishedClass published;
  published.id = 5;
  published.category_text = "R1";
  published.levels = 2;
  import.published_classes = {published};
  Prizes prizes;
  prizes.amounts = {Decimal(100)};
  ProgrammeDef programme;
  programme.id = 3;
  programme.name = "FB 01";
  ScoringTableDef table;
  table.id = 4;
  table.code = "A";
  ShowState state;
  testing_support::apply_all(
      state, {log.next(import), log.next(PublishedClassEdited{5, std::nullopt, std::nullopt}),
              log.next(PublishedClassEdited{5, "R2", std::nullopt}), log.next(PrizesSet{5, prizes}),
              log.next(PrizesSet{6, std::nullopt}), log.next(ProgrammeSet{programme}),
              log.next(ScoringTableSet{table})});
  // An edit without parts and the clearing of prizes that class 6 never had are both accepted. The
  // second leaves no empty record behind.
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.published_classes.at(5).category_text, "R2");
  EXPECT_EQ(state.published_classes.at(5).levels, 2u);
  EXPECT_EQ(state.prizes.at(5).amounts.size(), 1u);
  EXPECT_FALSE(state.prizes.contains(6));
  EXPECT_EQ(state.programmes.at(3).name, "FB 01");
  EXPECT_EQ(state.scoring_tables.at(4).code, "A");
  // Setting prizes to no value removes the record for 5 instead of storing an empty one.
  ASSERT_FALSE(state_apply_operation(state, log.next(PrizesSet{5, std::nullopt})));
  EXPECT_TRUE(state.prizes.empty());
}

TEST(StateClasses, ClassSetMergeRecordsConflictsAndWriters) {
  Log a("a");
  Log b("b");
  Class seen = make_class("c1", "12");
  Class mine = seen;
  mine.name = "Mine";
  mine.date = "2024-06-01";
  Class theirs = seen;
  theirs.name = "Theirs";
  ShowState state;
  Operation first = a.at(2, ClassSet{theirs, seen});
  // Both edits start from the same seen class, so the later one was made without knowing of the
  // other.
  Operation second = b.at(3, ClassSet{mine, seen});
  testing_support::apply_all(state, {a.at(1, ClassSet{seen, {}}), first, second});
  // The clash goes to conflict_records, a list apart from conflicts; the later operation is still
  // applied.
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.classes.at("c1").name, "Mine");
  // The date was changed on one side alone, so it merges without being listed in the record's
  // items.
  EXPECT_EQ(state.classes.at("c1").date, "2024-06-01");
  ASSERT_EQ(state.conflict_records.size(), 1u);
  const ConflictRecord& r = state.conflict_records[0];
  // The record's id is made from the operation that found the clash and a count from 0; its detail
  // keeps the value that lost, "Theirs".
  EXPECT_EQ(r.id, second.id + "#0");
  EXPECT_EQ(r.kind, ConflictKind::ClassFields);
  EXPECT_EQ(r.message, "class 12: name changed on two devices");
  EXPECT_EQ(r.items, std::vector<std::string>{"name"});
  EXPECT_EQ(r.detail, nlohmann::json({{"name", "Theirs"}}));
  EXPECT_EQ(r.other, first.id);
  EXPECT_EQ(last_writer_operation(state, "c/c1/name"), second.id);
  EXPECT_EQ(last_writer_operation(state, "c/c1/date"), second.id);
}

TEST(StateOfficials, CombinedRankings) {
  Log log;
  CombinedRanking ranking;
  ranking.id = "k1";
  ShowState state;
  testing_support::apply_all(state,
                             {log.next(CombinedSet{ranking}), log.next(CombinedRemoved{"k9"})});
  // Removing k9, which is not held, must leave k1 alone and raise no conflict.
  EXPECT_TRUE(state.combined.contains("k1"));
  ASSERT_FALSE(state_apply_operation(state, log.next(CombinedRemoved{"k1"})));
  EXPECT_TRUE(state.combined.empty());
  EXPECT_TRUE(state.conflicts.empty());
}

// One rider with one horse entered twice in one published class, by two
// devices or by a delivery: the state keeps both entries as they were
// stored and the operation that brought the second records a conflict
// naming the pair's entries and the class. An entry that does not start,
// another horse or another class is no repeat, and an entry delivered again
// as it stands raises none anew.
TEST(StateEntries, APairBroughtTwiceIntoAClassIsKeptAndRecorded) {
  // The rider is 3 throughout, so the cases differ in class, horse and status.
  const auto pair_entry = [](std::uint64_t id, std::uint64_t published, std::uint64_t horse) {
    Entry entry = make_entry(id, published, 3);
    entry.horse = horse;
    return entry;
  };
  // Both guests share horse number 5, so the name alone decides whether they are the same pair.
  const auto guest = [&](std::uint64_t id, const char* name) {
    Entry entry = pair_entry(id, 10, 5);
    entry.guest_horse = name;
    return entry;
  };
  Entry resting = pair_entry(1, 10, 7);
  resting.status = EntryStatus::NotStarting;
  const auto edited = [](std::uint64_t id, auto part) {
    EntryEdit edit;
    part(edit);
    return EntryEdited{id, std::move(edit)};
  };
  const Change to_horse_7 = edited(2, [](EntryEdit& e) {
    e.horse = HorseOnEntry{7, std::nullopt, {}};
  });
  const Change starts_again = edited(1, [](EntryEdit& e) { e.status = EntryStatus::Entered; });
  // Published class 10 has the number "1" in the setup below, hence the 1 in the name.
  const Change to_class_1 = edited(2, [](EntryEdit& e) { e.published = 10; });
  EventImported both;
  // One operation brings both entries, so the repeat lies within a single import.
  both.entries = {pair_entry(1, 10, 7), pair_entry(2, 10, 7)};
  struct Case {
    const char* name;
    std::vector<Change> changes;
    std::vector<std::string> repeated;  // the entries of the one conflict; none: no conflict
  };
  const std::vector<Case> cases = {
      {"two late entries",
       {EntryAdded{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 10, 7)}},
       {"1", "2"}},
      {"two classes", {EntryAdded{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 20, 7)}}, {}},
      {"two horses", {EntryAdded{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 10, 8)}}, {}},
      {"two guest horses", {EntryAdded{guest(1, "AMI")}, EntryAdded{guest(2, "BIJOU")}}, {}},
      {"one guest horse", {EntryAdded{guest(1, "AMI")}, EntryAdded{guest(2, "AMI")}}, {"1", "2"}},
      {"one does not start", {EntryAdded{resting}, EntryAdded{pair_entry(2, 10, 7)}}, {}},
      {"a horse change",
       {EntryAdded{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 10, 8)}, to_horse_7},
       {"1", "2"}},
      {"started again",
       {EntryAdded{resting}, EntryAdded{pair_entry(2, 10, 7)}, starts_again},
       {"1", "2"}},
      {"moved",
       {EntryAdded{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 20, 7)}, to_class_1},
       {"1", "2"}},
      {"a delivery",
       {EntryDelivered{pair_entry(1, 10, 7)}, EntryDelivered{pair_entry(2, 10, 8)},
        EntryDelivered{pair_entry(2, 10, 7)}},
       {"1", "2"}},
      {"delivered again",
       {EntryDelivered{pair_entry(1, 10, 7)}, EntryAdded{pair_entry(2, 10, 7)},
        EntryDelivered{pair_entry(1, 10, 7)}},
       {"1", "2"}},
      {"an event import", {both}, {"1", "2"}},
      {"an event import again", {both, both}, {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    EventImported base;
    for (const std::uint64_t id : {10, 20}) {
      PublishedClass& published = base.published_classes.emplace_back();
      published.id = id;
      published.number = std::to_string(id / 10);
    }
    // The published classes and class c1 come before the entries, so a conflict can name the class
    // by its number and by its id.
    std::vector<Operation> operations = {log.next(base),
                                         log.next(ClassSet{make_class("c1", "1a", 10), {}})};
    for (const Change& change : c.changes) operations.push_back(log.next(change));
    const ShowState state = rebuild_show_state(operations);
    EXPECT_TRUE(state.conflicts.empty());
    std::vector<const ConflictRecord*> records;
    for (const ConflictRecord& record : state.conflict_records) {
      // Keeps addresses into the state's own list, which is const and outlives them; other kinds
      // of record do not count here.
      if (record.kind == ConflictKind::PairTwice) records.push_back(&record);
    }
    if (c.repeated.empty()) {
      EXPECT_TRUE(records.empty());
      continue;
    }
    // Exactly one record is wanted, also where a delivery or an import brings the same pair again.
    ASSERT_EQ(records.size(), 1u);
    const ConflictRecord& record = *records.front();
    EXPECT_EQ(record.items, c.repeated);
    EXPECT_EQ(record.class_id, "c1");
    EXPECT_EQ(record.detail, nlohmann::json({{"published", 10}}));
    // "class 1" is the published number, 10 / 10, and not the id 10 or the "1a" of c1.
    EXPECT_NE(record.message.find("class 1: rider 3"), std::string::npos) << record.message;
    for (const std::string& id : c.repeated) EXPECT_TRUE(state.entries.contains(std::stoull(id)));
  }
}

}  // namespace
}  // namespace corvano::show
