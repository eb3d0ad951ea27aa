// The start cards, team start cards and driving control sheets of the
// practice show through the print command, typeset in French, German and
// Italian and judged by pdftotext and their page counts; their failures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "corvano/typeset/print_values.hpp"
#include "corvano/views/italian.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace print_cards_test {

// Looks the Italian up from the French wording instead of writing it out, so the expected texts
// follow the translation table.
std::string italian(std::string_view french) {
  return std::string(views::translate_to_italian(french, ""));
}

class PrintCardsTest : public PracticeShowTest {
 protected:
  // Runs before a class's lines or prints are asked for. The published class is given as a number,
  // while the other calls name the class by text; the phases of a driving class have ids of their
  // own, such as "4010_ge".
  void set_up(std::uint64_t published) {
    ok("set_up_class", {{"show", show_}, {"published", published}});
  }

  json print(json args) {
    args["show"] = show_;
    return ok("print", args);
  }

  std::string print_error(json args) {
    args["show"] = show_;
    return error("print", args);
  }

  std::string pdf_text(const json& answer) {
    // The dash sends the text to standard output, which `shell` returns together with the exit
    // status.
    const auto [text, status] =
        shell("pdftotext " + quoted(fs::path(answer["path"].get<std::string>())) + " -");
    EXPECT_EQ(status, 0) << answer.dump();
    return text;
  }

  // The class's start-list lines of the kind, starters that do not start
  // left out.
  std::vector<json> lines(const std::string& class_id, std::string_view kind) {
    std::vector<json> out;
    const json view = ok("start_list", {{"show", show_}, {"class", class_id}});
    for (const json& line : view["lines"]) {
      if (line["kind"] != kind) continue;
      // The flag is read only when present, as a line may lack it. Leaving these starters out
      // keeps the count equal to the number of cards expected.
      if (line.contains("not_starting") && line["not_starting"] == true) continue;
      out.push_back(line);
    }
    return out;
  }

  // CORVANO_KEEP_PRINTS names a folder for page images to look at.
  void keep(const json& answer, const std::string& name) {
    // Unset, this does nothing. The result of the command is not looked at, so a failure to draw
    // the images does not fail a test.
    if (const char* folder = std::getenv("CORVANO_KEEP_PRINTS")) {
      shell("pdftoppm -r 50 -png " + quoted(fs::path(answer["path"].get<std::string>())) + " " +
            quoted(fs::path(folder) / name));
    }
  }
};

TEST_F(PrintCardsTest, StartCardsInThreeLanguages) {
  set_up(4001);
  const std::vector<json> starters = lines("4001", "starter");
  ASSERT_GE(starters.size(), 3u);
  const std::string rider = starters.front()["rider"];
  struct Case {
    const char* language;
    std::string title;
    std::string licence;
  };
  const Case cases[] = {
      {"fr", "Cartes de départ", "Licence"},
      {"de", "Startkarten", "Lizenz"},
      {"it", italian("Cartes de départ"), italian("Licence")},
  };
  for (const Case& c : cases) {
    const json answer =
        print({{"what", "start_cards"}, {"class", "4001"}, {"language", c.language}});
    EXPECT_EQ(answer["name"], c.title + " 1.pdf");
    // Two cards share a page when no paper is named, rounded up: seven starters give (7 + 1) / 2 =
    // 4 pages, and eight give 9 / 2 = 4.
    EXPECT_EQ(answer["pages"], (starters.size() + 1) / 2) << c.language;
    const std::string text = pdf_text(answer);
    EXPECT_NE(text.find(rider), std::string::npos) << c.language;
    EXPECT_NE(text.find(c.licence), std::string::npos) << c.language;
    keep(answer, std::string("start-cards-") + c.language);
  }
  // On A5 each card has its own page. With the three or more starters required above, this count
  // differs from the one before: three cards take two pages there and three here.
  const json a5 = print({{"what", "start_cards"}, {"class", "4001"}, {"paper", "a5"}});
  EXPECT_EQ(a5["pages"], starters.size());

  const std::uint64_t entry = starters.front()["entry"];
  const json one =
      print({{"what", "start_cards"}, {"class", "4001"}, {"entry", entry}, {"language", "de"}});
  // The file name keeps letters, digits and " .,-_()": the dash becomes "-".
  // One entry's card names the rider and the horse.
  EXPECT_EQ(one["name"], "Startkarte 1 - " + rider + ", " +
                             starters.front()["horse"].get<std::string>() + ".pdf");
  EXPECT_EQ(one["pages"], 1);
  // Entry 1 is no starter of this class. The message gives the class's number, 1, and not its id,
  // 4001.
  EXPECT_EQ(print_error({{"what", "start_cards"}, {"class", "4001"}, {"entry", 1}}),
            "entry 1 does not start in class 1");
  EXPECT_EQ(print_error({{"what", "start_cards"}}), "missing argument class");
}

TEST_F(PrintCardsTest, TeamCardsOnePagePerTeam) {
  set_up(4005);
  // A class without teams, set up for the refusal at the end.
  set_up(4001);
  const std::vector<json> teams = lines("4005", "team");
  ASSERT_GE(teams.size(), 2u);
  for (const char* paper : {"a4", "a5"}) {
    const json answer = print({{"what", "team_cards"}, {"class", "4005"}, {"paper", paper}});
    EXPECT_EQ(answer["name"], "Cartes de départ des équipes 5.pdf");
    EXPECT_EQ(answer["pages"], teams.size()) << paper;
    const std::string text = pdf_text(answer);
    EXPECT_NE(text.find(teams.front()["name"].get<std::string>()), std::string::npos);
    EXPECT_NE(text.find("Total de l’équipe"), std::string::npos);
    keep(answer, std::string("team-cards-") + paper);
  }
  // The second team is asked for, so a print that took the first one regardless would fail on the
  // name. The check for two teams above makes `teams[1]` exist.
  const json one = print(
      {{"what", "team_cards"}, {"class", "4005"}, {"team", teams[1]["team"]}, {"language", "de"}});
  EXPECT_EQ(one["name"], "Equipen-Startkarte 5 - " + teams[1]["name"].get<std::string>() + ".pdf");
  EXPECT_EQ(one["pages"], 1);
  EXPECT_NE(pdf_text(one).find("Total Equipe"), std::string::npos);
  EXPECT_EQ(print_error({{"what", "team_cards"}, {"class", "4005"}, {"team", "nope"}}),
            "team nope is not in class 5");
  // The refusal for a class without teams comes in the language asked for, here German; the one
  // for an unknown team above is in English.
  EXPECT_EQ(print_error({{"what", "team_cards"}, {"class", "4001"}, {"language", "de"}}),
            "Das ist keine Mannschaftsprüfung.");
}

TEST_F(PrintCardsTest, ControlSheetsOfTheDrivingPhases) {
  set_up(4010);
  set_up(4001);
  // Counted on the marathon's list and used for the cones as well, where one sheet a starter is
  // expected.
  const std::size_t starters = lines("4010_ge", "starter").size();
  ASSERT_GE(starters, 2u);
  // The marathon: five obstacles as set up, one sheet per starter and
  // obstacle.
  struct Case {
    const char* language;
    std::string title;
    std::string penalty;
  };
  // The Italian case expects the penalty in German; only its title goes through the translation.
  const Case cases[] = {
      {"fr", "Feuilles de contrôle", "Chute d’un élément tombant"},
      {"de", "Kontrollblätter", "Fall eines abwerfbaren Elementes"},
      {"it", italian("Feuilles de contrôle"), "Fall eines abwerfbaren Elementes"},
  };
  for (const Case& c : cases) {
    const json answer =
        print({{"what", "control_sheets"}, {"class", "4010_ge"}, {"language", c.language}});
    // A phase's print is named after the phase.
    EXPECT_EQ(answer["name"],
              c.title + " 10 " +
                  typeset::discipline_name(show::PhaseKind::Marathon,
                                           typeset::parse_language_code(c.language)) +
                  ".pdf");
    EXPECT_EQ(answer["pages"], 5 * starters) << c.language;
    const std::string text = pdf_text(answer);
    EXPECT_NE(text.find(c.penalty), std::string::npos) << c.language;
    keep(answer, std::string("marathon-") + c.language);
  }
  const json cones = print({{"what", "control_sheets"}, {"class", "4010_hi"}, {"language", "de"}});
  EXPECT_EQ(cones["pages"], starters);
  const std::string text = pdf_text(cones);
  EXPECT_NE(text.find("Total 1. Umgang (Strafpunkte)"), std::string::npos) << text;
  EXPECT_NE(text.find("Gefahrene Zeit (Sek.)"), std::string::npos);
  keep(cones, "cones-de");
  // The dressage phase and a ridden class are refused. No language is named, and the message is in
  // French.
  for (const char* other : {"4010_cd", "4001"}) {
    EXPECT_EQ(print_error({{"what", "control_sheets"}, {"class", other}}),
              "Les feuilles de contrôle sont pour la maniabilité, le derby et le terrain.");
  }
}

// The start list of a driven phase heads its competitors as drivers, as the
// driving judges' sheets do; a ridden class keeps its riders (column heads
// are set in capitals).
TEST_F(PrintCardsTest, DrivenClassesNameTheirDrivers) {
  set_up(4010);
  set_up(4001);
  // The first element spells out `std::tuple` so that the list has a type which the bare braces
  // after it can take.
  for (const auto& [language, driver, rider] : {std::tuple{"fr", "MENEUR", "CAVALIER"},
                                                {"de", "FAHRER", "REITER"},
                                                {"it", "DRIVER", "CAVALIERE"}}) {
    const std::string driven =
        pdf_text(print({{"what", "start_list"}, {"class", "4010_hi"}, {"language", language}}));
    EXPECT_NE(driven.find(driver), std::string::npos) << language << driven;
    // The absence matters as much as the presence: a list that printed both heads would pass the
    // check before.
    EXPECT_EQ(driven.find(rider), std::string::npos) << language << driven;
    const std::string ridden =
        pdf_text(print({{"what", "start_list"}, {"class", "4001"}, {"language", language}}));
    EXPECT_NE(ridden.find(rider), std::string::npos) << language;
  }
  // Pins the one Italian word that looks untranslated: the capitals "DRIVER" expected above rest
  // on it.
  EXPECT_EQ(italian("Meneur"), "Driver");
}

}  // namespace print_cards_test
}  // namespace corvano::office::testing
