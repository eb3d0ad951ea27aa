/*
 * Checks what a show's state holds after deliveries arrive on top of work done in the office:
 * repeated imports of the event, single entries, private data, officials, roles and uploads. A
 * test turns payloads into operations with log.next, applies them in the order listed and then
 * reads the state. For a delivered entry the state holds both the live version and the copy last
 * delivered; the second is the base against which the next delivery is merged. The order of
 * operations is thus part of what is tested, above all whether a class was finalised before a
 * change came in.
 */
#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::Log;
using testing_support::make_entry;

Person person(std::uint64_t id, std::string town) {
  // The last name is derived from the id, so two versions of one person differ only in town.
  Person p;
  p.id = id;
  p.last_name = "Rider " + std::to_string(id);
  p.town = std::move(town);
  return p;
}

TEST(StateEventImport, SecondImportReplacesWhatItCarriesAndKeepsTheRest) {
  Log log;
  EventImported first;
  first.event.number = "E1";
  first.persons = {person(1, "Bern"), person(2, "Thun")};
  first.entries = {make_entry(10), make_entry(11)};
  first.master = {{"a", {nlohmann::json(1)}}, {"b", {nlohmann::json(2)}}};
  EventImported second;
  second.event.number = "E2";
  second.persons = {person(2, "Biel"), person(2, "Sion")};  // the later one wins
  Entry replaced = make_entry(10);
  replaced.comment = "federation";
  // Entry 11 and person 1 are missing from the second import, and that deletes nothing: an import
  // replaces what it names and leaves the rest.
  second.entries = {replaced};
  // Master data is replaced key by key. The empty list given for "a" counts as data and empties
  // it, while "b", which is not mentioned, keeps its one item.
  second.master = {{"a", {}}};

  EntryEdit edit;
  edit.comment = "office";
  ShowState state;
  testing_support::apply_all(state,
                             {log.next(first), log.next(EntryEdited{10, edit}), log.next(second)});
  EXPECT_EQ(state.event->number, "E2");
  EXPECT_EQ(state.persons.at(1).town, "Bern");
  EXPECT_EQ(state.persons.at(2).town, "Sion");
  EXPECT_EQ(state.entries.at(10).comment, "federation");  // local edits are replaced wholesale
  // The import also renews the delivered copy, so a later delivery is compared with this version
  // and not with the one from the first import.
  EXPECT_EQ(state.delivered_entries.at(10).comment, "federation");
  EXPECT_TRUE(state.entries.contains(11));
  EXPECT_TRUE(state.master.at("a").empty());
  EXPECT_EQ(state.master.at("b").size(), 1u);
}

TEST(StateEventImport, OfficeAddressSurvivesLaterDeliveries) {
  Log log;
  EventImported first;
  first.persons = {person(1, "Bern"), person(2, "")};
  Entry entry = make_entry(10, 1, 1);
  entry.rider_on_entry = RiderOnEntry{"A", "B", "Bern", ""};
  first.entries = {entry};
  EventImported second;
  second.persons = {person(1, "Basel"), person(2, "Chur")};
  // The town is held in two places, on the person and on the entry's own copy of the rider. The
  // office's town has to win in both, or Basel would come back through the entry although the
  // person still says Aarau.
  Entry delivered = entry;
  delivered.rider_on_entry->town = "Basel";
  delivered.fed_status = "neu";

  // No person is set in this contact. Applying AddressSet fills it in from the operation's own id,
  // which the check of contacts.at(1).person relies on.
  Contact contact;
  contact.street = "Main street 1";
  Contact delivered_contact;
  // This contact arrives last of all and still does not replace the street set by the office.
  delivered_contact.person = 1;
  delivered_contact.street = "Other street";
  ShowState state;
  testing_support::apply_all(state, {log.next(first), log.next(AddressSet{1, "Aarau", contact}),
                                     log.next(AddressSet{2, "", Contact{}}), log.next(second),
                                     log.next(EntryDelivered{delivered}),
                                     log.next(PrivateDataDelivered{{delivered_contact}, {}})});
  EXPECT_EQ(state.persons.at(1).town, "Aarau");
  EXPECT_EQ(state.persons.at(2).town, "Chur");  // no stored town: the delivered one
  EXPECT_EQ(state.entries.at(10).rider_on_entry->town, "Aarau");
  EXPECT_EQ(state.contacts.at(1).street, "Main street 1");
  EXPECT_EQ(state.contacts.at(1).person, 1u);
  // Person 2 is listed although the office stored neither a town nor a contact detail: the
  // operation itself marks the person, whatever it contains. The empty town is not kept, so the
  // delivered Chur shows.
  EXPECT_EQ(state.local_address_persons, (std::set<std::uint64_t>{1, 2}));
}

TEST(StateDeliveries, EntryDeliveredMergesWithTheOfficeVersionAndKeepsItsNotices) {
  Log log;
  Entry base = make_entry(10);
  base.team = "A";
  EventImported import;
  import.entries = {base};
  Entry delivered = base;
  delivered.team = "C";
  ShowState state;
  // The empty edit changes no field. The live team is therefore still "A", equal to the delivered
  // base, and the new "C" is taken without a notice.
  std::vector<Operation> ops{log.next(import), log.next(EntryEdited{10, {}}),
                             log.next(EntryDelivered{delivered})};
  testing_support::apply_all(state, ops);
  EXPECT_EQ(state.entries.at(10).team, std::optional<std::string>("C"));
  EXPECT_TRUE(state.delivery_notices.empty());  // the office had not changed the team

  // An office edit overridden by the next delivery leaves a notice.
  Entry office = state.entries.at(10);
  // The office's change is written straight into the state and not through an operation, so the
  // delivered copy stays at "C". With base "C", office "B" and delivery "D" all different, the
  // delivery wins and the loss of "B" is recorded.
  office.team = "B";
  delivered.team = "D";
  Operation later = log.next(EntryDelivered{delivered});
  state.entries.at(10) = office;
  // The result tests false when the operation was applied. ASSERT ends the test otherwise, before
  // the notice is read by index.
  ASSERT_FALSE(state_apply_operation(state, later));
  ASSERT_EQ(state.delivery_notices.size(), 1u);
  EXPECT_EQ(state.delivery_notices[0].operation, later.id);
  EXPECT_EQ(state.delivery_notices[0].entry, 10u);
  EXPECT_EQ(state.delivery_notices[0].text,
            "team: changed by Redaz Ozaruzevez, replacing the office's change");
  EXPECT_EQ(state.delivered_entries.at(10).team, std::optional<std::string>("D"));
}

TEST(StateDeliveries, EntryDeliveredWithoutABaseIsTakenAsDelivered) {
  Log log;
  Entry added = make_entry(10);
  added.comment = "office";
  Entry delivered = make_entry(10);
  delivered.comment = "federation";
  ShowState state;
  // Entry 11 is unknown when it arrives, so the delivery creates both the live entry and the
  // delivered copy. Entry 10 was added by the office and has no earlier delivery to compare with,
  // so the delivered version replaces it whole and its comment "office" goes without a notice.
  testing_support::apply_all(state,
                             {log.next(EntryDelivered{make_entry(11)}), log.next(EntryAdded{added}),
                              log.next(EntryDelivered{delivered})});
  EXPECT_TRUE(state.entries.contains(11));
  EXPECT_TRUE(state.delivered_entries.contains(11));
  EXPECT_EQ(state.entries.at(10).comment, "federation");
  EXPECT_TRUE(state.delivery_notices.empty());
}

// A delivered entry whose rider or horse changes (merged with the previous
// delivery) while a final class lists it keeps both there; what no ranking
// reads, its fee, is taken, and the delivered copy is the delivery. The
// state records the class kept as finalised, naming the entry. An entry of
// an open class takes the change.
TEST(StateDeliveries, ADeliveredHorseChangeWaitsWhileAFinalClassListsTheEntry) {
  Log log;
  EventImported import;
  Entry held = make_entry(10);
  held.horse = 7;
  Entry open = make_entry(11, 1, 2);
  open.horse = 7;
  import.entries = {held, open};
  ShowState state;
  // Finalising comes last, so that class "f" already lists entry 10 and is final when the delivery
  // arrives. Entry 11 is in no start list here.
  testing_support::apply_all(
      state, {log.next(import), log.next(ClassSet{testing_support::make_class("f", "4"), {}}),
              log.next(StartsSet{"f", {testing_support::start(10, 1)}, std::nullopt, {}, false}),
              log.next(ClassFinalised{"f", {}})});
  // The loop works on copies and sends both entries the same change, horse 7 to 9 and fee to 30.
  // Only the final class makes the outcomes differ, and only entry 10 leads to a conflict record.
  for (Entry delivered : {held, open}) {
    delivered.horse = 9;
    delivered.fee_paid = Decimal(30);
    testing_support::apply_all(state, {log.next(EntryDelivered{delivered})});
  }
  EXPECT_EQ(state.entries.at(10).horse, 7u);
  EXPECT_EQ(state.entries.at(10).fee_paid, Decimal(30));
  // The delivered copy holds 9 while the live entry holds 7. The two may differ in this way, so
  // neither can stand in for the other.
  EXPECT_EQ(state.delivered_entries.at(10).horse, 9u);
  EXPECT_EQ(state.entries.at(11).horse, 9u);
  ASSERT_EQ(state.conflict_records.size(), 1u);
  EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
  EXPECT_EQ(state.conflict_records[0].class_id, "f");
  EXPECT_EQ(state.conflict_records[0].items, std::vector<std::string>{"10"});
}

// A delivery that rides an entry of a final class hors concours, or no
// longer, alone or in a new import of the event, keeps the entry's flag
// there, and the state records the class kept as finalised.
TEST(StateDeliveries, ADeliveredHorsConcoursChangeWaitsWhileAFinalClassListsTheEntry) {
  // Four runs cover both ways of arrival and both directions of the change. The trace text names
  // the run, since a failure in any of them would report the same source line.
  for (const bool imported : {false, true}) {
    for (const bool hors_concours : {true, false}) {
      SCOPED_TRACE(std::string(imported ? "imported" : "delivered") +
                   (hors_concours ? ", hors concours" : ", no longer hors concours"));
      Log log;
      EventImported import;
      Entry held = make_entry(10);
      // The entry begins with the opposite flag, so each run delivers a real change. Keeping the
      // old value then means the result is again the opposite of what was delivered.
      held.hors_concours = !hors_concours;
      import.entries = {held};
      ShowState state;
      testing_support::apply_all(
          state,
          {log.next(import), log.next(ClassSet{testing_support::make_class("f", "4"), {}}),
           log.next(StartsSet{"f", {testing_support::start(10, 1)}, std::nullopt, {}, false}),
           log.next(ClassFinalised{"f", {}})});
      Entry delivered = held;
      delivered.hors_concours = hors_concours;
      EventImported again = import;
      again.entries = {delivered};
      // Only the chosen branch of the conditional is evaluated, so just one operation is made per
      // run.
      testing_support::apply_all(state, {imported ? log.next(again)
                                                  : log.next(EntryDelivered{delivered})});
      EXPECT_EQ(state.entries.at(10).hors_concours, !hors_concours);
      ASSERT_EQ(state.conflict_records.size(), 1u);
      EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
      EXPECT_EQ(state.conflict_records[0].items, std::vector<std::string>{"10"});
    }
  }
}

// Under fixed numbers given, rider 1 with horse 7 carries 1 (entries 10 and
// 11 of published classes 1 and 2, and entry 11 in the final class "f"),
// rider 2 with horse 8 carries 2 (entry 12 of published class 3). A delivery, alone or in a new
// import of the event, that puts rider 2 with horse 8 on entry 10 gives it their 2; one that puts
// horse 9 on it, a pair without a number, gives it 3, as entry 11 keeps the 1. The final class
// keeps its numbers.
TEST(StateDeliveries, ADeliveryThatChangesAPairGivesItThePairsNumber) {
  // The published class is the id less 9, so entries 10, 11 and 12 belong to published classes 1,
  // 2 and 3.
  const auto entry = [](std::uint64_t id, std::uint64_t rider, std::uint64_t horse) {
    Entry e = make_entry(id, id - 9, rider);
    e.horse = horse;
    return e;
  };
  struct Case {
    bool import;
    std::uint64_t rider;
    std::uint64_t horse;
    std::uint32_t number;
  };
  // With 1 and 2 both still carried by other entries, 3 is the lowest number not in use. The pair
  // of rider 2 and horse 8 takes no new number, because entry 12 already carries theirs.
  for (const Case& c :
       {Case{false, 2, 8, 2}, Case{true, 2, 8, 2}, Case{false, 1, 9, 3}, Case{true, 1, 9, 3}}) {
    SCOPED_TRACE((c.import ? "import, horse " : "delivery, horse ") + std::to_string(c.horse));
    Log log;
    EventImported import;
    import.entries = {entry(10, 1, 7), entry(11, 1, 7), entry(12, 2, 8)};
    ShowState state;
    // The number flags are set before the starts are stored. The last argument of start is the
    // start number: 1 for entries 10 and 11, which share rider and horse, and 2 for entry 12.
    testing_support::apply_all(
        state,
        {log.next(import), log.next(ClassSet{testing_support::make_class("a", "1"), {}}),
         log.next(ClassSet{testing_support::make_class("b", "2", 2), {}}),
         log.next(ClassSet{testing_support::make_class("c", "3", 3), {}}),
         log.next(ClassSet{testing_support::make_class("f", "4"), {}}),
         log.next(EventNumbersSet{true, true}),
         log.next(StartsSet{"a", {testing_support::start(10, 1, 1)}, std::nullopt, {}, false}),
         log.next(StartsSet{"b", {testing_support::start(11, 1, 1)}, std::nullopt, {}, false}),
         log.next(StartsSet{"c", {testing_support::start(12, 1, 2)}, std::nullopt, {}, false}),
         log.next(StartsSet{"f", {testing_support::start(11, 1, 1)}, std::nullopt, {}, false}),
         log.next(ClassFinalised{"f", {}})});
    // If the class were not final, the last check below would say nothing about final classes, so
    // the test stops here in that case.
    ASSERT_EQ(state.classes.at("f").status, ClassStatus::Final);
    const Entry changed = entry(10, c.rider, c.horse);
    if (c.import) {
      EventImported again = import;
      // An import brings its own event data. The current event, with its number flags, is copied
      // in so that entry 10 is the only thing that differs.
      again.event = *state.event;
      again.entries[0] = changed;
      testing_support::apply_all(state, {log.next(again)});
    } else {
      testing_support::apply_all(state, {log.next(EntryDelivered{changed})});
    }
    EXPECT_EQ(state.start_lists.at("a")[0].start_number, c.number);
    // Only the start in class "a" may change its number. Class "c" shows that sharing the 2 takes
    // nothing from entry 12, and "b" that entry 11 does not follow the entry it used to share a
    // number with.
    EXPECT_EQ(state.start_lists.at("c")[0].start_number, 2u);
    EXPECT_EQ(state.start_lists.at("b")[0].start_number, 1u);
    EXPECT_EQ(state.start_lists.at("f")[0].start_number, 1u);
  }
}

TEST(StateDeliveries, NotesOfficialsRolesAndLookUps) {
  Log log;
  Assignment assignment;
  assignment.id = "a1";
  assignment.fed_id = 44;
  Official official;
  official.person = 3;
  RoleDef role;
  role.code = "DRI";
  ShowState state;
  // The second private delivery sends a blank note for entry 10, which removes "late", and does
  // not mention entry 11, whose note stays. Officials work differently: each delivery replaces the
  // whole list, so the empty one clears it.
  testing_support::apply_all(
      state,
      {log.next(PrivateDataDelivered{{}, {EntryNote{10, "late", ""}, EntryNote{11, "", "x"}}}),
       log.next(PrivateDataDelivered{{}, {EntryNote{10, "", ""}, EntryNote{12, "", ""}}}),
       log.next(OfficialsDelivered{{official}}), log.next(OfficialsDelivered{{}}),
       log.next(RolesDelivered{{role}}), log.next(AssignmentSet{assignment}),
       log.next(AssignmentLookedUp{"a1", std::nullopt})});
  EXPECT_FALSE(state.notes.contains(10));
  EXPECT_EQ(state.notes.at(11).companion, "x");
  EXPECT_TRUE(state.officials.empty());
  EXPECT_EQ(state.roles.size(), 1u);
  // A look-up that finds no id still marks the assignment as looked up and leaves the earlier 44
  // in place. Only a look-up with a value, 45 further down, replaces it.
  EXPECT_TRUE(state.assignments.at("a1").looked_up);
  EXPECT_EQ(state.assignments.at("a1").fed_id, std::optional<std::uint64_t>(44));
  ASSERT_FALSE(state_apply_operation(state, log.next(AssignmentLookedUp{"a1", 45})));
  EXPECT_EQ(state.assignments.at("a1").fed_id, std::optional<std::uint64_t>(45));
}

TEST(StateDeliveries, UploadsAndEventNumbers) {
  Log log;
  // The operations are kept in variables because the upload record is later compared with the id
  // and time of the one that made it.
  Operation sent = log.next(Uploaded{Upload{Upload::StartLists{5}}});
  Operation other = log.next(Uploaded{Upload{Upload::StartLists{6}}});
  Operation withdrawn = log.next(Uploaded{Upload{Upload::StartListsWithdrawn{5}}});
  ShowState state;
  // The import supplies the event whose two flags EventNumbersSet then sets, so it has to come
  // first.
  testing_support::apply_all(state, {sent, other, withdrawn, log.next(EventImported{}),
                                     log.next(EventNumbersSet{true, false})});
  // A withdrawal removes the matching upload, here the one with 5, and is recorded as an upload of
  // its own. The one with 6 is not touched.
  EXPECT_FALSE(state.uploads.contains(Upload{Upload::StartLists{5}}));
  EXPECT_TRUE(state.uploads.contains(Upload{Upload::StartLists{6}}));
  const UploadRecord& record = state.uploads.at(Upload{Upload::StartListsWithdrawn{5}});
  EXPECT_EQ(record.operation, withdrawn.id);
  EXPECT_EQ(record.author, "author");
  EXPECT_EQ(record.millis, withdrawn.stamp.millis);
  // The two flags are independent: numbers can be fixed for the event before any have been
  // assigned.
  EXPECT_TRUE(state.event->fixed_start_numbers);
  EXPECT_FALSE(state.event->start_numbers_assigned);
}

}  // namespace
}  // namespace corvano::show
