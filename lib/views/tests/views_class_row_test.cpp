/*
 * Checks the summary row of a class and the titles and scoring names written in it. Most tests
 * build a RowsShow, take a state and read one row through row_of; the others call the title and
 * naming functions directly or compare the same row as it appears in the show, start list and
 * ranking views. Where an exact time or a translated name matters, the test edits the ShowState
 * itself after taking it. The cases fix how starters, results, division advice, sendings and final
 * phases are counted or derived, including at their limits.
 */
#include <gtest/gtest.h>

#include <map>

#include "corvano/views/class_row.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/scoring_names.hpp"
#include "corvano/views/show_view.hpp"
#include "corvano/views/show_view_kept.hpp"
#include "corvano/views/start_list_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::expect_keys;
using testing::RowsShow;
using testing::value_of;

// The lookup throws for an id the state doesn't hold, so a mistyped class id ends the test instead
// of yielding an empty row.
ClassRow row_of(const show::ShowState& state, const std::string& id) {
  return build_class_row(state, state.classes.at(id));
}

TEST(ViewsClassRow, WholeRowOfAJumpingClass) {
  RowsShow show;
  auto& published = show.published(1, "12", "CS");
  published.category_text = "R100";
  published.scoring_text = "A";
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 1);
  // Entries 4 and 5 are both missing from the start list, yet the row expects one unplaced. Entry
  // 4 is that one, as entry 5 is on the waiting list.
  show.entry(5, 1).waiting_list = true;
  show.entry(3, 1).status = show::EntryStatus::NotStarting;
  auto& cls = show.add_class("c1", 1, "12");
  cls.date = "2025-06-01";
  cls.time_text = "08:00";
  cls.options.max_starters = 60;
  show.starts("c1", {1, 2, 3});
  show.result("c1", 1, {{"zeit_initial_1", "61.5"}});
  // Entry 2 has a judge's sheet and no result, and still counts: with the result of entry 1 that
  // makes the row's 2 results.
  show.sheet("c1", 2, "j1", {{"1", "7"}});
  const nlohmann::json row = value_of(row_of(show.state(), "c1"));
  // The row has 28 keys and all 28 are listed below, so together the two checks fix the whole row.
  EXPECT_EQ(row.size(), 28u);
  expect_keys(row, R"({"id": "c1", "published": 1, "number": "12", "name": "", "title": "R100 · A",
    "date": "2025-06-01", "time": "08:00", "discipline": "CS", "category": "R100",
    "scoring": "A", "starters": 3, "not_starting": 1, "results": 2, "status": "planned",
    "start_lists_sent": null, "results_sent": null, "qualifier": null,
    "results_changed": false, "start_lists_changed": false, "numbered": false,
    "unplaced": 1, "divide_into": null, "over": 90, "must_divide": false,
    "max_starters": 60, "phase": null, "phase_of": null, "phases": []})");
}

// A start whose entry the show does not hold (a list written on another
// computer before her removal reached it) counts no result, whatever result
// and sheet the class keeps of hers: every road that counts a class's
// results says so, and the library counts no class with results for her.
TEST(ViewsClassRow, AResultOfAnEntryTheShowDoesNotHoldCountsNowhere) {
  RowsShow show;
  show.published(1, "12", "CS").scoring_table = 1;
  show.table(1, "A", show::testing_support::kOneRoundTable);
  for (std::uint64_t id = 1; id <= 2; ++id) show.entry(id, 1);
  show.add_class("c1", 1, "12").scoring_table = 1;
  show.add_class("c2", 1, "12b").scoring_table = 1;
  // Entry 9 is on the list but was never added to the show. Entry 2 is held and has no result, so
  // c1 must count 1, from entry 1 alone.
  show.starts("c1", {1, 2, 9});
  show.result("c1", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "61"}});
  show.result("c1", 9, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "62"}});
  show.sheet("c1", 9, "j1", {{"1", "7"}});
  // In c2 the unheld entry is the sole starter, which brings the class down to 0 results although
  // one is stored.
  show.starts("c2", {9});
  show.result("c2", 9, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "63"}});
  const show::ShowState state = show.state();
  // Makes sure the stored result did reach the state. Had it been dropped on the way in, the zero
  // expected for c2 would prove nothing.
  ASSERT_TRUE(state.results.contains({"c2", 9}));
  // Collects the result count of each class by id over all days. A class that no day lists would
  // be absent from the map and fail the comparison as well.
  const auto rows = [](const ShowView& view) {
    std::map<std::string, std::uint64_t> results;
    for (const Day& day : view.days) {
      for (const ClassRow& row : day.classes) results[row.id] = row.results;
    }
    return results;
  };
  const std::map<std::string, std::uint64_t> expected{{"c1", 1}, {"c2", 0}};
  EXPECT_EQ(rows(build_show_view(state, "s")), expected);
  // The kept view takes another road to the same rows, so it is held against the same expected
  // counts.
  KeptShowView kept(state, "s");
  EXPECT_EQ(rows(kept.view(state)), expected);
  for (const auto& [id, results] : expected) {
    EXPECT_EQ(row_of(state, id).results, results) << id;
    EXPECT_EQ(build_start_list_view(state, id, false).class_row.results, results) << id;
    EXPECT_EQ(build_ranking_view(state, id).class_row.results, results) << id;
  }
  // The summary counts classes with results, not the results themselves: c1 has one and c2 has
  // none, which gives 1.
  EXPECT_EQ(build_show_summary("s", state, false, false).results, 1u);
}

TEST(ViewsClassRow, DivisionAdvice) {
  struct Case {
    const char* discipline;
    std::uint64_t starters;
    std::uint64_t hors_concours;
    const char* expected;
  };
  // In CD more than 35 starters advise a division and more than 40 demand it. The number of parts
  // is still reckoned by 35: 71 is 2 * 35 + 1 and gives 3, where parts of 40 would give 2.
  // Starters out of competition are left out, so 36 with 2 of them stay within 35. In CS the one
  // limit is 90, and 181 gives 3. Without any advice, over reads 90 even for CD.
  const Case cases[] = {
      {"CD", 36, 2, R"({"divide_into": null, "over": 90, "must_divide": false})"},
      {"CD", 36, 0, R"({"divide_into": 2, "over": 35, "must_divide": false})"},
      {"CD", 40, 0, R"({"divide_into": 2, "over": 35, "must_divide": false})"},
      {"CD", 41, 0, R"({"divide_into": 2, "over": 40, "must_divide": true})"},
      {"CD", 71, 0, R"({"divide_into": 3, "over": 40, "must_divide": true})"},
      {"CS", 90, 0, R"({"divide_into": null, "over": 90, "must_divide": false})"},
      {"CS", 91, 0, R"({"divide_into": 2, "over": 90, "must_divide": true})"},
      {"CS", 181, 0, R"({"divide_into": 3, "over": 90, "must_divide": true})"},
      {"CS", 0, 0, R"({"divide_into": null, "over": 90, "must_divide": false, "starters": 0})"},
  };
  for (const Case& c : cases) {
    RowsShow show;
    show.published(1, "1", c.discipline);
    show.add_class("c", 1);
    std::vector<std::uint64_t> ids;
    for (std::uint64_t id = 1; id <= c.starters; ++id) {
      // The first hors_concours ids are marked, so the second case marks entries 1 and 2 out of
      // 36.
      show.entry(id, 1).hors_concours = id <= c.hors_concours;
      ids.push_back(id);
    }
    // The case with 0 starters leaves the class without any start list and must still give a full
    // row.
    if (!ids.empty()) show.starts("c", ids);
    expect_keys(value_of(row_of(show.state(), "c")), c.expected,
                std::string(c.discipline) + " " + std::to_string(c.starters));
  }
}

TEST(ViewsClassRow, TeamClassesAreJudgedByTheirTeams) {
  RowsShow show;
  show.published(1, "1", "CD", 3);
  auto& cls = show.add_class("c", 1);
  // 91 teams and not a single start. The limit is 90 teams although the discipline is CD, so the
  // 35 and 40 for single starters must not be applied here.
  for (int team = 0; team < 91; ++team) cls.teams.push_back("t" + std::to_string(team));
  expect_keys(value_of(row_of(show.state(), "c")),
              R"({"divide_into": 2, "over": 90, "must_divide": true, "starters": 0})");
}

TEST(ViewsClassRow, Titles) {
  RowsShow show;
  auto& published = show.published(1, "1", "CS");
  // Text made of blanks counts as empty, so the title falls back to the category below.
  published.category_text = "  ";
  published.category = "R100";
  published.scoring_text = "A";
  show.published(2, "2", "CS");
  show.add_class("plain", 1);
  show.add_class("named", 1).name = "  Grand Prix ";
  // An empty scoring text set on the class differs from one left unset: it hides the published
  // "A", where class plain takes it over.
  show.add_class("hidden", 1).scoring_text = "";
  show.add_class("bare", 2);
  // The show holds no published class 99. The title must then be made of the class's own scoring
  // text, trimmed, without failing.
  show.add_class("orphan", 99).scoring_text = " B ";
  const show::ShowState state = show.state();
  EXPECT_EQ(class_title(state, state.classes.at("plain")), "R100 \u00b7 A");
  EXPECT_EQ(class_title(state, state.classes.at("named")), "Grand Prix");
  EXPECT_EQ(class_title(state, state.classes.at("hidden")), "R100");
  EXPECT_EQ(row_of(state, "hidden").scoring, "");
  EXPECT_EQ(class_title(state, state.classes.at("bare")), "");
  EXPECT_EQ(class_title(state, state.classes.at("orphan")), "B");
}

TEST(ViewsClassRow, ResultsChangedOnlyAfterTheSending) {
  // Operations are stamped 1 ms apart in the order they are added.
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.add_class("c", 1);
  show.starts("c", {1});
  show.result("c", 1, {{"zeit_initial_1", "60"}});
  show.change(show::Uploaded{show::Upload{show::Upload::Results{"c"}}});
  show.change(show::Uploaded{show::Upload{show::Upload::StartLists{1}}});
  // This snapshot ends with the two sendings. The changes further down are added to the show and
  // don't reach it, so before and after can be compared.
  const show::ShowState sent = show.state();
  const ClassRow before = row_of(sent, "c");
  EXPECT_TRUE(before.results_sent.has_value());
  EXPECT_TRUE(before.start_lists_sent.has_value());
  EXPECT_FALSE(before.results_changed);
  EXPECT_FALSE(before.start_lists_changed);

  show.result("c", 1, {{"zeit_initial_1", "59"}});
  // The same list is set again with the same entry. That still counts as a change after the
  // sending, because the time of the operation decides and not its content.
  show.starts("c", {1});
  const ClassRow after = row_of(show.state(), "c");
  EXPECT_TRUE(after.results_changed);
  EXPECT_TRUE(after.start_lists_changed);
}

TEST(ViewsClassRow, SendingAtTheTimeOfTheLastChangeIsNoChange) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.entry(1, 1);
  show.add_class("c", 1);
  show::ShowState state = show.state();
  // The times are written into the state directly, since operations added through the fixture are
  // at least 1 ms apart and could not share one. A change at 500 against a sending at 500 is no
  // change; at 501 it is one, so the comparison must be strict.
  state.uploads[show::Upload{show::Upload::Results{"c"}}] = show::UploadRecord{"a", "op", 500};
  state.class_changed_at["c"] = 500;
  EXPECT_FALSE(row_of(state, "c").results_changed);
  state.class_changed_at["c"] = 501;
  EXPECT_TRUE(row_of(state, "c").results_changed);
}

TEST(ViewsClassRow, PhaseOfAFinalClassIsFinal) {
  RowsShow show;
  show.published(1, "1", "CC");
  show.entry(1, 1);
  show.add_class("cc", 1);
  show.add_phase("cc", "dr", show::PhaseKind::Dressage);
  // Just the parent is finalised, and the phase must take its status from there. The phase also
  // shows CD as its discipline, not the CC of its published class.
  show.finalise("cc");
  const show::ShowState state = show.state();
  expect_keys(value_of(row_of(state, "dr")),
              R"({"status": "final", "phase": "dressage", "phase_of": "cc", "discipline": "CD"})");
  expect_keys(value_of(row_of(state, "cc")), R"({"status": "final", "phases": ["dr"]})");
}

// A scoring text that is a table's code reads as the table's name in the
// language (Italian and French falling back to French, then German); other
// texts and named classes stay as they are.
TEST(ViewsClassRow, ScoringCodesNamedInTheLanguage) {
  RowsShow show;
  show.table(1, "ZEIT", "{}");
  show.published(1, "4", "CS").category_text = "N115";
  show.published(2, "5", "CS").category_text = "R105";
  show.add_class("coded", 1).scoring_text = "ZEIT";
  // This text is no table's code and must come through as it stands in every language.
  show.add_class("plain", 2).scoring_text = "A au chrono";
  show.add_class("named", 1, "4b").name = "Prix ZEIT";
  show::ShowState state = show.state();
  // The names are set on the state after it is taken. The Italian one is left empty at first, so
  // "it" has to fall back to the French name until it is filled in below.
  state.scoring_tables.at(1).name = "Zeitspringen Tabelle A";
  state.scoring_tables.at(1).name_fr = "Barème A au chrono";
  for (const auto& [language, name] : {std::pair{"fr", "Barème A au chrono"},
                                       {"de", "Zeitspringen Tabelle A"},
                                       {"it", "Barème A au chrono"}}) {
    // The blanks around the code are ignored when the table is looked up.
    EXPECT_EQ(scoring_text_name(state, " ZEIT ", language), name);
    EXPECT_EQ(class_title_named(state, state.classes.at("coded"), language),
              std::string("N115 · ") + name);
    EXPECT_EQ(class_title_named(state, state.classes.at("plain"), language), "R105 · A au chrono");
    EXPECT_EQ(class_title_named(state, state.classes.at("named"), language), "Prix ZEIT");
  }
  state.scoring_tables.at(1).name_it = "Tabella A a tempo";
  EXPECT_EQ(scoring_text_name(state, "ZEIT", "it"), "Tabella A a tempo");
  // Codes are matched with their case, so "zeit" finds no table and is returned unchanged.
  EXPECT_EQ(scoring_text_name(state, "zeit", "it"), "zeit");
  // The title asked for without a language keeps the code, even though the table has names by now.
  EXPECT_EQ(class_title(state, state.classes.at("coded")), "N115 · ZEIT");
}

}  // namespace
}  // namespace corvano::views
