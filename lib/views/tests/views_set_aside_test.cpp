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
  for (const SetAsidePart& part : aside.parts) {
    text += " " + part.what + (part.field.empty() ? "" : "[" + part.field + "]") + "=" + part.to;
  }
  return text;
}

std::string parts_text(const std::vector<SetAside>& asides) {
  std::string text;
  for (const SetAside& aside : asides) text += (text.empty() ? "" : " | ") + parts_text(aside);
  return text;
}

// An operation of the device at the millisecond.
show::Operation made(const char* device, std::uint64_t millis, std::uint32_t counter,
                     show::Change change) {
  show::Stamp stamp{millis, counter, device};
  return show::Operation{show::office_operation_id(device, stamp), stamp, "bert",
                         std::move(change)};
}

// Class k1 as another office set it: 3 placed, a maximum time of 63.
show::ClassSet class_set(const show::ShowState& state) {
  show::Class cls = state.classes.at("k1");
  show::Class seen = cls;
  cls.options.placed_count = 3;
  cls.options.max_time = dec("63");
  return show::ClassSet{cls, base::Box<show::Class>(seen)};
}

// Rider 1009 as judge E of class k1.
show::Assignment judge_e() {
  show::Assignment judge;
  judge.id = "a-e";
  judge.class_id = "k1";
  judge.person = 1009;
  judge.role = "DRI";
  judge.letter = "E";
  return judge;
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
      {show::ClassRemoved{"k1"}, {}, "class class_removed="},
      // A class's settings by path and value, a judge by letter and name.
      {class_set(state), {}, "class setting[options.max_time]=63 setting[options.placed_count]=3"},
      {show::AssignmentSet{judge_e()}, {}, "judge judge[E]=Rider 1009"},
      // A rider the list brings that the class does not list: a late entry.
      {show::StartsSet{"k1",
                       {{1, 1, 1, std::nullopt}, {2, 2, 2, std::nullopt}, {9, 3, 3, std::nullopt}},
                       std::nullopt,
                       {9},
                       false},
       {},
       "start_list 9 late_entry="},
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

// One change as made is one: a result typed field by field on one computer
// with its values, a horse change without the number nobody gave it, a
// removal of the start lists without its results, a division by the
// sections it makes; two computers' changes stay two.
TEST(SetAside, OneChangeAsMadeIsNamedOnce) {
  const show::ShowState state = small_show();
  show::EntryEdit horse;
  horse.horse = show::HorseOnEntry{2009, std::nullopt, {}};
  show::StartsSet renumber{"k1", state.start_lists.at("k1"), std::nullopt, {2}, false};
  const auto pen = [](const char* value) {
    return show::ResultEdited{"k1", 2, {{"strafpunkte", std::nullopt, dec(value)}}};
  };
  const show::ResultEdited time{"k1", 2, {{"zeit", std::nullopt, dec("60.10")}}};
  // A section of class 1 a division sets up.
  const auto section = [&state](const char* id, const char* number) {
    show::Class cls = state.classes.at("k1");
    cls.id = id;
    cls.number = number;
    return cls;
  };
  const struct {
    std::vector<show::Operation> operations;
    const char* named;
  } cases[] = {
      {{made("B", 10, 0, pen("4")), made("B", 12, 0, time), made("B", 14, 0, pen("0"))},
       "result 2 result=strafpunkte 0, zeit 60.10"},
      {{made("B", 10, 0, show::EntryEdited{2, horse}), made("B", 10, 1, renumber)},
       "entry_edit 2 horse=SPARE"},
      {{made("B", 10, 0, show::ResultRemoved{"k1", 1}), made("B", 10, 1, show::ResultRemoved{"k1", 2}),
        made("B", 10, 2, show::ClassRemoved{"k1"})},
       "class class_removed="},
      {{made("B", 10, 0, show::ClassSet{section("k1a", "1a"), {}}),
        made("B", 10, 1, show::ClassSet{section("k1b", "1b"), {}}),
        made("B", 10, 2, show::ClassRemoved{"k1"})},
       "class sections=1a, 1b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    std::vector<MadeChange> together;
    for (const show::Operation& operation : c.operations) {
      EXPECT_TRUE(made_together(c.operations.front(), operation));
      together.push_back({&operation, std::nullopt});
    }
    EXPECT_EQ(parts_text(set_aside_of(state, together)), c.named);
  }
  EXPECT_FALSE(made_together(made("B", 10, 0, show::EntryEdited{2, horse}),
                             made("C", 10, 0, renumber)));
  EXPECT_FALSE(made_together(made("B", 10, 0, show::EntryEdited{2, horse}),
                             made("B", 11, 0, renumber)));
  EXPECT_FALSE(made_together(made("B", 10, 0, pen("4")), made("C", 12, 0, time)));
  // A removal of the start lists later takes the result away whole.
  EXPECT_FALSE(made_together(made("B", 10, 0, pen("4")),
                             made("B", 20, 0, show::ResultRemoved{"k1", 2})));
}

// A change set aside holds once the show holds what it would have set, or
// what it would have taken away is gone: it was made again.
TEST(SetAside, HoldsOnceMadeAgain) {
  const show::ShowState state = small_show();
  show::ShowState again = state;
  show::EntryEdit not_starting;
  not_starting.status = show::EntryStatus::NotStarting;
  show::EntryEdit starting;
  starting.status = show::EntryStatus::Entered;
  const show::ResultEntered result{"k1", 2, {{"zeit", dec("61.5")}}, {}};
  again.results[{"k1", 2}].values = result.values;
  again.classes.at("k1").options.placed_count = 3;
  again.classes.at("k1").options.max_time = dec("63");
  again.assignments["a-e"] = judge_e();
  again.start_lists.at("k1").push_back({9, 3, 3, std::nullopt});
  show::StartsSet late{"k1", again.start_lists.at("k1"), std::nullopt, {9}, false};
  const struct {
    show::Change change;
    bool before;
    bool after;
  } cases[] = {
      {show::EntryEdited{1, not_starting}, true, true},
      {show::EntryEdited{1, starting}, false, false},
      {result, false, true},
      {class_set(state), false, true},
      {show::AssignmentSet{judge_e()}, false, true},
      {late, false, true},
      {show::ResultRemoved{"k1", 2}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(parts_text(set_aside_of(state, c.change)));
    EXPECT_EQ(set_aside_holds(state, c.change), c.before);
    EXPECT_EQ(set_aside_holds(again, c.change), c.after);
  }
}

}  // namespace
}  // namespace corvano::views::testing
