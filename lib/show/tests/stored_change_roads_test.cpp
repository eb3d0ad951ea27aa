// The two roads of a stored change text: the quick one that reads the
// variant's fields straight from the text, and the exact one that buffers the
// entries first and judges every text the quick one does not take. They must
// agree on every text, read or refused: the synthetic shows' changes, the
// reader's edge cases, and texts made from them by moving the tag, adding
// members, cutting them short and changing bytes. Hostile texts: a wide
// member the variant does not have is skipped without being buffered, and a
// text past the bound is refused with the line or operation it came from.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "change_fixtures.hpp"
#include "store_fixtures.hpp"
#include "written_change.hpp"

extern "C" {
// AddressSanitizer's allocation hooks, present in the sanitized test build.
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*)) __attribute__((weak));
// Both hooks are weak so that a build without the sanitizer still links. Their addresses are then
// null, and `peak_heap_of` has to test for that before it calls them.
std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
}
// gcc names AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define STORED_CHANGE_ROADS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The question to clang stands in an #if of its own because a compiler without __has_feature could
// not parse the call in the same condition. With the macro defined, missing hooks are a test
// failure; without it, the heap limits are passed over.
#define STORED_CHANGE_ROADS_ASAN 1
#endif
#endif

namespace corvano::show {
namespace stored_change_roads_test {

namespace json = base::json;

// Turns a reading into one string, the text it returns or "error: " and the failure's message, so
// that two roads are compared by a single equality, error wording and position included. Written
// JSON does not begin with "error: ", so a success cannot pass for a failure. Exceptions of other
// types are not caught and end the test.
template <class Read>
std::string outcome(Read&& read) {
  try {
    return read();
  } catch (const base::Failure& failure) {
    return "error: " + failure.message();
  }
}

// Reads the text and writes the change back. What is compared is therefore the change and not its
// spelling: a member the variant does not have is gone from the result, and a tag that stood last
// is first again.
std::string quick(std::string_view text) {
  return outcome([&] { return json::to_text(read_stored_change(text)); });
}

// The same for the exact road, called directly so that no quicker road can answer in its place. It
// reads into a fresh change, so nothing from an earlier text can show in the result.
std::string exact(std::string_view text) {
  return outcome([&] {
    Change change;
    json::form_from_text_exact(json::form_of<Change>(), text, &change);
    return json::to_text(change);
  });
}

// The change inside an archive line, whose errors the line's reader places.
std::string as_line(std::string_view change) {
  // The change is pasted in unchecked and comes last. A text cut short therefore breaks the whole
  // line: the empty text gives `"change":}`, and what is missing at the end of a change runs into
  // the brace that closes the operation.
  return R"({"id":"o1","stamp":{"millis":5,"counter":1,"device":"d"},"author":"a","change":)" +
         std::string(change) + "}";
}

// Reads the change as one member of a whole operation. The reader places errors in the line, so
// their columns include everything `as_line` puts before the change.
std::string quick_line(std::string_view line) {
  return outcome([&] { return json::to_text(read_operation_json<Change>(line)); });
}

// The counterpart of `quick_line`: the exact road over the form of the whole operation, not over
// the change alone. Its messages are the standard for the positions that the quick road reports.
std::string exact_line(std::string_view line) {
  return outcome([&] {
    Operation operation;
    json::form_from_text_exact(json::form_of<Operation>(), line, &operation);
    return json::to_text(operation);
  });
}

// Compares each text twice, alone and inside an archive line, since a road could agree on the
// change and still place its error wrongly once other members stand before it. The text is printed
// on a difference because callers pass in thousands of generated ones.
void expect_same_roads(std::string_view text) {
  EXPECT_EQ(quick(text), exact(text)) << text;
  const std::string line = as_line(text);
  EXPECT_EQ(quick_line(line), exact_line(line)) << line;
}

// The reader's edge cases, each of which one road or the other must judge.
const std::vector<std::string> kEdgeTexts = {
    R"({"entry":5,"kind":"EntryRemoved"})",
    R"({"entry":5})",
    R"({"kind":"EntryRemoved","kind":"EntryRemoved"})",
    R"({"kind":"EntryRemoved","entry":5,"kind":3})",
    R"({"kind":"Change"})",
    R"({"kind":3})",
    R"({"kind":[1]})",
    R"("EntryRemoved")",
    "null",
    "",
    "   ",
    R"({"kind":"EntryRemoved","entry":5} x)",
    "{\"kind\":\"EntryRemoved\",\"entry\":5}  \n\t ",
    R"({"kind":"EntryRemoved","entry":5,"note":[1,{"a":null}]})",
    R"({"kind":"EntryRemoved","entry":5,"entry":6})",
    R"({"kind":"EntryRemoved"})",
    R"(["EntryRemoved",5])",
    "[]",
    R"(["EntryRemoved"])",
    R"(["EntryRemoved",5,6])",
    R"(["EntryRemoved",5,[1,2],{"a":1}])",
    R"(["EntryRemoved","x",6])",
    R"(["JuryPenaltySet","c1",5])",
    R"(["JuryPenaltySet","c1",5,null])",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":"1.50"})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":1.5})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":-5,"points":1})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":2.0,"points":1})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":null})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":["a","b"],"x":tru})",
    R"({"kind":"StartsSet","class":"c1","starts":[{"entry":1,"order":1},[2,2,null]]})",
    R"({"kind":"StartsSet","class":"c1","starts":[{"entry":1,"order":1,"entry":2}]})",
    R"({"kind":"StartsSet","class":"c1","starts":[[1,1,null,null,7]]})",
    R"({"kind":"StartsSet","class":"c1","starts":{"a":1}})",
    R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":{"a":1,"a":2}})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":"61.20","zeit":"1"},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":1e400},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":"x"},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":[],"out":null})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Entry":4},"rank":1,"reason":""})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Horse":4},"rank":1,"reason":""})",
    R"({"kind":"EntryRemoved","entry":5,"x":"\ud800"})",
    R"({"kind":"EntryRemoved","entry":5,"x":"\u00e9\t"})",
    "{\"kind\":\"EntryRemoved\",\"entry\":5,\"x\":\"a\x01\"}",
    R"({"kind":"Entry\u0052emoved","entry":5})",
    R"({"kind":"EntryRemoved","entry":05})",
    R"({"kind":"EntryRemoved","entry":18446744073709551616})",
    R"({"kind":"EntryRemoved","entry":5,})",
    R"({"kind":"EntryRemoved" "entry":5})",
    R"({"kind":"EntryRemoved","entry" 5})",
    R"({"kind":"EntryRemoved",5:5})",
    std::string(130, '[') + std::string(130, ']'),
    R"({"kind":"EntryRemoved","entry":5,"deep":)" + std::string(126, '[') + std::string(126, ']') +
        "}",
    R"({"kind":"EntryRemoved","entry":5,"deep":)" + std::string(127, '[') + std::string(127, ']') +
        "}",
};

// Texts made from a change text: the tag moved last, members the variant
// does not have around its fields, the text cut short and bytes changed.
std::vector<std::string> variations(const std::string& text) {
  // Takes any text, not just a valid one, and returns broken and valid texts mixed without saying
  // which is which; callers compare roads and need no expected result. For
  // `{"kind":"EntryRemoved","entry":5}`, 33 bytes long, the step is 2 and gives 17 places with
  // nine texts each. With the four made from the tag that is 157 texts.
  std::vector<std::string> out;
  // The first comma ends the tag, because the name of a kind holds none. In the example it is at
  // index 22.
  const std::size_t tag_end = text.find(',');
  // Without a leading tag, or with a tag and nothing after it, there are no fields to move it
  // behind, so just the cuts and changed bytes are made.
  if (text.starts_with(R"({"kind":)") && tag_end != std::string::npos) {
    const std::string tag = text.substr(1, tag_end - 1);
    // Moves the tag behind the fields: the middle part leaves out the closing brace, which is
    // added again at the end. The example becomes `{"entry":5,"kind":"EntryRemoved"}`, where a
    // reader meets a field before it knows the variant.
    out.push_back("{" + text.substr(tag_end + 1, text.size() - tag_end - 2) + "," + tag + "}");
    // A member the variant does not have, before the tag, so it must be passed over while the kind
    // is still unknown.
    out.push_back(R"({"zz":[1,{"a":null}],)" + text.substr(1));
    // The same between the tag and the first field, where the kind is known already.
    out.push_back(text.substr(0, tag_end + 1) + R"("zz":{"b":[true]},)" + text.substr(tag_end + 1));
    // The tag twice, first and last, which tests how a repeated `kind` is judged after the fields
    // were read.
    out.push_back(text.substr(0, text.size() - 1) + "," + tag + "}");
  }
  // At least 1: a text of fewer than 12 bytes would give 0, and the loop below would not end.
  const std::size_t step = std::max<std::size_t>(1, text.size() / 12);
  for (std::size_t at = 0; at < text.size(); at += step) {
    // The cut at place 0 is the empty text, so that case is part of each set.
    out.push_back(text.substr(0, at));
    for (char replacement : {'"', '1', ']', '}', 'x', '-', '.', '{'}) {
      std::string changed = text;
      // Quotes, brackets, braces, a digit, a sign and a point are the bytes that move a JSON
      // reader from one state to another. Where the replacement equals the byte already there, the
      // text stays as it was, which costs a repeat and no more.
      changed[at] = replacement;
      out.push_back(changed);
    }
  }
  return out;
}

TEST(StoredChangeRoads, AgreeOnTheReadersEdgeCases) {
  // The edge texts carry no expected result; the two roads are judged against each other. Among
  // them, 126 and 127 arrays inside one object make 127 and 128 levels of nesting, and a bare run
  // of arrays makes 130, so a depth limit has to be applied alike on both roads.
  for (const std::string& text : kEdgeTexts) expect_same_roads(text);
}

TEST(StoredChangeRoads, AgreeOnEverySyntheticChangeAndTextsMadeFromThem) {
  // Kept across the seeds, so a kind is varied once in the whole test, at the first change of it
  // that turns up.
  std::set<std::size_t> varied_kinds;
  for (std::uint64_t seed : {1, 2, 3}) {
    const std::vector<Operation> log = synthetic_show(
        SyntheticShowSize{.entries = 40, .classes = 6, .operations = 1500, .seed = seed});
    for (const Operation& operation : log) {
      const std::string text = json::to_text(operation.change);
      const std::string read = quick(text);
      // Reading must give back the very text that was written, byte for byte. ASSERT and not
      // EXPECT, because a mismatch here would probably repeat over thousands of operations.
      ASSERT_EQ(read, text);
      ASSERT_EQ(read, exact(text));
      // Every kind's first change is varied on both roads.
      if (!varied_kinds.insert(operation.change.index()).second) continue;
      for (const std::string& varied : variations(text)) expect_same_roads(varied);
    }
  }
  // Keeps the test from passing on little: if the synthetic shows came to hold few kinds, the loop
  // above would vary few texts and still succeed.
  EXPECT_GE(varied_kinds.size(), 10U);
}

// The kinds the written form reads in one pass.
bool written_kind(const Change& change) {
  // Has to match what `read_written_change` takes. The test over the synthetic changes uses it
  // both ways: a listed kind must be taken and any other must be left. A kind added to one side
  // and not to the other therefore fails there, provided the synthetic shows contain it.
  return std::holds_alternative<ResultEdited>(change) ||
         std::holds_alternative<ResultEntered>(change) ||
         std::holds_alternative<ResultRemoved>(change) ||
         std::holds_alternative<JudgeSheetEntered>(change) ||
         std::holds_alternative<SheetEdited>(change) ||
         std::holds_alternative<JuryPenaltySet>(change) ||
         std::holds_alternative<ClassFinalised>(change) ||
         std::holds_alternative<StartsSet>(change) || std::holds_alternative<RankSet>(change) ||
         std::holds_alternative<EventImported>(change) ||
         std::holds_alternative<EntryDelivered>(change) ||
         std::holds_alternative<EntryAdded>(change) ||
         std::holds_alternative<PersonAdded>(change) ||
         std::holds_alternative<HorseAdded>(change) || std::holds_alternative<TeamSet>(change) ||
         std::holds_alternative<AddressSet>(change) ||
         std::holds_alternative<EntryEdited>(change) ||
         std::holds_alternative<AssignmentSet>(change);
}

// An entry with every field given, the optional ones too.
Entry full_entry() {
  // Starts from the plain fixture and overwrites it. The values need not make sense together, such
  // as a horse and a guest horse at once; what matters is that no optional field is empty. The
  // comment holds quotes and a line feed and so must be escaped, names have letters beyond ASCII,
  // and the stage is negative.
  Entry entry = fixtures::entry();
  entry.horse = 50001;
  entry.guest_horse = "Gast";
  entry.status = EntryStatus::NotStarting;
  entry.hors_concours = true;
  entry.team = "t1";
  entry.programme = 2;
  entry.horses_on_entry = {nlohmann::json{{"einsaetze", {"springen"}}, {"pferd_id", 50001}}};
  entry.stage = -3;
  entry.rider_on_entry = RiderOnEntry{"Anna", "Müller", "Zürich", "RC"};
  entry.waiting_list = true;
  entry.fee_paid = fixtures::dec("45.50");
  entry.organiser_place = true;
  entry.fed_status = "angemeldet";
  entry.entered_by = 9;
  entry.other_horses = {1, 2};
  entry.winning_points = {fixtures::dec("1"), fixtures::dec("2.5"), fixtures::dec("3")};
  entry.fed_changed_at = "2024-04-01";
  entry.rider_changed = true;
  entry.comment = "ruft an \"bald\"\n";
  entry.record = nlohmann::json{{"nennung_id", 7}, {"x", nullptr}};
  return entry;
}

// An event import with every field of its records given in one record and
// left at its default in another: texts beyond ASCII and with escapes, free
// values of every kind the written form takes.
EventImported full_import() {
  EventImported imported;
  imported.event = fixtures::event();
  // The quotes, the tab and the byte 0x01 have to be written as escapes, while the ü stands as it
  // is.
  imported.event.title = {"Concours", "Prüfung \"A\"\t\x01"};
  imported.event.fixed_start_numbers = true;
  imported.event.disciplines = {"CS", "CD"};
  imported.event.fed_last_change = "2024-04-01";
  // Keys stand in byte order at each level, as the written form demands. The numbers include the
  // smallest signed 64-bit value, and empty lists and objects stand beside full ones.
  imported.event.record = nlohmann::json::parse(
      R"({"a":[1,-2,true,false,null,"x",[],{}],"b":{"c":{"d":-9223372036854775808}},"e":1234567890123456789})");
  PublishedClass published;
  published.id = 1000;
  published.number = "1";
  published.discipline = "CS";
  published.category = "R110";
  published.scoring_table = 3;
  published.team_size = 4;
  published.discipline_id = 5;
  published.category_id = 6;
  published.category_text = "Régional";
  published.levels = 2;
  published.date = "2024-05-01";
  published.scoring_text = "A";
  published.description = "Beschreibung";
  published.driving_phases = {nlohmann::json{{"phase", 1}}};
  published.fee = fixtures::dec("45");
  published.record = nlohmann::json{{"pruefung_id", 1000}};
  // A record left at its defaults follows the full one. In one list the reader thus meets fields
  // filled and fields empty, and a value carried over from the first record would show in the
  // second.
  imported.published_classes = {published, PublishedClass{}};
  imported.persons = {Person{1, "Anna", "Müller", "Zürich", "SUI", "RC", "R", "J"}, Person{}};
  imported.horses = {Horse{50001, "Fée", "braun", "O", "B", nlohmann::json{{"pferd_id", 50001}}},
                     Horse{}};
  imported.entries = {full_entry(), fixtures::entry()};
  // From here on the optional member is given in the first record and missing in the second, so
  // both spellings, value and null, occur within one list.
  imported.teams = {Team{"t1", 1000, "Équipe", 3}, Team{"t2", 1000, "B", std::nullopt}};
  imported.scoring_tables = {
      ScoringTableDef{1, "A", "Table A", "Barème A", "Tabella A", R"({"bloecke":[]})"},
      ScoringTableDef{2, "B", "Table B", "", "", "{}"}};
  imported.programmes = {ProgrammeDef{1, "FB 01", fixtures::dec("200"), "{}", 4},
                         ProgrammeDef{2, "FB 02", fixtures::dec("180.5"), "{}", std::nullopt}};
  imported.reasons = {ReasonDef{1, std::string("CS"), "aufgegeben"},
                      ReasonDef{2, std::nullopt, "ausgeschieden"}};
  imported.categories = {CategoryDef{1, "R110", 3, nlohmann::json{{"id", 1}}},
                         CategoryDef{2, "L", std::nullopt, nullptr}};
  imported.master = {{"kategorien", {nlohmann::json{{"code", "R110"}, {"id", 1}}}}, {"leer", {}}};
  return imported;
}

// An entry edit with every member given.
Change full_edit() {
  // An edit writes the members it has and leaves the others out, so `false` for hors_concours and
  // 0 for the stage are set on purpose: presence, not the value, decides whether a member appears.
  // The phases hold a filled and an empty inner list.
  EntryEdit edit;
  edit.status = EntryStatus::NotStarting;
  edit.hors_concours = false;
  edit.horse = HorseOnEntry{50001, "Gast", {nlohmann::json{{"pferd_id", 50001}}}};
  edit.rider = RiderChange{5, RiderOnEntry{"Anna", "Müller", "Zürich", ""}, true};
  edit.published = 1001;
  edit.stage = 0;
  edit.comment = "spät\t";
  edit.horse_phases = std::vector<std::vector<std::string>>{{"springen", "dressur"}, {}};
  return EntryEdited{7, edit};
}

// The three optional flags in a row take true, false and none, so that a reader mixing up false
// and missing, or two neighbours, gives a different change.
Change full_assignment() {
  return AssignmentSet{Assignment{"a1", std::string("c1"), 5, "DRI", std::string("E"), 3, 4711,
                                  9, true, false, std::nullopt, 2, 1714550400000, true}};
}

// One start has its optional numbers and one has neither, and the optional lists after them are
// given too. As one of the earlier contents in `expect_written_as_exact` it also leaves long lists
// behind for the next reading to clear.
Change full_starts() {
  return StartsSet{"c1",
                   {Start{5, 1, 7, 2}, Start{6, 2, std::nullopt, std::nullopt}},
                   std::vector<Start>{Start{6, 1, 8, std::nullopt}},
                   {9, 10},
                   true};
}

// The written form's outcome, into a change that held `before`: the text
// of what it read, or none when it did not take the text.
std::optional<std::string> written(std::string_view text, Change before = {}) {
  // False means that the written form leaves the text to the other roads, not that the text is
  // bad, so it becomes an empty optional and not an error. `before` is a copy, so the caller's
  // change is not touched by a reading that stops half-way.
  if (!detail::read_written_change(text, before)) return std::nullopt;
  return json::to_text(before);
}

// Where the written form takes a text, it reads the change the exact road
// reads (field by field, and as text), whatever the change it reads into held.
void expect_written_as_exact(std::string_view text) {
  // Built on the first call and then kept. Each entry is something a reading could forget to
  // clear: `"based_on":[]` read into the change that held a and b must end with an empty list, and
  // a sheet without penalties must not keep the earlier ones. Entries of the same kind as the text
  // test the reuse of its members, the others test the switch to another variant.
  static const std::vector<Change> kBefore = {
      Change{},
      Change{ResultEdited{"old", 9, {{"x", std::nullopt, std::nullopt}, {"y", {}, {}}}}},
      Change{SheetEdited{"old", 9, "J", {{"0", std::nullopt}}, SheetPenalties{}, {}}},
      Change{ClassFinalised{"old", {"a", "b"}}},
      Change{ClassFinalised{"old", {"a"}, {4, 5}, {"e"}}},
      Change{ClassFinalised{"old", {"a"}, {4, 5}, {"e"}, {Stamp{1, 2, "d"}}}},
      full_starts(),
      Change{full_import()},
      Change{EntryAdded{full_entry()}},
      Change{RankSet{"old", Competitor{Competitor::Team{"t9"}}, 3, "r"}},
      full_edit(),
      full_assignment(),
      Change{JudgeSheetEntered{"old", 9, "J",
                               JudgeSheet{{{"1", fixtures::dec("7")}},
                                          {fixtures::dec("2")},
                                          {fixtures::dec("1")},
                                          true,
                                          fixtures::dec("60")}}},
      Change{SheetEdited{"old", 9, "J", {{"1", fixtures::dec("7")}},
                         SheetPenalties{{fixtures::dec("2")}, {}, true},
                         std::optional<Decimal>(fixtures::dec("60"))}}};
  // The exact road's reading, made once when the written form takes the text.
  std::optional<Change> judged;
  std::string judged_text;
  for (const Change& before : kBefore) {
    // A fresh copy each time, since the reading writes into it.
    Change read = before;
    // Not being taken is no failure here; which texts must be taken is checked by the callers that
    // know.
    if (!detail::read_written_change(text, read)) continue;
    if (!judged) {
      judged.emplace();
      // What the written form takes, the exact road must accept as well, or a text could be read
      // from a store and refused elsewhere. On a failure the function ends here, as there is
      // nothing to compare with.
      ASSERT_NO_THROW(json::form_from_text_exact(json::form_of<Change>(), text, &*judged)) << text;
      judged_text = exact(text);
    }
    EXPECT_TRUE(json::equal(read, *judged)) << text;
    EXPECT_EQ(json::to_text(read), judged_text) << text;
  }
  // Runs for texts the written form left alone as well, so each text given to this function is
  // compared on the quick and the exact road at least.
  expect_same_roads(text);
}

// Texts in or near the written form of those kinds, and whether the written
// form takes them: near ones have blanks, escapes, bytes beyond ASCII,
// numbers and decimals of other spellings, map keys out of order or twice,
// fields left out, added or moved, and are left to the JSON form, which
// reads or refuses them as ever.
struct WrittenCase {
  std::string text;
  // False says just that the one-pass reading steps back. The text may still be good JSON for the
  // same change, as with a single blank after the tag, or may be refused by the exact road.
  bool taken;
};
// Map keys must rise by bytes, so "1", "10", "2" is taken and "2", "1" is not. Numbers mark their
// limits from both sides: `out` takes 4294967295 and leaves 4294967296, while `next_numbers` takes
// the latter. An entry of 9999999999999999999 is taken, and 18446744073709551615 is left although
// it fits 64 bits. For nested free values, 15 levels are taken and 17 are not.
const std::vector<WrittenCase> kWrittenCases = {
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"61.20"},{"field":"out","from":"1","to":null}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"-0.50"}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"+1_000.5"}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1e2"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"x"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":61.2}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"79228162514264337593543950336"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","to":"1","from":null}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1","x":1}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1"},]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[["zeit",null,"1"]]})", false},
    {R"({"kind":"ResultEdited","class":"c\u0031","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c\"1","entry":7,"changes":[]})", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\xc3\xa9\",\"entry\":7,\"changes\":[]}", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\xff\",\"entry\":7,\"changes\":[]}", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\x01\",\"entry\":7,\"changes\":[]}", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\x7f\",\"entry\":7,\"changes\":[]}", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":07,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":0,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":-7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7.0,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7e0,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":9999999999999999999,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":18446744073709551615,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":18446744073709551616,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":"7","changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]} )", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]}x)", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[])", false},
    {R"({"kind":"ResultEdited", "class":"c1","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","entry":7,"class":"c1","changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[],"entry":8})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[],"kind":"ResultEdited"})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7})", false},
    {R"({"class":"c1","kind":"ResultEdited","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{},"out":null})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1","b":"2.50"},"out":3})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"b":"1","a":"2"},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1","a":"2"},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":null},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"},"out":4294967295})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"},"out":4294967296})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"}})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1",},"out":null})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"7.5","10":null,"2":"8"}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"2":"8","1":"7.5"}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8","1":null}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"65.50"})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":null})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"x"})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"penalties":{"points":[],"percent":[],"excluded":false}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"penalties":{"points":["2","0.5"],"percent":["1"],"excluded":true},"total":null})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{},"penalties":{"points":[],"percent":[]}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{},"penalties":{"points":[]}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{},"penalties":null})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{},"total":"1","penalties":{"points":[],"percent":[]}})", false},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{},"penalty_points":[],"penalty_percent":[]}})", true},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{"1":"7.5","2":"8"},"penalty_points":["2"],"penalty_percent":["0.5"],"excluded":true,"total":"65.50"}})", true},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{"1":"7.5"},"penalty_points":[],"penalty_percent":[],"total":null}})", true},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{"1":null},"penalty_points":[],"penalty_percent":[]}})", false},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{"2":"1","1":"2"},"penalty_points":[],"penalty_percent":[]}})", false},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{},"penalty_points":[],"penalty_percent":[],"total":"1","excluded":true}})", false},
    {R"({"kind":"JudgeSheetEntered","class":"c1","entry":7,"judge":"C","sheet":{"marks":{},"penalty_points":[]}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"1","total":"2"})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C"})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"2"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":null})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":2})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"-0"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"007.50"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"-12345678901234567.8"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"1234567890123456789"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"1."})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":".5"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"-.5"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"-"})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":""})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"1.2.3"})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"1.5"} )", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"1.5)", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["b","a","b"]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["a",1]})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["a",]})", false},
    {R"({"kind":"ClassFinalised","class":"c1"})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":null})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["a"],"listed_entries":[3,7],"entry_edits":["x","y"]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[],"listed_entries":[3]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[],"listed_entries":[],"entry_edits":[]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[],"entry_edits":["x"],"listed_entries":[3]})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[],"listed_entries":["3"]})", false},
    {R"({"kind":"ClassReopened","class":"c1","reason":"r"})", false},
    {R"({"kind":"ResultRemoved","class":"c1","entry":7})", true},
    {R"({"kind":"ResultRemoved","class":"c1","entry":7,"x":null})", false},
    {R"({"kind":"ResultRemoved","class":"c1"})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[]})", true},
    {R"({"kind":"StartsSet","class":"c1","starts":[{"entry":5,"order":1,"start_number":null,"team_order":null}],"seen":[],"numbered":true})", true},
    {R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":[3,4294967296]})", true},
    {R"({"kind":"StartsSet","class":"c1","starts":[],"numbered":false})", true},
    {R"({"kind":"StartsSet","class":"c1","starts":[],"seen":null})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[],"numbered":true,"seen":[]})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[{"entry":5,"order":1,"start_number":null}]})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[{"entry":5,"order":4294967296,"start_number":null,"team_order":null}]})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[{"entry":5,"order":1,"start_number":1,"team_order":null},]})", false},
    {R"({"kind":"StartsSet","class":"c1","starts":[],"numbered":1})", false},
    {R"({"kind":"RankSet","class":"c1","competitor":{"Entry":4},"rank":1,"reason":"jury"})", true},
    {R"({"kind":"RankSet","class":"c1","competitor":{"Team":"t\u00011"},"rank":null,"reason":"Jury \"A\""})", true},
    {R"({"kind":"RankSet","class":"c1","competitor":{"Horse":4},"rank":1,"reason":""})", false},
    {R"({"kind":"RankSet","class":"c1","competitor":{"Entry":4,"Team":"t"},"rank":1,"reason":""})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":null}})", true},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":""}})", false},
    {"{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"F\xc3\xa9" "e \xe2\x82\xac \xf0\x9f\x90\x8e \xef\xbf\xbd\x7f\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",\"record\":null}}", true},
    {"{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"F\xc3\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",\"record\":null}}", false},
    {"{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"\xed\xa0\x80\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",\"record\":null}}", false},
    {"{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"\xc0\xaf\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",\"record\":null}}", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"a\"b\\c\b\f\n\r\t\u001f\u007F","signalement":"","owner":"","breeder":"","record":null}})", true},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"\u00e9","signalement":"","owner":"","breeder":"","record":null}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"\ud83d\udc0e","signalement":"","owner":"","breeder":"","record":null}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"\/","signalement":"","owner":"","breeder":"","record":null}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"\u00","signalement":"","owner":"","breeder":"","record":null}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"\x","signalement":"","owner":"","breeder":"","record":null}})", false},
    {"{\"kind\":\"HorseAdded\",\"horse\":{\"id\":1,\"name\":\"a\tb\",\"signalement\":\"\",\"owner\":\"\",\"breeder\":\"\",\"record\":null}}", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":{"a":[1,-1,-9223372036854775808,true,false,null,"x",[],{}],"b":{}}}})", true},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[18446744073709551615]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[-9223372036854775809]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[-0]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[1.5]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[1e2]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[01]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":{"b":1,"a":2}}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":{"a":1,"a":2}}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":{"\u0061":1}}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":[1,]}})", false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":)" +
         std::string(15, '[') + std::string(15, ']') + "}}",
     true},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":)" +
         std::string(17, '[') + std::string(17, ']') + "}}",
     false},
    {R"({"kind":"HorseAdded","horse":{"id":1,"name":"N","signalement":"","owner":"","breeder":"","record":)" +
         std::string(130, '[') + std::string(130, ']') + "}}",
     false},
    {R"({"kind":"PersonAdded","person":{"id":1,"first_name":"","last_name":"Gast","town":"","nationality":"","club":"","licences":"","youth":""}})", true},
    {R"({"kind":"PersonAdded","person":{"id":1,"first_name":"","last_name":"Gast","town":"","nationality":"","club":"","licences":"","youth":null}})", false},
    {R"({"kind":"AddressSet","person":2,"town":"Biel","contact":)" + fixtures::kContactHead + R"("birth_date":null}})", true},
    {R"({"kind":"AddressSet","person":2,"town":"Biel","contact":)" + fixtures::kContactHead + R"("birth_date":"2001-02-03"}})", true},
    {R"({"kind":"AddressSet","person":2,"town":"Biel","contact":)" + fixtures::kContactHead + "}}", false},
    {R"({"kind":"TeamSet","team":{"id":"t1","published":5,"name":"T","start_number":null}})", true},
    {R"({"kind":"TeamSet","team":{"id":"t1","published":5,"name":"T"}})", false},
    {R"({"kind":"EntryAdded","entry":)" + fixtures::kEntryText + "}", true},
    {R"({"kind":"EntryDelivered","entry":)" + fixtures::kEntryHead + R"(,"comment":"c","record":{"a":1}}})", true},
    {R"({"kind":"EntryDelivered","entry":)" + fixtures::kEntryHead + R"(,"record":{"a":1},"comment":"c"}})", false},
    {R"({"kind":"EntryDelivered","entry":)" + fixtures::kEntryHead + R"(,"record":1.0}})", false},
    {R"({"kind":"EntryAdded","entry":)" + fixtures::kEntryHead + R"(,"x":1}})", false},
    {R"({"kind":"EntryAdded","entry":)" + fixtures::kEntryText.substr(0, 60) + "}}", false},
    {R"({"kind":"EntryAdded","entry":{"id":7,"published":100,"rider":5,"horse":null,"guest_horse":null,"status":"Gone"}})", false},
    {R"({"kind":"EventImported","event":)" + fixtures::kEventText +
         R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],"teams":[],"scoring_tables":[],"programmes":[],"reasons":[],"categories":[]})",
     true},
    {R"({"kind":"EventImported","event":)" + fixtures::kEventText +
         R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],"teams":[],"scoring_tables":[],"programmes":[],"reasons":[],"categories":[],"master":{}})",
     true},
    {R"({"kind":"EventImported","event":)" + fixtures::kEventText +
         R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],"teams":[],"scoring_tables":[],"programmes":[]})",
     false},
    {R"({"kind":"EventImported","event":)" + fixtures::kEventText +
         R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],"teams":[],"scoring_tables":[],"programmes":[],"reasons":[],"categories":[],"master":{"b":[],"a":[]}})",
     false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"comment":"c"}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"status":"Entered","stage":-1}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"horse":{"horse":null,"guest_horse":"G","horses_on_entry":[]}}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"rider":{"rider":5,"rider_on_entry":null,"changed":false}}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"horse_phases":[[],["a"]]}})", true},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"status":null}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"stage":-1,"status":"Entered"}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{,"comment":"c"}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"comment":"c",}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"comment":"c","comment":"d"}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"status":"Gone"}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"x":1}})", false},
    {R"({"kind":"EntryEdited","entry":7,"edit":{"horse":{"horse":null,"guest_horse":null}}})", false},
    {R"({"kind":"EntryEdited","entry":7})", false},
    {R"({"kind":"AssignmentSet","assignment":{"id":"a1","class":null,"person":5,"role":"DRI","letter":null,"role_id":null,"event":null,"fed_id":null,"on_event":null,"responsible":null,"readonly":null,"days":null,"updated_at":null,"looked_up":false}})", true},
    {R"({"kind":"AssignmentSet","assignment":{"id":"a1","class":null,"person":5,"role":"DRI","letter":null}})", false},
    {json::to_text(full_edit()), true},
    {json::to_text(full_assignment()), true},
    {json::to_text(Change{full_import()}), true},
    {json::to_text(full_starts()), true},
    {json::to_text(Change{EntryDelivered{full_entry()}}), true},
    {json::to_text(Change{AddressSet{5, "Zürich", fixtures::contact()}}), true},
};

TEST(StoredChangeRoads, TheWrittenFormReadsWhatTheExactRoadReads) {
  for (const WrittenCase& c : kWrittenCases) {
    // Checks the decision itself, read into an empty change. The next call checks the content,
    // read over changes that held something else.
    EXPECT_EQ(written(c.text).has_value(), c.taken) << c.text;
    expect_written_as_exact(c.text);
  }
  // The records with every field given, varied on every road.
  for (const Change& change : {Change{full_import()}, full_starts(),
                               Change{EntryDelivered{full_entry()}}, full_edit(),
                               full_assignment()}) {
    // The full records have many members, so the cuts and changed bytes land in nested lists,
    // optional values and escapes that the shorter cases do not all reach.
    for (const std::string& varied : variations(json::to_text(change))) {
      expect_written_as_exact(varied);
    }
  }
}

// A log's finalisations are read one after another into the same change,
// with rows of other kinds between them, each into the strings of the ones
// before: longer and shorter lists, ids out of order and repeated, an empty
// list, and texts the written form gives up on part-way.
TEST(StoredChangeRoads, FinalisationsReadOneAfterAnotherIntoOneChange) {
  // These ids have 25 or 26 characters, more than the usual standard libraries keep inside a
  // string object, so reading them into used strings works on heap memory. The short ids further
  // down, such as "x" and "d:1", then have to replace long ones.
  const std::string a = "desktop-a:1714587396452:0";
  const std::string b = "desktop-b:1714587396452:12";
  const std::string c = "desktop-c:1714587396453:0";
  // Builds the text by hand in exactly the written form: tag first, no blanks, a comma before each
  // id but the first. No ids give `"based_on":[]`. Nothing is escaped, so the ids must not hold
  // quotes or backslashes.
  const auto finalised = [](const std::string& class_id, const std::vector<std::string>& ids) {
    std::string text = R"({"kind":"ClassFinalised","class":")" + class_id + R"(","based_on":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? "\"" : ",\"") + ids[i] + "\"";
    return text + "]}";
  };
  // The order matters, as each text is read over what the earlier ones left. Of the twelve, two
  // break off after a good id, one at a number and one at a comma before the bracket. Each of them
  // is followed by a text that must still read correctly.
  const std::vector<std::string> texts = {
      finalised("c1", {a, b, c}),
      finalised("c2", {b}),
      R"({"kind":"ResultRemoved","class":"c1","entry":7})",
      finalised("c1", {c, a, c, b, a + b}),
      R"({"kind":"StartsSet","class":"c1","starts":[]})",
      finalised("c3", {}),
      finalised("c1", {a, "x"}),
      R"({"kind":"ClassFinalised","class":"c1","based_on":[")" + c + R"(",1]})",
      finalised("c1", {"d:1", "d:2", "d:3", a, b, c, c + "x", "d:4"}),
      R"({"kind":"ClassFinalised","class":"c1","based_on":[")" + b + R"(",]})",
      R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{},"out":null})",
      finalised("c2", {a}),
  };
  // One change for the whole run; making a new one for each text would take away what is tested
  // here.
  Change reused;
  std::size_t taken = 0;
  for (const std::string& text : texts) {
    // After a text that is not taken, the change may hold part of it. It goes on to the next text
    // as it is, without being reset.
    if (!detail::read_written_change(text, reused)) continue;
    ++taken;
    // A new change for each text, so the standard it is compared with owes nothing to the earlier
    // ones.
    Change judged;
    ASSERT_NO_THROW(json::form_from_text_exact(json::form_of<Change>(), text, &judged)) << text;
    EXPECT_TRUE(json::equal(reused, judged)) << text;
    EXPECT_EQ(json::to_text(reused), exact(text)) << text;
  }
  // The two broken texts must be left and the other ten taken. Without this count the loop would
  // also pass if nothing at all were taken.
  EXPECT_EQ(taken, texts.size() - 2);
}

TEST(StoredChangeRoads, TheWrittenFormTakesEverySyntheticChangeOfItsKinds) {
  std::map<std::size_t, std::size_t> varied;
  for (std::uint64_t seed : {1, 2, 3, 4}) {
    const std::vector<Operation> log = synthetic_show(
        SyntheticShowSize{.entries = 40, .classes = 6, .operations = 1500, .seed = seed});
    // Shared by all operations of one log, so kinds follow each other in the order a show would
    // bring them.
    Change reused;
    for (const Operation& operation : log) {
      const std::string text = json::to_text(operation.change);
      if (!written_kind(operation.change)) {
        // A kind outside the list must be left even when its text is in perfect order; the quick
        // and exact roads read it.
        EXPECT_EQ(written(text), std::nullopt) << text;
        continue;
      }
      // ASSERT, because the comparisons below would be meaningless on a change that was not
      // filled.
      ASSERT_TRUE(detail::read_written_change(text, reused)) << text;
      // Compared with the operation the text was written from, not with another reading, so an
      // error shared by the roads would show here.
      EXPECT_TRUE(json::equal(reused, operation.change)) << text;
      EXPECT_EQ(json::to_text(reused), text);
      expect_written_as_exact(text);
      // Texts made from a few changes of each kind, on every road; the
      // event import, long, is varied in its short full form above.
      if (varied[operation.change.index()]++ >= 3 ||
          std::holds_alternative<EventImported>(operation.change)) {
        continue;
      }
      for (const std::string& varied_text : variations(text)) expect_written_as_exact(varied_text);
    }
  }
  // Twelve of the eighteen kinds in `written_kind` occur in these shows. The handwritten cases
  // hold texts of all eighteen, so the other six are still covered. If the synthetic shows gain or
  // lose a kind, this number has to follow.
  EXPECT_EQ(varied.size(), 12U);
}

// Bytes in use on the heap while `work` runs, at most: AddressSanitizer's
// hooks count every allocation and release.
namespace heap {
// Bytes allocated since counting began and not yet released. These are plain variables without a
// lock, so the figures hold for work on a single thread.
std::size_t live = 0;
std::size_t peak = 0;
// The hooks stay in place once installed, and this flag limits what they count to the time a
// measured piece of work is running.
bool counting = false;
// Does arithmetic and nothing else; allocating in here would call the hook again.
void on_allocate(const volatile void*, std::size_t size) {
  if (!counting) return;
  live += size;
  peak = std::max(peak, live);
}
void on_release(const volatile void* block) {
  if (!counting || block == nullptr) return;
  // The hook is given the address alone, so the size has to be asked of the sanitizer.
  const std::size_t size = __sanitizer_get_allocated_size(block);
  // A block made before counting began can be released during it. With 10 bytes counted and 64
  // released, an unsigned difference would wrap to a huge number and spoil the peak, so the
  // balance stops at 0.
  live = size > live ? 0 : live - size;
}
}  // namespace heap

// Runs `work` once in either case, and gives its peak or, in a build without hooks, nothing.
// Callers take their result out through a captured variable and apply the limit when there is a
// number.
template <class Work>
std::optional<std::size_t> peak_heap_of(Work&& work) {
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_get_allocated_size != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(heap::on_allocate, heap::on_release) != 0;
  if (!hooked) {
#ifdef STORED_CHANGE_ROADS_ASAN
    // In a sanitized build the hooks are expected. Without this failure the limits would go
    // unchecked there and the tests would pass all the same.
    ADD_FAILURE() << "the sanitizer's allocation hooks are missing";
#endif
    // Still run, because the caller also checks what the work produced.
    work();
    return std::nullopt;
  }
  // Each measurement starts at zero, so an earlier, larger peak cannot carry over.
  heap::live = 0;
  heap::peak = 0;
  heap::counting = true;
  work();
  heap::counting = false;
  return heap::peak;
}

// 1 MiB of "0," in one member: buffered, it would take about twenty times
// that.
std::string wide_member(std::string_view key) {
  // The loop adds 524288 times two bytes, exactly 1 MiB, and one last 0 without a comma closes the
  // list properly. The member is valid JSON, so a reader has no reason to stop early and must pass
  // over all of it.
  std::string member = "\"" + std::string(key) + "\":[";
  for (int i = 0; i < 512 * 1024; ++i) member += "0,";
  member += "0]";
  return member;
}

TEST(StoredChangeRoads, WideMemberTheVariantDoesNotHaveIsSkippedUnbuffered) {
  const std::string junk = wide_member("junk");
  // The wide member stands after the known members, before the tag, and between tag and field, and
  // the last text has no tag at all. The first two read well. The third has a field of the wrong
  // type behind the junk, which shows that reading goes on correctly after the skip.
  const std::vector<std::string> texts = {
      R"({"kind":"EntryRemoved","entry":1,)" + junk + "}",
      "{" + junk + R"(,"kind":"EntryRemoved","entry":1})",
      R"({"kind":"EntryRemoved",)" + junk + R"(,"entry":"one"})",
      "{" + junk + R"(,"entry":1})",
  };
  const std::vector<std::string> outcomes = {
      R"({"kind":"EntryRemoved","entry":1})",
      R"({"kind":"EntryRemoved","entry":1})",
      R"(error: invalid type: string "one", expected u64)",
      "error: missing field `kind` at line 1 column " + std::to_string(texts[3].size()),
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Both roads are held to the limit: the exact one buffers entries, but must leave out a member
    // that the variant lacks.
    for (auto road : {quick, exact}) {
      std::string got;
      // The text was built before the count began and is not in the figure; the result and what
      // the reader uses are.
      const std::optional<std::size_t> peak = peak_heap_of([&] { got = road(texts[i]); });
      EXPECT_EQ(got, outcomes[i]) << i;
      if (peak) {
        // The text's own size is a wide limit for a reader that skips, and far below what
        // buffering the list would take.
        EXPECT_LT(*peak, texts[i].size()) << i;
      }
    }
    const std::string line = as_line(texts[i]);
    std::string got;
    // Within a line the change is a nested value, so the skip is tested once more at that depth.
    // The exact road serves here just for the expected result and is run outside the measurement.
    const std::optional<std::size_t> peak = peak_heap_of([&] { got = quick_line(line); });
    EXPECT_EQ(got, exact_line(line)) << i;
    if (peak) {
      EXPECT_LT(*peak, line.size()) << i;
    }
  }
}

TEST(StoredChangeRoads, ArraySurplusElementsAreCountedUnbuffered) {
  std::string text = R"(["EntryRemoved",5)";
  // Each surplus element is a small array and not a number, so counting elements means skipping
  // nested values properly. They add six bytes each, about 6 MiB in all.
  for (int i = 0; i < 1024 * 1024; ++i) text += ",[0,0]";
  text += "]";
  std::string got;
  const std::optional<std::size_t> peak = peak_heap_of([&] { got = quick(text); });
  // The tag is not counted: one element for the entry and 1048576 surplus ones make 1048577. The
  // exact number shows that the reader goes on to the end of the list and does not stop at the
  // first element too many.
  EXPECT_EQ(got, "error: invalid length 1048577, expected 1 element in sequence");
  if (peak) {
    EXPECT_LT(*peak, text.size());
  }
}

TEST(StoredChangeRoads, TextsPastTheBoundAreRefusedNamingTheirPlace) {
  const std::string change = R"({"kind":"EntryRemoved","entry":1})";
  // Blanks after a JSON text are allowed, so the length alone decides. This one is exactly one
  // byte past the limit, and `fits` ends exactly on it, so a comparison off by one fails on one
  // side or the other.
  const std::string padded = change + std::string(kOperationTextLimit - change.size() + 1, ' ');
  const std::string fits = change + std::string(kOperationTextLimit - change.size(), ' ');
  // The blanks are not part of the change and do not come back in its text.
  EXPECT_EQ(quick(fits), change);
  EXPECT_EQ(quick(padded), "error: a stored change of " + std::to_string(padded.size()) +
                               " bytes, more than the " + std::to_string(kOperationTextLimit) +
                               " bytes a change may hold");
  // The blanks alone fill the limit for a line, so with the operation before them the line is past
  // it. The change inside is short, which makes the line's own bound the one that refuses.
  const std::string line = as_line(change) + std::string(kOperationLineLimit, ' ');
  EXPECT_EQ(quick_line(line), "error: " + std::to_string(line.size()) + " bytes, more than the " +
                                  std::to_string(kOperationLineLimit) +
                                  " bytes an operation may hold");
  // A line holds the longest change that is read, with the rest of its
  // operation.
  EXPECT_EQ(quick_line(as_line(fits)), quick_line(as_line(change)));

  // A show file's row: the open fails naming the operation, the file stays.
  store_testing::TempDir dir;
  const auto file = dir / "wide.show";
  { ShowStore store = store_open(file); }
  {
    // The row goes in through a connection of its own, since the test is about what the store does
    // on reading. The text is bound as a parameter and needs no quoting, and the block closes the
    // connection before the store opens the file.
    sqlite::Connection database = sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
    database
        .prepare(
            "INSERT INTO operations (id, millis, counter, device, author, change) "
            "VALUES ('wide', 1, 0, 'd', 'a', ?1)")
        .bind(1, padded)
        .run();
  }
  // The message begins with the id of the row, `wide`, so one oversized operation can be found
  // among many. `outcome` needs a string from the lambda, hence the word returned when the open
  // succeeds.
  EXPECT_EQ(outcome([&] {
              store_open(file);
              return std::string("opened");
            }),
            "error: operation wide: a stored change of " + std::to_string(padded.size()) +
                " bytes, more than the " + std::to_string(kOperationTextLimit) +
                " bytes a change may hold");
}

}  // namespace stored_change_roads_test
}  // namespace corvano::show
