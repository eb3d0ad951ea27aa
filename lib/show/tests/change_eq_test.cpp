/*
 * Pins down when two changes count as equal and checks that copies of changes are independent.
 * Small builders make changes that differ in one chosen field, and a table compares such pairs in
 * both directions with change_eq. Further tests cover maps filled in another order and
 * changes_contain, which a caller uses to append a change just once. The copy tests alter a copy
 * and rely on change_eq to show that the original kept its value.
 */
#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show {
namespace {

using namespace fixtures;
using base::json::parse_json_value;

Change class_with_ideal_time(std::string_view time) {
  Class c = cls();
  c.options.ideal_time = dec(time);
  return ClassSet{c, std::nullopt};
}

Change horse_with_record(std::string_view record) {
  // The record is kept as parsed JSON, so a case can give any JSON text, a bare number included,
  // and test how raw values compare.
  return HorseAdded{Horse{21, "Anouk", "", "", "", parse_json_value(record)}};
}

// The total has three states: an empty outer optional means not given, an outer one holding an
// empty inner one means cleared, and otherwise a value is set. Treating the first two alike would
// lose the clearing of a total.
Change sheet_total(std::optional<std::optional<Decimal>> total) {
  return SheetEdited{"c1", 17, "a1", {}, std::nullopt, total};
}

Change starts(std::vector<std::uint64_t> entries, std::optional<std::vector<Start>> seen) {
  StartsSet set{"c1", {}, std::move(seen), {}, false};
  std::uint32_t order = 1;
  // Order numbers follow the position in the list, from 1. For {2, 1}, entry 2 gets order 1, so a
  // reordered list differs in its numbers as well as its sequence.
  for (std::uint64_t entry : entries) set.starts.push_back(Start{entry, order++, {}, {}});
  return set;
}

// std::nullopt leaves the logo absent, while nullptr becomes a JSON null that is present. The
// table expects these two to differ.
Change logo(std::optional<nlohmann::json> value) {
  Class c = cls();
  c.logo = std::move(value);
  return ClassSet{c, std::nullopt};
}

Change on_event(std::optional<bool> flag) {
  Assignment a;
  a.id = "a1";
  a.on_event = flag;
  return AssignmentSet{a};
}

Change master(std::string_view list) {
  EventImported imported;
  imported.event = event();
  // The text has to be a JSON array; the conversion to a vector throws on any other kind of value.
  imported.master["horses"] = parse_json_value(list).get<std::vector<nlohmann::json>>();
  return imported;
}

// Its type makes the difference: passed to sheet_total, this empty optional is wrapped in a filled
// outer one and means cleared, whereas std::nullopt would leave the outer one empty.
const std::optional<Decimal> kCleared;

TEST(ChangeEq, Table) {
  struct Case {
    const char* what;
    Change a;
    Change b;
    bool equal;
  };
  // Decimals compare by value, so 2.5 equals 2.50. Raw JSON also tells integers from
  // floating-point numbers: 1 differs from 1.0 and 100 from 1e2, yet 100.0 equals 1e2. Absent
  // never equals empty, null or false. In the last row a default CombinedMethod equals one built
  // from Penalties.
  const Case cases[] = {
      {"decimals by value", class_with_ideal_time("2.5"), class_with_ideal_time("2.50"), true},
      {"zeros", JuryPenaltySet{"c1", 1, dec("0")}, JuryPenaltySet{"c1", 1, dec("-0.00")}, true},
      {"other decimal", class_with_ideal_time("2.5"), class_with_ideal_time("2.51"), false},
      {"total not given / cleared", sheet_total(std::nullopt), sheet_total(kCleared), false},
      {"total cleared / cleared", sheet_total(kCleared), sheet_total(kCleared), true},
      {"total cleared / set", sheet_total(kCleared), sheet_total(dec("7")), false},
      {"total set by value", sheet_total(dec("7.5")), sheet_total(dec("7.50")), true},
      {"raw member order", horse_with_record(R"({"a":1,"b":2})"),
       horse_with_record(R"({"b":2,"a":1})"), true},
      {"raw 1 / 1.0", horse_with_record("1"), horse_with_record("1.0"), false},
      {"raw 100 / 1e2", horse_with_record("100"), horse_with_record("1e2"), false},
      {"raw 100.0 / 1e2", horse_with_record("100.0"), horse_with_record("1e2"), true},
      {"raw 0.0 / -0.0", horse_with_record("0.0"), horse_with_record("-0.0"), true},
      {"raw null / {}", horse_with_record("null"), horse_with_record("{}"), false},
      {"raw in master", master(R"([{"x":[1,2]}])"), master(R"([{"x":[1,2.0]}])"), false},
      {"starts in order", starts({1, 2}, std::nullopt), starts({1, 2}, std::nullopt), true},
      {"starts reordered", starts({1, 2}, std::nullopt), starts({2, 1}, std::nullopt), false},
      {"seen absent / present", starts({1}, std::nullopt), starts({1}, std::vector<Start>{}),
       false},
      {"other kind", ResultEntered{"c1", 17, {}, std::nullopt}, ResultRemoved{"c1", 17}, false},
      {"uploads of two variants", Uploaded{Upload{Upload::StartLists{12}}},
       Uploaded{Upload{Upload::StartListsWithdrawn{12}}}, false},
      {"results / combined", Uploaded{Upload{Upload::Results{"x"}}},
       Uploaded{Upload{Upload::Combined{"x"}}}, false},
      {"logo absent / null", logo(std::nullopt), logo(nullptr), false},
      {"logo null / null", logo(nullptr), logo(nullptr), true},
      {"flag absent / false", on_event(std::nullopt), on_event(false), false},
      {"flag false / false", on_event(false), on_event(false), true},
      {"text absent / empty", PublishedClassEdited{1, std::nullopt, std::nullopt},
       PublishedClassEdited{1, "", std::nullopt}, false},
      {"text case", ClassReopened{"c1", "a"}, ClassReopened{"c1", "A"}, false},
      {"competitor", RankSet{"c1", Competitor{Competitor::Entry{1}}, 1, ""},
       RankSet{"c1", Competitor{Competitor::Team{"1"}}, 1, ""}, false},
      {"tie rule", CombinedSet{CombinedRanking{"k", "", {}, CombinedMethod{}, {}, {}, nullptr}},
       CombinedSet{CombinedRanking{
           "k", "", {}, CombinedMethod{CombinedMethod::Penalties{}}, {}, {}, nullptr}},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(change_eq(c.a, c.b), c.equal) << c.what;
    // The swapped call catches a comparison that looks at one side only, such as one that ignores
    // a field missing from its first argument.
    EXPECT_EQ(change_eq(c.b, c.a), c.equal) << c.what;
  }
}

TEST(ChangeEq, MarksMapIgnoresInsertionOrder) {
  SheetEdited a{"c1", 17, "a1", {}, std::nullopt, std::nullopt};
  SheetEdited b = a;
  a.marks["2"] = dec("7");
  a.marks["1"] = std::nullopt;
  b.marks["1"] = std::nullopt;
  b.marks["2"] = dec("7.0");
  EXPECT_TRUE(change_eq(a, b));
  // A mark that is present without a value is not a mark of 0.
  b.marks["1"] = dec("0");
  EXPECT_FALSE(change_eq(a, b));
}

TEST(ChangesContain, ListsAChangeOnce) {
  // The third of the four passes repeats the first, so three changes remain. The repeat is built
  // anew, which shows that the search goes by value and not by identity.
  std::vector<Change> changes;
  EXPECT_FALSE(changes_contain(changes, ClassRemoved{"c1"}));
  // As a command that builds its changes in passes appends only new ones.
  const Change passes[] = {PersonAdded{Person{5, "Anna", "", "", "", "", "", ""}},
                           EntryAdded{entry()},
                           PersonAdded{Person{5, "Anna", "", "", "", "", "", ""}}, EntryRemoved{8}};
  for (const Change& change : passes) {
    if (!changes_contain(changes, change)) changes.push_back(change);
  }
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].index(), Change(PersonAdded{}).index());
  EXPECT_TRUE(changes_contain(changes, EntryRemoved{8}));
  EXPECT_FALSE(changes_contain(changes, EntryRemoved{9}));
}

TEST(ChangeCopy, SharesNothing) {
  Entry e = entry();
  e.record = parse_json_value(R"({"a":[1]})");
  const Change original = EntryAdded{e};
  Change copy = original;
  EXPECT_TRUE(change_eq(copy, original));
  // Alters an array nested inside the record. A copy that shared the parsed JSON would change the
  // original too, and the two would still compare equal.
  std::get<EntryAdded>(copy).entry.record["a"].push_back(2);
  EXPECT_FALSE(change_eq(copy, original));
  EXPECT_EQ(std::get<EntryAdded>(original).entry.record, parse_json_value(R"({"a":[1]})"));
}

TEST(OperationCopy, CopiesTheChangeWhole) {
  const Operation original{"d1:1000:0", Stamp{1000, 0, "d1"}, "Anna", ClassSet{cls(), cls()}};
  Operation copy = original;
  EXPECT_TRUE(change_eq(copy.change, original.change));
  // The class is reached through a pointer-like member, so the copy has to duplicate what it
  // refers to. The last check looks at the original directly, because unequal changes alone would
  // not show which side was altered.
  std::get<ClassSet>(copy.change).class_->options.not_covered.push_back("x");
  EXPECT_FALSE(change_eq(copy.change, original.change));
  EXPECT_TRUE(std::get<ClassSet>(original.change).class_->options.not_covered.empty());
}

}  // namespace
}  // namespace corvano::show
