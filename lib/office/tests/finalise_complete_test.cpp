// A class is not declared final while a line is incomplete, through
// `Office::call`: a class made of phases while a competitor lacks a phase,
// a dressage class or a multitest phase while a judge's sheet lacks marks,
// a team class while a member of a ranked team has neither a result nor a
// reason for being out. The refusal names each line; once the line is
// complete or out, the class closes. A final class with such lines is not
// sent without a word, while one that runs is (the page asks first).

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace finalise_complete_test {
namespace {

using nlohmann::json;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// Two movements, coefficients 1 and 2.
constexpr std::string_view kProgramme =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 1},)"
    R"( {"nummer": 2, "koeffizient": 2}]}]})";

// Dressage class 3 ("d") judged at C (j1) and E (j2), starters 1 and 2
// numbered 1 and 2: starter 1's sheet at E lacks movement 2, starter 2 has
// no sheet at E.
RowsShow dressage_show() {
  RowsShow show;
  show.published(40, "3", "CD");
  show.programme(8, "L4", "30", kProgramme);
  show.reason(27, "ausgeschieden");
  for (std::uint64_t id = 1; id <= 2; ++id) show.entry(id, 40);
  show.add_class("d", 40, "3").programme = 8;
  show.starts("d", {1, 2}, {}, {1, 2});
  show.judge("d", "j1", "C");
  show.judge("d", "j2", "E");
  show.sheet("d", 1, "j1", {{"1", "7"}, {"2", "8"}});
  show.sheet("d", 1, "j2", {{"1", "6"}});
  show.sheet("d", 2, "j1", {{"1", "8"}, {"2", "8"}});
  return show;
}

// Multitest phase "p" of driving class 5 ("P"), judged at C (m1): starter
// 1's sheet has items 1 to 17 (item 18 left empty), starter 2's all 18.
RowsShow multitest_show() {
  RowsShow show;
  show.published(60, "5", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show.person(1000 + id, "FB");
    show.entry(id, 60);
  }
  show.add_class("P", 60, "5");
  show.add_phase("P", "p", show::PhaseKind::Multitest).number = "5";
  show.starts("p", {1, 2}, {}, {1, 2});
  show.judge("p", "m1", "C");
  const char* items[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                         "10", "11", "12", "13", "14", "15", "16", "17", "18"};
  show::JudgeSheet first;
  show::JudgeSheet second;
  for (const char* item : items) {
    if (std::string_view(item) != "18") first.marks.emplace(item, show::Decimal(7));
    second.marks.emplace(item, show::Decimal(8));
  }
  show.change(show::JudgeSheetEntered{"p", 1, "m1", first});
  show.change(show::JudgeSheetEntered{"p", 2, "m1", second});
  return show;
}

// The same with starter 2's sheet gone: no sheet of the phase is complete, so
// none gives a result yet, but their marks are there to complete.
RowsShow incomplete_multitest_show() {
  RowsShow show = multitest_show();
  show.change(show::SheetSet{"p", show::SheetPlace{show::SheetPlace::Rider{2, "m1"}}, {}});
  return show;
}

// Team class 8 ("t") of teams of three: Alpha's 11 and 12 rode, its third
// member 15 has neither a result nor a reason; 13 rides alone.
RowsShow team_show() {
  RowsShow show;
  show.published(20, "8", "CS", 3);
  show.table(3, "A", kOneRoundTable);
  show.reason(27, "ausgeschieden");
  show.team("T1", "Alpha");
  for (std::uint64_t id : {11, 12, 13, 15}) show.entry(id, 20);
  for (std::uint64_t id : {11, 12, 15}) show.entry(id, 20).team = "T1";
  show.add_class("t", 20, "8").scoring_table = 3;
  show.starts("t", {11, 12, 15, 13}, {1, 1, 1}, {1, 2, 3, 4});
  show.result("t", 11, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  show.result("t", 12, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  show.result("t", 13, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59"}});
  return show;
}

// Eventing class 4 ("E") of a cross ("Ex") and a jumping phase ("Ej"):
// rider 1 rode both, rider 2 the cross only.
RowsShow eventing_show() {
  RowsShow show;
  show.published(70, "4", "CC");
  show.table(3, "A", kOneRoundTable);
  show.reason(27, "ausgeschieden");
  show.add_class("E", 70, "4");
  show.add_phase("E", "Ex", show::PhaseKind::Cross).options.ideal_time = show::Decimal(300);
  show.add_phase("E", "Ej", show::PhaseKind::Jumping).scoring_table = 3;
  for (std::uint64_t id = 1; id <= 2; ++id) show.entry(id, 70);
  for (const char* phase : {"Ex", "Ej"}) show.starts(phase, {1, 2}, {}, {1, 2});
  for (const auto& [phase, entry] : std::initializer_list<std::pair<const char*, std::uint64_t>>{
           {"Ex", 1}, {"Ej", 1}, {"Ex", 2}}) {
    show.result(phase, entry, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "290"}});
  }
  return show;
}

struct Command {
  const char* name;
  json args;
};

struct Case {
  const char* what;
  RowsShow (*show)();
  // The classes refused, each with the same text.
  std::vector<const char*> refused;
  std::string refusal;
  // What completes the lines or puts them out, after which the classes close.
  std::vector<Command> mend;
};

class FinaliseComplete : public testing::OfficeTest {
 protected:
  void store(const RowsShow& show) {
    show::ShowStore file = show::store_open(library() / "s.show");
    show::store_record(file, show.operations());
  }
  json with_show(json args) {
    args["show"] = "s";
    return args;
  }
  bool final_class(const char* id) {
    bool final = false;
    with_open_show(office(), "s", [&](show::ShowStore& file) {
      final = file.state.classes.at(id).status == show::ClassStatus::Final;
    });
    return final;
  }
};

TEST_F(FinaliseComplete, AClassWithAnIncompleteLineIsNotFinalUntilItIsCompleteOrOut) {
  const Case cases[] = {
      {"a sheet without a mark, a judge without a sheet",
       dressage_show,
       {"d"},
       "the results of class 3 are not final while a judge's sheet lacks marks: start number 1 "
       "Rider 1001: the sheet of judge E lacks the mark of 2; start number 2 Rider 1002: judge "
       "E has no sheet",
       {{"edit_sheet", {{"class", "d"}, {"entry", 1}, {"judge", "j2"}, {"marks", {{"2", "7"}}}}},
        {"edit_result", {{"class", "d"}, {"entry", 2}, {"out", 27}}}}},
      {"a multitest sheet without item 18, its phase and its class",
       multitest_show,
       {"p", "P"},
       "the results of class 5 multitest are not final while a judge's sheet lacks marks: start "
       "number 1 Rider 1001: the sheet of judge C lacks the mark of 18",
       {{"edit_sheet", {{"class", "p"}, {"entry", 1}, {"judge", "m1"}, {"marks", {{"18", "6"}}}}}}},
      {"a multitest whose every sheet lacks a mark",
       incomplete_multitest_show,
       {"p", "P"},
       "the results of class 5 multitest are not final while a judge's sheet lacks marks: start "
       "number 1 Rider 1001: the sheet of judge C lacks the mark of 18",
       {{"edit_sheet", {{"class", "p"}, {"entry", 1}, {"judge", "m1"}, {"marks", {{"18", "6"}}}}}}},
      {"a team member without a result or a reason",
       team_show,
       {"t"},
       "the results of class 8 are not final while a team member has neither a result nor an "
       "out status: start number 3 Rider 1015: neither a result nor out, in team Alpha",
       {{"edit_result", {{"class", "t"}, {"entry", 15}, {"out", 27}}}}},
      {"a rider without her jumping",
       eventing_show,
       {"E"},
       "the results of class 4 are not final while a competitor has results in some of its "
       "phases only: start number 2 Rider 1002: neither a result nor out in class Ej jumping",
       {{"edit_result", {{"class", "Ej"}, {"entry", 2}, {"out", 27}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(library() / "s.show");
    reopen();
    store(c.show());
    for (const char* id : c.refused) {
      EXPECT_EQ(error("finalise", with_show({{"class", id}})), c.refusal) << id;
      EXPECT_FALSE(final_class(id)) << id;
      // The ranking says it, asking the ranking it shows.
      EXPECT_EQ(ok("ranking", with_show({{"class", id}})).at("finalise_refusal"), c.refusal) << id;
    }
    for (const Command& command : c.mend) ok(command.name, with_show(command.args));
    for (const char* id : c.refused) {
      ok("finalise", with_show({{"class", id}}));
      EXPECT_TRUE(final_class(id)) << id;
    }
  }
}

// The ranking names the starters the final ranking would leave out without
// a word, neither ridden nor marked not starting (a late entry's no. 80),
// and says the finalisation's own refusal, word for word, when there is one:
// the page asks about the first, and says the second before it asks.
TEST_F(FinaliseComplete, TheRankingNamesTheStartersWithoutAResultAndTheRefusalOfFinalising) {
  RowsShow show;
  show.published(10, "1", "CS");
  show.table(3, "A", kOneRoundTable);
  show.reason(27, "ausgeschieden");
  for (const std::uint64_t id : {1, 2, 3, 80}) show.entry(id, 10);
  show.entry(3, 10).status = show::EntryStatus::NotStarting;
  show.add_class("k", 10, "1").scoring_table = 3;
  show.starts("k", {1, 2, 3, 80}, {}, {1, 2, 3, 80});
  show.result("k", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  // Out without a value: she has a result.
  show.result("k", 2, {}, 27);
  store(show);
  const auto ranking = [&] { return ok("ranking", with_show({{"class", "k"}})); };
  json asked = ranking();
  EXPECT_EQ(asked.at("without_result"),
            json::parse(R"([{"entry": 80, "horse": "H80", "rider": "Rider 1080", "start_number": 80}])"));
  EXPECT_EQ(asked.at("finalise_refusal"), nullptr);
  // Marked not starting, he is no longer named; undone, he is again.
  ok("edit_entry", with_show({{"entry", 80}, {"not_starting", true}}));
  EXPECT_EQ(ranking().at("without_result"), json::array());
  ok("undo", with_show({}));
  EXPECT_EQ(ranking(), asked);
  ok("finalise", with_show({{"class", "k"}}));
  EXPECT_EQ(ranking().at("finalise_refusal"), nullptr);

  // A class whose lines are incomplete: the ranking says the refusal that
  // finalising gets.
  std::filesystem::remove(library() / "s.show");
  reopen();
  store(dressage_show());
  const json refused = ok("ranking", with_show({{"class", "d"}})).at("finalise_refusal");
  EXPECT_EQ(refused, error("finalise", with_show({{"class", "d"}})));
}

// Ten sheets without a mark: the refusal names eight of them and counts the
// rest, so that it stays readable on the page.
TEST_F(FinaliseComplete, ARefusalNamesEightLinesAndCountsTheRest) {
  RowsShow show;
  show.published(40, "3", "CD");
  show.programme(8, "L4", "30", kProgramme);
  show.add_class("d", 40, "3").programme = 8;
  show.judge("d", "j1", "C");
  for (std::uint64_t id = 1; id <= 10; ++id) {
    show.entry(id, 40);
    show.sheet("d", id, "j1", {{"1", "7"}});
  }
  store(show);
  const std::string refused = error("finalise", with_show({{"class", "d"}}));
  EXPECT_TRUE(refused.starts_with(
      "the results of class 3 are not final while a judge's sheet lacks marks: rider Rider 1001: "
      "the sheet of judge C lacks the mark of 2; rider Rider 1002: "))
      << refused;
  EXPECT_TRUE(
      refused.ends_with("; rider Rider 1008: the sheet of judge C lacks the mark of 2; "
                        "and 2 more competitors"))
      << refused;
}

// A competitor who lacks several things is one competitor: the refusal
// names eight competitors, each once before all she lacks, and counts the
// competitors after them, one in the singular; a sheet that lacks one mark
// says so in the singular.
TEST_F(FinaliseComplete, ARefusalNamesEightCompetitorsAndCountsTheCompetitorsAfterThem) {
  // Each rider: a sheet at C with movement 1 only (odd) or no mark (even),
  // none at E.
  const auto lacks = [](std::uint64_t id) {
    return "rider Rider " + std::to_string(1000 + id) + ": judge E has no sheet; the sheet of " +
           "judge C lacks " + (id % 2 == 1 ? "the mark of 2" : "the marks of 1, 2");
  };
  const std::pair<std::uint64_t, std::string> cases[] = {
      {8, ""}, {9, "; and 1 more competitor"}, {11, "; and 3 more competitors"}};
  for (const auto& [riders, more] : cases) {
    SCOPED_TRACE(riders);
    std::filesystem::remove(library() / "s.show");
    reopen();
    RowsShow show;
    show.published(40, "3", "CD");
    show.programme(8, "L4", "30", kProgramme);
    show.add_class("d", 40, "3").programme = 8;
    show.judge("d", "j1", "C");
    show.judge("d", "j2", "E");
    for (std::uint64_t id = 1; id <= riders; ++id) {
      show.entry(id, 40);
      if (id % 2 == 1) {
        show.sheet("d", id, "j1", {{"1", "7"}});
      } else {
        show.change(show::JudgeSheetEntered{"d", id, "j1", show::JudgeSheet{}});
      }
    }
    store(show);
    std::string expected =
        "the results of class 3 are not final while a judge's sheet lacks marks: ";
    for (std::uint64_t id = 1; id <= 8; ++id) expected += (id > 1 ? "; " : "") + lacks(id);
    EXPECT_EQ(error("finalise", with_show({{"class", "d"}})), expected + more);
  }
}

// A phase once final puts out whoever has no value in it: the eventing class
// then closes, its rider out of the jumping and so not placed.
TEST_F(FinaliseComplete, AFinalPhasePutsOutWhoeverItHasNoValueOf) {
  store(eventing_show());
  ASSERT_NE(error("finalise", with_show({{"class", "E"}})), "");
  ok("finalise", with_show({{"class", "Ej"}}));
  ok("finalise", with_show({{"class", "E"}}));
  const json overall = ok("overall", with_show({{"class", "E"}}));
  ASSERT_EQ(overall.at("lines").size(), 2u);
  EXPECT_EQ(overall.at("lines").at(1).at("entry"), 2);
  EXPECT_EQ(overall.at("lines").at(1).at("rank"), nullptr);
}

// A class that runs is sent as it stands once the user agrees (the page asks
// first); a final class goes without a question, so its incomplete lines are
// refused before anything is sent, in the words of the finalisation.
TEST_F(FinaliseComplete, AFinalClassWithAnIncompleteLineIsNotSent) {
  RowsShow show = dressage_show();
  show.finalise("d");
  store(show);
  const json send{{"class", "d"}, {"language", "fr"}, {"show", "s"}, {"what", "results"}};
  const std::string refusal =
      "the results of class 3 are not final while a judge's sheet lacks marks: start number 1 "
      "Rider 1001: the sheet of judge E lacks the mark of 2; start number 2 Rider 1002: judge "
      "E has no sheet";
  EXPECT_EQ(error("send_check", send), refusal);
  ok("set_connection", {{"access_key", "k-1"}, {"show", "s"}});
  EXPECT_EQ(error("send", send), refusal);

  ok("reopen", with_show({{"class", "d"}, {"reason", "marks missing"}}));
  EXPECT_EQ(ok("send_check", send), json());
}

// The practice show's class 10 (dressage, marathon, cones): Michelle
// Schärer has only her dressage, which the running overall ranks first, and
// the class is not final until she is out of each phase she did not drive
// (a full driving event counts her there with its substitute value); then a
// driver whose dressage sheet at C holds one mark keeps the class and its
// dressage from being final until the sheet is complete.
class FinaliseClassTen : public testing::PracticeShowTest {};

TEST_F(FinaliseClassTen, NotFinalWhileADriverLacksAPhaseOrASheetLacksMarks) {
  const std::string parent = set_up_class_ten();
  const std::string dressage = phase_of(parent, show::PhaseKind::Dressage);
  const std::string marathon = phase_of(parent, show::PhaseKind::Marathon);
  const std::string cones = phase_of(parent, show::PhaseKind::Cones);
  const std::vector<std::string> judges =
      testing::add_federation_judges(office(), show_, dressage, {"C", "E"});
  ok("set_class_details",
     args(
         {{"class", marathon},
          {"driving",
           {{"a_allowed", "1200"}, {"b_allowed", "1800"}, {"obstacles", 5}, {"factor", "0.25"}}}}));
  ok("set_class_details",
     args({{"class", cones},
           {"driving",
            {{"cones", "a"}, {"rounds", 1}, {"allowed", {{"1:FA", "150"}, {"1:FB", "150"}}}}}}));

  const show::ShowState set_up = state();
  const show::ParsedProgramme test = show::master_programme_from_json(
      set_up.programmes.at(*set_up.classes.at(dressage).programme));
  ASSERT_GT(test.movements.size(), 1u);
  std::optional<std::uint64_t> michelle;
  std::vector<std::uint64_t> others;
  for (const show::Start& start : set_up.start_lists.at(dressage)) {
    if (show::rider_full_name(set_up, set_up.entries.at(start.entry)) ==
        "Michelle Sch\xC3\xA4rer") {
      michelle = start.entry;
    } else if (others.size() < 3) {
      others.push_back(start.entry);
    }
  }
  ASSERT_TRUE(michelle);
  ASSERT_EQ(others.size(), 3u);
  const auto sheet = [&](std::uint64_t entry, const std::string& judge, std::size_t marks) {
    json given = json::object();
    for (std::size_t i = 0; i < marks; ++i) given[test.movements[i].number] = "7";
    ok("edit_sheet",
       args({{"class", dressage}, {"entry", entry}, {"judge", judge}, {"marks", given}}));
  };
  for (const std::string& judge : judges) sheet(*michelle, judge, test.movements.size());
  for (std::uint64_t driver : others) {
    // The third driver's sheet at C holds one mark only.
    for (const std::string& judge : judges) {
      sheet(driver, judge, driver == others[2] && judge == judges[0] ? 1 : test.movements.size());
    }
    ok("edit_result", args({{"class", marathon},
                            {"entry", driver},
                            {"values",
                             {{"a_start", "36000"},
                              {"a_finish", "37200"},
                              {"b_start", "38000"},
                              {"b_finish", "39790"},
                              {"h1_time", "50"}}}}));
    ok("edit_result", args({{"class", cones}, {"entry", driver}, {"values", {{"zeit_1", "152"}}}}));
  }

  const show::ShowState judged = state();
  const show::Entry& her = judged.entries.at(*michelle);
  const auto starter = [&](const std::string& phase, const show::Entry& entry) {
    const show::Class& cls = judged.classes.at(phase);
    std::string named = show::starter_in_class(judged, cls, entry);
    return show::start_number_in(judged, cls, entry.id) ? named : "rider " + named;
  };
  // She is named once before both phases she lacks, again only where the
  // cones number her otherwise.
  const std::string again =
      starter(cones, her) == starter(marathon, her) ? "" : starter(cones, her) + ": ";
  EXPECT_EQ(error("finalise", args({{"class", parent}})),
            "the results of class 10 are not final while a competitor has results in some of "
            "its phases only: " +
                starter(marathon, her) + ": neither a result nor out in class 10 marathon; " +
                again + "neither a result nor out in class 10 cones");
  EXPECT_NE(state().classes.at(parent).status, show::ClassStatus::Final);
  // The running overall stands as it did: she leads it on her dressage.
  const json running = ok("overall", args({{"class", parent}}));
  ASSERT_FALSE(running.at("lines").empty());
  EXPECT_EQ(running.at("lines").at(0).at("entry"), *michelle);
  EXPECT_EQ(running.at("lines").at(0).at("rank"), 1);

  // Out of the marathon and the cones she counts their substitute values and
  // ranks after those who drove them; the third driver's sheet at C still
  // holds one mark only.
  std::uint32_t reason = 0;
  for (const auto& [code, defined] : judged.reasons) {
    if (reason == 0 || defined.name == "ausgeschieden") reason = code;
  }
  ok("edit_result", args({{"class", marathon}, {"entry", *michelle}, {"out", reason}}));
  EXPECT_EQ(error("finalise", args({{"class", parent}})),
            "the results of class 10 are not final while a competitor has results in some of "
            "its phases only: " +
                starter(cones, her) + ": neither a result nor out in class 10 cones");
  ok("edit_result", args({{"class", cones}, {"entry", *michelle}, {"out", reason}}));
  const std::string at_c = judges.at(0);
  const show::Assignment& judge_c = judged.assignments.at(at_c);
  std::string judge_name = "C";
  if (const auto person = judged.persons.find(judge_c.person); person != judged.persons.end()) {
    judge_name += " " + person->second.first_name + " " + person->second.last_name;
  } else {
    const show::Official& official = judged.officials.at(judge_c.person);
    judge_name += " " + official.first_name + " " + official.last_name;
  }
  std::string missing;
  for (std::size_t i = 1; i < test.movements.size(); ++i) {
    missing += (i > 1 ? ", " : "") + test.movements[i].number;
  }
  const std::string lacks =
      "the results of class 10 dressage are not final while a judge's sheet lacks marks: " +
      starter(dressage, judged.entries.at(others[2])) + ": the sheet of judge " + judge_name +
      " lacks the marks of " + missing;
  EXPECT_EQ(error("finalise", args({{"class", parent}})), lacks);
  EXPECT_EQ(error("finalise", args({{"class", dressage}})), lacks);

  sheet(others[2], at_c, test.movements.size());
  ok("finalise", args({{"class", dressage}}));
  ok("finalise", args({{"class", parent}}));
  const json final_overall = ok("overall", args({{"class", parent}}));
  EXPECT_EQ(final_overall.at("class").at("status"), "final");
  ASSERT_EQ(final_overall.at("lines").size(), 4u);
  EXPECT_EQ(final_overall.at("lines").back().at("entry"), *michelle);
  EXPECT_EQ(final_overall.at("lines").back().at("rank"), 4);
}

}  // namespace
}  // namespace finalise_complete_test
}  // namespace corvano::office
