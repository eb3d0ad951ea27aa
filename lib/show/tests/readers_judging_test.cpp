// Judges' sheets, sheet places, result field changes, combined rankings with
// their methods and tie rules, officials and assignments, as stored changes
// and pulled changes carry them.

#include <gtest/gtest.h>

#include "readers_roads.hpp"

namespace corvano::show {
namespace {

using namespace roads;

// Puts JSON texts of the judging records through their readers and pins the outcome of each row:
// the record written back in its normal form, or the exact error text. The constants say which
// record a row is read as, and the tests hand their rows to check. A row's last text is "=" except
// where a named field is given twice; there a second outcome is spelled out, because one reading
// refuses the repeat and another keeps the later value. The tests share nothing but these
// constants, so they can run in any order.
constexpr RecordRoads kSheet = roads_of<JudgeSheet>();
// Three places, of which a list may leave off just the last, excluded: [[],["2.5"]] is read, [[]]
// fails at length 1.
constexpr RecordRoads kPenalties = roads_of<SheetPenalties>();
// By name, from and to may be left out and come back as null; a list must fill all three places,
// so ["time"] and ["time",null] both fail on length.
constexpr RecordRoads kFieldChange = roads_of<FieldChange>();
// A map whose single key names the variant; the value under that key may be an object or a list.
constexpr RecordRoads kPlace = roads_of<SheetPlace>();
// A bare number, not a struct. Its ceiling is that of u16, 65535, so 65536 is refused as a value
// and "10:00" as a type.
constexpr RecordRoads kTime = roads_of<TimeOfDay>();
// A list may stop after method, the fourth of seven places, but not before it.
constexpr RecordRoads kRanking = roads_of<CombinedRanking>();
// The tag, kind, sits inside the object beside the variant's own fields.
constexpr RecordRoads kMethod = roads_of<CombinedMethod>();
// Read alone here and also nested as the tie of a penalties method, so a change to its reader
// shows in the rows of both types.
constexpr RecordRoads kTie = roads_of<PenaltiesTie>();
// A list must fill the six places from person to roles; the last two of the eight may be left off.
constexpr RecordRoads kOfficial = roads_of<Official>();
constexpr RecordRoads kAssignment = roads_of<Assignment>();

// Three of a sheet's five places, marks, penalty_points and penalty_percent, must be given in
// either form. A list is therefore too short at two elements and too long at six. The optional two
// differ on null: total takes it and is then left out of the output, while excluded is a plain
// boolean and refuses it.
TEST(JudgingReaders, JudgeSheets) {
  // The smallest sheet is already in normal form, since excluded and total are not written when
  // the input gives none. That is why inputs as different as a three-element list and a null total
  // come back as this one text.
  const std::string empty = R"({"marks":{},"penalty_points":[],"penalty_percent":[]})";
  // Marks and totals are decimals written as text: 65.5 and "65.5" both come back as "65.5", and
  // "seven" is refused. The keys of marks are data and not field names, so a repeated one is no
  // error: with 2 given as "7.5" and then as 6, the later "6" stays, and the row ends in "=".
  // Those keys are written in text order, which puts 10 before 2.
  check({
      {kSheet, empty, "-", empty, "="},
      {kSheet, R"([{},[],[]])", "-", empty, "="},
      {kSheet, R"([{},[],[],true])", "-",
       R"({"marks":{},"penalty_points":[],"penalty_percent":[],"excluded":true})", "="},
      {kSheet, R"([{},[],[],false,null,1])", "-",
       "invalid length 6, expected 5 elements in sequence", "="},
      {kSheet, R"([{},[]])", "-", "invalid length 2, expected struct JudgeSheet with 5 elements",
       "="},
      {kSheet, R"({"marks":{},"penalty_points":[]})", "-", "missing field `penalty_percent`", "="},
      {kSheet, R"({"penalty_percent":[]})", "-", "missing field `marks`", "="},
      {kSheet, R"({"marks":{},"penalty_points":[],"penalty_percent":[],"excluded":null})", "-",
       "invalid type: null, expected a boolean", "="},
      {kSheet, R"({"marks":{"a":"7.5"},"penalty_points":[],"penalty_percent":[]})", "-",
       R"({"marks":{"a":"7.5"},"penalty_points":[],"penalty_percent":[]})", "="},
      {kSheet, R"({"marks":{"a":"seven"},"penalty_points":[],"penalty_percent":[]})", "-",
       "invalid value: string \"seven\", expected " + kDecimal, "="},
      // A sheet's mark is never null (unlike a sheet edit's).
      {kSheet, R"({"marks":{"1":null},"penalty_points":[],"penalty_percent":[]})", "-",
       "invalid type: null, expected " + kDecimal, "="},
      {kSheet, R"({"marks":{"2":"7.5","10":8,"2":6},"penalty_points":[],"penalty_percent":[]})",
       "-", R"({"marks":{"10":"8","2":"6"},"penalty_points":[],"penalty_percent":[]})", "="},
      {kSheet, R"({"marks":[],"penalty_points":[],"penalty_percent":[]})", "-",
       "invalid type: sequence, expected a map", "="},
      {kSheet, R"({"marks":{},"penalty_points":[],"penalty_percent":[],"total":"65.5"})", "-",
       R"({"marks":{},"penalty_points":[],"penalty_percent":[],"total":"65.5"})", "="},
      {kSheet, R"({"marks":{},"penalty_points":[],"penalty_percent":[],"total":65.5})", "-",
       R"({"marks":{},"penalty_points":[],"penalty_percent":[],"total":"65.5"})", "="},
      {kSheet, R"({"marks":{},"penalty_points":[],"penalty_percent":[],"total":null})", "-", empty,
       "="},
      {kPenalties, R"({"points":[],"percent":[]})", "-", R"({"points":[],"percent":[]})", "="},
      {kPenalties, R"([[],["2.5"]])", "-", R"({"points":[],"percent":["2.5"]})", "="},
      {kPenalties, R"({"points":[]})", "-", "missing field `percent`", "="},
      {kPenalties, R"({"percent":[]})", "-", "missing field `points`", "="},
      {kPenalties, R"([[]])", "-",
       "invalid length 1, expected struct SheetPenalties with 3 elements", "="},
      {kPenalties, R"([[],[],false,1])", "-", "invalid length 4, expected 3 elements in sequence",
       "="},
      {kPenalties, R"({"points":[],"percent":[],"excluded":null})", "-",
       "invalid type: null, expected a boolean", "="},
      {kPenalties, R"({"points":2,"percent":[]})", "-",
       "invalid type: integer `2`, expected a sequence", "="},
      {kPenalties, R"("x")", "-", "invalid type: string \"x\", expected struct SheetPenalties",
       "="},
      {kFieldChange, R"({"field":"time"})", "-", R"({"field":"time","from":null,"to":null})", "="},
      {kFieldChange, R"(["time",null,71.3])", "-", R"({"field":"time","from":null,"to":"71.3"})",
       "="},
      {kFieldChange, R"(["time"])", "-",
       "invalid length 1, expected struct FieldChange with 3 elements", "="},
      {kFieldChange, R"(["time",null])", "-",
       "invalid length 2, expected struct FieldChange with 3 elements", "="},
      {kFieldChange, R"({"field":"f","to":1,"to":2})", "-", "duplicate field `to`",
       R"({"field":"f","from":null,"to":"2"})"},
      {kTime, "600", "-", "600", "="},
      {kTime, "65536", "-", "invalid value: integer `65536`, expected u16", "="},
      {kTime, "\"10:00\"", "-", "invalid type: string \"10:00\", expected u16", "="},
  });
}

// The outer shape is settled before the fields. An empty map and a map with both variants break
// the single key rule, and a number or null is neither string nor map. A bare "Aside" is a known
// name, but it fails because the variant needs its fields. Inside a variant the order of keys is
// free, and Rider is written back with entry first.
TEST(JudgingReaders, SheetPlaces) {
  // The error lists the variants in this order, so adding or renaming one changes the text.
  const std::string variants = "`Rider` or `Aside`";
  // A list must match the variant's field count exactly: Rider takes [12,"a-7"], while one element
  // is too few and three are too many. entry is u64, so -1 is a bad value and "7" a bad type; slot
  // is u32, so 4294967296, one above the maximum, is refused. An empty Rider object lacks both
  // fields, and the error names entry, the first in field order.
  check({
      {kPlace, R"({"Aside":{"slot":3}})", "-", R"({"Aside":{"slot":3}})", "="},
      {kPlace, R"({"Aside":[3]})", "-", R"({"Aside":{"slot":3}})", "="},
      {kPlace, R"({"Rider":[12,"a-7"]})", "-", R"({"Rider":{"entry":12,"judge":"a-7"}})", "="},
      {kPlace, R"({"Rider":{"judge":"a-7","entry":12}})", "-",
       R"({"Rider":{"entry":12,"judge":"a-7"}})", "="},
      {kPlace, R"("Aside")", "-", "invalid type: unit variant, expected struct variant", "="},
      {kPlace, R"({"Judge":{}})", "-", "unknown variant `Judge`, expected " + variants, "="},
      {kPlace, R"({"Rider":5})", "-", "invalid type: integer `5`, expected struct variant", "="},
      {kPlace, R"({"Rider":{"entry":-1,"judge":"a"}})", "-",
       "invalid value: integer `-1`, expected u64", "="},
      {kPlace, R"({"Rider":{"entry":"7","judge":"a"}})", "-",
       "invalid type: string \"7\", expected u64", "="},
      {kPlace, R"({"Rider":{"judge":"a1"}})", "-", "missing field `entry`", "="},
      {kPlace, R"({"Rider":{}})", "-", "missing field `entry`", "="},
      {kPlace, R"({"Rider":[7]})", "-",
       "invalid length 1, expected struct variant SheetPlace::Rider with 2 elements", "="},
      {kPlace, R"({"Rider":[7,"a",1]})", "-", "invalid length 3, expected 2 elements in sequence",
       "="},
      {kPlace, R"({"Aside":[]})", "-",
       "invalid length 0, expected struct variant SheetPlace::Aside with 1 element", "="},
      {kPlace, R"({"Aside":[2,3]})", "-", "invalid length 2, expected 1 element in sequence", "="},
      {kPlace, R"({"Aside":1})", "-", "invalid type: integer `1`, expected struct variant", "="},
      {kPlace, R"({"Aside":null})", "-", "invalid type: null, expected struct variant", "="},
      {kPlace, R"({"Aside":{}})", "-", "missing field `slot`", "="},
      {kPlace, R"({"Aside":{"slot":4294967296}})", "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {kPlace, "{}", "-", "invalid value: map, expected map with a single key", "="},
      {kPlace, R"({"Aside":{"slot":1},"Rider":{"entry":12,"judge":"a"}})", "-",
       "invalid value: map, expected map with a single key", "="},
      {kPlace, "5", "-", "invalid type: integer `5`, expected string or map", "="},
      {kPlace, "null", "-", "invalid type: null, expected string or map", "="},
  });
}

// In an object the tag may stand anywhere: {"tie_break":"c","kind":"ranks"} is read, so fields met
// before the tag must be kept until the variant is known. In a list the tag comes first and is not
// counted with the fields, which is why ["ranks"] reports length 0 and ["ranks","a","b","c"]
// length 3.
TEST(JudgingReaders, CombinedMethodsAndTieRules) {
  // Names are matched with their case, so "Penalties" fails with this same list.
  const std::string methods = "one of `penalties`, `ranks`, `percentages`";
  // Four names for three variants: last_time is a second name for none and is written back as
  // none. Integer tags count variants, not names, so 0 is none, 1 is faults, 2 is result, and 3 is
  // out of range although a fourth name exists.
  const std::string ties = "one of `last_time`, `none`, `faults`, `result`";
  // A penalties method may lack a tie, but a tie that is given can be neither null nor a bare
  // string such as "none". Surplus fields are passed over in an object yet counted in a list:
  // {"by":"none","class":"c"} gives none, while ["none","c"] fails with length 1 where 0 is
  // expected. In the same way percentages drops a null tie_break that ranks refuses.
  check({
      {kMethod, R"({"kind":"penalties"})", "-", R"({"kind":"penalties"})", "="},
      {kMethod, R"(["penalties"])", "-", R"({"kind":"penalties"})", "="},
      {kMethod, R"({"kind":"penalties","tie":{"by":"faults","class":"c"}})", "-",
       R"({"kind":"penalties","tie":{"by":"faults","class":"c"}})", "="},
      {kMethod, R"(["penalties",["faults","c"]])", "-",
       R"({"kind":"penalties","tie":{"by":"faults","class":"c"}})", "="},
      {kMethod, R"({"kind":"penalties","tie":null})", "-",
       "invalid type: null, expected internally tagged enum PenaltiesTie", "="},
      {kMethod, R"({"kind":"penalties","tie":"none"})", "-",
       "invalid type: string \"none\", expected internally tagged enum PenaltiesTie", "="},
      {kMethod, R"({"kind":"ranks"})", "-", "missing field `tie_break`", "="},
      {kMethod, R"({"tie_break":"c","kind":"ranks"})", "-", R"({"kind":"ranks","tie_break":"c"})",
       "="},
      {kMethod, R"(["ranks"])", "-",
       "invalid length 0, expected struct variant CombinedMethod::Ranks with 1 element", "="},
      {kMethod, R"(["ranks","a","b","c"])", "-", "invalid length 3, expected 1 element in sequence",
       "="},
      {kMethod, R"({"kind":"ranks","tie_break":null})", "-",
       "invalid type: null, expected a string", "="},
      {kMethod, R"({"kind":"ranks","tie_break":5})", "-",
       "invalid type: integer `5`, expected a string", "="},
      {kMethod, R"({"kind":"percentages"})", "-", R"({"kind":"percentages"})", "="},
      {kMethod, R"({"kind":"percentages","tie_break":null})", "-", R"({"kind":"percentages"})",
       "="},
      {kMethod, R"({"kind":"sum"})", "-", "unknown variant `sum`, expected " + methods, "="},
      {kMethod, R"({"kind":"Penalties"})", "-", "unknown variant `Penalties`, expected " + methods,
       "="},
      // Integer tags name a variant by its place.
      {kMethod, R"({"kind":1,"tie_break":"c"})", "-", R"({"kind":"ranks","tie_break":"c"})", "="},
      {kMethod, R"([1,"c"])", "-", R"({"kind":"ranks","tie_break":"c"})", "="},
      {kMethod, "[0]", "-", R"({"kind":"penalties"})", "="},
      {kMethod, "[2]", "-", R"({"kind":"percentages"})", "="},
      {kMethod, R"({"kind":3})", "-",
       "invalid value: integer `3`, expected variant index 0 <= i < 3", "="},
      {kMethod, R"({"kind":-1})", "-", "invalid type: integer `-1`, expected variant identifier",
       "="},
      {kMethod, R"({"kind":true})", "-",
       "invalid type: boolean `true`, expected variant identifier", "="},
      {kMethod, R"({"kind":1.0})", "-",
       "invalid type: floating point `1.0`, expected variant identifier", "="},
      {kMethod, R"({"tie_break":"c"})", "-", "missing field `kind`", "="},
      {kMethod, "[]", "-", "missing field `kind`", "="},
      {kMethod, R"({"kind":"ranks","kind":"ranks","tie_break":"c"})", "-", "duplicate field `kind`",
       R"({"kind":"ranks","tie_break":"c"})"},
      {kMethod, R"("ranks")", "-",
       "invalid type: string \"ranks\", expected internally tagged enum CombinedMethod", "="},
      {kTie, R"({"by":"none","class":"c"})", "-", R"({"by":"none"})", "="},
      {kTie, R"({"by":"last_time"})", "-", R"({"by":"none"})", "="},
      {kTie, R"(["last_time"])", "-", R"({"by":"none"})", "="},
      {kTie, R"(["none","c"])", "-", "invalid length 1, expected 0 elements in sequence", "="},
      {kTie, R"(["faults","c"])", "-", R"({"by":"faults","class":"c"})", "="},
      {kTie, R"({"by":"result"})", "-", "missing field `class`", "="},
      {kTie, R"(["result"])", "-",
       "invalid length 0, expected struct variant PenaltiesTie::Result with 1 element", "="},
      {kTie, R"(["faults"])", "-",
       "invalid length 0, expected struct variant PenaltiesTie::Faults with 1 element", "="},
      {kTie, R"({"by":"sum"})", "-", "unknown variant `sum`, expected " + ties, "="},
      {kTie, R"({"by":1,"class":"c"})", "-", R"({"by":"faults","class":"c"})", "="},
      {kTie, R"({"by":0})", "-", R"({"by":"none"})", "="},
      {kTie, R"([2,"c"])", "-", R"({"by":"result","class":"c"})", "="},
      {kTie, R"({"by":3})", "-", "invalid value: integer `3`, expected variant index 0 <= i < 3",
       "="},
      {kTie, R"({"by":true})", "-", "invalid type: boolean `true`, expected variant identifier",
       "="},
      {kTie, R"({"by":null})", "-", "invalid type: null, expected variant identifier", "="},
      {kTie, R"({"class":"c"})", "-", "missing field `by`", "="},
      {kTie, R"({"by":"none","by":"none"})", "-", "duplicate field `by`", R"({"by":"none"})"},
  });
}

// classes keeps its order and its repeats, so ["b","a","b"] comes back unchanged. The optional
// parts treat null in two ways: a null number vanishes from the output, while a null extra_fields
// is refused because a list is expected. An error inside method keeps its own text, so a method
// without a tag reports kind and not method.
TEST(JudgingReaders, CombinedRankings) {
  // Pasted into the first row as raw JSON, so it must stay a complete object.
  const std::string ranks = R"({"kind":"ranks","tie_break":"c"})";
  // {"name":"n"} lacks several fields, and the error names id, the first in field order.
  check({
      {kRanking, R"({"id":"k","name":"n","classes":[],"method":)" + ranks + "}", "-",
       R"({"id":"k","name":"n","classes":[],"method":{"kind":"ranks","tie_break":"c"}})", "="},
      {kRanking, R"(["k","n",["b","a","b"],{"kind":"penalties"}])", "-",
       R"({"id":"k","name":"n","classes":["b","a","b"],"method":{"kind":"penalties"}})", "="},
      {kRanking, R"(["k","n",[]])", "-",
       "invalid length 3, expected struct CombinedRanking with 7 elements", "="},
      {kRanking, R"({"id":"k","name":"n","classes":[],"method":{"tie_break":"c"}})", "-",
       "missing field `kind`", "="},
      {kRanking, R"({"id":"k","name":"n","classes":[]})", "-", "missing field `method`", "="},
      {kRanking, R"({"name":"n"})", "-", "missing field `id`", "="},
      {kRanking,
       R"({"id":"k","name":"n","classes":[],"method":{"kind":"penalties"},"extra_fields":null})",
       "-", "invalid type: null, expected a sequence", "="},
      {kRanking,
       R"({"id":"k","name":"n","classes":[],"method":{"kind":"penalties"},"number":null,)"
       R"("extra_fields":[{"key":"a","value":"b"}],"record":{"x":[1,2]}})",
       "-",
       R"({"id":"k","name":"n","classes":[],"method":{"kind":"penalties"},)"
       R"("extra_fields":[{"key":"a","value":"b"}],"record":{"x":[1,2]}})",
       "="},
  });
}

// A bad value is reported ahead of a missing field, because values are checked as they are read
// and gaps when the input ends. {"person":7,"roles":null} therefore reports the null and not the
// absent first_name, which lets rows about one value leave out the rest of the record.
TEST(JudgingReaders, OfficialsAndAssignments) {
  // Comes back unchanged: the optional places after roles are not written when absent, unlike
  // those of an assignment.
  const std::string min_official =
      R"({"person":7,"first_name":"A","last_name":"B","town":"C","canton":"D","roles":[]})";
  // The closing brace must stay the last character, because the assignment helper cuts off exactly
  // one.
  const std::string min_assignment = R"({"id":"a1","person":5,"role":"ri"})";
  // Three members grow to fourteen: ten absent ones are written as null and looked_up as false.
  const std::string min_assignment_out =
      R"({"id":"a1","class":null,"person":5,"role":"ri","letter":null,"role_id":null,)"
      R"("event":null,"fed_id":null,"on_event":null,"responsible":null,"readonly":null,)"
      R"("days":null,"updated_at":null,"looked_up":false})";
  // Takes key and value pairs without braces and adds them to the minimal assignment. It adds and
  // does not replace, so a key that is already there would become a duplicate.
  const auto assignment = [&](const std::string& more) {
    // With "days":4294967296 the result is {"id":"a1","person":5,"role":"ri","days":4294967296}.
    return min_assignment.substr(0, min_assignment.size() - 1) + "," + more + "}";
  };
  // letter may be missing by name, but a list has to reach it: ["a1",null,5,"ri",null] is read,
  // and without the final null it fails at length 4. on_event takes null or a boolean but not 1,
  // while looked_up refuses null. The repeated readonly counts as a duplicate even though both
  // values are equal.
  check({
      {kOfficial, min_official, "-", min_official, "="},
      {kOfficial, R"([7,"A","B","C","D",[]])", "-", min_official, "="},
      {kOfficial, R"([7,"A","B","C","D"])", "-",
       "invalid length 5, expected struct Official with 8 elements", "="},
      {kOfficial, R"([7,"A","B","C","D",[],[],[],1])", "-",
       "invalid length 9, expected 8 elements in sequence", "="},
      {kOfficial, R"({"first_name":"A"})", "-", "missing field `person`", "="},
      {kOfficial, R"({"person":7,"roles":null})", "-", "invalid type: null, expected a sequence",
       "="},
      {kOfficial, R"({"person":7,"roles":[1]})", "-",
       "invalid type: integer `1`, expected a string", "="},
      {kOfficial, R"({"person":7,"roles_fr":null})", "-", "invalid type: null, expected a sequence",
       "="},
      {kOfficial, R"({"person":-1})", "-", "invalid value: integer `-1`, expected u64", "="},
      {kOfficial, R"("x")", "-", "invalid type: string \"x\", expected struct Official", "="},
      {kAssignment, min_assignment, "-", min_assignment_out, "="},
      {kAssignment, R"({"id":"a1","person":5})", "-", "missing field `role`", "="},
      {kAssignment, R"({"id":"a1"})", "-", "missing field `person`", "="},
      {kAssignment, assignment(R"("event":4711,"on_event":true)"), "-",
       R"({"id":"a1","class":null,"person":5,"role":"ri","letter":null,"role_id":null,)"
       R"("event":4711,"fed_id":null,"on_event":true,"responsible":null,"readonly":null,)"
       R"("days":null,"updated_at":null,"looked_up":false})",
       "="},
      {kAssignment, assignment(R"("on_event":1)"), "-",
       "invalid type: integer `1`, expected a boolean", "="},
      {kAssignment, assignment(R"("on_event":null,"class":null)"), "-", min_assignment_out, "="},
      {kAssignment, assignment(R"("looked_up":null)"), "-",
       "invalid type: null, expected a boolean", "="},
      {kAssignment, assignment(R"("days":4294967296)"), "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {kAssignment, assignment(R"("updated_at":-5)"), "-",
       "invalid value: integer `-5`, expected u64", "="},
      {kAssignment, R"(["a1",null,5,"ri",null])", "-", min_assignment_out, "="},
      {kAssignment, R"(["a1",null,5,"ri"])", "-",
       "invalid length 4, expected struct Assignment with 14 elements", "="},
      {kAssignment, assignment(R"("readonly":true,"readonly":true)"), "-",
       "duplicate field `readonly`", "ok"},
  });
}

}  // namespace
}  // namespace corvano::show
