// The ranking prints on the practice show: jumping classes judged through
// `Office::call` and printed as rankings, a dressage class with its judges'
// marks printed by judge, and rankings over two classes, each in a file of
// its own; each PDF judged by pdftotext in French, German and Italian.

#include <gtest/gtest.h>

#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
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
        EXPECT_EQ(ok("edit_result", call), json({{"undo", "edit_result"}}));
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

}  // namespace print_rankings_test
}  // namespace corvano::office::testing
