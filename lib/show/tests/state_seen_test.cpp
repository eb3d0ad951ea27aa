/*
 * Checks how fill_seen_values notes in each change what its author had before it, and how a phase
 * takes its status from its parent class. The filling walks the changes in order over a view that
 * begins as the stored state: each change sees the effect of those before it in the same vector,
 * and the state itself stays unchanged. A seen value that is already given is kept. The last test
 * applies operations and reads the status through effective_class_status and class_is_final.
 */
#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::make_class;
using testing_support::op;
using testing_support::start;
using Starts = std::vector<Start>;

std::vector<std::uint64_t> entries(const std::optional<Starts>& starts) {
  // The value() below throws on a seen list that was not filled, so a forgotten fill fails the
  // test instead of passing for an empty list.
  std::vector<std::uint64_t> out;
  for (const Start& s : starts.value()) out.push_back(s.entry);
  return out;
}

ShowState stored() {
  ShowState state;
  testing_support::apply_all(
      state,
      {op("a", 1, 0, ClassSet{make_class("c1", "12"), {}}),
       op("a", 2, 0, StartsSet{"c1", {start(1, 1, 5), start(2, 2)}, std::nullopt, {}, false})});
  return state;
}

StartsSet starts_of(const std::string& class_id, Starts starts) {
  // Seen is left unset, which is what tells fill_seen_values to fill it.
  return StartsSet{class_id, std::move(starts), std::nullopt, {}, false};
}

TEST(StateFillSeen, ClassesAndStartListsAsTheyStood) {
  ShowState state = stored();
  Class renamed = make_class("c1", "12");
  renamed.name = "Renamed";
  // The state knows c1 but not c9. Both classes are set and listed within the batch, and c1 twice,
  // so that the second change must see the first: the list {2} is seen by the change that sets
  // {3}.
  std::vector<Change> changes{ClassSet{make_class("c9", "99"), {}},
                              starts_of("c9", {start(4, 1)}),
                              ClassSet{renamed, {}},
                              ClassSet{make_class("c1", "12b"), {}},
                              starts_of("c1", {start(2, 1)}),
                              starts_of("c1", {start(3, 1)})};
  fill_seen_values(state, changes);
  // An unknown class is seen as nothing, but its start list as a list that is there and empty. The
  // two must not be mixed up.
  EXPECT_FALSE(std::get<ClassSet>(changes[0]).seen);
  ASSERT_TRUE(std::get<StartsSet>(changes[1]).seen);
  EXPECT_TRUE(std::get<StartsSet>(changes[1]).seen->empty());
  EXPECT_EQ(std::get<ClassSet>(changes[2]).seen.value()->name, "");
  EXPECT_EQ(std::get<ClassSet>(changes[3]).seen.value()->name, "Renamed");
  const auto& first = std::get<StartsSet>(changes[4]);
  EXPECT_EQ(entries(first.seen), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(first.seen->at(0).start_number, std::optional<std::uint32_t>(5));
  EXPECT_EQ(entries(std::get<StartsSet>(changes[5]).seen), std::vector<std::uint64_t>{2});
  EXPECT_TRUE(state.classes.at("c1").name.empty());  // the state is left alone
}

TEST(StateFillSeen, RemovalsAndWhatIsAlreadyFilled) {
  ShowState state = stored();
  // Removing entry 1 takes it out of the stored list {1, 2}, so the next change sees {2}. Removing
  // c1 drops the class and its list from the view; setting the class again does not bring the list
  // back, hence the empty one seen at the end.
  std::vector<Change> changes{EntryRemoved{1}, starts_of("c1", {start(2, 1)}), ClassRemoved{"c1"},
                              ClassSet{make_class("c1", "12"), {}}, starts_of("c1", {})};
  fill_seen_values(state, changes);
  EXPECT_EQ(entries(std::get<StartsSet>(changes[1]).seen), std::vector<std::uint64_t>{2});
  EXPECT_FALSE(std::get<ClassSet>(changes[3]).seen);
  ASSERT_TRUE(std::get<StartsSet>(changes[4]).seen);
  EXPECT_TRUE(std::get<StartsSet>(changes[4]).seen->empty());

  StartsSet given = starts_of("c1", {start(7, 1)});
  // The list given as seen, {8}, differs from the stored one and must survive. The view still
  // takes on the new list {7}, from which the next removal takes 7.
  given.seen = Starts{start(8, 1)};
  std::vector<Change> more{given, EntryRemoved{7}, starts_of("c1", {})};
  fill_seen_values(state, more);
  EXPECT_EQ(entries(std::get<StartsSet>(more[0]).seen), std::vector<std::uint64_t>{8});
  EXPECT_TRUE(std::get<StartsSet>(more[2]).seen->empty());  // 7 went from the view too
}

TEST(ClassStatusOfPhases, ParentFinalMakesThePhaseFinal) {
  ShowState state;
  Class phase = make_class("p1", "12/1");
  // The phase names its parent by id. The second phase names a class that does not exist and must
  // fall back on its own status.
  phase.phase = Phase{"c1", PhaseKind::Cross};
  Class orphan = make_class("p2", "12/2");
  orphan.phase = Phase{"gone", PhaseKind::Cross};
  testing_support::apply_all(
      state,
      {op("a", 1, 0, ClassSet{make_class("c1", "12"), {}}), op("a", 2, 0, ClassSet{phase, {}}),
       op("a", 3, 0, ClassSet{orphan, {}}), op("a", 4, 0, ClassFinalised{"c1", {}})});
  EXPECT_EQ(effective_class_status(state, state.classes.at("p1")), ClassStatus::Final);
  EXPECT_EQ(effective_class_status(state, state.classes.at("p2")), ClassStatus::Planned);
  EXPECT_TRUE(class_is_final(state.classes, "p1"));
  EXPECT_FALSE(class_is_final(state.classes, "gone"));
  // Reopening the parent is enough to free the phase: its final status was read from c1 and not
  // stored in p1.
  testing_support::apply_all(state, {op("a", 5, 0, ClassReopened{"c1", ""})});
  EXPECT_EQ(effective_class_status(state, state.classes.at("p1")), ClassStatus::Planned);
  EXPECT_EQ(class_label(state.classes, "p1"), "12/1");
  // A class that is not known is labelled by its id.
  EXPECT_EQ(class_label(state.classes, "gone"), "gone");
}

}  // namespace
}  // namespace corvano::show
