// Changes on their three roads: the show-file row, the archive line and the
// pulled value; the kind dispatch, every kind's fields, and the pulled pages
// of operations.

#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "readers_roads.hpp"

namespace corvano::show {
namespace {

using namespace roads;
using fixtures::kClassText;
using fixtures::kContactHead;
using fixtures::kEntryText;
using fixtures::kEventText;

// Builds the list of names that closes an unknown variant message, in index order from
// change_kind_name, so a kind added to that table enters the expected messages here without an
// edit. The names are joined by commas alone. A choice of two is worded differently, as the
// RankSet rows show with "expected Entry or Team".
std::string all_kinds() {
  std::string names = "one of ";
  for (std::size_t i = 0; i < kChangeKindCount; ++i) {
    // The comma goes before each name but the first, so names A, B and C give "one of A, B, C"
    // with no stray comma at either end.
    if (i > 0) names += ", ";
    names += "`" + std::string(change_kind_name(i)) + "`";
  }
  return names;
}

// The kind decides which fields are read. It may stand anywhere in an object but has to come first
// in an array. Names match exactly: classSet is unknown, and so is ClassSet followed by a space.
// Keys that the kind does not have are skipped with all that is nested in them, and the change is
// written back without them.
TEST(ChangeReaders, KindDispatch) {
  // Kept without a position, because the pulled value reports the bare message while reading from
  // text adds the place where it stopped. In {"kind":"Change"} that is column 16, the closing
  // quote of the unknown name.
  const std::string unknown = "unknown variant `Change`, expected " + all_kinds();
  // The one written form that several inputs must reach: kind first, then the fields, with no
  // foreign keys, whether the input was an object in another order or an array.
  const std::string removed = R"({"kind":"EntryRemoved","entry":5})";
  // A row holds the input, the outcome from text and the outcome from the pulled value, where "="
  // means the same outcome. Errors met while finding the kind carry a position in text, errors in
  // the kind's own fields do not. A repeated key is refused in text, but a parsed value has kept
  // just the last one: entry 5 then 6 gives 6, and a doubled kind leaves only the missing entry to
  // report. The two rows with a fourth item are inputs that are not one whole JSON value.
  check({
      {R"({"entry":5,"kind":"EntryRemoved"})", removed, "="},
      {R"({"kind":"EntryRemoved","entry":5,"note":[1,{"a":null}]})", removed, "="},
      {" [\"EntryRemoved\",5] \n\t", removed, "="},
      {R"({"class":"c1","x":[1,{"y":null}],"kind":"ClassRemoved"})",
       R"({"kind":"ClassRemoved","class":"c1"})", "="},
      {R"({"entry":5})", "missing field `kind` at line 1 column 11", "missing field `kind`"},
      {R"({"kind":"EntryRemoved","kind":"EntryRemoved"})",
       "duplicate field `kind` at line 1 column 29", "missing field `entry`"},
      {R"({"kind":"Change"})", unknown + " at line 1 column 16", unknown},
      {R"({"kind":"classSet"})",
       "unknown variant `classSet`, expected " + all_kinds() + " at line 1 column 18",
       "unknown variant `classSet`, expected " + all_kinds()},
      {R"({"kind":"ClassSet "})",
       "unknown variant `ClassSet `, expected " + all_kinds() + " at line 1 column 19",
       "unknown variant `ClassSet `, expected " + all_kinds()},
      {R"({"kind":3})", "invalid type: integer `3`, expected variant identifier at line 1 column 9",
       "invalid type: integer `3`, expected variant identifier"},
      {R"({"kind":null})", "invalid type: null, expected variant identifier at line 1 column 12",
       "invalid type: null, expected variant identifier"},
      {R"("EntryRemoved")",
       "invalid type: string \"EntryRemoved\", expected internally tagged enum Change at line 1 "
       "column 14",
       "invalid type: string \"EntryRemoved\", expected internally tagged enum Change"},
      {"null", "invalid type: null, expected internally tagged enum Change at line 1 column 4",
       "invalid type: null, expected internally tagged enum Change"},
      {"", "EOF while parsing a value at line 1 column 0", "=", "-"},
      {R"({"kind":"EntryRemoved","entry":5} x)", "trailing characters at line 1 column 35", "=",
       "-"},
      {R"({"kind":"EntryRemoved","entry":5,"entry":6})", "duplicate field `entry`",
       R"({"kind":"EntryRemoved","entry":6})"},
      {R"({"kind":"EntryRemoved"})", "missing field `entry`", "="},
      {R"({"Entry":5,"kind":"EntryRemoved"})", "missing field `entry`", "="},
      {"[]", "missing field `kind` at line 1 column 2", "missing field `kind`"},
      {R"(["EntryRemoved"])",
       "invalid length 0, expected struct variant Change::EntryRemoved with 1 element", "="},
      {R"(["EntryRemoved",5,6])", "invalid length 2, expected 1 element in sequence", "="},
      {R"(["ResultRemoved","c1",17])", R"({"kind":"ResultRemoved","class":"c1","entry":17})", "="},
      {R"([4,"c1"])", "invalid type: integer `4`, expected variant identifier at line 1 column 2",
       "invalid type: integer `4`, expected variant identifier"},
  });
}

// In an array the fields follow the kind in a fixed order, and the length in a message leaves the
// kind out. Too few elements name the struct variant, too many say "in sequence". A trailing field
// with a default may be left off an array. An optional field without one may be missing from an
// object but needs its place in an array: ["PrizesSet",12] fails with length 1, while
// ["PrizesSet",12,null] is read.
TEST(ChangeReaders, ClassAndProgrammeKinds) {
  // Serves as input and as expected output, so kClassText has to be in the written form already;
  // another key order or number spelling in it would fail the first row.
  const std::string set = R"({"kind":"ClassSet","class":)" + kClassText + "}";
  // Absent values differ by field. A null seen is dropped on writing, a missing based_on becomes
  // an empty list though null is refused there, and missing prizes are written as null. A seen of
  // {} is read as a class and fails on its id. Booleans accept neither 1 nor "true". For levels
  // the limit is that of u32: 4294967295 is read and 4294967296 is refused.
  check({
      {set, set, "="},
      {R"({"kind":"ClassSet","seen":null,"class":)" + kClassText + "}", set, "="},
      {R"(["ClassSet",)" + kClassText + "]", set, "="},
      {R"(["ClassSet",)" + kClassText + ",null]", set, "="},
      {R"(["ClassSet"])",
       "invalid length 0, expected struct variant Change::ClassSet with 2 elements", "="},
      {R"(["ClassSet",)" + kClassText + ",null,1]",
       "invalid length 3, expected 2 elements in sequence", "="},
      {R"({"kind":"ClassSet","class":"c1"})", "invalid type: string \"c1\", expected struct Class",
       "="},
      {R"({"kind":"ClassSet","class":null})", "invalid type: null, expected struct Class", "="},
      {R"({"kind":"ClassSet","class":)" + kClassText + R"(,"seen":null,"seen":null})",
       "duplicate field `seen`", set},
      {R"({"kind":"ClassSet","class":)" + kClassText + R"(,"seen":{}})", "missing field `id`", "="},
      {R"({"kind":"ClassRemoved","class":7})", "invalid type: integer `7`, expected a string", "="},
      {R"({"kind":"ClassRemoved","class":"c1","seen":{}})",
       R"({"kind":"ClassRemoved","class":"c1"})", "="},
      {R"({"kind":"ClassFinalised","class":"c1"})",
       R"({"kind":"ClassFinalised","class":"c1","based_on":[]})", "="},
      {R"(["ClassFinalised","c1"])", R"({"kind":"ClassFinalised","class":"c1","based_on":[]})",
       "="},
      {R"({"kind":"ClassFinalised","class":"c1","based_on":null})",
       "invalid type: null, expected a sequence", "="},
      {R"({"kind":"ClassFinalised","class":"c1","based_on":["a",1]})",
       "invalid type: integer `1`, expected a string", "="},
      {R"({"kind":"ClassReopened","class":"c1","reason":""})",
       R"({"kind":"ClassReopened","class":"c1","reason":""})", "="},
      {R"({"kind":"ClassReopened"})", "missing field `class`", "="},
      {R"(["ClassReopened","c1"])",
       "invalid length 1, expected struct variant Change::ClassReopened with 2 elements", "="},
      {R"({"kind":"EventNumbersSet"})", "missing field `fixed`", "="},
      {R"({"kind":"EventNumbersSet","fixed":1,"assigned":true})",
       "invalid type: integer `1`, expected a boolean", "="},
      {R"({"kind":"EventNumbersSet","fixed":"true","assigned":true})",
       "invalid type: string \"true\", expected a boolean", "="},
      {R"({"kind":"EventNumbersSet","fixed":null,"assigned":true})",
       "invalid type: null, expected a boolean", "="},
      {R"(["EventNumbersSet",true])",
       "invalid length 1, expected struct variant Change::EventNumbersSet with 2 elements", "="},
      {R"({"kind":"EventNumbersSet","fixed":true,"fixed":true,"assigned":true})",
       "duplicate field `fixed`", R"({"kind":"EventNumbersSet","fixed":true,"assigned":true})"},
      {R"({"kind":"PrizesSet","published":12})",
       R"({"kind":"PrizesSet","published":12,"prizes":null})", "="},
      {R"({"kind":"PrizesSet","published":12,"prizes":null})",
       R"({"kind":"PrizesSet","published":12,"prizes":null})", "="},
      {R"(["PrizesSet",12])",
       "invalid length 1, expected struct variant Change::PrizesSet with 2 elements", "="},
      {R"(["PrizesSet",12,null])", R"({"kind":"PrizesSet","published":12,"prizes":null})", "="},
      {R"({"kind":"PrizesSet","published":-1})", "invalid value: integer `-1`, expected u64", "="},
      {R"({"kind":"PrizesSet","published":1.5})",
       "invalid type: floating point `1.5`, expected u64", "="},
      {R"(["PublishedClassEdited",12])", R"({"kind":"PublishedClassEdited","published":12})", "="},
      {R"(["PublishedClassEdited",12,"x"])",
       R"({"kind":"PublishedClassEdited","published":12,"category_text":"x"})", "="},
      {R"(["PublishedClassEdited",12,"x",4294967295])",
       R"({"kind":"PublishedClassEdited","published":12,"category_text":"x","levels":4294967295})",
       "="},
      {R"(["PublishedClassEdited",12,"x",3,0])",
       "invalid length 4, expected 3 elements in sequence", "="},
      {R"({"kind":"PublishedClassEdited","published":12,"levels":4294967296})",
       "invalid value: integer `4294967296`, expected u32", "="},
      {R"({"kind":"PublishedClassEdited","published":12,"levels":-1})",
       "invalid value: integer `-1`, expected u32", "="},
      {R"({"kind":"ProgrammeSet","programme":null})",
       "invalid type: null, expected struct ProgrammeDef", "="},
      {R"({"kind":"ScoringTableSet","x":1})", "missing field `table`", "="},
      {R"(["ScoringTableSet"])",
       "invalid length 0, expected struct variant Change::ScoringTableSet with 1 element", "="},
      {R"(["ScoringTableSet",[1,"A","T","","","{}"],2])",
       "invalid length 2, expected 1 element in sequence", "="},
  });
}

// These kinds carry whole records and lists of them, so most errors here come from inside a nested
// record. One bad record fails the entire change; the rows expect its message and no partly read
// change.
TEST(ChangeReaders, DeliveryKinds) {
  // The eight fields an EventImported cannot do without, in written order. The text has no braces
  // and no comma at its ends, so that optional fields can be appended behind it; an addition
  // therefore has to begin with its own comma.
  const std::string eight = R"("event":)" + kEventText +
                            R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],)"
                            R"("teams":[],"scoring_tables":[],"programmes":[])";
  // Missing reasons and categories are read as empty lists and written out as such, while an empty
  // master is not written at all. The shortest accepted input is thus shorter than what comes
  // back.
  const std::string imported_out =
      R"({"kind":"EventImported",)" + eight + R"(,"reasons":[],"categories":[]})";
  // With an empty argument this is the shortest accepted object. Passing a field that is already
  // among the eight makes a repeated key: a second persons of null is a duplicate in text, whereas
  // the pulled value has kept only the null and fails on its type.
  const auto imported = [&](const std::string& more) {
    return R"({"kind":"EventImported",)" + eight + more + "}";
  };
  // The event and seven empty lists make eight elements, the fewest an array may hold of the
  // eleven. One list fewer gives the error for length 7. Two lists, a map and a 0 added behind
  // them give 12, one too many.
  const std::string eight_items = kEventText + ",[],[],[],[],[],[],[]";
  // Two of these stand before an empty object in one entries list. They carry an id themselves, so
  // the missing id can only be that of the third element, and it is reported before the absent
  // event is noticed.
  const std::string min_entry =
      R"({"id":7,"published":100,"rider":5,"status":"Entered","hors_concours":false})";
  const std::string uploads =
      "one of `Results`, `StartLists`, `StartListsWithdrawn`, `Event`, `Combined`";
  // An upload is tagged in another way than the change around it: a bare name, or an object whose
  // single key is the name. Event carries nothing, so "Event", {"Event":null} and {"Event":{}}
  // read alike and are written as the bare name, but {"Event":1} is refused. The other four need a
  // value, a u64 for the two start list names and a string for Results and Combined, so StartLists
  // or Results alone is an error.
  const auto uploaded = [](const std::string& upload) {
    return R"({"kind":"Uploaded","upload":)" + upload + "}";
  };
  // The master map differs from the fields of a record in that a repeated key is accepted on text
  // too, and the later list replaces the earlier one without merging. Keys b, a, b with b first
  // [1] and then [2,3] come back as a, then b with [2,3]. The expected text is made by cutting the
  // closing brace off imported_out and appending the map. A missing fed_id is written as null, yet
  // an array has to spell that null out.
  check({
      {imported(""), imported_out, "="},
      {R"(["EventImported",)" + eight_items + "]", imported_out, "="},
      {R"(["EventImported",)" + kEventText + ",[],[],[],[],[],[]]",
       "invalid length 7, expected struct variant Change::EventImported with 11 elements", "="},
      {R"(["EventImported"])",
       "invalid length 0, expected struct variant Change::EventImported with 11 elements", "="},
      {R"(["EventImported",)" + eight_items + ",[],[],{},0]",
       "invalid length 12, expected 11 elements in sequence", "="},
      {R"({"kind":"EventImported","event":)" + kEventText + "}",
       "missing field `published_classes`", "="},
      {R"({"kind":"EventImported","horses":[]})", "missing field `event`", "="},
      {imported(R"(,"persons":null)"), "duplicate field `persons`",
       "invalid type: null, expected a sequence"},
      {R"({"kind":"EventImported","persons":{}})", "invalid type: map, expected a sequence", "="},
      {imported(R"(,"reasons":null)"), "invalid type: null, expected a sequence", "="},
      {imported(R"(,"master":null)"), "invalid type: null, expected a map", "="},
      {imported(R"(,"master":{"b":[1],"a":[true,"x",null],"b":[2,3]})"),
       imported_out.substr(0, imported_out.size() - 1) +
           R"(,"master":{"a":[true,"x",null],"b":[2,3]}})",
       "="},
      {imported(R"(,"master":{"k":5})"), "invalid type: integer `5`, expected a sequence", "="},
      {imported(R"(,"master":{"k":{}})"), "invalid type: map, expected a sequence", "="},
      {imported(R"(,"master":{})"), imported_out, "="},
      {R"({"kind":"EventImported","entries":[)" + min_entry + "," + min_entry + ",{}]}",
       "missing field `id`", "="},
      {R"({"kind":"EventImported","published_classes":[{"id":9,"number":"1","discipline":"S"}]})",
       "missing field `category`", "="},
      {R"({"kind":"PrivateDataDelivered","contacts":[],"notes":[]})",
       R"({"kind":"PrivateDataDelivered","contacts":[],"notes":[]})", "="},
      {R"({"kind":"PrivateDataDelivered","notes":[]})", "missing field `contacts`", "="},
      {R"(["PrivateDataDelivered",[]])",
       "invalid length 1, expected struct variant Change::PrivateDataDelivered with 2 elements",
       "="},
      {R"(["EntryDelivered"])",
       "invalid length 0, expected struct variant Change::EntryDelivered with 1 element", "="},
      {R"({"kind":"EntryDelivered","entry":null})", "invalid type: null, expected struct Entry",
       "="},
      {R"({"kind":"AssignmentLookedUp","assignment":"a1"})",
       R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":null})", "="},
      {R"(["AssignmentLookedUp","a1"])",
       "invalid length 1, expected struct variant Change::AssignmentLookedUp with 2 elements", "="},
      {R"(["AssignmentLookedUp","a1",null])",
       R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":null})", "="},
      {R"(["AssignmentLookedUp","a1",42])",
       R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":42})", "="},
      {R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":-1})",
       "invalid value: integer `-1`, expected u64", "="},
      {R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":1.5})",
       "invalid type: floating point `1.5`, expected u64", "="},
      {R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":null,"fed_id":null})",
       "duplicate field `fed_id`",
       R"({"kind":"AssignmentLookedUp","assignment":"a1","fed_id":null})"},
      {R"({"kind":"AssignmentRemoved","assignment":{"id":"a1"}})",
       "invalid type: map, expected a string", "="},
      {R"({"kind":"AssignmentSet","assignment":"a1"})",
       "invalid type: string \"a1\", expected struct Assignment", "="},
      {R"({"kind":"RolesDelivered","roles":[[1,"a",true,"x","y","z"],{"id":2}]})",
       "missing field `code`", "="},
      {R"({"kind":"OfficialsDelivered","officials":["x"]})",
       "invalid type: string \"x\", expected struct Official", "="},
      {uploaded(R"("Event")"), uploaded(R"("Event")"), "="},
      {uploaded(R"({"Event":null})"), uploaded(R"("Event")"), "="},
      {uploaded(R"({"Event":{}})"), uploaded(R"("Event")"), "="},
      {uploaded(R"({"Event":1})"), "invalid type: integer `1`, expected unit", "="},
      {uploaded(R"({"StartLists":12})"), uploaded(R"({"StartLists":12})"), "="},
      {uploaded(R"({"StartListsWithdrawn":12})"), uploaded(R"({"StartListsWithdrawn":12})"), "="},
      {uploaded(R"({"Results":"c1"})"), uploaded(R"({"Results":"c1"})"), "="},
      {uploaded(R"({"Combined":"k1"})"), uploaded(R"({"Combined":"k1"})"), "="},
      {uploaded(R"("StartLists")"), "invalid type: unit variant, expected newtype variant", "="},
      {uploaded(R"("Results")"), "invalid type: unit variant, expected newtype variant", "="},
      {uploaded(R"({"Results":"c1","Combined":"k"})"),
       "invalid value: map, expected map with a single key", "="},
      {uploaded("{}"), "invalid value: map, expected map with a single key", "="},
      {uploaded(R"({"startlists":1})"), "unknown variant `startlists`, expected " + uploads, "="},
      {uploaded("5"), "invalid type: integer `5`, expected string or map", "="},
      {uploaded("null"), "invalid type: null, expected string or map", "="},
      {uploaded(R"({"Results":5})"), "invalid type: integer `5`, expected a string", "="},
      {uploaded(R"({"StartLists":-1})"), "invalid value: integer `-1`, expected u64", "="},
      {uploaded(R"({"StartLists":"1"})"), "invalid type: string \"1\", expected u64", "="},
  });
}

// Ids are not converted between types. An entry id is a u64, so "12", 12.0 and a whole entry are
// refused, while a team id is a string, so 3 is refused and "3" is read. Fields that are present
// are read before missing ones are reported, and of several missing ones the first in field order
// is named: EntryEdited without entry and edit complains of entry.
TEST(ChangeReaders, EntryPersonHorseTeamKinds) {
  const std::string entry_removed = R"({"kind":"EntryRemoved","entry":12})";
  // kContactHead leaves the contact object open, so each use has to add birth_date and the closing
  // brace. The same text, with its last bracket cut off and ",0]" put on, becomes the array with
  // four elements where three are allowed.
  const std::string address =
      R"(["AddressSet",5,"Thun",)" + kContactHead + R"("birth_date":null}])";
  // Two rows fix which error wins. AddressSet with an empty contact and no town reports person, a
  // field of the contact, because the contact is read before the lack of a town is noticed.
  // ["EntryAdded",{},1] reports the missing id and not the surplus element, because elements are
  // counted only after the fields have been read. Nested records may be arrays as well: the
  // five-element horse comes back as an object with record null.
  check({
      {R"({"kind":"EntryRemoved","entry":12})", entry_removed, "="},
      {R"(["EntryRemoved",12])", entry_removed, "="},
      {R"({"kind":"EntryRemoved","entry":"12"})", "invalid type: string \"12\", expected u64", "="},
      {R"({"kind":"EntryRemoved","entry":-1})", "invalid value: integer `-1`, expected u64", "="},
      {R"({"kind":"EntryRemoved","entry":12.0})",
       "invalid type: floating point `12.0`, expected u64", "="},
      {R"({"kind":"EntryRemoved","entry":)" + kEntryText + "}", "invalid type: map, expected u64",
       "="},
      {R"({"kind":"TeamRemoved","team":3})", "invalid type: integer `3`, expected a string", "="},
      {R"({"kind":"TeamRemoved","team":"3"})", R"({"kind":"TeamRemoved","team":"3"})", "="},
      {address,
       R"({"kind":"AddressSet","person":5,"town":"Thun","contact":)" + kContactHead +
           R"("birth_date":null}})",
       "="},
      {R"(["AddressSet",5,"Thun"])",
       "invalid length 2, expected struct variant Change::AddressSet with 3 elements", "="},
      {R"(["AddressSet"])",
       "invalid length 0, expected struct variant Change::AddressSet with 3 elements", "="},
      {address.substr(0, address.size() - 1) + ",0]",
       "invalid length 4, expected 3 elements in sequence", "="},
      {R"({"kind":"AddressSet","person":5,"contact":{}})", "missing field `person`",
       "missing field `person`"},
      {R"({"kind":"AddressSet","person":5,"town":null})", "invalid type: null, expected a string",
       "="},
      {R"({"kind":"AddressSet","person":5})", "missing field `town`", "="},
      {R"({"kind":"EntryEdited","entry":7})", "missing field `edit`", "="},
      {R"({"kind":"EntryEdited","x":7})", "missing field `entry`", "="},
      {R"({"kind":"EntryEdited","edit":{},"entry":7})",
       R"({"kind":"EntryEdited","entry":7,"edit":{}})", "="},
      {R"(["EntryEdited",7])",
       "invalid length 1, expected struct variant Change::EntryEdited with 2 elements", "="},
      {R"({"kind":"EntryAdded","entry":5})", "invalid type: integer `5`, expected struct Entry",
       "="},
      {R"({"kind":"EntryAdded","entry":{}})", "missing field `id`", "="},
      {R"(["EntryAdded",)" + kEntryText + ",1]", "invalid length 2, expected 1 element in sequence",
       "="},
      {R"(["EntryAdded",{},1])", "missing field `id`", "="},
      {R"(["EntryAdded"])",
       "invalid length 0, expected struct variant Change::EntryAdded with 1 element", "="},
      {R"({"kind":"PersonAdded","person":{"id":5}})", "missing field `first_name`", "="},
      {R"({"kind":"HorseAdded","horse":[1,"N","s","o","b"]})",
       R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"s","owner":"o",)"
       R"("breeder":"b","record":null}})",
       "="},
      {R"({"kind":"TeamSet","team":["t1",1,"N"]})",
       R"({"kind":"TeamSet","team":{"id":"t1","published":1,"name":"N","start_number":null}})",
       "="},
  });
}

// StartsSet needs only class and starts. Its other three fields may be left off an array from the
// end, and they are not written while they hold their defaults: null for seen, an empty list for
// next_numbers, false for numbered. Null is a value for seen alone; the other two refuse it.
TEST(ChangeReaders, StartListAndResultKinds) {
  // The expected result for each input whose optional fields are at their defaults. An empty seen
  // list is not such a default: the row that passes [] for seen gets it written back, unlike the
  // rows that pass null.
  const std::string starts = R"({"kind":"StartsSet","class":"c1","starts":[]})";
  // A missing out comes back as null. In an array the null has to be given, so three elements
  // behind the kind are too few and four are right.
  const std::string entered =
      R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"out":null})";
  // Leaves rank out on purpose, which is why the expected texts contain "rank":null. A rank of 0
  // is kept as 0 and is not the same as no rank, as the array row with 0 shows.
  const auto rank = [](const std::string& competitor) {
    return R"({"kind":"RankSet","class":"c1","competitor":)" + competitor + R"(,"reason":"r"})";
  };
  const std::string ranked = R"({"kind":"RankSet","class":"c1","competitor":{"Entry":12},)"
                             R"("rank":null,"reason":"r"})";
  // In values, as in other maps with free keys, the last of two equal keys counts on text too, and
  // keys are written in sorted order. Input zeit "1", zeit "2.5", a 3 comes back as a "3", zeit
  // "2.5". Decimals may arrive as numbers or strings but are written as strings, so points of 2.5
  // and "2.5" give the same change. A null is no decimal here, unlike in the marks of a sheet.
  check({
      {starts, starts, "="},
      {R"(["StartsSet","c1",[]])", starts, "="},
      {R"(["StartsSet","c1",[],null])", starts, "="},
      {R"(["StartsSet","c1",[],null,[]])", starts, "="},
      {R"(["StartsSet","c1",[],[],[3],true])",
       R"({"kind":"StartsSet","class":"c1","starts":[],"seen":[],"next_numbers":[3],"numbered":true})",
       "="},
      {R"(["StartsSet","c1",[],null,[],false,0])",
       "invalid length 6, expected 5 elements in sequence", "="},
      {R"(["StartsSet","c1"])",
       "invalid length 1, expected struct variant Change::StartsSet with 5 elements", "="},
      {R"({"kind":"StartsSet","class":"c1","starts":[],"seen":null})", starts, "="},
      {R"({"kind":"StartsSet","class":"c1","starts":[],"numbered":null})",
       "invalid type: null, expected a boolean", "="},
      {R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":null})",
       "invalid type: null, expected a sequence", "="},
      {R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":[-1]})",
       "invalid value: integer `-1`, expected u64", "="},
      {R"({"kind":"StartsSet"})", "missing field `class`", "="},
      {R"({"kind":"StartsSet","class":"c1","starts":[{"entry":1}]})", "missing field `order`", "="},
      {R"(["ResultEdited","c1",1,[],0])", "invalid length 4, expected 3 elements in sequence", "="},
      {R"({"kind":"ResultEdited","class":"c1","entry":1,"changes":{}})",
       "invalid type: map, expected a sequence", "="},
      {R"({"kind":"ResultEdited","class":"c1","entry":1,"changes":[]})",
       R"({"kind":"ResultEdited","class":"c1","entry":1,"changes":[]})", "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{}})", entered, "="},
      {R"(["ResultEntered","c1",1,{}])",
       "invalid length 3, expected struct variant Change::ResultEntered with 4 elements", "="},
      {R"(["ResultEntered","c1",1,{},null])", entered, "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":"1","zeit":"2.5","a":3}})",
       R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"a":"3","zeit":"2.5"},"out":null})",
       "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"z":null}})",
       "invalid type: null, expected " + kDecimal, "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":[]})",
       "invalid type: sequence, expected a map", "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"out":4294967296})",
       "invalid value: integer `4294967296`, expected u32", "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"out":-1})",
       "invalid value: integer `-1`, expected u32", "="},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"out":null,"out":3})",
       "duplicate field `out`",
       R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"out":3})"},
      {R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{},"note":"x"})", entered, "="},
      {R"({"kind":"ResultRemoved"})", "missing field `class`", "="},
      {R"({"kind":"TeamResultEntered","class":"c1","team":5,"values":{}})",
       "invalid type: integer `5`, expected a string", "="},
      {rank(R"({"Entry":12})"), ranked, "="},
      {rank(R"({"Team":"12"})"),
       R"({"kind":"RankSet","class":"c1","competitor":{"Team":"12"},"rank":null,"reason":"r"})",
       "="},
      {rank(R"({"Team":12})"), "invalid type: integer `12`, expected a string", "="},
      {rank(R"("Entry")"), "invalid type: unit variant, expected newtype variant", "="},
      {rank("{}"), "invalid value: map, expected map with a single key", "="},
      {rank(R"({"Entry":12,"Team":"t"})"), "invalid value: map, expected map with a single key",
       "="},
      {rank(R"({"Rider":5})"), "unknown variant `Rider`, expected `Entry` or `Team`", "="},
      {rank("5"), "invalid type: integer `5`, expected string or map", "="},
      {rank(R"({"Entry":-1})"), "invalid value: integer `-1`, expected u64", "="},
      {rank(R"({"Entry":"12"})"), "invalid type: string \"12\", expected u64", "="},
      {R"(["RankSet","c1",{"Entry":12},0,"r"])",
       R"({"kind":"RankSet","class":"c1","competitor":{"Entry":12},"rank":0,"reason":"r"})", "="},
      {R"(["RankSet","c1",{"Entry":12},0,"r",1])",
       "invalid length 5, expected 4 elements in sequence", "="},
      {R"({"kind":"RankSet","class":"c1","competitor":{"Entry":12},"rank":1})",
       "missing field `reason`", "="},
      {R"({"kind":"JuryPenaltySet","class":"c1","entry":5})",
       R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":null})", "="},
      {R"(["JuryPenaltySet","c1",5])",
       "invalid length 2, expected struct variant Change::JuryPenaltySet with 3 elements", "="},
      {R"(["JuryPenaltySet","c1",5,"2.5"])",
       R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":"2.5"})", "="},
      {R"(["JuryPenaltySet","c1",5,2.5])",
       R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":"2.5"})", "="},
  });
}

// SheetEdited has six elements behind the kind, and the last two, penalties and total, may be
// missing. Null means different things for them: a null penalties is dropped like a missing one,
// while a null total is kept and written back.
TEST(ChangeReaders, SheetKinds) {
  // The first four items of the array form without brackets. The kind is not counted, so this head
  // alone has length 3; with marks, two nulls and a 0 behind it the length is 7, one more than
  // allowed.
  const std::string head = R"("SheetEdited","c1",17,"a1")";
  // Ends in a comma with the object still open, so that rows testing marks can supply their own
  // instead of the empty ones that edit puts in.
  const std::string edited = R"({"kind":"SheetEdited","class":"c1","entry":17,"judge":"a1",)";
  // Adds empty marks and closes the object; further fields go in behind the marks and must start
  // with a comma. Since field order here is the written order, most rows can use the same call for
  // input and expected output.
  const auto edit = [&](const std::string& more) { return edited + R"("marks":{})" + more + "}"; };
  // A null mark is a value of its own and is written back, even when it replaces an earlier mark:
  // "3":"6.5" followed by "3":null leaves null. Mark keys are text, so "12" stays ahead of "2".
  // The place of a sheet takes exactly one key, Aside or Rider, whose content may be an object or
  // an array. TeamSheetEdited has no total: one that is sent is dropped like an unknown key,
  // without an error.
  check({
      {"[" + head + ",{}]", edit(""), "="},
      {"[" + head + ",{},null]", edit(""), "="},
      {"[" + head + R"(,{},{"points":[],"percent":[]},null])",
       edit(R"(,"penalties":{"points":[],"percent":[]},"total":null)"), "="},
      {"[" + head + "]",
       "invalid length 3, expected struct variant Change::SheetEdited with 6 elements", "="},
      {"[" + head + ",{},null,null,0]", "invalid length 7, expected 6 elements in sequence", "="},
      // The total in three states on every road.
      {edit(""), edit(""), "="},
      {edit(R"(,"total":null)"), edit(R"(,"total":null)"), "="},
      {edit(R"(,"total":"7.5")"), edit(R"(,"total":"7.5")"), "="},
      {edit(R"(,"total":7.5)"), edit(R"(,"total":"7.5")"), "="},
      {edit(R"(,"total":null,"total":"7.5")"), "duplicate field `total`",
       edit(R"(,"total":"7.5")")},
      {edit(R"(,"total":true)"), "invalid type: boolean `true`, expected " + kDecimal, "="},
      {edit(R"(,"penalties":null)"), edit(""), "="},
      {edited + R"("marks":{"3":"6.5","3":null}})", edited + R"("marks":{"3":null}})", "="},
      {edited + R"("marks":{"1":"8.5","2":null}})", edited + R"("marks":{"1":"8.5","2":null}})",
       "="},
      {edited + R"("marks":{"12":7,"2":8}})", edited + R"("marks":{"12":"7","2":"8"}})", "="},
      {edited + R"("marks":[]})", "invalid type: sequence, expected a map", "="},
      {edited + R"("marks":{"1":true}})", "invalid type: boolean `true`, expected " + kDecimal,
       "="},
      {R"({"kind":"SheetEdited","class":"c1","entry":17,"judge":5,"marks":{}})",
       "invalid type: integer `5`, expected a string", "="},
      {R"({"kind":"SheetSet","class":"c1","place":{"Aside":{"slot":2}}})",
       R"({"kind":"SheetSet","class":"c1","place":{"Aside":{"slot":2}},"sheet":null})", "="},
      {R"(["SheetSet","c1",{"Aside":[2]}])",
       "invalid length 2, expected struct variant Change::SheetSet with 3 elements", "="},
      {R"(["SheetSet","c1",{"Aside":[2]},null])",
       R"({"kind":"SheetSet","class":"c1","place":{"Aside":{"slot":2}},"sheet":null})", "="},
      {R"({"kind":"SheetMoved","class":"c1","from":{"Aside":{"slot":1}},)"
       R"("to":{"Rider":{"entry":12,"judge":"a-7"}}})",
       R"({"kind":"SheetMoved","class":"c1","from":{"Aside":{"slot":1}},)"
       R"("to":{"Rider":{"entry":12,"judge":"a-7"}}})",
       "="},
      {R"({"kind":"SheetMoved","class":"c1","from":{"Aside":{"slot":1}},"to":{"Rider":[12,"a-7"]}})",
       R"({"kind":"SheetMoved","class":"c1","from":{"Aside":{"slot":1}},)"
       R"("to":{"Rider":{"entry":12,"judge":"a-7"}}})",
       "="},
      {R"({"kind":"SheetMoved","class":"c1","from":{"Aside":{"slot":1},"Rider":{"entry":12,"judge":"a"}}})",
       "invalid value: map, expected map with a single key", "="},
      {R"({"kind":"SheetMoved","class":"c1","from":{}})",
       "invalid value: map, expected map with a single key", "="},
      {R"({"kind":"SheetMoved","class":"c1","from":"Aside"})",
       "invalid type: unit variant, expected struct variant", "="},
      {R"(["SheetMoved","c1",{"Aside":[1]}])",
       "invalid length 2, expected struct variant Change::SheetMoved with 3 elements", "="},
      {R"({"kind":"JudgeSheetEntered","class":"c1","entry":1,"judge":"a","sheet":null})",
       "invalid type: null, expected struct JudgeSheet", "="},
      {R"({"kind":"JudgeSheetEntered","entry":1,"judge":"a"})", "missing field `class`", "="},
      {R"({"kind":"JudgeSheetEntered","class":"c1","entry":1,"judge":"a","Sheet":{}})",
       "missing field `sheet`", "="},
      {R"(["JudgeSheetEntered","c1",1,"a"])",
       "invalid length 3, expected struct variant Change::JudgeSheetEntered with 4 elements", "="},
      {R"(["TeamSheetEdited","c1","t1","a1",{}])",
       R"({"kind":"TeamSheetEdited","class":"c1","team":"t1","judge":"a1","marks":{}})", "="},
      {R"(["TeamSheetEdited","c1","t1","a1"])",
       "invalid length 3, expected struct variant Change::TeamSheetEdited with 5 elements", "="},
      {R"({"kind":"TeamSheetEdited","class":"c1","team":"t1","judge":"a1","marks":{},"total":"1"})",
       R"({"kind":"TeamSheetEdited","class":"c1","team":"t1","judge":"a1","marks":{}})", "="},
      {R"({"kind":"TeamSheetEdited","class":"c1","team":4})",
       "invalid type: integer `4`, expected a string", "="},
      {R"({"kind":"TeamSheetEdited","class":"c1","judge":"a1","marks":{}})", "missing field `team`",
       "="},
  });
}

// A total given and cleared stays cleared on every road: a total cleared on
// one computer is cleared on the others after they pull the change.
TEST(ChangeReaders, SheetTotalThreeStates) {
  // The object is left open so that the three states can be appended: only a brace for no total,
  // "total":null for a cleared one and "total":"68.5" for a given one.
  const std::string head =
      R"({"kind":"SheetEdited","class":"c1","entry":17,"judge":"a1","marks":{})";
  // Returns a copy, since the change passed in is a temporary that is gone at the end of the
  // statement. std::get throws if the text was read as another kind, so a wrong dispatch fails the
  // test as well.
  const auto total = [](const Change& change) { return std::get<SheetEdited>(change).total; };
  // The plus sign turns each captureless lambda into a plain function pointer. Without it the
  // three lambdas would have three different types and could not form one list to loop over.
  for (const auto& read :
       {+[](std::string_view t) { return read_stored_change(t); },
        +[](std::string_view t) {
          // This road parses the whole text into a JSON value first, so the reader sees null as a
          // value and an absent key as no entry; it has to keep the two apart just as the text
          // readers do.
          return deserialize_change_from_value(base::json::parse_json_value(t));
        },
        +[](std::string_view t) { return read_operation_json<Change>(archive_line(t)).change; }}) {
    // The outer optional tells whether the change mentions a total at all, the inner one whether
    // it carries a number. Here the outer one is empty.
    EXPECT_FALSE(total(read(head + "}")).has_value());
    const auto cleared = total(read(head + R"(,"total":null})"));
    // Has to stop the test on failure, because the next line dereferences the outer optional. If a
    // reader folded null into "absent", this is the check that would catch it.
    ASSERT_TRUE(cleared.has_value());
    EXPECT_FALSE(cleared->has_value());
    const auto set = total(read(head + R"(,"total":"68.5"})"));
    // Both levels are tested in this order, since the inner optional may be looked at only when
    // the outer one is filled, and the number below only when both are.
    ASSERT_TRUE(set && *set);
    EXPECT_EQ((*set)->to_string(), "68.5");
  }
}

// A ranking contains a method that is chosen by a kind key of its own, inside the change that is
// chosen by its kind. The two differ in strictness: a number as the kind of a change is refused,
// while a method with kind 1 is accepted as far as its fields and fails only on tie_break.
TEST(ChangeReaders, CombinedKinds) {
  // A ranking in written form. The penalties method needs no further field, and a tie key sent
  // with it is dropped on writing.
  const std::string ranking =
      R"({"id":"k1","name":"F","classes":["c1"],"method":{"kind":"penalties"}})";
  const std::string set = R"({"kind":"CombinedSet","ranking":)" + ranking + "}";
  // For a repeated id of "k" and then null, text stops at the second key, while the pulled value
  // has kept only the null and reports its type. Ids are strings, so 5 is refused and "5" is read.
  check({
      {set, set, "="},
      {R"(["CombinedSet",)" + ranking + "]", set, "="},
      {R"(["CombinedSet"])",
       "invalid length 0, expected struct variant Change::CombinedSet with 1 element", "="},
      {R"(["CombinedSet",)" + ranking + "," + ranking + "]",
       "invalid length 2, expected 1 element in sequence", "="},
      {R"({"kind":"CombinedSet","ranking":{"id":"k1","name":"F","classes":[]}})",
       "missing field `method`", "="},
      {R"({"kind":"CombinedSet","ranking":{"id":"k1","name":"F","classes":[],"method":{"kind":1}}})",
       "missing field `tie_break`", "="},
      {R"({"kind":"CombinedSet","ranking":{"id":"k1","name":"F","classes":[],)"
       R"("method":{"kind":"penalties","tie":{"by":"last_time"}}}})",
       R"({"kind":"CombinedSet","ranking":{"id":"k1","name":"F","classes":[],)"
       R"("method":{"kind":"penalties"}}})",
       "="},
      {R"({"kind":"CombinedRemoved","id":5})", "invalid type: integer `5`, expected a string", "="},
      {R"({"kind":"CombinedRemoved","id":"5"})", R"({"kind":"CombinedRemoved","id":"5"})", "="},
      {R"({"kind":"CombinedRemoved"})", "missing field `id`", "="},
      {R"({"kind":"CombinedRemoved","id":"k","id":null})", "duplicate field `id`",
       "invalid type: null, expected a string"},
      {R"(["CombinedRemoved"])",
       "invalid length 0, expected struct variant Change::CombinedRemoved with 1 element", "="},
  });
}

// Pins the index of a few kinds and the two lookups behind the dispatch, one by name and one by
// JSON value. Both give the index that change_kind_name takes.
TEST(ChangeReaders, KindNames) {
  EXPECT_EQ(change_kind_from_name("EventImported"), 0u);
  // With the first kind at 0 this fixes forty positions. A kind inserted or removed ahead of
  // CombinedRemoved shifts this number and needs the expectation changed with it.
  EXPECT_EQ(change_kind_from_name("CombinedRemoved"), 39u);
  EXPECT_EQ(roads::outcome([] { return std::to_string(change_kind_from_name("classSet")); }),
            "unknown variant `classSet`, expected " + all_kinds());
  EXPECT_EQ(change_kind_from_value("ClassSet"), 4u);
  // 4 is the index of ClassSet, as the line above shows, yet as a JSON value it is refused:
  // indexes are internal, and a kind is given by name only.
  EXPECT_EQ(roads::outcome([] { return std::to_string(change_kind_from_value(4)); }),
            "invalid type: integer `4`, expected variant identifier");
  EXPECT_EQ(roads::outcome([] { return std::to_string(change_kind_from_value(nullptr)); }),
            "invalid type: null, expected variant identifier");
}

// A page of pulled operations: all of them, or the first error.
TEST(ChangeReaders, PulledPages) {
  // A complete operation with id, stamp, author and change as objects. The rows below also use the
  // array form of the operation and of its stamp, and the two forms may be mixed.
  const std::string op =
      R"({"id":"o1","stamp":{"millis":1000,"counter":0,"device":"d1"},"author":"a",)"
      R"("change":{"kind":"EntryRemoved","entry":5}})";
  // Turns a page into one comparable text: the number of operations followed by their ids in page
  // order, or the error message if reading fails.
  const auto page = [](const std::string& text) {
    return roads::outcome([&] {
      // Parsing comes first, so the messages below carry no line and column, unlike those of the
      // archive line at the end of this test.
      const auto ops = operations_from_value<Change>(base::json::parse_json_value(text));
      std::string out = std::to_string(ops.size());
      for (const Operation& o : ops) out += " " + o.id;
      return out;
    });
  };
  EXPECT_EQ(page("[]"), "0");
  EXPECT_EQ(page("null"), "invalid type: null, expected a sequence");
  // Operations with the same id are both returned in order; reading a page does not remove
  // duplicates.
  EXPECT_EQ(page("[" + op + "," + op + "]"), "2 o1 o1");
  EXPECT_EQ(page(R"([["o2",[1000,0,"d1"],"a",["ClassRemoved","c1"]]])"), "1 o2");
  // Two good operations come before the broken one, and the result is still only the error, so a
  // caller gets no part of the page. The third operation also lacks author and change, but the
  // fault inside its stamp is met first.
  EXPECT_EQ(page("[" + op + "," + op + R"(,{"id":"o3","stamp":{"millis":1,"device":"d"}}])"),
            "missing field `counter`");
  EXPECT_EQ(page(R"([{"id":"o","stamp":{"millis":-1,"counter":0,"device":"d"}}])"),
            "invalid value: integer `-1`, expected u64");
  // The counter is a u32, so 4294967296 is one above its largest value, while millis is read as a
  // u64.
  EXPECT_EQ(page(R"([{"id":"o","stamp":{"millis":1,"counter":4294967296,"device":"d"}}])"),
            "invalid value: integer `4294967296`, expected u32");
  // An array operation has exactly four elements with no defaults at the end: id, stamp, author
  // and change.
  EXPECT_EQ(page(R"([["o",[1,0,"d"],"a"]])"),
            "invalid length 3, expected struct Operation with 4 elements");
  // Surplus elements in an operation or its stamp are worded differently from surplus elements in
  // a change: "fewer elements in array" here, against "elements in sequence" for the kinds above.
  // The stamp in the next check holds four elements where three belong.
  EXPECT_EQ(page(R"([["o",[1,0,"d"],"a",["ClassRemoved","c1"],0]])"),
            "invalid length 5, expected fewer elements in array");
  EXPECT_EQ(page(R"([["o",[1,0,"d",1],"a",["ClassRemoved","c1"]]])"),
            "invalid length 4, expected fewer elements in array");
  EXPECT_EQ(page(R"([{"id":"o","stamp":[1,0,"d"],"author":"a"}])"), "missing field `change`");
  EXPECT_EQ(page(R"([{"id":"o","stamp":[1,0,"d"],"author":"a","change":{"kind":4}}])"),
            "invalid type: integer `4`, expected variant identifier");
  // The archive line: the same operation read from its text.
  const std::string no_change = R"({"id":"o","stamp":[1,0,"d"],"author":"a"})";
  // Read from text, a missing field is reported at the end of the object that lacks it; this line
  // is 41 characters long, and column 41 is its closing brace.
  EXPECT_EQ(roads::outcome([&] { return read_operation_json<Change>(no_change).id; }),
            "missing field `change` at line 1 column 41");
  // The change stands first and lacks its entry, which shows when the error is raised: as soon as
  // the change has been read, before id, stamp and author are looked at.
  const std::string change_first =
      R"({"change":{"kind":"EntryRemoved"},"id":"o","stamp":[1,0,"d"],"author":"a"})";
  // Column 33 is the closing brace of the inner change: 10 characters up to it and 23 for the
  // change itself. Read on its own, the same change gives this message without a position; inside
  // an operation's line the position is added.
  EXPECT_EQ(roads::outcome([&] { return read_operation_json<Change>(change_first).id; }),
            "missing field `entry` at line 1 column 33");
}

}  // namespace
}  // namespace corvano::show
