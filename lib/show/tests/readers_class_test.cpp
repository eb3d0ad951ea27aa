// Classes and the records that travel as parsed values (class options,
// driving settings, start-list setups, phases, prizes, extra fields, label
// sheets) on the value road, and inside stored and pulled changes.

#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "readers_roads.hpp"

namespace corvano::show {
namespace {

using namespace roads;
using fixtures::dec;

// The least a class options object may hold: leaving out a required key fails the read. The
// optional `placed_count` may be absent here, yet the array form still needs an element in its
// place.
const std::string kOptions =
    R"({"medal_jump_offs":true,"totals_per_judge":false,"not_covered":[]})";
// Ends straight after the `options` key, so the next piece appended must be the options value.
// Tests that need a class without a status, or with a malformed one, build on this instead of on
// cls().
const std::string kHead =
    R"({"id":"c1","published":1,"number":"1","name":"N","date":"d","options":)";

// A class object with the seven required keys, then `more` ("" or ",...").
std::string cls(const std::string& more = "", const std::string& options = kOptions) {
  // `more` comes last and must bring its own leading comma. A key repeated there is therefore the
  // later of the two: cls() with `"name":"M"` appended holds the name "N" first and "M" second,
  // which the duplicate key tests rely on.
  return kHead + options + R"(,"status":"Planned")" + more + "}";
}
// The class read from cls(): every other field at its default.
Class min_class() {
  // Status is not set here although cls() writes "Planned", and `totals_per_judge` is likewise
  // left alone. Comparing this class with a read one thus also pins the struct's own defaults:
  // changing either default breaks the comparison until the value is set here.
  Class c;
  c.id = "c1";
  c.published = 1;
  c.number = "1";
  c.name = "N";
  c.date = "d";
  c.options.medal_jump_offs = true;
  return c;
}
// Adds the setup as raw JSON text, so a malformed setup can be passed as easily as a good one.
std::string with_start_list(const std::string& setup) {
  return cls(R"(,"start_list":)" + setup);
}
// Driving settings sit inside the options object, not beside it in the class, so the whole options
// text is replaced here and the three required option keys have to be repeated.
std::string with_driving(const std::string& driving) {
  return cls("", R"({"medal_jump_offs":true,"totals_per_judge":false,"not_covered":[],)"
                 R"("driving":)" +
                     driving + "}");
}
// The nine elements that the array form of a class needs.
const std::string kNine = R"("c1",1,"1","N","d",null,null,)" + kOptions + R"(,"Planned")";

// Each constant ties one record type to its ways of being read, so a table row picks the type
// under test simply by its first cell. The members `value`, `log` and `pull` can also be called
// one by one, as the logo test does.
constexpr RecordRoads kClass = roads_of<Class>();
constexpr RecordRoads kOptionsRoads = roads_of<ClassOptions>();
constexpr RecordRoads kDriving = roads_of<DrivingSettings>();
constexpr RecordRoads kSetup = roads_of<StartListSetup>();
constexpr RecordRoads kPrizes = roads_of<Prizes>();
constexpr RecordRoads kExtra = roads_of<ExtraField>();
constexpr RecordRoads kPhase = roads_of<Phase>();

// Error texts are compared whole, so the names, their order and the backquotes in these lists must
// match the reader's message exactly. A new enum value means a change here too.
const std::string kStatusNames = "one of `Planned`, `Running`, `Final`";
const std::string kPhaseNames =
    "one of `dressage`, `jumping`, `cross`, `marathon`, `cones`, `derby`, `open`, `multitest`, "
    "`presentation`";

// Covers the class as a whole: required keys, nulls, wrong types, unknown keys, repeated keys and
// the array form. Faults inside nested records appear here only to show that their message reaches
// the caller unchanged; their own tests below go into detail.
TEST(ClassReaders, ClassOnEveryRoad) {
  // The expected text is made by the writer, not typed by hand. Rows that compare against it show
  // that nulls for optional fields and unknown keys such as `Phase` or `note` leave no trace after
  // a read.
  const std::string min_text = json::to_text(min_class());
  // The cells after the input are the results on the value, log and pull roads; "=" repeats the
  // cell to its left and "ok" asks only for success. Null is accepted for optional fields but
  // refused for merely defaulted ones such as `teams`. In the row with `teams` and `name` both
  // wrong, sorted keys put `name` first on the value and pull roads, while the log road follows
  // the text and stops at `teams`. In array form the two nulls among the nine elements cannot be
  // dropped, because position alone names a field.
  check({
      {kClass, cls(), min_text, "=", "="},
      {kClass, R"({"id":"c1","published":1})", "missing field `number`", "=", "="},
      {kClass, kHead + kOptions + "}", "missing field `status`", "=", "="},
      {kClass, R"({"published":1,"number":"1"})", "missing field `id`", "=", "="},
      {kClass, R"("c1")", "invalid type: string \"c1\", expected struct Class", "=", "="},
      {kClass, "null", "invalid type: null, expected struct Class", "=", "="},
      {kClass, cls(R"(,"start_list":null)"), "invalid type: null, expected struct StartListSetup",
       "=", "="},
      {kClass, cls(R"(,"teams":null)"), "invalid type: null, expected a sequence", "=", "="},
      {kClass, cls(R"(,"phases":null)"), "invalid type: null, expected a sequence", "=", "="},
      {kClass, cls(R"(,"sponsor":null)"), "invalid type: null, expected a string", "=", "="},
      {kClass, cls(R"(,"time_text":null)"), "invalid type: null, expected a string", "=", "="},
      {kClass, cls(R"(,"start_numbers_assigned":null)"), "invalid type: null, expected a boolean",
       "=", "="},
      {kClass, cls(R"(,"extra_fields":null,"phase":null,"scoring_text":null,"position":null)"),
       min_text, "=", "="},
      {kClass, cls(R"(,"scoring_table":null,"programme":null)"), min_text, "=", "="},
      {kClass, R"({"id":"c1","published":1,"number":5})",
       "invalid type: integer `5`, expected a string", "=", "="},
      {kClass, R"({"id":"c1","published":"1"})", "invalid type: string \"1\", expected u64", "=",
       "="},
      {kClass, cls(R"(,"position":4294967296)"),
       "invalid value: integer `4294967296`, expected u32", "=", "="},
      {kClass, cls(R"(,"teams":["a",1])"), "invalid type: integer `1`, expected a string", "=",
       "="},
      {kClass, cls(R"(,"Phase":7,"Phases":7,"note":{"x":[1]})"), min_text, "=", "="},
      // Byte order against text order: which bad value is reported.
      {kClass, R"({"teams":1,"name":7})", "invalid type: integer `7`, expected a string",
       "invalid type: integer `1`, expected a sequence",
       "invalid type: integer `7`, expected a string"},
      // A key given twice: the parsed value keeps the later one.
      {kClass, cls(R"(,"name":"M")"), "ok", "duplicate field `name`", "ok"},
      {kClass, cls(R"(,"extra_fields":[{"key":"a"}])"), "missing field `value`", "=", "="},
      {kClass, cls(R"(,"phase":{"kind":"cones"})"), "missing field `of`", "=", "="},
      {kClass, cls(R"(,"phase":{"of":"c0","kind":"Cones"})"),
       "unknown variant `Cones`, expected " + kPhaseNames, "=", "="},
      {kClass, cls(R"(,"phase":{"of":"c0","kind":{"derby":{}}})"),
       "invalid type: map, expected unit", "ok", "ok"},
      {kClass, cls("", R"({"totals_per_judge":false,"not_covered":[]})"),
       "missing field `medal_jump_offs`", "=", "="},
      // Arrays: nine elements are enough, eight are not.
      {kClass, "[" + kNine + "]", min_text, "=", "="},
      {kClass, R"(["c1",1,"1","N","d",null,null,)" + kOptions + "]",
       "invalid length 8, expected struct Class with 20 elements", "=", "="},
      {kClass, R"(["c1",1,"1","N","d"])",
       "invalid length 5, expected struct Class with 20 elements", "=", "="},
      {kClass, "[]", "invalid length 0, expected struct Class with 20 elements", "=", "="},
      {kClass, "[" + kNine + R"(,null,null,"",null,null,false,[],{"layout":"Plain"},"",null,[],0])",
       "invalid length 21, expected fewer elements in array",
       "invalid length 21, expected 20 elements in sequence", "="},
  });
}

// A status may be written as a plain name or as a map with that name as its single key. The logo
// is different in kind: it takes any JSON, so null is a value of its own there.
TEST(ClassReaders, StatusAndLogo) {
  // Puts the status text in as it stands, once, so the result does not depend on how a road treats
  // repeated keys.
  const auto status = [](const std::string& s) {
    return kHead + kOptions + R"(,"status":)" + s + "}";
  };
  // The content beside a variant name must be a unit. Null counts as one on every road, but an
  // empty map does so only on the log and pull roads, which is why the `{"Final":{}}` row spells
  // out its last two cells. Names are case sensitive, and a map with no key or with two is refused
  // even when both names are known.
  check({
      {kClass, status(R"("Final")"), "ok", "=", "="},
      {kClass, status(R"({"Final":null})"), "ok", "=", "="},
      {kClass, status(R"({"Final":{}})"), "invalid type: map, expected unit", "ok", "ok"},
      {kClass, status(R"("final")"), "unknown variant `final`, expected " + kStatusNames, "=", "="},
      {kClass, status(R"({"Final":1})"), "invalid type: integer `1`, expected unit", "=", "="},
      {kClass, status("{}"), "invalid value: map, expected map with a single key", "=", "="},
      {kClass, status(R"({"Final":null,"Planned":null})"),
       "invalid value: map, expected map with a single key", "=", "="},
      {kClass, status("3"), "invalid type: integer `3`, expected string or map", "=", "="},
      {kClass, status(R"(["Planned"])"), "invalid type: sequence, expected string or map", "=",
       "="},
  });
  // A key given twice: the later status counts in a parsed value.
  EXPECT_EQ(json::from_value<Class>(json::parse_json_value(cls(R"(,"status":"Final")"))).status,
            ClassStatus::Final);

  // A present null logo stays present on every road; a missing one is none.
  for (const RoadFn road : {kClass.value, kClass.log, kClass.pull}) {
    // Each road gives back the record as text after reading it, so searching that text shows what
    // survived a full read and write. The result is streamed into the failure message because it
    // would hold the error text if the read had failed.
    const std::string with_null = road(cls(R"(,"logo":null)"));
    EXPECT_NE(with_null.find(R"("logo":null)"), std::string::npos) << with_null;
    // With no logo in the input, the key must not be written at all. Writing null instead would
    // turn "none" into a present null at the next read.
    EXPECT_EQ(road(cls()).find("logo"), std::string::npos);
    // The keys go in as b, a and come out as a, b, and 2.0 keeps its decimal point. Comparing the
    // text catches a change in either, which a check for mere presence would miss.
    EXPECT_NE(road(cls(R"(,"logo":{"b":[1,2.0],"a":"x"})")).find(R"("logo":{"a":"x","b":[1,2.0]})"),
              std::string::npos);
  }
  // The same distinction seen in the struct: the optional is filled and holds a JSON null. Code
  // that tests only has_value() will therefore treat a null logo as present.
  const Class read = json::from_value<Class>(json::parse_json_value(cls(R"(,"logo":null)")));
  ASSERT_TRUE(read.logo.has_value());
  EXPECT_TRUE(read.logo->is_null());
}

// Both forms of a minimal class must lead to the same struct, so a default that is applied only
// for objects or only for arrays shows up here.
TEST(ClassReaders, DefaultsOfAMinimalClass) {
  for (const std::string& text : {cls(), "[" + kNine + "]"}) {
    const Class c = json::from_value<Class>(json::parse_json_value(text));
    EXPECT_TRUE(json::equal(c, min_class())) << text;
    // These checks are spelled out because min_class() takes its unset fields from the same
    // struct: if a default changed, both sides of the comparison above would change together and
    // still agree.
    EXPECT_FALSE(c.extra_fields);
    EXPECT_FALSE(c.logo);
    EXPECT_TRUE(std::holds_alternative<StartListLayout::Plain>(c.start_list.layout.value));
    EXPECT_FALSE(c.start_list.line_after);
  }
  // An empty list of extra fields is not "none".
  EXPECT_TRUE(json::from_value<Class>(json::parse_json_value(cls(R"(,"extra_fields":[])")))
                  .extra_fields.has_value());
  // `phase` and `phases` are two fields.
  const Class phased = json::from_value<Class>(json::parse_json_value(
      cls(R"(,"phase":{"of":"c0","kind":{"cones":null}},"phases":["p1","p2"])")));
  // Stops the test when the phase is missing, since the next line looks inside the optional. The
  // kind was given as a map with a null, and it must read the same as the plain name "cones".
  ASSERT_TRUE(phased.phase);
  EXPECT_EQ(phased.phase->kind, PhaseKind::Cones);
  EXPECT_EQ(phased.phases, (std::vector<std::string>{"p1", "p2"}));
}

// The array form matters most here, because optional and defaulted fields stand between the
// required ones and decide which length an error reports.
TEST(ClassReaders, ClassOptions) {
  // A missing element fails unless its field has a default, and the reported length counts the
  // defaulted positions passed on the way. For `[true,null,false]` the fourth field, `team_3_2`,
  // takes its default, then the required fifth, `not_covered`, is absent, so the message says 4
  // rather than 3. `placed_count` is optional but has no such default, so `[true]` already fails
  // at 1. The largest u32, 4294967295, is read and one more is refused.
  check({
      {kOptionsRoads, kOptions, "ok", "=", "="},
      {kOptionsRoads, R"({"totals_per_judge":false})", "missing field `medal_jump_offs`", "=", "="},
      {kOptionsRoads, R"({"medal_jump_offs":true,"not_covered":[]})",
       "missing field `totals_per_judge`", "=", "="},
      {kOptionsRoads, "[]", "invalid length 0, expected struct ClassOptions with 16 elements", "=",
       "="},
      {kOptionsRoads, "[true]", "invalid length 1, expected struct ClassOptions with 16 elements",
       "=", "="},
      {kOptionsRoads, "[true,null]",
       "invalid length 2, expected struct ClassOptions with 16 elements", "=", "="},
      // A defaulted field before a required one: three elements fail at 4.
      {kOptionsRoads, "[true,null,false]",
       "invalid length 4, expected struct ClassOptions with 16 elements", "=", "="},
      {kOptionsRoads, "[true,null,false,false]",
       "invalid length 4, expected struct ClassOptions with 16 elements", "=", "="},
      {kOptionsRoads, R"([true,7,false,true,["x"]])",
       R"({"medal_jump_offs":true,"placed_count":7,"totals_per_judge":false,"team_3_2":true,)"
       R"("not_covered":["x"],"team_only":false,"youth_final":false,"team_count_all":false,)"
       R"("rank_points":false,"ideal_time_penalties":false,"max_time_penalties":false})",
       "=", "="},
      {kOptionsRoads, R"({"medal_jump_offs":true,"totals_per_judge":null,"not_covered":[]})",
       "invalid type: null, expected a boolean", "=", "="},
      {kOptionsRoads, R"({"medal_jump_offs":true,"totals_per_judge":true,"not_covered":null})",
       "invalid type: null, expected a sequence", "=", "="},
      {kOptionsRoads, R"({"medal_jump_offs":true,"totals_per_judge":true,"not_covered":[1]})",
       "invalid type: integer `1`, expected a string", "=", "="},
      {kOptionsRoads, R"([true,4294967295,false,false,[]])", "ok", "=", "="},
      {kOptionsRoads, R"([true,4294967296,false,false,[]])",
       "invalid value: integer `4294967296`, expected u32", "=", "="},
      {kOptionsRoads,
       R"([true,null,false,false,[],null,false,false,false,null,null,false,false,)"
       R"(null,false,null,0])",
       "invalid length 17, expected fewer elements in array",
       "invalid length 17, expected 16 elements in sequence", "="},
      {kOptionsRoads,
       R"({"medal_jump_offs":true,"totals_per_judge":true,"not_covered":[],"team_only":true,)"
       R"("team_only":false})",
       "ok", "duplicate field `team_only`", "ok"},
      {kOptionsRoads,
       R"({"medal_jump_offs":true,"totals_per_judge":true,"not_covered":[],)"
       R"("ideal_time":"abc"})",
       "invalid value: string \"abc\", expected a Decimal type representing a fixed-point number",
       "=", "="},
      {kOptionsRoads,
       R"({"medal_jump_offs":true,"totals_per_judge":true,"not_covered":[],)"
       R"("ideal_time":true})",
       "invalid type: boolean `true`, expected a Decimal type representing a fixed-point number",
       "=", "="},
  });
  // Ties kOptions to the options in min_class(), so the text and the struct used as the base of
  // the other tests cannot drift apart unnoticed.
  const ClassOptions min = json::from_value<ClassOptions>(json::parse_json_value(kOptions));
  EXPECT_TRUE(json::equal(min, min_class().options));
  // Decimals from numbers and texts alike.
  for (const char* given : {"12.5", R"("12.5")", R"("1.25e1")", R"(".5")", "12"}) {
    // The given piece is pasted in unquoted, so the list above can hold JSON numbers as well as
    // JSON strings; the strings carry their own quotes.
    const std::string text = R"({"medal_jump_offs":true,"totals_per_judge":true,)"
                             R"("not_covered":[],"ideal_time":)" +
                             std::string(given) + "}";
    const auto options = json::from_value<ClassOptions>(json::parse_json_value(text));
    // Only presence is checked, since the inputs stand for different values. The exact value is
    // checked once below, where the exponent form 1.25e1 must come out as plain 12.5.
    ASSERT_TRUE(options.ideal_time) << given;
  }
  EXPECT_EQ(json::from_value<ClassOptions>(
                json::parse_json_value(R"({"medal_jump_offs":true,"totals_per_judge":true,)"
                                       R"("not_covered":[],"max_time":"1.25e1"})"))
                .max_time->to_string(),
            "12.5");
}

// Every field of this record may be absent, so an empty object and an empty array both read as the
// default settings, of which only `international` is written out.
TEST(ClassReaders, DrivingSettings) {
  // Places the settings inside otherwise valid options, to show that null there means no driving
  // settings. Read directly as a record, the settings are tested with their own rows.
  const auto options = [](const std::string& driving) {
    return R"({"medal_jump_offs":true,"totals_per_judge":false,"not_covered":[],"driving":)" +
           driving + "}";
  };
  // Nineteen elements, each of its field's form.
  const std::string many =
      "[null,null,null,null,null,null,null,null,null,null,null,{},{},false,{},null,null,null,0]";
  // A repeated key inside a map such as `bonus` is no error on any road, unlike a repeated struct
  // field on the log road: the later 2 wins. Decimals are written as texts, so the numbers 2 and 3
  // come back as "2" and "3". In the last row position decides: the ninth element, 3, becomes
  // `obstacles`, the tenth `cones` and the fourteenth `international`, and the four positions left
  // out take their defaults.
  check({
      {kOptionsRoads, options("null"), "ok", "=", "="},
      {kOptionsRoads, options(R"("x")"),
       "invalid type: string \"x\", expected struct DrivingSettings", "=", "="},
      {kDriving, "{}", "{\"international\":false}", "=", "="},
      {kDriving, "[]", "{\"international\":false}", "=", "="},
      {kDriving, R"({"allowed":null})", "invalid type: null, expected a map", "=", "="},
      {kDriving, R"({"international":null})", "invalid type: null, expected a boolean", "=", "="},
      {kDriving, R"({"multitest":null,"open":null,"cones":null})", "{\"international\":false}", "=",
       "="},
      {kDriving, many, "invalid length 19, expected fewer elements in array",
       "invalid length 19, expected 18 elements in sequence", "="},
      {kDriving, R"({"cones":"junior_cup"})", R"({"cones":"junior_cup","international":false})",
       "=", "="},
      {kDriving, R"({"cones":{"junior_cup":null}})",
       R"({"cones":"junior_cup","international":false})", "=", "="},
      {kDriving, R"({"cones":{"b":{}}})", "invalid type: map, expected unit",
       R"({"cones":"b","international":false})", "="},
      {kDriving, R"({"cones":{"b":1}})", "invalid type: integer `1`, expected unit", "=", "="},
      {kDriving, R"({"cones":{}})", "invalid value: map, expected map with a single key", "=", "="},
      {kDriving, R"({"cones":{"a":null,"b":null}})",
       "invalid value: map, expected map with a single key", "=", "="},
      {kDriving, R"({"cones":"c"})", "unknown variant `c`, expected one of `a`, `b`, `junior_cup`",
       "=", "="},
      {kDriving, R"({"open":"Time"})",
       "unknown variant `Time`, expected one of `time`, `points`, `penalty_points`, "
       "`points_then_time`",
       "=", "="},
      {kDriving, R"({"bonus":{"x":1,"x":2}})", R"({"international":false,"bonus":{"x":"2"}})", "=",
       "="},
      {kDriving, R"({"allowed":{"1":"2.5","2":3}})",
       R"({"allowed":{"1":"2.5","2":"3"},"international":false})", "=", "="},
      {kDriving, R"({"bonus":{"x":null}})",
       "invalid type: null, expected a Decimal type representing a fixed-point number", "=", "="},
      {kDriving, R"({"layout":5,"Driving":5})", "{\"international\":false}", "=", "="},
      {kDriving, R"(["1",null,null,null,null,null,null,null,3,"a",null,{},{},true])",
       R"({"a_allowed":"1","obstacles":3,"cones":"a","international":true})", "=", "="},
  });
}

// A layout is a choice between a bare name and names that carry fields. `Plain` refuses fields,
// while `Blocks` and `StartTimes` refuse to stand without them.
TEST(ClassReaders, StartListSetupAndLayouts) {
  const std::string names = "one of `Plain`, `Blocks`, `StartTimes`";
  // Wraps a layout in a setup without `line_after`. That key may be absent, but it is still
  // written as null, so the expected texts contain it even where the input does not.
  const auto layout = [](const std::string& l) { return R"({"layout":)" + l + "}"; };
  // All four fields of this layout are required; the rows below drop `move_up`, or everything, to
  // show that none is filled in.
  const std::string times =
      R"({"StartTimes":{"first":480,"minutes":6,"breaks":[],"move_up":false}})";
  // Fields of a layout given as an array, such as `{"Blocks":[10,["A","B"],true]}`, are refused on
  // the value road but read on the log and pull roads, so those rows have two different results.
  // The number of keys is checked before their names: two unknown keys give the single key error,
  // not an unknown variant. Reading checks types and integer ranges, not sense: `first` fails at
  // 65536, one above the largest u16, while 1440 and a break of 630 to 600 are read as given.
  check({
      {kSetup, layout(R"("Plain")"), R"({"layout":"Plain","line_after":null})", "=", "="},
      {kSetup, R"(["Plain"])", R"({"layout":"Plain","line_after":null})", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":null})", R"({"layout":"Plain","line_after":null})",
       "=", "="},
      {kSetup, "[]", "invalid length 0, expected struct StartListSetup with 2 elements", "=", "="},
      {kSetup, R"({"line_after":null})", "missing field `layout`", "=", "="},
      {kSetup, "null", "invalid type: null, expected struct StartListSetup", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":[3,"x"]})", "ok", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":[3]})",
       "invalid length 1, expected a tuple of size 2", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":[3,"x",1]})",
       "invalid length 3, expected fewer elements in array",
       "invalid length 3, expected 2 elements in sequence", "="},
      {kSetup, R"({"layout":"Plain","line_after":[3,4]})",
       "invalid type: integer `4`, expected a string", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":["x","y"]})",
       "invalid type: string \"x\", expected u32", "=", "="},
      {kSetup, R"({"layout":"Plain","line_after":"x"})",
       "invalid type: string \"x\", expected a tuple of size 2", "=", "="},
      {kSetup, layout(R"("Blocks")"), "invalid type: unit variant, expected struct variant", "=",
       "="},
      {kSetup, layout(R"({"Blocks":{"size":10,"headings":[],"move_up":false}})"), "ok", "=", "="},
      {kSetup, layout(R"({"Blocks":[10,["A","B"],true]})"),
       "invalid type: sequence, expected struct variant",
       R"({"layout":{"Blocks":{"size":10,"headings":["A","B"],"move_up":true}},"line_after":null})",
       "="},
      {kSetup, layout(R"({"Blocks":[10]})"), "invalid type: sequence, expected struct variant",
       "invalid length 1, expected struct variant StartListLayout::Blocks with 3 elements", "="},
      {kSetup, layout(R"({"Blocks":[10,[],true,1]})"),
       "invalid type: sequence, expected struct variant",
       "invalid length 4, expected 3 elements in sequence", "="},
      {kSetup, layout(R"({"Blocks":null})"), "invalid type: null, expected struct variant", "=",
       "="},
      {kSetup, layout(R"({"Blocks":5})"), "invalid type: integer `5`, expected struct variant", "=",
       "="},
      {kSetup, layout(R"({"Blocks":{"size":-1,"headings":[],"move_up":true}})"),
       "invalid value: integer `-1`, expected u32", "=", "="},
      {kSetup, layout(R"({"Blocks":{"size":10,"headings":[]}})"), "missing field `move_up`", "=",
       "="},
      {kSetup, layout(R"({"Plain":null})"), "ok", "=", "="},
      {kSetup, layout(R"({"Plain":{}})"), "invalid type: map, expected unit", "ok", "ok"},
      {kSetup, layout(R"({"Plain":true})"), "invalid type: boolean `true`, expected unit", "=",
       "="},
      {kSetup, layout("{}"), "invalid value: map, expected map with a single key", "=", "="},
      {kSetup, layout(R"({"x":1,"y":2})"), "invalid value: map, expected map with a single key",
       "=", "="},
      {kSetup, layout(R"("plain")"), "unknown variant `plain`, expected " + names, "=", "="},
      {kSetup, layout("1"), "invalid type: integer `1`, expected string or map", "=", "="},
      {kSetup, layout(times), "ok", "=", "="},
      {kSetup, layout(R"({"StartTimes":{"first":480,"minutes":6,"breaks":[]}})"),
       "missing field `move_up`", "=", "="},
      {kSetup, layout(R"({"StartTimes":{}})"), "missing field `first`", "=", "="},
      {kSetup, layout(R"({"StartTimes":{"first":65536,"minutes":6,"breaks":[],"move_up":true}})"),
       "invalid value: integer `65536`, expected u16", "=", "="},
      {kSetup, layout(R"({"StartTimes":{"first":-1,"minutes":6,"breaks":[],"move_up":true}})"),
       "invalid value: integer `-1`, expected u16", "=", "="},
      {kSetup,
       layout(R"({"StartTimes":{"first":1440,"minutes":6,"breaks":[[630,600]],"move_up":true}})"),
       "ok", "=", "="},
      {kSetup,
       layout(R"({"StartTimes":{"first":480,"minutes":6,"breaks":[[600]],"move_up":true}})"),
       "invalid length 1, expected a tuple of size 2", "=", "="},
      {kSetup, layout(R"({"StartTimes":[480,6,[]]})"),
       "invalid type: sequence, expected struct variant",
       "invalid length 3, expected struct variant StartListLayout::StartTimes with 4 elements",
       "="},
      {kSetup, layout(R"({"StartTimes":[480,6,[[720,780]],false]})"),
       "invalid type: sequence, expected struct variant",
       R"({"layout":{"StartTimes":{"first":480,"minutes":6,"breaks":[[720,780]],)"
       R"("move_up":false}},"line_after":null})",
       "="},
  });
}

// Small records whose fields are all required, so every short array fails at its real length: one
// element gives 1, two give 2. Unknown keys are still dropped, as the extra field with `third`
// shows. Amounts may mix texts and numbers and are all written back as texts, so 3 becomes "3".
TEST(ClassReaders, PhasesPrizesExtraFields) {
  check({
      {kPhase, R"({"of":"c0","kind":"cones"})", "ok", "=", "="},
      {kPhase, R"({"of":"c0","kind":{"cones":null}})", "ok", "=", "="},
      {kPhase, R"({"of":"c0","kind":{"derby":{}}})", "invalid type: map, expected unit", "ok",
       "ok"},
      {kPhase, R"({"of":"c0","kind":"Cones"})", "unknown variant `Cones`, expected " + kPhaseNames,
       "=", "="},
      {kPhase, R"({"of":"c0"})", "missing field `kind`", "=", "="},
      {kPhase, R"({"of":3,"kind":"cones"})", "invalid type: integer `3`, expected a string", "=",
       "="},
      {kPhase, R"(["c0"])", "invalid length 1, expected struct Phase with 2 elements", "=", "="},
      {kPhase, R"("c0")", "invalid type: string \"c0\", expected struct Phase", "=", "="},
      {kPrizes, R"({"minimum":"1","natural":[]})", "missing field `amounts`", "=", "="},
      {kPrizes, R"(["1",["2.5",3],["a"]])",
       R"({"minimum":"1","amounts":["2.5","3"],"natural":["a"]})", "=", "="},
      {kPrizes, R"([1,[]])", "invalid length 2, expected struct Prizes with 3 elements", "=", "="},
      {kPrizes, R"({"minimum":1,"amounts":[],"natural":[1]})",
       "invalid type: integer `1`, expected a string", "=", "="},
      {kPrizes, R"({"minimum":null,"amounts":[],"natural":[]})",
       "invalid type: null, expected a Decimal type representing a fixed-point number", "=", "="},
      {kPrizes, R"({"minimum":1,"amounts":null,"natural":[]})",
       "invalid type: null, expected a sequence", "=", "="},
      {kExtra, R"({"key":"k","value":5})", "invalid type: integer `5`, expected a string", "=",
       "="},
      {kExtra, R"(["k"])", "invalid length 1, expected struct ExtraField with 2 elements", "=",
       "="},
      {kExtra, R"({"key":"k"})", "missing field `value`", "=", "="},
      {kExtra, R"({"key":"k","value":"v","third":1})", R"({"key":"k","value":"v"})", "=", "="},
  });
}

TEST(ClassReaders, LabelSheet) {
  // Label sheets travel only as command arguments and settings: the value
  // road.
  struct SheetCase {
    // `text` is the input and `value` the full result, either the sheet as written back or the
    // error message. There is no short form like "ok" here, so each good row also pins the order
    // of the keys and the form of the numbers.
    std::string text;
    std::string value;
  };
  // Calls the value road directly instead of going through check(), which expects results for all
  // three roads. The input is added to a failure so that the row can be found.
  const auto value_only = [](const std::vector<SheetCase>& cases) {
    for (const SheetCase& c : cases) EXPECT_EQ(value_road<Sheet>(c.text), c.value) << c.text;
  };
  // Leaves out `id`, `left_mm`, both gaps and `align`, the fields that have defaults. Adding one
  // of them here would stop the first row below from testing its default.
  const std::string min =
      R"({"name":"A4","cols":3,"rows":8,"width_mm":70,"height_mm":37,"top_mm":0,)"
      R"("padding_mm":2,"font_pt":10})";
  // An empty array reports length 1, not 0: `id` takes its default and the required `name` is the
  // first to fail. In the same way seven elements report 10, because the eighth to tenth are
  // defaulted and `padding_mm`, the eleventh, is required. Whole numbers are taken for millimetres
  // and written with a decimal point, 70 as 70.0, but a count such as `cols` refuses 3.0. Defaults
  // stand in for absent keys only; a null `align` or `left_mm` fails.
  value_only({
      {min, R"({"id":"","name":"A4","cols":3,"rows":8,"width_mm":70.0,"height_mm":37.0,)"
            R"("top_mm":0.0,"left_mm":0.0,"gap_x_mm":0.0,"gap_y_mm":0.0,"padding_mm":2.0,)"
            R"("font_pt":10.0,"align":"left"})"},
      {R"({"cols":3,"rows":8})", "missing field `name`"},
      {"[]", "invalid length 1, expected struct Sheet with 13 elements"},
      {R"(["s","A4",3,8,70,37,0])", "invalid length 10, expected struct Sheet with 13 elements"},
      {R"(["s","A4",3,8,70,37,0,1,2,3,4,11])",
       R"({"id":"s","name":"A4","cols":3,"rows":8,"width_mm":70.0,"height_mm":37.0,)"
       R"("top_mm":0.0,"left_mm":1.0,"gap_x_mm":2.0,"gap_y_mm":3.0,"padding_mm":4.0,)"
       R"("font_pt":11.0,"align":"left"})"},
      {R"(["s","A4",3,8,70,37,0,1,2,3,4,11,"right",0])",
       "invalid length 14, expected fewer elements in array"},
      {R"({"name":"A4","cols":3.0})", "invalid type: floating point `3.0`, expected u32"},
      {R"({"name":"A4","cols":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"name":"A4","align":null})", "invalid type: null, expected a string"},
      {R"({"name":"A4","left_mm":null})", "invalid type: null, expected f64"},
      {"null", "invalid type: null, expected struct Sheet"},
      {min.substr(0, min.size() - 1) + R"(,"align":"middle","cols":0})",
       R"({"id":"","name":"A4","cols":0,"rows":8,"width_mm":70.0,"height_mm":37.0,)"
       R"("top_mm":0.0,"left_mm":0.0,"gap_x_mm":0.0,"gap_y_mm":0.0,"padding_mm":2.0,)"
       R"("font_pt":10.0,"align":"middle"})"},
  });
  // Cutting the last character removes the closing brace, so that more keys can follow. `align` is
  // kept as free text, and code that uses it must be ready for words other than "left". The second
  // `cols` replaces the 3 with 0, which the reader accepts.
  EXPECT_EQ(json::from_value<Sheet>(json::parse_json_value(min.substr(0, min.size() - 1) +
                                                           R"(,"align":"middle","cols":0})"))
                .align,
            "middle");
  EXPECT_EQ(default_sheet_align(), "left");
}

// The class that a merge reads back: the same reader as a command's class;
// a failed read keeps its reason and stands the incoming class in.
TEST(ClassReaders, MergedClassReadBack) {
  // The incoming class differs from the one in cls() by its name alone, so the name tells where a
  // result came from: "N" means the text was read, "incoming" means the fallback was used.
  Class incoming = min_class();
  incoming.name = "incoming";
  const auto read = [&](const std::string& text) {
    return read_merged_class(json::parse_json_value(text), incoming);
  };
  // Unknown keys, even with nested content, must not make the read fail, or a class carrying such
  // a key would lose its merge result and fall back to the incoming one.
  const MergedClassRead extra = read(cls(R"(,"unknown":[1,{"x":null}])"));
  EXPECT_FALSE(extra.error);
  EXPECT_EQ(extra.merged.name, "N");

  // Each row breaks the class at a different depth, from a missing key of its own to a value
  // inside the driving settings or the start list. The input is an already parsed value, so the
  // rules of the value road hold: the later status "final" counts over "Planned", and
  // `{"Plain":{}}` is refused.
  const struct {
    std::string text;
    std::string error;
  } failing[] = {
      {kHead + kOptions + "}", "missing field `status`"},
      {R"({"id":"c1","published":1,"number":"1","name":"N","date":"d","status":"Planned"})",
       "missing field `options`"},
      {cls(R"(,"phase":{"kind":"cones"})"), "missing field `of`"},
      {cls(R"(,"status":"final")"), "unknown variant `final`, expected " + kStatusNames},
      {with_driving(R"({"a_allowed":"abc"})"),
       "invalid value: string \"abc\", expected a Decimal type representing a fixed-point number"},
      {with_start_list(R"({"layout":{"Plain":{}}})"), "invalid type: map, expected unit"},
  };
  for (const auto& f : failing) {
    const MergedClassRead r = read(f.text);
    // A read that wrongly succeeds has no error to compare, so a readable text takes its place and
    // the failure message shows what happened.
    EXPECT_EQ(r.error.value_or("no error"), f.error) << f.text;
    // The whole class must equal the incoming one. Fields read before the error, such as the name
    // "N", must not leak into the result and leave a mixture of both.
    EXPECT_TRUE(json::equal(r.merged, incoming)) << f.text;
  }

  // Decimals come back exactly, from texts and from numbers.
  for (const char* given : {R"("12.5")", "12.5"}) {
    const std::string options =
        R"({"medal_jump_offs":true,"totals_per_judge":false,"not_covered":[],"ideal_time":)" +
        std::string(given) + "}";
    const MergedClassRead r = read(cls("", options));
    // Must stop here on an error: the fallback has no `ideal_time`, so the next line would look
    // into an empty optional.
    ASSERT_FALSE(r.error) << given;
    EXPECT_EQ(r.merged.options.ideal_time->to_string(), "12.5");
  }
  // A merge must also keep a null logo apart from no logo, or merging would quietly change one
  // into the other.
  EXPECT_TRUE(read(cls(R"(,"logo":null)")).merged.logo.has_value());
  EXPECT_FALSE(read(cls()).merged.logo.has_value());
  const MergedClassRead plain = read(cls());
  EXPECT_TRUE(std::holds_alternative<StartListLayout::Plain>(plain.merged.start_list.layout.value));
  // The id is taken from the merged text even though the incoming class is "c1"; the read does not
  // hold the two against each other. A caller that needs the same id has to compare them itself.
  EXPECT_EQ(read(cls(R"(,"id":"other","status":"Final")")).merged.id, "other");
}

}  // namespace
}  // namespace corvano::show
