// Officials' roles: a person's role in a class (new, changed, removed, the
// sheets guard, the role lookup, the letter), several classes at once, and
// the roles at the event with the federation's read-only assignments.

#include <gtest/gtest.h>

#include "classes_fixture.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/roles.hpp"

namespace corvano::edits::testing::judging_roles {
namespace {

using nlohmann::json;

constexpr std::uint64_t kNow = 1'700'000'000'123;

Assignment assignment(std::string id, std::optional<std::string> class_id, std::uint64_t person,
                      std::string role, std::optional<std::uint32_t> role_id = std::nullopt) {
  Assignment a;
  a.id = std::move(id);
  a.class_id = std::move(class_id);
  a.person = person;
  a.role = std::move(role);
  a.role_id = role_id;
  return a;
}

RoleDef role_def(std::uint32_t id, std::string code, bool in_class) {
  RoleDef role;
  role.id = id;
  role.code = std::move(code);
  role.in_class = in_class;
  return role;
}

// Classes "k1" (number 10), "k2" (11) and the final "F" (12) of event 9;
// persons 7 Anna Meier, 8 Bert Judge and 10; official 9 Olga Official.
// Class roles DRI (1) and PAR (2); event roles TD (5) and, under id 6 after
// a class role of that id, CHEF. Assignments: "a1" Bert judging k1 as DRI "H"
// with a sheet of entry 1; "b1", "b2" both of person 10 in k1, "b1" with a
// sheet of an entry the show does not hold (which locks nothing); "c1" Anna PAR "X" in k2;
// "o1" Olga DRI in k2 with a team sheet; "f1" Anna in the final class;
// "e1" Anna TD for 4 days; the federation's "r1" (TD, Anna) and "r2" (no
// role id).
ShowState roles_show() {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.person(7).first_name = "Anna";
  show.person(8).first_name = "Bert";
  show.person(10);
  show.entry(1, 1, 10);
  Class k1 = plain_class("k1", "10");
  k1.status = ClassStatus::Running;
  show.set_class(k1);
  show.set_class(plain_class("k2", "11"));
  Class final_class = plain_class("F", "12");
  final_class.status = ClassStatus::Final;
  show.set_class(final_class);
  ShowState state = show.state();
  state.event->id = 9;
  state.persons.at(7).last_name = "Meier";
  state.persons.at(8).last_name = "Judge";
  Official official;
  official.person = 9;
  official.first_name = "Olga";
  official.last_name = "Official";
  state.officials[9] = official;
  state.roles = {
      role_def(1, "DRI", true),  role_def(2, "PAR", true),   role_def(5, "TD", false),
      role_def(6, "JURY", true), role_def(6, "CHEF", false),
  };
  std::vector<Assignment> held = {
      assignment("a1", "k1", 8, "DRI", 1),        assignment("b1", "k1", 10, "DRI", 1),
      assignment("b2", "k1", 10, "PAR", 2),       assignment("c1", "k2", 7, "PAR", 2),
      assignment("o1", "k2", 9, "DRI", 1),        assignment("f1", "F", 7, "DRI", 1),
      assignment("e1", std::nullopt, 7, "TD", 5), assignment("r1", std::nullopt, 7, "TD", 5),
      assignment("r2", std::nullopt, 7, "TD"),
  };
  held[0].letter = "H";
  held[3].letter = "X";
  held[6].days = 4;
  held[7].readonly = true;
  held[7].fed_id = 77;
  held[8].readonly = true;
  for (Assignment& a : held) state.assignments[a.id] = std::move(a);
  state.sheets[{"k1", 1, "a1"}] = JudgeSheet{};
  state.sheets[{"k1", 99, "b1"}] = JudgeSheet{};
  state.team_sheets[{"k2", "A", "o1"}] = JudgeSheet{};
  return state;
}

// Ids "n1", "n2", ... in the order they are asked for.
RecordIdMaker counting_ids() {
  auto count = std::make_shared<int>(0);
  return [count] { return "n" + std::to_string(++*count); };
}

std::string text(const std::optional<std::string>& value) {
  return value.value_or("-");
}

template <class Number>
std::string text(const std::optional<Number>& value) {
  return value ? std::to_string(*value) : "-";
}

// "set <id> <class> <person> <role> <letter> <role id>" or "removed <id>".
std::vector<std::string> described(const RoleChanges& changes) {
  std::vector<std::string> out;
  for (const Change& change : changes) {
    if (const auto* removed = std::get_if<AssignmentRemoved>(&change)) {
      out.push_back("removed " + removed->assignment);
      continue;
    }
    const Assignment& a = std::get<AssignmentSet>(change).assignment;
    out.push_back("set " + a.id + " " + text(a.class_id) + " " + std::to_string(a.person) + " " +
                  a.role + " " + text(a.letter) + " " + text(a.role_id));
  }
  return out;
}

std::string marks_error(const std::string& number, const std::string& name) {
  return "class " + number + ": " + name +
         " has marks on the judges' sheets; delete those results first";
}

struct RoleCase {
  std::string class_id;
  std::uint64_t person;
  std::optional<std::string> role;
  std::optional<std::string> letter;
  std::vector<std::string> changes;
  std::string error;
};

TEST(JudgingRoles, RoleOfAPersonInAClass) {
  const std::vector<RoleCase> cases = {
      {"k1", 7, "DRI", "m", {"set n1 k1 7 DRI M 1"}, ""},
      {"k1", 7, "DRI", "   ", {"set n1 k1 7 DRI - 1"}, ""},
      {"k1", 7, std::nullopt, "H", {}, ""},
      {"k2", 9, "PAR", std::nullopt, {}, marks_error("11", "Olga Official")},
      {"k1", 9, "PAR", "b", {"set n1 k1 9 PAR B 2"}, ""},
      // The judge with sheets keeps the id and the role, and may change letter.
      {"k1", 8, "DRI", "c", {"set a1 k1 8 DRI C 1"}, ""},
      {"k1", 8, "PAR", "c", {}, marks_error("10", "Bert Judge")},
      {"k1", 8, std::nullopt, std::nullopt, {}, marks_error("10", "Bert Judge")},
      {"k1", 8, "XX", std::nullopt, {}, marks_error("10", "Bert Judge")},
      // Two assignments in one class: the first is kept, the other removed.
      {"k1", 10, "JURY", std::nullopt, {"removed b2", "set b1 k1 10 JURY - 6"}, ""},
      {"k1", 10, std::nullopt, std::nullopt, {"removed b1", "removed b2"}, ""},
      {"k2", 7, "co-style", "x", {"set c1 k2 7 co-style X -"}, ""},
      {"k1", 7, "XX", std::nullopt, {}, "unknown role XX"},
      {"k1", 7, "TD", std::nullopt, {}, "unknown role TD"},
      {"k9", 7, "DRI", std::nullopt, {}, "unknown class k9"},
      {"F", 7, std::nullopt, std::nullopt, {}, "class 12 is final; reopen it first"},
      // A role for an id that is neither a person nor an official is refused.
      {"k1", 99, "DRI", std::nullopt, {}, "unknown person 99"},
  };
  const ShowState state = roles_show();
  for (const RoleCase& c : cases) {
    RoleChanges changes;
    const std::string error = failure_of([&] {
      changes =
          prepare_set_roles(state, c.class_id, c.person, c.role, c.letter, kNow, counting_ids());
    });
    EXPECT_EQ(error, c.error) << c.class_id << " " << c.person;
    EXPECT_EQ(described(changes), c.changes) << c.class_id << " " << c.person;
  }
}

TEST(JudgingRoles, StyleJudgeGetsAWholeNewAssignment) {
  ShowState state = roles_show();
  const RoleChanges changes =
      prepare_set_roles(state, "k1", 7, "co-style", " c ", kNow, counting_ids());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(base::json::to_value(std::get<AssignmentSet>(changes[0]).assignment), json::parse(R"({
      "id": "n1", "class": "k1", "person": 7, "role": "co-style", "letter": "C",
      "role_id": null, "event": 9, "fed_id": null, "on_event": null, "responsible": null,
      "readonly": false, "days": null, "updated_at": 1700000000123, "looked_up": false})"));
  state.event.reset();
  const RoleChanges without_event =
      prepare_set_roles(state, "k1", 7, "co-style", " c ", kNow, counting_ids());
  EXPECT_FALSE(std::get<AssignmentSet>(without_event.at(0)).assignment.event);
}

TEST(JudgingRoles, SeveralClassesAtOnce) {
  const ShowState state = roles_show();
  // A class named twice counts once, with its last element.
  EXPECT_EQ(described(prepare_set_roles(state, 7,
                                        {{"k1", "DRI", "h"}, {"k2", "DRI", "c"}, {"k1", "PAR", {}}},
                                        kNow, counting_ids())),
            (std::vector<std::string>{"set n1 k1 7 PAR - 2", "set c1 k2 7 DRI C 1"}));
  EXPECT_EQ(described(prepare_set_roles(state, 7, {{"k1", "DRI", {}}, {"k1", "DRI", {}}}, kNow,
                                        counting_ids())),
            (std::vector<std::string>{"set n1 k1 7 DRI - 1"}));
  EXPECT_EQ(failure_of([&] {
              prepare_set_roles(state, 7, {{"k1", "DRI", {}}, {"k9", "DRI", {}}, {"k2", {}, {}}},
                                kNow, counting_ids());
            }),
            "unknown class k9");
  EXPECT_TRUE(prepare_set_roles(state, 7, {}, kNow, counting_ids()).empty());
}

struct EventRoleCase {
  std::optional<std::string> assignment;
  std::uint64_t person;
  std::uint32_t role;
  std::optional<std::uint32_t> days;
  std::string changed;  // "<id> <class> <person> <role> <letter> <role id> <days>"
  std::string error;
};

TEST(JudgingRoles, RolesAtTheEvent) {
  const std::string readonly_error =
      "given by Redaz Ozaruzevez: only the days and who is responsible can change";
  const std::vector<EventRoleCase> cases = {
      {std::nullopt, 7, 5, 2, "n1 - 7 TD - 5 2", ""},
      {std::nullopt, 7, 6, std::nullopt, "n1 - 7 CHEF - 6 -", ""},
      {std::nullopt, 7, 1, std::nullopt, "", "unknown role at the event 1"},
      {"zz", 7, 5, std::nullopt, "", "unknown assignment zz"},
      {"e1", 8, 6, std::nullopt, "e1 - 8 CHEF - 6 -", ""},
      // The federation's assignment changes its days only.
      {"r1", 7, 5, 3, "r1 - 7 TD - 5 3", ""},
      {"r1", 7, 6, 3, "", readonly_error},
      {"r1", 8, 5, 3, "", readonly_error},
      {"r2", 7, 5, 3, "", readonly_error},
      // A class role named here keeps its class and letter.
      {"c1", 8, 5, 1, "c1 k2 8 TD X 5 1", ""},
      // A role of a final class, and a judged one, stay as they are.
      {"f1", 7, 5, std::nullopt, "", "class 12 is final; reopen it first"},
      {"a1", 8, 5, std::nullopt, "", marks_error("10", "Bert Judge")},
      {"o1", 7, 6, std::nullopt, "", marks_error("11", "Olga Official")},
  };
  const ShowState state = roles_show();
  for (const EventRoleCase& c : cases) {
    RoleChanges changes;
    const std::string error = failure_of([&] {
      changes = prepare_set_event_role(state, c.assignment, c.person, c.role, c.days, true, kNow,
                                       counting_ids());
    });
    EXPECT_EQ(error, c.error) << text(c.assignment) << " " << c.role;
    if (!c.error.empty()) continue;
    ASSERT_EQ(changes.size(), 1u);
    const Assignment& a = std::get<AssignmentSet>(changes[0]).assignment;
    EXPECT_EQ(a.id + " " + text(a.class_id) + " " + std::to_string(a.person) + " " + a.role + " " +
                  text(a.letter) + " " + text(a.role_id) + " " + text(a.days),
              c.changed);
    EXPECT_EQ(a.responsible, true);
    EXPECT_EQ(a.updated_at, kNow);
  }
}

TEST(JudgingRoles, NewEventRoleAndTheFederationsFieldsKept) {
  ShowState state = roles_show();
  state.event.reset();
  const RoleChanges made =
      prepare_set_event_role(state, std::nullopt, 7, 5, std::nullopt, false, kNow, counting_ids());
  EXPECT_EQ(base::json::to_value(std::get<AssignmentSet>(made.at(0)).assignment), json::parse(R"({
      "id": "n1", "class": null, "person": 7, "role": "TD", "letter": null, "role_id": 5,
      "event": null, "fed_id": null, "on_event": true, "responsible": false, "readonly": false,
      "days": null, "updated_at": 1700000000123, "looked_up": false})"));
  const RoleChanges kept =
      prepare_set_event_role(state, "r1", 7, 5, 2, false, kNow, counting_ids());
  const Assignment& r1 = std::get<AssignmentSet>(kept.at(0)).assignment;
  EXPECT_EQ(r1.readonly, true);
  EXPECT_EQ(r1.fed_id, 77u);
}

TEST(JudgingRoles, RemovingAnEventRole) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"e1", ""},
      {"c1", ""},
      {"r1", "given by Redaz Ozaruzevez: it stays"},
      {"zz", "unknown assignment zz"},
      {"f1", "class 12 is final; reopen it first"},
      {"a1", marks_error("10", "Bert Judge")},
  };
  ShowState state = roles_show();
  for (const auto& [id, message] : cases) {
    RoleChanges changes;
    EXPECT_EQ(failure_of([&] { changes = prepare_remove_event_role(state, id); }), message) << id;
    if (message.empty()) {
      EXPECT_EQ(described(changes), std::vector<std::string>{"removed " + id});
    }
  }
  apply_changes(state, prepare_remove_event_role(state, "e1"));
  EXPECT_EQ(failure_of([&] { prepare_remove_event_role(state, "e1"); }), "unknown assignment e1");
}

}  // namespace
}  // namespace corvano::edits::testing::judging_roles
