// The kept show view against the view built afresh: after every change it
// is noted and the state takes, its text is the text of `build_show_view`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state_trial.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/show_view.hpp"
#include "corvano/views/show_view_kept.hpp"

namespace corvano::views {
namespace {

std::string fresh_text(const show::ShowState& state) {
  return base::json::to_value_text(build_show_view(state, "s"));
}

// Offers the changes as one command, noted first, stamped after everything
// the state holds.
void offer(show::ShowState& state, KeptShowView& kept, std::vector<show::Change> changes) {
  kept.note(state, changes);
  std::uint64_t millis = state.last_stamp ? state.last_stamp->millis + 1 : 1;
  for (show::Change& change : changes) {
    show::Operation operation{"t:" + std::to_string(millis), show::Stamp{millis, 0, "t"}, "test",
                              std::move(change)};
    ++millis;
    show::state_append_operation(state, std::move(operation));
  }
}

// A synthetic show of six classes with its kept view, every class reopened
// (the synthetic show finalises them).
struct ReopenedShow {
  show::ShowState state = show::rebuild_show_state(
      show::synthetic_show({.entries = 60, .classes = 6, .operations = 1500, .seed = 5}));
  KeptShowView kept{state, "s"};

  ReopenedShow() {
    std::vector<show::Change> reopened;
    for (const auto& [id, cls] : state.classes)
      reopened.push_back(show::ClassReopened{id, "again"});
    check("every class reopened", reopened);
  }
  // Offers the changes, then compares the kept text with the fresh one.
  void check(const char* what, std::vector<show::Change> changes) {
    offer(state, kept, std::move(changes));
    EXPECT_EQ(kept.text(state), fresh_text(state)) << what;
  }
};

// The synthetic show taken operation by operation, in commands of one to
// four operations, and replayed whole where an append can't decide alone
// (a finalisation that leaves operations of its class out).
TEST(ViewsShowViewKept, FollowsEverySyntheticOperation) {
  for (const std::uint64_t seed : {1u, 5u}) {
    const std::vector<show::Operation> log =
        show::synthetic_show({.entries = 60, .classes = 6, .operations = 1500, .seed = seed});
    show::ShowState state;
    KeptShowView kept(state, "s");
    ASSERT_EQ(kept.text(state), fresh_text(state));
    std::vector<show::Operation> taken;
    std::size_t at = 0;
    while (at < log.size()) {
      const std::size_t command = std::min<std::size_t>(1 + at % 4, log.size() - at);
      std::vector<show::Change> changes;
      for (std::size_t i = at; i < at + command; ++i) changes.push_back(log[i].change);
      kept.note(state, changes);
      bool replay = false;
      for (std::size_t i = at; i < at + command; ++i) {
        taken.push_back(log[i]);
        replay =
            show::state_append_operation(state, show::Operation(log[i])).needs_replay || replay;
      }
      if (replay) state = show::rebuild_show_state(taken);
      at += command;
      ASSERT_EQ(kept.text(state), fresh_text(state))
          << "seed " << seed << ", after operation " << at;
    }
  }
}

// The kinds the synthetic show does not make, each as a command of its own
// on the synthetic show's state.
TEST(ViewsShowViewKept, FollowsEveryKindOfChange) {
  ReopenedShow show;
  show::ShowState& state = show.state;
  const auto first_entry = [&](const std::string& class_id) {
    return state.start_lists.at(class_id).front().entry;
  };
  const auto class_of = [&](const std::string& id) { return state.classes.at(id); };
  const auto check = [&](const char* what, std::vector<show::Change> changes) {
    show.check(what, std::move(changes));
  };

  // A class divided, its second part moved to another published class (the
  // first part's entries on the second part's list are unplaced again), a
  // phase of a class set up from a published class of its own, finalised
  // with its parent and reopened.
  show::Class divided = class_of("class-4");
  divided.id = "class-4b";
  divided.number = "4b";
  check("class divided", {show::ClassSet{divided, std::nullopt}});
  check("start list of the divided class",
        {show::StartsSet{
            "class-4b", {state.start_lists.at("class-4").front()}, std::nullopt, {}, false}});
  check("start list of the first part",
        {show::StartsSet{
            "class-4",
            {state.start_lists.at("class-4").begin() + 1, state.start_lists.at("class-4").end()},
            std::nullopt,
            {},
            false}});
  divided.published = class_of("class-3").published;
  check("class moved to another published class", {show::ClassSet{divided, std::nullopt}});
  show::Class phase = class_of("class-5");
  phase.id = "class-5p";
  phase.number = "5p";
  phase.published = 0;
  phase.phase = show::Phase{"class-5", show::PhaseKind::Jumping};
  check("phase added", {show::ClassSet{phase, std::nullopt}});
  check("parent finalised", {show::ClassFinalised{"class-5", {}}});
  check("parent reopened", {show::ClassReopened{"class-5", "again"}});
  check("penalty in the phase",
        {show::JuryPenaltySet{"class-5p", first_entry("class-5"), show::Decimal(2)}});
  // An entry put on a second list, then not starting: both classes count it.
  std::vector<show::Start> longer = state.start_lists.at("class-1");
  show::Start second = state.start_lists.at("class-2").back();
  second.order = static_cast<std::uint32_t>(longer.size() + 1);
  longer.push_back(second);
  check("an entry put on a second list",
        {show::StartsSet{"class-1", longer, std::nullopt, {}, false}});
  check(
      "that entry not starting",
      {show::EntryEdited{second.entry, show::EntryEdit{.status = show::EntryStatus::NotStarting}}});
  // Entries added, not starting, moved, removed.
  show::Entry added = state.entries.at(first_entry("class-1"));
  added.id = 999001;
  added.rider = 424242;
  added.status = show::EntryStatus::Entered;
  added.waiting_list = false;
  check("entry added", {show::EntryAdded{added}});
  show::Entry delivered = added;
  delivered.id = 999002;
  delivered.published = class_of("class-6").published;
  delivered.horse.reset();
  check("entry delivered", {show::EntryDelivered{delivered}});
  check("entry removed", {show::EntryRemoved{first_entry("class-1")}});
  check("entry removed that is on no list", {show::EntryRemoved{999001}});
  // Sendings, the published class's text, a team taken away, a class
  // taken away with its list.
  check("results sent", {show::Uploaded{show::Upload{show::Upload::Results{"class-1"}}}});
  const std::uint64_t published = class_of("class-1").published;
  check("start lists sent", {show::Uploaded{show::Upload{show::Upload::StartLists{published}}}});
  check("start lists withdrawn",
        {show::Uploaded{show::Upload{show::Upload::StartListsWithdrawn{published}}}});
  check("category text", {show::PublishedClassEdited{published, std::string("Neu"), std::nullopt}});
  check("several at once",
        {show::EntryRemoved{first_entry("class-3")},
         show::StartsSet{"class-4b", {}, std::nullopt, {}, false}, show::ClassRemoved{"class-4b"}});
  for (const auto& [id, team] : state.teams) {
    check("team taken away", {show::TeamRemoved{id}});
    break;
  }
  check("event numbers", {show::EventNumbersSet{true, true}});
}

// The days keep their order across edits that leave the classes where they
// are and follow those that move a class: to another day, before another by
// its position or number, or among classes that sort equal.
TEST(ViewsShowViewKept, FollowsClassesMovedInTheDays) {
  show::ShowState state = show::rebuild_show_state(
      show::synthetic_show({.entries = 90, .classes = 9, .operations = 1500, .seed = 3}));
  KeptShowView kept(state, "s");
  ASSERT_EQ(kept.text(state), fresh_text(state));
  const auto set = [&](const char* what, const std::string& id, auto&& edit) {
    show::Class cls = state.classes.at(id);
    edit(cls);
    offer(state, kept, {show::ClassSet{cls, std::nullopt}});
    EXPECT_EQ(kept.text(state), fresh_text(state)) << what;
  };
  set("time", "class-2", [](show::Class& cls) { cls.time_text = "07:15"; });
  set("later day", "class-2", [](show::Class& cls) { cls.date = "2024-05-09"; });
  set("earlier day", "class-8", [](show::Class& cls) { cls.date = "2024-04-30"; });
  set("position first", "class-5", [](show::Class& cls) { cls.position = 1; });
  set("position after", "class-3", [](show::Class& cls) { cls.position = 2; });
  set("position taken away", "class-5", [](show::Class& cls) { cls.position.reset(); });
  set("number first", "class-9", [](show::Class& cls) { cls.number = "0"; });
  set("number without digits", "class-4", [](show::Class& cls) { cls.number = "A"; });
  set("the same as another", "class-6", [](show::Class& cls) { cls.number = "A"; });
  set("back among the others", "class-4", [](show::Class& cls) { cls.number = "4"; });
  // Dates that leave the order as it is but make a day of their own.
  set("a later day, still the last", "class-2", [](show::Class& cls) { cls.date = "2024-05-10"; });
  const std::vector<Day> days = build_show_view(state, "s").days;
  ASSERT_FALSE(days.empty());
  set("the last class of its day on a day between", days.front().classes.back().id,
      [](show::Class& cls) { cls.date = "2024-05-05"; });
  offer(state, kept, {show::ClassRemoved{"class-7"}});
  EXPECT_EQ(kept.text(state), fresh_text(state)) << "class taken away";
}

// The published classes not set up follow the classes set up from them,
// their entries and their own records.
TEST(ViewsShowViewKept, FollowsThePublishedClassesNotSetUp) {
  ReopenedShow show;
  show::ShowState& state = show.state;
  const auto check = [&](const char* what, std::vector<show::Change> changes) {
    show.check(what, std::move(changes));
  };
  const show::Class sixth = state.classes.at("class-6");
  const show::Class fourth = state.classes.at("class-4");
  show::Class moved = sixth;
  moved.published = state.classes.at("class-5").published;
  check("its only class set up from another", {show::ClassSet{moved, std::nullopt}});
  ASSERT_EQ(build_show_view(state, "s").not_set_up.size(), 1u);
  show::Entry added = state.entries.begin()->second;
  added.id = 999001;
  added.published = sixth.published;
  check("an entry of the published class not set up", {show::EntryAdded{added}});
  check("its category text",
        {show::PublishedClassEdited{sixth.published, std::string("Neu"), std::nullopt}});
  check("the entry taken away", {show::EntryRemoved{999001}});
  moved = fourth;
  moved.published = sixth.published;
  check("another class set up from it instead of its own", {show::ClassSet{moved, std::nullopt}});
  check("both back where they were",
        {show::ClassSet{sixth, std::nullopt}, show::ClassSet{fourth, std::nullopt}});
  EXPECT_TRUE(build_show_view(state, "s").not_set_up.empty());
}

}  // namespace
}  // namespace corvano::views
