// The practice show's combined driving class 10 scored through `Office::call`
// as the page sends it, every figure worked out by hand: the driven dressage
// from two judges' sheets, the marathon against its allowed times, the cones
// by the international rule that a full event drives under (also when the
// show stored the national one), and the overall sums with the substitute
// value of a driver eliminated in the cones, which her cell carries; two
// drivers tied first are both counted among the placed; and a show holding
// more marathon obstacles than a marathon has, or a cones phase of no round,
// goes through its own archive.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <regex>
#include <tuple>

#include "corvano/office/show_road.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
#include "corvano/timing/spreadsheet.hpp"
#include "corvano/veltra/export_file.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing::practice_driving {
namespace {

class PracticeDriving : public PrintTest {
 protected:
  struct ClassTen {
    std::string parent;
    std::string dressage;
    std::string marathon;
    std::string cones;
    std::vector<std::string> judges;  // of the dressage, at C and E
  };

  // Class 10 set up, its dressage judged at C and E.
  ClassTen set_up_with_judges() {
    ClassTen ten;
    ten.parent = set_up_class_ten();
    ten.dressage = phase_of(ten.parent, show::PhaseKind::Dressage);
    ten.marathon = phase_of(ten.parent, show::PhaseKind::Marathon);
    ten.cones = phase_of(ten.parent, show::PhaseKind::Cones);
    ten.judges = add_federation_judges(office(), show_, ten.dressage, {"C", "E"});
    return ten;
  }

  // The first `marks.size()` drivers of class 10's dressage, each marked
  // alike at every movement by each of the class's judges: `marks[i][j]`
  // by judge j.
  std::vector<std::uint64_t> mark_dressage(const std::string& dressage,
                                           const std::vector<std::string>& judges,
                                           const std::vector<std::vector<const char*>>& marks) {
    const show::ShowState set_up = state();
    const show::ParsedProgramme test = show::master_programme_from_json(
        set_up.programmes.at(*set_up.classes.at(dressage).programme));
    std::vector<std::uint64_t> drivers;
    for (const show::Start& start : set_up.start_lists.at(dressage)) {
      if (drivers.size() < marks.size()) drivers.push_back(start.entry);
    }
    EXPECT_EQ(drivers.size(), marks.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) {
      for (std::size_t j = 0; j < judges.size(); ++j) {
        json sheet = json::object();
        for (const show::ProgrammeMovement& movement : test.movements)
          sheet[movement.number] = marks[i][j];
        ok("edit_sheet", args({{"class", dressage},
                               {"entry", drivers[i]},
                               {"judge", judges[j]},
                               {"marks", sheet}}));
      }
    }
    return drivers;
  }

  // The settings of class 10's cones of one round, stored with the national
  // rule as a show of before holds it, with these allowed times.
  void set_cones(const std::string& cones, json allowed) {
    ok("set_class_details", args({{"class", cones},
                                  {"driving",
                                   {{"cones", "a"},
                                    {"rounds", 1},
                                    {"international", false},
                                    {"allowed", std::move(allowed)}}}}));
  }

  // A value of the ranking line of the entry.
  json ranked(const std::string& class_id, std::uint64_t entry, const char* key) {
    const json ranking = ok("ranking", args({{"class", class_id}}));
    for (const json& line : ranking.at("lines")) {
      if (line.at("id") == std::to_string(entry)) return line.at(key);
    }
    return "no line";
  }
};

TEST_F(PracticeDriving, ClassTenScoredAsTheRulesSay) {
  const auto [parent, dressage, marathon, cones, judges] = set_up_with_judges();

  // Dressage: every movement marked alike by each judge; a judge's value is
  // 160 less the marks on the 160 scale (all 7: 48, all 8: 32, all 6: 64),
  // the driver's the mean of the judges'.
  const std::vector<std::uint64_t> drivers =
      mark_dressage(dressage, judges, {{"7", "8"}, {"7", "7"}, {"8", "8"}, {"6", "6"}});
  ASSERT_EQ(drivers.size(), 4u);
  const char* dressage_values[] = {"40", "48", "32", "64"};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    EXPECT_EQ(ranked(dressage, drivers[i], "faults"), dressage_values[i]) << i;
  }

  // Marathon: A allowed 20:00, B 30:00, 0.25 a started second over them; the
  // obstacles' times summed exactly at 0.25, rounded, with their penalties;
  // the obstacles' neutralised time deducted from B.
  ok("set_class_details",
     args(
         {{"class", marathon},
          {"driving",
           {{"a_allowed", "1200"}, {"b_allowed", "1800"}, {"obstacles", 5}, {"factor", "0.25"}}}}));
  const json sections[4] = {
      // A 1210.5 s: 11 started seconds, 2.75; obstacles 100.5 s: 25.13, and 5.
      {{"a_start", "36000"},
       {"a_finish", "37210.5"},
       {"b_start", "38000"},
       {"b_finish", "39800"},
       {"h1_time", "60"},
       {"h2_time", "40.5"},
       {"h2_penalties", "5"}},
      {{"a_start", "36000"},
       {"a_finish", "37200"},
       {"b_start", "38000"},
       {"b_finish", "39790"},
       {"h1_time", "50"}},
      // B 1801 s less 2 s neutralised in obstacle 1: within the allowed time.
      {{"a_start", "36000"},
       {"a_finish", "37199"},
       {"b_start", "38000"},
       {"b_finish", "39801"},
       {"h1_time", "30"},
       {"h1_neutralised", "2"}},
      {{"a_start", "36000"},
       {"a_finish", "37300"},
       {"b_start", "38000"},
       {"b_finish", "39800"},
       {"h1_time", "100"}}};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    ok("edit_result", args({{"class", marathon}, {"entry", drivers[i]}, {"values", sections[i]}}));
  }
  const char* marathon_values[] = {"32.88", "12.50", "7.50", "50.00"};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    EXPECT_EQ(ranked(marathon, drivers[i], "faults"), marathon_values[i]) << i;
  }

  // Cones of a full event, stored with the national rule as a show of before
  // holds it: scored by the international one, 0.5 a second of the exact
  // excess over 2:30 (7.20 s: 3.60; 10.5 s: 5.25, where the national rule
  // gives 4 and 5.5).
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  const json rounds[3] = {
      {{"zeit_1", "157.20"}, {"hindernis_1", "3"}}, {{"zeit_1", "150"}}, {{"zeit_1", "160.5"}}};
  for (std::size_t i = 0; i < 3; ++i) {
    ok("edit_result", args({{"class", cones}, {"entry", drivers[i]}, {"values", rounds[i]}}));
  }
  ok("edit_result", args({{"class", cones}, {"entry", drivers[3]}, {"out", 1}}));
  const char* cones_values[] = {"6.60", "0", "5.25"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ranked(cones, drivers[i], "faults"), cones_values[i]) << i;
  }

  // The overall sums; the eliminated driver counts 1.25 × 6.60 = 8.25 in the
  // cones and ranks after the others: 64 + 50 + 8.25.
  const json overall = ok("overall", args({{"class", parent}}));
  EXPECT_EQ(overall.at("ranking_error"), nullptr);
  std::size_t at_cones = 0;
  while (overall.at("phases")[at_cones].at("kind") != "cones") ++at_cones;
  const char* totals[] = {"79.48", "60.50", "44.75", "122.25"};
  const std::uint32_t ranks[] = {3, 2, 1, 4};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    const auto line = std::ranges::find_if(
        overall.at("lines"), [&](const json& l) { return l.at("entry") == drivers[i]; });
    ASSERT_NE(line, overall.at("lines").end()) << i;
    EXPECT_EQ(line->at("total"), totals[i]) << i;
    EXPECT_EQ(line->at("rank"), ranks[i]) << i;
    if (i == 3) {
      EXPECT_EQ(line->at("cells")[at_cones].at("out"), true);
      EXPECT_EQ(line->at("cells")[at_cones].at("value"), "8.25");
    }
  }

  // Its print shows one scale down the table: every penalty with its two
  // decimals (dressage, marathon, cones, total).
  const json print =
      ok("print", args({{"what", "ranking"}, {"class", parent}, {"language", "de"}}));
  keep(print, "overall-driving-de");
  const std::string printed = pdf_text(print);
  for (const char* row : {"48.00 +12.50 +0.00 +60.50", "40.00 +32.88 +6.60 +79.48",
                          "64.00 +50.00 +ausgeschieden · 8.25 +122.25"}) {
    EXPECT_TRUE(std::regex_search(printed, std::regex(row))) << row << "\n" << printed;
  }

  // One cones allowed time removed: the cones of the driver who drives under
  // that licence cannot be counted. The overall shows its standings without
  // the cones, but is neither printed, sent nor finalised, and says which
  // driver and which time; with the time set again all three go.
  const show::ShowState timed = state();
  const show::Class& cones_class = timed.classes.at(cones);
  const show::Entry& first = timed.entries.at(drivers[0]);
  const std::optional<std::string> licence =
      show::driving_licence_of_entry(timed, cones_class, first);
  ASSERT_TRUE(licence == "FA" || licence == "FB");
  const char* kept = *licence == "FA" ? "1:FB" : "1:FA";
  set_cones(cones, {{kept, "150"}});
  const json provisional = ok("overall", args({{"class", parent}}));
  const json cones_error = provisional.at("phases")[at_cones].at("error");
  ASSERT_TRUE(cones_error.is_string());
  const auto number = show::start_number_in(timed, cones_class, first.id);
  const std::string starter =
      (number ? "start number " + std::to_string(*number) + " " : std::string()) +
      show::rider_full_name(timed, first);
  EXPECT_EQ(cones_error, "class 10 cones, " + starter +
                             ": no allowed time for round 1 and licence " + *licence +
                             "; set it in the cones settings");
  EXPECT_FALSE(provisional.at("lines").empty());
  const std::string refused =
      "the overall result is not printed, sent or finalised while class 10 cones does not count: " +
      cones_error.get<std::string>();
  EXPECT_EQ(error("print", args({{"what", "ranking"}, {"class", parent}})), refused);
  EXPECT_EQ(error("send", args({{"what", "results"}, {"class", parent}, {"language", "fr"}})),
            refused);
  EXPECT_EQ(error("finalise", args({{"class", parent}})), refused);
  EXPECT_EQ(state().classes.at(parent).status, timed.classes.at(parent).status);

  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  ok("print", args({{"what", "ranking"}, {"class", parent}}));
  ok("send", args({{"what", "results"}, {"class", parent}, {"language", "fr"}}));
  ok("finalise", args({{"class", parent}}));
}

// The overall writes a phase's own result as the phase's ranking and print
// write it: the cones' times with two decimals, on screen (the view's text)
// and on paper, in every language.
TEST_F(PracticeDriving, TheOverallWritesEachPhasesResultAtThePhasesScale) {
  const std::string parent = set_up_class_ten();
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  std::vector<std::uint64_t> drivers;
  const show::ShowState set_up = state();
  for (const show::Start& start : set_up.start_lists.at(cones)) {
    if (drivers.size() < 2) drivers.push_back(start.entry);
  }
  ASSERT_EQ(drivers.size(), 2u);
  const char* times[] = {"160.5", "150"};
  for (std::size_t i = 0; i < 2; ++i) {
    ok("edit_result",
       args({{"class", cones}, {"entry", drivers[i]}, {"values", {{"zeit_1", times[i]}}}}));
  }
  const json overall = ok("overall", args({{"class", parent}}));
  std::size_t at_cones = 0;
  while (overall.at("phases")[at_cones].at("kind") != "cones") ++at_cones;
  const char* texts[] = {"160.50", "150.00"};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto line = std::ranges::find_if(
        overall.at("lines"), [&](const json& l) { return l.at("entry") == drivers[i]; });
    ASSERT_NE(line, overall.at("lines").end()) << i;
    EXPECT_EQ(line->at("cells")[at_cones].at("text"), texts[i]) << i;
  }
  for (const char* language : {"fr", "de", "it"}) {
    const std::string rank = std::string(language) == "it" ? italian("Rang", "Rang") : "Rang";
    const std::string printed = pdf_text(
        ok("print", args({{"what", "ranking"}, {"class", parent}, {"language", language}})));
    for (const std::string& cell : {"160\\.50 · " + rank + " 2", "150\\.00 · " + rank + " 1"}) {
      EXPECT_TRUE(std::regex_search(printed, std::regex(cell))) << language << " " << cell << "\n"
                                                                << printed;
    }
  }
}

// A class made of phases has its results in its overall: the sending
// screen's row of class 10 counts the overall's lines, so it offers the
// send; the results of a class not final pass the send's check (the page
// then asks), go, and are marked sent on the row until a phase's result
// changes.
TEST_F(PracticeDriving, TheSendingRowOfClassTenCountsTheLinesOfItsOverall) {
  const std::string parent = set_up_class_ten();
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  std::vector<std::uint64_t> drivers;
  const show::ShowState set_up = state();
  for (const show::Start& start : set_up.start_lists.at(cones)) {
    if (drivers.size() < 3) drivers.push_back(start.entry);
  }
  ASSERT_EQ(drivers.size(), 3u);
  for (const std::uint64_t driver : drivers) {
    ok("edit_result", args({{"class", cones}, {"entry", driver}, {"values", {{"zeit_1", "151"}}}}));
  }
  const auto row = [&] {
    const json sending = ok("sending", args({}));
    for (const json& send : sending.at("rows")) {
      if (send.at("class").at("id") == parent) return send;
    }
    return json();
  };
  const std::size_t lines = ok("overall", args({{"class", parent}})).at("lines").size();
  ASSERT_EQ(lines, 3u);
  ASSERT_TRUE(row().is_object());
  EXPECT_EQ(row().at("class").at("results"), lines);
  EXPECT_EQ(ok("send_check", args({{"what", "results"}, {"class", parent}})), nullptr);

  ok("send", args({{"what", "results"}, {"class", parent}, {"language", "fr"}}));
  EXPECT_TRUE(row().at("results_sent").is_object());
  EXPECT_EQ(row().at("results_changed"), false);
  now_ += 60'000;
  ok("edit_result",
     args({{"class", cones}, {"entry", drivers[0]}, {"values", {{"zeit_1", "152"}}}}));
  EXPECT_EQ(row().at("results_changed"), true);
  EXPECT_EQ(row().at("class").at("results"), lines);
}

TEST_F(PracticeDriving, TwoDriversTiedFirstAreBothCountedPlaced) {
  const auto [parent, dressage, marathon, cones, judges] = set_up_with_judges();
  ok("set_class_details", args({{"class", parent}, {"placed_count", 1}}));
  ok("set_class_details",
     args({{"class", marathon}, {"driving", {{"a_allowed", "1200"}, {"b_allowed", "1800"}}}}));
  ok("set_class_details",
     args({{"class", cones}, {"driving", {{"allowed", {{"1:FA", "150"}, {"1:FB", "150"}}}}}}));

  // The first two drive alike in every phase; the third has more faults.
  const std::vector<std::uint64_t> drivers =
      mark_dressage(dressage, judges, {{"7", "7"}, {"7", "7"}, {"6", "6"}});
  ASSERT_EQ(drivers.size(), 3u);
  const char* cones_times[] = {"150", "150", "160"};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    ok("edit_result", args({{"class", marathon},
                            {"entry", drivers[i]},
                            {"values",
                             {{"a_start", "36000"},
                              {"a_finish", "37200"},
                              {"b_start", "38000"},
                              {"b_finish", "39800"}}}}));
    ok("edit_result",
       args({{"class", cones}, {"entry", drivers[i]}, {"values", {{"zeit_1", cones_times[i]}}}}));
  }

  const json overall = ok("overall", args({{"class", parent}}));
  ASSERT_EQ(overall.at("ranking_error"), nullptr);
  std::size_t placed = 0;
  for (const json& line : overall.at("lines")) {
    if (line.at("entry") == drivers[0] || line.at("entry") == drivers[1]) {
      EXPECT_EQ(line.at("rank"), 1) << line.dump();
    }
    if (line.at("placed") == true) ++placed;
  }
  EXPECT_EQ(placed, 2u);
  // One placed as the class sets it, two lines placed at that rank.
  EXPECT_EQ(overall.at("placed_count"), 2);
}

// Every value of a key anywhere in a JSON value.
void values_of_key(const json& value, const std::string& key, std::vector<json>& found) {
  if (value.is_object()) {
    for (const auto& [name, member] : value.items()) {
      if (name == key) found.push_back(member);
      values_of_key(member, key, found);
    }
  } else if (value.is_array()) {
    for (const json& member : value) values_of_key(member, key, found);
  }
}

// Two drivers of class 10 whose values put them out of the marathon: one's
// section A in 48:00 against its 36:00 maximum, the other's obstacle typed
// 5:17.3, over its 300 s. Neither withdrew: each reads over the time limit
// on the entry (no reason set), the ranking tab, the overall and both
// prints in every language, and goes to the federation as eliminated in
// driving, never under the eventing withdrawal 27.
TEST_F(PracticeDriving, ADriverOverTheTimeLimitReadsSoEverywhere) {
  const auto [parent, dressage, marathon, cones, judges] = set_up_with_judges();
  const std::vector<std::uint64_t> drivers =
      mark_dressage(dressage, judges, {{"7", "7"}, {"7", "6"}, {"6", "6"}});
  ASSERT_EQ(drivers.size(), 3u);
  ok("set_class_details",
     args({{"class", marathon},
           {"driving", {{"a_allowed", "1800"}, {"a_maximum", "2160"}, {"b_allowed", "1800"}}}}));
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  const json sections[3] = {
      {{"a_start", "36000"}, {"a_finish", "38880"}, {"b_start", "39000"}, {"b_finish", "40700"}},
      {{"a_start", "36000"},
       {"a_finish", "37700"},
       {"b_start", "39000"},
       {"b_finish", "40700"},
       {"h1_time", "5:17.3"}},
      {{"a_start", "36000"}, {"a_finish", "37700"}, {"b_start", "39000"}, {"b_finish", "40700"}}};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    ok("edit_result", args({{"class", marathon}, {"entry", drivers[i]}, {"values", sections[i]}}));
    ok("edit_result",
       args({{"class", cones}, {"entry", drivers[i]}, {"values", {{"zeit_1", "150"}}}}));
  }
  const std::string over = "Maximalzeit überschritten";
  const auto line_of = [](const json& lines, const char* key, const json& id) {
    const auto line = std::ranges::find_if(lines, [&](const json& l) { return l.at(key) == id; });
    return line == lines.end() ? json() : *line;
  };

  // The entry: no reason set, over the maximum; the ranking and the overall
  // name it over the time limit.
  const json results = ok("results", args({{"class", marathon}}));
  const json ranking = ok("ranking", args({{"class", marathon}}));
  const json overall = ok("overall", args({{"class", parent}}));
  std::size_t at_marathon = 0;
  while (overall.at("phases")[at_marathon].at("kind") != "marathon") ++at_marathon;
  for (std::size_t i = 0; i < 2; ++i) {
    const json entry = line_of(results.at("lines"), "entry", drivers[i]);
    EXPECT_EQ(entry.at("out"), nullptr) << i;
    EXPECT_EQ(entry.at("over_maximum"), true) << i;
    EXPECT_EQ(line_of(ranking.at("lines"), "id", std::to_string(drivers[i])).at("out"), over) << i;
    // Ranked in the overall with its substitute value, out of the marathon.
    const json cell = line_of(overall.at("lines"), "entry", drivers[i]).at("cells")[at_marathon];
    EXPECT_EQ(cell.at("out"), true) << i;
    EXPECT_EQ(cell.at("reason"), over) << i;
  }
  EXPECT_EQ(line_of(results.at("lines"), "entry", drivers[2]).at("over_maximum"), false);

  // Both prints, read as text: the word of each language, twice, and no
  // word of withdrawing or retiring.
  struct Words {
    const char* language;
    const char* over;
    std::regex withdrawn;
  };
  const Words languages[] = {
      {"fr", "Temps maximum dépassé", std::regex("retiré|abandon")},
      {"de", "Maximalzeit überschritten", std::regex("verzichtet|aufgegeben")},
      {"it", "Tempo massimo superato", std::regex("ritirato|rinuncia")}};
  for (const Words& words : languages) {
    for (const std::string& cls : {marathon, parent}) {
      const json answer =
          ok("print", args({{"what", "ranking"}, {"class", cls}, {"language", words.language}}));
      std::string text = printed_text(answer, "-raw");
      // A cell's words may be set over two lines.
      std::ranges::replace(text, '\n', ' ');
      std::size_t count = 0;
      for (std::size_t at = text.find(words.over); at != std::string::npos;
           at = text.find(words.over, at + 1)) {
        ++count;
      }
      EXPECT_EQ(count, 2u) << words.language << " " << cls << "\n" << text;
      EXPECT_FALSE(std::regex_search(text, words.withdrawn)) << words.language << " " << cls << "\n"
                                                             << text;
      keep(answer, "over-time-limit-" + cls + "-" + words.language, 60);
    }
  }

  // The federation's upload: the marathon's reason of both is driving's
  // "ausgeschieden" of the show's reasons, an elimination.
  const show::ShowState now = state();
  std::optional<std::uint32_t> eliminated;
  for (const auto& [id, reason] : now.reasons) {
    if (!eliminated && reason.discipline == "CA" && reason.name == "ausgeschieden") eliminated = id;
  }
  ASSERT_TRUE(eliminated);
  ASSERT_NE(*eliminated, 27u);
  ok("send", args({{"what", "results"}, {"class", parent}, {"language", "fr"}}));
  json body;
  for (const json& request : ok("simulation_log", args({}))) {
    if (request.at("path") == "putResultate") body = request.at("body");
  }
  std::vector<json> codes;
  values_of_key(body, "aufgabegrund_gelaende_id", codes);
  EXPECT_EQ(codes, (std::vector<json>{*eliminated, *eliminated})) << body.dump();
}

// A driver of class 10 with her dressage alone (the best of the three)
// while the marathon and the cones are final: nothing more comes into
// them, so she did not start there and is out of the class. The overall,
// the ranking (which the Excel file writes), both prints in every language,
// the Veltra file and the federation's upload rank and place only the two
// who drove all three, and her line reads "not started" in the phases she
// missed and as her total: never eliminated, retired or withdrawn.
TEST_F(PracticeDriving, ADriverWithoutAValueInAFinalPhaseIsOutAsNotStartedEverywhere) {
  const auto [parent, dressage, marathon, cones, judges] = set_up_with_judges();
  ok("set_class_details",
     args({{"class", marathon}, {"driving", {{"a_allowed", "1200"}, {"b_allowed", "1800"}}}}));
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  const std::vector<std::uint64_t> drivers =
      mark_dressage(dressage, judges, {{"8", "8"}, {"7", "7"}, {"6", "6"}});
  ASSERT_EQ(drivers.size(), 3u);
  const char* cones_times[] = {"150", "160"};
  for (std::size_t i = 1; i < drivers.size(); ++i) {
    ok("edit_result", args({{"class", marathon},
                            {"entry", drivers[i]},
                            {"values",
                             {{"a_start", "36000"},
                              {"a_finish", "37200"},
                              {"b_start", "38000"},
                              {"b_finish", "39800"}}}}));
    ok("edit_result", args({{"class", cones},
                            {"entry", drivers[i]},
                            {"values", {{"zeit_1", cones_times[i - 1]}}}}));
  }
  ok("finalise", args({{"class", marathon}}));
  ok("finalise", args({{"class", cones}}));
  const std::string word = "nicht gestartet";
  const auto line_of = [](const json& lines, const char* key, const json& id) {
    const auto line = std::ranges::find_if(lines, [&](const json& l) { return l.at(key) == id; });
    return line == lines.end() ? json() : *line;
  };

  // The overall: the two who drove all three ranked 1 and 2, she is out,
  // not started in the marathon and the cones.
  const json overall = ok("overall", args({{"class", parent}}));
  ASSERT_EQ(overall.at("ranking_error"), nullptr);
  const json out = line_of(overall.at("lines"), "entry", drivers[0]);
  EXPECT_EQ(out.at("rank"), nullptr) << out.dump();
  EXPECT_EQ(out.at("placed"), false);
  EXPECT_EQ(out.at("out"), true);
  EXPECT_EQ(out.at("reason"), word);
  for (std::size_t at = 0; at < overall.at("phases").size(); ++at) {
    const bool missed = overall.at("phases")[at].at("kind") != "dressage";
    EXPECT_EQ(out.at("cells")[at].at("out"), missed) << at;
    EXPECT_EQ(out.at("cells")[at].at("reason"), missed ? json(word) : json()) << at;
  }
  EXPECT_EQ(line_of(overall.at("lines"), "entry", drivers[1]).at("rank"), 1);
  EXPECT_EQ(line_of(overall.at("lines"), "entry", drivers[2]).at("rank"), 2);
  std::size_t placed = 0;
  for (const json& line : overall.at("lines")) placed += line.at("placed") == true ? 1 : 0;
  EXPECT_EQ(overall.at("placed_count"), placed);
  const json ranked_out = line_of(ok("ranking", args({{"class", parent}})).at("lines"), "id",
                                  std::to_string(drivers[0]));
  EXPECT_EQ(ranked_out.at("rank"), nullptr);
  EXPECT_EQ(ranked_out.at("placed"), false);
  EXPECT_EQ(ranked_out.at("out"), word);

  // Both prints of the class, read as text: the word of each language in
  // her two missed phases and as her total, and no word of eliminating,
  // retiring or withdrawing.
  struct Words {
    const char* language;
    std::string word;
    std::regex other;
  };
  const Words languages[] = {
      {"fr", "non parti", std::regex("éliminé|abandon|retiré")},
      {"de", "nicht gestartet", std::regex("ausgeschieden|aufgegeben|verzichtet")},
      {"it", italian("non parti", "nicht gestartet"), std::regex("eliminato|ritirato|rinuncia")}};
  EXPECT_EQ(languages[2].word, "non partito");
  for (const Words& words : languages) {
    const json answer =
        ok("print", args({{"what", "ranking"}, {"class", parent}, {"language", words.language}}));
    std::string text = printed_text(answer, "-raw");
    std::ranges::replace(text, '\n', ' ');
    std::size_t count = 0;
    for (std::size_t at = text.find(words.word); at != std::string::npos;
         at = text.find(words.word, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 3u) << words.language << "\n" << text;
    EXPECT_FALSE(std::regex_search(text, words.other)) << words.language << "\n" << text;
    keep(answer, std::string("not-started-") + words.language, 60);

    // The Excel file of the class's ranking: her line without rank, the
    // word in place of her total.
    const fs::path workbook = dir_ / (std::string("overall-") + words.language + ".xlsx");
    ok("export_excel", args({{"path", workbook.string()},
                             {"what", "ranking"},
                             {"class", parent},
                             {"language", words.language}}));
    const timing::SheetCells cells = timing::open_spreadsheet(read_file(workbook))->read_sheet(0);
    std::vector<std::string> her;
    for (const auto& [row, columns] : cells) {
      std::vector<std::string> texts;
      for (const auto& [column, cell] : columns) texts.push_back(cell.text);
      if (std::ranges::find(texts, out.at("rider").get<std::string>()) != texts.end()) {
        her = texts;
      }
    }
    ASSERT_FALSE(her.empty()) << words.language;
    EXPECT_EQ(her.back(), words.word) << words.language;
    EXPECT_EQ(std::ranges::count(her, words.word), 1) << words.language;
  }

  // The federation's upload: she is sent unranked and unplaced, out of the
  // marathon and the cones as not started in driving, and not among those
  // who finished.
  const show::ShowState now = state();
  std::optional<std::uint32_t> not_started;
  for (const auto& [id, reason] : now.reasons) {
    if (!not_started && reason.discipline == "CA" && reason.name == word) not_started = id;
  }
  ASSERT_TRUE(not_started);
  ok("send", args({{"what", "results"}, {"class", parent}, {"language", "fr"}}));
  json body;
  for (const json& request : ok("simulation_log", args({}))) {
    if (request.at("path") == "putResultate") body = request.at("body");
  }
  const json& sent = body.at("pruefungen").at(0);
  const json row = line_of(sent.at("resultate"), "reiter_id", now.entries.at(drivers[0]).rider);
  ASSERT_TRUE(row.is_object()) << body.dump();
  EXPECT_EQ(row.at("rang"), 99) << row.dump();
  EXPECT_EQ(row.at("klassiert"), false);
  EXPECT_EQ(row.at("aufgabegrund_id"), *not_started);
  EXPECT_EQ(row.at("aufgabegrund_gelaende_id"), *not_started);
  EXPECT_EQ(row.at("aufgabegrund_hindernis_id"), *not_started);
  EXPECT_EQ(row.contains("aufgabegrund_dressur_id"), false);
  EXPECT_EQ(sent.at("anzahl_vollendete_reiter"), 2);
  EXPECT_EQ(sent.at("anzahl_klassierte_reiter"), placed);

  // The Veltra file: the class's placed count and her overall row.
  const std::string path = (dir_ / "veltra.txt").string();
  ok("export_veltra", args({{"path", path}, {"private", true}}));
  const json tables = veltra::read_veltra_export(read_file(path)).stores;
  const json written = line_of(tables.at("pruefungen"), "id", parent);
  EXPECT_EQ(written.at("anzahlKlassiert"), placed);
  json total;
  for (const json& result : tables.at("resultate")) {
    if (result.value("typ", "") == "gesamt" &&
        result.at("id").get<std::string>().ends_with("_" + std::to_string(drivers[0]))) {
      total = result;
    }
  }
  ASSERT_TRUE(total.is_object());
  EXPECT_EQ(total.at("rang"), 99) << total.dump();
  EXPECT_EQ(total.at("klassiert"), false);
  EXPECT_EQ(total.at("details").at("aufgabe"), *not_started);
}

TEST_F(PracticeDriving, AShowHoldingMoreObstaclesThanAMarathonHasTravelsInItsOwnArchive) {
  const std::string parent = set_up_class_ten();
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  // A file of an older version (or a page pulled from one) counts 13
  // obstacles in the marathon; the show holds the most a marathon has.
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    show::ClassSet set;
    *set.class_ = store.state.classes.at(marathon);
    set.class_->options.driving.emplace().obstacles = 13u;
    const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "old-1"};
    show::store_record(store, {show::Operation{"old-1:1:0", stamp, "old-1", set}});
  });
  EXPECT_EQ(state().classes.at(marathon).options.driving->obstacles, 12u);
  ok("ranking", args({{"class", marathon}}));

  // Its own archive goes back into it, and makes the show anew elsewhere,
  // holding the same bounded count and ranking as before.
  const fs::path archive = dir_ / "driving.zip";
  ok("export_show", args({{"path", archive.string()}}));
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}).at("added"), 0);
  const json details = ok("class_details", args({{"class", marathon}}));
  const json overall = ok("overall", args({{"class", parent}}));
  ok("delete_show", args({}));
  const json imported = ok("import_show", {{"path", archive.string()}});
  EXPECT_EQ(imported.at("merged"), false);
  show_ = imported.at("show");
  EXPECT_EQ(state().classes.at(marathon).options.driving->obstacles, 12u);
  EXPECT_EQ(ok("class_details", args({{"class", marathon}})), details);
  EXPECT_EQ(ok("results", args({{"class", marathon}})).at("ranking_error"), nullptr);
  EXPECT_EQ(ok("overall", args({{"class", parent}})), overall);
}

TEST_F(PracticeDriving, AShowHoldingAConesPhaseOfNoRoundShowsOneAndTravelsInItsOwnArchive) {
  const std::string parent = set_up_class_ten();
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  set_cones(cones, {{"1:FA", "150"}, {"1:FB", "150"}});
  std::vector<std::uint64_t> drivers;
  const show::ShowState set_up = state();
  for (const show::Start& start : set_up.start_lists.at(cones)) {
    if (drivers.size() < 3) drivers.push_back(start.entry);
  }
  ASSERT_EQ(drivers.size(), 3u);
  const char* times[] = {"150", "155", "160"};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    ok("edit_result",
       args({{"class", cones}, {"entry", drivers[i]}, {"values", {{"zeit_1", times[i]}}}}));
  }
  const json fields = ok("results", args({{"class", cones}})).at("fields");
  ASSERT_EQ(fields, json({"zeit_1", "hindernis_1", "andere_1"}));

  // A file of an older version (or a page pulled from one) sets the cones to
  // no round and the marathon to no obstacle, each placing nobody and taking
  // no starter, counts its commands refuse. Read so, the cones showed no
  // result fields and ranked nobody, and the overall counted without them;
  // the show holds the fewest each may have.
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    std::vector<show::Operation> old;
    for (const auto& [id, count] : {std::pair{cones, &show::DrivingSettings::rounds},
                                    std::pair{marathon, &show::DrivingSettings::obstacles}}) {
      show::ClassSet set;
      *set.class_ = store.state.classes.at(id);
      std::optional<show::DrivingSettings>& driving = set.class_->options.driving;
      if (!driving) driving.emplace();
      (*driving).*count = 0u;
      set.class_->options.placed_count = 0u;
      set.class_->options.max_starters = 0u;
      const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "old-1"};
      old.push_back(
          show::Operation{"old-1:" + std::to_string(old.size() + 1) + ":0", stamp, "old-1", set});
    }
    show::store_record(store, old);
  });
  const auto held = [&] {
    const show::ShowState now = state();
    return std::pair{now.classes.at(cones).options.driving->rounds,
                     now.classes.at(marathon).options.driving->obstacles};
  };
  EXPECT_EQ(held(), std::pair(std::optional(1u), std::optional(1u)));
  EXPECT_EQ(ok("results", args({{"class", cones}})).at("fields"), fields);
  const json details = ok("class_details", args({{"class", cones}}));
  EXPECT_EQ(details.at("placed_count"), 1);
  EXPECT_EQ(details.at("max_starters"), 1);
  EXPECT_EQ(ok("ranking", args({{"class", cones}})).at("placed_count"), 1);
  EXPECT_EQ(ranked(cones, drivers[0], "rank"), 1);
  EXPECT_EQ(ranked(cones, drivers[2], "rank"), 3);

  // Its own archive carries the stored counts; it imports, holding them
  // bounded, and ranks the cones as before.
  const fs::path archive = dir_ / "rounds.zip";
  ok("export_show", args({{"path", archive.string()}}));
  {
    const std::string bytes = read_file(archive);
    show::ArchiveReader reader = show::ArchiveReader::open(bytes);
    const std::string lines = show::read_archive_entry(reader, "operations.jsonl");
    EXPECT_NE(lines.find("\"rounds\":0"), std::string::npos);
    EXPECT_NE(lines.find("\"obstacles\":0"), std::string::npos);
  }
  const json overall = ok("overall", args({{"class", parent}}));
  ok("delete_show", args({}));
  const json imported = ok("import_show", {{"path", archive.string()}});
  EXPECT_EQ(imported.at("merged"), false);
  show_ = imported.at("show");
  EXPECT_EQ(held(), std::pair(std::optional(1u), std::optional(1u)));
  EXPECT_EQ(ok("results", args({{"class", cones}})).at("fields"), fields);
  EXPECT_EQ(ok("class_details", args({{"class", cones}})), details);
  EXPECT_EQ(ranked(cones, drivers[1], "rank"), 2);
  EXPECT_EQ(ok("overall", args({{"class", parent}})), overall);
  ok("print", args({{"what", "ranking"}, {"class", parent}}));
}

// A marathon counted 8 obstacles, a driver's values fill them, and the class
// is saved without a count (as an older version's show, an archive or a
// peer's page may hold it): it counts, shows, prints, sends and takes back
// every obstacle that holds a value, and a value that counts can be
// cleared. Read so, it counted 8 obstacles and showed 5: the print's cells
// added to less than its total, obstacle 7 could not be cleared, the
// control sheets covered 5 obstacles and the Veltra file said 5, so that
// its import ranked the driver without obstacles 6 to 8.
TEST_F(PracticeDriving, AMarathonWithoutACountCountsAndShowsEveryObstacleItHolds) {
  const std::string parent = set_up_class_ten();
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  json driving{{"a_allowed", "1200"}, {"b_allowed", "1800"}, {"factor", "0.25"}};
  json counted = driving;
  counted["obstacles"] = 8;
  ok("set_class_details", args({{"class", marathon}, {"driving", counted}}));
  const std::uint64_t driver = state().start_lists.at(marathon).front().entry;
  // A 60 s over its allowed time: 15; B within it; obstacles 1 to 5 a
  // quarter of 100 s and 5 penalties in obstacle 5, obstacles 6 to 8 a
  // quarter of 84 s and 10 penalties in obstacle 7: 15 + 25 + 5 + 21 + 10.
  ok("edit_result", args({{"class", marathon},
                          {"entry", driver},
                          {"values",
                           {{"a_start", "36000"},
                            {"a_finish", "37260"},
                            {"b_start", "38000"},
                            {"b_finish", "39700"},
                            {"h1_time", "20"},
                            {"h2_time", "20"},
                            {"h3_time", "20"},
                            {"h4_time", "20"},
                            {"h5_time", "20"},
                            {"h5_penalties", "5"},
                            {"h6_time", "30"},
                            {"h7_time", "24"},
                            {"h7_penalties", "10"},
                            {"h8_time", "30"}}}}));
  // The office no longer saves it so (a count below obstacle 8, which holds
  // a value); an older version did.
  EXPECT_EQ(error("set_class_details", args({{"class", marathon}, {"driving", driving}})),
            "class " + state().classes.at(marathon).number +
                ": 5 obstacles would leave out the values of obstacle 8: clear them first");
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    show::ClassSet set;
    *set.class_ = store.state.classes.at(marathon);
    set.class_->options.driving->obstacles.reset();
    const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "old-1"};
    show::store_record(store, {show::Operation{"old-1:1:0", stamp, "old-1", set}});
  });
  EXPECT_FALSE(state().classes.at(marathon).options.driving->obstacles);

  const auto total = [&] {
    const json ranking = ok("ranking", args({{"class", marathon}}));
    return ranking.at("lines").at(0).at("faults").get<std::string>();
  };
  EXPECT_EQ(total(), "76.00");
  const json fields = ok("results", args({{"class", marathon}})).at("fields");
  EXPECT_EQ(fields.size(), 8u + 3u * 8u);
  EXPECT_EQ(fields.back(), "h8_neutralised");

  const std::string rider =
      ok("ranking", args({{"class", marathon}})).at("lines").at(0).at("rider");
  const std::vector<std::string> cells{"15", "0",   "5",  "5",   "5",    "5",
                                       "10", "7.5", "16", "7.5", "76.00"};
  const std::size_t starters = state().start_lists.at(marathon).size();
  for (const char* language : {"fr", "de", "it"}) {
    SCOPED_TRACE(language);
    const json ranking =
        ok("print", args({{"what", "ranking"}, {"class", marathon}, {"language", language}}));
    const std::string text = pdf_text(ranking);
    const std::vector<std::string> words = words_of_line(text, rider);
    ASSERT_GE(words.size(), cells.size()) << text;
    EXPECT_EQ(std::vector(words.end() - cells.size(), words.end()), cells) << text;
    const json sheets = ok(
        "print", args({{"what", "control_sheets"}, {"class", marathon}, {"language", language}}));
    EXPECT_EQ(sheets.at("pages"), 8 * starters);
  }

  // Every value that counts can be cleared, and undone.
  ok("edit_result",
     args({{"class", marathon}, {"entry", driver}, {"values", {{"h7_penalties", nullptr}}}}));
  EXPECT_EQ(total(), "66.00");
  ok("undo", args({}));
  EXPECT_EQ(total(), "76.00");

  // The Veltra file says 8 obstacles, and its import ranks the driver alike.
  const std::string path = (dir_ / "veltra.txt").string();
  ok("export_veltra", args({{"path", path}, {"private", true}}));
  const std::string file = read_file(path);
  EXPECT_NE(file.find("anzahl_hindernisse%22%3A%228%22"), std::string::npos);
  const json events = ok("veltra_events", {{"path", path}});
  ASSERT_EQ(events.size(), 1u);
  const json imported =
      ok("import_veltra", {{"mode", "ended"}, {"path", path}, {"event", events[0].at("id")}});
  EXPECT_NE(imported.at("show"), show_);
  show_ = imported.at("show");
  EXPECT_EQ(state().classes.at(marathon).options.driving->obstacles, 8u);
  EXPECT_EQ(total(), "76.00");
}

// A file of an older version (or a page pulled from one) sets the marathon
// to no obstacle and the cones to no round while its drivers hold values in
// obstacles 1 to 5 and in both rounds. Held at one obstacle and one round,
// the values beyond stopped counting: the totals fell and the overall
// reordered, and the import said only how many operations it took. Held at
// the fewest that keep every stored value, every total stays, and the
// import names each class and count it held.
TEST_F(PracticeDriving, ACountReadFromOutsideNeverTakesAStoredValueOutOfATotal) {
  const std::string parent = set_up_class_ten();
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  ok("set_class_details",
     args({{"class", cones},
           {"driving",
            {{"cones", "a"},
             {"rounds", 2},
             {"international", false},
             {"allowed", {{"1:FA", "150"}, {"1:FB", "150"}, {"2:FA", "150"}, {"2:FB", "150"}}}}}}));
  std::vector<std::uint64_t> drivers;
  const show::ShowState set_up = state();
  for (const show::Start& start : set_up.start_lists.at(marathon)) {
    if (drivers.size() < 2) drivers.push_back(start.entry);
  }
  ASSERT_EQ(drivers.size(), 2u);
  // The first driver fast in obstacle 1 and slow in 2 to 5, the second the
  // other way round; the second faster in round 1 of the cones, slower in
  // round 2.
  const char* first[] = {"10", "60", "60", "60", "60"};
  const char* second[] = {"40", "20", "20", "20", "20"};
  for (std::size_t i = 0; i < drivers.size(); ++i) {
    json values{
        {"a_start", "36000"}, {"a_finish", "37200"}, {"b_start", "38000"}, {"b_finish", "39700"}};
    for (int n = 1; n <= 5; ++n) {
      values["h" + std::to_string(n) + "_time"] = (i == 0 ? first : second)[n - 1];
    }
    ok("edit_result", args({{"class", marathon}, {"entry", drivers[i]}, {"values", values}}));
    ok("edit_result",
       args(
           {{"class", cones},
            {"entry", drivers[i]},
            {"values", {{"zeit_1", i == 0 ? "160" : "150"}, {"zeit_2", i == 0 ? "150" : "170"}}}}));
  }
  const auto totals = [&] {
    return std::array{ranked(marathon, drivers[0], "faults"),
                      ranked(marathon, drivers[1], "faults"), ranked(cones, drivers[0], "faults"),
                      ranked(cones, drivers[1], "faults")};
  };
  const auto before = totals();
  EXPECT_EQ(before[0], "62.50");
  EXPECT_EQ(before[1], "30.00");
  const json overall = ok("overall", args({{"class", parent}}));

  with_open_show(office(), show_, [&](show::ShowStore& store) {
    std::vector<show::Operation> old;
    for (const auto& [id, count] : {std::pair{cones, &show::DrivingSettings::rounds},
                                    std::pair{marathon, &show::DrivingSettings::obstacles}}) {
      show::ClassSet set;
      *set.class_ = store.state.classes.at(id);
      (*set.class_->options.driving).*count = 0u;
      const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "old-1"};
      old.push_back(
          show::Operation{"old-1:" + std::to_string(old.size() + 1) + ":0", stamp, "old-1", set});
    }
    show::store_record(store, old);
  });
  EXPECT_EQ(totals(), before);
  EXPECT_EQ(ok("overall", args({{"class", parent}})), overall);
  EXPECT_EQ(ok("results", args({{"class", marathon}})).at("fields").size(), 8u + 3u * 5u);

  const fs::path archive = dir_ / "held.zip";
  ok("export_show", args({{"path", archive.string()}}));
  ok("delete_show", args({}));
  const json imported = ok("import_show", {{"path", archive.string()}});
  show_ = imported.at("show");
  const std::string number = state().classes.at(marathon).number;
  std::vector<std::string> held = imported.value("held", std::vector<std::string>{});
  std::ranges::sort(held);
  std::vector<std::string> expected{"class " + number + ": 0 cones rounds held at 2",
                                    "class " + number + ": 0 obstacles held at 5"};
  std::ranges::sort(expected);
  EXPECT_EQ(held, expected) << imported.dump();
  EXPECT_EQ(totals(), before);
  EXPECT_EQ(ok("overall", args({{"class", parent}})), overall);
  // Taken into the show again, it adds nothing and says the same.
  const json again = ok("import_show", {{"path", archive.string()}});
  EXPECT_EQ(again.at("added"), 0);
  EXPECT_EQ(again.at("held").size(), 2u);
}

// Class 10's marathon set to 7 obstacles with a time in H7, its cones to two
// rounds with a time in round 2: a count below them is refused before it is
// stored, naming the count and the obstacle or round, on the class settings
// and on an undo alike; any other edit of the settings is taken. A show whose
// count says fewer (an older version's setting) holds every value, and its
// archive says the raise once.
TEST_F(PracticeDriving, ACountBelowTheValuesItsClassHoldsIsRefusedOrSaid) {
  const std::string parent = set_up_class_ten();
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  const std::string number = state().classes.at(marathon).number;
  const json marathon_settings{
      {"a_allowed", "1200"}, {"b_allowed", "1800"}, {"factor", "0.25"}, {"obstacles", 7}};
  const json cones_settings{{"cones", "a"}, {"rounds", 2}, {"international", true}};
  ok("set_class_details", args({{"class", marathon}, {"driving", marathon_settings}}));
  ok("set_class_details", args({{"class", cones}, {"driving", cones_settings}}));
  const std::uint64_t driver = state().start_lists.at(marathon).front().entry;
  ok("edit_result", args({{"class", marathon},
                          {"entry", driver},
                          {"values",
                           {{"a_start", "36000"},
                            {"a_finish", "37200"},
                            {"b_start", "38000"},
                            {"b_finish", "39700"},
                            {"h7_time", "40"}}}}));
  ok("edit_result", args({{"class", cones},
                          {"entry", driver},
                          {"values", {{"zeit_1", "150"}, {"zeit_2", "160"}}}}));

  const auto with = [](json settings, const char* key, json value) {
    if (value.is_null()) {
      settings.erase(key);
    } else {
      settings[key] = std::move(value);
    }
    return settings;
  };
  struct Case {
    std::string class_id;
    json driving;
    std::string refusal;  // empty: taken
  };
  const auto refused = [&](const char* count, const char* obstacle = "7") {
    return "class " + number + ": " + count + " obstacles would leave out the values of obstacle " +
           obstacle + ": clear them first";
  };
  const Case cases[] = {
      {marathon, with(marathon_settings, "obstacles", 5), refused("5")},
      {marathon, with(marathon_settings, "obstacles", 6), refused("6")},
      {marathon, with(marathon_settings, "obstacles", nullptr), refused("5")},
      // One obstacle, one round, in the singular.
      {marathon, with(marathon_settings, "obstacles", 1),
       "class " + number +
           ": 1 obstacle would leave out the values of obstacle 7: clear them first"},
      {cones, with(cones_settings, "rounds", 1),
       "class " + number +
           ": 1 cones round would leave out the values of round 2: clear them "
           "first"},
      {cones, with(cones_settings, "rounds", nullptr),
       "class " + number +
           ": 1 cones round would leave out the values of round 2: clear them "
           "first"},
      {marathon, with(marathon_settings, "factor", "0.5"), ""},
      {marathon, with(marathon_settings, "obstacles", 8), ""},
  };
  for (const Case& c : cases) {
    if (c.refusal.empty()) {
      ok("set_class_details", args({{"class", c.class_id}, {"driving", c.driving}}));
      continue;
    }
    EXPECT_EQ(error("set_class_details", args({{"class", c.class_id}, {"driving", c.driving}})),
              c.refusal)
        << c.driving.dump();
  }
  // The counts as set before the refusals, and the last case's 8.
  EXPECT_EQ(state().classes.at(marathon).options.driving->obstacles, 8u);
  EXPECT_EQ(state().classes.at(cones).options.driving->rounds, 2u);
  EXPECT_EQ(ok("class_details", args({{"class", cones}})).at("driving").at("rounds"), 2);

  // An undo that would bring back a count below a value another computer
  // stored meanwhile is refused, and stays to be undone.
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    show::ResultEdited edited;
    edited.class_id = marathon;
    edited.entry = driver;
    edited.changes.push_back(show::FieldChange{"h8_time", std::nullopt, base::Decimal(50)});
    const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "peer-1"};
    show::store_record(store, {show::Operation{"peer-1:1:0", stamp, "peer-1", edited}});
  });
  EXPECT_EQ(error("undo", args({})), refused("7", "8"));
  EXPECT_EQ(state().classes.at(marathon).options.driving->obstacles, 8u);
  EXPECT_EQ(office().undo_lists().top_label(show_), "set_class_details");

  // An older version set the counts below the values and then an archive of
  // the show was taken: the show counts every value, and the import says so.
  const json total = ranked(marathon, driver, "faults");
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    std::vector<show::Operation> old;
    for (const auto& [id, count, value] :
         {std::tuple{cones, &show::DrivingSettings::rounds, 1u},
          std::tuple{marathon, &show::DrivingSettings::obstacles, 5u}}) {
      show::ClassSet set;
      *set.class_ = store.state.classes.at(id);
      (*set.class_->options.driving).*count = value;
      const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "old-1"};
      old.push_back(
          show::Operation{"old-1:" + std::to_string(old.size() + 1) + ":0", stamp, "old-1", set});
    }
    show::store_record(store, old);
  });
  EXPECT_EQ(ranked(marathon, driver, "faults"), total);
  const fs::path archive = dir_ / "raised.zip";
  ok("export_show", args({{"path", archive.string()}}));
  ok("delete_show", args({}));
  const json imported = ok("import_show", {{"path", archive.string()}});
  show_ = imported.at("show");
  std::vector<std::string> held = imported.value("held", std::vector<std::string>{});
  std::ranges::sort(held);
  EXPECT_EQ(held, (std::vector<std::string>{"class " + number + ": 1 cones rounds held at 2",
                                            "class " + number + ": 5 obstacles held at 8"}))
      << imported.dump();
  EXPECT_EQ(ranked(marathon, driver, "faults"), total);
  // Taken into the show again, it adds nothing and says the same.
  const json again = ok("import_show", {{"path", archive.string()}});
  EXPECT_EQ(again.at("added"), 0);
  EXPECT_EQ(again.at("held").size(), 2u) << again.dump();

  // A Veltra file that gives the marathon 5 obstacles beside a time in H8
  // (the export writes the 8 the class counts) is taken over the same way.
  const fs::path veltra = dir_ / "raised.txt";
  ok("export_veltra", args({{"path", veltra.string()}, {"private", true}}));
  std::string text = read_file(veltra);
  const std::string eight = "anzahl_hindernisse%22%3A%228%22";
  ASSERT_NE(text.find(eight), std::string::npos);
  text.replace(text.find(eight), eight.size(), "anzahl_hindernisse%22%3A%225%22");
  write_file(veltra, text);
  const json events = ok("veltra_events", {{"path", veltra.string()}});
  const json taken =
      ok("import_veltra",
         {{"mode", "ended"}, {"path", veltra.string()}, {"event", events[0].at("id")}});
  EXPECT_EQ(taken.value("held", json()), json({"class " + number + ": 5 obstacles held at 8"}))
      << taken.dump();
  show_ = taken.at("show");
  EXPECT_EQ(ranked(marathon, driver, "faults"), total);
}

}  // namespace
}  // namespace corvano::office::testing::practice_driving
