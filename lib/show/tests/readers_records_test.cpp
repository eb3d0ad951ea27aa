// The event, published classes, the federation's definitions, entries and
// their edits, persons, horses, contacts, notes, teams and start-list rows,
// as stored changes and pulled changes carry them.

#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "readers_roads.hpp"

namespace corvano::show {
namespace {

using namespace roads;

// Pins how the records around an event are read from JSON and written back, with one table of rows
// per group of records. A test makes its record handles, builds the texts it uses more than once,
// and passes the rows to check; several tests have a small helper that splices extra members into
// a minimal record. A row gives the normal form or the error text to expect, and ends in "="
// unless a named field is repeated, where a second outcome follows. The tests share just the
// fixture texts, so they can run in any order.
TEST(RecordReaders, EventsAndPublishedClasses) {
  // A list must fill the first six of thirteen places and may stop anywhere from there, as the
  // rows with six and eight elements show.
  constexpr RecordRoads event = roads_of<Event>();
  // By name four members are enough, but a list must fill six places: scoring_table and team_size
  // may be absent from an object, yet [9,"1","S","R",null] fails at length 5.
  constexpr RecordRoads published = roads_of<PublishedClass>();
  // Has no closing brace; min_event and more each add their own.
  const std::string six = R"({"id":1,"number":"E1","title":["Springen"],"place":"Bern",)"
                          R"("from":"2024-05-01","to":"2024-05-02")";
  // This object and the lists with the same values come back as fixtures::kEventText, so that text
  // and these values have to change together.
  const std::string min_event = six + "}";
  // Puts further members behind the six required ones, so a row can test a single value on an
  // otherwise complete event.
  const auto more = [&](const std::string& m) { return six + "," + m + "}"; };
  // Must end in a single closing brace, since cls replaces that one character.
  const std::string min_class = R"({"id":9,"number":"1","discipline":"S","category":"R"})";
  // The tail of this text matters, because rows below cut it by length. Its last 11 characters are
  // "fee":null} and its last 31 are "driving_phases":[],"fee":null}. Adding, moving or respelling
  // a member there makes the cuts land in the wrong place.
  const std::string min_class_out =
      R"({"id":9,"number":"1","discipline":"S","category":"R","scoring_table":null,)"
      R"("team_size":null,"discipline_id":0,"category_id":null,"category_text":"","levels":0,)"
      R"("date":"","scoring_text":null,"description":"","driving_phases":[],"fee":null})";
  // Adds members and does not override them, so the rows that need another id or lack a discipline
  // write out the whole object.
  const auto cls = [&](const std::string& m) {
    return min_class.substr(0, min_class.size() - 1) + "," + m + "}";
  };
  // Null is accepted where the default is null, as for team_size, category_id, scoring_text and
  // fee. Where the default is 0, empty text or an empty list, as for levels, category_text and
  // driving_phases, it is refused. Widths differ too: a class id may be 4294967296, while levels
  // and scoring_table stop one below. The largest u64 passes as an event id, and the row then
  // fails on the missing number. "Title" does not count as title. Objects inside record and
  // driving_phases are written with sorted keys, while their lists keep their order.
  check({
      {event, min_event, "-", fixtures::kEventText, "="},
      {event, R"([1,"E1",["Springen"],"Bern","2024-05-01","2024-05-02"])", "-",
       fixtures::kEventText, "="},
      {event, R"([1,"E1",["Springen"],"Bern","2024-05-01","2024-05-02",false,false])", "-",
       fixtures::kEventText, "="},
      {event, R"([1,"E1",["Springen"],"Bern","2024-05-01"])", "-",
       "invalid length 5, expected struct Event with 13 elements", "="},
      {event, R"([1,"E1",[],"B","f","t",false,false,"","",[],null,null,0])", "-",
       "invalid length 14, expected 13 elements in sequence", "="},
      {event, R"({"id":1,"number":"E1","title":"Springen"})", "-",
       "invalid type: string \"Springen\", expected a sequence", "="},
      {event, R"({"id":1,"number":"E1","title":[],"place":"P","from":20240501})", "-",
       "invalid type: integer `20240501`, expected a string", "="},
      {event, R"({"id":1,"title":[],"place":"P","from":"f"})", "-", "missing field `number`", "="},
      {event, R"({"Title":["x"],"id":1,"number":"E1","place":"P","from":"f","to":"t"})", "-",
       "missing field `title`", "="},
      {event, R"({"id":18446744073709551615})", "-", "missing field `number`", "="},
      {event, R"({"id":-1})", "-", "invalid value: integer `-1`, expected u64", "="},
      {event, R"({"id":1.0})", "-", "invalid type: floating point `1.0`, expected u64", "="},
      {event, more(R"("disciplines":[],"disciplines":["S"])"), "-", "duplicate field `disciplines`",
       "ok"},
      {event, more(R"("organiser":null)"), "-", "invalid type: null, expected a string", "="},
      {event, more(R"("fixed_start_numbers":1)"), "-",
       "invalid type: integer `1`, expected a boolean", "="},
      {event, more(R"("disciplines":null)"), "-", "invalid type: null, expected a sequence", "="},
      {event, more(R"("fed_last_change":null,"record":null)"), "-", fixtures::kEventText, "="},
      {event, more(R"("record":{"id":5,"title":"x","b":[1.5]})"), "-",
       fixtures::kEventText.substr(0, fixtures::kEventText.size() - 1) +
           R"(,"record":{"b":[1.5],"id":5,"title":"x"}})",
       "="},
      {published, min_class, "-", min_class_out, "="},
      {published, R"([9,"1","S","R",null,null])", "-", min_class_out, "="},
      {published, R"([9,"1","S","R",null])", "-",
       "invalid length 5, expected struct PublishedClass with 16 elements", "="},
      {published, cls(R"("fee":"25.50")"), "-",
       min_class_out.substr(0, min_class_out.size() - 11) + R"("fee":"25.50"})", "="},
      {published, cls(R"("fee":25.5)"), "-",
       min_class_out.substr(0, min_class_out.size() - 11) + R"("fee":"25.5"})", "="},
      {published, cls(R"("fee":null,"team_size":null,"category_id":null,"scoring_text":null)"), "-",
       min_class_out, "="},
      {published, cls(R"("fee":true)"), "-", "invalid type: boolean `true`, expected " + kDecimal,
       "="},
      {published, cls(R"("levels":4294967296)"), "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {published, cls(R"("scoring_table":4294967296)"), "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {published, R"({"id":4294967296,"number":"1","discipline":"S","category":"R"})", "-", "ok",
       "="},
      {published, cls(R"("levels":null)"), "-", "invalid type: null, expected u32", "="},
      {published, cls(R"("discipline_id":null)"), "-", "invalid type: null, expected u32", "="},
      {published, cls(R"("category_text":null)"), "-", "invalid type: null, expected a string",
       "="},
      {published, cls(R"("driving_phases":null)"), "-", "invalid type: null, expected a sequence",
       "="},
      {published, R"({"id":9,"number":1})", "-", "invalid type: integer `1`, expected a string",
       "="},
      {published, R"({"id":9,"number":"1","category":"R"})", "-", "missing field `discipline`",
       "="},
      {published, cls(R"("driving_phases":[{"b":1,"a":2},3,"x",null])"), "-",
       min_class_out.substr(0, min_class_out.size() - 31) +
           R"("driving_phases":[{"a":2,"b":1},3,"x",null],"fee":null})",
       "="},
  });
}

// A short list does not always report its own length. Places are read in turn; an absent optional
// one takes its default, and the error gives the index of the first required place left empty. For
// a table, [1,"A","T"] passes over the optional places 3 and 4 and stops at definition, index 5,
// so lists of three, four and five elements all report 5. For the same reason [1] as a reason
// reports 2, while [] reports 0.
TEST(RecordReaders, Definitions) {
  // record must be present even though it may be null; programme may be left out and is then
  // written as null.
  constexpr RecordRoads category = roads_of<CategoryDef>();
  // definition is plain text to this reader: "not json" is accepted, while a JSON object in its
  // place is refused as not a string.
  constexpr RecordRoads table = roads_of<ScoringTableDef>();
  // max_points keeps the digits it was given: "68.00" stays "68.00" and the number 68 becomes
  // "68". Null is refused.
  constexpr RecordRoads programme = roads_of<ProgrammeDef>();
  // id is u32, so 4294967296 and -1 are bad values, and 3.0 is a bad type although it is whole.
  constexpr RecordRoads role = roads_of<RoleDef>();
  // An absent discipline and a null one give the same output, with the null written out.
  constexpr RecordRoads reason = roads_of<ReasonDef>();
  // The optional places between name and definition are not written when empty, so the six-element
  // list with "" in both comes back as this text of four members.
  const std::string table_out = R"({"id":1,"code":"A","name":"T","definition":"{}"})";
  // Left open so that a row can close it with or without name_it, which is required.
  const std::string role_head =
      R"({"id":1,"code":"ri","in_class":true,"name_de":"R","name_fr":"J")";
  // Values are not converted to fit: in_class refuses both "true" and 1. name_fr may be absent but
  // not null. A programme list may stop after definition, so four of its five places are enough.
  check({
      {category, R"({"id":1,"code":"c","record":null})", "-",
       R"({"id":1,"code":"c","programme":null,"record":null})", "="},
      {category, R"({"id":1,"code":"c","programme":null})", "-", "missing field `record`", "="},
      {category, R"([1,"c",null])", "-",
       "invalid length 3, expected struct CategoryDef with 4 elements", "="},
      {category, R"({"id":1,"code":"c","code":"d","record":null})", "-", "duplicate field `code`",
       "ok"},
      {table, R"({"id":1,"code":"A","name":"T","definition":"{}"})", "-", table_out, "="},
      {table, R"({"id":1,"code":"A","name":"T"})", "-", "missing field `definition`", "="},
      {table, R"({"id":1,"code":"A"})", "-", "missing field `name`", "="},
      {table, R"([1,"A"])", "-",
       "invalid length 2, expected struct ScoringTableDef with 6 elements", "="},
      {table, R"([1,"A","T"])", "-",
       "invalid length 5, expected struct ScoringTableDef with 6 elements", "="},
      {table, R"([1,"A","T","F"])", "-",
       "invalid length 5, expected struct ScoringTableDef with 6 elements", "="},
      {table, R"([1,"A","T","F","I"])", "-",
       "invalid length 5, expected struct ScoringTableDef with 6 elements", "="},
      {table, R"([1,"A","T","","","{}"])", "-", table_out, "="},
      {table, R"({"id":1,"code":"A","name":"T","definition":{}})", "-",
       "invalid type: map, expected a string", "="},
      {table, R"({"id":1,"code":"A","name":"T","definition":"not json"})", "-", "ok", "="},
      {table, R"({"id":1,"code":"A","name":"T","name_fr":null,"definition":"{}"})", "-",
       "invalid type: null, expected a string", "="},
      {programme, R"({"id":3,"name":"GA","max_points":"68.00","definition":"{}"})", "-",
       R"({"id":3,"name":"GA","max_points":"68.00","definition":"{}"})", "="},
      {programme, R"([3,"GA",68,"{}"])", "-",
       R"({"id":3,"name":"GA","max_points":"68","definition":"{}"})", "="},
      {programme, R"([3,"GA",68])", "-",
       "invalid length 3, expected struct ProgrammeDef with 5 elements", "="},
      {programme, R"({"id":3,"name":"GA","max_points":null,"definition":"{}"})", "-",
       "invalid type: null, expected " + kDecimal, "="},
      {role, role_head + R"(,"name_it":"G"})", "-", role_head + R"(,"name_it":"G"})", "="},
      {role, role_head + "}", "-", "missing field `name_it`", "="},
      {role, R"({"id":1,"code":"ri","in_class":"true"})", "-",
       "invalid type: string \"true\", expected a boolean", "="},
      {role, R"({"id":1,"code":"ri","in_class":1})", "-",
       "invalid type: integer `1`, expected a boolean", "="},
      {role, R"({"id":4294967296})", "-", "invalid value: integer `4294967296`, expected u32", "="},
      {role, R"({"id":-1})", "-", "invalid value: integer `-1`, expected u32", "="},
      {role, R"({"id":3.0})", "-", "invalid type: floating point `3.0`, expected u32", "="},
      {role, R"([1,"ri",true,"R","J"])", "-",
       "invalid length 5, expected struct RoleDef with 6 elements", "="},
      {reason, R"({"id":1,"name":"n"})", "-", R"({"id":1,"discipline":null,"name":"n"})", "="},
      {reason, R"({"id":1,"discipline":null,"name":"n"})", "-",
       R"({"id":1,"discipline":null,"name":"n"})", "="},
      {reason, "[]", "-", "invalid length 0, expected struct ReasonDef with 3 elements", "="},
      {reason, "[1]", "-", "invalid length 2, expected struct ReasonDef with 3 elements", "="},
      {reason, R"([1,"S"])", "-", "invalid length 2, expected struct ReasonDef with 3 elements",
       "="},
      {reason, R"([1,"S","n"])", "-", R"({"id":1,"discipline":"S","name":"n"})", "="},
  });
}

// The same entry can be much shorter as an object than as a list. By name the optional members are
// simply left out, while a list has to hold their places with null up to the ninth of 23; with
// eight elements it is refused.
TEST(RecordReaders, EntriesAndTheirParts) {
  // Number types differ by field: stage is signed and takes -2, id is u64 and refuses -7, and
  // programme is u32 and refuses 4294967296.
  constexpr RecordRoads entry = roads_of<Entry>();
  // All three fields are required and an unknown key is passed over. For the repeated entry both
  // outcomes are errors: one stops at the duplicate, the other reads on and then finds remarks
  // missing.
  constexpr RecordRoads note = roads_of<EntryNote>();
  // An empty object is read as three nulls, but a list must have all three places. Numbers and
  // text both serve as decimals, so "1.5" and 2 come back as "1.5" and "2".
  constexpr RecordRoads points = roads_of<WinningPoints>();
  // The shortest object for the entry in fixtures::kEntryText; its closing brace must stay last
  // because the helper with cuts it off.
  const std::string min =
      R"({"id":7,"published":100,"rider":5,"status":"Entered","hors_concours":false})";
  // Because members are added and not replaced, giving status here produces the duplicate row.
  // Rows that need a different status spell out the whole entry.
  const auto with = [&](const std::string& m) {
    return min.substr(0, min.size() - 1) + "," + m + "}";
  };
  // Kept without brackets so that it can be closed as a list of nine or continued. The nulls stand
  // in the places that min leaves out.
  const std::string nine = R"(7,100,5,null,null,"Entered",false,null,null)";
  // Nine places come from here and fifteen from the next step: fourteen of those complete the 23,
  // and the final 0 is the one too many.
  std::string twenty_four = "[" + nine;
  // The fillers have to suit their places, such as [] for a list and false for a boolean, or the
  // row would fail on a value before it reached the length.
  twenty_four +=
      R"(,[],null,null,false,null,false,"",null,[],[null,null,null],null,false,"",null,0])";
  // The edits test writes out the same two names by hand, so a new status has to be added in both
  // places.
  const std::string statuses = "`Entered` or `NotStarting`";
  // A status has no fields, so besides its bare name it may be the single key of a map that holds
  // null or {}. winning_points refuses null and [], but {} is read as empty and then left out of
  // the output. comment and other_horses refuse null as well, whereas record, horse,
  // rider_on_entry and fee_paid take it.
  check({
      {entry, min, "-", fixtures::kEntryText, "="},
      {entry, "[" + nine + "]", "-", fixtures::kEntryText, "="},
      {entry, R"([7,100,5,null,null,"Entered",false,null])", "-",
       "invalid length 8, expected struct Entry with 23 elements", "="},
      {entry, twenty_four, "-", "invalid length 24, expected 23 elements in sequence", "="},
      {entry, R"({"id":7,"published":100,"rider":5,"status":"Entered"})", "-",
       "missing field `hors_concours`", "="},
      {entry, R"({"published":100,"status":"Entered","hors_concours":false})", "-",
       "missing field `id`", "="},
      {entry, with(R"("status":"NotStarting")"), "-", "duplicate field `status`", "ok"},
      {entry,
       R"({"id":7,"published":100,"rider":5,"status":{"NotStarting":null},"hors_concours":false})",
       "-", "ok", "="},
      {entry,
       R"({"id":7,"published":100,"rider":5,"status":{"NotStarting":{}},"hors_concours":false})",
       "-", "ok", "="},
      {entry, R"({"id":7,"status":"Running"})", "-",
       "unknown variant `Running`, expected " + statuses, "="},
      {entry, with(R"("stage":-2)"), "-", "ok", "="},
      {entry, with(R"("programme":4294967296)"), "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {entry, R"({"id":-7})", "-", "invalid value: integer `-7`, expected u64", "="},
      {entry, R"({"id":7,"rider":3.0})", "-", "invalid type: floating point `3.0`, expected u64",
       "="},
      {entry, with(R"("comment":null)"), "-", "invalid type: null, expected a string", "="},
      {entry, with(R"("record":null,"horse":null,"rider_on_entry":null,"fee_paid":null)"), "-",
       fixtures::kEntryText, "="},
      {entry, with(R"("other_horses":null)"), "-", "invalid type: null, expected a sequence", "="},
      {entry, with(R"("winning_points":null)"), "-",
       "invalid type: null, expected struct WinningPoints", "="},
      {entry, with(R"("winning_points":{})"), "-", fixtures::kEntryText, "="},
      {entry, with(R"("winning_points":[])"), "-",
       "invalid length 0, expected struct WinningPoints with 3 elements", "="},
      {entry, with(R"("team":5)"), "-", "invalid type: integer `5`, expected a string", "="},
      {entry, R"("x")", "-", "invalid type: string \"x\", expected struct Entry", "="},
      {points, R"([null,"1.5",2])", "-", R"({"rider":null,"horse":"1.5","pair":"2"})", "="},
      {points, "{}", "-", R"({"rider":null,"horse":null,"pair":null})", "="},
      {points, "[null,null,null]", "-", R"({"rider":null,"horse":null,"pair":null})", "="},
      {points, "[null,null]", "-",
       "invalid length 2, expected struct WinningPoints with 3 elements", "="},
      {points, R"({"rider":"x"})", "-", "invalid value: string \"x\", expected " + kDecimal, "="},
      {note, R"({"entry":7,"remarks":"r"})", "-", "missing field `companion`", "="},
      {note, R"({"entry":7,"remarks":"","companion":"","x":null})", "-",
       R"({"entry":7,"remarks":"","companion":""})", "="},
      {note, R"({"entry":7,"remarks":"","companion":null})", "-",
       "invalid type: null, expected a string", "="},
      {note, R"({"entry":7,"entry":8})", "-", "duplicate field `entry`", "missing field `remarks`"},
      {note, R"([7,"r"])", "-", "invalid length 2, expected struct EntryNote with 3 elements", "="},
  });
}

// Nothing in an edit is required, and {}, [], null members and a list of eight nulls all come back
// as {}. After a round trip a null can therefore not be told from an absent member. An empty list
// is different: horse_phases given as [] is kept.
TEST(RecordReaders, EntryEdits) {
  // Eight places, any of which may be null; a ninth element is refused even if it is null too.
  constexpr RecordRoads edit = roads_of<EntryEdit>();
  // horse and guest_horse may be absent and become null, but horses_on_entry may not, even when
  // the list would be empty.
  constexpr RecordRoads horse = roads_of<HorseOnEntry>();
  // rider and changed are both required by name, while an absent rider_on_entry is written as
  // null. A list has to give all three.
  constexpr RecordRoads rider = roads_of<RiderChange>();
  // club may be left out in either form and is then written as empty text; a null club is refused.
  constexpr RecordRoads named = roads_of<RiderOnEntry>();
  // The leniency of an edit stops at its own members: a rider or horse that is given must be
  // complete in itself. horse_phases is a list of lists, so "x" or null as an element is refused.
  // stage is i64, and 9223372036854775808 is one above its maximum. Text is not turned into
  // numbers, so "5" fails for stage and published alike.
  check({
      {edit, "{}", "-", "{}", "="},
      {edit, "[]", "-", "{}", "="},
      {edit, R"({"comment":null,"stage":null,"horse":null})", "-", "{}", "="},
      {edit, "[null,null,null,null,null,null,null,null]", "-", "{}", "="},
      {edit, "[null,null,null,null,null,null,null,null,null]", "-",
       "invalid length 9, expected 8 elements in sequence", "="},
      {edit, R"({"status":"NotStarting"})", "-", R"({"status":"NotStarting"})", "="},
      {edit, R"({"status":"Running"})", "-",
       "unknown variant `Running`, expected `Entered` or `NotStarting`", "="},
      {edit, R"({"stage":9223372036854775808})", "-",
       "invalid value: integer `9223372036854775808`, expected i64", "="},
      {edit, R"({"stage":"5"})", "-", "invalid type: string \"5\", expected i64", "="},
      {edit, R"({"published":"5"})", "-", "invalid type: string \"5\", expected u64", "="},
      {edit, R"({"hors_concours":"yes"})", "-", "invalid type: string \"yes\", expected a boolean",
       "="},
      {edit, R"({"horse":{"horse":5}})", "-", "missing field `horses_on_entry`", "="},
      {edit, R"({"horse":{"horse":5,"guest_horse":null,"horses_on_entry":[]}})", "-",
       R"({"horse":{"horse":5,"guest_horse":null,"horses_on_entry":[]}})", "="},
      {edit, R"({"rider":{"rider":1}})", "-", "missing field `changed`", "="},
      {edit, R"({"rider":{"rider":1,"rider_on_entry":null,"changed":true}})", "-",
       R"({"rider":{"rider":1,"rider_on_entry":null,"changed":true}})", "="},
      {edit, R"({"horse_phases":[]})", "-", R"({"horse_phases":[]})", "="},
      {edit, R"({"horse_phases":["x"]})", "-", "invalid type: string \"x\", expected a sequence",
       "="},
      {edit, R"({"horse_phases":[null]})", "-", "invalid type: null, expected a sequence", "="},
      {edit, "null", "-", "invalid type: null, expected struct EntryEdit", "="},
      {horse, R"([5,null])", "-", "invalid length 2, expected struct HorseOnEntry with 3 elements",
       "="},
      {horse, R"({"horses_on_entry":[{"b":1,"a":null}]})", "-",
       R"({"horse":null,"guest_horse":null,"horses_on_entry":[{"a":null,"b":1}]})", "="},
      {rider, R"({"rider":12,"changed":true})", "-",
       R"({"rider":12,"rider_on_entry":null,"changed":true})", "="},
      {rider, "[12,null,true]", "-", R"({"rider":12,"rider_on_entry":null,"changed":true})", "="},
      {rider, "[12,null]", "-", "invalid length 2, expected struct RiderChange with 3 elements",
       "="},
      {rider, R"({"rider":12})", "-", "missing field `changed`", "="},
      {rider, R"({"changed":true})", "-", "missing field `rider`", "="},
      {rider, R"({"rider":12,"changed":1})", "-", "invalid type: integer `1`, expected a boolean",
       "="},
      {named, R"({"first_name":"A","last_name":"B","town":"C"})", "-",
       R"({"first_name":"A","last_name":"B","town":"C","club":""})", "="},
      {named, R"(["A","B","C"])", "-", R"({"first_name":"A","last_name":"B","town":"C","club":""})",
       "="},
      {named, R"(["A","B"])", "-", "invalid length 2, expected struct RiderOnEntry with 4 elements",
       "="},
      {named, R"(["A","B","C","D","E"])", "-", "invalid length 5, expected 4 elements in sequence",
       "="},
      {named, R"({"first_name":"A","last_name":"B","town":"C","club":null})", "-",
       "invalid type: null, expected a string", "="},
  });
}

// The order of keys in the input is free: the person row that starts with youth and ends with id
// comes back in field order, and its unknown note is dropped.
TEST(RecordReaders, PersonsHorsesContacts) {
  // A list must fill all eight places; seven are refused even though the one left off, youth, may
  // be empty text.
  constexpr RecordRoads person = roads_of<Person>();
  // A list may leave off record, which is then written as null. What record holds is free JSON
  // with sorted keys, so z followed by a comes back as a followed by z.
  constexpr RecordRoads horse = roads_of<Horse>();
  // The opposite of a horse's record: birth_date may be absent by name, but a list must fill it,
  // so nine elements fail and ten with a final null pass.
  constexpr RecordRoads contact = roads_of<Contact>();
  // Serves as input and as expected output, so its members must stay in field order.
  const std::string person_out =
      R"({"id":5,"first_name":"A","last_name":"B","town":"T","nationality":"SUI","club":"",)"
      R"("licences":"","youth":""})";
  // Ends open, after a comma, so a row has to add one more member and the closing brace. The row
  // without birth_date uses an unknown x for that.
  const std::string contact_head = fixtures::kContactHead;
  // {"youth":true} reports the type and not the missing id, since the value is met first. The
  // repeated club fails either way, as a duplicate or, once the later value is taken, for want of
  // an id. Codes and numbers are not exchanged: postcode refuses the number 3600, and id refuses
  // the text "12".
  check({
      {person, person_out, "-", person_out, "="},
      {person,
       R"({"youth":"","licences":"","club":"","nationality":"SUI","town":"T","last_name":"B",)"
       R"("first_name":"A","id":5,"note":1})",
       "-", person_out, "="},
      {person, R"({"id":5,"first_name":"A","last_name":"B"})", "-", "missing field `town`", "="},
      {person, R"({"first_name":"A","last_name":"B"})", "-", "missing field `id`", "="},
      {person, R"({"id":"12"})", "-", "invalid type: string \"12\", expected u64", "="},
      {person, R"({"id":-1})", "-", "invalid value: integer `-1`, expected u64", "="},
      {person, R"({"youth":true})", "-", "invalid type: boolean `true`, expected a string", "="},
      {person, R"({"licences":[]})", "-", "invalid type: sequence, expected a string", "="},
      {person, R"({"club":"a","club":"b"})", "-", "duplicate field `club`", "missing field `id`"},
      {person, R"([5,"A","B","T","SUI","",""])", "-",
       "invalid length 7, expected struct Person with 8 elements", "="},
      {person, "5", "-", "invalid type: integer `5`, expected struct Person", "="},
      {horse, R"({"id":1,"name":"N","signalement":"s","owner":"o","breeder":"b"})", "-",
       R"({"id":1,"name":"N","signalement":"s","owner":"o","breeder":"b","record":null})", "="},
      {horse, R"([1,"N","s","o","b"])", "-",
       R"({"id":1,"name":"N","signalement":"s","owner":"o","breeder":"b","record":null})", "="},
      {horse, R"([1,"N","s","o","b",{"z":{"y":[1]},"a":0}])", "-",
       R"({"id":1,"name":"N","signalement":"s","owner":"o","breeder":"b",)"
       R"("record":{"a":0,"z":{"y":[1]}}})",
       "="},
      {horse, R"([1,"N","s","o"])", "-", "invalid length 4, expected struct Horse with 6 elements",
       "="},
      {horse, R"("x")", "-", "invalid type: string \"x\", expected struct Horse", "="},
      {contact, contact_head + R"("x":1})", "-", contact_head + R"("birth_date":null})", "="},
      {contact, contact_head + R"("birth_date":null})", "-", contact_head + R"("birth_date":null})",
       "="},
      {contact, contact_head + R"("birth_date":"1990-05-17"})", "-",
       contact_head + R"("birth_date":"1990-05-17"})", "="},
      {contact, R"([5,"Frau","Weg 1","3600","SUI","anna@example.ch","031","079","de"])", "-",
       "invalid length 9, expected struct Contact with 10 elements", "="},
      {contact, R"([5,"Frau","Weg 1","3600","SUI","anna@example.ch","031","079","de",null])", "-",
       contact_head + R"("birth_date":null})", "="},
      {contact, R"({"postcode":3600})", "-", "invalid type: integer `3600`, expected a string",
       "="},
      {contact, "true", "-", "invalid type: boolean `true`, expected struct Contact", "="},
  });
}

// Both records have four places and a list of three is enough for both, but for different reasons.
// A team requires its first three by name as well. A start requires just entry and order by name,
// so {"entry":1,"order":2} is read while [1,2] is refused for lack of a start_number place.
TEST(RecordReaders, TeamsAndStarts) {
  // id is text and published a number, and neither is converted: an id of 5 and a published of "1"
  // are refused. With both published and name missing, the error names published, the first in
  // field order.
  constexpr RecordRoads team = roads_of<Team>();
  // order and start_number are both u32, so 4294967296 is refused in either, and order refuses -1
  // as well.
  constexpr RecordRoads start = roads_of<Start>();
  // In the last row the first team_order is null and still counts as given: one outcome is the
  // duplicate error, the other keeps the later 2.
  check({
      {team, R"({"id":"t1","published":1,"name":"N"})", "-",
       R"({"id":"t1","published":1,"name":"N","start_number":null})", "="},
      {team, R"({"id":"t1","published":1,"name":"N","start_number":null})", "-",
       R"({"id":"t1","published":1,"name":"N","start_number":null})", "="},
      {team, R"({"id":"t1","published":1,"name":"N","start_number":7})", "-",
       R"({"id":"t1","published":1,"name":"N","start_number":7})", "="},
      {team, R"(["t1",1,"N"])", "-", R"({"id":"t1","published":1,"name":"N","start_number":null})",
       "="},
      {team, R"(["t1",1])", "-", "invalid length 2, expected struct Team with 4 elements", "="},
      {team, R"(["t1",1,"N",null,0])", "-", "invalid length 5, expected 4 elements in sequence",
       "="},
      {team, R"({"id":5})", "-", "invalid type: integer `5`, expected a string", "="},
      {team, R"({"id":"t1","published":"1"})", "-", "invalid type: string \"1\", expected u64",
       "="},
      {team, R"({"id":"t1","published":1})", "-", "missing field `name`", "="},
      {team, R"({"id":"t1"})", "-", "missing field `published`", "="},
      {start, R"({"entry":1,"order":2})", "-",
       R"({"entry":1,"order":2,"start_number":null,"team_order":null})", "="},
      {start, "[1,2,3]", "-", R"({"entry":1,"order":2,"start_number":3,"team_order":null})", "="},
      {start, "[1,2]", "-", "invalid length 2, expected struct Start with 4 elements", "="},
      {start, R"({"entry":1,"order":-1})", "-", "invalid value: integer `-1`, expected u32", "="},
      {start, R"({"entry":1,"order":4294967296})", "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {start, R"({"entry":1,"order":1,"start_number":4294967296})", "-",
       "invalid value: integer `4294967296`, expected u32", "="},
      {start, R"({"entry":1,"order":1,"team_order":null,"team_order":2})", "-",
       "duplicate field `team_order`",
       R"({"entry":1,"order":1,"start_number":null,"team_order":2})"},
  });
}

}  // namespace
}  // namespace corvano::show
