// A change the show did not take, named part by part as a card or a notice
// names it: an entry's edit by each part it carries (even when the entry
// holds that value again since), a delivery by what it would change of the
// entry, a removal, a result with its values, a start list that would give
// one pair a new number, and a kind that names nothing by its kind.

#include <gtest/gtest.h>

#include "corvano/views/set_aside.hpp"
#include "views_fixture.hpp"

namespace corvano::views::testing {
namespace {

// Published class 10 (number "1") set up as "k1": entries 1 and 2 of riders
// 1001 and 1002 on H1 and H2, numbered 1 and 2; rider 1009 and horse 2009
// SPARE besides; published class 20 ("2").
show::ShowState small_show() {
  RowsShow show;
  show.published(10, "1", "CS");
  show.published(20, "2", "CS");
  show.add_class("k1", 10, "1");
  show.entry(1, 10).status = show::EntryStatus::NotStarting;
  show.entry(2, 10);
  show.person(1009);
  show.horse(2009, "SPARE");
  show.starts("k1", {1, 2}, {}, {1, 2});
  return show::rebuild_show_state(show.operations());
}

std::string parts_text(const SetAside& aside) {
  std::string text = aside.what + (aside.entry ? " " + std::to_string(*aside.entry) : "");
  for (const SetAsidePart& part : aside.parts) text += " " + part.what + "=" + part.to;
  return text;
}

TEST(SetAside, NamesEachPartOfTheChange) {
  const show::ShowState state = small_show();
  const auto edit = [](std::uint64_t entry, auto fill) {
    show::EntryEdit edit;
    fill(edit);
    return show::Change{show::EntryEdited{entry, std::move(edit)}};
  };
  show::Entry delivered = state.entries.at(2);
  delivered.status = show::EntryStatus::NotStarting;
  delivered.horse = 2009;
  delivered.fee_paid = dec("40");
  show::EventImported delivery;
  delivery.entries = {delivered};
  show::StartsSet renumbered{"k1", state.start_lists.at("k1"), std::nullopt, {}, false};
  renumbered.starts[1].start_number = 7;
  const struct {
    show::Change change;
    std::optional<std::uint64_t> entry;
    const char* named;
  } cases[] = {
      // Entry 1 does not start already: the edit still says what it sets.
      {edit(1, [](show::EntryEdit& e) { e.status = show::EntryStatus::NotStarting; }),
       {},
       "entry_edit 1 not_starting="},
      {edit(2, [](show::EntryEdit& e) { e.status = show::EntryStatus::Entered; }),
       {},
       "entry_edit 2 starting="},
      {edit(2, [](show::EntryEdit& e) { e.hors_concours = true; }),
       {},
       "entry_edit 2 hors_concours="},
      {edit(2,
            [](show::EntryEdit& e) {
              e.horse = show::HorseOnEntry{2009, std::nullopt, {}};
            }),
       {},
       "entry_edit 2 horse=SPARE"},
      {edit(2,
            [](show::EntryEdit& e) {
              e.horse = show::HorseOnEntry{5, "IRIS", {}};
            }),
       {},
       "entry_edit 2 horse=IRIS"},
      {edit(2,
            [](show::EntryEdit& e) {
              e.rider = show::RiderChange{1009, std::nullopt, true};
            }),
       {},
       "entry_edit 2 rider=Rider 1009"},
      {edit(2, [](show::EntryEdit& e) { e.published = 20; }), {}, "entry_edit 2 published=2"},
      {edit(2, [](show::EntryEdit& e) { e.comment = "rode well"; }), {}, "entry_edit 2 change="},
      {show::EntryRemoved{2}, {}, "removal 2 removal="},
      {delivery, 2, "entry_edit 2 not_starting= horse=SPARE"},
      {show::ResultEntered{"k1", 2, {{"zeit", dec("61.5")}}, {}}, {}, "result 2 result=zeit 61.5"},
      {renumbered, {}, "start_list 2 start_number=7"},
      {show::TeamSet{show::Team{"A", 0, "Team Bee", std::nullopt}}, {}, "change team=Team Bee"},
      {show::ClassRemoved{"k1"}, {}, "class class="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    EXPECT_EQ(parts_text(set_aside_of(state, c.change, c.entry)), c.named);
  }
  // A line that is out is named by its reason, as the ranking names it, not
  // by the reason's code.
  show::ShowState with_reason = state;
  with_reason.reasons[3] = show::ReasonDef{3, std::nullopt, "ausgeschieden"};
  EXPECT_EQ(parts_text(set_aside_of(with_reason, show::ResultEntered{"k1", 2, {}, 3}, {})),
            "result 2 result=out ausgeschieden");
}

}  // namespace
}  // namespace corvano::views::testing
