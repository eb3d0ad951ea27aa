// Result edits and ranks set by hand: the reading of result values, the
// checks of `check_result` in their order, the field changes against the
// stored result, a team's out reason and the rank set by hand.

#include <gtest/gtest.h>

#include "classes_fixture.hpp"
#include "corvano/edits/judging.hpp"

namespace corvano::edits::testing {
namespace {

using nlohmann::json;

// The pieces join into one JSON text. The two lists name the same fields in opposite orders, so a
// test can tell which order is followed.
constexpr std::string_view kVisibleTable =
    R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
    R"( "bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
    R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})";

// Class "J" (jumping, table 1), dressage "D", driving class "P" with its
// marathon phase "PM" and presentation phase "PP", team class "T" (team "A"
// of entries 4 and 5), final class "F". Entries 1 and 2 start everywhere but
// in "T"; reason 3 exists.
ShowState results_show(const std::vector<Change>& later = {}) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.published(2, "2", "CA");
  show.table(1, "X", kVisibleTable);
  for (std::uint64_t id = 1; id <= 5; ++id) show.entry(id, id >= 4 ? 1 : 1, id);
  show.team("A", 1);
  Class jumping = plain_class("J", "10");
  // The table gives "J" its result fields; "D" is set without one and so has none.
  jumping.scoring_table = 1;
  jumping.status = ClassStatus::Running;
  show.set_class(jumping, {1, 2});
  show.set_class(plain_class("D", "11"), {1, 2});
  Class driving = plain_class("P", "20", 2);
  // The link is kept on both sides: "P" lists its phases, and each phase names "P" as its parent.
  driving.phases = {"PM", "PP"};
  show.set_class(driving);
  Class marathon = plain_class("PM", "20M", 2);
  marathon.phase = Phase{"P", PhaseKind::Marathon};
  // The settings are optional and must be filled before `obstacles` is written through them.
  marathon.options.driving = DrivingSettings{};
  marathon.options.driving->obstacles = 2;
  show.set_class(marathon, {1, 2});
  Class presentation = plain_class("PP", "20P", 2);
  presentation.phase = Phase{"P", PhaseKind::Presentation};
  show.set_class(presentation, {1, 2});
  show.set_class(plain_class("T", "30"), {4, 5});
  // No one starts in "F", so a refusal there shows that the final status is tested before the
  // starts.
  Class final_class = plain_class("F", "40");
  final_class.status = ClassStatus::Final;
  show.set_class(final_class);
  // These come last and in the order given, so a test can feed the changes from one check back in
  // and go on from the stored result.
  for (const Change& change : later) show.then(change);
  ShowState state = show.state();
  state.entries.at(4).team = "A";
  state.entries.at(5).team = "A";
  // Only reasons 3 and 4 are defined; the tests use 8 and 9 as unknown ones.
  state.reasons[3] = ReasonDef{3, std::nullopt, "retired"};
  state.reasons[4] = ReasonDef{4, std::nullopt, "eliminated"};
  return state;
}

// Folds the three outcomes into one text for the table of cases: the number read, "none" for an
// empty value, or the message of the failure.
std::string value_text(const std::string& key, const json& value) {
  try {
    const auto read = read_result_value(key, value);
    return read ? read->to_string() : "none";
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

TEST(JudgingResults, ValuesReadAsNumbersTimesAndTimesOfDay) {
  // The key decides how a text is read. For a time, 1:15 is 60 + 15 = 75 seconds; for a start or
  // finish, 10:15 is a time of day, 10 * 3600 + 15 * 60 = 36900. A decimal comma becomes a point
  // and trailing zeros stay, so "75,0" gives 75.0. Null and blanks mean no value, 24:00 is past
  // the last time of day, and 0:00 is refused as a time. Messages quote the text trimmed and with
  // the point.
  const std::vector<std::tuple<std::string, json, std::string>> cases = {
      {"zeit_initial_1", "1:15", "75"},
      {"zeit_initial_1", "75,0", "75.0"},
      {"zeit_initial_1", 62.25, "62.25"},
      {"zeit_initial_1", nullptr, "none"},
      {"zeit_initial_1", "  ", "none"},
      {"zeit_initial_1", "7,5", "7.5"},
      {"a_start", "10:15", "36900"},
      {"a_start", "10:12:30", "36750"},
      {"b_finish", "10:12:30,5", "36750.5"},
      {"a_start", "24:00", "a_start: 24:00 is not a time of day (10:12:30)"},
      {"h1_time", "0:00", "h1_time: 0:00 is not a time (75 or 1:15)"},
      {"note_1", " 7,x ", "note_1: 7.x is not a number"},
      {"note_1", true, "note_1: not a number"},
      {"note_1", json::array(), "note_1: not a number"},
  };
  for (const auto& [key, value, expected] : cases) {
    EXPECT_EQ(value_text(key, value), expected) << key << " " << value.dump();
  }
}

TEST(JudgingResults, ResultFieldsPerClassKind) {
  const ShowState state = results_show();
  // The order is that of the table's block, penalties first, not that of its visible fields.
  EXPECT_EQ(result_fields(state, state.classes.at("J")),
            (std::vector<std::string>{"strafpunkte_initial_1", "zeit_initial_1"}));
  EXPECT_TRUE(result_fields(state, state.classes.at("D")).empty());
  // The two obstacles in the settings give the h1 and h2 groups; a third would have to add an h3
  // group.
  EXPECT_EQ(result_fields(state, state.classes.at("PM")),
            (std::vector<std::string>{"a_start", "a_finish", "a_penalties", "a_neutralised",
                                      "b_start", "b_finish", "b_penalties", "b_neutralised",
                                      "h1_time", "h1_penalties", "h1_neutralised", "h2_time",
                                      "h2_penalties", "h2_neutralised"}));
  EXPECT_EQ(result_fields(state, state.classes.at("PP")),
            (std::vector<std::string>{"note_1", "note_2", "note_3"}));
}

TEST(JudgingResults, CheckResultRefusesInItsOrder) {
  const ShowState state = results_show();
  const Decimal minus = -Decimal(1);
  struct Case {
    std::string class_id;
    std::uint64_t entry;
    ResultInput values;
    // Three meanings: nullopt leaves the reason alone, a number sets it, and a present but empty
    // optional clears it.
    OutInput out;
    std::string message;
  };
  // Most rows break several rules at once, and the message shows which is tested first: class,
  // final status, start, fields, reason, sign, then mark. Entry 3 in "F" does not start, and x is
  // no field there, yet the final status is reported. An unknown field is refused even when its
  // value is empty. 7.3 fails for not being a half, 10.5 for being above 10.
  const std::vector<Case> cases = {
      {"nope", 1, {}, std::nullopt, "unknown class nope"},
      {"F", 3, {{"x", minus}}, std::nullopt, "class 40 is final; reopen it first"},
      {"J", 3, {{"x", minus}}, std::nullopt, "entry 3 does not start in class 10"},
      {"J", 1, {{"x", std::nullopt}}, 9u, "class 10 has no field x"},
      {"D", 1, {{"note_1", std::nullopt}}, std::nullopt, "class 11 has no field note_1"},
      {"J", 1, {{"zeit_initial_1", minus}}, 9u, "unknown reason 9"},
      {"PP", 1, {{"note_1", minus}}, std::nullopt, "penalties and times are not negative"},
      {"PP", 1, {{"note_1", dec("7.3")}}, std::nullopt, "note_1: 7.3 is not a mark (0 to 10, in halves)"},
      {"PP", 1, {{"note_2", dec("10.5")}}, std::nullopt, "note_2: 10.5 is not a mark (0 to 10, in halves)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of([&] { check_result(state, c.class_id, c.entry, c.values, c.out); }),
              c.message);
  }
  // The upper bound 10 is itself a mark, and two fields of one result make a single change.
  EXPECT_EQ(check_result(state, "PP", 1, {{"note_1", dec("7.5")}, {"note_2", Decimal(10)}},
                         std::nullopt).size(), 1u);
  // A class without result fields can still take a reason.
  EXPECT_EQ(check_result(state, "D", 1, {}, 3u).size(), 1u);
}

TEST(JudgingResults, FieldChangesAgainstTheStoredResult) {
  const ShowState empty = results_show();
  const auto edited = check_result(empty, "J", 1, {{"zeit_initial_1", Decimal(75)}}, std::nullopt);
  ASSERT_EQ(edited.size(), 1u);
  const auto& first = std::get<ResultEdited>(edited.front());
  ASSERT_EQ(first.changes.size(), 1u);
  EXPECT_EQ(first.changes[0].field, "zeit_initial_1");
  // Nothing was stored, so the old value is empty rather than 0.
  EXPECT_FALSE(first.changes[0].from);
  EXPECT_EQ(first.changes[0].to, Decimal(75));
  // Clearing a field that holds nothing is no change.
  EXPECT_TRUE(check_result(empty, "J", 1, {{"zeit_initial_1", std::nullopt}}, std::nullopt).empty());

  // The edit is replayed through the show, so the stored time is now 75.
  const ShowState timed = results_show(edited);
  // Values are compared as numbers: 75.0 equals the stored 75, although the texts differ.
  EXPECT_TRUE(check_result(timed, "J", 1, {{"zeit_initial_1", dec("75.0")}}, std::nullopt).empty());
  // With its only value gone and no reason set, the result is removed as a whole instead of being
  // kept empty.
  const auto removed = check_result(timed, "J", 1, {{"zeit_initial_1", std::nullopt}}, std::nullopt);
  EXPECT_EQ(kinds_of(removed), std::vector<std::string>{"ResultRemoved"});

  // Several keys in key order, the reason last; a kept reason stays.
  const auto both = check_result(
      timed, "J", 1, {{"zeit_initial_1", Decimal(70)}, {"strafpunkte_initial_1", Decimal(4)}}, 3u);
  const auto& changes = std::get<ResultEdited>(both.front()).changes;
  ASSERT_EQ(changes.size(), 3u);
  // The input named the time first; the changes come sorted by key.
  EXPECT_EQ(changes[0].field, "strafpunkte_initial_1");
  EXPECT_EQ(changes[1].field, "zeit_initial_1");
  EXPECT_EQ(changes[1].from, Decimal(75));
  // The reason travels as a field change named "out", its number held as a decimal.
  EXPECT_EQ(changes[2].field, "out");
  EXPECT_EQ(changes[2].to, Decimal(3));

  // The order matters: the second edit starts from the time of 75 that the first one stores.
  const ShowState out = results_show({edited.front(), both.front()});
  EXPECT_TRUE(check_result(out, "J", 1, {}, 3u).empty());
  // The empty optional is a present value and clears the reason; a plain nullopt would leave it.
  // The two field values remain, so this is an edit and not a removal.
  const auto cleared = check_result(out, "J", 1, {}, std::optional<std::uint32_t>());
  ASSERT_EQ(std::get<ResultEdited>(cleared.front()).changes.size(), 1u);
  EXPECT_FALSE(std::get<ResultEdited>(cleared.front()).changes[0].to);
  const auto gone = check_result(
      out, "J", 1, {{"zeit_initial_1", std::nullopt}, {"strafpunkte_initial_1", std::nullopt}},
      std::optional<std::uint32_t>());
  // Once both values and the reason are cleared, nothing is left to store.
  EXPECT_EQ(kinds_of(gone), std::vector<std::string>{"ResultRemoved"});
}

TEST(JudgingResults, TeamReasonKeptWhenOutIsAbsent) {
  ShowState state = results_show();
  EXPECT_EQ(failure_of([&] { prepare_edit_team_result(state, "T", "B", 3u); }),
            "class 30: no team B");
  EXPECT_EQ(failure_of([&] { prepare_edit_team_result(state, "T", "A", 8u); }),
            "unknown reason 8");
  const auto set = prepare_edit_team_result(state, "T", "A", 3u);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(std::get<TeamResultEntered>(set.front()).out, 3u);
  // Written straight into the state, so that the team holds a value besides its reason.
  state.team_results[{"T", "A"}] = ResultRecord{3, {{"zeit", Decimal(5)}}};
  // An absent reason means "leave it", so reason 3 stays and nothing changes.
  EXPECT_TRUE(prepare_edit_team_result(state, "T", "A", std::nullopt).empty());
  EXPECT_TRUE(prepare_edit_team_result(state, "T", "A", 3u).empty());
  const auto cleared = prepare_edit_team_result(state, "T", "A", std::optional<std::uint32_t>());
  const auto& entered = std::get<TeamResultEntered>(cleared.front());
  EXPECT_FALSE(entered.out);
  // The change replaces the team's result with its full values, so the stored ones must be carried
  // over or clearing the reason would lose them.
  EXPECT_EQ(entered.values.at("zeit"), Decimal(5));
}

TEST(JudgingResults, RankSetUnchangedAndRemoved) {
  ShowState state = results_show();
  const Competitor one{Competitor::Entry{1}};
  const Competitor team{Competitor::Team{"A"}};
  EXPECT_EQ(failure_of([&] { prepare_set_rank(state, "F", one, 2, "r"); }),
            "class 40 is final; reopen it first");
  // Rank 0 is wrong too, so the competitor is tested before the rank; the same holds for the team
  // below.
  EXPECT_EQ(failure_of([&] { prepare_set_rank(state, "J", Competitor{Competitor::Entry{3}}, 0, "r"); }),
            "entry 3 does not start in class 10");
  EXPECT_EQ(failure_of([&] { prepare_set_rank(state, "T", Competitor{Competitor::Team{"B"}}, 0, "r"); }),
            "class 30: no team B");
  EXPECT_EQ(failure_of([&] { prepare_set_rank(state, "J", one, 0, "r"); }), "a rank is 1 or more");
  const auto set = prepare_set_rank(state, "J", one, 2, "set by hand");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(std::get<RankSet>(set.front()).rank, 2u);
  EXPECT_EQ(std::get<RankSet>(set.front()).reason, "set by hand");
  // There is no rank by hand to take away yet.
  EXPECT_TRUE(prepare_set_rank(state, "J", one, std::nullopt, "x").empty());
  EXPECT_EQ(prepare_set_rank(state, "T", team, 1, "x").size(), 1u);

  state.ranks[RankKey{"J", one}] = HandRank{2, "set by hand"};
  // The same rank with another reason counts as unchanged, so the new reason is not recorded.
  EXPECT_TRUE(prepare_set_rank(state, "J", one, 2, "another").empty());
  EXPECT_EQ(std::get<RankSet>(prepare_set_rank(state, "J", one, 3, "x").front()).rank, 3u);
  // Removal is also a `RankSet`, with an empty rank and the reason given for it.
  const auto removed = prepare_set_rank(state, "J", one, std::nullopt, "why");
  EXPECT_FALSE(std::get<RankSet>(removed.front()).rank);
  EXPECT_EQ(std::get<RankSet>(removed.front()).reason, "why");
}

// Qualifier "J" ranks A (entry 1), B (2), C (3); class "R" qualified by it
// starts A, B, C and D (entry 5, not in the qualifier), numbered 11 to 14,
// and A a second time with number 15.
TEST(JudgingResults, ReverseOrderByTheQualifier) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.table(1, "X", kVisibleTable);
  for (std::uint64_t id = 1; id <= 5; ++id) show.entry(id, 1, id);
  Class jumping = plain_class("J", "10");
  jumping.scoring_table = 1;
  show.set_class(jumping, {1, 2, 3});
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show.then(ResultEntered{"J", id,
                            {{"strafpunkte_initial_1", Decimal(static_cast<std::int64_t>(id * 4))},
                             {"zeit_initial_1", Decimal(60)}},
                            std::nullopt});
  }
  Class reversed = plain_class("R", "11");
  reversed.options.qualifier = "J";
  show.set_class(reversed);
  StartsSet starts;
  starts.class_id = "R";
  std::uint32_t order = 0;
  // The rows are built by hand because entry 1 must appear twice. Orders run from 1 to 5 and
  // numbers from 11 to 15.
  for (std::uint64_t entry : {1, 2, 3, 5, 1}) {
    ++order;
    starts.starts.push_back(Start{entry, order, 10 + order, std::nullopt});
  }
  show.then(starts);
  Class teams = plain_class("T", "12");
  teams.teams = {"A"};
  // The team class has a qualifier too, so its refusal below can only come from its teams.
  teams.options.qualifier = "J";
  show.set_class(teams);
  const ShowState state = show.state();

  const auto changes = prepare_reverse_order(state, "R");
  ASSERT_EQ(changes.size(), 1u);
  std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>> rows;
  for (const Start& start : starts_of(changes.front()).starts) {
    // A missing start number would show as 0, which none of the expected rows has.
    rows.emplace_back(start.entry, start.order, start.start_number.value_or(0));
  }
  // Entry 5 has no rank in the qualifier and goes first, then ranks 3, 2 and 1. The two rows of
  // entry 1 tie and keep their former sequence, 11 before 15. Each row takes its number along;
  // only the orders are counted anew.
  EXPECT_EQ(rows, (std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>>{
                      {5, 1, 14}, {3, 2, 13}, {2, 3, 12}, {1, 4, 11}, {1, 5, 15}}));
  EXPECT_EQ(failure_of([&] { prepare_reverse_order(state, "T"); }),
            "team classes: the order is set by teams");
  EXPECT_EQ(failure_of([&] { prepare_reverse_order(state, "J"); }), "the class has no qualifier");
  EXPECT_EQ(failure_of([&] { prepare_reverse_order(state, "nope"); }), "unknown class nope");
}

}  // namespace
}  // namespace corvano::edits::testing
