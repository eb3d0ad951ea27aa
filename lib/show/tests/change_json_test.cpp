/*
 * Checks the JSON form of changes against a hand-written table holding one change of each kind.
 * The table from golden() drives three tests: the direct text writer must match it byte for byte,
 * the value writer must hold the same members, and both forms must read back to an equal change.
 * Smaller tests cover what the table can't show at once, namely which absent fields are left out
 * and which become null, and how keys are ordered. The two writers differ in order: the text
 * writer follows a fixed field order, the value writer sorts its keys.
 */
#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/model_queries.hpp"

namespace corvano::show {
namespace {

using namespace fixtures;
using base::json::json_value_to_text;
using base::json::parse_json_value;
using base::json::raw_json_equal;

struct Golden {
  Change change;
  std::string text;
};

// One change of every kind, in kind order, with its compact text.
std::vector<Golden> golden() {
  // The position in this list is the kind's index in the Change variant, which
  // GoldenTextOfEveryKind asserts. A new kind needs its case at that same position, not simply at
  // the end.
  std::vector<Golden> g;

  // The keys are added as b, a and y, x but expected as a, b and x, y: both the master lists and
  // the raw records inside them are written in sorted order. An empty list stays as [].
  EventImported imported;
  imported.event = event();
  imported.master["b"] = {parse_json_value(R"({"y":1,"x":2.5})")};
  imported.master["a"] = {};
  g.push_back({imported, R"({"kind":"EventImported","event":)" + kEventText +
                             R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],)"
                             R"("teams":[],"scoring_tables":[],"programmes":[],"reasons":[],)"
                             R"("categories":[],"master":{"a":[],"b":[{"x":2.5,"y":1}]}})"});

  g.push_back(
      {PrivateDataDelivered{{contact()}, {EntryNote{7, "früh", ""}}},
       R"({"kind":"PrivateDataDelivered","contacts":[)" + kContactHead +
           R"("birth_date":null}],"notes":[{"entry":7,"remarks":"früh","companion":""}]})"});

  g.push_back({EntryDelivered{entry()}, R"({"kind":"EntryDelivered","entry":)" + kEntryText + "}"});

  // An edit names only the fields it sets. The other fields of EntryEdit are absent here and must
  // not appear, not even as null.
  EntryEdit status_only;
  status_only.status = EntryStatus::NotStarting;
  g.push_back({EntryEdited{7, status_only},
               R"({"kind":"EntryEdited","entry":7,"edit":{"status":"NotStarting"}})"});

  // The absent second class leaves no "seen" key behind, whereas the absent fed_id of
  // AssignmentLookedUp below is written as null. Which of the two applies is decided field by
  // field.
  g.push_back({ClassSet{cls(), std::nullopt}, R"({"kind":"ClassSet","class":)" + kClassText + "}"});
  g.push_back({ClassRemoved{"c1"}, R"({"kind":"ClassRemoved","class":"c1"})"});
  g.push_back({AssignmentLookedUp{"a1", std::nullopt},
               R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":null})"});
  // Both rules meet in one change: the start's missing numbers are written as null, while the
  // missing "seen" list between starts and next_numbers is dropped.
  g.push_back({StartsSet{"c1", {Start{7, 1, std::nullopt, std::nullopt}}, std::nullopt, {7}, true},
               R"({"kind":"StartsSet","class":"c1","starts":[{"entry":7,"order":1,)"
               R"("start_number":null,"team_order":null}],"next_numbers":[7],"numbered":true})"});

  Assignment assignment;
  assignment.id = "a1";
  assignment.person = 5;
  assignment.role = "ri";
  g.push_back({AssignmentSet{assignment},
               R"({"kind":"AssignmentSet","assignment":{"id":"a1","class":null,"person":5,)"
               R"("role":"ri","letter":null,"role_id":null,"event":null,"fed_id":null,)"
               R"("on_event":null,"responsible":null,"readonly":null,"days":null,)"
               R"("updated_at":null,"looked_up":false}})"});
  g.push_back({AssignmentRemoved{"a1"}, R"({"kind":"AssignmentRemoved","assignment":"a1"})"});
  // Takes the real built-in roles and not a copy, so adding or renaming a built-in role makes this
  // text fail.
  g.push_back(
      {RolesDelivered{builtin_roles()},
       R"({"kind":"RolesDelivered","roles":[{"id":0,"code":"co-style","in_class":true,)"
       R"("name_de":"Stilrichter","name_fr":"Juge de style","name_it":"Giudice di stile"}]})"});
  // The two empty lists at the end of the record are left out, unlike the filled roles list.
  g.push_back({OfficialsDelivered{{Official{5, "Anna", "Berg", "Thun", "BE", {"Richter"}, {}, {}}}},
               R"({"kind":"OfficialsDelivered","officials":[{"person":5,"first_name":"Anna",)"
               R"("last_name":"Berg","town":"Thun","canton":"BE","roles":["Richter"]}]})"});
  g.push_back({ResultEdited{"c1", 17, {FieldChange{"f", std::nullopt, dec("4")}}},
               R"({"kind":"ResultEdited","class":"c1","entry":17,)"
               R"("changes":[{"field":"f","from":null,"to":"4"}]})"});
  // The values are given as time, faults and come out as faults, time, because the map sorts its
  // keys. Decimals are written as strings, which keeps the last zero of "61.20".
  g.push_back(
      {ResultEntered{"c1", 17, {{"time", dec("61.20")}, {"faults", dec("4")}}, std::nullopt},
       R"({"kind":"ResultEntered","class":"c1","entry":17,)"
       R"("values":{"faults":"4","time":"61.20"},"out":null})"});
  g.push_back({ResultRemoved{"c1", 17}, R"({"kind":"ResultRemoved","class":"c1","entry":17})"});
  // Marks are keyed by text, so "10" comes before "2". The empty penalty lists are written, but
  // `excluded` appears only because it is true here; ValueWriterOrdersKeysByBytes has a sheet
  // without it.
  g.push_back(
      {JudgeSheetEntered{"c1", 17, "a1",
                         JudgeSheet{{{"2", dec("7.5")}, {"10", dec("8")}}, {}, {}, true, {}}},
       R"({"kind":"JudgeSheetEntered","class":"c1","entry":17,"judge":"a1","sheet":)"
       R"({"marks":{"10":"8","2":"7.5"},"penalty_points":[],"penalty_percent":[],"excluded":true}})"});
  // A mark without a value is written as null and keeps its key. The total is wrapped in an inner
  // optional to select the form with a value; SheetTotalHasThreeForms goes through the other two.
  g.push_back({SheetEdited{"c1",
                           17,
                           "a1",
                           {{"3", std::nullopt}},
                           std::nullopt,
                           std::optional<Decimal>(dec("7.50"))},
               R"({"kind":"SheetEdited","class":"c1","entry":17,"judge":"a1",)"
               R"("marks":{"3":null},"total":"7.50"})"});
  // A place is an object with a single key naming the alternative, whose own fields sit in a
  // nested object.
  g.push_back({SheetMoved{"c1", rider_place(17, "a1"), aside(2)},
               R"({"kind":"SheetMoved","class":"c1","from":{"Rider":{"entry":17,"judge":"a1"}},)"
               R"("to":{"Aside":{"slot":2}}})"});
  g.push_back({SheetSet{"c1", aside(2), std::nullopt},
               R"({"kind":"SheetSet","class":"c1","place":{"Aside":{"slot":2}},"sheet":null})"});
  // The false at the end of SheetPenalties leaves no key; only points and percent are expected.
  g.push_back(
      {TeamSheetEdited{"c1", "t1", "a1", {{"1", dec("6")}}, SheetPenalties{{dec("2")}, {}, false}},
       R"({"kind":"TeamSheetEdited","class":"c1","team":"t1","judge":"a1",)"
       R"("marks":{"1":"6"},"penalties":{"points":["2"],"percent":[]}})"});
  g.push_back({TeamResultEntered{"c1", "t1", {}, 3},
               R"({"kind":"TeamResultEntered","class":"c1","team":"t1","values":{},"out":3})"});
  // Unlike the places of a sheet, the team alternative carries its id directly, as {"Team":"t1"},
  // with no nested object.
  g.push_back({RankSet{"c1", Competitor{Competitor::Team{"t1"}}, 1, "set by hand"},
               R"({"kind":"RankSet","class":"c1","competitor":{"Team":"t1"},"rank":1,)"
               R"("reason":"set by hand"})"});
  g.push_back({JuryPenaltySet{"c1", 17, std::nullopt},
               R"({"kind":"JuryPenaltySet","class":"c1","entry":17,"points":null})"});
  g.push_back({ClassFinalised{"c1", {"d1:1000:0"}},
               R"({"kind":"ClassFinalised","class":"c1","based_on":["d1:1000:0"]})"});
  g.push_back({ClassReopened{"c1", "Fehler"},
               R"({"kind":"ClassReopened","class":"c1","reason":"Fehler"})"});
  g.push_back({Uploaded{Upload{Upload::StartLists{412}}},
               R"({"kind":"Uploaded","upload":{"StartLists":412}})"});

  // The optional members follow rider_changed, which is why kEntryHead can be extended at its end.
  // The raw record is sorted again: b, a becomes a, b.
  Entry full = entry();
  full.comment = "spät";
  full.record = parse_json_value(R"({"b":1,"a":[true,null]})");
  g.push_back({EntryAdded{full}, R"({"kind":"EntryAdded","entry":)" + kEntryHead +
                                     R"(,"comment":"spät","record":{"a":[true,null],"b":1}}})"});

  g.push_back({EntryRemoved{17}, R"({"kind":"EntryRemoved","entry":17})"});
  g.push_back(
      {PersonAdded{Person{5, "Anna", "Berg", "Thun", "SUI", "RV Thun", "R2", ""}},
       R"({"kind":"PersonAdded","person":{"id":5,"first_name":"Anna","last_name":"Berg",)"
       R"("town":"Thun","nationality":"SUI","club":"RV Thun","licences":"R2","youth":""}})"});
  g.push_back({HorseAdded{Horse{21, "Anouk", "braun", "Berg", "Muster", nullptr}},
               R"({"kind":"HorseAdded","horse":{"id":21,"name":"Anouk","signalement":"braun",)"
               R"("owner":"Berg","breeder":"Muster","record":null}})"});

  Contact born = contact();
  born.birth_date = "1990-01-31";
  g.push_back({AddressSet{5, "Thun", born}, R"({"kind":"AddressSet","person":5,"town":"Thun",)"
                                            R"("contact":)" +
                                                kContactHead + R"("birth_date":"1990-01-31"}})"});
  g.push_back({TeamSet{Team{"t1", 100, "Bern", std::nullopt}},
               R"({"kind":"TeamSet","team":{"id":"t1","published":100,"name":"Bern",)"
               R"("start_number":null}})"});
  g.push_back({TeamRemoved{"t1"}, R"({"kind":"TeamRemoved","team":"t1"})"});
  g.push_back({EventNumbersSet{true, false},
               R"({"kind":"EventNumbersSet","fixed":true,"assigned":false})"});
  // Missing prizes are written as null, while the missing category text of the next case is left
  // out.
  g.push_back(
      {PrizesSet{100, std::nullopt}, R"({"kind":"PrizesSet","published":100,"prizes":null})"});
  g.push_back({PublishedClassEdited{100, std::nullopt, 3},
               R"({"kind":"PublishedClassEdited","published":100,"levels":3})"});
  // "240.0" keeps its decimal, and the definition is written as a string, not as nested JSON. The
  // scoring table after it shows the consequence: quotes inside a definition are escaped. Its two
  // empty texts are dropped as well.
  g.push_back({ProgrammeSet{ProgrammeDef{3, "GA 01", dec("240.0"), "{}", std::nullopt}},
               R"({"kind":"ProgrammeSet","programme":{"id":3,"name":"GA 01",)"
               R"("max_points":"240.0","definition":"{}"}})"});
  g.push_back({ScoringTableSet{ScoringTableDef{1, "A", "Tabelle A", "", "", R"({"a":1})"}},
               R"({"kind":"ScoringTableSet","table":{"id":1,"code":"A","name":"Tabelle A",)"
               R"("definition":"{\"a\":1}"}})"});

  // No method is set, so the expected "penalties" is the default of CombinedRanking.
  CombinedRanking ranking;
  ranking.id = "k1";
  ranking.name = "Final";
  ranking.classes = {"c1", "c2"};
  g.push_back({CombinedSet{ranking}, R"({"kind":"CombinedSet","ranking":{"id":"k1","name":"Final",)"
                                     R"("classes":["c1","c2"],"method":{"kind":"penalties"}}})"});
  g.push_back({CombinedRemoved{"k1"}, R"({"kind":"CombinedRemoved","id":"k1"})"});
  return g;
}

TEST(ChangeJson, GoldenTextOfEveryKind) {
  const auto cases = golden();
  // Together with the index check in the loop, the count proves that each kind occurs exactly
  // once. Both are assertions that stop the test, since a shifted table would make the text
  // comparisons after them meaningless.
  ASSERT_EQ(cases.size(), kChangeKindCount);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Change& change = cases[i].change;
    ASSERT_EQ(change.index(), i);
    EXPECT_EQ(write_change_json(change), cases[i].text) << change_kind_name(change);
    // Guards that "kind" is the first member, and that looking a name up by index agrees with the
    // text.
    EXPECT_TRUE(
        cases[i].text.starts_with(R"({"kind":")" + std::string(change_kind_name(i)) + "\""));
  }
}

TEST(ChangeJson, ValueWriterGivesTheSameMembers) {
  for (const Golden& g : golden()) {
    const nlohmann::json value = serialize_change(g.change);
    // Compares parsed values, since the two writers order their members differently and their
    // texts need not match.
    EXPECT_TRUE(raw_json_equal(value, parse_json_value(g.text))) << change_kind_name(g.change);
  }
}

TEST(ChangeJson, ValueWriterOrdersKeysByBytes) {
  EXPECT_EQ(json_value_to_text(serialize_change(ResultRemoved{"c1", 17})),
            R"({"class":"c1","entry":17,"kind":"ResultRemoved"})");
  // A second class is passed so that "seen" is present and its place after "kind" can be checked.
  const nlohmann::json set = serialize_change(ClassSet{cls(), cls()});
  std::vector<std::string> keys;
  for (const auto& [key, value] : set.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"class", "kind", "seen"}));
  EXPECT_TRUE(
      json_value_to_text(set["class"])
          .starts_with(
              R"({"date":"2024-05-01","extra_fields":null,"id":"c1","name":"Springen","number":"1",)"
              R"("options":{"ideal_time_penalties":false,)"));
  JudgeSheet sheet;
  // The order is by bytes and not by number, so "10" stands between "1" and "2".
  sheet.marks = {{"2", dec("1")}, {"10", dec("1")}, {"1", dec("1")}};
  EXPECT_EQ(json_value_to_text(serialize_change(JudgeSheetEntered{"c1", 1, "a", sheet})),
            R"({"class":"c1","entry":1,"judge":"a","kind":"JudgeSheetEntered","sheet":)"
            R"({"marks":{"1":"1","10":"1","2":"1"},"penalty_percent":[],"penalty_points":[]}})");
}

TEST(ChangeJson, LeftOutFields) {
  EXPECT_EQ(write_change_json(ClassSet{cls(), cls()}),
            R"({"kind":"ClassSet","class":)" + kClassText + R"(,"seen":)" + kClassText + "}");
  // With no earlier list, no next numbers and numbered false, only the starts remain, and they are
  // written even when empty.
  EXPECT_EQ(write_change_json(StartsSet{"c1", {}, std::nullopt, {}, false}),
            R"({"kind":"StartsSet","class":"c1","starts":[]})");
  EXPECT_EQ(write_change_json(StartsSet{"c1", {}, std::nullopt, {9}, false}),
            R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":[9]})");
  // An empty "seen" list is not the same as none: it is written as [], so a reader can tell the
  // two apart.
  EXPECT_EQ(write_change_json(StartsSet{"c1", {}, std::vector<Start>{}, {}, false}),
            R"({"kind":"StartsSet","class":"c1","starts":[],"seen":[]})");
  // An empty category text counts as set and is written, while the absent levels are left out.
  EXPECT_EQ(write_change_json(PublishedClassEdited{100, "", std::nullopt}),
            R"({"kind":"PublishedClassEdited","published":100,"category_text":""})");
  EXPECT_EQ(write_change_json(PrizesSet{100, Prizes{dec("50"), {}, {}}}),
            R"({"kind":"PrizesSet","published":100,)"
            R"("prizes":{"minimum":"50","amounts":[],"natural":[]}})");
}

TEST(ChangeJson, SheetTotalHasThreeForms) {
  SheetEdited edit{"c1", 17, "a1", {}, std::nullopt, std::nullopt};
  const std::string head =
      R"({"kind":"SheetEdited","class":"c1","entry":17,"judge":"a1","marks":{})";
  EXPECT_EQ(write_change_json(edit), head + "}");
  // Assigning an empty inner optional fills the outer one, which gives null. Assigning
  // std::nullopt would empty the outer one and give the form without a key.
  edit.total = std::optional<Decimal>();
  EXPECT_EQ(write_change_json(edit), head + R"(,"total":null})");
  edit.total = std::optional<Decimal>(dec("7.50"));
  EXPECT_EQ(write_change_json(edit), head + R"(,"total":"7.50"})");
  EXPECT_EQ(serialize_change(edit)["total"], "7.50");
}

TEST(ChangeJson, FieldChangeWriters) {
  const FieldChange change{"time", dec("-0.5"), std::nullopt};
  EXPECT_EQ(write_field_change_json(change), R"({"field":"time","from":"-0.5","to":null})");
  EXPECT_EQ(json_value_to_text(serialize_field_change(change)),
            R"({"field":"time","from":"-0.5","to":null})");
}

// Reading belongs to the readers; this guards that the declarations give
// back what they wrote, the three states of a sheet total and a logo holding
// null included.
TEST(ChangeJson, BothFormsReadBackEqual) {
  std::vector<Change> changes;
  // Each call of golden() builds a new table, so moving its changes out doesn't affect the other
  // tests.
  for (Golden& g : golden()) changes.push_back(std::move(g.change));
  // The table holds only a total with a value, so the absent and the null form are added here.
  for (std::optional<std::optional<Decimal>> total :
       {std::optional<std::optional<Decimal>>(),
        std::optional<std::optional<Decimal>>(std::optional<Decimal>())}) {
    changes.push_back(SheetEdited{"c1", 17, "a1", {}, std::nullopt, total});
  }
  Class with_logo = cls();
  // Sets a logo whose value is JSON null, which must not read back as a class without a logo.
  with_logo.logo = nullptr;
  changes.push_back(ClassSet{with_logo, cls()});
  for (const Change& change : changes) {
    EXPECT_TRUE(change_eq(base::json::from_text<Change>(write_change_json(change)), change))
        << write_change_json(change);
    EXPECT_TRUE(change_eq(base::json::from_value<Change>(serialize_change(change)), change))
        << write_change_json(change);
  }
}

TEST(ChangeKindName, NamesInIndexOrder) {
  // Fixed positions, the first and the last among them, so that reordering the kinds fails here
  // even if the golden table is reordered along with them.
  EXPECT_EQ(change_kind_name(0), "EventImported");
  EXPECT_EQ(change_kind_name(25), "Uploaded");
  EXPECT_EQ(change_kind_name(39), "CombinedRemoved");
  EXPECT_EQ(change_kind_name(Change{ClassRemoved{"c1"}}), "ClassRemoved");
}

}  // namespace
}  // namespace corvano::show
