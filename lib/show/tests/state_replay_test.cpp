/*
 * Replays operation logs through rebuild_show_state and checks what depends on their order: how
 * stamps are sorted, which results a finalisation lets in, and when classes were last touched.
 * Operations that are sure to be refused serve as markers, because the conflicts they leave show
 * the order of the replay. The finalisation tests rest on the ids in based_on: a result stamped
 * before a finalisation counts only if the finalisation lists it. Some tests apply operations one
 * by one with state_apply_operation to look at a single step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::Log;
using testing_support::make_class;
using testing_support::op;

// A change every state refuses, naming itself in the message.
Change refused(const std::string& tag) {
  // No assignment has such an id in these logs, so each operation leaves one conflict reading
  // "unknown assignment" and its tag, and changes nothing a later one depends on.
  return AssignmentLookedUp{tag, std::nullopt};
}

// Gives the replay order only when every operation of the log is refused, since applied ones leave
// no conflict.
std::vector<std::string> conflict_order(const ShowState& state) {
  std::vector<std::string> out;
  for (const Conflict& c : state.conflicts) out.push_back(c.operation);
  return out;
}

TEST(StateReplay, EmptyLogGivesAnEmptyState) {
  ShowState state = rebuild_show_state({});
  EXPECT_FALSE(state.event);
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_FALSE(state.last_stamp);
  EXPECT_TRUE(state.classes.empty());
}

// Operations are ordered by time, then counter, then the bytes of the device name, and those with
// equal stamps keep the order they were given in.
TEST(StateReplay, StampOrderWithDeviceBytesAndStableTies) {
  struct Case {
    const char* name;
    std::vector<Operation> input;
    std::vector<std::string> order;  // operation ids in replay order
  };
  // Replaces the id that op made with a readable one. The change is built from id first, because
  // id is moved away on the next line.
  auto named = [](std::string id, std::uint64_t millis, std::uint32_t counter, std::string device) {
    Operation o = op(device, millis, counter, refused(id));
    o.id = std::move(id);
    return o;
  };
  // In the device case "Z" (0x5A) comes before "a" (0x61), a prefix before the longer name, and
  // the accented letter last. Its first byte is 0xC3, which would sort first if bytes were
  // compared as signed numbers.
  const std::vector<Case> cases = {
      {"millis_first", {named("x", 2, 0, "a"), named("y", 1, 9, "z")}, {"y", "x"}},
      {"then_counter", {named("x", 1, 2, "a"), named("y", 1, 1, "z")}, {"y", "x"}},
      {"then_device_bytes",
       {named("b", 1, 0, "b"), named("ab", 1, 0, "ab"), named("a", 1, 0, "a"),
        named("upper", 1, 0, "Z"), named("accent", 1, 0, "\xC3\xA9")},
       {"upper", "a", "ab", "b", "accent"}},
      {"equal_stamps_keep_input_order",
       {named("first", 1, 0, "d"), named("second", 1, 0, "d"), named("third", 1, 0, "d")},
       {"first", "second", "third"}},
      {"long_list_stays_stable", {}, {}},
  };
  // Taken by copy because the long case, marked by its empty input, gets its operations and
  // expected order filled in here.
  for (Case c : cases) {
    if (c.input.empty()) {
      // Past the short-list sort: 30 operations on 3 stamps, shuffled by
      // stamp but each stamp's operations in input order.
      for (int i = 0; i < 30; ++i) {
        // The stamps run 3, 2, 1, 3, 2, 1 and so on: o0 gets 3, o1 gets 2 and o2 gets 1.
        std::string id = "o" + std::to_string(i);
        c.input.push_back(named(id, static_cast<std::uint64_t>(3 - i % 3), 0, "d"));
      }
      // Builds the expected order without sorting, by going through the stamps from 1 to 3 and
      // collecting each one's ids by rising number: o2, o5 up to o29, then o1 up to o28, then o0
      // up to o27.
      for (int stamp = 1; stamp <= 3; ++stamp) {
        for (int i = 0; i < 30; ++i) {
          if (3 - i % 3 == stamp) c.order.push_back("o" + std::to_string(i));
        }
      }
    }
    ShowState state = rebuild_show_state(c.input);
    EXPECT_EQ(conflict_order(state), c.order) << c.name;
    EXPECT_EQ(state.conflicts.front().message, "unknown assignment " + c.order.front()) << c.name;
  }
}

// A refused result must not count among the class's result operations, nor add a class to the
// touch times, yet the state must remember its stamp as the last one seen.
TEST(StateReplay, RefusedOperationStillMovesLastStamp) {
  ShowState state;
  Operation refusal = op("d", 5, 1, ResultRemoved{"c1", 7});
  ASSERT_FALSE(state_apply_operation(state, op("d", 1, 0, ClassSet{make_class("c1", "12"), {}})));
  ASSERT_FALSE(state_apply_operation(state, op("d", 2, 0, ClassFinalised{"c1", {}})));
  const std::size_t touched = state.class_changed_at.size();
  EXPECT_EQ(state_apply_operation(state, refusal), std::optional<std::string>("class 12 is final"));
  EXPECT_EQ(state.last_stamp, refusal.stamp);
  ASSERT_EQ(state.conflicts.size(), 1u);
  EXPECT_EQ(state.conflicts[0].operation, refusal.id);
  EXPECT_EQ(state.conflicts[0].message, "class 12 is final");
  EXPECT_FALSE(state.class_result_operations.contains("c1"));
  EXPECT_EQ(state.class_changed_at.size(), touched);
}

// finalised_at and lists_result run in parallel, one element for each finalisation, and each inner
// list needs at least one value, as the test reads its first. late_record tells whether a
// BeforeFinalised record is expected.
struct FinalisationCase {
  const char* name;
  std::vector<std::uint64_t> finalised_at;      // millis of the ClassFinalised operations
  std::vector<std::vector<bool>> lists_result;  // per finalisation: its based_on names the result
  std::uint64_t result_at;                      // millis of the result operation
  std::string message;                          // empty: applied
  bool late_record;
};

class ReplayFinalisations : public ::testing::TestWithParam<FinalisationCase> {};

// Puts one result at a chosen time around one or two finalisations and checks whether it is
// applied, refused as late or refused because the class is already final.
TEST_P(ReplayFinalisations, ResultsAroundAFinalisation) {
  const FinalisationCase& c = GetParam();
  std::vector<Operation> ops;
  ops.push_back(op("d", 1, 0, ClassSet{make_class("c1", "12"), {}}));
  Operation result = op("e", c.result_at, 0, ResultEntered{"c1", 7, {{"zeit", Decimal(61)}}, {}});
  ops.push_back(result);
  for (std::size_t i = 0; i < c.finalised_at.size(); ++i) {
    // The id "other" belongs to no operation in the log, so a finalisation may list ids the replay
    // does not know.
    std::vector<std::string> based_on{"other"};
    if (c.lists_result[i][0]) based_on.push_back(result.id);
    ops.push_back(op("d", c.finalised_at[i], 0, ClassFinalised{"c1", based_on}));
  }
  // The result always stands before the finalisations in the list, even where its stamp is later,
  // so the outcome depends on the replay sorting by stamp.
  ShowState state = rebuild_show_state(ops);
  const bool applied = c.message.empty();
  EXPECT_EQ(state.results.contains(ResultKey{"c1", 7}), applied);
  EXPECT_EQ(state.class_result_operations["c1"].contains(result.id), applied);
  if (applied) {
    EXPECT_TRUE(state.conflicts.empty());
  } else {
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].message, c.message);
  }
  if (c.late_record) {
    ASSERT_EQ(state.conflict_records.size(), 1u);
    const ConflictRecord& r = state.conflict_records[0];
    EXPECT_EQ(r.id, result.id + "#0");
    EXPECT_EQ(r.kind, ConflictKind::BeforeFinalised);
    EXPECT_EQ(r.class_id, "c1");
    EXPECT_EQ(r.message, "made before the class was finalised, but not known to the finalisation");
    // No single operation is blamed for a late change, so other stays empty, unlike in the record
    // of a class taken away.
    EXPECT_FALSE(r.other);
    EXPECT_TRUE(r.items.empty());
    EXPECT_TRUE(r.detail.is_null());
  } else if (c.message == "class 12 is final") {
    // Come while the class was final: kept out, naming the rider, for its card.
    ASSERT_EQ(state.conflict_records.size(), 1u);
    EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
    EXPECT_EQ(state.conflict_records[0].items, std::vector<std::string>{"7"});
  } else {
    EXPECT_TRUE(state.conflict_records.empty());
  }
  EXPECT_EQ(state.classes["c1"].status, ClassStatus::Final);
  // Every finalisation is kept, also a second one that meets a class already final, and it causes
  // no conflict.
  EXPECT_EQ(state.finalisations.size(), c.finalised_at.size());
}

// The first finalisation after the result decides. With finalisations at 10 and 20 and a result at
// 5, the one at 10 settles it either way, whatever the one at 20 lists. A result at 15 comes when
// the class is already final, so being listed at 20 does not help it, just as being listed at 10
// does not help a result at 11.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayFinalisations,
    ::testing::Values(
        FinalisationCase{"listed", {10}, {{true}}, 5, "", false},
        FinalisationCase{"not_listed", {10}, {{false}}, 5, "late change for final class 12", true},
        FinalisationCase{"after_the_finalisation", {10}, {{true}}, 11, "class 12 is final", false},
        FinalisationCase{"earlier_of_two_decides_against",
                         {10, 20},
                         {{false}, {true}},
                         5,
                         "late change for final class 12",
                         true},
        FinalisationCase{"earlier_of_two_decides_for", {10, 20}, {{true}, {false}}, 5, "", false},
        FinalisationCase{
            "between_two", {10, 20}, {{false}, {true}}, 15, "class 12 is final", false}),
    [](const ::testing::TestParamInfo<FinalisationCase>& info) {
      return std::string(info.param.name);
    });

TEST(StateReplay, FinalisationsPutInWithoutTheirIndexStillCount) {
  ShowState state;
  // Pushed straight into the vector and not through set_finalisations. It lies at 10 and knows
  // only "d:3:0", so the removal at 3 passes and the one at 4 is late. The class was never set, so
  // the message falls back on its id.
  state.finalisations.push_back(Finalisation{"c1", Stamp{10, 0, "d"}, {"d:3:0"}});
  EXPECT_FALSE(state_apply_operation(state, op("d", 3, 0, ResultRemoved{"c1", 7})));
  EXPECT_EQ(state_apply_operation(state, op("d", 4, 0, ResultRemoved{"c1", 7})),
            std::optional<std::string>("late change for final class c1"));
  // Emptying the list must also drop whatever was worked out from it, or the removal at 5 would
  // still be refused as late.
  set_finalisations(state, {});
  EXPECT_FALSE(state_apply_operation(state, op("d", 5, 0, ResultRemoved{"c1", 7})));
}

TEST(StateReplay, AFinalisationKeepsItsIdsInTextOrderEachOnce) {
  // Ids past the short-string room, ids that are prefixes of others, and
  // the empty id, in and out of order, some given twice.
  const std::string a = "desktop-a:1714587396452:0";
  const std::string b = "desktop-a:1714587396452:1";
  const std::string c = "desktop-b:1714587396453:0";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {a},
      {a, b, c},
      {c, b, a},
      {b, a, b, c, a},
      {"d", "d:1", "", "d:10", "d:1"},
      {"x", "x", "x"},
  };
  for (const std::vector<std::string>& ids : cases) {
    // The expected set is worked out independently, by sorting and dropping repeats: "d", "d:1",
    // "", "d:10", "d:1" becomes "", "d", "d:1", "d:10".
    std::vector<std::string> expected = ids;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    const SortedIds set = based_on_ids(ids);
    std::vector<std::string> read;
    for (std::size_t i = 0; i < set.size(); ++i) read.emplace_back(set[i]);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(set.empty(), expected.empty());
    // The set read back makes the same set, and one id more another.
    EXPECT_EQ(based_on_ids(read), set);
    std::vector<std::string> more = ids;
    more.push_back(a + "x");
    EXPECT_NE(based_on_ids(more), set);
    const Finalisation finalisation{"c1", Stamp{10, 0, "d"}, set};
    for (const std::string& id : ids) EXPECT_TRUE(finalisation.knows(id)) << id;
    // Near misses that no case contains: an id with one character more, the same id without its
    // last character, "d:" which would fall between "d" and "d:1", and "y" past the end of every
    // list.
    for (const std::string& id : {a + "x", a.substr(0, 24), std::string("d:"), std::string("y")}) {
      EXPECT_FALSE(finalisation.knows(id)) << id;
    }
  }
}

// The rank at stamp 1 is already refused because of the finalisation at stamp 2, so the replay has
// to know all finalisations before it applies the first operation. That holds even though this
// finalisation is itself refused later.
TEST(StateReplay, LateChangeForAClassTheShowLacksNamesTheId) {
  ShowState state =
      rebuild_show_state({op("d", 1, 0, RankSet{"gone", Competitor{Competitor::Entry{3}}, 1, ""}),
                          op("d", 2, 0, ClassFinalised{"gone", {}})});
  ASSERT_EQ(state.conflicts.size(), 2u);
  EXPECT_EQ(state.conflicts[0].message, "late change for final class gone");
  EXPECT_EQ(state.conflicts[1].message, "unknown class gone");
  // The refused finalisation still stands among the finalisations.
  EXPECT_EQ(state.finalisations.size(), 1u);
}

// Only the start list and the result of c1 are listed, in log order. Setting the class is not
// among them, nor is the result of c2, and an unknown class gives an empty list and no error.
TEST(StateReplay, FinalisationChangeListsTheAcceptedOperations) {
  Log log;
  std::vector<Operation> ops{log.next(ClassSet{make_class("c1", "12"), {}}),
                             log.next(StartsSet{"c1", {}, std::nullopt, {}, false}),
                             log.next(ResultEntered{"c1", 7, {}, {}}),
                             log.next(ResultEntered{"c2", 7, {}, {}})};
  ShowState state = rebuild_show_state(ops);
  Change change = finalisation_change(state, "c1");
  const auto& finalised = std::get<ClassFinalised>(change);
  EXPECT_EQ(finalised.class_id, "c1");
  EXPECT_EQ(finalised.based_on, (std::vector<std::string>{ops[1].id, ops[2].id}));
  EXPECT_TRUE(std::get<ClassFinalised>(finalisation_change(state, "c9")).based_on.empty());
}

// The penalty at 30 on the phase p1 also touches its class c1, which the judge had moved only to
// 25. The start list at 40 leaves c1 at 30 but moves its published class 4 to 40. Published class
// 5 stays at 20, as the penalty does not touch it.
TEST(StateReplay, TouchTimesKeepTheLatestMillis) {
  Class phase = make_class("p1", "12/1", 5);
  phase.phase = Phase{"c1", PhaseKind::Dressage};
  Assignment judge;
  judge.id = "a1";
  judge.class_id = "c1";
  std::vector<Operation> ops{
      op("d", 10, 0, ClassSet{make_class("c1", "12", 4), {}}),
      op("d", 20, 0, ClassSet{phase, {}}),
      op("d", 30, 0, JuryPenaltySet{"p1", 7, Decimal(2)}),
      op("d", 25, 0, AssignmentSet{judge}),
      op("d", 40, 0, StartsSet{"c1", {}, std::nullopt, {}, false}),
  };
  ShowState state = rebuild_show_state(ops);
  EXPECT_EQ(state.class_changed_at, (std::map<std::string, std::uint64_t>{{"c1", 30}, {"p1", 30}}));
  EXPECT_EQ(state.published_changed_at, (std::map<std::uint64_t, std::uint64_t>{{4, 40}, {5, 20}}));
}

TEST(StateReplay, EntryChangesTouchTheClassesWithItsResults) {
  ShowState state;
  testing_support::apply_all(
      state,
      {op("d", 1, 0, StartsSet{"c1", {testing_support::start(7, 1)}, std::nullopt, {}, false}),
       op("d", 2, 0, StartsSet{"c2", {testing_support::start(7, 1)}, std::nullopt, {}, false}),
       op("d", 3, 0, ResultEntered{"c1", 7, {}, {}})});
  // Cleared so that only what the entry touches is left. Entry 7 starts in both classes but has a
  // result in c1 alone, so c2 must not appear.
  state.class_changed_at.clear();
  ASSERT_FALSE(
      state_apply_operation(state, op("d", 9, 0, EntryAdded{testing_support::make_entry(7, 3)})));
  EXPECT_EQ(state.class_changed_at, (std::map<std::string, std::uint64_t>{{"c1", 9}}));
  // Published class 3 comes from the entry itself. The earlier operations named classes the show
  // does not hold, so they touched no published class.
  EXPECT_EQ(state.published_changed_at, (std::map<std::uint64_t, std::uint64_t>{{3, 9}}));
}

}  // namespace
}  // namespace corvano::show
