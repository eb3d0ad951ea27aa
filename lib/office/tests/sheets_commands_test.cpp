// The judges' sheet commands end to end through `Office::call` on a small
// show file of the library: every command edits, is undone back to the same
// state and redone under its label; the argument blocks with their exact
// messages; what the typed-in values store; the unchanged answer of a move
// onto its own place.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core_fixture.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing::sheets_commands {
namespace {

// A penalty is addressed by its zero-based place among the fields of the strafpunkte table: index
// 0 is the 2 points, and index 1, the empty field, is the exclusion. Changing the order or number
// of these fields changes what the penalties arguments below mean, and with a third field index 2
// would no longer be an unknown penalty.
constexpr std::string_view kTest =
    R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]},)"
    R"( {"layout": "strafpunkte", "felder": [{"strafpunkte": 2}, {}]}]})";

// The id is derived from the stamp, whose counter and origin are the same for all of these
// operations, so callers must pass a different millis for each one to keep the ids apart.
show::Operation op(std::uint64_t millis, show::Change change) {
  show::Stamp stamp{millis, 0, "base"};
  return show::Operation{show::office_operation_id("base", stamp), stamp, "someone",
                         std::move(change)};
}

// The assignment id is what the commands take as their judge argument; the letter is only stored.
// All three assignments name person 1, so only the id tells them apart.
show::Assignment judge(std::string id, std::string class_id, std::string letter) {
  show::Assignment assignment;
  assignment.id = std::move(id);
  assignment.class_id = std::move(class_id);
  assignment.person = 1;
  assignment.role = "DRI";
  assignment.letter = std::move(letter);
  return assignment;
}

// Dressage class "D" (number 1, test "L2" with the penalties 2 points and
// exclusion, judges a1 and a2, starters 1 and 2), team class "T" (number 2,
// team "A" of entries 3 and 4, judge a3), eventing dressage phase "ED"
// (number 3D, starter 1); reason 5 "ausgeschieden".
std::vector<show::Operation> show_operations() {
  // One operation carries the records that the later ones refer to by id: published classes 10 and
  // 11, entries 1 to 4, team A, programme 1 and reason 5.
  show::EventImported import;
  import.event.id = 9;
  import.event.from = "2026-03-10";
  for (const auto& [id, discipline] : {std::pair<std::uint64_t, const char*>{10, "CD"},
                                       std::pair<std::uint64_t, const char*>{11, "CC"}}) {
    show::PublishedClass& published = import.published_classes.emplace_back();
    published.id = id;
    // The published number is simply the id as text. The numbers that appear in messages and
    // answers, such as "class 1", come from the classes built below.
    published.number = std::to_string(id);
    published.discipline = discipline;
  }
  // Person and entry share an id, so entry 1 is ridden by "Rider 1". No horse is set, which is why
  // the touched answers expect an empty horses list.
  for (std::uint64_t id = 1; id <= 4; ++id) {
    show::Person& person = import.persons.emplace_back();
    person.id = id;
    person.last_name = "Rider " + std::to_string(id);
    show::Entry& entry = import.entries.emplace_back();
    entry.id = id;
    entry.published = 10;
    entry.rider = id;
    if (id >= 3) entry.team = "A";
  }
  import.teams = {show::Team { "A", 10, "Alpha", std::nullopt }};
  show::ProgrammeDef& programme = import.programmes.emplace_back();
  programme.id = 1;
  programme.name = "L2";
  programme.max_points = base::Decimal(200);
  programme.definition = std::string(kTest);
  import.reasons = {show::ReasonDef { 5, std::string("CD"), "ausgeschieden" }};
  // All classes share programme 1, so D, T and ED are judged by the same two movements and offer
  // the same two penalties.
  const auto cls = [](std::string id, std::string number, std::uint64_t published) {
    show::Class c;
    c.id = std::move(id);
    c.number = std::move(number);
    c.published = published;
    c.programme = 1;
    c.status = show::ClassStatus::Running;
    return c;
  };
  // The link is stored on both sides: E lists ED among its phases, and ED names E as its parent.
  // An id changed here has to be changed in both places.
  show::Class eventing = cls("E", "3", 11);
  eventing.phases = {"ED"};
  show::Class phase = cls("ED", "3D", 11);
  phase.phase = show::Phase{"E", show::PhaseKind::Dressage};
  // The start rows passed in are positional. Individual starters fill the third value and leave
  // the fourth empty; the rows of team class T do the opposite.
  const auto starts = [](std::string id, std::vector<show::Start> rows) {
    return show::StartsSet{std::move(id), std::move(rows), std::nullopt, {}, false};
  };
  std::uint64_t millis = 0;
  std::vector<show::Operation> log;
  // The import goes first, then the classes, then the start lists and judges that name those
  // classes. Keep new entries in that order so that nothing refers to a record that comes later in
  // the log.
  for (show::Change change : std::vector<show::Change>{
           import,
           show::ClassSet{cls("D", "1", 10), std::nullopt},
           show::ClassSet{cls("T", "2", 10), std::nullopt},
           show::ClassSet{eventing, std::nullopt},
           show::ClassSet{phase, std::nullopt},
           starts("D", {{1, 1, 1, {}}, {2, 2, 2, {}}}),
           starts("T", {{3, 1, {}, 1}, {4, 2, {}, 1}}),
           starts("ED", {{1, 1, 1, {}}}),
           show::AssignmentSet{judge("a1", "D", "C")},
           show::AssignmentSet{judge("a2", "D", "E")},
           show::AssignmentSet{judge("a3", "T", "C")},
       }) {
    // Counting up before use gives the eleven operations the stamps 1 to 11, so the log is in
    // stamp order and no two ids are built from the same stamp.
    log.push_back(op(++millis, std::move(change)));
  }
  return log;
}

class SheetCommands : public OfficeTest {
 protected:
  SheetCommands() {
    // The clock starts far above the stamps 1 to 11 of the base operations, so the prepared log
    // lies well in the past of the commands that follow.
    now_ = 1'773'135'000'000;
    // The file name without its ending is the show's name in the commands, here "s". The store is
    // a local that ends with the constructor, before a test body calls its first command.
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show_operations());
  }

  // The sheets, results and jury penalties, as JSON.
  json state_json() {
    // The state is copied inside the callback and turned into JSON afterwards, so the show is held
    // only for the copy.
    show::ShowState s;
    with_open_show(office(), "s", [&](show::ShowStore& store) { s = store.state; });
    // A group appears only once it has a row. Before the first edit the object holds just the
    // conflicts count, so at("sheets") would throw there, while comparing two whole snapshots
    // still works.
    json out = json::object();
    for (const auto& [key, sheet] : s.sheets) {
      // A row is class, entry, judge and sheet, as in ["D", 1, "a1", {...}]. Team rows also have
      // the sheet in fourth place, while aside rows have it third, after the class and the slot.
      out["sheets"].push_back(
          {std::get<0>(key), std::get<1>(key), std::get<2>(key), base::json::to_value(sheet)});
    }
    for (const auto& [key, sheet] : s.aside_sheets) {
      out["aside"].push_back({key.first, key.second, base::json::to_value(sheet)});
    }
    for (const auto& [key, sheet] : s.team_sheets) {
      out["teams"].push_back(
          {std::get<0>(key), std::get<1>(key), std::get<2>(key), base::json::to_value(sheet)});
    }
    for (const auto& [key, result] : s.results) {
      // A result without an out reason keeps its row, with null in third place, so gaining or
      // losing such a result still shows up as a difference.
      out["results"].push_back({key.first, key.second, result.out ? json(*result.out) : json()});
    }
    for (const auto& [key, points] : s.jury_penalties) {
      out["jury"].push_back({key.first, key.second, points.to_string()});
    }
    out["conflicts"] = s.conflicts.size();
    return out;
  }

  json with_show(json args) {
    // A show already given is kept, even a wrong one. The refusal table relies on this to send the
    // number 3 as the show and get "missing argument show".
    if (!args.contains("show")) args["show"] = "s";
    return args;
  }

  // The edit under its label, its undo back to the state before, and its redo.
  void round_trip(const std::string& command, const json& args, const std::string& label) {
    // Three snapshots are compared: before the edit, after it, and again after undo and redo. The
    // redo leaves the edit in place, so later calls in the same test build on its result.
    const json before = state_json();
    json answer = ok(command, with_show(args));
    answer.erase("touched");  // whom an entry's edit touched, for the page's toast
    // With touched removed the answer must be exactly the label, so an extra key such as unchanged
    // fails here. The comparison of the two states below also catches a command that answers well
    // but stores nothing.
    EXPECT_EQ(answer, json({{"undo", label}})) << command << " " << args.dump();
    const json after = state_json();
    EXPECT_NE(after, before) << command << " " << args.dump();
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    // The clock moves on by a second before the undo, before the redo and after it, so no two of
    // these steps share a time.
    now_ += 1000;
    ok("undo", {{"show", "s"}});
    EXPECT_EQ(state_json(), before) << command << " " << args.dump() << " undone";
    now_ += 1000;
    ok("redo", {{"show", "s"}});
    EXPECT_EQ(state_json(), after) << command << " " << args.dump() << " redone";
    now_ += 1000;
  }
};

// Builds the place of a sheet as move_sheet takes it for from and to. The other form of a place is
// an aside slot, as in {"aside": 1}.
json rider(std::uint64_t entry, const char* judge_id) {
  return {{"entry", entry}, {"judge", judge_id}};
}

// A sheet's edit names whom and where it touched for the page's toast: the
// rider and the class, or the team and the class.
TEST_F(SheetCommands, SheetEditsNameTheRiderOrTeamAndTheClass) {
  // The class is named by its number "1", not by the id "D" that the command was given.
  const json rider_one = {
      {"classes", {"1"}}, {"horses", json::array()}, {"riders", {"Rider 1"}}};
  // For a team the riders list stays present but empty, and a teams key is added that the rider's
  // answer does not have.
  const json alpha = {{"classes", {"2"}},
                      {"horses", json::array()},
                      {"riders", json::array()},
                      {"teams", {"Alpha"}}};
  const std::vector<std::pair<json, json>> cases = {
      {{{"command", "edit_sheet"}, {"class", "D"}, {"entry", 1}, {"judge", "a1"},
        {"marks", {{"1", 6}}}},
       rider_one},
      {{{"command", "edit_sheet"}, {"class", "T"}, {"team", "A"}, {"judge", "a3"},
        {"marks", {{"2", "5.5"}}}},
       alpha},
      {{{"command", "set_penalties"}, {"class", "D"}, {"entry", 1}, {"penalties", {1}}},
       rider_one},
      {{{"command", "set_penalties"}, {"class", "T"}, {"team", "A"}, {"penalties", {0}}}, alpha},
  };
  for (const auto& [given, touched] : cases) {
    json args = given;
    // The command name travels inside the JSON only to keep the table compact; it is taken out so
    // that it is not sent as an argument.
    const std::string command = args.at("command");
    args.erase("command");
    const json answer = ok(command, with_show(args));
    // A missing touched key reads as null and fails as a plain mismatch with the arguments
    // printed, instead of throwing.
    EXPECT_EQ(answer.value("touched", json()), touched) << command << " " << args.dump();
  }
}

// The steps share one show and depend on their order: the sheets cut, pasted and deleted later are
// made by the first steps, and the last step clears the jury penalty set earlier.
TEST_F(SheetCommands, EveryCommandEditsAndIsUndone) {
  // The moves in turn: entry 1's a1 sheet is cut to aside slot 1, pasted onto entry 2's a2 place,
  // which already has a sheet, and moved on to a1. Slot 1 must still be filled after that, because
  // the next step deletes it; the judge "nobody" there is ignored since the slot decides. The team
  // steps give entries 1 and 2, though team A consists of 3 and 4: the team decides the place.
  const std::vector<std::tuple<std::string, json, std::string>> steps = {
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"marks", {{"1", "7,5"}, {"2", 8}}}},
       "edit_sheet"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 2}, {"judge", "a2"}, {"marks", {{"1", 6}}}},
       "edit_sheet"},
      {"edit_sheet",
       {{"class", "T"}, {"team", "A"}, {"entry", 1}, {"judge", "a3"}, {"marks", {{"2", "5.5"}}}},
       "edit_sheet"},
      {"set_penalties", {{"class", "D"}, {"entry", 1}, {"penalties", {1}}}, "edit_sheet"},
      {"set_penalties", {{"class", "D"}, {"entry", 1}, {"penalties", {0, 0}}}, "edit_sheet"},
      {"set_penalties", {{"class", "T"}, {"team", "A"}, {"penalties", {0}}}, "edit_sheet"},
      {"set_jury_penalty", {{"class", "ED"}, {"entry", 1}, {"points", "2,5"}}, "set_jury_penalty"},
      {"move_sheet", {{"class", "D"}, {"from", rider(1, "a1")}}, "cut_sheet"},
      {"move_sheet",
       {{"class", "D"}, {"from", {{"aside", 1}}}, {"to", rider(2, "a2")}},
       "paste_sheet"},
      {"move_sheet",
       {{"class", "D"}, {"from", rider(2, "a2")}, {"to", rider(2, "a1")}},
       "move_sheet"},
      {"delete_sheet", {{"class", "D"}, {"aside", 1}, {"judge", "nobody"}}, "delete_sheet"},
      {"delete_sheet", {{"class", "D"}, {"judge", "a1"}, {"entry", 2}}, "delete_sheet"},
      {"delete_sheet",
       {{"class", "T"}, {"judge", "a3"}, {"team", "A"}, {"entry", 2}},
       "delete_sheet"},
      {"set_jury_penalty",
       {{"class", "ED"}, {"entry", 1}, {"points", nullptr}},
       "set_jury_penalty"},
  };
  for (const auto& [command, args, label] : steps) round_trip(command, args, label);
}

TEST_F(SheetCommands, ValuesStoredAsTyped) {
  // The comma of "7,5" becomes a point, and the blank mark is not stored at all. Of the penalties
  // only the number 0 counts, giving 2 points; the text "1" and the negative -1 are skipped, so
  // entry 1 is not excluded.
  ok("edit_sheet", with_show({{"class", "D"},
                              {"entry", 1},
                              {"judge", "a1"},
                              {"marks", {{"1", "7,5"}, {"2", " "}}},
                              {"penalties", {0, "1", -1}}}));
  ok("edit_sheet",
     with_show(
         {{"class", "T"}, {"team", "A"}, {"judge", "a3"}, {"marks", {{"1", 6}}}, {"total", 85}}));
  // Unlike edit_sheet, this reaches both judges of the class: entry 2 had no sheets and gets one
  // for a1 and one for a2. Index 1 excludes, and the text "0" is skipped, so no points are stored.
  ok("set_penalties", with_show({{"class", "D"}, {"entry", 2}, {"penalties", {1, "0"}}}));
  const json state = state_json();
  EXPECT_EQ(state.at("sheets"), json::parse(R"([
    ["D", 1, "a1", {"marks": {"1": "7.5"}, "penalty_points": ["2"], "penalty_percent": []}],
    ["D", 2, "a1", {"marks": {}, "penalty_points": [], "penalty_percent": [], "excluded": true}],
    ["D", 2, "a2", {"marks": {}, "penalty_points": [], "penalty_percent": [], "excluded": true}]])"));
  // The total of 85 sent with a marked movement is not kept; the lookup gives null when the sheet
  // has no total.
  EXPECT_EQ(state.at("teams").at(0).at(3).value("total", json()), json());
  // The exclusion also writes a result for entry 2, with reason 5, "ausgeschieden", from the
  // import.
  EXPECT_EQ(state.at("results"), json::parse(R"([["D", 2, 5]])"));

  // A place with a slot is the slot; a destination that is no place cuts.
  EXPECT_EQ(ok("move_sheet", with_show({{"class", "D"},
                                        {"from", {{"entry", 1}, {"judge", "a1"}}},
                                        {"to", {{"entry", 2}}}}))
                .value("undo", ""),
            "cut_sheet");
  // The cut above filled slot 1, so this moves the slot onto itself. The entry and judge beside
  // the slot are ignored, even though entry 5 does not exist, and the answer keeps its label while
  // reporting that nothing changed.
  EXPECT_EQ(ok("move_sheet", with_show({{"class", "D"},
                                        {"from", {{"aside", 1}, {"entry", 5}, {"judge", "a1"}}},
                                        {"to", {{"aside", 1}}}})),
            json({{"undo", "cut_sheet"}, {"unchanged", true}}));
  EXPECT_EQ(state_json().at("aside").at(0).at(1), 1);
}

TEST_F(SheetCommands, ArgumentsAndRefusals) {
  // Where several things are wrong, the row fixes which is reported first: with class and entry
  // both absent, class is named. A value of the wrong type counts as absent, so team 3 leads to
  // the missing entry. Slots are held to 32 bits: 4294967297 must be refused, since cut down to 32
  // bits it would be slot 1. The largest value, 4294967295, can be read but not used as a
  // destination, and that is checked before the empty source place is noticed.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"edit_sheet", {{"judge", "a1"}}, "missing argument class"},
      {"edit_sheet", {{"class", "D"}, {"judge", "a1"}}, "missing argument entry"},
      {"edit_sheet", {{"class", "D"}, {"team", 3}, {"judge", "a1"}}, "missing argument entry"},
      {"edit_sheet", {{"class", "D"}, {"entry", 1}}, "missing argument judge"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"marks", {{"3", "abc"}}}},
       "movement 3: abc is not a number"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"marks", {{"3", true}}}},
       "movement 3: not a number"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"total", " "}},
       "the total is not a number"},
      {"edit_sheet",
       {{"class", "T"}, {"team", "A"}, {"judge", "a3"}, {"total", "x"}},
       "the total is not a number"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"show", 3}},
       "missing argument show"},
      {"edit_sheet", {{"class", "D"}, {"entry", 1}, {"judge", "zz"}}, "class 1 has no judge zz"},
      {"edit_sheet",
       {{"class", "D"}, {"entry", 1}, {"judge", "a1"}, {"total", 70}},
       "class 1: the judges mark each movement"},
      {"set_penalties", {{"class", "D"}, {"entry", 1}}, "missing argument penalties"},
      {"set_penalties",
       {{"class", "D"}, {"entry", 1}, {"penalties", "0"}},
       "missing argument penalties"},
      {"set_penalties", {{"class", "D"}, {"penalties", {0}}}, "missing argument entry"},
      {"set_penalties", {{"class", "T"}, {"team", "B"}, {"penalties", {0}}}, "class 2: no team B"},
      {"set_penalties", {{"class", "D"}, {"entry", 1}, {"penalties", {2}}}, "no penalty 2"},
      {"set_jury_penalty", {{"class", "ED"}, {"points", 1}}, "missing argument entry"},
      {"set_jury_penalty",
       {{"class", "ED"}, {"entry", 1}, {"points", ""}},
       "the penalty is not a number"},
      {"set_jury_penalty",
       {{"class", "ED"}, {"entry", 1}, {"points", 0}},
       "jury penalties are more than 0"},
      {"set_jury_penalty",
       {{"class", "D"}, {"entry", 1}, {"points", 1}},
       "class 1 is not an eventing dressage or jumping phase"},
      {"move_sheet", {{"class", "D"}, {"from", {{"entry", 1}}}}, "missing argument from"},
      {"move_sheet", {{"class", "D"}, {"from", {{"aside", -1}}}}, "missing argument from"},
      {"move_sheet",
       {{"class", "D"}, {"from", {{"aside", 4294967296}}}},
       "aside: 4294967296 is larger than 4294967295"},
      {"move_sheet", {{"class", "D"}, {"from", rider(1, "a1")}}, "there is no sheet there"},
      {"move_sheet",
       {{"class", "D"}, {"from", rider(1, "a1")}, {"to", {{"aside", 4294967295}}}},
       "aside slot 4294967295 is too high (at most 4294967294)"},
      {"delete_sheet", {{"class", "D"}}, "missing argument judge"},
      {"delete_sheet", {{"class", "D"}, {"judge", "a1"}}, "missing argument entry"},
      {"delete_sheet",
       {{"class", "D"}, {"aside", 4294967297}},
       "aside: 4294967297 is larger than 4294967295"},
      {"delete_sheet", {{"class", "D"}, {"aside", 2}}, "there is no sheet there"},
      {"delete_sheet", {{"class", "X"}, {"judge", "a1"}, {"entry", 1}}, "unknown class X"},
  };
  // No sheet exists yet at this point, which the rows expecting "there is no sheet there" depend
  // on; an edit added before the table could break them.
  const json before = state_json();
  for (const auto& [command, args, message] : cases) {
    EXPECT_EQ(error(command, with_show(args)), message) << command << " " << args.dump();
  }
  // Compared once after the whole table, so a refused command that stored part of its edit fails
  // here, though without telling which row did it.
  EXPECT_EQ(state_json(), before);
}

}  // namespace
}  // namespace corvano::office::testing::sheets_commands
