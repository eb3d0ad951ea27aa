/*
 * Checks that the texts kept with an entry for display and sorting always match the fields they
 * are made from. The first test runs a log of imports, additions, edits, deliveries and removals
 * through a state, with expect_entry_texts_derived as the check. It then rebuilds a second state
 * from the same log, which must have the same digest. The second test builds the texts directly
 * from one entry to cover very long ones.
 */
#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/each_change.hpp"
#include "support/state_builders.hpp"
#include "support/state_digest.hpp"

namespace corvano::show {
namespace {

using Item = EntryTexts::Item;
using testing_support::Log;
using testing_support::make_entry;

// An entry that names its rider and carries every text of its own a line
// shows.
Entry named_entry(std::uint64_t id, std::uint64_t rider, std::string last) {
  Entry entry = make_entry(id, 100, rider);
  // The space before "Eva" is deliberate, as is the one after "Keller" in the import: it shows
  // which texts trim the names and which keep them as entered.
  entry.rider_on_entry = RiderOnEntry{" Eva", std::move(last), "Bern", "RV"};
  entry.fed_status = "angemeldet";
  entry.comment = "bring papers";
  entry.fee_paid = base::Decimal(45);
  entry.winning_points.pair = base::Decimal(12);
  entry.winning_points.rider = base::Decimal(3);
  return entry;
}

TEST(EntryTexts, FollowEveryChangeOfTheFieldsTheyComeFrom) {
  Log log;
  EventImported import;
  import.entries = {named_entry(10, 1, "Keller "), make_entry(11, 100, 2)};
  EntryEdit rider;
  rider.rider = RiderChange{3, RiderOnEntry{"Lea", "Brun", "Thun", "FV"}, true};
  EntryEdit unnamed;
  // A change of rider without details on the entry, so the entry no longer names its rider itself.
  unnamed.rider = RiderChange{2, std::nullopt, false};
  EntryEdit comment;
  comment.comment = "  late ";
  EntryEdit stage;
  stage.stage = 2;
  Entry delivered = named_entry(10, 1, "Keller");
  delivered.fed_status = "abgemeldet";
  delivered.fee_paid = base::parse_decimal_input("30.50");
  delivered.winning_points.horse = base::Decimal(7);
  // An address belongs to a person, here rider 1, and so reaches every entry of that rider. The
  // other one is for an id that no entry uses.
  AddressSet town{1, "Biel", {}};
  AddressSet unknown{99, "Genf", {}};
  const std::vector<Operation> changes = {
      log.next(import),
      log.next(EntryAdded{named_entry(12, 1, "Frei")}),
      log.next(EntryAdded{named_entry(12, 1, "Other")}),  // refused: the id is taken
      log.next(EntryEdited{11, rider}),
      log.next(EntryEdited{12, comment}),
      log.next(EntryEdited{12, stage}),
      log.next(EntryEdited{99, comment}),  // refused: no such entry
      log.next(town),
      log.next(unknown),
      log.next(EntryDelivered{delivered}),
      log.next(EntryDelivered{named_entry(13, 1, "New")}),
      log.next(EntryEdited{10, unnamed}),
      log.next(town),
      log.next(EntryRemoved{13}),
  };
  ShowState state;
  // Order matters in this list: the town is set once while entry 10 still has rider 1, and again
  // after it has passed to rider 2.
  testing_support::apply_each_taken_back_first(state, changes,
                                               testing_support::expect_entry_texts_derived);
  // A replay sets the towns along its index of the riders' entries.
  const ShowState replayed = rebuild_show_state(changes);
  testing_support::expect_entry_texts_derived(replayed, "replay");
  EXPECT_EQ(testing_support::state_digest(replayed), testing_support::state_digest(state));

  const auto text = [&state](std::uint64_t id, Item item) {
    return state.entries.at(id).texts.find(item);
  };
  EXPECT_EQ(text(11, Item::RiderName), "Lea Brun");
  EXPECT_EQ(text(11, Item::RiderTown), "Thun");
  // Still Frei, since the second addition under id 12 was refused and must not leave its texts
  // behind.
  EXPECT_EQ(text(12, Item::RiderName), "Eva Frei");
  // Last name, a space, then the first name untrimmed, hence two spaces; the display name above is
  // trimmed.
  EXPECT_EQ(text(12, Item::RiderSort), "Frei  Eva");
  EXPECT_EQ(text(12, Item::RiderTown), "Biel");
  EXPECT_EQ(text(12, Item::Comment), "  late ");
  EXPECT_EQ(text(12, Item::Fee), "45");
  EXPECT_EQ(text(12, Item::PointsPair), "12");
  EXPECT_EQ(text(12, Item::PointsHorse), std::nullopt);
  // Entry 10 lost its rider details in the last edit, so there is no name at all instead of an old
  // one.
  EXPECT_EQ(text(10, Item::RiderName), std::nullopt);
  EXPECT_EQ(text(10, Item::Status), "abgemeldet");
  // The fee was read from "30.50"; the text drops the trailing zero.
  EXPECT_EQ(text(10, Item::Fee), "30.5");
  EXPECT_EQ(text(10, Item::PointsHorse), "7");
}

// Texts beyond what 16-bit offsets reach keep every item.
TEST(EntryTexts, LongTextsKeepEveryItem) {
  Entry entry = named_entry(10, 1, "Keller");
  entry.guest_horse = "Guest";
  // The long comment has 70003 characters, above the 65535 a 16-bit offset can hold, and its "end"
  // would be missing if the text were cut. The short one runs the same checks at ordinary size.
  for (const std::string& comment : {std::string("short"), std::string(70000, 'x') + "end"}) {
    entry.comment = comment;
    const EntryTexts texts = EntryTexts::of(entry);
    EXPECT_EQ(texts.find(Item::RiderName), "Eva Keller") << comment.size();
    EXPECT_EQ(texts.find(Item::Comment), comment) << comment.size();
    EXPECT_EQ(texts.find(Item::Fee), "45") << comment.size();
    EXPECT_EQ(texts.find(Item::PointsHorse), std::nullopt) << comment.size();
    EXPECT_EQ(texts.find(Item::PointsRider), "3") << comment.size();
    EXPECT_EQ(texts.find(Item::GuestHorse), "Guest") << comment.size();
  }
}

}  // namespace
}  // namespace corvano::show
