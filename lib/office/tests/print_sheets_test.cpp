// The judges' sheets printed through `Office::call` on the practice show:
// the dressage sheets of a class (all judges with memo sheets, one judge, a
// team class) and the style sheets of a jumping class, in French, German
// and Italian, judged by pdftotext; and the failures, which write nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>

#include "corvano/office/show_road.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/store.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing {
namespace print_sheets_test {

class PrintSheetsTest : public PrintTest {
 protected:
  // The first published class of the discipline matching `pick`, set up;
  // answers its id.
  std::string set_up(const std::function<bool(const show::PublishedClass&)>& pick) {
    for (const auto& [id, published] : state().published_classes) {
      if (!pick(published)) continue;
      ok("set_up_class", args({{"published", id}}));
      return std::to_string(id);
    }
    ADD_FAILURE() << "no such published class";
    return "";
  }

  // The published combined driving class 10.
  std::uint64_t class_ten() {
    for (const auto& [id, published] : state().published_classes) {
      if (published.discipline == "CA" && published.number == "10") return id;
    }
    ADD_FAILURE() << "no class 10";
    return 0;
  }

  // The show's first officials made the class's judges in `role` at the
  // letters given, as the page does.
  void add_judges(const std::string& class_id, const std::string& role,
                  const std::vector<std::optional<std::string>>& letters) {
    const show::ShowState before = state();
    auto official = before.officials.begin();
    for (const auto& letter : letters) {
      json values{{"class", class_id}, {"person", (official++)->first}, {"role", role}};
      if (letter) values["letter"] = *letter;
      ok("set_role", args(values));
    }
  }
};

TEST_F(PrintSheetsTest, DressageSheetsInThreeLanguages) {
  const std::string id = set_up([](const show::PublishedClass& published) {
    return published.discipline == "CD" && published.team_size.value_or(0) == 0;
  });
  add_judges(id, "DRI", {"C", "E"});
  const show::ShowState set_up_state = state();
  const show::Class& cls = set_up_state.classes.at(id);
  const std::size_t starters = set_up_state.start_lists.at(id).size();
  ASSERT_GE(starters, 2u);
  struct Case {
    const char* language;
    std::string title;
    std::string result;
    std::string max_points;
  };
  const Case cases[] = {
      {"fr", "Feuilles de juge avec aide-mémoire", "Résultat", "Points max."},
      {"de", "Richterblätter mit Merkblatt", "Resultat", "Max. Punkte"},
      {"it",
       italian("Feuilles de juge", "Richterblätter") + " " +
           italian("avec aide-mémoire", "mit Merkblatt"),
       italian("Résultat", "Resultat"), italian("Points max.", "Max. Punkte")},
  };
  for (const Case& c : cases) {
    const json answer = ok(
        "print",
        args({{"what", "judge_sheets"}, {"class", id}, {"memo", true}, {"language", c.language}}));
    // The set with memo sheets has a file of its own beside every judge's
    // sheets.
    EXPECT_EQ(answer["name"], c.title + " " + cls.number + ".pdf");
    // A memo and a sheet per starter for each of the two judges, each
    // sheet on its own pages.
    EXPECT_GE(answer["pages"].get<std::uint64_t>(), 2 * (starters + 1)) << c.language;
    const std::string text = pdf_text(answer);
    for (const std::string& expected : {std::string("REDAZ OZARUZEVEZ"), c.result, c.max_points}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    keep(answer, std::string("judge-sheets-") + c.language);
  }

  // One judge's sheets alone, without memo.
  const auto judge = std::ranges::find_if(set_up_state.assignments, [&](const auto& pair) {
    return pair.second.class_id == id && pair.second.letter == "E";
  });
  ASSERT_NE(judge, set_up_state.assignments.end());
  const json one =
      ok("print", args({{"what", "judge_sheets"}, {"class", id}, {"judge", judge->first}}));
  const std::string text = pdf_text(one);
  EXPECT_NE(text.find("(E)"), std::string::npos) << text;
  EXPECT_EQ(text.find("(C)"), std::string::npos) << text;
}

TEST_F(PrintSheetsTest, TeamDressageSheetsNameTheTeams) {
  const std::string id = set_up([](const show::PublishedClass& published) {
    return published.discipline == "CD" && published.team_size.value_or(0) != 0;
  });
  add_judges(id, "DRI", {"E"});
  const json answer = ok("print", args({{"what", "judge_sheets"}, {"class", id}}));
  const std::string text = pdf_text(answer);
  EXPECT_NE(text.find("Équipe : "), std::string::npos) << text;
}

TEST_F(PrintSheetsTest, StyleSheetsInThreeLanguages) {
  const std::string id =
      set_up([](const show::PublishedClass& published) { return published.discipline == "CS"; });
  add_judges(id, "co-style", {std::nullopt});
  const show::ShowState set_up_state = state();
  std::size_t starters = 0;
  for (const show::Start& start : set_up_state.start_lists.at(id)) {
    if (set_up_state.entries.at(start.entry).status == show::EntryStatus::Entered) ++starters;
  }
  ASSERT_GE(starters, 1u);
  const std::string number = set_up_state.classes.at(id).number;
  struct Case {
    const char* language;
    std::string title;
    std::string judge;
    std::string final_result;
  };
  const Case cases[] = {
      {"fr", "Feuilles de juge de style", "Juge 1", "Résultat final"},
      {"de", "Stilrichterblätter", "Richter 1", "Schlussresultat"},
      {"it", italian("Feuilles de juge de style", "Stilrichterblätter"),
       italian("Juge", "Richter") + " 1", italian("Résultat final", "Schlussresultat")},
  };
  for (const Case& c : cases) {
    const json answer =
        ok("print", args({{"what", "style_sheets"}, {"class", id}, {"language", c.language}}));
    EXPECT_EQ(answer["name"], c.title + " " + number + ".pdf");
    const std::string text = pdf_text(answer);
    const std::uint64_t pages = answer["pages"];
    // A licence class has two judge slots, the others one.
    EXPECT_TRUE(pages == starters || pages == 2 * starters) << pages;
    for (const std::string& expected : {c.judge, c.final_result, number}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    keep(answer, std::string("style-sheets-") + c.language);
  }
}

// A driven dressage sheet is totalled as the plain sum of its marks, turned
// into penalty points out of 160: it prints no coefficients and no
// percentage, but the number of movements whose marks are summed and the
// penalty points out of 160 the sheet comes to.
TEST_F(PrintSheetsTest, DrivenDressageSheetsShowWhatCounts) {
  const std::string parent = ok("set_up_class", args({{"published", class_ten()}})).at("class");
  const show::ShowState set_up_state = state();
  std::string dressage;
  for (const std::string& phase : set_up_state.classes.at(parent).phases) {
    if (set_up_state.classes.at(phase).phase->kind == show::PhaseKind::Dressage) dressage = phase;
  }
  add_judges(dressage, "DRI", {"C"});
  const std::size_t movements =
      show::master_programme_from_json(
          set_up_state.programmes.at(*set_up_state.classes.at(dressage).programme))
          .movements.size();
  const std::string most = std::to_string(movements * 10);
  struct Case {
    const char* language;
    std::string result;
    std::string total;
    std::string penalties;
    std::string max_points;
    std::string percent;
  };
  const Case cases[] = {
      {"fr", "Résultat en points de pénalité", "Total des points", "Points de pénalité",
       "Points max.", "Résultat en pourcentage"},
      {"de", "Resultat in Strafpunkten", "Total Punkte", "Strafpunkte", "Max. Punkte",
       "Resultat in Prozent"},
      {"it", italian("Résultat en points de pénalité", "Resultat in Strafpunkten"),
       italian("Total des points", "Total Punkte"), italian("Points de pénalité", "Strafpunkte"),
       italian("Points max.", "Max. Punkte"),
       italian("Résultat en pourcentage", "Resultat in Prozent")},
  };
  for (const Case& c : cases) {
    const json answer = ok(
        "print", args({{"what", "judge_sheets"}, {"class", dressage}, {"language", c.language}}));
    std::string text = pdf_text(answer);
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    for (const std::string& expected :
         {c.result, c.max_points + " " + most,
          "160 − (" + c.total + " − " + c.penalties + ") × 160 / " + most}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find(c.percent), std::string::npos) << c.language;
    EXPECT_EQ(text.find("= 100%"), std::string::npos) << c.language;
    EXPECT_EQ(text.find("Koeff."), std::string::npos) << c.language;
    keep(answer, std::string("driven-dressage-sheets-") + c.language);
  }
}

TEST_F(PrintSheetsTest, FailuresWriteNothing) {
  const std::string id = set_up([](const show::PublishedClass& published) {
    return published.discipline == "CD" && published.team_size.value_or(0) == 0;
  });
  struct Case {
    json args;
    std::string error;
  };
  const Case cases[] = {
      {{{"what", "judge_sheets"}}, "missing argument class"},
      {{{"what", "judge_sheets"}, {"class", "zz"}}, "unknown class zz"},
      {{{"what", "judge_sheets"}, {"class", id}},
       "L\u2019épreuve n\u2019a pas de juge de dressage : attribuez-les dans Officiels."},
      {{{"what", "judge_sheets"}, {"class", id}, {"language", "de"}},
       "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen."},
      {{{"what", "style_sheets"}}, "missing argument class"},
      {{{"what", "style_sheets"}, {"class", "zz"}}, "unknown class zz"},
  };
  for (const Case& c : cases) EXPECT_EQ(error("print", args(c.args)), c.error) << c.args.dump();
  EXPECT_FALSE(fs::exists(library() / "prints"));
}

}  // namespace print_sheets_test
}  // namespace corvano::office::testing
