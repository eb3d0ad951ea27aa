/*
 * Tests the three-way merge of a class: the state the author saw, the current state and the
 * incoming change give a merged class, the fields written and the fields in conflict. Most tests
 * vary one base class and call merge_class_three_way, while the last calls merge_json_three_way on
 * small objects. The first goes through rebuild_show_state, where a failed merge shows up as a
 * conflict record. In a conflict the incoming value wins and the report keeps the current value it
 * replaced.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "corvano/show/merge.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {
namespace {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

// Tests copy this class for each side, so their own assignments are the only differences the merge
// can see. Logo, sponsor and teams are filled so that there is something to remove or reorder.
Class base_class() {
  Class c;
  c.id = "c1";
  c.published = 77;
  c.number = "12";
  c.name = "Prix";
  c.date = "2024-05-01";
  c.scoring_table = 3;
  c.time_text = "10:00";
  c.sponsor = "Bakery";
  c.logo = Json("logo-a");
  c.teams = {"a", "b"};
  return c;
}

// A logo nested deeper than any reader takes: a class held in memory can
// carry one, and the merged object then doesn't read back.
Json deep_logo() {
  Json logo = "core";
  // Each pass wraps the value in one more array, ending 130 levels deep. The first test relies on
  // this depth to hit the recursion limit when the merged class is read back.
  for (int i = 0; i < 130; ++i) logo = Json::array({std::move(logo)});
  return logo;
}

TEST(MergeClass, AReadBackThatFailsIsReportedWhereTheMergeReportsItsConflicts) {
  Class other = base_class();
  other.sponsor = "Mill";  // changed on another device, lost by the fallback
  Class mine = base_class();
  mine.logo = deep_logo();
  ClassSet set{mine, base_class()};
  // The second value of a ClassSet is the state its author saw. The third operation saw only the
  // base class although the second had already changed the sponsor, so it has to be merged.
  const ShowState state = rebuild_show_state({
      Operation{"a", Stamp{1, 0, "d"}, "anna", ClassSet{base_class(), std::nullopt}},
      Operation{"b", Stamp{2, 0, "e"}, "ben", ClassSet{other, base_class()}},
      Operation{"c", Stamp{3, 0, "d"}, "anna", set},
  });
  ASSERT_EQ(state.conflict_records.size(), 1u);
  const ConflictRecord& record = state.conflict_records[0];
  EXPECT_EQ(record.operation, "c");
  EXPECT_EQ(record.kind, ConflictKind::ClassFields);
  EXPECT_EQ(record.message,
            "class 12: the merged class could not be read back (recursion limit exceeded); the "
            "version of this change was kept");
  // The kept version replaces the current class whole, so both fields in which the two differ are
  // listed: logo, which this change set, and sponsor, where it still carries the base value. The
  // detail holds what was lost, "logo-a" and "Mill".
  EXPECT_EQ(record.items, (Names{"logo", "sponsor"}));
  EXPECT_EQ(record.detail, (Json{{"logo", "logo-a"}, {"sponsor", "Mill"}}));
  EXPECT_EQ(record.other, "b");
  EXPECT_EQ(state.classes.at("c1").sponsor, "Bakery");
}

TEST(MergeClass, EachSideKeepsWhatOnlyItChanged) {
  Class seen = base_class();
  Class current = seen;
  current.scoring_table = 4;
  Class incoming = seen;
  incoming.time_text = "11:00";
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  EXPECT_EQ(m.merged.scoring_table, std::optional<std::uint32_t>(4));
  EXPECT_EQ(m.merged.time_text, "11:00");
  // Only the author's own changes count as written. The scoring table 4 from the current side is
  // kept without being listed.
  EXPECT_EQ(m.written_fields, Names{"time_text"});
  EXPECT_TRUE(m.conflicting_fields.empty());
}

TEST(MergeClass, BothChangedTheName) {
  Class seen = base_class();
  Class current = seen;
  current.name = "Grand Prix";
  Class incoming = seen;
  incoming.name = "Small Prix";
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  EXPECT_EQ(m.merged.name, "Small Prix");
  EXPECT_EQ(m.written_fields, Names{"name"});
  ASSERT_EQ(m.conflicting_fields.size(), 1u);
  EXPECT_EQ(m.conflicting_fields[0].first, "name");
  EXPECT_EQ(m.conflicting_fields[0].second, Json("Grand Prix"));

  // Both sides now give the same name. It still counts as written by the author, but no value is
  // lost, so there is no conflict.
  incoming.name = "Grand Prix";
  m = merge_class_three_way(seen, current, incoming);
  EXPECT_EQ(m.written_fields, Names{"name"});
  EXPECT_TRUE(m.conflicting_fields.empty());
}

TEST(MergeClass, OptionsMergeOneLevelDown) {
  Class seen = base_class();
  Class current = seen;
  current.options.placed_count = 5;
  Class incoming = seen;
  incoming.options.max_time = Decimal(90);
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  // Options are compared key by key, and a key is reported with a dotted path. Taken as one value,
  // the incoming options would wipe out the placed_count of 5.
  EXPECT_EQ(m.merged.options.placed_count, std::optional<std::uint32_t>(5));
  EXPECT_EQ(m.merged.options.max_time, std::optional<Decimal>(Decimal(90)));
  EXPECT_EQ(m.written_fields, Names{"options.max_time"});
  EXPECT_TRUE(m.conflicting_fields.empty());
}

TEST(MergeClass, RemovalsAgainstChanges) {
  Class seen = base_class();
  Class current = seen;
  current.logo = Json("logo-b");
  current.sponsor = "";
  Class incoming = seen;
  // Removing a value is a change like any other: the cleared logo beats "logo-b", which is then
  // reported. The sponsor shows the reverse, cleared on the current side and set by the author.
  incoming.logo.reset();
  incoming.sponsor = "Mill";
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  EXPECT_FALSE(m.merged.logo.has_value());
  EXPECT_EQ(m.merged.sponsor, "Mill");
  // Field order is the key order; the values are the current class's.
  ASSERT_EQ(m.conflicting_fields.size(), 2u);
  EXPECT_EQ(m.conflicting_fields[0].first, "logo");
  EXPECT_EQ(m.conflicting_fields[0].second, Json("logo-b"));
  EXPECT_EQ(m.conflicting_fields[1].first, "sponsor");
}

TEST(MergeClass, IdAndStatusStayTheCurrentOnes) {
  Class seen = base_class();
  Class current = seen;
  current.status = ClassStatus::Running;
  Class incoming = seen;
  // Id and status differ on purpose: neither may reach the merged class or be listed as written.
  incoming.id = "other";
  incoming.status = ClassStatus::Final;
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  EXPECT_EQ(m.merged.id, "c1");
  EXPECT_EQ(m.merged.status, ClassStatus::Running);
  EXPECT_TRUE(m.written_fields.empty());
}

// One row of the teams table. The two flags are separate because a reorder by the author is
// written even where the other side's change does not clash with it.
struct TeamsCase {
  const char* name;
  Names seen, current, incoming, merged;
  bool written;
  bool conflict;
};

class MergeClassTeams : public ::testing::TestWithParam<TeamsCase> {};

TEST_P(MergeClassTeams, TeamsMergeAsASequence) {
  const TeamsCase& c = GetParam();
  Class seen = base_class();
  // The seen list goes in before the copies are made, so teams is the only field in which the
  // three classes can differ.
  seen.teams = c.seen;
  Class current = seen;
  current.teams = c.current;
  Class incoming = seen;
  incoming.teams = c.incoming;
  ClassMerge m = merge_class_three_way(seen, current, incoming);
  EXPECT_EQ(m.merged.teams, c.merged);
  EXPECT_EQ(m.written_fields, c.written ? Names{"teams"} : Names{});
  if (c.conflict) {
    ASSERT_EQ(m.conflicting_fields.size(), 1u);
    EXPECT_EQ(m.conflicting_fields[0].first, "teams");
    // The report carries the whole current list, not just the team that moved.
    EXPECT_EQ(m.conflicting_fields[0].second, Json(c.current));
  } else {
    EXPECT_TRUE(m.conflicting_fields.empty());
  }
}

// In the first row the author puts b before a while the other side adds c behind b. The new team
// stays behind its neighbour, giving b, c, a without a conflict. When both sides move teams, the
// author's sequence stands and the current one is reported. An author who moved nothing leaves the
// current list as it is.
INSTANTIATE_TEST_SUITE_P(Table, MergeClassTeams,
                         ::testing::Values(TeamsCase{"reordered_while_added_elsewhere",
                                                     {"a", "b"},
                                                     {"a", "b", "c"},
                                                     {"b", "a"},
                                                     {"b", "c", "a"},
                                                     true,
                                                     false},
                                           TeamsCase{"moved_on_both_sides",
                                                     {"a", "b", "c"},
                                                     {"b", "c", "a"},
                                                     {"b", "a", "c"},
                                                     {"b", "a", "c"},
                                                     true,
                                                     true},
                                           TeamsCase{"unchanged_by_the_author",
                                                     {"a", "b"},
                                                     {"b", "a", "c"},
                                                     {"a", "b"},
                                                     {"b", "a", "c"},
                                                     false,
                                                     false}),
                         [](const ::testing::TestParamInfo<TeamsCase>& info) {
                           // GoogleTest builds the test name from this, so names must be unique
                           // within the table and free of blanks and hyphens.
                           return std::string(info.param.name);
                         });

TEST(MergeJson, ConflictRulesOfALeaf) {
  struct Case {
    Json seen, current, incoming;
    Names written;
    std::vector<std::pair<std::string, Json>> conflicts;
    Json out;
  };
  // A conflict needs a key that the current side changed since the seen state and whose value
  // differs from the incoming one. It records the current value, or null where the current side
  // removed the key.
  const std::vector<Case> cases = {
      // only the author added it
      {Json::object(), Json::object(), {{"k", 1}}, {"k"}, {}, {{"k", 1}}},
      // both removed it
      {{{"k", 1}}, Json::object(), Json::object(), {"k"}, {}, Json::object()},
      // removed here, changed by the author
      {{{"k", 1}}, Json::object(), {{"k", 2}}, {"k"}, {{"k", nullptr}}, {{"k", 2}}},
      // added on both sides differently
      {Json::object(), {{"k", 3}}, {{"k", 2}}, {"k"}, {{"k", 3}}, {{"k", 2}}},
      // 1 and 1.0 are different values
      {{{"k", 1}}, {{"k", 1}}, {{"k", 1.0}}, {"k"}, {}, {{"k", 1.0}}},
      // a key only the current side has is not visited
      {Json::object(), {{"z", 1}}, Json::object(), {}, {}, {{"z", 1}}},
  };
  for (const Case& c : cases) {
    // The output starts as a copy of the current object because the merge only applies the
    // author's changes to it. That is how the key z survives without being visited.
    Json out = c.current;
    Names written;
    std::vector<std::pair<std::string, Json>> conflicts;
    merge_json_three_way(c.seen, c.current, c.incoming, out, "", written, conflicts);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(conflicts, c.conflicts);
    // Compared as text, because nlohmann::json finds 1 and 1.0 equal and a wrong number type would
    // pass unnoticed.
    EXPECT_EQ(out.dump(), c.out.dump());
  }
}

}  // namespace
}  // namespace corvano::show
