// The ranking prints on the practice show: jumping classes judged through
// `Office::call` and printed as rankings, a dressage class with its judges'
// marks printed by judge, rankings over two classes, each in a file of its
// own, and the cones of a driving class; and on a show of its own an
// eventing class's cross and jumping phases. Each PDF judged by pdftotext in
// French, German and Italian.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <sstream>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
#include "corvano/typeset/ranking_print.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing {
namespace print_rankings_test {

class PrintRankings : public PrintTest {
 protected:
  // The first `count` published classes of the discipline (without teams),
  // set up.
  std::vector<std::string> set_up(std::string_view discipline, std::size_t count) {
    std::vector<std::string> ids;
    const show::ShowState now = state();
    for (const auto& [id, row] : now.published_classes) {
      if (ids.size() == count) break;
      if (row.discipline != discipline || row.team_size) continue;
      ok("set_up_class", args({{"published", id}}));
      ids.push_back(std::to_string(id));
    }
    EXPECT_EQ(ids.size(), count) << discipline;
    return ids;
  }

  std::vector<std::uint64_t> starters(const std::string& class_id) {
    std::vector<std::uint64_t> out;
    const show::ShowState now = state();
    for (const show::Start& start : now.start_lists.at(class_id)) out.push_back(start.entry);
    return out;
  }

  // Two jumping classes set up; in each the first five starters get 0, 4,
  // 8, ... faults and times from 60,25 seconds, the sixth is eliminated.
  std::vector<std::string> judged_jumping_classes() {
    std::optional<std::uint32_t> eliminated;
    const show::ShowState now = state();
    for (const auto& [id, reason] : now.reasons) {
      if (reason.name == "ausgeschieden") eliminated = id;
    }
    EXPECT_TRUE(eliminated);
    const std::vector<std::string> classes = set_up("CS", 2);
    for (const std::string& class_id : classes) {
      const std::vector<std::uint64_t> entries = starters(class_id);
      for (std::size_t i = 0; i < entries.size() && i < 6; ++i) {
        json values{{"strafpunkte_initial_1", std::to_string(4 * i)},
                    {"zeit_initial_1", std::to_string(60 + i) + ",25"}};
        json call = args({{"class", class_id}, {"entry", entries[i]}, {"values", values}});
        if (i == 5) call["out"] = eliminated.value_or(0);
        EXPECT_EQ(ok("edit_result", call).at("undo"), "edit_result");
      }
    }
    return classes;
  }
};

TEST_F(PrintRankings, JumpingClassesInThreeLanguages) {
  const std::vector<std::string> classes = judged_jumping_classes();
  ASSERT_EQ(classes.size(), 2u);
  const std::size_t results = std::min<std::size_t>(starters(classes[0]).size(), 6);
  const json ranking = ok("ranking", args({{"class", classes[0]}}));
  const std::uint64_t placed = ranking.at("placed_count");
  const std::string winner = ranking.at("lines").at(0).at("rider");
  const show::ShowState judged = state();
  const std::string numbers =
      judged.classes.at(classes[0]).number + ", " + judged.classes.at(classes[1]).number;

  struct Case {
    const char* language;
    std::string title;
    std::string starters;
    std::string placed;
    std::string out;
  };
  const Case cases[] = {
      {"fr", "Classement", "partants", "classés", "éliminé"},
      {"de", "Rangliste", "Starter", "klassiert", "ausgeschieden"},
      {"it", italian("Classement", "Rangliste"), italian("partants", "Starter"),
       italian("classés", "klassiert"), italian("éliminé", "ausgeschieden")},
  };
  for (const Case& c : cases) {
    const json answer = ok("print", args({{"what", "ranking"},
                                          {"classes", {classes[0], classes[1]}},
                                          {"language", c.language}}));
    EXPECT_EQ(answer.at("name"), c.title + " " + numbers + ".pdf");
    EXPECT_EQ(answer.at("pages"), 2) << c.language;
    const std::string text = pdf_text(answer);
    EXPECT_NE(text.find(std::to_string(results) + " " + c.starters + " · " +
                        std::to_string(placed) + " " + c.placed),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(winner), std::string::npos) << text;
    EXPECT_NE(text.find(c.out), std::string::npos) << text;
    // The first starter's time with two decimals.
    EXPECT_NE(text.find("60.25"), std::string::npos) << text;
    keep(answer, std::string("ranking-") + c.language, 60);
  }
}

// Three riders tied first in a jumping class that places two are all
// placed, and every count of the placed says three: the ranking on screen,
// its print in each language and the results sent to the federation.
TEST_F(PrintRankings, ThreeTiedFirstWhereTwoArePlacedCountThree) {
  const std::string k = set_up("CS", 1).at(0);
  ok("set_class_details", args({{"class", k}, {"placed_count", 2}}));
  // Before any result none is placed, and the class still gives its two
  // places (what the prizes dialog offers rows for).
  const json before = ok("ranking", args({{"class", k}}));
  EXPECT_EQ(before.at("placed_count"), 0);
  EXPECT_EQ(before.at("places"), 2);
  std::vector<std::uint64_t> entries;
  const show::ShowState set_up_state = state();
  for (const std::uint64_t entry : starters(k)) {
    if (set_up_state.entries.at(entry).status == show::EntryStatus::Entered)
      entries.push_back(entry);
  }
  ASSERT_GE(entries.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const json values{{"strafpunkte_initial_1", i < 3 ? "0" : "4"}, {"zeit_initial_1", "70"}};
    ok("edit_result", args({{"class", k}, {"entry", entries[i]}, {"values", values}}));
  }
  const json ranking = ok("ranking", args({{"class", k}}));
  std::size_t first = 0;
  for (const json& line : ranking.at("lines")) {
    if (line.at("rank") == 1 && line.at("placed") == true) ++first;
  }
  ASSERT_EQ(first, 3u) << ranking.dump();
  EXPECT_EQ(ranking.at("placed_count"), 3);
  EXPECT_EQ(ranking.at("places"), 2);
  EXPECT_EQ(ok("results", args({{"class", k}})).at("placed_count"), 3);

  const std::pair<const char*, std::string> summaries[] = {
      {"fr", "4 partants · 3 classés"},
      {"de", "4 Starter · 3 klassiert"},
      {"it", "4 partenti · 3 classificati"},
  };
  for (const auto& [language, summary] : summaries) {
    const std::string text =
        pdf_text(ok("print", args({{"what", "ranking"}, {"class", k}, {"language", language}})));
    EXPECT_NE(text.find(summary), std::string::npos) << language << "\n" << text;
  }

  ok("send", args({{"what", "results"}, {"class", k}, {"language", "fr"}}));
  const json log = ok("simulation_log", args({}));
  const auto upload = std::ranges::find(log, json("putResultate"),
                                        [](const json& request) { return request.at("path"); });
  ASSERT_NE(upload, log.end()) << log.dump();
  EXPECT_EQ(upload->at("body").at("pruefungen").at(0).at("anzahl_klassierte_reiter"), 3);
}

TEST_F(PrintRankings, DressageClassByJudge) {
  const std::string k = set_up("CD", 1).at(0);
  const std::vector<std::string> judges = add_federation_judges(office(), show_, k, {"C", "E"});
  const show::ShowState set_up_state = state();
  const show::Class& cls = set_up_state.classes.at(k);
  ASSERT_TRUE(cls.programme);
  const show::ParsedProgramme test =
      show::master_programme_from_json(set_up_state.programmes.at(*cls.programme));
  const std::vector<std::uint64_t> entries = starters(k);
  ASSERT_GE(entries.size(), 3u);
  // Judge C gives 7 to the first starter and 8 to the others, judge E 8
  // and 7: C ranks the first starter last, E first.
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < judges.size(); ++j) {
      json marks = json::object();
      const bool low = (i == 0) == (j == 0);
      for (const show::ProgrammeMovement& movement : test.movements) {
        marks[movement.number] = low ? "7" : "8";
      }
      ok("edit_sheet",
         args({{"class", k}, {"entry", entries[i]}, {"judge", judges[j]}, {"marks", marks}}));
    }
  }
  for (const char* language : {"fr", "de"}) {
    const json answer =
        ok("print",
           args({{"what", "ranking"}, {"class", k}, {"by_judge", true}, {"language", language}}));
    const std::string text = pdf_text(answer);
    const bool french = std::string(language) == "fr";
    EXPECT_EQ(answer.at("name"),
              std::string(french ? "Classement par juge " : "Rangliste mit Richterdetails ") +
                  cls.number + ".pdf");
    EXPECT_NE(text.find(french ? "3 partants · " : "3 Starter · "), std::string::npos) << text;
    // Each judge's own rank stands beside the judge's percentage.
    EXPECT_NE(text.find("% (1)"), std::string::npos) << text;
    EXPECT_NE(text.find("% (3)"), std::string::npos) << text;
    // 70 % from one judge and 80 % from the other: 75 % for everyone.
    EXPECT_NE(text.find("75.00"), std::string::npos) << text;
    keep(answer, std::string("dressage-") + language, 60);
  }
}

TEST_F(PrintRankings, CombinedRankingInThreeLanguages) {
  const std::vector<std::string> classes = judged_jumping_classes();
  ASSERT_EQ(classes.size(), 2u);
  const json made = ok("set_combined", args({{"classes", {classes[0], classes[1]}},
                                             {"method", "penalties"},
                                             {"tie", "result"},
                                             {"tie_break", classes[1]},
                                             {"name", "Finale « Jeunes »"}}));
  const std::string id = made.at("id");
  const std::string number = state().classes.at(classes[1]).number;
  struct Case {
    const char* language;
    std::string rule;
  };
  const Case cases[] = {
      {"fr", "Pénalités additionnées ; égalité : le résultat de l\u2019épreuve " + number +
                 " départage."},
      {"de",
       "Strafpunkte addiert; Gleichstand: das Resultat der Prüfung " + number + " entscheidet."},
      {"it", italian("Pénalités additionnées ; égalité : le résultat de l\u2019épreuve",
                     "Strafpunkte addiert; Gleichstand: das Resultat der Prüfung") +
                 " " + number + " " + italian("départage.", "entscheidet.")},
  };
  for (const Case& c : cases) {
    const json answer =
        ok("print", args({{"what", "combined"}, {"id", id}, {"language", c.language}}));
    // The quotation marks are no file-name characters; the title keeps them.
    // The file is named after the ranking's name and number.
    EXPECT_EQ(answer.at("name"), "Finale - Jeunes - " + *state().combined.at(id).number + ".pdf");
    EXPECT_EQ(answer.at("pages"), 1);
    const std::string text = pdf_text(answer);
    EXPECT_NE(text.find("Finale « Jeunes »"), std::string::npos) << text;
    EXPECT_NE(text.find(c.rule), std::string::npos) << text;
    // The winner has no faults in either class: a total of 0 and the
    // tie-break class's result "0 / 60.25".
    EXPECT_NE(text.find("0 / 60.25"), std::string::npos) << text;
    keep(answer, std::string("combined-") + c.language, 60);
  }
}

TEST_F(PrintRankings, TwoCombinedRankingsOfOneNameEachHaveTheirOwnFile) {
  const std::vector<std::string> classes = judged_jumping_classes();
  ASSERT_EQ(classes.size(), 2u);
  const auto made = [&](const char* method) -> std::string {
    return ok("set_combined", args({{"classes", {classes[0], classes[1]}},
                                    {"method", method},
                                    {"tie_break", classes[1]},
                                    {"name", "Finale"}}))
        .at("id");
  };
  const std::string by_penalties = made("penalties");
  const std::string by_ranks = made("ranks");
  const json first = ok("print", args({{"what", "combined"}, {"id", by_penalties}}));
  const json second = ok("print", args({{"what", "combined"}, {"id", by_ranks}}));
  // Each file is named after the ranking's name and number; the second
  // print no longer replaces the first.
  const show::ShowState now = state();
  EXPECT_EQ(first.at("name"), "Finale " + *now.combined.at(by_penalties).number + ".pdf");
  EXPECT_EQ(second.at("name"), "Finale " + *now.combined.at(by_ranks).number + ".pdf");
  EXPECT_NE(first.at("path"), second.at("path"));
  EXPECT_NE(pdf_text(first).find("Pénalités additionnées"), std::string::npos);
  EXPECT_NE(pdf_text(second).find("Rangs additionnés"), std::string::npos);
  // A class ranking keeps its name.
  EXPECT_EQ(ok("print", args({{"what", "ranking"}, {"class", classes[0]}})).at("name"),
            "Classement " + now.classes.at(classes[0]).number + ".pdf");

  // A ranking taken over with a number of its own may share the name and
  // the number of another: both files then carry their ranking's id.
  show::CombinedRanking twin = now.combined.at(by_ranks);
  twin.id = "twin";
  twin.number = now.combined.at(by_penalties).number;
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    const show::Stamp stamp{store.state.last_stamp->millis + 1, 0, "other-1"};
    show::store_record(store,
                       {show::Operation{"other-1:1:0", stamp, "other-1", show::CombinedSet{twin}}});
  });
  const std::string shared = "Finale " + *twin.number + " ";
  EXPECT_EQ(ok("print", args({{"what", "combined"}, {"id", "twin"}})).at("name"),
            shared + "twin.pdf");
  EXPECT_EQ(ok("print", args({{"what", "combined"}, {"id", by_penalties}})).at("name"),
            shared + by_penalties + ".pdf");
  EXPECT_EQ(ok("print", args({{"what", "combined"}, {"id", by_ranks}})).at("name"),
            second.at("name"));
}

// The cones of class 10 in one round: each driver's round prints its
// penalties (its time penalties and knock-downs: 157.20 s over 2:30 with 3
// knock-downs counts 3.60 and 3) and its time, then the phase's time and
// total, under the heads of the print's language.
TEST_F(PrintRankings, OneConesRoundPrintsItsPenaltiesAndTime) {
  std::optional<std::uint64_t> published;
  for (const auto& [id, row] : state().published_classes) {
    if (row.discipline == "CA" && row.number == "10") published = id;
  }
  ASSERT_TRUE(published);
  const std::string parent = ok("set_up_class", args({{"published", *published}})).at("class");
  std::string cones;
  const show::ShowState set_up = state();
  for (const std::string& id : set_up.classes.at(parent).phases) {
    if (set_up.classes.at(id).phase->kind == show::PhaseKind::Cones) cones = id;
  }
  ASSERT_FALSE(cones.empty());
  ok("set_class_details",
     args({{"class", cones},
           {"driving",
            {{"cones", "a"}, {"rounds", 1}, {"allowed", {{"1:FA", "150"}, {"1:FB", "150"}}}}}}));
  const std::vector<std::uint64_t> drivers = starters(cones);
  ASSERT_GE(drivers.size(), 2u);
  const char* times[] = {"157.20", "148.45"};
  for (std::size_t i = 0; i < 2; ++i) {
    ok("edit_result", args({{"class", cones},
                            {"entry", drivers[i]},
                            {"values", {{"zeit_1", times[i]}, {"hindernis_1", "3"}}}}));
  }
  const json ranking = ok("ranking", args({{"class", cones}}));
  using Words = std::vector<std::string>;
  const std::pair<const char*, Words> languages[] = {
      {"fr", {"PÉN.", "1", "TEMPS", "1", "TEMPS", "TOTAL"}},
      {"de", {"STRAFP.", "1", "ZEIT", "1", "ZEIT", "TOTAL"}},
      // Upper case as the table heads them: the Italian words are ASCII.
      {"it", {italian("Pén.", "Strafp."), "1", italian("Temps", "Zeit"), "1",
              italian("Temps", "Zeit"), italian("Total", "Total")}},
  };
  for (auto [language, heads] : languages) {
    for (std::string& head : heads) {
      for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const json answer =
        ok("print", args({{"what", "ranking"}, {"class", cones}, {"language", language}}));
    const std::string text = pdf_text(answer);
    const Words head = words_of_line(text, heads.front());
    ASSERT_GE(head.size(), heads.size()) << language << "\n" << text;
    EXPECT_EQ(Words(head.end() - heads.size(), head.end()), heads) << language << "\n" << text;
    for (const json& line : ranking.at("lines")) {
      const Words words = words_of_line(text, line.at("rider").get<std::string>());
      ASSERT_GE(words.size(), 4u) << language << "\n" << text;
      const auto printed = [&](const char* key) {
        return typeset::two_places(base::parse_decimal_plain(line.at(key).get<std::string>()));
      };
      // One round: its penalties are the phase's, its time the phase's.
      EXPECT_EQ(Words(words.end() - 4, words.end()),
                (Words{printed("faults"), printed("time"), printed("time"), printed("faults")}))
          << language << "\n" << text;
    }
    keep(answer, std::string("cones-") + language, 60);
  }
  // What the round's penalties hold: the knock-downs beside the time
  // penalties.
  const auto faults = [&](std::uint64_t entry) {
    for (const json& line : ranking.at("lines")) {
      if (line.at("id") == std::to_string(entry)) return line.at("faults").get<std::string>();
    }
    return std::string();
  };
  EXPECT_EQ(faults(drivers[0]), "6.60");
  EXPECT_EQ(faults(drivers[1]), "3");
}

// The marathon of class 10: each column prints what it adds to the total,
// unrounded (the obstacles' times are summed before they are multiplied and
// rounded), so that the line adds up to the total.
TEST_F(PrintRankings, TheMarathonLineAddsUpToItsTotal) {
  const std::string marathon = phase_of(set_up_class_ten(), show::PhaseKind::Marathon);
  ASSERT_FALSE(marathon.empty());
  ok("set_class_details",
     args(
         {{"class", marathon},
          {"driving",
           {{"a_allowed", "1200"}, {"b_allowed", "1800"}, {"obstacles", 5}, {"factor", "0.25"}}}}));
  const std::vector<std::uint64_t> drivers = starters(marathon);
  ASSERT_FALSE(drivers.empty());
  // A 60 s over its allowed time: 15; B within it; the obstacles a quarter
  // of their times, 121.25 s in all: 30.3125, which counts 30.31, and 5.
  ok("edit_result", args({{"class", marathon},
                          {"entry", drivers[0]},
                          {"values",
                           {{"a_start", "36000"},
                            {"a_finish", "37260"},
                            {"b_start", "38000"},
                            {"b_finish", "39700"},
                            {"h1_time", "22"},
                            {"h2_time", "25.5"},
                            {"h3_time", "30"},
                            {"h4_time", "35.75"},
                            {"h5_time", "8"},
                            {"h5_penalties", "5"}}}}));
  const json line = ok("ranking", args({{"class", marathon}})).at("lines").at(0);
  ASSERT_EQ(line.at("faults"), "50.31");
  const std::vector<std::string> cells{"15", "0", "5.5", "6.375", "7.5", "8.9375", "7", "50.31"};
  for (const char* language : {"fr", "de", "it"}) {
    const json answer =
        ok("print", args({{"what", "ranking"}, {"class", marathon}, {"language", language}}));
    const std::string text = pdf_text(answer);
    const std::vector<std::string> words = words_of_line(text, line.at("rider").get<std::string>());
    ASSERT_GE(words.size(), cells.size()) << language << "\n" << text;
    const std::vector<std::string> printed(words.end() - cells.size(), words.end());
    EXPECT_EQ(printed, cells) << language << "\n" << text;
    // What a judge adds up, rounded as the total is, is the total.
    base::Decimal sum;
    for (std::size_t i = 0; i + 1 < printed.size(); ++i) {
      sum += base::parse_decimal_plain(printed[i]).value_or(base::Decimal(1000));
    }
    EXPECT_EQ(base::round_half_away(sum, 2), base::parse_decimal_plain(printed.back())) << language;
    keep(answer, std::string("marathon-") + language, 60);
  }
}

// An eventing class 1 of cross and jumping on a show of its own: the cross
// against an ideal time of 5:30 with its time penalties, the jumping phase
// against a maximum time of 80 seconds with its own.
class PrintEventing : public OfficeTest {
 protected:
  PrintEventing() {
    show::testing_support::RowsShow show;
    show.published(70, "1", "CC");
    show.reason(25, "ausgeschieden", "CC");
    show.reason(27, "verzichtet", "CC");
    constexpr std::string_view kCross =
        R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"], "bloecke": [)"
        R"({"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
        R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],)"
        R"( "prog": false, "idealzeit": true, "resultate": []}]})";
    show.table(35, "CC_CROSS", kCross);
    show.table(14, "CC_SPRINGEN",
               R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
               R"( "bloecke": [{"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
               R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})");
    show.add_class("E", 70, "1");
    show::Class& cross = show.add_phase("E", "Ex", show::PhaseKind::Cross);
    cross.number = "1";
    cross.scoring_table = 35;
    cross.options.ideal_time = show::testing_support::dec("330");
    cross.options.ideal_time_penalties = true;
    show::Class& jumping = show.add_phase("E", "Ej", show::PhaseKind::Jumping);
    jumping.number = "1";
    jumping.scoring_table = 14;
    jumping.options.max_time = show::testing_support::dec("80");
    jumping.options.max_time_penalties = true;
    for (std::uint64_t id = 1; id <= kCrossRows.size(); ++id) {
      show.person(1000 + id).first_name = "Anna";
      show.entry(id, 70);
      const CrossRow& row = kCrossRows[id - 1];
      show.result("Ex", id, {{"strafpunkte_initial_1", row.faults}, {"zeit_initial_1", row.time}});
    }
    show.result("Ej", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "85.3"}});
    show.result("Ej", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "79.5"}});
    show.starts("Ex", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    show.starts("Ej", {1, 2});
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }

  struct CrossRow {
    const char* faults;
    const char* time;
    const char* penalties;  // as the ranking counts them
    const char* clock;      // the time in minutes and seconds
  };
  static constexpr std::array<CrossRow, 9> kCrossRows{{{"0", "320", "0", "5:20"},
                                                       {"0", "325", "0", "5:25"},
                                                       {"0", "330", "0", "5:30"},
                                                       {"0", "331", "0.4", "5:31"},
                                                       {"0", "334", "1.6", "5:34"},
                                                       {"0", "334.5", "2", "5:34.5"},
                                                       {"20", "331", "20.4", "5:31"},
                                                       {"20", "340", "24", "5:40"},
                                                       {"40", "360", "52", "6:00"}}};

  json print(const std::string& class_id, const char* language) {
    return ok("print",
              {{"show", "s"}, {"what", "ranking"}, {"class", class_id}, {"language", language}});
  }
};

// The cross prints the penalties it ranks by (faults and time penalties),
// as the screen and the federation's upload give them, and its times in
// minutes and seconds, as its ideal time.
TEST_F(PrintEventing, TheCrossPrintsThePenaltiesItRanksBy) {
  struct Case {
    const char* language;
    std::string title;
  };
  const auto italian = [](std::string_view french, std::string_view german) {
    return std::string(views::translate_to_italian(french, german));
  };
  const Case cases[] = {
      {"fr", "Classement 1 Cross"},
      {"de", "Rangliste 1 Gelände"},
      {"it", italian("Classement", "Rangliste") + " 1 " + italian("Cross", "Gelände")},
  };
  for (const Case& c : cases) {
    const json answer = print("Ex", c.language);
    EXPECT_EQ(answer.at("name"), c.title + ".pdf");
    const std::string text = printed_text(answer);
    for (std::size_t i = 0; i < kCrossRows.size(); ++i) {
      const std::vector<std::string> words =
          words_of_line(text, "Rider " + std::to_string(1001 + i) + " ");
      ASSERT_GE(words.size(), 2u) << c.language << " " << i << "\n" << text;
      // The last two cells: the penalties, then the time.
      EXPECT_EQ(words[words.size() - 2], kCrossRows[i].penalties) << c.language << "\n" << text;
      EXPECT_EQ(words.back(), kCrossRows[i].clock) << c.language << "\n" << text;
    }
  }
  // The jumping phase counts 0.4 a started second over its maximum time.
  const std::string text = printed_text(print("Ej", "fr"));
  const std::pair<const char*, std::vector<std::string>> jumping[] = {
      {"Rider 1001 ", {"6.4", "85.30"}}, {"Rider 1002 ", {"0", "79.50"}}};
  for (const auto& [rider, cells] : jumping) {
    const std::vector<std::string> words = words_of_line(text, rider);
    ASSERT_GE(words.size(), 2u) << text;
    EXPECT_EQ(std::vector(words.end() - 2, words.end()), cells) << text;
  }
}

// A jury penalty on the jumping phase: the overall's cell counts it and
// says so below the phase's own result, as the overall panel does, in each
// language; a competitor without one has no such line.
TEST_F(PrintEventing, TheOverallCellNamesTheJuryPenalty) {
  ok("set_jury_penalty", {{"show", "s"}, {"class", "Ej"}, {"entry", 1}, {"points", "5.0"}});
  const std::pair<const char*, std::string> cases[] = {
      {"fr", "+5 pénalité du jury"},
      {"de", "+5 Strafpunkte der Jury"},
      {"it", "+5 " + std::string(
                         views::translate_to_italian("pénalité du jury", "Strafpunkte der Jury"))},
  };
  EXPECT_EQ(cases[2].second, "+5 penalità della giuria");
  for (const auto& [language, jury] : cases) {
    const std::string text = printed_text(print("E", language));
    // 4 faults and 2.4 over the maximum time, and the jury's 5.
    const std::vector<std::string> words = words_of_line(text, "Rider 1001 ");
    EXPECT_NE(std::ranges::find(words, "11.40"), words.end()) << language << "\n" << text;
    std::size_t count = 0;
    for (std::size_t at = text.find(jury); at != std::string::npos; at = text.find(jury, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 1u) << language << "\n" << text;
  }
}

// A rider over twice the ideal time of 5:30 is out of the cross by its
// time, with no reason set: the entry, the ranking, the overall and both
// prints say over the time limit, in each language, never eliminated or
// withdrawn by a word of its own.
TEST_F(PrintEventing, ARiderOverTwiceTheIdealTimeReadsOverTheTimeLimit) {
  ok("edit_result",
     {{"show", "s"}, {"class", "Ex"}, {"entry", 9}, {"values", {{"zeit_initial_1", "11:00.01"}}}});
  const std::string over = "Maximalzeit überschritten";
  const json results = ok("results", {{"show", "s"}, {"class", "Ex"}});
  const json entry = results.at("lines").at(8);
  EXPECT_EQ(entry.at("entry"), 9);
  EXPECT_EQ(entry.at("out"), nullptr);
  EXPECT_EQ(entry.at("over_maximum"), true);
  const json ranking = ok("ranking", {{"show", "s"}, {"class", "Ex"}});
  const auto nine = std::ranges::find_if(ranking.at("lines"),
                                         [](const json& line) { return line.at("id") == "9"; });
  ASSERT_NE(nine, ranking.at("lines").end());
  EXPECT_EQ(nine->at("out"), over);
  const json overall = ok("overall", {{"show", "s"}, {"class", "E"}});
  const auto line =
      std::ranges::find_if(overall.at("lines"), [](const json& l) { return l.at("entry") == 9; });
  ASSERT_NE(line, overall.at("lines").end());
  EXPECT_EQ(line->at("reason"), over);

  const std::pair<const char*, const char*> words[] = {{"fr", "Temps maximum dépassé"},
                                                       {"de", "Maximalzeit überschritten"},
                                                       {"it", "Tempo massimo superato"}};
  const std::regex other("éliminé|ausgeschieden|eliminato|retiré|verzichtet|rinuncia|ritirato");
  for (const auto& [language, word] : words) {
    for (const char* cls : {"Ex", "E"}) {
      std::string text = printed_text(print(cls, language), "-raw");
      std::ranges::replace(text, '\n', ' ');
      EXPECT_NE(text.find(word), std::string::npos) << language << " " << cls << "\n" << text;
      EXPECT_FALSE(std::regex_search(text, other)) << language << " " << cls << "\n" << text;
    }
  }
}

// Each cell of the overall writes what its phase counts as the phase's own
// ranking writes it: the cross's and the jumping's penalties in short form
// (0.4, 6.4), on screen (the phase's scales in the view) and on paper, in
// each language; the total keeps its two decimals.
TEST_F(PrintEventing, EachOverallCellTakesItsPhasesScale) {
  const json overall = ok("overall", {{"show", "s"}, {"class", "E"}});
  ASSERT_EQ(overall.at("phases").size(), 2u);
  for (const json& phase : overall.at("phases")) {
    const json ranking = ok("ranking", {{"show", "s"}, {"class", phase.at("id")}});
    EXPECT_EQ(phase.value("scales", json()), ranking.at("scales")) << phase.at("id");
  }
  // Rider 1004: 0.4 in the cross, no jumping yet; rider 1001: 0 in the
  // cross, 4 faults and 2.4 over the maximum time in the jumping.
  const std::pair<const char*, std::vector<std::string>> lines[] = {
      {"Rider 1004 ", {"0.4", "0.40"}}, {"Rider 1001 ", {"0", "6.4", "6.40"}}};
  for (const char* language : {"fr", "de", "it"}) {
    const std::string text = printed_text(print("E", language));
    for (const auto& [rider, cells] : lines) {
      const std::vector<std::string> words = words_of_line(text, rider);
      ASSERT_GE(words.size(), cells.size()) << language << "\n" << text;
      EXPECT_EQ(std::vector(words.end() - static_cast<std::ptrdiff_t>(cells.size()), words.end()),
                cells)
          << language << " " << rider << "\n"
          << text;
    }
  }
}

// The open test of a driving class 10 on a show of its own, three drivers
// on its start list and no placed count set: 30 % of three, one place.
class PrintOpenTest : public OfficeTest {
 protected:
  PrintOpenTest() {
    show::testing_support::RowsShow show;
    show.published(80, "10", "CA");
    show.add_class("D", 80, "10");
    show.add_phase("D", "DO", show::PhaseKind::Open).number = "10";
    for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 80);
    show.starts("DO", {1, 2, 3});
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }

  void drive(std::uint64_t entry, const char* seconds) {
    ok("edit_result",
       {{"show", "s"}, {"class", "DO"}, {"entry", entry}, {"values", {{"sekunden", seconds}}}});
  }

  // The ranking's summary as each language prints it.
  void expect_summaries(const std::array<std::string, 3>& summaries) {
    const char* languages[] = {"fr", "de", "it"};
    for (std::size_t i = 0; i < summaries.size(); ++i) {
      const std::string text = printed_text(
          ok("print",
             {{"show", "s"}, {"what", "ranking"}, {"class", "DO"}, {"language", languages[i]}}));
      EXPECT_NE(text.find(summaries[i]), std::string::npos) << languages[i] << "\n" << text;
    }
  }
};

// One driver placed is counted and worded in the singular; two drivers tied
// first are both placed though the test gives one place, and both counted.
TEST_F(PrintOpenTest, OneDriverPlacedIsSingularAndTwoTiedFirstAreTwo) {
  drive(1, "95");
  EXPECT_EQ(ok("ranking", {{"show", "s"}, {"class", "DO"}}).at("placed_count"), 1);
  expect_summaries(
      {"1 partant · 1 classé", "1 Starter · 1 klassiert", "1 partente · 1 classificato"});

  drive(2, "95");
  drive(3, "100");
  const json ranking = ok("ranking", {{"show", "s"}, {"class", "DO"}});
  ASSERT_EQ(ranking.at("lines").size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ranking.at("lines")[i].at("placed"), i < 2) << ranking.dump();
  }
  EXPECT_EQ(ranking.at("placed_count"), 2);
  expect_summaries(
      {"3 partants · 2 classés", "3 Starter · 2 klassiert", "3 partenti · 2 classificati"});
}

// The open test ranks by time: its points field takes no value (stored, the
// points would be printed though they count nothing); a value held from
// before may still be cleared.
TEST_F(PrintOpenTest, ItsPointsTakeNoValueWhileItRanksByTime) {
  const json points = {{"show", "s"}, {"class", "DO"}, {"entry", 1}, {"values", {{"punkte", "5"}}}};
  EXPECT_EQ(error("edit_result", points),
            "class 10 is ranked by time: its punkte count nothing and take no value");
  const auto first_values = [&] {
    const json results = ok("results", {{"show", "s"}, {"class", "DO"}});
    for (const json& line : results.at("lines")) {
      if (line.at("entry") == 1) return line.at("values");
    }
    return json();
  };
  EXPECT_FALSE(first_values().contains("punkte"));
  ok("edit_result", {{"show", "s"},
                     {"class", "DO"},
                     {"entry", 1},
                     {"values", {{"punkte", nullptr}, {"sekunden", "95"}}}});
  EXPECT_EQ(first_values(), json({{"sekunden", "95"}}));
}

}  // namespace print_rankings_test
}  // namespace corvano::office::testing
