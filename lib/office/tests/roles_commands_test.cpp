// The officials' and combined-ranking commands end to end through
// `Office::call` on a show file of the library: each edits, is undone back to
// the same state and redone; the stored records, the guards of judged and
// final assignments, the ids of new rankings and the argument blocks with
// their exact messages.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "corvano/base/json_form.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::roles_commands {
namespace {

using nlohmann::json;

// The fixture sets the clock to `kNow` and stores `show_operations` as show "s", so the tests
// share one starting state. Its own `ok` and `error` fill in the show's name and hand the command
// to `RoadTest`, while `state_json` turns assignments and rankings into JSON that can be compared
// as a whole. Accepted commands are checked by their answers and this JSON; tables of refused
// commands run between two readings that must be equal. As only `round_trip` moves the clock, ids
// and `updated_at` are known to the millisecond.
constexpr std::uint64_t kNow = 1'773'135'000'000;

// An empty `class_id` makes this a role at the event. Fields not among the parameters keep their
// defaults, and the caller sets the few it needs, such as `letter`, `days` or `readonly`.
show::Assignment held(std::string id, std::optional<std::string> class_id, std::uint64_t person,
                      std::string role, std::uint32_t role_id) {
  show::Assignment a;
  a.id = std::move(id);
  a.class_id = std::move(class_id);
  a.person = person;
  a.role = std::move(role);
  a.role_id = role_id;
  return a;
}

// `in_class` decides which command accepts the role: "TD" is refused by `set_role`, and role 1 by
// `set_event_role`.
show::RoleDef role_def(std::uint32_t id, std::string code, bool in_class) {
  show::RoleDef role;
  role.id = id;
  role.code = std::move(code);
  role.in_class = in_class;
  return role;
}

// Event 9; jumping classes "k1" (number 1) and "k2" (2), dressage "d1" (3)
// and the final "F" (4); riders 1 and 2 with entries 1 and 2 starting in
// "k1"; official 50 Olga Official. Class role DRI (1), event role TD (5).
// Olga judges "k1" as "a1" (letter H, a sheet for entry 1), holds the
// federation's "r1" (TD) and "f1" in the final class; rider 1 holds "e1"
// (TD, 2 days).
std::vector<show::Operation> show_operations() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  // Id 10 gives number "1" with "CS", id 20 gives number "2" with "CD". The classes below are
  // given no discipline, so the published class they point to is what makes "d1" a dressage class.
  for (std::uint64_t id : {10, 20}) {
    // The reference is used only within its own round, since the next `emplace_back` may move the
    // elements.
    show::PublishedClass& published = import.published_classes.emplace_back();
    published.id = id;
    published.number = std::to_string(id / 10);
    published.discipline = id == 10 ? "CS" : "CD";
  }
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show::Person& person = import.persons.emplace_back();
    person.id = id;
    person.first_name = "Rider";
    person.last_name = std::to_string(id);
    show::Entry& entry = import.entries.emplace_back();
    entry.id = id;
    entry.published = 10;
    entry.rider = id;
  }
  const auto cls = [](std::string id, std::string number, std::uint64_t published) {
    show::Class c;
    c.id = std::move(id);
    c.number = std::move(number);
    c.published = published;
    c.status = show::ClassStatus::Running;
    return c;
  };
  show::Class final_class = cls("F", "4", 10);
  final_class.status = show::ClassStatus::Final;
  show::Official official;
  official.person = 50;
  official.first_name = "Olga";
  official.last_name = "Official";
  show::Assignment a1 = held("a1", "k1", 50, "DRI", 1);
  a1.letter = "H";
  show::Assignment r1 = held("r1", std::nullopt, 50, "TD", 5);
  // With `readonly` set, the tests expect that the person of "r1" can't be changed and that it
  // can't be removed, while its days stay open to change.
  r1.readonly = true;
  show::Assignment e1 = held("e1", std::nullopt, 1, "TD", 5);
  // The days are set so that a later edit without them can be seen to clear them.
  e1.days = 2;
  std::uint64_t millis = 0;
  std::vector<show::Operation> log;
  // The order matters: "f1" is recorded before its class "F" arrives as final, and the judge's
  // sheet comes last, after the start and the assignment "a1" it refers to.
  for (show::Change change : std::vector<show::Change>{
           import,
           show::RolesDelivered{{role_def(1, "DRI", true), role_def(5, "TD", false)}},
           show::OfficialsDelivered{{official}},
           show::ClassSet{cls("k1", "1", 10), std::nullopt},
           show::ClassSet{cls("k2", "2", 10), std::nullopt},
           show::ClassSet{cls("d1", "3", 20), std::nullopt},
           show::StartsSet{"k1", {{1, 1, {}, {}}, {2, 2, {}, {}}}, std::nullopt, {}, false},
           show::AssignmentSet{a1},
           show::AssignmentSet{r1},
           show::AssignmentSet{e1},
           show::AssignmentSet{held("f1", "F", 50, "DRI", 1)},
           show::ClassSet{final_class, std::nullopt},
           show::JudgeSheetEntered{"k1", 1, "a1", show::JudgeSheet{}},
       }) {
    // The stamps run from 1 to 13. Each operation's id is made from device and stamp, so they must
    // differ, and all lie far before `kNow`, so the commands' own stamps come later.
    log.push_back(op("base", ++millis, 0, std::move(change)));
  }
  return log;
}

class RolesCommands : public RoadTest {
 protected:
  // Google Test builds a new fixture for each test, so none sees the edits of another. The clock
  // is set before any command runs, because new ids are made from it.
  RolesCommands() {
    now_ = kNow;
    make_show(show_operations());
  }

  // The assignments and combined rankings by id, and the count of conflicts.
  json state_json() {
    const show::ShowState s = state();
    json out = {{"assignments", json::object()}, {"combined", json::object()}};
    // The whole assignment goes in, with `updated_at`, so a comparison also notices a record that
    // was written anew with the same role.
    for (const auto& [id, a] : s.assignments) out["assignments"][id] = base::json::to_value(a);
    for (const auto& [id, r] : s.combined) out["combined"][id] = base::json::to_value(r);
    out["conflicts"] = s.conflicts.size();
    return out;
  }

  json assignments() { return state_json().at("assignments"); }

  // The command on show "s".
  json ok(const std::string& command, json args) {
    // A show given by the test is kept, which lets a test pass a wrong one. `args` is a copy, so
    // the caller's table stays as it was.
    if (!args.contains("show")) args["show"] = "s";
    // The qualified name is needed: a plain `ok` would call this method again without end.
    return RoadTest::ok(command, args);
  }
  std::string error(const std::string& command, json args) {
    if (!args.contains("show")) args["show"] = "s";
    return RoadTest::error(command, args);
  }

  // The edit, its undo back to the state before, and its redo.
  void round_trip(const std::string& command, const json& args) {
    const json before = state_json();
    const json answer = ok(command, args);
    // The undo label of an edit is the name of its command.
    EXPECT_EQ(answer.value("undo", json()), command) << args.dump();
    EXPECT_FALSE(answer.contains("unchanged")) << command << " " << args.dump();
    const json after = state_json();
    // A case that changed nothing would pass the undo comparison below without proving anything,
    // so the states must differ first.
    EXPECT_NE(after, before) << command;
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    for (const char* step : {"undo", "redo"}) {
      // The clock moves on before each step, yet the states must match exactly. A redo that made
      // the assignment again, instead of restoring the recorded one, would show another
      // `updated_at`.
      now_ += 1000;
      ok(step, json::object());
      EXPECT_EQ(state_json(), step == std::string("undo") ? before : after)
          << command << " " << step;
    }
    now_ += 1000;
  }
};

// Two cases stay just inside the guards: Olga's letter in "k1" may change although she has marks
// there, because her role stays DRI, and the days of the readonly "r1" may change.
TEST_F(RolesCommands, EveryCommandEditsAndIsUndone) {
  // The cases run in this order on one show, and each leaves its edit in place after the redo. The
  // `set_role` without a role takes away the "co-style" of the first case, and the later "c1"
  // cases change and then remove the ranking made before them.
  const std::vector<std::pair<std::string, json>> cases = {
      {"set_role", {{"class", "k1"}, {"person", 1}, {"role", "co-style"}, {"letter", " c "}}},
      {"set_roles",
       {{"person", 2}, {"roles", json::parse(R"([{"class": "k1", "role": "DRI", "letter": "m"},
                                  {"class": "k2", "role": "DRI"}])")}}},
      {"set_roles", {{"person", 50}, {"roles", json::parse(R"([{"class": "k1", "role": "DRI",
                                                                "letter": "c"}])")}}},
      {"set_role", {{"class", "k1"}, {"person", 1}}},
      {"set_event_role", {{"person", 1}, {"role", 5}, {"days", 2}, {"responsible", true}}},
      {"set_event_role", {{"assignment", "r1"}, {"person", 50}, {"role", 5}, {"days", 3}}},
      {"remove_event_role", {{"assignment", "e1"}}},
      {"set_combined",
       {{"id", "c1"},
        {"classes", {"k1", "k2"}},
        {"method", "ranks"},
        {"tie_break", "k1"},
        {"name", "Cup"}}},
      {"set_combined",
       {{"id", "c1"}, {"classes", {"k1", "k2"}}, {"method", "penalties"}, {"name", "Cup 2"}}},
      {"remove_combined", {{"id", "c1"}}},
  };
  for (const auto& [command, args] : cases) round_trip(command, args);
}

TEST_F(RolesCommands, StoredClassRoles) {
  // No role means taking the person off the class. Rider 1 has none in "k1", so there is nothing
  // to store; the event role "e1" doesn't count.
  EXPECT_EQ(ok("set_role", {{"class", "k1"}, {"person", 1}}),
            json::parse(R"({"undo": null, "unchanged": true})"));
  // The letter is stored trimmed and in upper case, so " c " becomes "C".
  ok("set_role", {{"class", "k1"}, {"person", 1}, {"role", "co-style"}, {"letter", " c "}});
  json made;
  // The JSON is held in a variable because `items()` only refers to it; looping over the items of
  // a temporary would leave them dangling.
  const json all = assignments();
  for (const auto& [id, a] : all.items()) {
    // Both conditions are needed, as rider 1 also holds the event role "e1".
    if (a.at("person") == 1 && a.at("class") == "k1") made = a;
  }
  ASSERT_TRUE(made.is_object());
  // The id is the event's number, the clock and a tail known only by its form. It's checked here
  // and then removed, so that the rest can be compared exactly.
  EXPECT_TRUE(std::regex_match(made.at("id").get<std::string>(),
                               std::regex("9_" + std::to_string(kNow) + "_[0-9a-z]{1,11}")))
      << made.at("id");
  made.erase("id");
  // "co-style" isn't among the delivered roles, so the record has no `role_id`. `on_event` is null
  // for a role in a class, whereas a role at the event stores true.
  EXPECT_EQ(made, json::parse(R"({"class": "k1", "person": 1, "role": "co-style", "letter": "C",
      "role_id": null, "event": 9, "fed_id": null, "on_event": null, "responsible": null,
      "readonly": false, "days": null, "updated_at": 1773135000000, "looked_up": false})"));

  // One class named twice gives the person one assignment there.
  ok("set_roles", {{"person", 2}, {"roles", json::parse(R"([{"class": "k2", "role": "DRI"},
                                                            {"class": "k2", "role": "DRI"}])")}});
  int in_k2 = 0;
  const json later = assignments();
  for (const auto& [id, a] : later.items()) {
    // The condition adds 1 or 0 to the count.
    in_k2 += a.at("person") == 2 && a.at("class") == "k2";
  }
  EXPECT_EQ(in_k2, 1);

  const json before = state_json();
  // Olga's change is refused because "a1" has a sheet and would lose its role DRI. "TD" is a
  // delivered role but not one for a class, so here it counts as unknown.
  const std::vector<std::pair<json, std::string>> refused = {
      {{{"class", "k1"}, {"person", 77}, {"role", "DRI"}}, "unknown person 77"},
      {{{"class", "k1"}, {"person", 50}, {"role", "co-style"}},
       "class 1: Olga Official has marks on the judges' sheets; delete those results first"},
      {{{"class", "k1"}, {"person", 1}, {"role", "TD"}}, "unknown role TD"},
      {{{"class", "F"}, {"person", 1}, {"role", "DRI"}}, "class 4 is final; reopen it first"},
  };
  for (const auto& [args, message] : refused) EXPECT_EQ(error("set_role", args), message);
  // The first role is valid, but the unknown class "x" refuses the whole list; the comparison
  // below shows that nothing was added in "k2".
  EXPECT_EQ(
      error("set_roles", {{"person", 1}, {"roles", json::parse(R"([{"class": "k2", "role": "DRI"},
                                                          {"class": "x", "role": "DRI"}])")}}),
      "unknown class x");
  EXPECT_EQ(state_json(), before);
}

TEST_F(RolesCommands, EventRolesAndTheirGuards) {
  // Days and responsibility given as text aren't converted: "3" is stored as no days and "true" as
  // false, without an error.
  ok("set_event_role", {{"person", 2}, {"role", 5}, {"days", "3"}, {"responsible", "true"}});
  json made;
  const json all = assignments();
  for (const auto& [id, a] : all.items()) {
    // Rider 2 holds no assignment in the starting state, so the person alone finds the new one.
    if (a.at("person") == 2) made = a;
  }
  ASSERT_TRUE(made.is_object());
  EXPECT_EQ(made.at("days"), nullptr);
  EXPECT_EQ(made.at("responsible"), false);
  EXPECT_EQ(made.at("on_event"), true);
  EXPECT_EQ(made.at("class"), nullptr);

  // The edit replaces the values and doesn't merge them: left out here, the 2 days of "e1" become
  // null.
  ok("set_event_role", {{"assignment", "e1"}, {"person", 1}, {"role", 5}});
  EXPECT_EQ(state_json().at("assignments").at("e1").at("days"), nullptr);

  const json before = state_json();
  // The large numbers are checked before they are narrowed to 32 bits: 4294967301 is 2^32 + 5 and
  // would wrap to the valid role 5, and 4294967298 would become 2 days. 4.0 isn't an integer in
  // JSON, so the role counts as missing.
  const std::vector<std::tuple<std::string, json, std::string>> refused = {
      {"set_event_role",
       {{"assignment", "a1"}, {"person", 50}, {"role", 5}},
       "class 1: Olga Official has marks on the judges' sheets; delete those results first"},
      {"set_event_role",
       {{"assignment", "f1"}, {"person", 50}, {"role", 5}},
       "class 4 is final; reopen it first"},
      {"set_event_role",
       {{"assignment", "r1"}, {"person", 1}, {"role", 5}},
       "given by Redaz Ozaruzevez: only the days and who is responsible can change"},
      {"set_event_role", {{"person", 1}, {"role", 1}}, "unknown role at the event 1"},
      {"set_event_role",
       {{"person", 1}, {"role", 4294967301}},
       "role: 4294967301 is larger than 4294967295"},
      {"set_event_role",
       {{"person", 1}, {"role", 5}, {"days", 4294967298}},
       "days: 4294967298 is larger than 4294967295"},
      {"set_event_role", {{"person", 1}, {"role", 4.0}}, "missing argument role (its id)"},
      {"set_event_role", {{"role", 5}}, "missing argument person"},
      {"remove_event_role",
       {{"assignment", "a1"}},
       "class 1: Olga Official has marks on the judges' sheets; delete those results first"},
      {"remove_event_role", {{"assignment", "f1"}}, "class 4 is final; reopen it first"},
      {"remove_event_role", {{"assignment", "r1"}}, "given by Redaz Ozaruzevez: it stays"},
      {"remove_event_role", json::object(), "missing argument assignment"},
  };
  for (const auto& [command, args, message] : refused) {
    EXPECT_EQ(error(command, args), message) << args.dump();
  }
  EXPECT_EQ(state_json(), before);
  ok("remove_event_role", {{"assignment", "e1"}});
  // The first removal took the assignment out of the state, so its id is no longer known.
  EXPECT_EQ(error("remove_event_role", {{"assignment", "e1"}}), "unknown assignment e1");
}

TEST_F(RolesCommands, CombinedRankingsAndTheirIds) {
  // The 3 in the classes isn't text and is dropped, although a class numbered 3 exists; the stored
  // list is "k1" and "k2". The name loses its outer spaces.
  const json args = {
      {"classes", {"k1", "k2", 3}}, {"method", "ranks"}, {"tie_break", "k2"}, {"name", " Cup "}};
  const json first = ok("set_combined", args);
  // Without an id, the same arguments make another ranking instead of changing the first.
  const json second = ok("set_combined", args);
  const std::string millis = std::to_string(kNow);
  EXPECT_EQ(first.at("id"), "desk-1-" + millis);
  EXPECT_EQ(first.at("undo"), "set_combined");
  // Made in the same millisecond, the second ranking has an id of its own.
  EXPECT_EQ(second.at("id"), "desk-1-" + std::to_string(kNow + 1));
  const json stored = state_json().at("combined");
  ASSERT_EQ(stored.size(), 2u);
  const json& ranking = stored.at("desk-1-" + millis);
  EXPECT_EQ(ranking.at("name"), "Cup");
  EXPECT_EQ(ranking.at("classes"), json({"k1", "k2"}));
  // Each ranking also gets a number of its own.
  EXPECT_NE(ranking.at("number"), stored.at(second.at("id").get<std::string>()).at("number"));

  // Ranks can be added across disciplines, so a dressage and a jumping class go together here. The
  // refusals below show that penalties exclude dressage and percentages exclude jumping.
  ok("set_combined", {{"id", "p"},
                      {"classes", {"d1", "k1"}},
                      {"method", "ranks"},
                      {"tie_break", "d1"},
                      {"name", "Mixed"}});
  const json before = state_json();
  // `tie_break` is demanded for ranks and for the tie "faults". Penalties without a tie get past
  // that check, and there only the missing name is refused.
  const std::vector<std::tuple<std::string, json, std::string>> refused = {
      {"set_combined", {{"method", "ranks"}}, "missing argument classes"},
      {"set_combined", {{"classes", {"k1", "k2"}}}, "missing argument method"},
      {"set_combined",
       {{"classes", {"k1", "k2"}}, {"method", "penalties"}, {"tie", "time"}},
       "unknown tie-break time"},
      {"set_combined",
       {{"classes", {"k1", "k2"}}, {"method", "penalties"}, {"tie", "faults"}},
       "missing argument tie_break"},
      {"set_combined",
       {{"classes", {"k1", "k2"}}, {"method", "ranks"}, {"name", "x"}},
       "missing argument tie_break"},
      {"set_combined",
       {{"classes", {"k1", "k2"}}, {"method", "points"}},
       "unknown way of ranking points"},
      {"set_combined",
       {{"classes", {"k1", "k2"}}, {"method", "penalties"}},
       "missing argument name"},
      {"set_combined",
       {{"classes", {"k1", "d1"}}, {"method", "penalties"}, {"name", "x"}},
       "class 3 is a dressage class: add ranks or percentages"},
      {"set_combined",
       {{"classes", {"k1", "d1"}}, {"method", "percentages"}, {"name", "x"}},
       "class 1 is not a dressage class: add ranks"},
      {"remove_combined", {{"id", "zz"}}, "unknown ranking zz"},
      {"remove_combined", json::object(), "missing argument id"},
  };
  for (const auto& [command, args, message] : refused) {
    EXPECT_EQ(error(command, args), message) << args.dump();
  }
  EXPECT_EQ(state_json(), before);
}

TEST_F(RolesCommands, RoleArgumentErrors) {
  // A value of the wrong type or range, such as person -1 or roles given as text, is answered like
  // a missing one. The show 3 reaches the command because the fixture fills in the show only when
  // it's absent.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"set_roles", {{"roles", json::array()}}, "missing argument person"},
      {"set_roles", {{"person", -1}, {"roles", json::array()}}, "missing argument person"},
      {"set_roles", {{"person", 1}, {"roles", "k1"}}, "missing argument roles"},
      {"set_roles",
       {{"person", 1}, {"roles", json::parse(R"([{"role": "DRI"}])")}},
       "a role without its class"},
      {"set_roles",
       {{"person", 1}, {"roles", json::array()}, {"show", 3}},
       "missing argument show"},
      {"set_role", {{"person", 1}}, "missing argument class"},
      {"set_role", {{"class", "k1"}}, "missing argument person"},
  };
  for (const auto& [command, args, message] : cases) {
    EXPECT_EQ(error(command, args), message) << args.dump();
  }
  // An empty list asks for no class roles, which is already so for rider 1; "e1" isn't touched by
  // this command.
  EXPECT_TRUE(ok("set_roles", {{"person", 1}, {"roles", json::array()}}).value("unchanged", false));
  // A role that is no text takes the person off the class.
  ok("set_role", {{"class", "k2"}, {"person", 1}, {"role", "DRI"}});
  ok("set_roles", {{"person", 1}, {"roles", json::parse(R"([{"class": "k2", "role": 4}])")}});
  const json all = assignments();
  for (const auto& [id, a] : all.items()) {
    // No assignment may be left at all, not even one with an empty role.
    EXPECT_FALSE(a.at("person") == 1 && a.at("class") == "k2") << id;
  }
}

}  // namespace
}  // namespace corvano::office::testing::roles_commands
