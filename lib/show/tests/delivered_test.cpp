/*
 * Checks how apply_delivered merges a new federation delivery into an entry the office may have
 * edited since the previous delivery. The merge compares both sides with that previous delivery,
 * one group of fields at a time. A group the federation changed takes the delivered value, and one
 * it left alone keeps the office's. A notice appears only when a differing office change is
 * overwritten. The table covers the groups one by one, and two separate tests cover the fields
 * that follow rules of their own.
 */
#include "corvano/show/delivered.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace corvano::show {
namespace {

using Notices = std::vector<std::string>;
using Edit = std::function<void(Entry&)>;

// Builds the whole notice text, so a case fails on any change of wording. The label is the one
// shown to the reader, which can differ from the field's name: stage is reported as "level".
std::string replaced(const char* label) {
  return std::string(label) + ": changed by Redaz Ozaruzevez, replacing the office's change";
}

// Stands for the previous delivery, from which every test derives its office and delivered
// versions. Table cases rely on these values: a group counts as changed only where an edit moves
// it away from what is set here.
Entry base_entry() {
  Entry e;
  e.id = 10;
  e.published = 5;
  e.rider = 1;
  e.rider_on_entry = RiderOnEntry{"Ann", "Bell", "Bern", "RC"};
  e.horse = 100;
  e.team = "A";
  e.programme = 3;
  e.stage = 2;
  e.fee_paid = Decimal(50);
  e.fed_status = "angemeldet";
  e.entered_by = 7;
  e.comment = "office note";
  e.record = nlohmann::json({{"v", 1}});
  // One listed horse with a recognisable name lets the later tests tell apart a list taken from
  // the delivery, one edited by the office and one the office emptied.
  e.horses_on_entry = {nlohmann::json({{"pferdename", "Old"}})};
  return e;
}

struct GroupCase {
  const char* name;
  Edit office;    // what the office changed since the previous delivery
  Edit delivery;  // what the federation changed
  // Applied to the previous delivery and not to the office's version, so an office change that
  // should survive must be repeated here. One left out is thereby expected to be gone.
  Edit expected;  // the merged entry from the previous delivery
  Notices notices;
};

class DeliveredGroups : public ::testing::TestWithParam<GroupCase> {};

// Runs one row of the table. Office, delivery and expected versions all start as copies of the
// same entry, so the row's edits are the only differences between them.
TEST_P(DeliveredGroups, MergeOfOneGroup) {
  const GroupCase& c = GetParam();
  const Entry previous = base_entry();
  Entry current = previous;
  // An edit given as nullptr means that side changed nothing. Calling an empty std::function would
  // throw, hence the test before each call.
  if (c.office) c.office(current);
  Entry delivery = previous;
  if (c.delivery) c.delivery(delivery);
  Entry expected = previous;
  if (c.expected) c.expected(expected);
  DeliveredMerge m = apply_delivered(current, previous, delivery);
  EXPECT_EQ(m.notices, c.notices);
  EXPECT_EQ(m.entry.rider, expected.rider);
  EXPECT_EQ(m.entry.rider_changed, expected.rider_changed);
  EXPECT_EQ(m.entry.horse, expected.horse);
  EXPECT_EQ(m.entry.status, expected.status);
  EXPECT_EQ(m.entry.fed_status, expected.fed_status);
  EXPECT_EQ(m.entry.waiting_list, expected.waiting_list);
  EXPECT_EQ(m.entry.hors_concours, expected.hors_concours);
  EXPECT_EQ(m.entry.team, expected.team);
  EXPECT_EQ(m.entry.programme, expected.programme);
  EXPECT_EQ(m.entry.stage, expected.stage);
  EXPECT_EQ(m.entry.fee_paid, expected.fee_paid);
  // Winning points are merged as one group. In winning_points_whole_group the office sets the
  // rider's points to 1 and the delivery sets the pair's to 3; the result holds only the pair's 3,
  // and the rider's value is gone.
  EXPECT_TRUE(winning_points_eq(m.entry.winning_points, expected.winning_points));
  EXPECT_EQ(m.entry.entered_by, expected.entered_by);
  // No row edits the comment, so whatever else is merged, the office's note has to come through.
  EXPECT_EQ(m.entry.comment, "office note");
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// free of spaces. Amounts are compared by value: in fee_numerically_equal a delivered 50.00 equals
// the earlier 50, so the federation changed nothing and the office's 60 stays without a notice.
INSTANTIATE_TEST_SUITE_P(
    Table, DeliveredGroups,
    ::testing::Values(
        GroupCase{"team_both_changed",
                  [](Entry& e) { e.team = "B"; },
                  [](Entry& e) { e.team = "C"; },
                  [](Entry& e) { e.team = "C"; },
                  {replaced("team")}},
        GroupCase{"team_both_agree",
                  [](Entry& e) { e.team = "B"; },
                  [](Entry& e) { e.team = "B"; },
                  [](Entry& e) { e.team = "B"; },
                  {}},
        GroupCase{"team_office_only",
                  [](Entry& e) { e.team = "B"; },
                  nullptr,
                  [](Entry& e) { e.team = "B"; },
                  {}},
        GroupCase{"programme_cleared",
                  [](Entry& e) { e.programme = 4; },
                  [](Entry& e) { e.programme.reset(); },
                  [](Entry& e) { e.programme.reset(); },
                  {replaced("programme")}},
        GroupCase{"fee_numerically_equal",
                  [](Entry& e) { e.fee_paid = Decimal(60); },
                  [](Entry& e) { e.fee_paid = *base::parse_decimal_plain("50.00"); },
                  [](Entry& e) { e.fee_paid = Decimal(60); },
                  {}},
        GroupCase{"winning_points_whole_group",
                  [](Entry& e) { e.winning_points.rider = Decimal(1); },
                  [](Entry& e) { e.winning_points.pair = Decimal(3); },
                  [](Entry& e) { e.winning_points.pair = Decimal(3); },
                  {replaced("winning points")}},
        GroupCase{
            "status_override_undone",
            [](Entry& e) { e.status = EntryStatus::NotStarting; },
            [](Entry& e) {
              // A new federation status cancels the office's NotStarting and brings the delivered
              // waiting list along. With the status text unchanged, as in
              // status_unchanged_keeps_office, the office's decision stands and the delivered
              // waiting_list is not taken either.
              e.fed_status = "bestaetigt";
              e.waiting_list = true;
            },
            [](Entry& e) {
              e.fed_status = "bestaetigt";
              e.waiting_list = true;
            },
            {"status: Redaz Ozaruzevez now says bestaetigt, replacing the office's decision"}},
        GroupCase{"status_withdrawn_agrees",
                  [](Entry& e) { e.status = EntryStatus::NotStarting; },
                  [](Entry& e) { e.fed_status = "abgemeldet"; },
                  [](Entry& e) {
                    e.fed_status = "abgemeldet";
                    // The delivered "abgemeldet" means not starting, which the office had already
                    // decided, so there is no notice. Only the exact text counts: in the next row
                    // " Abgemeldet", with a space and a capital, leaves the status as it was.
                    e.status = EntryStatus::NotStarting;
                  },
                  {}},
        GroupCase{"status_text_exact",
                  nullptr,
                  [](Entry& e) { e.fed_status = " Abgemeldet"; },
                  [](Entry& e) { e.fed_status = " Abgemeldet"; },
                  {}},
        GroupCase{"status_unchanged_keeps_office",
                  [](Entry& e) { e.status = EntryStatus::NotStarting; },
                  [](Entry& e) { e.waiting_list = true; },
                  [](Entry& e) { e.status = EntryStatus::NotStarting; },
                  {}},
        GroupCase{"rider_changed_by_federation",
                  [](Entry& e) {
                    // The office's rider and its rider_changed mark go together. When the
                    // federation names rider 3, the expected entry has the mark unset again as
                    // well as the new rider.
                    e.rider = 2;
                    e.rider_changed = true;
                  },
                  [](Entry& e) { e.rider = 3; },
                  [](Entry& e) { e.rider = 3; },
                  {replaced("rider")}},
        GroupCase{"rider_kept_by_office",
                  [](Entry& e) {
                    e.rider = 2;
                    e.rider_changed = true;
                  },
                  nullptr,
                  [](Entry& e) {
                    e.rider = 2;
                    e.rider_changed = true;
                  },
                  {}},
        GroupCase{"horse_both_changed",
                  [](Entry& e) { e.horse = 101; },
                  [](Entry& e) { e.horse = 102; },
                  [](Entry& e) { e.horse = 102; },
                  {replaced("horse")}},
        GroupCase{"hors_concours_taken",
                  nullptr,
                  [](Entry& e) { e.hors_concours = true; },
                  [](Entry& e) { e.hors_concours = true; },
                  {}},
        GroupCase{"notes_in_group_order",
                  [](Entry& e) {
                    // The edits are made in another order than the expected notices: entered_by
                    // comes first here but last in the list. Notices follow the merge's fixed
                    // order of groups.
                    e.entered_by = 8;
                    e.rider = 2;
                    e.stage = 3;
                  },
                  [](Entry& e) {
                    e.entered_by = 9;
                    e.rider = 4;
                    e.stage = 4;
                  },
                  [](Entry& e) {
                    e.entered_by = 9;
                    e.rider = 4;
                    e.stage = 4;
                  },
                  {replaced("rider"), replaced("level"), replaced("entered by")}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// With no group changed by the federation, the record, the change date and the horses listed still
// come from the delivery. So does the town, back to "Bern", because the office edited the rider's
// details without changing the rider. The published id stays 5 although the delivery carries 6,
// and organiser_place stays as the office set it.
TEST(DeliveredEntry, IdenticalDeliveryKeepsTheOfficeVersionButTakesRecordAndHorsesListed) {
  const Entry previous = base_entry();
  Entry current = previous;
  current.rider_on_entry->town = "Office town";
  current.horses_on_entry = {nlohmann::json({{"pferdename", "Office"}})};
  current.organiser_place = true;
  Entry delivery = previous;
  delivery.record = nlohmann::json({{"v", 2}});
  delivery.fed_changed_at = "2024-05-01";
  delivery.published = 6;
  DeliveredMerge m = apply_delivered(current, previous, delivery);
  EXPECT_TRUE(m.notices.empty());
  EXPECT_EQ(m.entry.record, delivery.record);
  EXPECT_EQ(m.entry.fed_changed_at, delivery.fed_changed_at);
  EXPECT_EQ(m.entry.rider_on_entry->town, "Bern");
  EXPECT_EQ(m.entry.horses_on_entry, previous.horses_on_entry);
  EXPECT_EQ(m.entry.published, 5u);
  EXPECT_TRUE(m.entry.organiser_place);
}

// Counterpart of the test above: once the office has named a guest horse, the horse group is its
// own and the list of horses goes with it. The emptied list must stay empty, although the delivery
// still lists one.
TEST(DeliveredEntry, OfficeHorseChangeKeepsItsHorsesListed) {
  const Entry previous = base_entry();
  Entry current = previous;
  current.guest_horse = "Guest";
  current.horses_on_entry = {};
  DeliveredMerge m = apply_delivered(current, previous, previous);
  EXPECT_EQ(m.entry.guest_horse, std::optional<std::string>("Guest"));
  EXPECT_TRUE(m.entry.horses_on_entry.empty());
}

}  // namespace
}  // namespace corvano::show
