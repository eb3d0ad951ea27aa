/*
 * Tests apply_entry_edit, which writes the fields present in an EntryEdit into an entry and leaves
 * the others alone. Tests start from a fresh two-horse entry with its fields filled, so that a
 * value wrongly kept or wrongly cleared shows up.
 */
#include "corvano/show/model_entry.hpp"

#include <gtest/gtest.h>

namespace corvano::show {
namespace {

using Json = nlohmann::json;

Entry two_horse_entry() {
  Entry entry;
  entry.id = 7;
  entry.published = 100;
  entry.rider = 11;
  entry.horse = 21;
  entry.stage = 2;
  entry.comment = "late";
  entry.horses_on_entry = {Json{{"name", "Anouk"}}, Json{{"name", "Bijou"}}};
  return entry;
}

TEST(ApplyEntryEdit, EmptyEditChangesNothing) {
  Entry entry = two_horse_entry();
  apply_entry_edit(entry, EntryEdit{});
  EXPECT_EQ(entry.rider, 11u);
  EXPECT_EQ(entry.stage, 2);
  EXPECT_EQ(entry.comment, "late");
  EXPECT_EQ(entry.horses_on_entry, two_horse_entry().horses_on_entry);
}

TEST(ApplyEntryEdit, SetsPresentFields) {
  Entry entry = two_horse_entry();
  EntryEdit edit;
  edit.status = EntryStatus::NotStarting;
  edit.hors_concours = true;
  edit.rider = RiderChange{12, RiderOnEntry{"Lea", "Muster", "Bern", ""}, true};
  edit.published = 101;
  // An empty text is a present value and clears "late"; only an absent comment would keep it.
  edit.comment = "";
  apply_entry_edit(entry, edit);
  EXPECT_EQ(entry.status, EntryStatus::NotStarting);
  EXPECT_TRUE(entry.hors_concours);
  EXPECT_EQ(entry.rider, 12u);
  ASSERT_TRUE(entry.rider_on_entry);
  EXPECT_EQ(entry.rider_on_entry->town, "Bern");
  EXPECT_TRUE(entry.rider_changed);
  EXPECT_EQ(entry.published, 101u);
  EXPECT_EQ(entry.comment, "");
  EXPECT_EQ(entry.horse, 21u);
}

TEST(ApplyEntryEdit, StageZeroRemovesTheLevel) {
  Entry entry = two_horse_entry();
  EntryEdit edit;
  edit.stage = 3;
  apply_entry_edit(entry, edit);
  EXPECT_EQ(entry.stage, 3);
  // Zero is stored as no stage at all, not as a level 0.
  edit.stage = 0;
  apply_entry_edit(entry, edit);
  EXPECT_FALSE(entry.stage);
}

TEST(ApplyEntryEdit, HorsePhasesGoIntoTheHorseObjects) {
  Entry entry = two_horse_entry();
  entry.horses_on_entry[1] = "not an object";
  EntryEdit edit;
  // Lists are matched to horses by position. The second meets a value that is no object and is
  // dropped, and the third has no horse and must not add one.
  edit.horse_phases = {{"dressur"}, {"gelaende"}, {"hindernis"}};
  apply_entry_edit(entry, edit);
  EXPECT_EQ(entry.horses_on_entry[0], (Json{{"einsaetze", {"dressur"}}, {"name", "Anouk"}}));
  EXPECT_EQ(entry.horses_on_entry[1], Json("not an object"));
  EXPECT_EQ(entry.horses_on_entry.size(), 2u);
}

TEST(ApplyEntryEdit, HorsePhasesLandInTheNewHorses) {
  Entry entry = two_horse_entry();
  EntryEdit edit;
  // Horses and phases change in one edit, so the horses have to be replaced first. The other way
  // round, the phases would be written into the old horses and lost with them.
  edit.horse = HorseOnEntry{std::nullopt, "Guest", {Json::object()}};
  edit.horse_phases = {std::vector<std::string>{"dressur", "gelaende"}};
  apply_entry_edit(entry, edit);
  // The new horse carries no id, so the old 21 must not stay beside the guest's name.
  EXPECT_FALSE(entry.horse);
  EXPECT_EQ(entry.guest_horse, "Guest");
  ASSERT_EQ(entry.horses_on_entry.size(), 1u);
  EXPECT_EQ(entry.horses_on_entry[0], (Json{{"einsaetze", {"dressur", "gelaende"}}}));
}

}  // namespace
}  // namespace corvano::show
