// The judges' sheets: the programme tables and definitions read into tests,
// the dressage sheets per judge, starter, team and memo with their failures,
// the style sheets per judge slot and kind of test, and both templates
// typeset, judged by pdftotext.

#include "corvano/typeset/judge_sheets_print.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "corvano/base/failure.hpp"
#include "corvano/typeset/render.hpp"
#include "corvano/typeset/style_sheets_print.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::typeset {
namespace judge_sheets_print_test {

using nlohmann::json;

// Turns a thrown base::Failure into its message, so a test can compare wording with EXPECT_EQ. A
// run that throws nothing gives "no failure", which then shows up as a readable mismatch.
// Exceptions of other types pass through and fail the test in gtest itself.
std::string failure_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// A test with a movements table (two movements, the first with two parts),
// collective marks, penalties and the texts around them, in French and
// German.
json definition() {
  // The shapes are mixed on purpose: "nummer" is a number or a text ("2a"), "thema" is a list of
  // parts or one text, and the second table has no "layout". The empty "zeit_de" must leave no gap
  // in the subtitle, which the tests expect as "Carré 20 x 60 m - Filet". In the json initialiser
  // a list of pairs that start with a string becomes an object, so the extra brace levels are what
  // make "tabellen", "felder" and the first "thema" arrays.
  return json{
      {"titel_fr", "Programme L 12"},
      {"titel_de", "Programm L 12"},
      {"platzart_fr", "Carré 20 x 60 m"},
      {"zeit_de", ""},
      {"zaeumung_fr", "Filet"},
      {"version_fr", "Édition 2026"},
      {"fei", true},
      {"tabellen",
       {{{"layout", "lektionen"},
         {"titel_fr", "Figures"},
         {"text_davor_fr", "Toutes les figures au trot de travail."},
         {"felder",
          {{{"nummer", 1},
            {"thema",
             {{{"position_fr", "A"}, {"thema_fr", "Entrée"}, {"leitgedanken_fr", "Rectitude"}},
              {{"position_fr", "C"}, {"thema_fr", "Piste à main gauche"}}}},
            {"note", 10},
            {"koeffizient", 2}},
           {{"nummer", "2a"}, {"thema", "Arrêt"}, {"note", 10}}}}},
        {{"titel_fr", "Notes d'ensemble"},
         {"text_danach_fr", "Les notes d'ensemble comptent double."},
         {"felder", {{{"nummer", 3}, {"thema_fr", "Allures"}, {"note", 10}, {"koeffizient", 2}}}}},
        {{"layout", "strafpunkte"},
         {"titel_fr", "Pénalités"},
         {"felder",
          {{{"beschreibung_fr", "Erreur de parcours"},
            {"strafe_fr", "2 points"},
            {"erhaltene_strafpunkte", 0}}}}}}},
      {"texte", {{"resultat", {{"text_danach_fr", "Arrondi à deux décimales."}}}}}};
}

// The definition is stored as dumped text, so the reader has to parse it again and a test can
// replace it with text that is not JSON. The maximum is 340.0 for each programme made here, which
// the sheets show as "340". The parse result is dereferenced unchecked because the literal is
// fixed.
show::ProgrammeDef programme(std::uint32_t id, std::string name, const json& body) {
  return show::ProgrammeDef{.id = id,
                            .name = std::move(name),
                            .max_points = *base::parse_decimal_plain("340.0"),
                            .definition = body.dump(),
                            .discipline_id = std::nullopt};
}

// Builds an assignment with the role "DRI", the one the dressage sheets pick up in these tests.
// Callers pass another role to get a style judge ("co-style") or an official who must get no
// dressage sheets ("P"). The caller stores the result under the same id, since the map key is not
// set here.
show::Assignment judge(std::string id, std::string class_id, std::uint64_t person,
                       std::optional<std::string> letter, std::string role = "DRI") {
  show::Assignment a;
  a.id = std::move(id);
  a.class_id = std::move(class_id);
  a.person = person;
  a.role = std::move(role);
  a.letter = std::move(letter);
  return a;
}

// A dressage class "c1" (number 7, programme 501, 2026-05-16 at Bern) of
// published class 100 with three starters: entry 1 (number 11, horse 9),
// entry 2 (number 12, the placeholder horse 5, programme 502 of its own)
// and entry 3 (not starting); judges at C (person 30) and E (person 31).
show::ShowState dressage_show() {
  show::ShowState state;
  state.event = show::Event{};
  state.event->place = "Bern";
  show::PublishedClass published;
  published.id = 100;
  published.number = "7";
  published.discipline = "CD";
  published.category_text = "L";
  state.published_classes[100] = published;
  show::Class cls;
  cls.id = "c1";
  cls.published = 100;
  cls.number = "7";
  cls.date = "2026-05-16";
  cls.programme = 501;
  cls.start_numbers_assigned = true;
  state.classes["c1"] = cls;
  state.programmes[501] = programme(501, "L 12", definition());
  state.programmes[502] = programme(502, "L 14", json{{"titel_fr", "Programme L 14"}});
  // Keeps the map key and the id field equal; reading state.persons[id] creates the record.
  const auto person = [&](std::uint64_t id, std::string first, std::string last, std::string town) {
    show::Person& p = state.persons[id];
    p.id = id;
    p.first_name = std::move(first);
    p.last_name = std::move(last);
    p.town = std::move(town);
  };
  person(20, "Anna", "Muster", "Thun");
  person(21, "Beat", "Keller", "Biel");
  person(22, "Cléa", "Roux", "Sion");
  person(30, "Dora", "Richter", "Zug");
  // Person 31 exists among the officials and not among the persons, so printing this judge's name
  // depends on the lookup reaching the officials too.
  show::Official& official = state.officials[31];
  official.person = 31;
  official.first_name = "Emil";
  official.last_name = "Weber";
  official.town = "Chur";
  state.horses[9].id = 9;
  state.horses[9].name = "Dakota";
  // The placeholder horse: sheets show its name without an id, "Unbekannt" where the other horse
  // gives "Dakota (9)".
  state.horses[5].id = 5;
  state.horses[5].name = "Unbekannt";
  for (std::uint64_t id : {1, 2, 3}) {
    show::Entry e;
    e.id = id;
    e.published = 100;
    // Entries 1, 2 and 3 get the riders 20, 21 and 22 made above. Entries 1 and 3 share horse 9.
    e.rider = 19 + id;
    e.horse = id == 2 ? 5 : 9;
    state.entries[id] = e;
  }
  state.entries[2].programme = 502;
  // The entry stays in the start list below, so a sheet for it is left out because of its status
  // and not because it is missing from the list.
  state.entries[3].status = show::EntryStatus::NotStarting;
  state.start_lists["c1"] = {{.entry = 1, .order = 1, .start_number = 11, .team_order = {}},
                             {.entry = 2, .order = 2, .start_number = 12, .team_order = {}},
                             {.entry = 3, .order = 3, .start_number = 13, .team_order = {}}};
  // The id order (a1 at C, a2 at E) is the reverse of the expected print order, so a test on the
  // order cannot pass by following the map.
  state.assignments["a1"] = judge("a1", "c1", 30, "C");
  state.assignments["a2"] = judge("a2", "c1", 31, "E");
  return state;
}

// Collects one field over a list of sheets so a whole column is compared at once. Strings come out
// without quotes and other values as JSON, so false becomes "false". The key must be present in
// each sheet, because the const operator[] of json cannot add it.
std::vector<std::string> values_of(const json& sheets, std::string_view key) {
  std::vector<std::string> out;
  for (const json& sheet : sheets) {
    out.push_back(sheet[key].is_string() ? sheet[key].get<std::string>() : sheet[key].dump());
  }
  return out;
}

using Texts = std::vector<std::string>;

// Writes the PDF to a temporary file, lets pdftotext print its text to standard output and reads
// that through a pipe. With -layout, columns keep their places on the line. If the tool cannot be
// run the result is empty, so the searches for expected text fail. The process id in the file name
// keeps test processes that run side by side apart.
std::string pdf_text(const RenderedPdf& pdf) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("judge_sheets_print_test_" + std::to_string(::getpid()) + ".pdf");
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before pdftotext opens the file.
  std::ofstream(path, std::ios::binary) << pdf.bytes;
  std::string text;
  if (FILE* pipe = ::popen(("pdftotext -layout '" + path.string() + "' -").c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
  }
  std::filesystem::remove(path);
  return text;
}

// --- Programme tables and definitions ----------------------------------------

TEST(ProgrammeTables, TextsAndValues) {
  // A blank text counts as absent. For "titel" in German the blank "titel_de" is passed over and
  // the bare "titel" is used, trimmed. Where the asked language is missing the other one steps in,
  // so "thema" in French gives "Halt" when just "thema_de" exists. A number, or a value that is
  // not an object, gives an empty text.
  const json object{{"titel_de", " "},    {"titel", " Titel "}, {"thema_fr", "Arrêt"},
                    {"thema_de", "Halt"}, {"leer_fr", " "},     {"zahl", 3}};
  EXPECT_EQ(programme_text(object, "titel", "de"), "Titel");
  EXPECT_EQ(programme_text(object, "thema", "fr"), "Arrêt");
  EXPECT_EQ(programme_text(json{{"thema_de", "Halt"}}, "thema", "fr"), "Halt");
  EXPECT_EQ(programme_text(object, "leer", "fr"), "");
  EXPECT_EQ(programme_text(object, "zahl", "fr"), "");
  EXPECT_EQ(programme_text(json::array(), "titel", "fr"), "");

  // A numeric zero prints as nothing, so the field stays free to be written in by hand. Texts are
  // trimmed, and a whole number loses its decimals (10.0 gives "10", 7.5 stays "7.5"). Null,
  // booleans, arrays and objects give an empty text.
  const std::pair<json, std::string> values[] = {
      {json(0), ""},       {json(0.0), ""},    {json("5a"), "5a"},     {json(" 10 "), "10"},
      {json(10), "10"},    {json(7.5), "7.5"}, {json(10.0), "10"},     {json(-2), "-2"},
      {json(nullptr), ""}, {json(true), ""},   {json::array({1}), ""}, {json::object(), ""},
  };
  for (const auto& [value, expected] : values) {
    EXPECT_EQ(programme_value_text(value), expected) << value.dump();
  }
}

TEST(ProgrammeTables, RowsByLayout) {
  // One row serves both layouts. Its number 0 must turn blank, and it has no "note", so the mark
  // is blank too.
  const json fields = json::array(
      {{{"nummer", 0}, {"thema", "Halt"}, {"koeffizient", 2}, {"bemerkungen_fr", "vu"}}});
  const json standard = read_programme_table(json{{"felder", fields}}, "fr", false);
  EXPECT_EQ(standard["layout"], "standard");
  EXPECT_EQ(standard["rows"][0], (json{{"number", ""},
                                       {"text", "Halt"},
                                       {"mark", ""},
                                       {"correction", ""},
                                       {"coefficient", "2"},
                                       {"remarks", "vu"}}));
  // A children's test has no coefficients on its standard rows, but keeps
  // them on its movement rows; a movement whose theme is a text has no parts.
  EXPECT_EQ(read_programme_table(json{{"felder", fields}}, "fr", true)["rows"][0]["coefficient"],
            "");
  const json movements =
      read_programme_table(json{{"layout", "lektionen"}, {"felder", fields}}, "fr", true);
  EXPECT_EQ(movements["rows"][0]["coefficient"], "2");
  EXPECT_EQ(movements["rows"][0]["items"], json::array());
  // A layout that is not a text falls back to "standard". Absent texts and fields give empty
  // strings and an empty array, so the template finds every key of the table.
  EXPECT_EQ(read_programme_table(json{{"layout", 3}}, "fr", false),
            (json{{"layout", "standard"},
                  {"title", ""},
                  {"before", ""},
                  {"after", ""},
                  {"rows", json::array()}}));
  // Penalty rows have keys of their own. Here "strafe" is absent and leaves the penalty blank,
  // while the points received arrive as a text and are kept.
  const json penalty = read_programme_table(
      json{{"layout", "strafpunkte"},
           {"felder", {{{"beschreibung_de", "Fehler"}, {"erhaltene_strafpunkte", "2"}}}}},
      "de", false);
  EXPECT_EQ(penalty["rows"][0],
            (json{{"text", "Fehler"}, {"penalty", ""}, {"received", "2"}, {"remarks", ""}}));
}

TEST(ProgrammeDefinition, TestIsReadOncePerProgramme) {
  show::ShowState state = dressage_show();
  // The context carries the show, the language and the tests read so far. A read returns the
  // programme's id as a text, and that text is the key of the stored test in context.tests; sheets
  // can then refer to a test without holding a copy.
  ProgrammeReadContext context(state, Language::French);
  // No programme and an unknown programme both give nullopt, not a failure, so the caller decides
  // what a sheet without a test means.
  EXPECT_EQ(read_programme_definition(context, std::nullopt), std::nullopt);
  EXPECT_EQ(read_programme_definition(context, 999), std::nullopt);
  EXPECT_EQ(read_programme_definition(context, 501), "501");
  // A copy, so the checks below do not depend on the stored test, which is changed further down.
  const json test = context.tests["501"];
  EXPECT_EQ(test["title"], "Programme L 12");
  EXPECT_EQ(test["subtitle"], "Carré 20 x 60 m - Filet");
  EXPECT_EQ(test["version"], "Édition 2026");
  EXPECT_EQ(test["fei"], true);
  // The definition has no "kuer" key; an absent flag reads as false.
  EXPECT_EQ(test["kuer"], false);
  EXPECT_EQ(test["max_points"], "340");
  EXPECT_EQ(test["result_after"], "Arrondi à deux décimales.");
  ASSERT_EQ(test["tables"].size(), 3u);
  EXPECT_EQ(test["tables"][0]["rows"][0]["items"][0],
            (json{{"position", "A"}, {"text", "Entrée"}, {"ideas", "Rectitude"}}));
  EXPECT_EQ(test["tables"][0]["rows"][1]["number"], "2a");
  EXPECT_EQ(test["tables"][1]["after"], "Les notes d'ensemble comptent double.");
  // Read again: the stored test is kept as it is.
  context.tests["501"]["title"] = "kept";
  EXPECT_EQ(read_programme_definition(context, 501), "501");
  EXPECT_EQ(context.tests["501"]["title"], "kept");
}

TEST(ProgrammeDefinition, TitlesByLanguage) {
  show::ShowState state = dressage_show();
  // One definition under a programme name, with the title expected in the given language. The name
  // matters because names that begin with OKV are treated differently.
  struct Case {
    std::string name;
    json body;
    Language language;
    std::string title;
  };
  // Blank titles are passed over, and Italian takes the French title when both exist. A definition
  // without titles gives an empty title, not the programme's name. For "OKV Team" the French
  // "Équipe" is not used: the German title replaces it, or the trimmed name when there is no
  // German title. The French title "Équipe OKV" is kept.
  const Case cases[] = {
      {"L", {{"titel_fr", " "}, {"titel_de", "Deutsch"}}, Language::French, "Deutsch"},
      {"L", {{"titel_fr", "Français"}, {"titel_de", "Deutsch"}}, Language::Italian, "Français"},
      {"L", {{"titel_fr", "Français"}, {"titel_de", "Deutsch"}}, Language::German, "Deutsch"},
      {"L", json::object(), Language::French, ""},
      {"OKV Team",
       {{"titel_fr", "Équipe"}, {"titel_de", "Mannschaft"}},
       Language::French,
       "Mannschaft"},
      {"okv Team", {{"titel_fr", "Équipe OKV"}}, Language::French, "Équipe OKV"},
      {"OKV Team ", {{"titel_fr", "Équipe"}}, Language::French, "OKV Team"},
  };
  for (const Case& c : cases) {
    state.programmes[600] = programme(600, c.name, c.body);
    // A fresh context per case is needed: programme 600 is overwritten in each round, and a
    // context that had read it before would keep the earlier title.
    ProgrammeReadContext context(state, c.language);
    read_programme_definition(context, 600);
    EXPECT_EQ(context.tests["600"]["title"], c.title) << c.body.dump();
  }
  // A definition that is not JSON still gives a test to print.
  state.programmes[600].definition = "{not json";
  ProgrammeReadContext context(state, Language::French);
  ASSERT_EQ(read_programme_definition(context, 600), "600");
  EXPECT_EQ(context.tests["600"]["tables"], json::array());
  EXPECT_EQ(context.tests["600"]["fei"], false);
  // The maximum comes from the programme's own record, so it survives a definition that cannot be
  // parsed.
  EXPECT_EQ(context.tests["600"]["max_points"], "340");
}

TEST(ProgrammeDefinition, KeysOfNames) {
  show::ShowState state;
  // Both names reduce to the same key: letters become lower case, and blanks, tabs and no-break
  // spaces are dropped. Programme 4 is found before 9 although it is added second. The key "l"
  // finds nothing, because part of a key is no match.
  state.programmes[9] = programme(9, "OKV Mannschafts Dressur\u00a0L", json::object());
  state.programmes[4] = programme(4, "okvmannschaftsdressurl", json::object());
  EXPECT_EQ(programme_key(" OKV Mannschafts\tDressur\u00a0L "), "okvmannschaftsdressurl");
  EXPECT_EQ(find_programme_by_key(state, "okvmannschaftsdressurl"), 4u);
  EXPECT_EQ(find_programme_by_key(state, "l"), std::nullopt);
}

// --- Dressage sheets ---------------------------------------------------------

TEST(DressageSheets, SheetsPerJudgeAndStarterWithMemo) {
  const show::ShowState state = dressage_show();
  // No judge id asks for the sheets of all the class's dressage judges, and true adds the memos.
  // Two judges with one memo and two starters each give six sheets; entry 3 does not start and
  // gets none.
  const PrintDocument document = build_dressage_sheets_print(state, "c1", std::nullopt, true,
                                                             Language::French, "16.05.2026 08:00");
  // The set with memo sheets has a title (and a file) of its own.
  EXPECT_EQ(document.title, "Feuilles de juge avec aide-mémoire 7");
  EXPECT_EQ(document.template_number, 2);
  const json& data = document.data;
  EXPECT_EQ(data["title"], document.title);
  EXPECT_EQ(data["year"], "2026");
  EXPECT_EQ(data["driving"], false);
  const json& sheets = data["sheets"];
  // Judge E (the official Emil Weber) before judge C; a memo heads each set.
  EXPECT_EQ(values_of(sheets, "judge"),
            (Texts{"Emil Weber, Chur (E)", "Emil Weber, Chur (E)", "Emil Weber, Chur (E)",
                   "Dora Richter, Zug (C)", "Dora Richter, Zug (C)", "Dora Richter, Zug (C)"}));
  EXPECT_EQ(values_of(sheets, "memo"), (Texts{"true", "false", "false", "true", "false", "false"}));
  // The memo takes the test of the class (501), while entry 2 is judged on its own programme 502.
  EXPECT_EQ(values_of(sheets, "test"), (Texts{"501", "501", "502", "501", "501", "502"}));
  EXPECT_EQ(values_of(sheets, "number"), (Texts{"", "11", "12", "", "11", "12"}));
  EXPECT_EQ(sheets[1]["rider"], "Anna Muster (20)");
  EXPECT_EQ(sheets[1]["horse"], "Dakota (9)");
  EXPECT_EQ(sheets[2]["horse"], "Unbekannt");
  EXPECT_EQ(sheets[0]["rider"], "");
  EXPECT_EQ(sheets[0]["horse"], "");
  EXPECT_EQ(sheets[1]["class"], "7");
  EXPECT_EQ(sheets[1]["date_place"], "16.05.2026 Bern");
  // Six sheets share two stored tests, 501 and 502, through the keys in "test".
  EXPECT_EQ(data["tests"].size(), 2u);
  EXPECT_EQ(data["labels"]["carried_to"], "Report à la page");
  EXPECT_EQ(data["labels"]["start_number"], "N° de départ");
  EXPECT_EQ(data["labels"]["printed"], "Imprimé le");
}

TEST(DressageSheets, JudgeOrderLettersAndDates) {
  show::ShowState state = dressage_show();
  state.assignments.clear();
  std::uint64_t person = 40;
  // The persons count up from 40 with the letters in alphabetical order, so neither ids nor names
  // produce the expected order. That leaves person 45 for "x", without a letter, and 46 for "y".
  for (const char* letter : {"B", "C", "E", "H", "M"}) {
    state.assignments[letter] = judge(letter, "c1", person++, std::string(letter));
  }
  state.assignments["x"] = judge("x", "c1", person++, std::nullopt);
  // A second official at E in the role "DRITdj". Had this role counted as a dressage judge, the
  // letters below would show "(E)" twice.
  state.assignments["y"] = judge("y", "c1", person++, "E", "DRITdj");
  state.event.reset();
  state.classes["c1"].date = "2026";
  // Reads the judges' order off the sheets. Two starters and no memo give two sheets per judge, so
  // a step of 2 visits each judge once. The last three characters of the judge's text are the
  // letter in brackets; "#45 ()" without a letter yields " ()".
  const auto letters = [&] {
    const json sheets =
        build_dressage_sheets_print(state, "c1", std::nullopt, false, Language::German, "")
            .data["sheets"];
    std::string out;
    for (std::size_t i = 0; i < sheets.size(); i += 2) {
      const std::string text = sheets[i]["judge"];
      out += text.substr(text.size() - 3);
    }
    return out;
  };
  // Persons 40 to 46 are not in the show: their names are their ids.
  EXPECT_EQ(letters(), "(E)(H)(C)(M)(B) ()");
  const json sheet =
      build_dressage_sheets_print(state, "c1", std::string("x"), false, Language::German, "")
          .data["sheets"][0];
  EXPECT_EQ(sheet["judge"], "#45 ()");
  // A date that is not a full day is printed as it stands, and without an event no place follows
  // it.
  EXPECT_EQ(sheet["date_place"], "2026");
  // The same judges in a team class that splits them three and two: H, C and M come first, then E
  // and B. The judge without a letter stays last.
  state.classes["c1"].options.team_3_2 = true;
  EXPECT_EQ(letters(), "(H)(C)(M)(E)(B) ()");
}

TEST(DressageSheets, Failures) {
  show::ShowState state = dressage_show();
  const auto print = [&](std::optional<std::string> judge_id, bool memo, Language language) {
    return failure_of(
        [&] { build_dressage_sheets_print(state, "c1", judge_id, memo, language, ""); });
  };
  EXPECT_EQ(failure_of([&] {
              build_dressage_sheets_print(state, "c9", std::nullopt, false, Language::German, "");
            }),
            "unknown class c9");
  const std::string no_judge =
      "L\u2019épreuve n\u2019a pas de juge de dressage : attribuez-les dans Officiels.";
  // Two ways to ask for a judge who has no sheets here: b1 has the right role in another class,
  // and b2 is in this class with the role "P". Both fail even though a1 and a2 are dressage judges
  // of the class, so an asked id is not replaced by the other judges.
  state.assignments["b1"] = judge("b1", "other", 30, "C");
  state.assignments["b2"] = judge("b2", "c1", 30, "C", "P");
  EXPECT_EQ(print("b1", false, Language::French), no_judge);
  EXPECT_EQ(print("b2", false, Language::French), no_judge);
  EXPECT_EQ(print("b2", false, Language::German),
            "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen.");
  // The Italian wording is looked up from the French and German pair, so the expected text is
  // built the same way and does not repeat the translation.
  EXPECT_EQ(print("b2", false, Language::Italian),
            views::translate_to_italian(no_judge,
                                        "Die Prüfung hat keine Dressurrichter: unter "
                                        "Offizielle zuteilen."));

  // Without starters a memo of the class's test is still printed.
  state.start_lists["c1"].clear();
  EXPECT_EQ(build_dressage_sheets_print(state, "c1", std::nullopt, true, Language::French, "")
                .data["sheets"]
                .size(),
            2u);
  // Programme 999 does not exist and the start list is still empty, so neither the class nor a
  // starter offers a test for the memo.
  state.classes["c1"].programme = 999;
  EXPECT_EQ(print(std::nullopt, true, Language::French),
            "Aucune reprise pour les cavaliers de l\u2019épreuve.");
}

TEST(DressageSheets, MemoWithoutClassTestTakesTheFirstSheetsTest) {
  show::ShowState state = dressage_show();
  // With no programme on the class, the starters' own programmes are the one source of tests. Both
  // starters have 502, and so the memo must take it as well.
  state.classes["c1"].programme.reset();
  state.entries[1].programme = 502;
  const json sheets =
      build_dressage_sheets_print(state, "c1", std::string("a1"), true, Language::French, "")
          .data["sheets"];
  EXPECT_EQ(values_of(sheets, "test"), (Texts{"502", "502", "502"}));
  EXPECT_EQ(values_of(sheets, "memo"), (Texts{"true", "false", "false"}));
}

// A team class with five judges: teams "t1" (start number 4; members 1, 2,
// 3) and "t2" (members 4 and 5, no record in the show).
TEST(DressageSheets, TeamClassWithFiveJudges) {
  show::ShowState state = dressage_show();
  state.published_classes[100].team_size = 3;
  state.classes["c1"].options.team_3_2 = true;
  // The individual test is found through the names: the keys are "okvmannschaftsdressurl12" and
  // "l12", which match once the team part in front is gone. Renaming either programme breaks this
  // link.
  state.programmes[501].name = "OKV Mannschaftsdressur L 12";
  state.programmes[503] = programme(503, "L12", json{{"titel_fr", "Individuel"}});
  state.teams["t1"] = show::Team{.id = "t1", .published = 100, .name = "Berne", .start_number = 4};
  // Entry 3 must start again, or team "t1" would have no third member for the third individual
  // judge.
  state.entries[3].status = show::EntryStatus::Entered;
  for (std::uint64_t id : {4, 5}) {
    // The copies are made before entry 1 joins a team. The id has to be set again, as it is copied
    // along with the rest.
    state.entries[id] = state.entries[1];
    state.entries[id].id = id;
    state.entries[id].rider = 20;
  }
  for (std::uint64_t id : {1, 2, 3}) state.entries[id].team = "t1";
  for (std::uint64_t id : {4, 5}) state.entries[id].team = "t2";
  std::vector<show::Start> starts;
  for (std::uint32_t id = 1; id <= 5; ++id) {
    // Starts carry no numbers of their own, so the "4" on the sheets can come only from the team's
    // record.
    starts.push_back({.entry = id, .order = id, .start_number = {}, .team_order = {}});
  }
  state.start_lists["c1"] = starts;
  state.assignments.clear();
  std::uint64_t person = 20;
  for (const char* letter : {"E", "H", "C", "M", "B"}) {
    state.assignments[letter] = judge(letter, "c1", person++, std::string(letter));
  }
  const json data =
      build_dressage_sheets_print(state, "c1", std::nullopt, false, Language::French, "").data;
  const json& sheets = data["sheets"];
  // Two sheets per judge, one for each team. H, C and M take the first, second and third member in
  // turn: "t1" gives Anna, Beat and Cléa. Team "t2" has two members, so the third judge gets a
  // team line without a name. E and B judge the teams as a whole. As "t2" has no record, its name
  // and number stay blank.
  EXPECT_EQ(values_of(sheets, "rider"),
            (Texts{"Anna Muster (20) · Berne", "Anna Muster (20) · ", "Beat Keller (21) · Berne",
                   "Anna Muster (20) · ", "Cléa Roux (22) · Berne", "Équipe : ", "Équipe : Berne",
                   "Équipe : ", "Équipe : Berne", "Équipe : "}));
  EXPECT_EQ(values_of(sheets, "test"),
            (Texts{"503", "503", "503", "503", "503", "503", "501", "501", "501", "501"}));
  EXPECT_EQ(values_of(sheets, "number"), (Texts{"4", "", "4", "", "4", "", "4", "", "4", ""}));
  // A rider's sheet in a team class shows the horse without its id. A sheet for the whole team
  // (index 6, judge E) has no horse.
  EXPECT_EQ(sheets[0]["horse"], "Dakota");
  EXPECT_EQ(sheets[6]["horse"], "");
  // Without an individual test the judges at H, C and M keep the class's.
  state.programmes.erase(503);
  EXPECT_EQ(build_dressage_sheets_print(state, "c1", std::string("H"), true, Language::French, "")
                .data["sheets"][0]["test"],
            "501");
}

// --- Style sheets ------------------------------------------------------------

TEST(StyleSheets, KindsOfTest) {
  // An E with two or three digits is an initiation test, also after a slash as in "R/E80". One
  // digit ("E1") or five ("E10000") do not count, nor does an E straight after another letter,
  // even a non-ASCII one as in "éE80". A category that starts with "ecav" in any case is a
  // cavaletti test. The rest, the empty text included, are licence tests.
  const std::pair<std::string, StyleTestKind> cases[] = {
      {"E100", StyleTestKind::Initiation},
      {"R/E80", StyleTestKind::Initiation},
      {"ECav", StyleTestKind::Cavaletti},
      {"ecav 2", StyleTestKind::Cavaletti},
      {"Ecavaletti", StyleTestKind::Cavaletti},
      {"E", StyleTestKind::Licence},
      {"E1", StyleTestKind::Licence},
      {"E10000", StyleTestKind::Licence},
      {"", StyleTestKind::Licence},
      {"ecav", StyleTestKind::Cavaletti},
      {"éE80", StyleTestKind::Licence},
      {"B/E95", StyleTestKind::Initiation},
  };
  for (const auto& [category, kind] : cases) {
    EXPECT_EQ(style_test_kind(category), kind) << category;
  }
  const auto criteria = style_criteria(StyleTestKind::Cavaletti, Language::German);
  ASSERT_EQ(criteria.size(), 4u);
  EXPECT_EQ(criteria[1].name, "Reiter:in");
  EXPECT_EQ(criteria[1].ideas.size(), 6u);
  EXPECT_EQ(style_criteria(StyleTestKind::Licence, Language::French)[4].ideas.back(),
            "Harmonie et légèreté");
  EXPECT_EQ(style_criteria(StyleTestKind::Initiation, Language::French).size(), 5u);
}

// A jumping class "s1" (number 3) of published class 200 with the two
// starters of the dressage show's start list and style judges "12", "3"
// and "x".
show::ShowState style_show(std::string category) {
  // Starts from the dressage show so that riders, horses and entries are the same, then copies its
  // class and start list under "s1". The copied start list still holds entry 3, which does not
  // start.
  show::ShowState state = dressage_show();
  show::PublishedClass published = state.published_classes[100];
  published.id = 200;
  published.discipline = "CS";
  published.category_text = std::move(category);
  state.published_classes[200] = published;
  show::Class cls = state.classes["c1"];
  cls.id = "s1";
  cls.published = 200;
  cls.number = "3";
  // The copied class brings programme 501 along, a dressage test that the jumping class must not
  // keep.
  cls.programme.reset();
  state.classes["s1"] = cls;
  state.start_lists["s1"] = state.start_lists["c1"];
  state.entries[1].hors_concours = true;
  // The ids tell number order from text order: as texts "12" would come before "3". Expected are
  // "3" (Anna Muster), then "12" (Dora Richter), then "x", who as the third judge gets no pages
  // because a licence test has two judge slots.
  state.assignments["12"] = judge("12", "s1", 30, std::nullopt, "co-style");
  state.assignments["3"] = judge("3", "s1", 20, std::nullopt, "co-style");
  state.assignments["x"] = judge("x", "s1", 21, std::nullopt, "co-style");
  return state;
}

TEST(StyleSheets, LicencePagesForTwoJudgesInIdOrder) {
  show::ShowState state = style_show("R105");
  const PrintDocument document =
      build_style_sheets_print(state, "s1", Language::French, "16.05.2026 08:00");
  EXPECT_EQ(document.title, "Feuilles de juge de style 3");
  EXPECT_EQ(document.template_number, 9);
  const json& data = document.data;
  EXPECT_EQ(data["kind"], "licence");
  EXPECT_EQ(data["heading"], "Épreuve R105 avec notes de style");
  EXPECT_EQ(data["date"], "samedi 16 mai 2026");
  EXPECT_EQ(data["place"], "Bern");
  EXPECT_EQ(data["logo"], nullptr);
  const json& pages = data["pages"];
  // Pages run judge by judge, each with the two starters, and the label counts slots and not ids.
  EXPECT_EQ(values_of(pages, "judge"),
            (Texts{"Anna Muster", "Anna Muster", "Dora Richter", "Dora Richter"}));
  EXPECT_EQ(values_of(pages, "judge_label"), (Texts{"Juge 1", "Juge 1", "Juge 2", "Juge 2"}));
  EXPECT_EQ(pages[0], (json{{"judge_label", "Juge 1"},
                            {"judge", "Anna Muster"},
                            {"rider", "Anna Muster"},
                            {"rider_id", "20"},
                            {"horse", "Dakota"},
                            {"horse_id", "9"},
                            {"number", "11"},
                            {"flag", "Hors concours"}}));
  // The placeholder horse has no id to print, so the field stays empty.
  EXPECT_EQ(pages[1]["horse_id"], "");
  EXPECT_EQ(pages[1]["flag"], "");
  ASSERT_EQ(data["scale"].size(), 11u);
  // The scale has 11 steps and runs downwards from 10 to 0, so index 7 holds the mark 3.
  EXPECT_EQ(data["scale"][7], json::array({"3", "Assez mauvais"}));
  EXPECT_EQ(data["criteria"].size(), 5u);
  EXPECT_EQ(data["labels"]["rider"], "Cavalier(ière)");
  EXPECT_EQ(data["labels"]["time"], "Chrono");
  // One style judge: the second set has an empty judge.
  state.assignments.erase("3");
  state.assignments.erase("x");
  EXPECT_EQ(
      values_of(build_style_sheets_print(state, "s1", Language::German, "").data["pages"], "judge"),
      (Texts{"Dora Richter", "Dora Richter", "", ""}));
}

TEST(StyleSheets, HeadingsByKindAndTime) {
  // A class is known to run without timing in two ways, tried separately here: the words in its
  // scoring text, or a scoring table with the code "STILOZM" when stilozm is set.
  struct Case {
    std::string category;
    std::optional<std::string> scoring;
    bool stilozm;
    Language language;
    std::string heading;
  };
  // An empty category must leave no double blank or stray dot in the heading. "OHNE ZEIT" in
  // capitals adds the note about timing just as the table code does.
  const Case cases[] = {
      {"E100", {}, false, Language::French, "Épreuve d\u2019initiation saut · E100"},
      {"ECav", {}, false, Language::German, "Führzügel-Cavaletti-Prüfung · ECav"},
      {"", {}, false, Language::French, "Épreuve avec notes de style"},
      {"", {}, false, Language::German, "Stilprüfung"},
      {"R", "Stil, OHNE ZEIT", false, Language::German, "Stilprüfung R, ohne Zeitmessung"},
      {"R", {}, true, Language::French, "Épreuve R avec notes de style, sans chrono"},
  };
  for (const Case& c : cases) {
    show::ShowState state = style_show(c.category);
    state.classes["s1"].scoring_text = c.scoring;
    if (c.stilozm) {
      state.scoring_tables[8].id = 8;
      state.scoring_tables[8].code = "STILOZM";
      state.classes["s1"].scoring_table = 8;
    }
    const json data = build_style_sheets_print(state, "s1", c.language, "").data;
    EXPECT_EQ(data["heading"], c.heading) << c.category;
  }
  const json data = build_style_sheets_print(style_show("E80"), "s1", Language::French, "").data;
  // Three style judges are assigned, yet an initiation test gives one page per starter and not one
  // per judge slot.
  EXPECT_EQ(data["pages"].size(), 2u);
  EXPECT_EQ(data["labels"]["rider"], "Participant(e)");
  EXPECT_EQ(data["labels"]["horse"], "Cheval / poney");
  EXPECT_EQ(data["scale"][7], json::array({"3", "Assez mal"}));
  EXPECT_EQ(
      failure_of([] { build_style_sheets_print(style_show(""), "s9", Language::French, ""); }),
      "unknown class s9");
}

// --- Typesetting -------------------------------------------------------------

std::size_t count_of(const std::string& text, const std::string& part) {
  // Counts the places where the part starts. The search goes on one character after each match, so
  // overlapping matches count too.
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(JudgeSheetsLayout, LongTestCarriesItsTotalsOver) {
  show::ShowState state = dressage_show();
  json body = definition();
  // A reference into the body: the rows added below must be in place before the body is dumped
  // into the programme.
  json& fields = body["tabellen"][0]["felder"];
  // Adds 37 rows, numbers 4 to 40, to the movements table so that the test no longer fits on one
  // page.
  for (int i = 4; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    fields.push_back(
        {{"nummer", i},
         {"thema",
          {{{"position_fr", "K"}, {"thema_fr", "Figure " + n}, {"thema_de", "Lektion " + n}}}},
         {"note", 10}});
  }
  state.programmes[501].definition = body.dump();
  for (Language language : {Language::French, Language::German}) {
    const PrintDocument document =
        build_dressage_sheets_print(state, "c1", std::string("a1"), true, language, "");
    const RenderedPdf pdf = render_pdf(document.template_number, document.data);
    const std::string text = pdf_text(pdf);
    // The memo and the first starter's sheet run over two pages each; the
    // short test of the second starter fits on one.
    EXPECT_EQ(pdf.pages, 5u) << text;
    const bool french = language == Language::French;
    // Page numbers start again with each sheet. The memo and the first starter's sheet both carry
    // over to their own page 2, hence two matches, and no sheet reaches a page 3 although the PDF
    // has five pages.
    EXPECT_EQ(count_of(text, french ? "Report à la page 2" : "Übertrag auf Seite 2"), 2u) << text;
    EXPECT_EQ(count_of(text, french ? "Report de la page 1" : "Übertrag von Seite 1"), 2u);
    EXPECT_EQ(count_of(text, french ? "Report à la page 3" : "Übertrag auf Seite 3"), 0u);
    EXPECT_EQ(count_of(text, "REDAZ OZARUZEVEZ"), 3u);
    for (const std::string& expected :
         {std::string(french ? "Figure 40" : "Lektion 40"), std::string("Anna Muster (20)"),
          std::string("Dora Richter, Zug (C)"), std::string("16.05.2026 Bern"),
          std::string("340 = 100%")}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
  }
}

TEST(JudgeSheetsLayout, DrivingAndEmptyTestsTypeset) {
  show::ShowState state = dressage_show();
  // The second starter's test cannot be parsed and has no tables; it must still typeset to a page.
  state.programmes[502].definition = "not json";
  state.published_classes[100].discipline = "CA";
  // The phase set below names "c0" as its class, so that class has to exist in the show. Driving
  // is recognised from the discipline "CA" together with the dressage phase.
  state.classes["c0"] = state.classes["c1"];
  state.classes["c0"].id = "c0";
  state.classes["c1"].phase = show::Phase{"c0", show::PhaseKind::Dressage};
  const PrintDocument document =
      build_dressage_sheets_print(state, "c1", std::string("a2"), false, Language::Italian, "");
  ASSERT_EQ(document.data["driving"], true);
  EXPECT_EQ(document.data["labels"]["rider"],
            views::translate_to_italian("Meneur/euse", "Fahrer/in"));
  const RenderedPdf pdf = render_pdf(document.template_number, document.data);
  EXPECT_EQ(pdf.pages, 2u);
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("Programme L 12"), std::string::npos) << text;
  // Driving sheets have no correction column, so its heading must not appear. The search for the
  // title above shows first that there is text to search.
  EXPECT_EQ(text.find(views::translate_to_italian("Corr.", "Korr.")), std::string::npos) << text;
}

TEST(StyleSheetsLayout, EveryKindTypesets) {
  for (const auto& [category, language] :
       {std::pair<std::string, Language>{"R105", Language::French},
        {"E80", Language::German},
        {"ECav", Language::Italian}}) {
    const show::ShowState state = style_show(category);
    const PrintDocument document = build_style_sheets_print(state, "s1", language, "");
    const RenderedPdf pdf = render_pdf(document.template_number, document.data);
    // One PDF page per entry in "pages": a form that ran over onto a second page would break this
    // count.
    EXPECT_EQ(pdf.pages, document.data["pages"].size()) << category;
    const std::string text = pdf_text(pdf);
    // The expected texts are taken from the document's own data, so the check holds in each
    // language and shows that heading, criteria, labels and start number reach the page.
    for (const std::string& expected :
         {document.data["heading"].get<std::string>(), std::string("Anna Muster"),
          document.data["criteria"][0]["ideas"][1].get<std::string>(),
          document.data["labels"]["final"].get<std::string>(), std::string("11")}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
  }
}

}  // namespace judge_sheets_print_test
}  // namespace corvano::typeset
