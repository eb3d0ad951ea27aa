// The result commands end to end through `Office::call` on a show file of the
// library: each edits, is undone back to the same state and redone; the
// argument blocks with their exact messages; the unchanged answers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "corvano/base/json_form.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing::judging {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where the fixture's clock starts, in milliseconds. It lies far above the stamps 1 to 11 of the
// prepared log, so what the commands record is later than the state they edit.
constexpr std::uint64_t kNow = 1'773'135'000'000;

// Only the milliseconds vary in the stamp, and the operation's id is derived from it, so each call
// needs its own value to keep ids and order distinct.
show::Operation op(std::uint64_t millis, show::Change change) {
  show::Stamp stamp{millis, 0, "base"};
  return show::Operation{show::office_operation_id("base", stamp), stamp, "someone",
                         std::move(change)};
}

// Jumping class "J" (a table of time and penalties of one round) with
// entries 1 and 2, its like "K" (higher points rank first) won by 1,
// class "Q" qualified by "K" with entries 1 and 2 numbered 11 and 12, team
// class "T" with team "A" (entries 3 and 4); reason 5.
std::vector<show::Operation> show_operations() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  import.event.from = "2026-03-10";
  // The reference stays valid because no second published class is appended. The person and entry
  // references in the loop are likewise used up before the next append.
  show::PublishedClass& published = import.published_classes.emplace_back();
  published.id = 10;
  published.number = "1";
  published.discipline = "CS";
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
  import.teams = {show::Team{"A", 10, "Alpha", std::nullopt}};
  show::ScoringTableDef& table = import.scoring_tables.emplace_back();
  table.id = 1;
  table.code = "ZEIT";
  table.name = "Time";
  import.reasons = {show::ReasonDef{5, std::nullopt, "retired"}};
  const auto cls = [](std::string id, std::string number) {
    show::Class c;
    c.id = std::move(id);
    c.number = std::move(number);
    c.published = 10;
    c.status = show::ClassStatus::Running;
    return c;
  };
  show::Class jumping = cls("J", "1");
  jumping.scoring_table = 1;
  show::Class qualified = cls("Q", "3");
  // The qualifier is named by class id, "K", not by its number "4".
  qualified.options.qualifier = "K";
  show::Class qualifier = cls("K", "4");
  qualifier.scoring_table = 1;
  show::Class teams = cls("T", "2");
  teams.teams = {"A"};
  // The rows are entry, order, start number and a last field that only the team class fills. In
  // "Q", entry 2 is second with start number 12.
  const auto starts = [](std::string id, std::vector<show::Start> rows) {
    return show::StartsSet{std::move(id), std::move(rows), std::nullopt, {}, false};
  };
  std::uint64_t millis = 0;
  std::vector<show::Operation> log;
  // Starts and results follow the class they belong to, and the import leads, since the classes
  // refer to its published class, table and team.
  for (show::Change change : std::vector<show::Change>{
           import,
           show::ClassSet{jumping, std::nullopt},
           show::ClassSet{teams, std::nullopt},
           show::ClassSet{qualified, std::nullopt},
           show::ClassSet{qualifier, std::nullopt},
           starts("J", {{1, 1, 1, {}}, {2, 2, 2, {}}}),
           starts("T", {{3, 1, {}, 1}, {4, 2, {}, 1}}),
           starts("Q", {{1, 1, 11, {}}, {2, 2, 12, {}}}),
           starts("K", {{1, 1, {}, {}}, {2, 2, {}, {}}}),
           show::ResultEntered{"K", 1, {{"strafpunkte_initial_1", 4}, {"zeit_initial_1", 60}},
                               std::nullopt},
           show::ResultEntered{"K", 2, {{"strafpunkte_initial_1", 0}, {"zeit_initial_1", 70}},
                               std::nullopt},
       }) {
    // The increment before use gives the eleven changes the stamps 1 to 11, in list order.
    log.push_back(op(++millis, std::move(change)));
  }
  return log;
}

// A temporary library with one show, a clock the test moves by hand and helpers that call
// commands. Each test builds its own, so edits never carry over from one test to another.
class JudgingCommands : public ::testing::Test {
 protected:
  JudgingCommands() {
    // mkdtemp replaces the six X in place, so the pattern must be a writable string, which then
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "corvano-judging-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    OfficeOptions options;
    // The office reads the clock through this fixture at each call, so adding to now_ moves its
    // time without a new office.
    options.now = [this] { return now_.load(); };
    options.draw_state = 1;
    options.author = "anna";
    office_ = Office::open(dir_ / "library", "desk-1", std::make_unique<MemoryTokenStore>(),
                           std::move(options));
    show::ShowStore store = show::store_open(dir_ / "library" / "s.show");
    show::store_record(store, show_operations());
  }
  ~JudgingCommands() override {
    // The office goes first, while its folder still exists; left to the member's own destruction
    // it would outlive the files. The error code keeps a failed removal from throwing out of the
    // destructor.
    office_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The results, team results and ranks set by hand, as JSON.
  json state_json() {
    show::ShowState s;
    // The state is copied out, so the JSON is built after the store has been handed back.
    with_open_show(*office_, "s", [&](show::ShowStore& store) { s = store.state; });
    json out = json::object();
    for (const auto& [key, result] : s.results) {
      // The results of "K" are part of the prepared log. Leaving them out means that any result
      // listed comes from a command.
      if (key.first == "K") continue;
      json values = json::object();
      // Values are compared as text, so a stored time of 1:15 reads "75".
      for (const auto& [field, value] : result.values) values[field] = value.to_string();
      // The key appears with the first row only; without results the object has no "results" at
      // all, which ArgumentErrors relies on.
      out["results"].push_back({key.first, key.second, values,
                                result.out ? json(*result.out) : json()});
    }
    for (const auto& [key, result] : s.team_results) {
      out["teams"].push_back({key.first, key.second, result.out ? json(*result.out) : json()});
    }
    for (const auto& [key, rank] : s.ranks) {
      out["ranks"].push_back({key.class_id, base::json::to_value(key.competitor), rank.rank,
                              rank.reason});
    }
    for (const auto& [id, rows] : s.start_lists) {
      for (const show::Start& row : rows) out["starts"][id].push_back(base::json::to_value(row));
    }
    // The count is part of the compared state, so an undo or redo that raised a conflict would
    // fail the comparison.
    out["conflicts"] = s.conflicts.size();
    return out;
  }

  CommandAnswer call(const std::string& command, json args) {
    // Added only when absent, so a case can pass a bad show of its own, such as the number 3.
    if (!args.contains("show")) args["show"] = "s";
    return office_->call(command, args);
  }

  json ok(const std::string& command, const json& args) {
    const CommandAnswer answer = call(command, args);
    EXPECT_TRUE(answer.ok()) << command << " " << args.dump() << ": " << answer.error;
    // A failed command is reported but does not stop the test; the caller then gets JSON null.
    return answer.value.value_or(json());
  }

  std::string error(const std::string& command, const json& args) {
    const CommandAnswer answer = call(command, args);
    EXPECT_FALSE(answer.ok()) << command << " " << args.dump();
    return answer.error;
  }

  // The edit, its undo back to the state before, and its redo.
  void round_trip(const std::string& command, const json& args) {
    // The state is taken anew each time rather than assumed empty, because the cases of a test
    // build on one another.
    const json before = state_json();
    const json answer = ok(command, args);
    EXPECT_EQ(answer.value("undo", json()), command) << args.dump();
    EXPECT_FALSE(answer.contains("unchanged")) << command << " " << args.dump();
    const json after = state_json();
    // Without a visible change, the comparison after the undo would pass even if undo did nothing.
    EXPECT_NE(after, before) << command;
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    // The clock moves on before undo, redo and the next edit, so each is recorded at a later time
    // than the one before.
    now_ += 1000;
    ok("undo", json::object());
    EXPECT_EQ(state_json(), before) << command << " undone";
    now_ += 1000;
    ok("redo", json::object());
    EXPECT_EQ(state_json(), after) << command << " redone";
    now_ += 1000;
  }

  fs::path dir_;
  std::atomic<std::uint64_t> now_{kNow};
  // Declared after now_ and so destroyed before it, which matters because the office's clock
  // function reads now_.
  std::unique_ptr<Office> office_;
};

TEST_F(JudgingCommands, EveryCommandEditsAndIsUndone) {
  // The order matters, as each case starts from the redone state of the one before. Clearing `out`
  // is a change only because the previous case set reason 5, and null values only because a time
  // and penalties are stored by then. The set_rank without a rank likewise needs the rank 3 set
  // before it. Reordered, such a case could answer unchanged and fail round_trip.
  const std::vector<std::pair<std::string, json>> cases = {
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", "1:15"}}}}},
      {"edit_result",
       {{"class", "J"}, {"entry", 1}, {"values", {{"strafpunkte_initial_1", "4"}}}, {"out", 5}}},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"out", nullptr}}},
      {"edit_result",
       {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", nullptr},
                                                 {"strafpunkte_initial_1", nullptr}}}}},
      {"edit_result", {{"class", "T"}, {"team", "A"}, {"out", 5}}},
      {"edit_result", {{"class", "T"}, {"team", "A"}, {"out", "none"}}},
      {"set_rank", {{"class", "J"}, {"entry", 2}, {"rank", 1}}},
      {"reverse_order", {{"class", "Q"}}},
      {"set_rank", {{"class", "J"}, {"entry", 2}, {"rank", 3}, {"reason", "jury"}}},
      {"set_rank", {{"class", "J"}, {"entry", 2}}},
      {"set_rank", {{"class", "T"}, {"team", "A"}, {"entry", 1}, {"rank", 2}}},
  };
  for (const auto& [command, args] : cases) round_trip(command, args);
}

TEST_F(JudgingCommands, StoredValuesAndUnchangedAnswers) {
  // A time may be given as minutes and seconds: 1:15 is stored as 1 * 60 + 15 = 75.
  ok("edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", "1:15"}}}});
  EXPECT_EQ(state_json().at("results"), json::parse(R"([["J", 1, {"zeit_initial_1": "75"}, null]])"));
  // The comma is read as a decimal sign, and 75,0 equals the stored 75, so nothing is edited
  // though the text differs.
  const json same =
      ok("edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", "75,0"}}}});
  EXPECT_EQ(same, json::parse(R"({"undo": "edit_result", "unchanged": true})"));
  ok("edit_result", {{"class", "T"}, {"team", "A"}, {"out", 5}});
  // An absent `out` keeps the team's reason.
  EXPECT_TRUE(ok("edit_result", {{"class", "T"}, {"team", "A"}}).value("unchanged", false));
  EXPECT_EQ(state_json().at("teams"), json::parse(R"([["T", "A", 5]])"));
  // No reason is given, so the default text is stored. Repeating the rank with the reason "x"
  // counts as unchanged: only the rank is compared, and the first reason stays.
  ok("set_rank", {{"class", "J"}, {"entry", 2}, {"rank", 2}});
  EXPECT_TRUE(ok("set_rank", {{"class", "J"}, {"entry", 2}, {"rank", 2}, {"reason", "x"}})
                  .value("unchanged", false));
  EXPECT_EQ(state_json().at("ranks").at(0).at(3), "set by hand");
}

TEST_F(JudgingCommands, ReverseOrderKeepsStartNumbers) {
  EXPECT_EQ(ok("reverse_order", {{"class", "Q"}}).value("undo", ""), "reverse_order");
  // Entry 1 won the qualifier and so starts last. Entry 2 moves from order 2 to order 1 but keeps
  // number 12: start numbers belong to the entry, not to the place.
  const json rows = state_json().at("starts").at("Q");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("entry"), 2);
  EXPECT_EQ(rows[0].at("order"), 1);
  EXPECT_EQ(rows[0].at("start_number"), 12);
  EXPECT_EQ(rows[1].at("entry"), 1);
  EXPECT_EQ(rows[1].at("start_number"), 11);
  EXPECT_EQ(error("reverse_order", {{"class", "T"}}), "team classes: the order is set by teams");
  EXPECT_EQ(error("reverse_order", {{"class", "J"}}), "the class has no qualifier");
  EXPECT_EQ(error("reverse_order", json::object()), "missing argument class");
}

TEST_F(JudgingCommands, ArgumentErrors) {
  // The large numbers are chosen to catch a silent cut to 32 bits: 4294967301 would become 5, the
  // valid reason, and 4294967297 would become 1, a valid rank. Messages name a class by its
  // number, so "J" appears as class 1. The last case has two errors, and the unknown class is
  // answered before the rank of 0.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"edit_result", json::object(), "missing argument class"},
      {"edit_result", {{"class", "J"}, {"entry", -1}}, "missing argument entry"},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", "x"}}}},
       "zeit_initial_1: x is not a number"},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"zeit_initial_1", "0:00"}}}},
       "zeit_initial_1: 0:00 is not a time (75 or 1:15)"},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"values", {{"note_1", 1}}}},
       "class 1 has no field note_1"},
      {"edit_result", {{"class", "J"}, {"entry", 3}}, "entry 3 does not start in class 1"},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"out", 4294967301}},
       "out: 4294967301 is larger than 4294967295"},
      {"edit_result", {{"class", "T"}, {"team", "B"}}, "class 2: no team B"},
      {"edit_result", {{"class", "J"}, {"entry", 1}, {"show", 3}}, "missing argument show"},
      {"set_rank", {{"class", "J"}, {"team", 3}}, "missing argument entry or team"},
      {"set_rank", {{"class", "J"}, {"entry", 1}, {"rank", 4294967297}},
       "rank: 4294967297 is larger than 4294967295"},
      {"set_rank", {{"class", "J"}, {"entry", 1}, {"rank", 0}}, "a rank is 1 or more"},
      {"set_rank", {{"class", "X"}, {"entry", 1}, {"rank", 0}}, "unknown class X"},
  };
  for (const auto& [command, args, message] : cases) {
    EXPECT_EQ(error(command, args), message) << args.dump();
  }
  // No refused command stored anything: the "results" key is absent, so the default null comes
  // back.
  EXPECT_EQ(state_json().value("results", json()), json());
}

}  // namespace
}  // namespace corvano::office::testing::judging
