// The class commands end to end through `Office::call` on the practice show:
// every class set up, configured, moved, finalised and reopened, each edit
// undone back to the same state and redone; the argument blocks with their
// three-way values and refusals.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "corvano/base/json_form.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace {

// The records the class commands touch, as JSON.
json state_json(const show::ShowState& state) {
  json out = json::object();
  for (const auto& [id, cls] : state.classes) out["classes"][id] = base::json::to_value(cls);
  for (const auto& [id, starts] : state.start_lists) {
    // No start list and an empty one read alike; a redone set-up gives a
    // parent class an empty one.
    if (starts.empty()) continue;
    json& list = out["starts"][id];
    list = json::array();
    for (const show::Start& start : starts) list.push_back(base::json::to_value(start));
  }
  for (const auto& [id, published] : state.published_classes) {
    out["published"][std::to_string(id)] = base::json::to_value(published);
  }
  // The show's 375 entries as their compact texts: a text is as strict as the
  // record's JSON value, and this state is taken four times per edit.
  for (const auto& [id, entry] : state.entries) {
    out["entries"][std::to_string(id)] = base::json::to_text(entry);
  }
  for (const auto& [id, prizes] : state.prizes) {
    out["prizes"][std::to_string(id)] = base::json::to_value(prizes);
  }
  for (const auto& [id, table] : state.scoring_tables) {
    out["tables"][std::to_string(id)] = table.definition;
  }
  for (const auto& [id, programme] : state.programmes) {
    out["programmes"][std::to_string(id)] = programme.definition;
  }
  for (const auto& [id, assignment] : state.assignments) {
    out["assignments"][id] = base::json::to_value(assignment);
  }
  for (const auto& [key, result] : state.results) {
    out["results"].push_back({key.first, key.second, result.values.size()});
  }
  for (const auto& [key, sheet] : state.sheets) {
    out["sheets"].push_back({std::get<0>(key), std::get<1>(key), base::json::to_value(sheet)});
  }
  for (const auto& [key, rank] : state.ranks) {
    out["ranks"].push_back({key.class_id, rank.rank, rank.reason});
  }
  out["conflicts"] = state.conflicts.size();
  return out;
}

class ClassCommands : public PracticeShowTest {
 protected:
  // The records the class commands touch, read from the open show in place.
  json touched() {
    return with_show(office(), show_,
                     [](const show::ShowStore& store) { return state_json(store.state); });
  }

  // Runs the edit, checks its undo label, undoes it back to the state before
  // (as `undone` changes it) and redoes it; answers the edit's answer.
  json round_trip(const std::string& command, const json& values,
                  const std::function<void(json&)>& undone = nullptr) {
    json before = touched();
    now_ += 1000;
    const json answer = ok(command, args(values));
    EXPECT_EQ(answer.value("undo", json()), command) << answer.dump();
    EXPECT_FALSE(answer.contains("unchanged")) << command << " " << values.dump();
    const json after = touched();
    EXPECT_FALSE(after == before) << command;
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    now_ += 1000;
    ok("undo", {{"show", show_}});
    if (undone) undone(before);
    expect_same(touched(), before, command + " undone");
    now_ += 1000;
    ok("redo", {{"show", show_}});
    expect_same(touched(), after, command + " redone");
    return answer;
  }

  // Reports only what differs: the states are large.
  static void expect_same(const json& now, const json& wanted, const std::string& what) {
    EXPECT_TRUE(now == wanted) << what << ": " << json::diff(wanted, now).dump();
  }

  void expect_unchanged(const std::string& command, const json& values) {
    const json answer = ok(command, args(values));
    EXPECT_EQ(answer.value("unchanged", false), true) << command << " " << answer.dump();
  }

  // Stores changes as another device's operations would arrive, outside the
  // commands (no undo step).
  void store(std::vector<show::Change> changes) {
    with_open_show(office(), show_, [&](show::ShowStore& store) {
      show::store_record(
          store, make_operations(office(), std::move(changes), "other", store.state.last_stamp));
    });
  }

  // The published classes of a discipline, in id order.
  std::vector<std::uint64_t> published_of(const std::string& discipline) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, published] : state().published_classes) {
      if (published.discipline == discipline) ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(ClassCommands, EveryClassSetUpConfiguredMovedFinalisedAndReopened) {
  const std::vector<std::uint64_t> jumping = published_of("CS");
  const std::vector<std::uint64_t> driving = published_of("CA");
  ASSERT_GE(jumping.size(), 2u);
  ASSERT_FALSE(driving.empty());

  // The second jumping class follows the first; every other class is drawn.
  const json first = round_trip("set_up_class", {{"published", jumping[0]}});
  EXPECT_EQ(first.at("class"), std::to_string(jumping[0]));
  const json following =
      round_trip("set_up_following", {{"published", jumping[1]}, {"model", jumping[0]}});
  EXPECT_EQ(following.at("class"), std::to_string(jumping[1]));
  // It says how many of its riders start in the first class's order: those
  // whose pair is on the first class's start list.
  std::size_t riders = 0;
  std::size_t matched = 0;
  const show::ShowState now = state();
  for (const auto& [id, entry] : now.entries) {
    if (entry.published != jumping[1] || entry.waiting_list) continue;
    ++riders;
    for (const show::Start& start : now.start_lists.at(std::to_string(jumping[0]))) {
      const show::Entry& model = now.entries.at(start.entry);
      if (model.rider == entry.rider && model.horse == entry.horse &&
          model.guest_horse == entry.guest_horse) {
        ++matched;
        break;
      }
    }
  }
  EXPECT_GT(riders, 0u);
  EXPECT_EQ(following.at("riders"), riders);
  EXPECT_EQ(following.at("matched"), matched);
  for (const auto& [id, published] : state().published_classes) {
    if (id == jumping[0] || id == jumping[1]) continue;
    EXPECT_EQ(round_trip("set_up_class", {{"published", id}}).at("class"), std::to_string(id));
  }
  EXPECT_EQ(error("set_up_class", args({{"published", jumping[0]}})),
            "class " + state().published_classes.at(jumping[0]).number + " is already set up");

  const std::string parent = std::to_string(driving[0]);
  const show::Class driving_class = state().classes.at(parent);
  ASSERT_GE(driving_class.phases.size(), 2u);
  round_trip("add_presentation", {{"class", parent}});
  round_trip("move_phase", {{"phase", driving_class.phases.back()}, {"to", 0}});
  round_trip("set_class_details",
             {{"class", driving_class.phases.back()}, {"driving", {{"rounds", 2}}}});

  const std::string k = std::to_string(jumping[0]);
  round_trip("set_class_details", {{"class", k},
                                   {"sponsor", " Bank "},
                                   {"placed_count", 8},
                                   {"extra_fields", json::array({{{"key", "Jury"}, {"value", 3}}})},
                                   {"max_time", "1:20"},
                                   {"category_text", "Young horses"}});
  const show::Class configured = state().classes.at(k);
  EXPECT_EQ(configured.sponsor, "Bank");
  EXPECT_EQ(configured.options.max_time, base::Decimal(80));
  EXPECT_EQ(configured.extra_fields->at(0).value, "");
  round_trip("set_class_details", {{"class", k}, {"placed_count", nullptr}, {"max_starters", 3}});
  EXPECT_EQ(state().start_lists.at(k).size(), 3u);
  round_trip("edit_class",
             {{"class", k}, {"name", " Opening "}, {"qualifier", std::to_string(jumping[1])}});
  expect_unchanged("edit_class", {{"class", k}, {"name", "Opening"}});
  round_trip("edit_class", {{"class", k}, {"qualifier", nullptr}});

  std::uint32_t other_table = 0;
  for (const auto& [id, table] : state().scoring_tables) {
    if (id != configured.scoring_table) other_table = id;
  }
  round_trip("set_scoring_table", {{"class", k}, {"table", other_table}});
  const std::string definition = state().scoring_tables.at(other_table).definition;
  expect_unchanged(
      "set_definition",
      {{"kind", "scoring_table"}, {"id", other_table}, {"definition", "  " + definition + "\n"}});

  round_trip("move_class", {{"class", k}, {"to", 0}, {"date", "2026-03-20"}});
  EXPECT_EQ(state().classes.at(k).date, "2026-03-20");
  const std::string day = state().classes.at(std::to_string(jumping[1])).date;
  round_trip("move_class", {{"class", k}, {"to", 0}, {"date", day}});
  round_trip("move_class", {{"class", k}, {"step", 5}});

  const std::uint64_t published_prizes = jumping[0];
  round_trip(
      "set_prizes",
      {{"published", published_prizes},
       {"prizes", {{"minimum", "10"}, {"amounts", {"100", "50", 0}}, {"natural", {"Rug"}}}}});
  EXPECT_EQ(state().prizes.at(published_prizes).amounts.size(), 2u);
  round_trip("set_prizes", {{"published", published_prizes}, {"prizes", nullptr}});

  // Finalised and reopened; a phase of a final class reopens its class.
  // Undoing a finalisation reopens the class: it runs, it is not planned again.
  const auto reopened = [](const std::string& id) {
    return [id](json& state) { state["classes"][id]["status"] = "Running"; };
  };
  round_trip("finalise", {{"class", k}}, reopened(k));
  expect_unchanged("finalise", {{"class", k}});
  EXPECT_EQ(error("edit_class", args({{"class", k}, {"name", "x"}})),
            "class " + configured.number + " is final; reopen it first");
  EXPECT_EQ(error("reopen", args({{"class", k}, {"reason", " "}})),
            "say why the class is reopened");
  round_trip("reopen", {{"class", k}, {"reason", " typo "}});
  round_trip("finalise", {{"class", parent}}, reopened(parent));
  round_trip("reopen", {{"class", driving_class.phases.front()}, {"reason", "late entry"}});
  EXPECT_EQ(state().classes.at(parent).status, show::ClassStatus::Running);

  expect_unchanged("delete_results", {{"class", k}});
  round_trip("remove_start_lists", {{"published", jumping[1]}});
  EXPECT_FALSE(state().classes.contains(std::to_string(jumping[1])));
}

TEST_F(ClassCommands, DefinitionsRedefinedResultsDeletedAndFinalClassesKeepTheirPlace) {
  // A definition with one more member is a change, stored normalised.
  const auto [programme_id, programme] = *state().programmes.begin();
  json test = base::json::parse_json_value(programme.definition);
  test["note"] = "corrected";
  round_trip("set_definition",
             {{"kind", "programme"}, {"id", programme_id}, {"definition", test.dump(2)}});
  EXPECT_EQ(state().programmes.at(programme_id).definition, base::json::json_value_to_text(test));
  const auto [table_id, table] = *state().scoring_tables.begin();
  json fields = base::json::parse_json_value(table.definition);
  fields["note"] = 1;
  round_trip("set_definition",
             {{"kind", "scoring_table"}, {"id", table_id}, {"definition", fields.dump()}});
  fields["note"] = 1.0;  // an integer and a fraction are different values
  round_trip("set_definition",
             {{"kind", "scoring_table"}, {"id", table_id}, {"definition", fields.dump()}});

  // Results, marks and hand ranks of another device are taken away and put back.
  const std::uint64_t published = published_of("CS").at(0);
  const std::string k = std::to_string(published);
  ok("set_up_class", args({{"published", published}}));
  const std::vector<show::Start> starts = state().start_lists.at(k);
  ASSERT_GE(starts.size(), 2u);
  store({show::ResultEntered{
             k, starts[0].entry, {{"zeit_initial_1", base::Decimal(61)}}, std::nullopt},
         show::RankSet{k, show::Competitor{show::CompetitorEntry{starts[1].entry}}, 1, "jury"}});
  ASSERT_EQ(state().conflicts.size(), 0u);
  ASSERT_EQ(state().results.size(), 1u);
  round_trip("delete_results", {{"class", k}});
  EXPECT_TRUE(state().results.empty());
  EXPECT_EQ(error("set_scoring_table", args({{"class", k}, {"table", table_id + 1000}})),
            "unknown scoring table " + std::to_string(table_id + 1000));

  // A move that would renumber a final class is refused whole.
  ok("set_up_class", args({{"published", published_of("CS").at(1)}}));
  const std::string day = state().classes.at(k).date;
  ok("move_class", args({{"class", k}, {"to", 0}, {"date", day}}));
  const std::string other = std::to_string(published_of("CS").at(1));
  ok("move_class", args({{"class", other}, {"to", 0}, {"date", day}}));
  ok("finalise", args({{"class", k}}));
  const json before = touched();
  EXPECT_EQ(error("move_class", args({{"class", other}, {"step", 1}})),
            "class " + state().classes.at(k).number + " is final; reopen it first");
  expect_same(touched(), before, "refused move");
}

TEST_F(ClassCommands, ArgumentBlocks) {
  const std::uint64_t published = published_of("CS").at(0);
  const std::string k = std::to_string(published);
  ok("set_up_class", args({{"published", published}}));
  const struct {
    const char* command;
    json values;
    std::string failure;
  } cases[] = {
      {"set_up_class", {{"published", "12"}}, "missing argument published"},
      {"set_up_class", {{"published", 1.5}}, "missing argument published"},
      {"set_up_following", {{"published", 1}}, "missing argument model"},
      {"move_phase", {{"phase", k}, {"to", -1}}, "missing argument to"},
      {"set_scoring_table", {{"class", k}, {"table", nullptr}}, "missing argument table"},
      {"set_class_details",
       {{"class", k}, {"driving", nullptr}},
       "driving: invalid type: null, expected struct DrivingSettings"},
      {"set_class_details", {{"class", k}, {"placed_count", 0}}, "at least one placed rider"},
      {"set_class_details",
       {{"class", k}, {"logo", "data:image/gif;base64,R0lGODlh"}},
       "the logo is not an image"},
      {"set_definition",
       {{"id", 1}, {"definition", "{}"}, {"kind", "test"}},
       "no definitions of test"},
      {"set_definition",
       {{"id", 1}, {"definition", "{}"}, {"kind", "Programme"}},
       "no definitions of Programme"},
      {"set_prizes",
       {{"published", published}, {"prizes", {{"minimum", 1}}}},
       "prizes: missing field `amounts`"},
      {"remove_start_lists", {{"published", "x"}}, "missing argument published"},
      {"reopen", {{"reason", "x"}}, "missing argument class"},
      {"move_class",
       {{"class", k}, {"to", 0}, {"date", "2026-02-30"}},
       "2026-02-30 is not a date (YYYY-MM-DD)"},
      {"edit_class", {{"class", k}, {"date", "2026-3-1"}}, "2026-3-1 is not a date (YYYY-MM-DD)"},
      {"delete_results", {{"class", "nope"}}, "unknown class nope"},
  };
  for (const auto& c : cases) EXPECT_EQ(error(c.command, args(c.values)), c.failure) << c.command;
  EXPECT_EQ(error("set_definition", {{"id", 1}, {"definition", "{}"}, {"kind", "test"}}),
            "no definitions of test");
  EXPECT_EQ(error("finalise", {{"class", k}}), "missing argument show");
  // A reason that is no text is empty; an unchanged edit keeps the undo top.
  EXPECT_EQ(ok("reopen", args({{"class", k}, {"reason", 5}})).value("unchanged", false), true);
  const json unchanged = ok("set_class_details", args({{"class", k}, {"totals_per_judge", "yes"}}));
  EXPECT_EQ(unchanged, (json{{"undo", "set_up_class"}, {"unchanged", true}}));
}

}  // namespace
}  // namespace corvano::office::testing
