// The list prints on the practice show through the print command: the
// participants, timetable, officials' plan, entries in detail, letters and
// labels typeset in French, German and Italian and judged by pdftotext; a
// saved label sheet found by its id; the letters' text printed as it was
// typed, never read as markup.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "corvano/typeset/print_head.hpp"
#include "corvano/views/italian.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace print_lists_test {

// Asks the print command for PDFs and compares the answer's file name, page count or extracted
// text with the expected values. Tests that rely on class rows call set_up_all first, and some
// pick their class from the rows it returns. print adds the fixture's show id to the arguments,
// and pdf_text follows the answer's path to the finished file. Prints that must be refused go
// through error instead, which is given the full arguments, the show included.
class PrintListsTest : public PracticeShowTest {
 protected:
  // Sets up every published class of the practice show; answers the class
  // rows of the show view in day order.
  std::vector<json> set_up_all() {
    // Classes are published first and set up one by one from this copy, so the setups cannot
    // disturb the loop.
    const json published_classes = ok("published", {{"show", show_}});
    for (const json& published : published_classes) {
      ok("set_up_class", {{"show", show_}, {"published", published["id"]}});
    }
    std::vector<json> rows;
    // The view is read after the setups, so that its days hold the classes just made. Flattening
    // the days makes front() a class of the first day that has one and back() a class of the last
    // such day.
    const json view = ok("show", {{"show", show_}});
    for (const json& day : view["days"]) {
      for (const json& row : day["classes"]) rows.push_back(row);
    }
    return rows;
  }

  // args is a copy, so the show id written here never reaches the caller's object; an id already
  // in it would be overwritten.
  json print(json args) {
    args["show"] = show_;
    return ok("print", args);
  }

  std::string pdf_text(const json& answer) {
    // Without -layout the cells of a table row need not come out on one line, so the tests search
    // for short pieces of text rather than whole rows. The final "-" sends the text to standard
    // output.
    const auto [text, status] =
        shell("pdftotext " + quoted(fs::path(answer["path"].get<std::string>())) + " -");
    // An ASSERT cannot stand in a function that returns a value, so a failed conversion is
    // recorded and the test goes on with whatever text came back.
    EXPECT_EQ(status, 0) << answer.dump();
    // The exit status of pdftoppm is ignored: a failed image never fails a test. Only the first
    // two pages are kept.
    if (const char* keep = std::getenv("CORVANO_KEEP_PRINTS")) {
      shell("pdftoppm -r 40 -png -f 1 -l 2 " + quoted(fs::path(answer["path"].get<std::string>())) +
            " " + quoted(fs::path(keep) / answer["name"].get<std::string>()));
    }
    return text;
  }
};

std::string italian(std::string_view french, std::string_view german) {
  return std::string(views::translate_to_italian(french, german));
}

TEST_F(PrintListsTest, EveryListInThreeLanguages) {
  set_up_all();
  struct Kind {
    json args;
    std::string french;
    std::string german;
  };
  // Only the two titles are spelled out, because the Italian one is derived from the pair. Labels
  // need a "kind" besides "what".
  const Kind kinds[] = {
      {{{"what", "participants"}}, "Participants", "Teilnehmer"},
      {{{"what", "schedule"}}, "Horaire", "Zeitplan"},
      {{{"what", "officials"}}, "Plan des officiels", "Einsatzplan"},
      {{{"what", "entries"}}, "Inscriptions en détail", "Nennungen im Detail"},
      {{{"what", "letters"}}, "Lettres aux cavaliers", "Briefe an die Reiter"},
      {{{"what", "labels"}, {"kind", "addresses"}}, "Étiquettes d\u2019adresse", "Adressetiketten"},
  };
  for (const Kind& kind : kinds) {
    for (const char* language : {"fr", "de", "it"}) {
      // A fresh copy for each language keeps kind.args as the table gives it.
      json args = kind.args;
      args["language"] = language;
      const json answer = print(args);
      // language is a plain character pointer; wrapped in a string it is compared by its text, not
      // by its address.
      const std::string title = std::string(language) == "de"   ? kind.german
                                : std::string(language) == "it" ? italian(kind.french, kind.german)
                                                                : kind.french;
      EXPECT_EQ(answer["name"], typeset::sanitize_file_name(title)) << language;
      ASSERT_GE(answer["pages"].get<std::uint64_t>(), 1u) << title;
      // Read before the skip below, so letters and labels must also give a PDF that pdftotext can
      // open.
      const std::string text = pdf_text(answer);
      // Letters and labels lay out their own pages, without the footer.
      if (kind.args["what"] == "labels" || kind.args["what"] == "letters") continue;
      EXPECT_NE(text.find(title), std::string::npos) << title << "\n" << text.substr(0, 400);
    }
  }
}

TEST_F(PrintListsTest, ListsShowTheShow) {
  const std::vector<json> rows = set_up_all();
  ASSERT_FALSE(rows.empty());
  const std::string schedule = pdf_text(print({{"what", "schedule"}, {"language", "de"}}));
  // A class titled by the code of its scoring table shows the table's name.
  std::map<std::string, std::string> table_names;
  const json reference = ok("reference_data", {{"show", show_}});
  for (const json& table : reference["scoring_tables"]) {
    table_names[table["code"].get<std::string>()] = table["name"].get<std::string>();
  }
  for (const json& row : rows) {
    std::string title = row["title"].get<std::string>();
    const std::string scoring = row["scoring"].get<std::string>();
    // The name replaces the code only if the class has no name of its own, the code is a known
    // table's and the title ends with it. "T · FAHREN_HI" would lose its last 9 bytes, keep "T · "
    // and gain the table's name.
    if (row["name"] == "" && table_names.contains(scoring) && title.ends_with(scoring)) {
      title = title.substr(0, title.size() - scoring.size()) + table_names[scoring];
    }
    EXPECT_NE(schedule.find(title), std::string::npos) << title;
  }
  EXPECT_NE(schedule.find("Dienstag, 10. März 2026"), std::string::npos) << schedule;

  const json participants = ok("participants", {{"show", show_}});
  const std::string list = pdf_text(print({{"what", "participants"}}));
  EXPECT_NE(list.find(participants[0]["rider"].get<std::string>()), std::string::npos);

  const json published = ok("published", {{"show", show_}})[0];
  // The published id narrows the print to one class, whose number then joins the file name. No
  // language is given, and the expected name is French.
  const json one = print({{"what", "entries"}, {"published", published["id"]}});
  EXPECT_EQ(one["name"], typeset::sanitize_file_name("Inscriptions en détail · épreuve " +
                                                     published["number"].get<std::string>()));
  const std::string entries = pdf_text(one);
  EXPECT_NE(entries.find("FINANCE 1"), std::string::npos) << entries.substr(0, 400);
  EXPECT_NE(entries.find("CHF "), std::string::npos);
}

// The timetable and a class's head name a scoring table in the print's
// language where the class's scoring text is only the table's code.
TEST_F(PrintListsTest, ScoringCodesPrintTheirTablesNames) {
  set_up_all();
  for (const auto& [language, driving, timed] :
       {std::tuple{"fr", "Maniabilité fautes/temps", "Fautes/temps sans barrage"},
        {"de", "Hindernisfahren Fehler/Zeit", "Fehler/Zeit ohne Stechen"},
        {"it", "Maneggevolezza errori/tempo", "Errori/tempo senza barrage"}}) {
    const std::string schedule = pdf_text(print({{"what", "schedule"}, {"language", language}}));
    EXPECT_NE(schedule.find(std::string("T · ") + driving), std::string::npos) << language;
    EXPECT_NE(schedule.find(std::string("N115 · ") + timed), std::string::npos) << language;
    // The start list is held to the same table name as the N115 line of the timetable, here
    // without the height before it.
    const std::string list =
        pdf_text(print({{"what", "start_list"}, {"class", "4004"}, {"language", language}}));
    EXPECT_NE(list.find(timed), std::string::npos) << language << list.substr(0, 600);
    for (const std::string& text : {schedule, list}) {
      // The separator is part of each search, so only a code standing where the table's name
      // belongs fails the test.
      for (const char* code : {"· FAHREN_HI", "· AOC", "· MANNSCHAFT", "· AZ2RUSAZ2"}) {
        EXPECT_EQ(text.find(code), std::string::npos) << language << " " << code;
      }
    }
  }
}

TEST_F(PrintListsTest, LettersPrintTheirTextAsTyped) {
  // The stars, underscores, dollar signs and the #set rule are Typst markup. Were they
  // interpreted, they would vanish from the page and the search for the whole string would fail.
  // The string must also stay on one line.
  const std::string typed = "Bienvenue *à tous* #set page(width: 2cm) $x$ _fin_";
  const json answer =
      print({{"what", "letters"}, {"text", typed}, {"window", "right"}, {"language", "fr"}});
  const std::string text = pdf_text(answer);
  EXPECT_NE(text.find(typed), std::string::npos) << text.substr(0, 600);
  // The print command's day: 10 March 2026 at the event's place.
  EXPECT_NE(text.find(", mardi 10 mars 2026"), std::string::npos);
  EXPECT_NE(text.find("Total CHF "), std::string::npos);
}

TEST_F(PrintListsTest, LabelsOnASavedSheet) {
  const std::uint64_t on_3475 =
      print({{"what", "labels"}, {"kind", "addresses"}})["pages"].get<std::uint64_t>();
  // With one column and one row each label fills a page, so the page count of this sheet is the
  // number of labels.
  const json one_a_page = ok("save_label_sheet", {{"sheet",
                                                   {{"name", "One"},
                                                    {"cols", 1},
                                                    {"rows", 1},
                                                    {"width_mm", 100},
                                                    {"height_mm", 50},
                                                    {"top_mm", 10},
                                                    {"padding_mm", 2},
                                                    {"font_pt", 10}}}});
  // The skip exceeds the sheet's single place. If it added 40 empty pages, the count would be 40
  // too high and the division below would come out one or two pages over.
  const json answer =
      print({{"what", "labels"}, {"kind", "addresses"}, {"sheet", one_a_page["id"]}, {"skip", 40}});
  const std::uint64_t labels = answer["pages"];
  // One label a page, nothing skipped on a sheet of one place.
  EXPECT_GT(labels, 24u);
  // Rounds up to full sheets of 24: 25 labels give 48 / 24 = 2 pages, 48 give 71 / 24 = 2, and 49
  // give 72 / 24 = 3.
  EXPECT_EQ(on_3475, (labels + 23) / 24);
  // An unknown sheet id is no error: the print falls back to the sheet used when none is named.
  EXPECT_EQ(print({{"what", "labels"}, {"kind", "addresses"}, {"sheet", "nope"}})["pages"],
            on_3475);
}

TEST_F(PrintListsTest, JudgesAndPrizeLabels) {
  const std::vector<json> rows = set_up_all();
  const std::string id = rows.front()["id"];
  const std::string number = rows.front()["number"];
  // Prizes are set by the row's published id, while the prints below name the class by its own id.
  // Two amounts give the two ranks looked for, and "500" is printed as "CHF 500.–".
  ok("set_prizes",
     {{"show", show_},
      {"published", rows.front()["published"]},
      {"prizes", {{"minimum", "0"}, {"amounts", {"500", "300"}}, {"natural", {"Rug"}}}}});
  const json prizes = print({{"what", "labels"}, {"kind", "prizes"}, {"class", id}});
  EXPECT_EQ(prizes["name"], typeset::sanitize_file_name("Étiquettes des prix " + number));
  const std::string text = pdf_text(prizes);
  for (const char* expected : {"1er rang", "2e rang", "CHF 500.\u2013", "Rug"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Used twice unchanged: refused while the class has no dressage judge, accepted once one is
  // assigned. The refusal must therefore be checked before set_role.
  const json judges_args{
      {"show", show_}, {"what", "labels"}, {"kind", "judges"}, {"class", id}, {"language", "de"}};
  EXPECT_EQ(error("print", judges_args),
            "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen.");
  // The first participant's rider serves as judge; the letter given with the role is what the
  // label prints after "Richter".
  const std::uint64_t judge = ok("participants", {{"show", show_}})[0]["rider_id"];
  ok("set_role",
     {{"show", show_}, {"class", id}, {"person", judge}, {"role", "DRI"}, {"letter", "C"}});
  const json labels = ok("print", judges_args);
  EXPECT_EQ(labels["name"], typeset::sanitize_file_name("Richteretiketten " + number));
  const std::string judge_text = pdf_text(labels);
  EXPECT_NE(judge_text.find("Prüfung " + number), std::string::npos) << judge_text;
  EXPECT_NE(judge_text.find("Richter C"), std::string::npos) << judge_text;
  // Only the first class was given prizes, so this needs a show with at least two classes, the
  // last one without prizes. With no language given, the message is French.
  EXPECT_EQ(
      error(
          "print",
          {{"show", show_}, {"what", "labels"}, {"kind", "prizes"}, {"class", rows.back()["id"]}}),
      "L\u2019épreuve n\u2019a pas de prix (Prix… au classement).");
}

}  // namespace print_lists_test
}  // namespace corvano::office::testing
