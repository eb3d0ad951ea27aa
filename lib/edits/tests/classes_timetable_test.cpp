// The timetable: positions after a move, moves within a day and to another
// day, and moves by one step.

#include <gtest/gtest.h>

#include <string>

#include "classes_fixture.hpp"
#include "corvano/edits/classes.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// "id=position" for each change, in order.
std::vector<std::string> moves_of(const Changes& changes) {
  std::vector<std::string> out;
  for (const Change& change : changes) {
    const Class& cls = set_class_of(change);
    // A class without a position would show as 0. Positions count from 1, so that cannot be taken
    // for a real place.
    out.push_back(cls.id + "@" + cls.date + "=" + std::to_string(cls.position.value_or(0)));
  }
  return out;
}

// Makes a class with the four values the timetable tests care about. All of them belong to
// published class 1, as the timetable goes by date and position.
Class at(std::string id, std::string number, std::string date,
         std::optional<std::uint32_t> position) {
  Class cls = plain_class(std::move(id), std::move(number), 1, std::move(date));
  cls.position = position;
  return cls;
}

TEST(ClassesTimetable, MoveClassChangesTouchOnlyWhatMoves) {
  const Class a = at("a", "1", "d", 1);
  const Class b = at("b", "2", "d", 3);
  const Class c = at("c", "3", "d", 4);
  const Class none = at("n", "4", "d", std::nullopt);
  EXPECT_TRUE(move_class_changes({&a}).empty());
  // The list gives the wanted order, and positions 1, 3, 4 become 1, 2, 3. Class a is at 1
  // already, so only b and c give a change.
  EXPECT_EQ(moves_of(move_class_changes({&a, &b, &c})),
            (std::vector<std::string>{"b@d=2", "c@d=3"}));
  EXPECT_EQ(moves_of(move_class_changes({&a, &none})), (std::vector<std::string>{"n@d=2"}));
  // The second argument is the number of places already taken before the list, so the first class
  // gets 2 + 1 = 3.
  EXPECT_EQ(moves_of(move_class_changes({&a}, 2)), (std::vector<std::string>{"a@d=3"}));
}

TEST(ClassesTimetable, ClassesOfADayInTheirOrder) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.set_class(at("x1", "B 10", "2024-05-01", std::nullopt));
  show.set_class(at("x2", "A 7", "2024-05-01", std::nullopt));
  show.set_class(at("x3", "12", "2024-05-01", std::nullopt));
  show.set_class(at("x4", "3", "2024-05-01", std::nullopt));
  // The only class of the day with a position. It comes first despite its number 99; the others
  // follow by the number within their text: 3, A 7, B 10, 12. Sorting them as text would put 12
  // first.
  show.set_class(at("x5", "99", "2024-05-01", 1));
  show.set_class(at("x6", "1", "2024-05-02", 1));
  const ShowState state = show.state();
  std::vector<std::string> ids;
  for (const Class* cls : classes_of_day(state, "2024-05-01")) ids.push_back(cls->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"x5", "x4", "x2", "x1", "x3"}));
  // The first move gives every class of the day its position.
  EXPECT_EQ(moves_of(prepare_move_class_to_date(state, "x4", std::nullopt, 0)),
            (std::vector<std::string>{"x4@2024-05-01=1", "x5@2024-05-01=2", "x2@2024-05-01=3",
                                      "x1@2024-05-01=4", "x3@2024-05-01=5"}));
}

TEST(ClassesTimetable, MovesWithinADayAndToAnother) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.set_class(at("a", "1", "2024-05-01", 1));
  show.set_class(at("b", "2", "2024-05-01", 2));
  show.set_class(at("c", "3", "2024-05-01", 3));
  show.set_class(at("p", "4", "2024-05-02", 1));
  show.set_class(at("q", "5", "2024-05-02", 2));
  show.set_class(at("alone", "6", "2024-05-03", 1));
  // Class p is final at place 1 of the second day. Moves that leave it there are allowed; a move
  // that would shift it is refused.
  show.then(ClassFinalised{"p", {}});
  const ShowState state = show.state();
  using V = std::vector<std::string>;
  // An empty date means that the class stays on its own day.
  const std::optional<std::string> own;
  struct Case {
    std::string label;
    std::string class_id;
    std::optional<std::string> date;
    // The target counts from 0 while positions count from 1, so moving c to 0 gives it position 1.
    // On another day a target past the end becomes the last place (9 gives 3 on a day with two
    // classes); on its own day it gives no change.
    std::uint64_t to;
    V moves;
    std::string failure;
  } cases[] = {
      {"last to first", "c", own, 0, V{"c@2024-05-01=1", "a@2024-05-01=2", "b@2024-05-01=3"}, ""},
      {"first to second", "a", own, 1, V{"b@2024-05-01=1", "a@2024-05-01=2"}, ""},
      {"own date", "a", "2024-05-01", 1, V{"b@2024-05-01=1", "a@2024-05-01=2"}, ""},
      {"same place", "b", own, 1, V{}, ""},
      {"past the end", "a", own, 3, V{}, ""},
      {"to another day", "a", "2024-05-02", 1,
       V{"b@2024-05-01=1", "c@2024-05-01=2", "q@2024-05-02=3", "a@2024-05-02=2"}, ""},
      {"past the end of another day", "b", "2024-05-02", 9, V{"c@2024-05-01=2", "b@2024-05-02=3"},
       ""},
      {"to an empty day", "alone", "2024-05-09", 0, V{"alone@2024-05-09=1"}, ""},
      // A final class keeps its place, so a move that would renumber it fails.
      {"before a final class", "a", "2024-05-02", 0, V{}, "class 4 is final; reopen it first"},
      {"the final class itself", "p", own, 1, V{}, "class 4 is final; reopen it first"},
      {"bad date", "a", "2024-13-01", 0, V{}, "2024-13-01 is not a date (YYYY-MM-DD)"},
      {"unknown", "z", own, 0, V{}, "unknown class z"},
  };
  for (const Case& c : cases) {
    // Stays empty if the call refuses, so the comparison of moves below holds for refused cases
    // too.
    Changes changes;
    EXPECT_EQ(
        failure_of([&] { changes = prepare_move_class_to_date(state, c.class_id, c.date, c.to); }),
        c.failure)
        << c.label;
    EXPECT_EQ(moves_of(changes), c.moves) << c.label;
  }
  // A step is relative to the present place: b at 2 with step 1 trades places with c. A step of 0,
  // or one beyond either end of the day, gives no changes.
  struct Step {
    std::string class_id;
    std::int64_t step;
    V moves;
  } steps[] = {
      {"b", 1, V{"c@2024-05-01=2", "b@2024-05-01=3"}},
      {"b", -1, V{"b@2024-05-01=1", "a@2024-05-01=2"}},
      {"b", 0, V{}},
      {"a", -1, V{}},
      {"c", 1, V{}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(moves_of(prepare_move_class_step(state, s.class_id, s.step)), s.moves) << s.step;
  }
  EXPECT_EQ(failure_of([&] { prepare_move_class_step(state, "z", 1); }), "unknown class z");
}

}  // namespace
}  // namespace corvano::edits
