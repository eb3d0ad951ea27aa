// The start-order commands end to end through `Office::call`: each edit is
// stored, undone back to the same state and redone; the argument blocks with
// their defaults and refusals; the draw seeds taken before the show is named;
// the section views; every class of the practice show.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/start_order.hpp"
#include "practice_fixture.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing {
namespace {

// The records the start-order commands touch, as JSON.
json state_json(const show::ShowState& state) {
  json out = json::object();
  out["event"] = state.event ? base::json::to_value(*state.event) : json(nullptr);
  for (const auto& [id, cls] : state.classes) out["classes"][id] = base::json::to_value(cls);
  // Start lists as they are read, in `order` (equal orders in stored order):
  // starts of equal order may come back from an undo in another stored order.
  for (const auto& [id, stored] : state.start_lists) {
    std::vector<show::Start> starts = stored;
    std::ranges::stable_sort(starts, {}, &show::Start::order);
    json& list = out["starts"][id];
    list = json::array();
    for (const show::Start& start : starts) list.push_back(base::json::to_value(start));
  }
  for (const auto& [id, assignment] : state.assignments) {
    out["assignments"][id] = base::json::to_value(assignment);
  }
  for (const auto& [id, team] : state.teams) out["teams"][id] = base::json::to_value(team);
  out["conflicts"] = state.conflicts.size();
  return out;
}

// The road's show (class "k1" of published class 100 with twelve riders),
// a team class "t" of published class 300 (teams A, B, C of two riders) and
// an assignment of class "k1".
std::vector<show::Operation> start_order_show() {
  std::vector<show::Operation> ops = base_operations();
  show::EventImported teams;
  teams.event.id = 9;
  teams.event.number = "E9";
  show::PublishedClass published;
  published.id = 300;
  published.number = "3";
  published.team_size = 2;
  teams.published_classes.push_back(published);
  std::vector<show::Start> starts;
  const char* names[] = {"A", "B", "C"};
  for (std::uint32_t t = 0; t < 3; ++t) {
    show::Team team;
    team.id = names[t];
    team.published = 300;
    teams.teams.push_back(team);
    for (std::uint32_t k = 1; k <= 2; ++k) {
      show::Entry entry;
      entry.id = 40 + 2 * t + k;
      entry.published = 300;
      entry.rider = t * 2 + k;
      entry.team = names[t];
      teams.entries.push_back(entry);
      starts.push_back(show::Start{entry.id, k, std::nullopt, t + 1});
    }
  }
  show::Class team_class = road_class("t", "3");
  team_class.published = 300;
  team_class.teams = {"A", "B", "C"};
  show::Assignment judge;
  judge.id = "j1";
  judge.class_id = "k1";
  judge.person = 5;
  judge.role = "DRI";
  ops.push_back(op("base", 4, 0, teams));
  ops.push_back(op("base", 5, 0, show::ClassSet{team_class, std::nullopt}));
  ops.push_back(op("base", 6, 0, show::StartsSet{"t", starts, std::nullopt, {}, false}));
  ops.push_back(op("base", 7, 0, show::AssignmentSet{judge}));
  return ops;
}

class StartOrderCommands : public RoadTest {
 protected:
  StartOrderCommands() { make_show(start_order_show()); }

  json with_show(json args) {
    args["show"] = "s";
    return args;
  }

  // Runs the edit, checks its undo label, undoes it back to the state before
  // and redoes it; answers the edit's answer.
  json round_trip(const std::string& command, json args) {
    const json before = state_json(state());
    now_ += 1000;
    const json answer = ok(command, with_show(args));
    EXPECT_EQ(answer.value("undo", json()), command) << answer.dump();
    EXPECT_FALSE(answer.contains("unchanged")) << command;
    const json after = state_json(state());
    EXPECT_NE(after, before) << command;
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    now_ += 1000;
    ok("undo", {{"show", "s"}});
    EXPECT_EQ(state_json(state()), before) << command << " undone";
    now_ += 1000;
    ok("redo", {{"show", "s"}});
    EXPECT_EQ(state_json(state()), after) << command << " redone";
    return answer;
  }
};

TEST_F(StartOrderCommands, EveryCommandRoundTripsThroughUndo) {
  round_trip("draw", {{"class", "k1"}});
  round_trip("draw", {{"class", "t"}});
  round_trip("move_start", {{"class", "k1"}, {"entry", 15}, {"to", 1}});
  round_trip(
      "set_layout",
      {{"class", "k1"},
       {"setup",
        {{"layout",
          {{"StartTimes",
            {{"first", 480}, {"minutes", 3}, {"breaks", {{720, 780}}}, {"move_up", false}}}}},
         {"line_after", nullptr}}}});
  round_trip("number", {{"class", "k1"}, {"first", 101}});
  round_trip("number", {{"class", "t"}});
  round_trip("reorder", {{"class", "k1"}, {"by", "name"}, {"descending", true}});
  round_trip("reorder", {{"class", "k1"}, {"by", "from"}, {"entry", 20}});
  round_trip("set_fixed_numbers", {{"fixed", true}});
  round_trip("number_show", {{"order", "horse"}});
  round_trip("set_fixed_numbers", {{"fixed", false}});

  // Divided into two sections and joined back, each undoable.
  json division = json::array();
  for (int rider = 0; rider < 12; ++rider) division.push_back({rider < 6 ? 0 : 1});
  const json divided =
      round_trip("apply_sections", {{"published", 100}, {"parts", 2}, {"sections", division}});
  EXPECT_EQ(divided.at("class"), "100a");
  EXPECT_EQ(state().classes.count("k1"), 0u);
  std::vector<std::string> judged;
  for (const auto& [id, assignment] : state().assignments) judged.push_back(*assignment.class_id);
  std::ranges::sort(judged);
  EXPECT_EQ(judged, (std::vector<std::string>{"100a", "100b"}));
  const json again =
      ok("apply_sections", with_show({{"published", 100}, {"parts", 2}, {"sections", division}}));
  EXPECT_EQ(again.at("unchanged"), true);
  EXPECT_EQ(again.at("class"), "100a");
  for (auto& rider : division) rider = {0};
  const json joined =
      round_trip("apply_sections", {{"published", 100}, {"parts", 1}, {"sections", division}});
  EXPECT_EQ(joined.at("class"), "100");

  const json split = round_trip("split", {{"class", "100"}, {"parts", 3}});
  const show::ShowState parts = state();
  EXPECT_EQ(parts.classes.count("100"), 0u);
  EXPECT_EQ(parts.start_lists.at("100c").size(), 4u);
  std::size_t copied = 0;
  for (const auto& [id, assignment] : parts.assignments) {
    EXPECT_NE(assignment.class_id, "100") << id;
    copied += 1;
  }
  EXPECT_EQ(copied, 3u);
}

TEST_F(StartOrderCommands, DrawSeedsComeBeforeTheShow) {
  // The generator starts at 1: the first seed is its first value.
  EXPECT_EQ(error("draw", {{"class", "k1"}}), "missing argument show");
  ok("draw", with_show({{"class", "k1"}}));
  edits::Xorshift generator(1);
  generator.next();
  const std::uint64_t second = generator.next() % 131621703842267136ull;
  const show::ShowState drawn = state();
  show::ShowState before;
  {
    std::vector<show::Operation> ops = start_order_show();
    before = show::rebuild_show_state(ops);
  }
  const edits::Changes expected = edits::prepare_draw(before, "k1", second);
  EXPECT_EQ(drawn.start_lists.at("k1").size(), 12u);
  const auto& starts = std::get<show::StartsSet>(expected[1]).starts;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    EXPECT_EQ(drawn.start_lists.at("k1")[i].entry, starts[i].entry) << i;
  }
}

TEST_F(StartOrderCommands, ArgumentBlocks) {
  EXPECT_EQ(error("draw", {{"show", "s"}}), "missing argument class");
  EXPECT_EQ(error("move_start", with_show({{"class", "k1"}, {"to", 1}})), "missing argument entry");
  EXPECT_EQ(error("move_start", with_show({{"class", "k1"}, {"entry", 11}, {"to", -1}})),
            "missing argument to");
  EXPECT_EQ(error("move_start", with_show({{"class", "k1"}, {"entry", 99}, {"to", 1}})),
            "not a starter of this class");
  EXPECT_EQ(error("set_fixed_numbers", with_show({{"fixed", "true"}})), "missing argument fixed");
  EXPECT_EQ(error("reorder", with_show({{"class", "k1"}, {"by", "points"}})),
            "no start order called points");
  EXPECT_EQ(error("reorder", with_show({{"class", "k1"}, {"by", "Name"}})),
            "no start order called Name");
  EXPECT_EQ(error("reorder", with_show({{"class", "k1"}, {"by", "from"}})),
            "missing argument entry");
  EXPECT_EQ(error("reorder", with_show({{"class", "k1"}, {"by", "follow"}})),
            "missing argument other");
  EXPECT_EQ(error("reorder", with_show({{"class", "t"}, {"by", "name"}})),
            "team classes: the order is set by teams");
  EXPECT_EQ(error("set_layout", with_show({{"class", "k1"}})).rfind("layout: ", 0), 0u);
  EXPECT_EQ(error("set_layout", with_show({{"class", "k1"}, {"setup", {{"layout", "Round"}}}}))
                .rfind("layout: ", 0),
            0u);
  EXPECT_EQ(error("apply_sections", with_show({{"published", 100}, {"parts", 2}})),
            "missing argument sections");
  EXPECT_EQ(
      error("apply_sections", with_show({{"published", 100}, {"parts", 2}, {"sections", {0}}})),
      "a rider's horses' sections");
  EXPECT_EQ(
      error("apply_sections", with_show({{"published", 100}, {"parts", 2}, {"sections", {{"1"}}}})),
      "a section is a number");
  EXPECT_EQ(error("apply_sections",
                  with_show({{"published", 300}, {"parts", 2}, {"sections", json::array()}})),
            "team classes are divided by teams");
  EXPECT_EQ(error("split", with_show({{"class", "k1"}, {"parts", 13}})),
            "13 sections for 12 starters?");

  // Defaults: `parts` 2, `first` 1 (also for a text or a fraction).
  EXPECT_EQ(ok("split", with_show({{"class", "k1"}, {"parts", "3"}})).at("undo"), "split");
  EXPECT_EQ(state().start_lists.at("k1b").size(), 6u);
  ok("number", with_show({{"class", "k1b"}, {"first", 2.5}}));
  EXPECT_EQ(state().start_lists.at("k1b").front().start_number, 1u);
  ok("number", with_show({{"class", "k1b"}, {"first", 4294967297ull}}));
  EXPECT_EQ(state().start_lists.at("k1b").front().start_number, 1u);
}

TEST_F(StartOrderCommands, StaleSectionPlansAreRefused) {
  json division = json::array();
  json entries = json::array();
  for (int rider = 0; rider < 12; ++rider) {
    division.push_back({rider < 6 ? 0 : 1});
    entries.push_back({11 + rider});
  }
  json stale = entries;
  std::swap(stale[0], stale[1]);
  EXPECT_EQ(
      error("apply_sections",
            with_show(
                {{"published", 100}, {"parts", 2}, {"sections", division}, {"entries", stale}})),
      "the start lists changed since the sections were shown; look at them again");
  EXPECT_EQ(
      ok("apply_sections",
         with_show(
             {{"published", 100}, {"parts", 2}, {"sections", division}, {"entries", entries}}))
          .at("undo"),
      "apply_sections");
}

TEST_F(StartOrderCommands, NumbersPerClassOrForTheWholeShow) {
  EXPECT_EQ(error("number_show", with_show({})),
            "start numbers are given class by class; fix them for the whole event first");
  ok("set_fixed_numbers", with_show({{"fixed", true}}));
  // Numbers of one class would clash with the show's fixed numbers.
  EXPECT_EQ(error("number", with_show({{"class", "k1"}})),
            "start numbers are fixed for the whole event; number the whole show instead");
  ok("number_show", with_show({{"order", "name"}, {"descending", true}}));
  // Eighteen entries start in the show: numbers 1 to 18, one each.
  std::vector<std::uint32_t> numbers;
  for (const auto& [id, starts] : state().start_lists) {
    for (const show::Start& start : starts) numbers.push_back(start.start_number.value_or(0));
  }
  std::ranges::sort(numbers);
  std::vector<std::uint32_t> expected(18);
  for (std::uint32_t i = 0; i < 18; ++i) expected[i] = i + 1;
  EXPECT_EQ(numbers, expected);
}

TEST_F(StartOrderCommands, SectionViews) {
  const json plan = ok("sections", with_show({{"published", 100}}));
  EXPECT_EQ(plan.at("sections"), json::array({"k1"}));
  EXPECT_EQ(plan.at("number"), "1");
  EXPECT_EQ(plan.at("locked"), nullptr);
  ASSERT_EQ(plan.at("riders").size(), 12u);
  EXPECT_EQ(plan.at("riders")[0].at("name"), "Rider 1");
  EXPECT_EQ(plan.at("riders")[0].at("horses")[0].at("horse"), "Horse 11");
  EXPECT_EQ(ok("sections", with_show({{"published", 300}})).at("locked"),
            (json{{"why", "teams"}, {"class", nullptr}}));
  EXPECT_EQ(error("sections", with_show({{"published", 999}})), "unknown published class 999");
  EXPECT_EQ(error("sections", with_show({{"published", "100"}})), "missing argument published");

  // Twelve riders of one horse each, balanced in two: six and six.
  json halves = json::array();
  for (int rider = 0; rider < 12; ++rider) halves.push_back({rider < 6 ? 0 : 1});
  EXPECT_EQ(ok("suggest_sections", with_show({{"published", 100}, {"rule", "balanced"}})), halves);
  json one = json::array();
  for (int rider = 0; rider < 12; ++rider) one.push_back({0});
  EXPECT_EQ(ok("suggest_sections",
               with_show({{"published", 100}, {"rule", "pony"}, {"groups", {"AB", 7}}})),
            [] {
              json last = json::array();
              for (int rider = 0; rider < 12; ++rider) last.push_back({1});
              return last;
            }());
  EXPECT_EQ(ok("suggest_sections", with_show({{"published", 100}, {"parts", 1}, {"rule", "club"}})),
            one);
  // A locked plan is proposed all the same.
  EXPECT_EQ(ok("suggest_sections", with_show({{"published", 300}, {"rule", "balanced"}})).size(),
            6u);

  const struct {
    json args;
    std::string message;
  } refusals[] = {
      {{{"published", 100}}, "missing argument rule"},
      {{{"published", 100}, {"rule", "size"}}, "no rule called size"},
      {{{"published", 100}, {"rule", "pony"}}, "missing argument groups"},
      {{{"published", 100}, {"rule", "pony"}, {"groups", json::array()}}, "0 sections?"},
      {{{"published", 100}, {"rule", "level"}, {"parts", 0}}, "0 sections?"},
      {{{"published", 100}, {"rule", "level"}, {"parts", 27}}, "27 sections?"},
  };
  for (const auto& [args, message] : refusals) {
    EXPECT_EQ(error("suggest_sections", with_show(args)), message) << args.dump();
  }

  // The proposal applied divides the class as proposed.
  ok("apply_sections", with_show({{"published", 100}, {"parts", 2}, {"sections", halves}}));
  EXPECT_EQ(ok("sections", with_show({{"published", 100}})).at("sections"),
            json::array({"100a", "100b"}));
}

// Start numbers travel with their entries into sections divided again,
// joined, or made of the parts of a split; where two rows of one section
// bring one number, the row of the section's own class (else of the class
// first in class order) keeps it and the other comes in as a row moved
// between sections does: without a number while the section's numbers are
// not given, else with the next free one. The answer names those riders, no
// start list holds a number twice, and each division undoes back to the same
// state. Under fixed numbers every pair keeps its number.
// Class by class, a row moved into a numbered section that gives its number
// to another rider there takes the next free number of that section; a row
// whose number is free there keeps it.
TEST_F(StartOrderCommands, ARowMovedOntoANumberTakenInItsNewSectionTakesTheNextFree) {
  const json plan = ok("sections", with_show({{"published", 100}}));
  json division = json::array();
  const std::size_t riders = plan.at("riders").size();
  for (std::size_t r = 0; r < riders; ++r) {
    division.push_back(json::array());
    for (std::size_t h = 0; h < plan.at("riders")[r].at("horses").size(); ++h) {
      division.back().push_back(r >= riders / 2 ? 1 : 0);
    }
  }
  now_ += 1000;
  ok("apply_sections", with_show({{"published", 100}, {"parts", 2}, {"sections", division}}));
  for (const char* section : {"100a", "100b"}) {
    now_ += 1000;
    ok("number", with_show({{"class", section}}));
  }
  const auto numbers_of = [this](const std::string& section) {
    std::map<std::uint64_t, std::optional<std::uint32_t>> out;
    const show::ShowState held = state();
    for (const show::Start& start : held.start_lists.at(section)) {
      out[start.entry] = start.start_number;
    }
    return out;
  };
  const auto in_a = numbers_of("100a");
  const auto in_b = numbers_of("100b");
  ASSERT_TRUE(in_b.contains(17));
  ASSERT_TRUE(in_b.at(17));
  // Entry 17's number is given in the first section too.
  ASSERT_TRUE(std::ranges::any_of(in_a, [&](const auto& row) { return row.second == in_b.at(17); }));
  std::uint32_t highest = 0;
  for (const auto& [entry, number] : in_a) highest = std::max(highest, number.value_or(0));
  round_trip("move_entry", {{"entry", 17}, {"from", "100b"}, {"to", "100a"}});
  std::map<std::uint64_t, std::optional<std::uint32_t>> expected = in_a;
  expected[17] = highest + 1;
  EXPECT_EQ(numbers_of("100a"), expected);
}

TEST_F(StartOrderCommands, NumbersTravelIntoSectionsOnce) {
  struct Step {
    std::string command;
    json args;  // for "apply_sections" the division's rule and its parts
  };
  struct Case {
    const char* name;
    bool fixed;
    std::vector<Step> steps;
    // Of the last division: "<section> <entry> <from>><to>", "-" for none.
    std::vector<std::string> renumbered;
  };
  const json halves = {{"rule", "halves"}, {"parts", 2}};
  const json alternate = {{"rule", "alternate"}, {"parts", 2}};
  const json whole = {{"rule", "whole"}, {"parts", 1}};
  const Step number_a{"number", {{"class", "100a"}}};
  const Step number_b{"number", {{"class", "100b"}}};
  const Step fixed{"set_fixed_numbers", {{"fixed", true}}};
  const Step number_show{"number_show", {{"order", "start_order"}}};
  const Case cases[] = {
      {"divided again",
       false,
       {{"apply_sections", halves}, number_a, number_b, {"apply_sections", alternate}},
       {"1a 17 1>6", "1a 19 3>7", "1a 21 5>8", "1b 12 2>7", "1b 14 4>8", "1b 16 6>9"}},
      {"joined",
       false,
       {{"apply_sections", halves}, number_a, number_b, {"apply_sections", whole}},
       {"1 17 1>7", "1 18 2>8", "1 19 3>9", "1 20 4>10", "1 21 5>11", "1 22 6>12"}},
      {"split, one part numbered, joined",
       false,
       {{"number", {{"class", "k1"}}},
        {"split", {{"class", "k1"}, {"parts", 2}}},
        {"number", {{"class", "k1b"}}},
        {"apply_sections", whole}},
       {"1 17 1>7", "1 18 2>8", "1 19 3>9", "1 20 4>10", "1 21 5>11", "1 22 6>12"}},
      {"joined into a class not numbered",
       false,
       {{"apply_sections", halves},
        number_b,
        {"move_entry", {{"entry", 17}, {"from", "100b"}, {"to", "100a"}}},
        {"move_entry", {{"entry", 18}, {"from", "100b"}, {"to", "100a"}}},
        number_b,
        {"apply_sections", whole}},
       {"1 19 1>-", "1 20 2>-"}},
      // A row moved into a numbered section whose number is taken there takes
      // the next free one.
      {"moved into a numbered section, joined",
       false,
       {{"apply_sections", halves},
        number_a,
        number_b,
        {"move_entry", {{"entry", 17}, {"from", "100b"}, {"to", "100a"}}},
        {"apply_sections", whole}},
       {"1 18 2>8", "1 19 3>9", "1 20 4>10", "1 21 5>11", "1 22 6>12"}},
      {"divided again, fixed",
       true,
       {fixed, number_show, {"apply_sections", halves}, {"apply_sections", alternate}},
       {}},
      {"joined, fixed",
       true,
       {fixed,
        number_show,
        {"apply_sections", halves},
        {"move_entry", {{"entry", 17}, {"from", "100b"}, {"to", "100a"}}},
        {"apply_sections", whole}},
       {}},
      {"split and joined, fixed",
       true,
       {fixed, number_show, {"split", {{"class", "k1"}, {"parts", 2}}}, {"apply_sections", whole}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_show(start_order_show(), c.name);
    const auto call = [&](const std::string& command, json args) {
      args["show"] = c.name;
      now_ += 1000;
      return ok(command, args);
    };
    const auto picture = [&] { return state_json(state(c.name)); };
    const auto numbers = [&] {
      std::map<std::uint64_t, std::optional<std::uint32_t>> out;
      for (const auto& [id, starts] : state(c.name).start_lists) {
        std::set<std::uint32_t> held;
        for (const show::Start& start : starts) {
          out[start.entry] = start.start_number;
          if (start.start_number) {
            EXPECT_TRUE(held.insert(*start.start_number).second)
                << "class " << id << " number " << *start.start_number;
          }
        }
      }
      return out;
    };
    json answer;
    for (const Step& step : c.steps) {
      if (step.command != "apply_sections") {
        call(step.command, step.args);
        numbers();
        continue;
      }
      const json plan = call("sections", {{"published", 100}});
      json division = json::array();
      const std::size_t riders = plan.at("riders").size();
      for (std::size_t r = 0; r < riders; ++r) {
        const std::string rule = step.args.at("rule");
        const int section = rule == "halves" ? r >= riders / 2 : rule == "alternate" ? r % 2 : 0;
        division.push_back(json::array());
        for (std::size_t h = 0; h < plan.at("riders")[r].at("horses").size(); ++h) {
          division.back().push_back(section);
        }
      }
      const json before = picture();
      const auto numbers_before = numbers();
      answer = call("apply_sections",
                    {{"published", 100}, {"parts", step.args.at("parts")}, {"sections", division}});
      EXPECT_EQ(answer.at("undo"), "apply_sections");
      const json after = picture();
      EXPECT_EQ(after.at("conflicts"), 0);
      if (c.fixed) EXPECT_EQ(numbers(), numbers_before);
      numbers();
      call("undo", json::object());
      EXPECT_EQ(picture(), before) << "undone";
      call("redo", json::object());
      EXPECT_EQ(picture(), after) << "redone";
    }
    std::vector<std::string> renumbered;
    for (const json& rider : answer.at("renumbered")) {
      const std::string entry = std::to_string(rider.at("entry").get<std::uint64_t>());
      renumbered.push_back(rider.at("class").get<std::string>() + " " + entry + " " +
                           std::to_string(rider.at("from").get<std::uint32_t>()) + ">" +
                           (rider.at("to").is_null() ? "-" : rider.at("to").dump()));
      EXPECT_EQ(rider.at("rider"), "Rider " + std::to_string(std::stoi(entry) - 10));
      EXPECT_EQ(rider.at("horse"), "Horse " + entry);
      // The number the answer names is the one the start list holds.
      const std::optional<std::uint32_t> held = numbers().at(rider.at("entry"));
      EXPECT_EQ(held ? json(*held) : json(nullptr), rider.at("to")) << entry;
    }
    EXPECT_EQ(renumbered, c.renumbered);
  }
}

// Every class of the practice show goes through the start-order commands:
// drawn, numbered, reordered, laid out, split and divided into sections;
// afterwards no class holds a start number twice and no assignment names a
// class that is gone. The edits of one plain and one team class are undone
// back to the same records and redone.
class StartOrderPractice : public PracticeShowTest {
 protected:
  StartOrderPractice() { set_up_every_class(); }

  // One class per published class, its id the federation id, with a first
  // start list drawn from the entries not on the waiting list.
  void set_up_every_class() {
    with_show_mut(office(), show_, "set_up", [](const show::ShowState& state) {
      std::vector<show::Change> changes;
      for (const auto& [id, published] : state.published_classes) {
        show::Class cls;
        cls.id = std::to_string(id);
        cls.number = published.number;
        cls.name = "Prix " + published.number;
        cls.published = id;
        std::vector<std::uint64_t> entries;
        for (const auto& [entry_id, entry] : state.entries) {
          if (entry.published == id && !entry.waiting_list) entries.push_back(entry_id);
        }
        edits::DrawnOrder drawn = edits::draw_start_order(state, cls, entries, 7);
        cls.teams = drawn.teams;
        const std::string class_id = cls.id;
        changes.push_back(show::ClassSet{std::move(cls), std::nullopt});
        changes.push_back(
            show::StartsSet{class_id, std::move(drawn.starts), std::nullopt, {}, false});
      }
      return changes;
    });
  }

  // The records the start-order commands touch.
  json picture() {
    return with_show(office(), show_,
                     [](const show::ShowStore& store) { return state_json(store.state); });
  }

  // The edit is stored under its label, undone to the picture before and
  // redone to the picture after.
  json round_trip(const std::string& command, json args) {
    args["show"] = show_;
    const json before = picture();
    now_ += 1000;
    const json answer = ok(command, args);
    EXPECT_EQ(answer.value("undo", json()), command) << args.dump();
    const json after = picture();
    EXPECT_EQ(after.at("conflicts"), 0) << args.dump();
    now_ += 1000;
    ok("undo", {{"show", show_}});
    EXPECT_EQ(picture(), before) << args.dump() << " undone";
    now_ += 1000;
    ok("redo", {{"show", show_}});
    EXPECT_EQ(picture(), after) << args.dump() << " redone";
    return answer;
  }

  void expect_sound() {
    with_show(office(), show_,
              [](const show::ShowStore& store) { expect_sound_state(store.state); });
  }

  static void expect_sound_state(const show::ShowState& now) {
    for (const auto& [id, starts] : now.start_lists) {
      std::set<std::uint32_t> numbers;
      for (const show::Start& start : starts) {
        if (start.start_number) {
          EXPECT_TRUE(numbers.insert(*start.start_number).second)
              << "class " << id << " number " << *start.start_number;
        }
      }
    }
    for (const auto& [id, assignment] : now.assignments) {
      if (!assignment.class_id) continue;
      EXPECT_TRUE(now.classes.contains(*assignment.class_id)) << id;
    }
  }
};

// The first class set up from a published class with or without a team
// size.
std::string first_class(const show::ShowState& state, bool teams) {
  for (const auto& [id, cls] : state.classes) {
    if (cls.teams.empty() != teams && !state.start_lists.at(id).empty()) return id;
  }
  return "";
}

TEST_F(StartOrderPractice, EveryClassDrawnNumberedAndDivided) {
  const show::ShowState start = state();
  ASSERT_FALSE(start.classes.empty());
  if (start.event->fixed_start_numbers)
    ok("set_fixed_numbers", {{"fixed", false}, {"show", show_}});
  for (const auto& [id, cls] : start.classes) {
    SCOPED_TRACE(id);
    ok("draw", {{"class", id}, {"show", show_}});
    ok("number", {{"class", id}, {"show", show_}});
    if (cls.teams.empty()) {
      ok("reorder", {{"class", id}, {"by", "name"}, {"show", show_}});
      const json proposal =
          ok("suggest_sections",
             {{"published", cls.published}, {"rule", "balanced"}, {"show", show_}});
      ok("apply_sections",
         {{"published", cls.published}, {"parts", 2}, {"sections", proposal}, {"show", show_}});
    } else {
      ok("split", {{"class", id}, {"parts", 2}, {"show", show_}});
    }
  }
  expect_sound();
}

TEST_F(StartOrderPractice, EditsOfAPlainAndATeamClassRoundTrip) {
  const show::ShowState start = state();
  const std::string plain = first_class(start, false);
  const std::string team = first_class(start, true);
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(team.empty());
  if (start.event->fixed_start_numbers)
    ok("set_fixed_numbers", {{"fixed", false}, {"show", show_}});
  for (const std::string& id : {plain, team}) {
    SCOPED_TRACE(id);
    round_trip("draw", {{"class", id}});
    round_trip(
        "set_layout",
        {{"class", id},
         {"setup",
          {{"layout",
            {{"StartTimes",
              {{"first", 480}, {"minutes", 4}, {"breaks", {{720, 780}}}, {"move_up", false}}}}},
           {"line_after", {3, "Soins du terrain"}}}}});
    round_trip("number", {{"class", id}, {"first", 1}});
  }
  round_trip("reorder", {{"class", plain}, {"by", "horse"}, {"descending", true}});
  const std::uint64_t last = state().start_lists.at(plain).back().entry;
  round_trip("move_start", {{"class", plain}, {"entry", last}, {"to", 1}});
  round_trip("set_fixed_numbers", {{"fixed", true}});
  round_trip("number_show", {{"order", "start_order"}});
  expect_sound();
  round_trip("set_fixed_numbers", {{"fixed", false}});

  const std::uint64_t published = start.classes.at(plain).published;
  const json proposal =
      ok("suggest_sections", {{"published", published}, {"rule", "balanced"}, {"show", show_}});
  const json divided = round_trip("apply_sections",
                                  {{"published", published}, {"parts", 2}, {"sections", proposal}});
  EXPECT_EQ(divided.at("class"), plain + "a");
  expect_sound();
  json joined = proposal;
  for (json& rider : joined) {
    for (json& line : rider) line = 0;
  }
  EXPECT_EQ(
      round_trip("apply_sections", {{"published", published}, {"parts", 1}, {"sections", joined}})
          .at("class"),
      plain);
  round_trip("split", {{"class", plain}, {"parts", 3}});
  round_trip("split", {{"class", team}, {"parts", 2}});
  expect_sound();
}

}  // namespace
}  // namespace corvano::office::testing
