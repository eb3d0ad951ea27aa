// Judges' sheets: the reading of typed-in marks, totals and penalty lists,
// the mark rules (halves, tenths for "JP" tests, the multitest's items and
// penalties), the penalties a programme's list names, the change of a sheet
// edit for an entry or a team, the penalties of every judge with the out
// reason an exclusion brings, the jury's penalty, and cutting, pasting,
// exchanging and deleting sheets with their slot numbering.

#include "corvano/edits/judging_sheets.hpp"

#include <gtest/gtest.h>

#include "classes_fixture.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/lookups.hpp"

namespace corvano::edits::testing::judging_sheets {
namespace {

using nlohmann::json;

// Penalty rows: 2 points, 0.5 percent, an exclusion (a row with neither),
// and a row of 0 points (also an exclusion).
constexpr std::string_view kTestWithPenalties =
    R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]},)"
    R"( {"layout": "strafpunkte", "felder": [{"strafpunkte": 2}, {"strafprozente": "0,5"}]},)"
    R"( {"layout": "lektionen_ohne_noten", "felder": [{"strafpunkte": 9}]},)"
    R"( {"layout": "strafpunkte", "felder": [{}, {"strafpunkte": 0}]}]})";

// The id is what a sheet later names as its judge, so "j1" here is the "j1" in `rider(1, "j1")`.
// Person and role are the same for every judge made here; only id, class and letter tell them
// apart.
Assignment judge(std::string id, std::string class_id, std::string letter) {
  Assignment assignment;
  assignment.id = std::move(id);
  assignment.class_id = std::move(class_id);
  assignment.person = 90;
  assignment.role = "DRI";
  assignment.letter = std::move(letter);
  return assignment;
}

// Dressage (published 1, "CD"): "D" (test "L2" of max 200, judges j1 to j3 by
// letters C, H, E, starters 1 to 3), "JP" (test "JP1"), "CH" (riders choose:
// entry 1 rides "JP1", entry 2 names nothing), "TOT" (totals per judge),
// "NOP" (no test), team class "T" (team "A" of entries 4 and 5), final "F".
// Driving (published 2, "CA"): multitest phases "M" (no settings) and "M1"
// ("B1"). Eventing (published 3, "CC"): phases "ED" (dressage, starter 1),
// "EX" (cross). Every other class but "NOP" has one judge, "<class>-j".
// Reasons 7 "ausgeschieden" and 8 "verzichtet" of "CD", 9 "ausgeschieden" of
// "CA".
ShowState sheets_show(const std::vector<Change>& later = {}) {
  ClassesShow show;
  show.published(1, "1", "CD");
  show.published(2, "2", "CA");
  show.published(3, "3", "CC");
  // `programme` hands back the stored definition, so the maximum can be set in place. Class "TOT"
  // uses this programme too, which is why a total of 200.0 passes there and 200.5 is refused.
  show.programme(1, "L2", kTestWithPenalties).max_points = Decimal(200);
  show.programme(2, "JP1", kTestWithPenalties);
  // Class "CH" uses this programme. For it the tests expect the entry's own programme to decide,
  // not this one.
  show.programme(3, "AChoix", kTestWithPenalties).max_points = Decimal(0);
  // The list text is not JSON on purpose: asking for a penalty of it has to end in "no penalty 0",
  // not in a parse error.
  show.programme(4, "Broken", "not json");
  // Entries 1 to 5 exist. The tests use 99 as the entry that does not, to show which checks look
  // an entry up and which do not.
  for (std::uint64_t id = 1; id <= 5; ++id) show.entry(id, 1, id);
  show.team("A", 1);
  // An empty `test` gives a class without a programme, as "NOP" needs it.
  const auto dressage = [](std::string id, std::string number, std::optional<std::uint32_t> test) {
    Class cls = plain_class(id, number);
    cls.programme = test;
    cls.status = ClassStatus::Running;
    return cls;
  };
  show.set_class(dressage("D", "10", 1), {1, 2, 3});
  show.set_class(dressage("JP", "11", 2), {1, 2});
  show.set_class(dressage("CH", "12", 3), {1, 2});
  Class totals = dressage("TOT", "13", 1);
  // This flag alone separates "TOT" from the other classes on programme 1: judges give one total,
  // so marks per movement are refused.
  totals.options.totals_per_judge = true;
  show.set_class(totals, {1, 2});
  show.set_class(dressage("NOP", "14", std::nullopt), {1, 2});
  show.set_class(dressage("T", "15", 1), {4, 5});
  // Class 16 is finalised once its judge is set.
  show.set_class(dressage("F", "16", 1));
  // One variable serves both multitest classes: "M" is stored first, then id, number and settings
  // are changed for "M1". Both therefore share the phase and starter 1, and differ only in the
  // driving settings.
  Class multitest = plain_class("M", "20", 2);
  multitest.phase = Phase{"P", PhaseKind::Multitest};
  show.set_class(multitest, {1});
  multitest.id = "M1";
  multitest.number = "21";
  // The settings have to be created before the next line reaches into them; "M" stays without any.
  multitest.options.driving = DrivingSettings{};
  multitest.options.driving->multitest = "B1";
  show.set_class(multitest, {1});
  Class eventing = plain_class("E", "30", 3);
  // The link is kept on both sides: "E" lists its phases here, and each phase below names "E" as
  // its event.
  eventing.phases = {"ED", "EX"};
  show.set_class(eventing);
  Class eventing_dressage = plain_class("ED", "30D", 3);
  eventing_dressage.phase = Phase{"E", PhaseKind::Dressage};
  show.set_class(eventing_dressage, {1});
  Class cross = plain_class("EX", "30X", 3);
  cross.phase = Phase{"E", PhaseKind::Cross};
  show.set_class(cross, {1});
  // Sheet edits are refused for a judge the class does not have, so these classes need one each.
  // "F" is among them because its judge has to be there before the class is finalised below.
  for (const char* id : {"JP", "CH", "TOT", "T", "F", "M", "M1", "ED"}) {
    show.then(AssignmentSet{judge(std::string(id) + "-j", id, "C")});
  }
  show.then(AssignmentSet{judge("j1", "D", "C")});
  show.then(AssignmentSet{judge("j2", "D", "H")});
  show.then(AssignmentSet{judge("j3", "D", "E")});
  show.then(ClassFinalised{"F", {}});
  // A test's own changes come last, on top of the full fixture, so they can rely on the classes,
  // entries and judges above. "F" is already final by then.
  for (const Change& change : later) show.then(change);
  ShowState state = show.state();
  // Entry 1 names programme 2, "JP1". That matters only where riders choose: in "CH" it rides
  // "JP1", in "D" it still rides "L2".
  state.entries.at(1).programme = 2;
  // Entries 4 and 5 are the starters of class "T", and this makes "T" have a team "A". Class "D"
  // starts entries 1 to 3 and so has no team "A".
  state.entries.at(4).team = "A";
  state.entries.at(5).team = "A";
  state.reasons[7] = ReasonDef{7, "CD", "ausgeschieden"};
  state.reasons[8] = ReasonDef{8, "CD", "verzichtet"};
  state.reasons[9] = ReasonDef{9, "CA", "ausgeschieden"};
  return state;
}

// The builder's changes as JSON texts, or its failure.
std::vector<std::string> texts(const std::function<JudgingChanges()>& builder) {
  std::vector<std::string> out;
  try {
    // `builder()` runs once, before the first pass of the loop. If it throws, nothing has been
    // added yet and the failure message is the only element, so one expected list can describe
    // either outcome.
    for (const Change& change : builder()) out.push_back(base::json::to_text(change));
  } catch (const base::Failure& failure) {
    out.push_back(failure.message());
  }
  return out;
}

// A null value becomes a key without a mark, which asks for that mark to be taken away. Leaving
// the key out says nothing about the mark at all.
SheetMarks marks(std::initializer_list<std::pair<const char*, const char*>> given) {
  SheetMarks out;
  for (const auto& [key, value] : given) {
    out[key] = value == nullptr ? std::nullopt : std::optional<Decimal>(dec(value));
  }
  return out;
}

SheetPlace rider(std::uint64_t entry, std::string judge_id) {
  return SheetPlace{SheetPlace::Rider{entry, std::move(judge_id)}};
}

// Slots are unsigned 32-bit numbers, so 4294967295 is the highest that can be written; the test of
// the slot limit works right at that edge.
SheetPlace aside(std::uint32_t slot) {
  return SheetPlace{SheetPlace::Aside{slot}};
}

// Joins the marks in the order the reader holds them, for example "3=8;4=6.5;", with "none" for a
// mark typed as blank or null. A failure gives its message instead.
std::string read_marks_text(const json& value) {
  try {
    std::string out;
    for (const auto& [key, mark] : read_sheet_marks(value)) {
      out += key + "=" + (mark ? mark->to_string() : "none") + ";";
    }
    return out;
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

TEST(JudgingSheets, MarksTotalsAndPenaltyListsAsTyped) {
  // nlohmann turns a braced list of pairs that start with a string into an object, so `{{"3",
  // "7,5"}}` is {"3": "7,5"}. A comma is read as the decimal point and outer blanks are dropped,
  // but a failure quotes the text as typed, blanks included. Movements go in text order, "10"
  // before "2", so the case with two bad marks names movement 10. A value that is no object counts
  // as no marks.
  const std::vector<std::pair<json, std::string>> mark_cases = {
      {{{"3", "7,5"}}, "3=7.5;"},
      {{{"3", " 8 "}, {"4", 6.5}, {"5", 7}}, "3=8;4=6.5;5=7;"},
      {{{"3", "  "}, {"4", nullptr}, {"5", ""}}, "3=none;4=none;5=none;"},
      {{{"3", "abc"}}, "movement 3: abc is not a number"},
      {{{"3", " x "}}, "movement 3:  x  is not a number"},
      {{{"3", true}}, "movement 3: not a number"},
      {{{"3", json::array()}}, "movement 3: not a number"},
      {{{"3", json::object()}}, "movement 3: not a number"},
      {{{"2", "x"}, {"10", "y"}}, "movement 10: y is not a number"},
      {"not an object", ""},
  };
  // The dump names the failing case by its input, since several cases expect the same message.
  for (const auto& [value, expected] : mark_cases) {
    EXPECT_EQ(read_marks_text(value), expected) << value.dump();
  }
  // A total must be a number: where a blank mark means "none", a blank total fails. The message
  // thrown is the one passed in by the caller.
  const auto total = [](const json& value) {
    try {
      return read_typed_decimal(value, "the total is not a number").to_string();
    } catch (const base::Failure& failure) {
      return failure.message();
    }
  };
  EXPECT_EQ(total(68.5), "68.5");
  EXPECT_EQ(total("2,5"), "2.5");
  EXPECT_EQ(total(" 70 "), "70");
  EXPECT_EQ(total(" "), "the total is not a number");
  EXPECT_EQ(total("abc"), "the total is not a number");
  EXPECT_EQ(total(true), "the total is not a number");
  // Only whole numbers from 0 up are kept, so "1", -1 and 2.5 drop out without a failure. Order
  // and repeats stay: the result is 2, 0, 2.
  EXPECT_EQ(read_penalty_indexes(json::parse(R"([2, "1", -1, 2.5, 0, 2])")),
            (PenaltyIndexes{2, 0, 2}));
  // An empty array gives an empty list, while a value that is no array gives no list. The
  // difference counts later: an empty list clears the penalties of a sheet, no list leaves them
  // alone.
  EXPECT_EQ(read_penalty_indexes(json::array()), PenaltyIndexes{});
  EXPECT_FALSE(read_penalty_indexes("0").has_value());
}

TEST(JudgingSheets, MovementMarksInHalvesOrTenths) {
  // The value decides, not the way it is written: 7.50 is a half and 10.0 is in range. With tenths
  // allowed 7.3 passes, but 7.35 does not. Both ends, 0 and 10, are marks. Text order applies here
  // as well, so 12 for movement "10" is reported before 11 for "2". A null mark is not checked,
  // and neither is the key, as "any key" shows.
  const std::vector<std::tuple<SheetMarks, bool, std::string>> cases = {
      {marks({{"1", "0"}, {"2", "10"}, {"3", "7.5"}, {"4", "7.50"}}), false, ""},
      {marks({{"1", "7.3"}}), false, "movement 1: 7.3 is not a mark (0 to 10, in halves)"},
      {marks({{"1", "7.3"}, {"2", "9.9"}, {"3", "10.0"}}), true, ""},
      {marks({{"1", "7.35"}}), true, "movement 1: 7.35 is not a mark (0 to 10, in tenths)"},
      {marks({{"1", "10.5"}}), false, "movement 1: 10.5 is not a mark (0 to 10, in halves)"},
      {marks({{"1", "-0.5"}}), true, "movement 1: -0.5 is not a mark (0 to 10, in tenths)"},
      {marks({{"1", "7.25"}}), false, "movement 1: 7.25 is not a mark (0 to 10, in halves)"},
      {marks({{"2", "11"}, {"10", "12"}}), false,
       "movement 10: 12 is not a mark (0 to 10, in halves)"},
      {marks({{"1", nullptr}, {"any key", "4"}}), false, ""},
  };
  for (const auto& [given, tenths, expected] : cases) {
    // An empty expected text stands for a check that passes.
    EXPECT_EQ(failure_of([&] { check_movement_marks(given, tenths); }), expected) << expected;
  }
}

TEST(JudgingSheets, MultitestItemsAndPenalties) {
  const ShowState state = sheets_show();
  // "M" has no driving settings and takes items 1 to 18; "M1" is set to "B1" and stops at 17. That
  // is why item 18 passes for one and fails for the other.
  const Class& b4 = state.classes.at("M");
  const Class& b1 = state.classes.at("M1");
  const std::string rule =
      " is not allowed (items 0 to 10 in tenths; penalties A and C whole, B in halves)";
  // Item keys are read as numbers, so "+7" and "07" pass, while "7a" and a lone "+" do not. Item
  // 19 with a null value passes, because a mark being taken away is not checked. The upper limit
  // of 10 holds for items only: a C penalty of 25 is accepted. The B penalty goes in halves, so
  // 1.5 passes and 1.25 fails, and 1.5 is too fine for A.
  const std::vector<std::tuple<const Class*, SheetMarks, std::string>> cases = {
      {&b4, marks({{"1", "0"}, {"18", "10"}, {"+7", "7.3"}, {"07", "6"}}), ""},
      {&b4, marks({{"19", "5"}}), "19 is not an item of the multitest"},
      {&b4, marks({{"0", "5"}}), "0 is not an item of the multitest"},
      {&b4, marks({{"7a", "5"}}), "7a is not an item of the multitest"},
      {&b4, marks({{"+", "5"}}), "+ is not an item of the multitest"},
      {&b4, marks({{"19", nullptr}}), ""},
      {&b1, marks({{"17", "5"}}), ""},
      {&b1, marks({{"18", "5"}}), "18 is not an item of the multitest"},
      {&b4, marks({{"3", "7.25"}}), "3: 7.25" + rule},
      {&b4, marks({{"3", "10.1"}}), "3: 10.1" + rule},
      {&b4, marks({{"strafpunkte_b", "1.5"}, {"strafpunkte_c", "25"}}), ""},
      {&b4, marks({{"strafpunkte_a", "1.5"}}), "strafpunkte_a: 1.5" + rule},
      {&b4, marks({{"strafpunkte_b", "-1"}}), "strafpunkte_b: -1" + rule},
      {&b4, marks({{"strafpunkte_b", "1.25"}}), "strafpunkte_b: 1.25" + rule},
  };
  for (const auto& [cls, given, expected] : cases) {
    EXPECT_EQ(failure_of([&] { check_multitest_marks(*cls, given); }), expected) << expected;
  }
}

TEST(JudgingSheets, PenaltiesOfTheProgrammesList) {
  const ShowState state = sheets_show();
  // Indexes count from 0 through the rows of the "strafpunkte" tables only, running on from one
  // table to the next. Index 0 is 2 points, 1 is 0.5 percent, 2 is the empty row and 3 the row of
  // 0 points. The row of 9 points sits in a table of another layout and takes no number, so 4 is
  // already past the end.
  const auto penalties = [&](std::uint32_t programme, const PenaltyIndexes& indexes) {
    try {
      return base::json::to_text(check_sheet_penalties(state.programmes.at(programme), indexes));
    } catch (const base::Failure& failure) {
      return failure.message();
    }
  };
  EXPECT_EQ(penalties(1, {0}), R"({"points":["2"],"percent":[]})");
  // An index given twice counts twice, and points and percent are gathered in separate lists,
  // whatever order the indexes come in.
  EXPECT_EQ(penalties(1, {1, 0, 0}), R"({"points":["2","2"],"percent":["0.5"]})");
  EXPECT_EQ(penalties(1, {2}), R"({"points":[],"percent":[],"excluded":true})");
  EXPECT_EQ(penalties(1, {3}), R"({"points":[],"percent":[],"excluded":true})");
  EXPECT_EQ(penalties(1, {}), R"({"points":[],"percent":[]})");
  // One unknown index refuses the whole list; the valid 0 before it is not kept.
  EXPECT_EQ(penalties(1, {0, 4}), "no penalty 4");
  EXPECT_EQ(penalties(4, {0}), "no penalty 0");
}

TEST(JudgingSheets, ProgrammeForEntry) {
  const ShowState state = sheets_show();
  const auto name = [&](const char* class_id, std::uint64_t entry) {
    const ProgrammeDef* programme = programme_for_entry(state, state.classes.at(class_id), entry);
    return programme == nullptr ? std::string("none") : programme->name;
  };
  EXPECT_EQ(name("D", 1), "L2");
  // The class's own programme needs no entry to be found, so even the unknown entry 99 gets "L2".
  // In "CH" below the same entry gets none, because there the entry has to name it.
  EXPECT_EQ(name("D", 99), "L2");
  EXPECT_EQ(name("CH", 1), "JP1");
  EXPECT_EQ(name("CH", 2), "none");
  EXPECT_EQ(name("CH", 99), "none");
  EXPECT_EQ(name("NOP", 1), "none");
}

TEST(JudgingSheets, EditSheetOfAnEntry) {
  const ShowState state = sheets_show();
  const std::string head = R"({"kind":"SheetEdited","class":")";
  // Two kinds of "no total": `absent` leaves the key "total" out of the change, `removed` writes
  // it as null and so takes a stored total away.
  const SheetTotal absent;
  const SheetTotal removed = std::optional<Decimal>();
  const auto total = [](const char* text) { return SheetTotal(std::optional<Decimal>(dec(text))); };
  struct Case {
    const char* class_id;
    std::uint64_t entry;
    const char* judge_id;
    SheetMarks given;
    // No list leaves "penalties" out of the change; an empty list writes empty penalties and so
    // clears what the sheet had.
    std::optional<PenaltyIndexes> penalties;
    SheetTotal total;
    std::string expected;
  };
  // Class, final state and judge are checked first: "NOP" with a penalty fails on its missing
  // judge, not on its missing programme. Values may be taken away where they could not be set: "D"
  // refuses a total of 70 but accepts null, and "TOT" accepts a null mark but not a 5. Marks need
  // no known entry, so 99 passes in "D"; penalties do need one. Without a programme, as for entry
  // 2 in "CH", marks go in halves.
  const std::vector<Case> cases = {
      {"D", 1, "j1", marks({{"1", "7.5"}, {"2", nullptr}}), std::nullopt, absent,
       head + R"(D","entry":1,"judge":"j1","marks":{"1":"7.5","2":null}})"},
      {"D",
       1,
       "j2",
       {},
       PenaltyIndexes{0, 2},
       absent,
       head + R"(D","entry":1,"judge":"j2","marks":{},)"
              R"("penalties":{"points":["2"],"percent":[],"excluded":true}})"},
      {"D",
       1,
       "j1",
       {},
       PenaltyIndexes{},
       absent,
       head + R"(D","entry":1,"judge":"j1","marks":{},"penalties":{"points":[],"percent":[]}})"},
      {"nope", 1, "j1", {}, std::nullopt, absent, "unknown class nope"},
      {"F", 1, "j1", {}, std::nullopt, absent, "class 16 is final; reopen it first"},
      {"D", 1, "j9", {}, std::nullopt, absent, "class 10 has no judge j9"},
      {"NOP", 1, "j1", {}, std::nullopt, absent, "class 14 has no judge j1"},
      {"D", 1, "j1", {}, std::nullopt, total("70"), "class 10: the judges mark each movement"},
      {"D",
       1,
       "j1",
       {},
       std::nullopt,
       removed,
       head + R"(D","entry":1,"judge":"j1","marks":{},"total":null})"},
      {"TOT",
       1,
       "TOT-j",
       {},
       std::nullopt,
       total("0"),
       head + R"(TOT","entry":1,"judge":"TOT-j","marks":{},"total":"0"})"},
      {"TOT",
       1,
       "TOT-j",
       {},
       std::nullopt,
       total("200.0"),
       head + R"(TOT","entry":1,"judge":"TOT-j","marks":{},"total":"200.0"})"},
      {"TOT",
       1,
       "TOT-j",
       {},
       std::nullopt,
       total("200.5"),
       "200.5 is not a total (0 to the programme's maximum)"},
      {"TOT",
       1,
       "TOT-j",
       {},
       std::nullopt,
       total("-1"),
       "-1 is not a total (0 to the programme's maximum)"},
      {"TOT", 1, "TOT-j", marks({{"1", nullptr}}), std::nullopt, absent,
       head + R"(TOT","entry":1,"judge":"TOT-j","marks":{"1":null}})"},
      {"TOT", 1, "TOT-j", marks({{"1", nullptr}, {"2", "5"}}), std::nullopt, absent,
       "class 13: the judges give a total, not marks"},
      {"JP", 2, "JP-j", marks({{"1", "7.3"}}), std::nullopt, absent,
       head + R"(JP","entry":2,"judge":"JP-j","marks":{"1":"7.3"}})"},
      {"D", 2, "j1", marks({{"1", "7.3"}}), std::nullopt, absent,
       "movement 1: 7.3 is not a mark (0 to 10, in halves)"},
      // Entry 1 rides "JP1" in the class of the riders' choice, entry 2 nothing.
      {"CH", 1, "CH-j", marks({{"1", "7.3"}}), std::nullopt, absent,
       head + R"(CH","entry":1,"judge":"CH-j","marks":{"1":"7.3"}})"},
      {"CH", 2, "CH-j", marks({{"1", "7.3"}}), std::nullopt, absent,
       "movement 1: 7.3 is not a mark (0 to 10, in halves)"},
      {"CH", 2, "CH-j", {}, PenaltyIndexes{0}, absent, "the class has no programme"},
      {"NOP", 2, "j1", {}, PenaltyIndexes{0}, absent, "class 14 has no judge j1"},
      {"D", 99, "j1", marks({{"1", "5"}}), std::nullopt, absent,
       head + R"(D","entry":99,"judge":"j1","marks":{"1":"5"}})"},
      {"D", 99, "j1", {}, PenaltyIndexes{0}, absent, "unknown entry 99"},
      {"D", 1, "j1", {}, PenaltyIndexes{5}, absent, "no penalty 5"},
      // A multitest sheet drops the penalties and the total and needs no entry.
      {"M", 99, "M-j", marks({{"18", "6.1"}}), PenaltyIndexes{9}, removed,
       head + R"(M","entry":99,"judge":"M-j","marks":{"18":"6.1"}})"},
      {"M", 1, "M-j", marks({{"19", "6"}}), std::nullopt, absent,
       "19 is not an item of the multitest"},
  };
  for (const Case& c : cases) {
    // Comparing with a list of exactly one text also proves that an edit yields a single change.
    EXPECT_EQ(texts([&] {
                return prepare_edit_sheet(state, c.class_id, c.entry, c.judge_id, c.given,
                                          c.penalties, c.total);
              }),
              std::vector<std::string>{c.expected})
        << c.expected;
  }
}

TEST(JudgingSheets, EditSheetOfATeam) {
  const ShowState state = sheets_show();
  const std::string head = R"({"kind":"TeamSheetEdited","class":"T","team":"A","judge":"T-j",)";
  const auto edit = [&](const char* class_id, const char* team, const char* judge_id,
                        const SheetMarks& given, const std::optional<PenaltyIndexes>& penalties) {
    return texts(
        [&] { return prepare_edit_team_sheet(state, class_id, team, judge_id, given, penalties); });
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(edit("T", "A", "T-j", marks({{"1", "6.5"}}), std::nullopt),
            Texts{head + R"("marks":{"1":"6.5"}})"});
  // Row 1 of the penalty list is the 0.5 percent, so it lands under "percent" and "points" stays
  // empty.
  EXPECT_EQ(edit("T", "A", "T-j", {}, PenaltyIndexes{1}),
            Texts{head + R"("marks":{},"penalties":{"points":[],"percent":["0.5"]}})"});
  EXPECT_EQ(edit("T", "A", "T-j", marks({{"1", "6.3"}}), std::nullopt),
            Texts{"movement 1: 6.3 is not a mark (0 to 10, in halves)"});
  EXPECT_EQ(edit("T", "B", "T-j", {}, std::nullopt), Texts{"class 15: no team B"});
  // Team "A" exists in the show but none of its entries starts in "D", so for that class it is no
  // team.
  EXPECT_EQ(edit("D", "A", "j1", {}, std::nullopt), Texts{"class 10: no team A"});
  EXPECT_EQ(edit("T", "A", "j1", {}, std::nullopt), Texts{"class 15 has no judge j1"});
  // "F" has no team "A" either; being final is reported first.
  EXPECT_EQ(edit("F", "A", "F-j", {}, std::nullopt), Texts{"class 16 is final; reopen it first"});
}

TEST(JudgingSheets, PenaltiesOfEveryJudgeWithTheOutReason) {
  const Competitor first{Competitor::Entry{1}};
  // Gives the kinds of the changes, or the failure message as the only element, so that both
  // outcomes compare with the same sort of list.
  const auto kinds = [](const ShowState& state, const Competitor& who,
                        const PenaltyIndexes& indexes) {
    try {
      return kinds_of(prepare_set_penalties(state, "D", who, indexes));
    } catch (const base::Failure& failure) {
      return std::vector<std::string>{failure.message()};
    }
  };
  const std::vector<std::string> three = {"SheetEdited", "SheetEdited", "SheetEdited"};
  const ShowState plain = sheets_show();
  const JudgingChanges changes = prepare_set_penalties(plain, "D", first, {0});
  ASSERT_EQ(kinds_of(changes), three);
  // The first change is for j3 at letter E and the last for j1 at C, so the order follows neither
  // rising ids nor the alphabet of the letters. The marks are empty because only the penalties are
  // being set.
  EXPECT_EQ(base::json::to_text(changes[0]),
            R"({"kind":"SheetEdited","class":"D","entry":1,"judge":"j3","marks":{},)"
            R"("penalties":{"points":["2"],"percent":[]}})");
  EXPECT_EQ(std::get<SheetEdited>(changes[2]).judge, "j1");

  // An exclusion puts a rider without a result out as eliminated.
  std::vector<std::string> with_out = three;
  with_out.push_back("ResultEdited");
  // Index 2 is the row with neither points nor percent, an exclusion. The result change comes
  // after the three sheets, and its reason 7 is the eliminated one of discipline "CD".
  const JudgingChanges excluding = prepare_set_penalties(plain, "D", first, {2});
  EXPECT_EQ(kinds_of(excluding), with_out);
  EXPECT_EQ(base::json::to_text(excluding[3]),
            R"({"kind":"ResultEdited","class":"D","entry":1,"changes":[)"
            R"({"field":"out","from":null,"to":"7"}]})");

  // Taking the exclusion away takes the eliminated reason away; another
  // reason stays, and an exclusion replaces it.
  const JudgeSheet excluded{{}, {}, {}, true, std::nullopt};
  // One excluded sheet, that of j2, together with reason 7 makes up a rider who was put out by an
  // exclusion.
  const ShowState eliminated =
      sheets_show({JudgeSheetEntered{"D", 1, "j2", excluded}, ResultEntered{"D", 1, {}, 7}});
  EXPECT_EQ(
      kinds(eliminated, first, {0}),
      (std::vector<std::string>{"SheetEdited", "SheetEdited", "SheetEdited", "ResultRemoved"}));
  // The rider was excluded before and still is, so the sheets are rewritten but the result is left
  // as it stands.
  EXPECT_EQ(kinds(eliminated, first, {2, 0}), three);
  // The same excluded sheet, but with reason 8: lifting the exclusion takes only the eliminated
  // reason away, so no result change follows.
  const ShowState withdrawn =
      sheets_show({JudgeSheetEntered{"D", 1, "j2", excluded}, ResultEntered{"D", 1, {}, 8}});
  EXPECT_EQ(kinds(withdrawn, first, {}), three);
  // No sheet is excluded beforehand here, so index 2 is a new exclusion, and it brings a result
  // change although reason 8 is already set.
  EXPECT_EQ(kinds(sheets_show({ResultEntered{"D", 1, {}, 8}}), first, {2}), with_out);

  // The eliminated reason of the discipline, else of any; none at all fails
  // only when the exclusion changes.
  ShowState other_discipline = sheets_show();
  // Both "CD" reasons have to go before reason 9 of "CA" is used. Where only 7 is erased, as
  // further down, "CD" still has 8 and the lookup fails although 9 is there.
  other_discipline.reasons.erase(7);
  other_discipline.reasons.erase(8);
  EXPECT_EQ(kinds(other_discipline, first, {2}), with_out);
  ShowState without = sheets_show();
  without.reasons.erase(7);
  EXPECT_EQ(kinds(without, first, {2}),
            std::vector<std::string>{"the master data has no reason for eliminated"});
  // Two points change nothing about the exclusion, so no reason is looked up and its absence does
  // not matter.
  EXPECT_EQ(kinds(without, first, {0}), three);

  // A team's sheets change no result; a team the class does not have is
  // refused.
  const auto team_kinds = [&](const char* class_id, const char* team) {
    try {
      return kinds_of(
          prepare_set_penalties(plain, class_id, Competitor{Competitor::Team{team}}, {2}));
    } catch (const base::Failure& failure) {
      return std::vector<std::string>{failure.message()};
    }
  };
  // The same exclusion that puts a rider out gives a team just the sheet of its single judge, with
  // no result change behind it.
  EXPECT_EQ(team_kinds("T", "A"), std::vector<std::string>{"TeamSheetEdited"});
  EXPECT_EQ(team_kinds("T", "B"), std::vector<std::string>{"class 15: no team B"});

  const auto failure = [&](const char* class_id, std::uint64_t entry,
                           const PenaltyIndexes& indexes) {
    return failure_of([&] {
      prepare_set_penalties(plain, class_id, Competitor{Competitor::Entry{entry}}, indexes);
    });
  };
  EXPECT_EQ(failure("D", 99, {0}), "unknown entry 99");
  EXPECT_EQ(failure("CH", 2, {0}), "the class has no programme");
  // Here the programme is checked before the judges: "NOP" has neither, and the missing programme
  // is reported. When a single sheet is edited, the same class fails on its judge.
  EXPECT_EQ(failure("NOP", 1, {0}), "the class has no programme");
  EXPECT_EQ(failure("D", 1, {7}), "no penalty 7");
  ShowState no_judges = sheets_show();
  // Removing the assignments after the fixture is built leaves "D" with its programme and
  // starters, so the missing judges are all that can fail.
  std::erase_if(no_judges.assignments, [](const auto& row) { return row.second.class_id == "D"; });
  EXPECT_EQ(failure_of([&] { prepare_set_penalties(no_judges, "D", first, {0}); }),
            "class 10 has no judges");
}

TEST(JudgingSheets, JuryPenaltyOfAnEventingPhase) {
  const ShowState state = sheets_show();
  // Null for `points` takes the jury's penalty away, which is written as "points":null. Setting it
  // to 0 is no way to do that: 0 is refused.
  const auto jury = [&](const char* class_id, std::uint64_t entry, const char* points) {
    return texts([&] {
      return prepare_set_jury_penalty(
          state, class_id, entry,
          points == nullptr ? std::nullopt : std::optional<Decimal>(dec(points)));
    });
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(jury("ED", 1, "2.5"),
            Texts{R"({"kind":"JuryPenaltySet","class":"ED","entry":1,"points":"2.5"})"});
  EXPECT_EQ(jury("ED", 1, nullptr),
            Texts{R"({"kind":"JuryPenaltySet","class":"ED","entry":1,"points":null})"});
  EXPECT_EQ(jury("ED", 1, "0"), Texts{"jury penalties are more than 0"});
  EXPECT_EQ(jury("ED", 1, "-1"), Texts{"jury penalties are more than 0"});
  // Entry 2 exists in the show but does not start in "ED"; being a starter of the phase is what
  // counts.
  EXPECT_EQ(jury("ED", 2, "1"), Texts{"entry 2 does not start in class 30D"});
  // The three refused classes fail in different ways: a cross phase, a class that is no phase at
  // all, and a phase of another kind.
  EXPECT_EQ(jury("EX", 1, "1"), Texts{"class 30X is not an eventing dressage or jumping phase"});
  EXPECT_EQ(jury("D", 1, "1"), Texts{"class 10 is not an eventing dressage or jumping phase"});
  EXPECT_EQ(jury("M", 1, "1"), Texts{"class 20 is not an eventing dressage or jumping phase"});
}

TEST(JudgingSheets, CutPasteAndExchangeNumberTheSlots) {
  const JudgeSheet sheet{{{"1", Decimal(7)}}, {}, {}, false, std::nullopt};
  const JudgeSheet other{{{"1", Decimal(5)}}, {}, {}, false, std::nullopt};
  ShowState state =
      sheets_show({JudgeSheetEntered{"D", 1, "j1", sheet}, JudgeSheetEntered{"D", 2, "j1", other},
                   SheetSet{"JP", aside(7), sheet}});
  // Each call prepares a move in class "D" and applies it to the shared `state`, so every step
  // below builds on those before it and their order cannot be changed. A move to no place is a
  // cut.
  const auto move = [&](const SheetPlace& from, const std::optional<SheetPlace>& to) {
    const JudgingChanges changes = prepare_move_sheet(state, "D", from, to);
    EXPECT_TRUE(apply_changes(state, changes).empty());
    return changes.empty() ? std::string("nothing") : base::json::to_text(changes.front());
  };
  const auto slots = [&] {
    std::vector<std::uint32_t> out;
    // The sheets set aside are held for the whole show under class and slot; the sheet of "JP" in
    // slot 7 must not show up here.
    for (const auto& [key, held] : state.aside_sheets) {
      if (key.first == "D") out.push_back(key.second);
    }
    return out;
  };
  // The first cut of the class takes slot 1, whatever other classes hold.
  EXPECT_EQ(move(rider(1, "j1"), std::nullopt),
            R"({"kind":"SheetMoved","class":"D","from":{"Rider":{"entry":1,"judge":"j1"}},)"
            R"("to":{"Aside":{"slot":1}}})");
  move(rider(2, "j1"), std::nullopt);
  // Slot 1 now holds the sheet with mark 7 and slot 2 the one with mark 5; these marks tell the
  // two apart to the end of the test.
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{1, 2}));
  move(aside(2), aside(3));
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{1, 3}));
  // Cutting the highest slot's sheet moves it one higher.
  move(aside(3), std::nullopt);
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{1, 4}));
  move(aside(1), std::nullopt);
  // A cut takes the highest slot in use plus one and fills no gaps: with 4 in use, the sheet from
  // slot 1 goes to 5.
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{4, 5}));
  // Pasting the highest away hands its number out again.
  move(aside(5), rider(1, "j1"));
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "D", rider(2, "j2"), std::nullopt); }),
            "there is no sheet there");
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{4}));
  move(aside(4), std::nullopt);
  // Slot 5 was emptied by the paste, leaving 4 as the highest, so the next number is 5 again.
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{5}));
  // Pasting onto a sheet exchanges the two.
  EXPECT_EQ(state.sheets.at({"D", 1, "j1"}).marks.at("1"), Decimal(7));
  // Entry 1 holds mark 7 and slot 5 holds mark 5 before this move; afterwards each holds the
  // other's sheet and neither is lost.
  move(aside(5), rider(1, "j1"));
  EXPECT_EQ(state.sheets.at({"D", 1, "j1"}).marks.at("1"), Decimal(5));
  EXPECT_EQ(state.aside_sheets.at({"D", 5}).marks.at("1"), Decimal(7));
  // Moving to an empty judge's column leaves the source empty.
  move(rider(1, "j1"), rider(1, "j3"));
  EXPECT_FALSE(state.sheets.contains({"D", 1, "j1"}));
  EXPECT_EQ(state.sheets.at({"D", 1, "j3"}).marks.at("1"), Decimal(5));
  // The same place twice is no change, a sheet there or not.
  EXPECT_EQ(move(rider(1, "j1"), rider(1, "j1")), "nothing");
  // Neither slot 9 nor, by now, entry 1's place with j1 holds a sheet, so equal places are
  // recognised before the source is looked up.
  EXPECT_EQ(move(aside(9), aside(9)), "nothing");
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "nope", aside(5), std::nullopt); }),
            "unknown class nope");
  // "F" has no sheet in slot 5; the final state is reported before the place is looked at.
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "F", aside(5), std::nullopt); }),
            "class 16 is final; reopen it first");
}

TEST(JudgingSheets, SlotsLeaveRoomForTheNextCut) {
  const JudgeSheet sheet{{{"1", Decimal(7)}}, {}, {}, false, std::nullopt};
  ShowState state = sheets_show({JudgeSheetEntered{"D", 1, "j1", sheet}});
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "D", rider(1, "j1"), aside(4294967295u)); }),
            "aside slot 4294967295 is too high (at most 4294967294)");
  // 4294967294 is the highest slot a move may name. From here on a cut would need 4294967295,
  // which is never handed out.
  EXPECT_TRUE(
      apply_changes(state, prepare_move_sheet(state, "D", rider(1, "j1"), aside(4294967294u)))
          .empty());
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "D", aside(4294967294u), std::nullopt); }),
            "class 10 has no aside slot left");
  // A slot stored before the rule (by an older program) gives the same answer.
  state.aside_sheets[{"D", 4294967295u}] = sheet;
  // One more than 4294967295 would wrap round to 0 in 32 bits; the cut has to fail instead of
  // landing in a low slot.
  EXPECT_EQ(failure_of([&] { prepare_move_sheet(state, "D", aside(4294967295u), std::nullopt); }),
            "class 10 has no aside slot left");
  // The limit is put on the target, not on the source, so a sheet in the highest slot can still be
  // moved to a lower one.
  EXPECT_EQ(kinds_of(prepare_move_sheet(state, "D", aside(4294967295u), aside(1))),
            std::vector<std::string>{"SheetMoved"});
}

TEST(JudgingSheets, MoveFromASourceEmptiedMeanwhileIsRefused) {
  const JudgeSheet sheet{{{"1", Decimal(7)}}, {}, {}, false, std::nullopt};
  const JudgeSheet other{{{"1", Decimal(5)}}, {}, {}, false, std::nullopt};
  ShowState state =
      sheets_show({JudgeSheetEntered{"D", 1, "j1", sheet}, JudgeSheetEntered{"D", 2, "j1", other}});
  // The move is prepared while both sheets exist and kept back. It would exchange them if it were
  // applied now.
  const JudgingChanges move = prepare_move_sheet(state, "D", rider(1, "j1"), rider(2, "j1"));
  // Another computer deletes the source before the move arrives.
  EXPECT_TRUE(apply_changes(state, prepare_delete_sheet(state, "D", rider(1, "j1"))).empty());
  // The source is looked up again when the change is applied. Without that, the exchange would put
  // an empty place over the sheet of entry 2, which the last check shows to be untouched.
  EXPECT_EQ(apply_changes(state, move),
            std::vector<std::string>{"the sheet to move is no longer there"});
  EXPECT_FALSE(state.sheets.contains({"D", 1, "j1"}));
  EXPECT_EQ(state.sheets.at({"D", 2, "j1"}).marks.at("1"), Decimal(5));
}

TEST(JudgingSheets, DeleteSheets) {
  const JudgeSheet sheet{
      {{"1", Decimal(7)}, {"2", Decimal(6)}}, {Decimal(2)}, {}, false, std::nullopt};
  // The team sheet is under "j1", who is no judge of class "T". Editing it would be refused for
  // that reason, while deleting it is not: a sheet can be removed without its judge being
  // assigned.
  ShowState state =
      sheets_show({JudgeSheetEntered{"D", 1, "j1", sheet}, SheetSet{"D", aside(2), sheet},
                   TeamSheetEdited{"T",
                                   "A",
                                   "j1",
                                   {{"1", Decimal(6)}, {"3", Decimal(5)}},
                                   SheetPenalties{{Decimal(2)}, {}, false}}});
  using Texts = std::vector<std::string>;
  EXPECT_EQ(texts([&] { return prepare_delete_sheet(state, "D", rider(1, "j1")); }),
            Texts{R"({"kind":"SheetSet","class":"D","place":{"Rider":{"entry":1,"judge":"j1"}},)"
                  R"("sheet":null})"});
  EXPECT_EQ(texts([&] { return prepare_delete_sheet(state, "D", rider(1, "j2")); }),
            Texts{"there is no sheet there"});
  EXPECT_EQ(texts([&] { return prepare_delete_sheet(state, "D", aside(3)); }),
            Texts{"there is no sheet there"});
  // A team's sheet has no change of its own for deletion. It is emptied by an edit that sets every
  // mark it holds, here 1 and 3, to null and writes empty penalties.
  const JudgingChanges team = prepare_delete_team_sheet(state, "T", "A", "j1");
  EXPECT_EQ(base::json::to_text(team.at(0)),
            R"({"kind":"TeamSheetEdited","class":"T","team":"A","judge":"j1",)"
            R"("marks":{"1":null,"3":null},"penalties":{"points":[],"percent":[]}})");
  EXPECT_EQ(texts([&] { return prepare_delete_team_sheet(state, "T", "A", "j2"); }),
            Texts{"there is no sheet there"});
  EXPECT_EQ(texts([&] { return prepare_delete_sheet(state, "F", aside(2)); }),
            Texts{"class 16 is final; reopen it first"});
  // The deletions above were only turned into text; these are the first changes applied to
  // `state`.
  EXPECT_TRUE(apply_changes(state, team).empty());
  EXPECT_TRUE(apply_changes(state, prepare_delete_sheet(state, "D", aside(2))).empty());
  // Once the edit has taken the last mark and the penalties, the sheet itself is gone, not kept as
  // an empty one.
  EXPECT_TRUE(state.team_sheets.empty());
  EXPECT_FALSE(state.aside_sheets.contains({"D", 2}));
  // The deletion of this sheet was prepared but not applied, and removing the sheet in slot 2 does
  // not touch it.
  EXPECT_TRUE(state.sheets.contains({"D", 1, "j1"}));
}

}  // namespace
}  // namespace corvano::edits::testing::judging_sheets
