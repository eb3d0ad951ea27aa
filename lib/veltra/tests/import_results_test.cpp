// The import's results, judges' sheets and ranks, its combined rankings and
// the finalisation of its classes, read through `veltra_to_operations` from
// small tables: a jumping class 57, a driving class 60 run in a marathon
// phase 61 and a cones phase 62, and the judges 12 and 9.

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"
#include "corvano/show/state.hpp"
#include "corvano/veltra/import.hpp"
#include "import/result_chapters.hpp"

namespace corvano::veltra {
namespace import_results_test {

using nlohmann::json;

json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// The base tables with the given stores added (a JSON object's members).
json tables_with(std::string_view stores) {
  // Class 57 is final by a JSON boolean, while class 60 carries the text "true", which does not
  // count. Tests on these tables therefore see one finalisation, that of 57. Starter 3 belongs to
  // phase 61 and shares entry 1 with starter 1.
  json tables = parse(R"({
    "veranstaltungen": [{"id": 7, "nr": 4711}],
    "nennungen": [{"id": 1, "reiter_id": 12, "ausschreibung_pruefung_id": 100},
                  {"id": 2, "reiter_id": 13, "ausschreibung_pruefung_id": 100}],
    "ausschreibung_pruefungen": [{"id": 100, "nummer": "1"}],
    "pruefungen": [{"id": 57, "ausschreibung_pruefung_id": 100, "nummer": "1", "definitiv": true},
                   {"id": 60, "ausschreibung_pruefung_id": 100, "nummer": "2", "fahren": true,
                    "definitiv": "true"}],
    "zwischenpruefungen": [{"id": 61, "parent_pruefung_id": 60, "code": "GE", "sorter": 1},
                           {"id": 62, "parent_pruefung_id": 60, "code": "HI", "sorter": 2}],
    "starter": [{"id": 1, "pruefung_id": 57, "nennung_id": 1, "reihenfolge": 1},
                {"id": 2, "pruefung_id": 57, "nennung_id": 2, "reihenfolge": 2},
                {"id": 3, "pruefung_id": 60, "zwischenpruefung_id": 61, "nennung_id": 1}],
    "offizielle_zuweisungen": [{"id": 12, "pruefung_id": 57}, {"id": 9, "pruefung_id": 57}]})");
  // `update` replaces whole top-level members and does not merge lists: a test that passes its own
  // `pruefungen` loses classes 57 and 60 unless it lists them again, but keeps the base starters
  // and phases.
  tables.update(parse(stores));
  return tables;
}

// Picks out one kind of change as copies, in the order of the operations, so tests can check that
// order by index.
template <typename T>
std::vector<T> changes_of(const VeltraImport& imported) {
  std::vector<T> out;
  for (const auto& operation : imported.operations)
    if (const auto* change = std::get_if<T>(&operation.change)) out.push_back(*change);
  return out;
}

// Comparing as text pins the exact written form of each decimal and makes a failed check readable.
std::map<std::string, std::string> texts(const std::map<std::string, base::Decimal>& values) {
  std::map<std::string, std::string> out;
  for (const auto& [name, value] : values) out.emplace(name, value.to_string());
  return out;
}

std::vector<std::string> texts(const std::vector<base::Decimal>& values) {
  std::vector<std::string> out;
  for (const auto& value : values) out.push_back(value.to_string());
  return out;
}

// The kinds of the operations from the first of the results on.
std::vector<std::size_t> kinds_from(const VeltraImport& imported, std::size_t first) {
  std::vector<std::size_t> out;
  for (std::size_t i = first; i < imported.operations.size(); ++i)
    out.push_back(imported.operations[i].change.index());
  return out;
}

// The number is the alternative's place in the variant, so a default-built value such as
// `show::RankSet{}` is enough to name a kind.
std::size_t kind_of(const show::Change& change) {
  return change.index();
}

// The record has an `equipe_id` but no `typ`, so it counts for the starter's entry and not for
// team T1. In `details`, keys that are judge ids hold sheets; judge 30 is not assigned to class 57
// and gets none.
TEST(VeltraImportResults, AStartersRankResultAndSheets) {
  const auto imported = veltra_to_operations(tables_with(R"({"resultate": [
    {"id": 5, "pruefung_id": 57, "starter_id": 1, "equipe_id": "T1", "customRang": "+3",
     "details": {"zeit_1": "1:05.3", "strafpunkte_1": 4, "zeit_2": "0:00", "zeit": 5,
                 "strafpunkte_x": null, "aufgabe": 2.7, "12": 68.5, "9": {"1": 7, "2": "x"},
                 "30": 70},
     "strafpunkte": {"9": {"a": [{"checked": true, "strafpunkte": 2},
                                 {"checked": true, "strafprozente": 0.5}, {"checked": true},
                                 {"checked": false, "strafpunkte": 9}], "b": 4}}}]})"));
  const auto ranks = changes_of<show::RankSet>(imported);
  ASSERT_EQ(ranks.size(), 1u);
  EXPECT_EQ(ranks[0].class_id, "57");
  EXPECT_EQ(std::get<show::Competitor::Entry>(ranks[0].competitor.value).id, 1u);
  // The text "+3" reads as rank 3.
  EXPECT_EQ(ranks[0].rank, 3u);
  EXPECT_EQ(ranks[0].reason, "set by hand in Veltra");

  const auto results = changes_of<show::ResultEntered>(imported);
  ASSERT_EQ(results.size(), 1u);
  // "1:05.3" is 60 + 5.3 = 65.3 seconds. The zero time "0:00", the unnumbered `zeit` and the null
  // under `strafpunkte_x` give no value and no note.
  EXPECT_EQ(texts(results[0].values),
            (std::map<std::string, std::string>{{"strafpunkte_1", "4"}, {"zeit_1", "65.3"}}));
  // 2.7 is cut to 2, not rounded to 3.
  EXPECT_EQ(results[0].out, 2u);

  // Judge 12 before judge 9: the ids in byte order.
  const auto sheets = changes_of<show::JudgeSheetEntered>(imported);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].judge, "12");
  // A bare number under a judge's id is that sheet's total; an object, as for judge 9, holds the
  // single marks.
  EXPECT_EQ(sheets[0].sheet.total->to_string(), "68.5");
  EXPECT_TRUE(sheets[0].sheet.marks.empty());
  EXPECT_EQ(sheets[1].judge, "9");
  // Mark 2 is the text "x", which is left out without dropping the sheet.
  EXPECT_EQ(texts(sheets[1].sheet.marks), (std::map<std::string, std::string>{{"1", "7"}}));
  // Ticked items alone count, so the 9 points are ignored, as is `b`, which is no list. One ticked
  // item gives 2 points, the next 0.5 percent.
  EXPECT_EQ(texts(sheets[1].sheet.penalty_points), std::vector<std::string>{"2"});
  EXPECT_EQ(texts(sheets[1].sheet.penalty_percent), std::vector<std::string>{"0.5"});
  // The third ticked item has neither points nor percent, and that means exclusion.
  EXPECT_TRUE(sheets[1].sheet.excluded);
  EXPECT_TRUE(changes_of<show::TeamSheetEdited>(imported).empty());

  // The rank comes first, then the result and the sheets; the class is
  // finalised on its start list and all of them.
  const auto finalised = changes_of<show::ClassFinalised>(imported);
  ASSERT_EQ(finalised.size(), 1u);
  EXPECT_EQ(finalised[0].class_id, "57");
  const auto& ops = imported.operations;
  std::vector<std::string> expected;
  for (const auto& operation : ops) {
    const auto kind = kind_of(operation.change);
    // Start lists need the class check because the tables hold starters for another class too. The
    // other kinds can be matched by kind alone, since the one result record belongs to 57.
    const bool of_57 = (std::holds_alternative<show::StartsSet>(operation.change) &&
                        std::get<show::StartsSet>(operation.change).class_id == "57") ||
                       kind == kind_of(show::RankSet{}) || kind == kind_of(show::ResultEntered{}) ||
                       kind == kind_of(show::JudgeSheetEntered{});
    if (of_57) expected.push_back(operation.id);
  }
  EXPECT_EQ(finalised[0].based_on, expected);
  // Start list, rank, result and two sheets make five.
  ASSERT_EQ(expected.size(), 5u);
  // These are the last five operations: four of the class's own and then its finalisation, which
  // can name them only because they already have ids. The start list lies further forward.
  EXPECT_EQ(kinds_from(imported, ops.size() - 5),
            (std::vector<std::size_t>{kind_of(show::RankSet{}), kind_of(show::ResultEntered{}),
                                      kind_of(show::JudgeSheetEntered{}),
                                      kind_of(show::JudgeSheetEntered{}),
                                      kind_of(show::ClassFinalised{})}));
  EXPECT_TRUE(show::rebuild_show_state(imported.operations).conflicts.empty());
  // `front()` would be invalid on an empty list, but gtest evaluates the streamed part only when
  // the check fails, and then there is a note.
  EXPECT_TRUE(imported.notes.empty()) << imported.notes.front();
}

// A record with `typ` "gesamt" or a boolean `gestrichen` is skipped whole, its hand rank included.
// A `customRang` of 3 or "3" gives a rank; 3.0, 0 and " 3" give none, yet the result itself is
// still entered. An empty `zwischenpruefung_id` counts as absent, so `pruefung_id` names the
// class.
TEST(VeltraImportResults, RecordsSkippedAndHandRanks) {
  const struct {
    const char* record;
    std::size_t results;
    std::size_t ranks;
  } cases[] = {
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "typ": "gesamt", "customRang": 2})", 0, 0},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "gestrichen": true})", 0, 0},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "gestrichen": "true"})", 1, 0},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "customRang": 3})", 1, 1},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "customRang": "3"})", 1, 1},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "customRang": 3.0})", 1, 0},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "customRang": 0})", 1, 0},
      {R"({"id": 5, "pruefung_id": 57, "starter_id": 1, "customRang": " 3"})", 1, 0},
      {R"({"id": 5, "zwischenpruefung_id": "", "pruefung_id": 57, "starter_id": 1})", 1, 0},
  };
  for (const auto& c : cases) {
    const auto imported =
        veltra_to_operations(tables_with(std::string(R"({"resultate": [)") + c.record + "]}"));
    const auto results = changes_of<show::ResultEntered>(imported);
    EXPECT_EQ(results.size(), c.results) << c.record;
    EXPECT_EQ(changes_of<show::RankSet>(imported).size(), c.ranks) << c.record;
    if (!results.empty()) {
      // A record without `details` still gives a result, with no values and no reason.
      EXPECT_TRUE(results[0].values.empty()) << c.record;
      EXPECT_FALSE(results[0].out.has_value()) << c.record;
    }
  }
}

// The sign is tested before the fraction is cut off: 0.5 is above zero and becomes reason 0, while
// 0 and -1 give no reason. 4294967296 is 2^32, whose low 32 bits are 0.
TEST(VeltraImportResults, ReasonForNotFinishing) {
  const struct {
    // Pasted into the JSON as it stands, so a text case has to bring its own quotes.
    const char* aufgabe;
    std::optional<std::uint32_t> out;
  } cases[] = {{"2", 2},
               {"2.7", 2},
               {"0.5", 0},
               {"0", std::nullopt},
               {"-1", std::nullopt},
               {R"("x")", std::nullopt},
               {"4294967296", 0}};
  for (const auto& c : cases) {
    const auto imported = veltra_to_operations(
        tables_with(std::string(R"({"resultate": [{"id": 5, "pruefung_id": 57, "starter_id": 1,
          "details": {"aufgabe": )") +
                    c.aufgabe + "}}]}"));
    const auto results = changes_of<show::ResultEntered>(imported);
    ASSERT_EQ(results.size(), 1u) << c.aufgabe;
    EXPECT_EQ(results[0].out, c.out) << c.aufgabe;
  }
}

// The phase decides how `details` is read: 61 by `phase_a`, `phase_b` and their obstacles, 62 by
// its rounds. The class id of each result is the phase's, not that of parent class 60.
TEST(VeltraImportResults, DrivingPhaseValues) {
  const auto imported = veltra_to_operations(tables_with(R"({"resultate": [
    {"id": 5, "zwischenpruefung_id": 61, "starter_id": 3, "details": {
      "zeit_1": "abc", "phase_a": {"startzeit": "2024-05-01T08:30:12.5Z", "zielzeit": 3,
                                   "punkte": "1,5", "neutralisation": "x"},
      "phase_b": {"hindernis_0": {"zeit": 12.5, "punkte": 5}, "hindernis_11": {"zeit": 9},
                  "hindernis_12": {"zeit": 1}, "zielzeit": "2024-01-15T08:30:00.000Z"}}},
    {"id": 6, "zwischenpruefung_id": 62, "starter_id": 3, "details": {
      "umgang1": {"zeit": 80, "hindernis_fehler": 3}, "umgang2": {"andere_fehler": 5},
      "umgang0": {"zeit": 1}, "zeit_1": 70}}]})"));
  const auto results = changes_of<show::ResultEntered>(imported);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].class_id, "61");
  // Obstacles are counted from 0 in the input and from 1 in the names, so `hindernis_11` becomes
  // `h12_time` and `hindernis_12` is out of range. "1,5" is read with a decimal comma. `a_start`
  // is 10:30:12.5 Swiss summer time, 36000 + 1800 + 12.5 seconds; `b_finish` is 09:30 winter time,
  // 34200.
  EXPECT_EQ(texts(results[0].values), (std::map<std::string, std::string>{{"a_penalties", "1.5"},
                                                                          {"a_start", "37812.5"},
                                                                          {"b_finish", "34200"},
                                                                          {"h12_time", "9"},
                                                                          {"h1_penalties", "5"},
                                                                          {"h1_time", "12.5"}}));
  // The time of `umgang1` wins over the flat `zeit_1` of 70. Rounds count from 1, so `umgang0` is
  // ignored.
  EXPECT_EQ(texts(results[1].values),
            (std::map<std::string, std::string>{
                {"andere_2", "5"}, {"hindernis_1", "3"}, {"zeit_1", "80"}}));
  // Unreadable phase values such as "x", and the unused `zeit_1` of phase 61, are passed over
  // without a note.
  EXPECT_TRUE(imported.notes.empty());
}

// Bad records do not stop the import: each is dropped with its own note, and the sound record 8
// after them still comes through.
TEST(VeltraImportResults, StrayRecordsAreLeftOutAndNoted) {
  const auto imported = veltra_to_operations(tables_with(R"({"resultate": [
    {"id": 5, "pruefung_id": 57, "starter_id": 1, "details": {"zeit_1": "abc", "zeit_2": 3}},
    {"id": 6, "pruefung_id": 99, "starter_id": 1},
    {"id": 7, "pruefung_id": 57, "starter_id": 44},
    {"id": 8, "pruefung_id": 57, "starter_id": 2, "details": {"strafpunkte_1": 8}}]})"));
  const auto results = changes_of<show::ResultEntered>(imported);
  // One unreadable value drops the whole result, so the good `zeit_2` of record 5 goes with it.
  ASSERT_EQ(results.size(), 1u);
  // This is the entry of starter 2, taken from its `nennung_id`, not the starter's own id.
  EXPECT_EQ(results[0].entry, 2u);
  EXPECT_EQ(imported.notes, (std::vector<std::string>{R"(result 5: zeit_1: not a number: "abc")",
                                                      "result 6: class 99 is not in the show",
                                                      "result 7: starter 44 is not in the file"}));
}

// With `typ` set to "dressur" or "springen" the record belongs to the team. Its `starter_id` is
// then not looked up, which is why the unknown starter 40 raises no note.
TEST(VeltraImportResults, TeamResults) {
  const auto imported = veltra_to_operations(tables_with(R"({"resultate": [
    {"id": 5, "pruefung_id": 57, "starter_id": 40, "equipe_id": "T1", "typ": "dressur",
     "customRang": 1, "details": {"12": 66, "9": {"1": 6.5}},
     "strafpunkte": {"9": {"a": [{"checked": true, "strafpunkte": 2}]}}},
    {"id": 6, "pruefung_id": 57, "equipe_id": "T2", "typ": "dressur", "details": {"aufgabe": 3}},
    {"id": 7, "pruefung_id": 57, "equipe_id": "T3", "typ": "springen", "customRang": 2,
     "details": {"zeit_1": 60}}]})"));
  const auto ranks = changes_of<show::RankSet>(imported);
  // Hand ranks are taken for both kinds of team record, even for T3, whose result is not.
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(std::get<show::Competitor::Team>(ranks[0].competitor.value).id, "T1");
  EXPECT_EQ(std::get<show::Competitor::Team>(ranks[1].competitor.value).id, "T3");

  const auto team_results = changes_of<show::TeamResultEntered>(imported);
  // T2 has a reason for not finishing and gets a team result; T1 brings marks and gets sheets
  // instead.
  ASSERT_EQ(team_results.size(), 1u);
  EXPECT_EQ(team_results[0].team, "T2");
  EXPECT_EQ(team_results[0].out, 3u);
  EXPECT_TRUE(team_results[0].values.empty());

  const auto sheets = changes_of<show::TeamSheetEdited>(imported);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].judge, "12");
  // Judge 12 gave a bare total. A team sheet is still entered, but without marks, and the total
  // survives only in the note checked below.
  EXPECT_TRUE(sheets[0].marks.empty());
  EXPECT_EQ(sheets[1].judge, "9");
  ASSERT_EQ(sheets[1].marks.size(), 1u);
  EXPECT_EQ(sheets[1].marks.at("1")->to_string(), "6.5");
  ASSERT_TRUE(sheets[1].penalties.has_value());
  EXPECT_EQ(texts(sheets[1].penalties->points), std::vector<std::string>{"2"});
  EXPECT_TRUE(changes_of<show::ResultEntered>(imported).empty());

  // The team's hand rank is part of the class's finalisation; its sheets
  // and result are not.
  const auto finalised = changes_of<show::ClassFinalised>(imported);
  ASSERT_EQ(finalised.size(), 1u);
  // The three are the start list of 57 and the ranks of T1 and T3.
  EXPECT_EQ(finalised[0].based_on.size(), 3u);
  EXPECT_EQ(imported.notes,
            (std::vector<std::string>{
                "result 5: the total 66 of judge 12 for team T1 is not taken over",
                "result 7: the result of team T3 is not taken over (only dressage team results "
                "are)"}));
}

// Turns a UTC stamp into seconds since local midnight, so the date matters: 08:30 is 10:30 in May
// (two hours ahead) and 09:30 in January (one hour). The seconds part is required and read as a
// decimal, so "1e1" adds 10 to 34200. The closing Z may be missing.
TEST(VeltraImportResults, SwissLocalSeconds) {
  const struct {
    const char* text;
    const char* seconds;
  } cases[] = {{"2024-05-01T08:30:12.5Z", "37812.5"},
               {"2024-01-15T08:30:00.000Z", "34200"},
               {"2024-01-15T08:30:1e1", "34210"},
               {"2024-01-15T08:30:", ""},
               {"2024-01-15T08:30", ""},
               {"2024-01-15T08:30:xZ", ""},
               {"soon", ""}};
  for (const auto& c : cases) {
    const auto seconds = swiss_local_seconds(c.text);
    // An empty text stands for no value, which keeps it apart from a real "0" at midnight.
    EXPECT_EQ(seconds ? seconds->to_string() : "", c.seconds) << c.text;
  }
}

// Parts are kept when their class is in the show. Ranking 3 names phase 61 and the unknown 99,
// ranking 4 names nothing, so neither yields a ranking, and neither leaves a note. A repeated id
// does leave one, and the first record stands.
TEST(VeltraImportCombined, RankingsOverTheClassesOfTheShow) {
  const auto imported = veltra_to_operations(tables_with(R"({
    "pruefungen": [{"id": 57, "ausschreibung_pruefung_id": 100}, {"id": 58, "ausschreibung_pruefung_id": 100},
                   {"id": 60, "ausschreibung_pruefung_id": 100, "fahren": true}],
    "finalpruefungen": [
      {"id": 1, "titel": "Cup", "nummer": 7, "wertung_nach": "prozentpunkte",
       "teilpruefungen": [{"id": 58, "sorter": 2, "istDressur": true},
                          {"id": 57, "sorter": 1, "istDressur": "true"},
                          {"id": 57, "istDressur": true}],
       "weitereFelder": [{"key": "A", "value": ""}, {}, {"value": 12}],
       "kontakt": {"email": "x@example.invalid"}, "email": "cup@example.invalid"},
      {"id": 2, "wertung_nach": "prozentpunkte", "nummer": "",
       "teilpruefungen": [{"id": 57, "istDressur": true}, {"id": 58, "istDressur": true}]},
      {"id": 3, "teilpruefungen": [{"id": 61}, {"id": 99}]},
      {"id": 4},
      {"id": 1, "teilpruefungen": [{"id": 57}]}]})"));
  const auto rankings = changes_of<show::CombinedSet>(imported);
  ASSERT_EQ(rankings.size(), 2u);
  const show::CombinedRanking& cup = rankings[0].ranking;
  EXPECT_EQ(cup.id, "1");
  EXPECT_EQ(cup.name, "Cup");
  EXPECT_EQ(cup.number, "7");
  // Missing sorter first, then 1, then 2; one dressage part is not all.
  EXPECT_EQ(cup.classes, (std::vector<std::string>{"57", "57", "58"}));
  // `prozentpunkte` leads to percentages only if each part is marked as dressage by a JSON
  // boolean. The cup has "true" as a text on one part and falls back to ranks.
  ASSERT_TRUE(std::holds_alternative<show::CombinedMethod::Ranks>(cup.method.value));
  EXPECT_EQ(std::get<show::CombinedMethod::Ranks>(cup.method.value).tie_break, "57");
  // A field needs a key or a value: `{}` is dropped, "A" stays with its empty value, and the
  // number 12 is kept as text.
  ASSERT_EQ(cup.extra_fields.size(), 2u);
  EXPECT_EQ(cup.extra_fields[0].key, "A");
  EXPECT_EQ(cup.extra_fields[1].value, "12");
  EXPECT_TRUE(cup.record.contains("teilpruefungen"));
  EXPECT_FALSE(cup.record.contains("email"));

  const show::CombinedRanking& second = rankings[1].ranking;
  EXPECT_EQ(second.name, "");
  // An empty number means no number, whereas a missing title gives an empty name.
  EXPECT_FALSE(second.number.has_value());
  ASSERT_TRUE(std::holds_alternative<show::CombinedMethod::Percentages>(second.method.value));
  EXPECT_FALSE(std::get<show::CombinedMethod::Percentages>(second.method.value).tie_break);

  EXPECT_EQ(imported.notes, std::vector<std::string>{
                                "combined ranking 1: a second record with this id is left out"});
  EXPECT_TRUE(show::rebuild_show_state(imported.operations).conflicts.empty());
}

// A class is final by a boolean `definitiv`, so the number 1 on class 57 does not count. The later
// record for 58 with false does not undo the first. Order follows `pruefungen`, hence 58 before
// 56.
TEST(VeltraImportCombined, FinalisationAfterTheRankingsInFileOrder) {
  const auto imported = veltra_to_operations(tables_with(R"({
    "pruefungen": [{"id": 58, "definitiv": true}, {"id": 57, "definitiv": 1},
                   {"id": 56, "definitiv": true}, {"id": 58, "definitiv": false}],
    "finalpruefungen": [{"id": 1, "teilpruefungen": [{"id": 58}, {"id": 56}]}]})"));
  const auto finalised = changes_of<show::ClassFinalised>(imported);
  ASSERT_EQ(finalised.size(), 2u);
  EXPECT_EQ(finalised[0].class_id, "58");
  EXPECT_EQ(finalised[1].class_id, "56");
  // Each rests on its class's own start list.
  ASSERT_EQ(finalised[0].based_on.size(), 1u);
  const auto& ops = imported.operations;
  // Guards the index below: with fewer than three operations the unsigned subtraction would wrap
  // around.
  ASSERT_GE(ops.size(), 3u);
  // The last three operations are the ranking and the two finalisations after it.
  EXPECT_TRUE(std::holds_alternative<show::CombinedSet>(ops[ops.size() - 3].change));
  const show::ShowState state = show::rebuild_show_state(ops);
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.classes.at("58").status, show::ClassStatus::Final);
  // Without a finalisation the class stays open after the replay.
  EXPECT_EQ(state.classes.at("57").status, show::ClassStatus::Running);
}

}  // namespace import_results_test
}  // namespace corvano::veltra
