/*
 * Pins down the JSON written for the show's records. Most tests build a record and pass it to
 * expect_forms, which holds the text writer and the value writer to one expected text. Long
 * records are checked by fragments and key counts instead. Between them the tests settle, record
 * by record, whether an unset member is left out, written as null or written empty, and how
 * variants, decimals and raw JSON come out.
 */
#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show {
namespace {

using namespace fixtures;
using base::json::json_value_to_text;
using base::json::parse_json_value;
using base::json::to_text;
using base::json::to_value;

// Both writers: the text in declaration order, and the value, which must
// hold the same members.
template <typename T>
void expect_forms(const T& record, const std::string& text) {
  // The text must match byte for byte, so member order and decimal scale count here.
  EXPECT_EQ(to_text(record), text);
  // The value is compared with the parsed text and not by its own text, because a value sorts its
  // object keys and would not keep declaration order. When they differ, the value is printed.
  EXPECT_TRUE(base::json::raw_json_equal(to_value(record), parse_json_value(text)))
      << json_value_to_text(to_value(record));
}

// A null record leaves no key at all, so the fixture's text is the whole output.
TEST(EventJson, RecordLeftOutWhenNullAndWrittenLast) {
  Event e = event();
  expect_forms(e, kEventText);
  e.record = parse_json_value(R"({"b":1,"a":2})");
  // Cutting the fixture's closing brace lets the record be appended as the last member. Its keys
  // come back sorted: b, a goes in and a, b comes out.
  expect_forms(e, kEventText.substr(0, kEventText.size() - 1) + R"(,"record":{"a":2,"b":1}})");
}

// Unset optional members of this record are written as null, not left out, and a fee is a string
// so that 35.00 keeps both decimals.
TEST(PublishedClassJson, FeeNullOrWithItsScale) {
  PublishedClass p;
  p.id = 100;
  p.number = "12";
  p.discipline = "CS";
  p.category = "R/N";
  // The shared head stops right after the fee key, so each case supplies only the value and the
  // closing brace.
  const std::string head =
      R"({"id":100,"number":"12","discipline":"CS","category":"R/N","scoring_table":null,)"
      R"("team_size":null,"discipline_id":0,"category_id":null,"category_text":"","levels":0,)"
      R"("date":"","scoring_text":null,"description":"","driving_phases":[],"fee":)";
  expect_forms(p, head + "null}");
  p.fee = dec("35.00");
  expect_forms(p, head + R"("35.00"})");
}

// Each definition has its own rule for missing data: empty translated names vanish, while a
// missing programme, record or discipline stays as null. The definition member is written as a
// JSON string, not as a nested object.
TEST(DefinitionsJson, LeftOutNamesAndNulls) {
  expect_forms(ScoringTableDef{1, "A", "Tabelle A", "", "", "{}"},
               R"({"id":1,"code":"A","name":"Tabelle A","definition":"{}"})");
  expect_forms(ScoringTableDef{1, "A", "Tabelle A", "Barème A", "", "{}"},
               R"({"id":1,"code":"A","name":"Tabelle A","name_fr":"Barème A","definition":"{}"})");
  expect_forms(ProgrammeDef{3, "GA", dec("240"), "{}", 7},
               R"({"id":3,"name":"GA","max_points":"240","definition":"{}","discipline_id":7})");
  expect_forms(CategoryDef{2, "R", std::nullopt, nullptr},
               R"({"id":2,"code":"R","programme":null,"record":null})");
  expect_forms(ReasonDef{4, std::nullopt, "Aufgabe"},
               R"({"id":4,"discipline":null,"name":"Aufgabe"})");
  expect_forms(Prizes{dec("20.00"), {dec("100"), dec("80.50")}, {"Decke"}},
               R"({"minimum":"20.00","amounts":["100","80.50"],"natural":["Decke"]})");
}

// A variant with data becomes an object whose one key is the variant's name. Event has no data and
// becomes a bare string.
TEST(UploadJson, DataVariantsCarryTheirValue) {
  expect_forms(Upload{Upload::StartLists{412}}, R"({"StartLists":412})");
  expect_forms(Upload{Upload::StartListsWithdrawn{412}}, R"({"StartListsWithdrawn":412})");
  expect_forms(Upload{Upload::Results{"c1"}}, R"({"Results":"c1"})");
  expect_forms(Upload{Upload::Combined{"k1"}}, R"({"Combined":"k1"})");
  expect_forms(Upload{Upload::Event{}}, R"("Event")");
}

TEST(ClassOptionsJson, LeftOutWhenAbsent) {
  expect_forms(ClassOptions{}, kOptionsText);
  DrivingSettings driving;
  // Default driving settings still write the international flag; the unset cones, allowed and open
  // members leave no key.
  expect_forms(driving, R"({"international":false})");
  // Added as 2:L and then 1:L, but written with 1:L first, so the output does not depend on the
  // order of insertion.
  driving.allowed["2:L"] = dec("120");
  driving.allowed["1:L"] = dec("110.5");
  driving.cones = ConesKind::junior_cup;
  driving.open = OpenKind::points_then_time;
  expect_forms(driving, R"({"cones":"junior_cup","allowed":{"1:L":"110.5","2:L":"120"},)"
                        R"("international":false,"open":"points_then_time"})");
  ClassOptions options;
  options.placed_count = 8;
  options.ideal_time = dec("75.0");
  options.driving = DrivingSettings{};
  // Here the value's own text is checked, so the keys stand in byte order and not in declaration
  // order. Driving settings that are present but default are written as an object, not dropped.
  EXPECT_EQ(json_value_to_text(to_value(options)),
            R"({"driving":{"international":false},"ideal_time":"75.0",)"
            R"("ideal_time_penalties":false,"max_time_penalties":false,"medal_jump_offs":false,)"
            R"("not_covered":[],"placed_count":8,"rank_points":false,"team_3_2":false,)"
            R"("team_count_all":false,"team_only":false,"totals_per_judge":false,)"
            R"("youth_final":false})");
}

TEST(ClassJson, SixteenToTwentyKeys) {
  Class c = cls();
  expect_forms(c, kClassText);
  // A list set to empty is written as [], whereas CombinedRanking below leaves its empty
  // extra_fields out.
  c.extra_fields = std::vector<ExtraField>{};
  c.logo = nullptr;  // present, holding null
  c.sponsor = "Bank";
  c.phase = Phase{"c0", PhaseKind::Marathon};
  c.phases = {"c1a"};
  // The layout nests under its variant name, and the pair for line_after becomes the two-element
  // array [12,"Pause"].
  c.start_list = StartListSetup{StartListLayout{StartListLayout::Blocks{10, {"A"}, true}},
                                std::pair<std::uint32_t, std::string>{12, "Pause"}};
  const std::string text = to_text(c);
  EXPECT_NE(text.find(R"("extra_fields":[],)"), std::string::npos) << text;
  // Matching the end of the text fixes the order of the trailing members as well as their values.
  EXPECT_TRUE(text.ends_with(
      R"("scoring_text":null,"logo":null,"start_numbers_assigned":false,"teams":[],)"
      R"("start_list":{"layout":{"Blocks":{"size":10,"headings":["A"],"move_up":true}},)"
      R"("line_after":[12,"Pause"]},"sponsor":"Bank","phase":{"of":"c0","kind":"marathon"},)"
      R"("phases":["c1a"]})"))
      << text;
  // The fragments above do not cover the middle of the text; the key count catches a member lost
  // or added there.
  EXPECT_EQ(to_value(c).size(), 20u);
}

// The time of day is written as its bare number, 480, and each break as a two-number array. A
// layout built without arguments is Plain, which has no data and so is a bare string.
TEST(ClassJson, StartTimesLayout) {
  expect_forms(StartListLayout{StartListLayout::StartTimes{TimeOfDay{480}, 6, {{720, 780}}, false}},
               R"({"StartTimes":{"first":480,"minutes":6,"breaks":[[720,780]],"move_up":false}})");
  expect_forms(StartListLayout{}, R"("Plain")");
}

TEST(EntryJson, CommentAndRecordLeftOutWhenEmpty) {
  Entry e = entry();
  expect_forms(e, kEntryText);
  EXPECT_EQ(to_value(e).size(), 21u);
  // The stage is signed: -1 must come out as a negative number.
  e.stage = -1;
  e.fee_paid = dec("35.50");
  // The empty club is still written as "", since the rider's members are not left out one by one.
  e.rider_on_entry = RiderOnEntry{"Lea", "Muster", "Bern", ""};
  const std::string text = to_text(e);
  EXPECT_NE(text.find(R"("stage":-1,"rider_on_entry":{"first_name":"Lea","last_name":"Muster",)"
                      R"("town":"Bern","club":""},)"),
            std::string::npos);
  EXPECT_NE(text.find(R"("fee_paid":"35.50")"), std::string::npos);
}

// Unlike Event, a horse writes record as null when it has none.
TEST(EntryJson, HorseAlwaysWritesItsRecord) {
  expect_forms(
      Horse{21, "Anouk", "", "", "", nullptr},
      R"({"id":21,"name":"Anouk","signalement":"","owner":"","breeder":"","record":null})");
}

// In an edit a missing key means no change, so a default edit is an empty object. Values such as
// false, 0 and empty text are real changes once set and must be written.
TEST(EntryEditJson, OnlyWhatChanges) {
  expect_forms(EntryEdit{}, "{}");
  EntryEdit edit;
  edit.hors_concours = false;
  edit.stage = 0;
  edit.comment = "";
  // Inside a change that is present, unset members do appear: horse and rider_on_entry are null,
  // and the empty horse list is [].
  edit.horse = HorseOnEntry{std::nullopt, "Gast", {}};
  edit.rider = RiderChange{5, std::nullopt, true};
  edit.horse_phases = std::vector<std::vector<std::string>>{{"dressur"}, {}};
  expect_forms(edit,
               R"({"hors_concours":false,"horse":{"horse":null,"guest_horse":"Gast",)"
               R"("horses_on_entry":[]},"rider":{"rider":5,"rider_on_entry":null,"changed":true},)"
               R"("stage":0,"comment":"","horse_phases":[["dressur"],[]]})");
}

TEST(CompetitorJson, OneKeyHoldingTheId) {
  expect_forms(Competitor{Competitor::Entry{17}}, R"({"Entry":17})");
  expect_forms(Competitor{Competitor::Team{"t1"}}, R"({"Team":"t1"})");
}

TEST(JudgeSheetJson, ExcludedAndTotalOnlyWhenSet) {
  JudgeSheet sheet;
  // Marks are keyed by text, so they sort as text: 1, 10, 2.
  sheet.marks = {{"2", dec("7")}, {"10", dec("6.5")}, {"1", dec("8")}};
  expect_forms(
      sheet, R"({"marks":{"1":"8","10":"6.5","2":"7"},"penalty_points":[],"penalty_percent":[]})");
  sheet.excluded = true;
  sheet.total = dec("21.5");
  sheet.penalty_points = {dec("2")};
  expect_forms(sheet, R"({"marks":{"1":"8","10":"6.5","2":"7"},"penalty_points":["2"],)"
                      R"("penalty_percent":[],"excluded":true,"total":"21.5"})");
  expect_forms(SheetPenalties{{}, {dec("0.5")}, true},
               R"({"points":[],"percent":["0.5"],"excluded":true})");
}

TEST(OfficialJson, FrenchAndItalianRolesOnlyWhenGiven) {
  Official official{5, "Anna", "Berg", "Thun", "BE", {}, {}, {}};
  expect_forms(official, R"({"person":5,"first_name":"Anna","last_name":"Berg","town":"Thun",)"
                         R"("canton":"BE","roles":[]})");
  // With only the Italian roles set, roles_it follows roles directly, which shows that the empty
  // French list leaves no key.
  official.roles_it = {"Giudice"};
  EXPECT_TRUE(to_text(official).ends_with(R"("roles":[],"roles_it":["Giudice"]})"));
}

// The flags tell unset from false: on_event is false, responsible is true and the untouched
// readonly is null. The class_id member is written under the key class.
TEST(AssignmentJson, ThreeValuedFlags) {
  Assignment a;
  a.id = "a1";
  a.class_id = "c1";
  a.role = "co-style";
  a.on_event = false;
  a.responsible = true;
  a.looked_up = true;
  EXPECT_EQ(to_text(a), R"({"id":"a1","class":"c1","person":0,"role":"co-style","letter":null,)"
                        R"("role_id":null,"event":null,"fed_id":null,"on_event":false,)"
                        R"("responsible":true,"readonly":null,"days":null,"updated_at":null,)"
                        R"("looked_up":true})");
}

// A method is one flat object with its variant named by kind and its data beside it. A default tie
// is left out of the penalties method, although a tie written on its own gives by none.
TEST(CombinedJson, MethodsAndTies) {
  using M = CombinedMethod;
  expect_forms(M{M::Penalties{}}, R"({"kind":"penalties"})");
  expect_forms(M{M::Penalties{PenaltiesTie{PenaltiesTie::Faults{"c2"}}}},
               R"({"kind":"penalties","tie":{"by":"faults","class":"c2"}})");
  expect_forms(M{M::Penalties{PenaltiesTie{PenaltiesTie::Result{"c2"}}}},
               R"({"kind":"penalties","tie":{"by":"result","class":"c2"}})");
  expect_forms(PenaltiesTie{}, R"({"by":"none"})");
  expect_forms(M{M::Ranks{"c2"}}, R"({"kind":"ranks","tie_break":"c2"})");
  expect_forms(M{M::Percentages{}}, R"({"kind":"percentages"})");
  expect_forms(M{M::Percentages{"c1"}}, R"({"kind":"percentages","tie_break":"c1"})");
  EXPECT_EQ(json_value_to_text(to_value(M{M::Ranks{"c2"}})),
            R"({"kind":"ranks","tie_break":"c2"})");
}

TEST(CombinedJson, RankingLeavesOutNumberFieldsAndNullRecord) {
  CombinedRanking ranking{"k1", "Final", {"c1"}, CombinedMethod{}, std::nullopt, {}, nullptr};
  const std::string head =
      R"({"id":"k1","name":"Final","classes":["c1"],"method":{"kind":"penalties"})";
  expect_forms(ranking, head + "}");
  ranking.number = "14.1";
  ranking.extra_fields = {ExtraField{"Sponsor", "Bank"}};
  // An empty object is not null, so the record is written as {}.
  ranking.record = nlohmann::json::object();
  expect_forms(ranking, head +
                            R"(,"number":"14.1","extra_fields":[{"key":"Sponsor","value":"Bank"}],)"
                            R"("record":{}})");
}

// Raw JSON keeps whole numbers and fractions apart, so 1.0 does not become 1. The exponent
// spelling is not kept: 1e2 is written as 100.0.
TEST(RawJson, ObjectKeysInByteOrderNumbersKeepTheirForm) {
  Horse horse{21, "A", "", "", "", parse_json_value(R"({"b":1.0,"a":-2,"c":[1e2,3]})")};
  EXPECT_TRUE(to_text(horse).ends_with(R"("record":{"a":-2,"b":1.0,"c":[100.0,3]}})"))
      << to_text(horse);
}

}  // namespace
}  // namespace corvano::show
