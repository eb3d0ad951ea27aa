// The control sheets, start cards and team start cards: their print data on
// small shows (sheets per phase and obstacle, allowed times, penalty
// catalogues, card rounds from scoring tables, card and team rows, the
// failures), and each template typeset with the pages it must give.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "corvano/base/failure.hpp"
#include "corvano/typeset/control_sheets_print.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/render.hpp"
#include "corvano/typeset/start_cards_print.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::typeset {
namespace cards_print_test {

using nlohmann::json;

// Runs the control sheet, start card and team card builders on small shows held in memory and
// compares the JSON they return with written-out values. The card fixtures build on each other:
// table_show gives a class with a scoring table, cards_show adds riders and a start list, and
// teams_show adds teams. The driving fixture stands apart and serves the control sheets. Tests
// that need a show build their own and change it freely, so they can run in any order. The last
// test typesets such documents and counts their pages.
base::Decimal decimal(std::string_view text) {
  return *base::parse_decimal_plain(text);
}

// Turns the outcome of a call into text that can be compared: the message of a base::Failure, or
// "no failure" when the call returns. Another type of exception passes through and fails the test.
std::string failure_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// Town, nationality and club are fixed here, and expected values further down, such as the address
// ending in Bern, depend on them. The licences are one comma-separated text.
show::Person person(std::uint64_t id, std::string first, std::string last, std::string licences) {
  return show::Person{.id = id,
                      .first_name = std::move(first),
                      .last_name = std::move(last),
                      .town = "Bern",
                      .nationality = "SUI",
                      .club = "RC Bern",
                      .licences = std::move(licences),
                      .youth = ""};
}

// Sets the three ids and leaves the rest at its defaults, so the entry has no start number, horse
// record or team until a test adds them, and it counts as starting.
show::Entry entry(std::uint64_t id, std::uint64_t rider, std::uint64_t published) {
  show::Entry e;
  e.id = id;
  e.rider = rider;
  e.published = published;
  return e;
}

// A driving class "5" (published 100, licences F2 and FB admitted) with a
// marathon, a cones, a derby and a dressage phase, and a riding class "6"
// with a cones phase; three entries start in every phase: 2 (no number,
// licence F2), 1 (number 7, licences FB and F1, turnout 2, width 140), 3
// (number 9, not starting).
show::ShowState driving_show() {
  show::ShowState state;
  show::PublishedClass driving;
  driving.id = 100;
  driving.number = "5";
  driving.discipline = "CA";
  driving.category_text = "M";
  driving.record = json{{"fahren_lizenzen", {"F2", "FB"}}};
  state.published_classes[100] = driving;
  // Copied after the driving class is filled, so it shares the category and the licence record.
  // Besides id and number, the discipline is what sets it apart.
  show::PublishedClass riding = driving;
  riding.id = 200;
  riding.number = "6";
  riding.discipline = "CS";
  state.published_classes[200] = riding;

  // The uneven spaces and the licences R and X are there for the parsing: the sheet for this rider
  // must show just "FB,F1".
  state.persons[7] = person(7, "Anna", "Muster", "R, FB , X,F1");
  state.persons[8] = person(8, "Beat", "Keller", "F2");
  state.entries[1] = entry(1, 7, 100);
  // The turnout is text here and a fraction for entry 2, and the width is positive here and
  // negative there, so the fixture holds both values that print and values that must come out
  // empty.
  state.entries[1].record = json{{"fahren_gespann", "2"}, {"wagenbreite", 140}};
  state.entries[2] = entry(2, 8, 100);
  state.entries[2].record = json{{"fahren_gespann", 1.5}, {"wagenbreite", -3}};
  // Rider 9 has no person record. The status set below keeps this entry off the sheets until a
  // test enters it.
  state.entries[3] = entry(3, 9, 100);
  state.entries[3].status = show::EntryStatus::NotStarting;
  // The start order is 2, 1, 3, so a sheet list sorted by entry id would not match the expected
  // one.
  const std::vector<show::Start> starts = {
      {.entry = 2, .order = 1, .start_number = std::nullopt, .team_order = std::nullopt},
      {.entry = 1, .order = 2, .start_number = 7, .team_order = std::nullopt},
      {.entry = 3, .order = 3, .start_number = 9, .team_order = std::nullopt}};

  // Stores a class under its own id. The id is copied and not moved, because it is needed again as
  // the map key.
  const auto add = [&](std::string id, std::uint64_t published, std::string number) {
    show::Class cls;
    cls.id = id;
    cls.published = published;
    cls.number = std::move(number);
    cls.start_numbers_assigned = true;
    state.classes[id] = cls;
  };
  // The two parent classes must exist before the phases are added, since the loop below reads the
  // parent's number.
  add("100", 100, "5");
  add("200", 200, "6");
  const std::pair<std::string, show::PhaseKind> phases[] = {{"100-ge", show::PhaseKind::Marathon},
                                                            {"100-hi", show::PhaseKind::Cones},
                                                            {"100-de", show::PhaseKind::Derby},
                                                            {"100-dr", show::PhaseKind::Dressage},
                                                            {"200-hi", show::PhaseKind::Cones}};
  for (const auto& [id, kind] : phases) {
    // The first three characters name the parent, and the rest is appended to its number: "100-ge"
    // has parent "100" and becomes class number "5-ge".
    const std::string parent = id.substr(0, 3);
    add(id, parent == "100" ? 100 : 200, state.classes[parent].number + id.substr(3));
    state.classes[id].phase = show::Phase{parent, kind};
    // The phases share one start list. The parent classes get none.
    state.start_lists[id] = starts;
  }
  return state;
}

// Reads one field from each sheet in print order. The values are dumped as JSON, so a number
// compares as 1 and a text keeps its quotes. The key must be present, as the sheets are read
// through const references.
std::vector<std::string> sheet_values(const json& data, std::string_view key) {
  std::vector<std::string> values;
  for (const json& sheet : data["sheets"]) values.push_back(sheet[key].dump());
  return values;
}

// Three obstacles and two starters give six sheets, grouped by obstacle and in start order within
// each. Entry 3 does not start and has none.
TEST(ControlSheets, MarathonSheetsGoObstacleByObstacle) {
  show::ShowState state = driving_show();
  state.classes["100-ge"].options.driving = show::DrivingSettings{};
  state.classes["100-ge"].options.driving->obstacles = 3;
  const PrintDocument document =
      build_control_sheets_print(state, "100-ge", Language::French, "10.03.2026 10:30");
  EXPECT_EQ(document.template_number, 13);
  EXPECT_EQ(document.title, "Feuilles de contrôle 5-ge " +
                                discipline_name(show::PhaseKind::Marathon, Language::French));
  const json& data = document.data;
  EXPECT_EQ(data["kind"], "marathon");
  EXPECT_EQ(sheet_values(data, "obstacle"),
            (std::vector<std::string>{"1", "1", "2", "2", "3", "3"}));
  EXPECT_EQ(sheet_values(data, "name"),
            (std::vector<std::string>{"\"Beat Keller\"", "\"Anna Muster\"", "\"Beat Keller\"",
                                      "\"Anna Muster\"", "\"Beat Keller\"", "\"Anna Muster\""}));
  EXPECT_EQ(data["sheets"][0]["rounds"], json::array());
  ASSERT_EQ(data["catalogue"].size(), 20u);
  EXPECT_EQ(data["catalogue"][6], json({{"text",
                                         "Le fait de ne pas passer les fanions rouges et "
                                         "blancs à l’entrée d’un obstacle"},
                                        {"penalty", "Élimination"}}));
  EXPECT_EQ(data["info"],
            "Dans l’épreuve partielle B, les points de pénalité suivants sont attribués :");
  EXPECT_EQ(data["labels"]["obstacle"], "Obstacle n°");
  // The heading stands at the top level of the data and not among the labels.
  EXPECT_FALSE(data["labels"].contains("title"));
  EXPECT_EQ(data["title"], document.title);
  // Without settings a marathon has five obstacles.
  state.classes["100-ge"].options.driving.reset();
  // Five obstacles for two starters make ten sheets.
  EXPECT_EQ(build_control_sheets_print(state, "100-ge", Language::French, "").data["sheets"].size(),
            10u);
}

TEST(ControlSheets, ConesRoundsWithAllowedTimes) {
  show::ShowState state = driving_show();
  show::DrivingSettings settings;
  settings.rounds = 3;
  // Allowed times are keyed by round and licence, the bonus by turnout. Entry 1 drives turnout 2
  // with licence FB, so round one gives 150 + 2.50 = 152.5 and round two gives 148.50 + 2.50 =
  // 151, printed without trailing zeros.
  settings.allowed = {{"1:FB", decimal("150")}, {"2:FB", decimal("148.50")}};
  settings.bonus = {{"2", decimal("2.50")}};
  state.classes["100-hi"].options.driving = settings;
  const json data = build_control_sheets_print(state, "100-hi", Language::German, "").data;
  EXPECT_EQ(data["kind"], "cones");
  EXPECT_EQ(data["catalogue"], json::array());
  ASSERT_EQ(data["sheets"].size(), 2u);
  // Entry 1 has the second sheet because it is second in the start order.
  const json& first = data["sheets"][1];
  // F1 is printed although the class does not admit it, so this text shows the driving licences
  // the rider holds and not those that match the class.
  EXPECT_EQ(first["carriage"], "7 / FB,F1");
  EXPECT_EQ(first["class"], "5: M / Gespann 2");
  EXPECT_EQ(first["width"], "140");
  // Cones sheets carry the key with a null value, so the template can read it for each kind of
  // sheet.
  EXPECT_EQ(first["obstacle"], nullptr);
  // Three rounds, more than a cones phase has, print as the two it counts
  // (a third once printed as a second "2. Umgang").
  EXPECT_EQ(first["rounds"], json::parse(R"([{"label": "1. Umgang", "allowed": "152.5"},
                                             {"label": "2. Umgang", "allowed": "151"}])"));
  // No start number; a fractional turnout and a negative width print empty;
  // F2 is admitted but has no allowed time.
  const json& second = data["sheets"][0];
  EXPECT_EQ(second["carriage"], " / F2");
  EXPECT_EQ(second["class"], "5: M / Gespann ");
  EXPECT_EQ(second["width"], "");
  EXPECT_EQ(second["rounds"][0]["allowed"], "");
  EXPECT_EQ(data["labels"]["title_cones"], "Kegelfahren – Kontrollblatt");
  // A rider outside the show's persons is admitted under no licence.
  state.entries[3].status = show::EntryStatus::Entered;
  // With entry 3 now entered there is a third sheet. Its rider has no person record, so a number
  // stands where the name would be and the licence part stays empty.
  const json third =
      build_control_sheets_print(state, "100-hi", Language::French, "").data["sheets"][2];
  EXPECT_EQ(third["carriage"], "9 / ");
  EXPECT_EQ(third["name"], "9");
  EXPECT_EQ(third["rounds"][0], json({{"label", "1re manche"}, {"allowed", ""}}));
}

// In Italian the long rule texts stay German, while labels, short words and penalty words go
// through the translator. The expected values call that same translator, so a change of its
// wording does not break this test.
TEST(ControlSheets, DerbyInItalianKeepsTheGermanRules) {
  const show::ShowState state = driving_show();
  const json data = build_control_sheets_print(state, "100-de", Language::Italian, "").data;
  EXPECT_EQ(data["kind"], "derby");
  // A derby has a single round, which prints without a label, and without settings its allowed
  // time is empty.
  EXPECT_EQ(data["sheets"][0]["rounds"], json::parse(R"([{"label": "", "allowed": ""}])"));
  ASSERT_EQ(data["catalogue"].size(), 17u);
  EXPECT_EQ(data["catalogue"][0]["text"], "Abwerfen eines Balles oder eines fallenden Elementes");
  // A penalty is text and not a number, which lets it hold a sum like this one.
  EXPECT_EQ(data["catalogue"][2]["penalty"], "10 + 10");
  EXPECT_EQ(data["catalogue"][5]["penalty"], views::translate_to_italian("Élimination", ""));
  EXPECT_EQ(data["catalogue"][13]["penalty"],
            views::translate_to_italian("Disqualification du cheval, élimination du meneur", ""));
  EXPECT_EQ(data["info"],
            "In Teilprüfung D (Geländehindernis) werden den Konkurrenten folgende "
            "Strafsekunden vergeben:");
  EXPECT_TRUE(data["timing"].get<std::string>().starts_with("Zeitmessung an den Hindernissen"));
  EXPECT_EQ(data["labels"]["width"], views::translate_to_italian("Largeur de la voiture", ""));
  // The turnout comes from entry 1, second in the start order.
  EXPECT_EQ(data["sheets"][1]["class"].get<std::string>(),
            "5: M / " + std::string(views::translate_to_italian("Attelage", "")) + " 2");
  EXPECT_EQ(data["language"], "it");
}

TEST(ControlSheets, OtherClassesAndNoStarters) {
  show::ShowState state = driving_show();
  // Copied from the marathon phase, so that the empty start list is what makes this class fail.
  // The id is set again because the copy still carries that of its source.
  state.classes["100-none"] = state.classes["100-ge"];
  state.classes["100-none"].id = "100-none";
  state.start_lists["100-none"] = {};
  state.classes["100-zero"] = state.classes["100-none"];
  state.classes["100-zero"].id = "100-zero";
  state.classes["100-zero"].options.driving = show::DrivingSettings{};
  state.classes["100-zero"].options.driving->obstacles = 0;
  // This class needs starters, otherwise it would fail for having none before its obstacle count
  // mattered.
  state.start_lists["100-zero"] = state.start_lists["100-ge"];
  const std::string wrong =
      "Les feuilles de contrôle sont pour la maniabilité, le derby et le terrain.";
  struct Case {
    std::string class_id;
    Language language;
    std::string error;
  };
  // The refusals in turn: an id not in the show, a class that is no phase, a dressage phase, a
  // cones phase of a riding class, and a marathon without starters. The fourth is asked for in
  // German to check that the message follows the language.
  const Case cases[] = {
      {"9", Language::French, "unknown class 9"},
      {"100", Language::French, wrong},
      {"100-dr", Language::French, wrong},
      {"200-hi", Language::German, "Kontrollblätter gibt es für Kegelfahren, Derby und Gelände."},
      {"100-none", Language::French, "Personne au départ."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of([&] { build_control_sheets_print(state, c.class_id, c.language, ""); }),
              c.error)
        << c.class_id;
  }
  // A marathon of no obstacle (which no road now holds: a count read is
  // held at the fewest a marathon has) prints the one obstacle it counts.
  const json zero = build_control_sheets_print(state, "100-zero", Language::German, "").data;
  // Without this check an empty sheet list would pass the loop below without comparing anything.
  ASSERT_FALSE(zero["sheets"].empty());
  for (const json& sheet : zero["sheets"]) EXPECT_EQ(sheet["obstacle"], 1);
}

TEST(ControlSheets, PenaltyLines) {
  // The caller supplies the word for an elimination, and it appears in the lines as given. Numeric
  // penalties come out as text.
  const json german =
      control_sheet_penalty_lines(marathon_obstacle_penalties(), Language::German, "Elimination");
  EXPECT_EQ(german[0], json({{"text", "Fall eines abwerfbaren Elementes"}, {"penalty", "2"}}));
  EXPECT_EQ(german[6]["penalty"], "Elimination");
  // Only the derby's texts know the disqualification.
  EXPECT_EQ(
      control_sheet_penalty_lines(derby_obstacle_penalties(), Language::French, "E")[13]["penalty"],
      "dq");
  // The same derby line reads "dq" in the sheet lines above, while this function writes the
  // disqualification out in words.
  EXPECT_EQ(driving_penalty_texts(derby_obstacle_penalties(), Language::German, "E")[13]["penalty"],
            "Disqualifikation Pferd, Elimination Fahrer");
  // Obstacles count from one. A count of zero gives an empty list, so the single obstacle printed
  // for the zero marathon above is not this function's doing.
  EXPECT_EQ(obstacle_passes(3), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_TRUE(obstacle_passes(0).empty());
}

// --- Start cards -------------------------------------------------------------

// A jumping class "12" with the scoring table 1 of the code and definition.
show::ShowState table_show(std::string code, std::string definition) {
  show::ShowState state;
  show::PublishedClass published;
  published.id = 300;
  published.number = "12";
  published.discipline = "CS";
  published.category_text = "R105";
  published.scoring_text = "Barème A";
  state.published_classes[300] = published;
  show::Class cls;
  cls.id = "300";
  cls.published = 300;
  cls.number = "12";
  cls.name = "Prix du Lac";
  cls.date = "2026-03-10";
  cls.time_text = "09:00";
  // This number must match the key and the id of the scoring table stored below, as it is what
  // links the class to its definition.
  cls.scoring_table = 1;
  cls.start_numbers_assigned = true;
  state.classes["300"] = cls;
  state.scoring_tables[1] = show::ScoringTableDef{.id = 1,
                                                  .code = std::move(code),
                                                  .name = "table",
                                                  .name_fr = "table",
                                                  .name_it = "table",
                                                  .definition = std::move(definition)};
  return state;
}

// "label/obstacles | group | group", "*" after the obstacles of a jump-off,
// a group written "box + box = total" ("-" between the boxes of a minus
// group).
std::string rounds_text(const json& rounds) {
  // Flattens the rounds into one line so that a whole table can be compared as text. A jump-off
  // over 7 obstacles with boxes a and b and total c reads "label/7* | a + b = c", and rounds are
  // separated by semicolons.
  std::string out;
  for (const json& round : rounds) {
    if (!out.empty()) out += "; ";
    out += round["label"].get<std::string>() + "/" + std::to_string(round["obstacles"].get<int>());
    if (round["jump_off"].get<bool>()) out += "*";
    for (const json& group : round["groups"]) {
      out += " |";
      std::string boxes;
      for (const json& b : group["boxes"]) {
        // The first box gets a plain space after the bar. The later ones get the operator, which
        // is a minus when the group subtracts penalties from points.
        boxes += (boxes.empty()                ? " "
                  : group["minus"].get<bool>() ? " - "
                                               : " + ") +
                 b.get<std::string>();
      }
      out += boxes + " = " + group["total"].get<std::string>();
    }
  }
  return out;
}

// Writes one block of a scoring definition. The first three arguments are JSON list contents that
// already have their quotes and commas, and an empty one gives an empty list. Flags must begin
// with a comma, as they are appended inside the object.
std::string block(std::string defined, std::string time, std::string penalties,
                  std::string flags = "") {
  return R"({"definierte_felder": [)" + defined + R"(], "zeit": [)" + time +
         R"(], "strafpunkte": [)" + penalties + "]" + flags + "}";
}

TEST(StartCards, RoundsFromScoringTables) {
  // The field names tell the rounds apart: "initial" with 1 or 2 for the first and second round,
  // "stechen" with 1 or 2 for the jump-offs, each with a penalty field and a time field.
  const std::string p1 = R"("strafpunkte_initial_1")", t1 = R"("zeit_initial_1")";
  const std::string p2 = R"("strafpunkte_initial_2")", t2 = R"("zeit_initial_2")";
  const std::string ps1 = R"("strafpunkte_stechen_1")", ts1 = R"("zeit_stechen_1")";
  const std::string ps2 = R"("strafpunkte_stechen_2")", ts2 = R"("zeit_stechen_2")";
  // Joins the blocks into a full definition. As with the block flags, the extra text must bring
  // its own leading comma.
  const auto table = [](std::vector<std::string> blocks, std::string extra = "") {
    std::string text = R"({"bloecke": [)";
    for (std::size_t i = 0; i < blocks.size(); ++i) text += (i ? ", " : "") + blocks[i];
    return text + "]" + extra + "}";
  };
  // The text begins with the obstacle count "/14". Cases with another count cut these three
  // characters off with substr(3) and put their own in front, such as "/7*".
  const std::string plain_round =
      "/14 | Pén. obstacles + Pén. temps = Total pén. | Temps + Correction de temps = Temps total";
  struct Case {
    std::string name;
    std::string code;
    std::string definition;
    std::string expected;
  };
  // The definitions list the latest round first, and the expected text runs from the first round
  // on. A block that also sums fields of earlier rounds gets an opening box for them: a jump-off
  // summing both rounds starts with "Pén. 1re + 2e m.". A round without a penalty field moves its
  // penalties into the time group as seconds, unless the field is named as visible. The flag
  // "idealzeit" drops the time penalties, and "prog" turns the penalty group into points minus
  // penalties.
  const Case cases[] = {
      {"no definition", "A", "null",
       "Parcours" + plain_round +
           "; Barrage/7* | Pén. obstacles + Pén. temps = Total pén. | Temps + Correction de "
           "temps = Temps total"},
      {"two rounds", "A", table({block(p2 + "," + t2, t2, p2), block(p1 + "," + t1, t1, p1)}),
       "1re manche" + plain_round + "; 2e manche" + plain_round},
      {"carried rounds", "A",
       table({block(ps1 + "," + ts1, ts1, p1 + "," + p2 + "," + ps1),
              block(p2 + "," + t2, t2, p1 + "," + p2), block(p1 + "," + t1, t1, p1)}),
       "1re manche" + plain_round +
           "; 2e manche/14 | Pén. 1re m. + Pén. obstacles + Pén. temps = Total pén. | Temps + "
           "Correction de temps = Temps total; Barrage/7* | Pén. 1re + 2e m. + Pén. obstacles + "
           "Pén. temps = Total pén. | Temps + Correction de temps = Temps total"},
      {"time only", "A", table({block(t1, t1, "")}),
       "Parcours/14 | Temps + Pén. en secondes + Correction de temps = Temps total"},
      {"visible penalty field", "A",
       table({block(t1, t1, "")}, R"(, "sichtbare_felder": ["strafpunkte_initial_1"])"),
       "Parcours" + plain_round},
      {"carried time, ideal time", "A",
       table({block(ps1 + "," + ts1, t1 + "," + ts1, ps1, R"(, "idealzeit": true)"),
              block(p1 + "," + t1, t1, p1)}),
       "Parcours" + plain_round +
           "; Barrage/7* | Pén. obstacles = Total pén. | Temps parcours + Temps + Correction de "
           "temps = Temps total"},
      {"style", "STILPROG", table({block(p1 + "," + t1, t1, p1, R"(, "prog": true)")}),
       "Parcours/14 | Note de style - Pén. obstacles - Pén. temps = Total des points | Temps + "
       "Correction de temps = Temps total"},
      {"points", "PUNKTE", table({block(p1 + "," + t1, t1, p1, R"(, "prog": true)")}),
       "Parcours/14 | Points - Pén. temps = Total des points | Temps + Correction de temps = "
       "Temps total"},
      {"two phases", "2PHAC",
       table({block(p2 + "," + t2 + "," + ps1, t2 + "," + ts1, p2 + "," + ps1),
              block(p1 + "," + t1, t1, p1)}),
       "Phase 1" + plain_round + "; Phase 2/7" + plain_round.substr(3)},
      {"two jump-offs", "A",
       table({block(ps2 + "," + ts2, ts2, ps2), block(ps1 + "," + ts1, ts1, ps1),
              block(p1 + "," + t1, t1, p1)}),
       "Parcours" + plain_round + "; 1er barrage/7*" + plain_round.substr(3) + "; 2e barrage/7*" +
           plain_round.substr(3)},
      {"winning round", "A",
       table({block(ps1 + "," + ts1, ts1, ps1), block(p1 + "," + t1, t1, p1)},
             R"(, "siegerrunde": true)"),
       "Parcours" + plain_round + "; Round des gagnants/7*" + plain_round.substr(3)},
  };
  // The last argument is false for the cards of single riders. Without a definition they get one
  // round and a jump-off.
  for (const Case& c : cases) {
    const show::ShowState state = table_show(c.code, c.definition);
    EXPECT_EQ(
        rounds_text(build_card_rounds(state, state.classes.at("300"), Language::French, false)),
        c.expected)
        << c.name;
  }
  // German labels, and the team cards' second round and jump-off.
  const show::ShowState state = table_show("A", "");
  // An empty definition counts as none, like "null" above. With the last argument true the result
  // has a second round before the jump-off, which is the form the team cards ask for.
  EXPECT_EQ(
      rounds_text(build_card_rounds(state, state.classes.at("300"), Language::German, true)),
      "1. Umgang/14 | Hindernisfehler + Zeitfehler = Total Fehler | Zeit + Zeitkorrektur = "
      "Total Zeit; 2. Umgang/14 | Hindernisfehler + Zeitfehler = Total Fehler | Zeit + "
      "Zeitkorrektur = Total Zeit; Stechen/7* | Hindernisfehler + Zeitfehler = Total Fehler | "
      "Zeit + Zeitkorrektur = Total Zeit");
  // The first group holds the penalties and the second the time. The slot number follows that
  // order, and the team label names the matching team total.
  const json groups =
      build_card_rounds(state, state.classes.at("300"), Language::French, true)[0]["groups"];
  EXPECT_EQ(groups[0]["team"], "Pén. équipe");
  EXPECT_EQ(groups[0]["slot"], 0);
  EXPECT_EQ(groups[1]["team"], "Temps équipe");
  EXPECT_EQ(groups[1]["slot"], 1);
}

TEST(StartCards, CardOfAStarter) {
  show::ShowState state = table_show("A", "");
  state.persons[7] = person(7, "Anna", "Muster", "R");
  // The youth mark is printed in brackets after the name, giving "Anna Muster (J)".
  state.persons[7].youth = "J";
  show::Contact contact;
  contact.person = 7;
  contact.street = "Gasse 1";
  contact.postcode = "3000";
  contact.phone_mobile = "079";
  contact.phone_private = "031";
  contact.birth_date = "2010-04-23";
  state.contacts[7] = contact;
  show::Entry e = entry(1, 7, 300);
  e.horse = 5;
  e.stage = 2;
  e.hors_concours = true;
  e.winning_points.rider = decimal("12.50");
  e.winning_points.pair = decimal("3.00");
  // The record mixes good and unusable values: the spaces around "braun" are trimmed, the number 4
  // is left out of the pedigree, and the empty "pferd_besitzer" leaves "Stall Ost" as the owner.
  e.horses_on_entry = {json{{"pferdename", "Nora"},
                            {"pferd_signalement", " braun "},
                            {"vater_name", "Nemo"},
                            {"vater_der_mutter_name", 4},
                            {"pferd_besitzer", ""},
                            {"pferd_mitbesitzer", "Stall Ost"}}};
  state.entries[1] = e;
  // The whole object is compared, so a key added to the card must be added here too. The three
  // winning points stand in the order rider, horse, pair: 12.50 prints as "12.5", the unset one as
  // "0" and 3.00 as "3".
  const json card = build_start_card(state, {.start_number = 4, .entry = 1, .time = "09:12"});
  EXPECT_EQ(card, json::parse(R"x({"number": 4, "time": "09:12", "rider": "Anna Muster (J)",
      "born": "23.04.2010", "licence": "7", "club": "RC Bern", "address": "Gasse 1, 3000 Bern",
      "phone": "079 · 031", "horse": "Nora", "passport": "", "signalement": "braun",
      "pedigree": "Nemo", "owner": "Stall Ost", "level": "2", "hc": true,
      "gwp": ["12.5", "0", "3"]})x"));
  // A short birth date, no street or postcode: the town alone.
  state.contacts[7].birth_date = "2010-4-3";
  state.contacts[7].street = "";
  state.contacts[7].postcode = "";
  // Horse 12 prints its number as the passport, while horse 5 above left it empty.
  state.entries[1].horse = 12;
  const json other =
      build_start_card(state, {.start_number = std::nullopt, .entry = 1, .time = std::nullopt});
  EXPECT_EQ(other["born"], "");
  EXPECT_EQ(other["address"], "Bern");
  EXPECT_EQ(other["passport"], "12");
  // A missing number or time is null on this card. The team card uses an empty text for a missing
  // start number instead.
  EXPECT_EQ(other["number"], nullptr);
  EXPECT_EQ(other["time"], nullptr);
}

TEST(StartCards, HorseNameOfTheRegisteredHorseWhenTheRecordHasNone) {
  show::ShowState state = table_show("A", "");
  state.persons[7] = person(7, "Anna", "Muster", "R");
  show::Horse nora;
  nora.id = 12;
  nora.name = "NORA";
  // The registered name is in capitals, so the expected values show which of the two sources was
  // used.
  state.horses[12] = nora;
  // A null, absent or non-text name in the record falls back to the registered horse. An empty
  // text is taken as it stands, so the last case prints no name at all.
  const struct {
    json record;
    std::string horse;
  } cases[] = {
      {json{{"pferdename", nullptr}}, "NORA"}, {json{{"pferd_id", 12}}, "NORA"},
      {json{{"pferdename", 4}}, "NORA"},       {json{{"pferdename", "Nora II"}}, "Nora II"},
      {json{{"pferdename", ""}}, ""},
  };
  for (const auto& c : cases) {
    show::Entry e = entry(1, 7, 300);
    e.horse = 12;
    e.horses_on_entry = {c.record};
    state.entries[1] = e;
    const json card = build_start_card(state, {.start_number = 4, .entry = 1, .time = {}});
    EXPECT_EQ(card["horse"], c.horse) << c.record.dump();
  }
}

// Class "12" with entries 1 to 3 of riders 7 to 9, entry 2 not starting.
show::ShowState cards_show() {
  show::ShowState state = table_show("A", "");
  // Entry i belongs to rider 6 + i, whose last name is "No" and i, so entry 3 is rider 9, "Rider
  // No3".
  for (std::uint64_t i = 1; i <= 3; ++i) {
    state.persons[6 + i] = person(6 + i, "Rider", "No" + std::to_string(i), "R");
    state.entries[i] = entry(i, 6 + i, 300);
  }
  state.entries[2].status = show::EntryStatus::NotStarting;
  // The start order runs against the entry ids, so the expected numbers 30 and then 10 prove that
  // the cards follow the start list.
  state.start_lists["300"] = {
      {.entry = 3, .order = 1, .start_number = 30, .team_order = std::nullopt},
      {.entry = 2, .order = 2, .start_number = 20, .team_order = std::nullopt},
      {.entry = 1, .order = 3, .start_number = 10, .team_order = std::nullopt}};
  return state;
}

TEST(StartCards, PrintOfAClassOrOneEntry) {
  const show::ShowState state = cards_show();
  // Empty options mean the whole class on A4 paper.
  const PrintDocument all = build_start_cards_print(state, "300", {}, Language::French, "p");
  EXPECT_EQ(all.template_number, 8);
  EXPECT_EQ(all.title, "Cartes de départ 12");
  // Entry 2 is in the start list but does not start, so two of the three entries have a card.
  ASSERT_EQ(all.data["cards"].size(), 2u);
  EXPECT_EQ(all.data["cards"][0]["number"], 30);
  EXPECT_EQ(all.data["cards"][1]["number"], 10);
  EXPECT_EQ(all.data["paper"], "a4");
  EXPECT_EQ(all.data["class"], json::parse(R"({"number": "12", "name": "Prix du Lac",
      "category": "R105", "scoring": "Barème A", "date": "mardi 10 mars", "time": "09:00"})"));
  EXPECT_EQ(all.data["labels"]["points_short"], "SoP");
  EXPECT_EQ(all.data["labels"]["team_total"], "Total de l’équipe");
  EXPECT_EQ(all.data["labels"]["pedigree"], "Origines");
  // One round and the jump-off, as the class has no scoring definition.
  EXPECT_EQ(all.data["rounds"].size(), 2u);

  // A card for one entry puts the rider's name into the title and uses the singular word.
  const PrintDocument one =
      build_start_cards_print(state, "300", {.entry = 1, .paper_a5 = true}, Language::German, "p");
  EXPECT_EQ(one.title, "Startkarte 12 – Rider No1");
  EXPECT_EQ(one.data["paper"], "a5");
  EXPECT_EQ(one.data["cards"].size(), 1u);
  // Asking for an entry that does not start is a failure and not an empty print, even though the
  // entry is in the start list.
  EXPECT_EQ(failure_of([&] { build_start_cards_print(state, "300", {.entry = 2}, {}, ""); }),
            "entry 2 does not start in class 12");
  EXPECT_EQ(failure_of([&] { build_start_cards_print(state, "x", {}, {}, ""); }),
            "unknown class x");
}

// --- Team start cards ----------------------------------------------------------

// Class "12" with the teams A, X (not in the show) and B; riders 1 and 3 in
// team A, rider 2 in team B; published team size 4.
show::ShowState teams_show() {
  show::ShowState state = cards_show();
  state.published_classes[300].team_size = 4;
  // X stands between the two known teams on purpose: it gets no card, yet it must still take up a
  // place in the order.
  state.classes["300"].teams = {"A", "X", "B"};
  state.teams["A"] = show::Team{.id = "A", .published = 300, .name = "Bern", .start_number = {}};
  state.teams["B"] = show::Team{.id = "B", .published = 300, .name = "Genf", .start_number = {}};
  state.entries[1].team = "A";
  state.entries[3].team = "A";
  state.entries[2].team = "B";
  // A surname with a space checks that the short name takes its last word. The empty town below
  // checks that the comma goes with it.
  state.persons[8].last_name = "van Berg";
  state.persons[8].town = "";
  // The first start in the list is that of entry 3, which now prints an empty number on the card
  // of team A.
  state.start_lists["300"][0].start_number.reset();
  return state;
}

TEST(TeamCards, TeamsInListOrderWithTheirRiders) {
  const show::ShowState state = teams_show();
  const PrintDocument document =
      build_team_start_cards_print(state, "300", {}, Language::French, "p");
  EXPECT_EQ(document.template_number, 12);
  EXPECT_EQ(document.title, "Cartes de départ des équipes 12");
  const json& teams = document.data["teams"];
  // Three teams are listed but X has no card. The order values 1 and 3 keep the gap it leaves.
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0]["order"], 1);
  EXPECT_EQ(teams[0]["name"], "Bern");
  EXPECT_EQ(teams[1]["order"], 3);
  ASSERT_EQ(teams[0]["riders"].size(), 2u);
  // Rider No3 comes before No1 since the riders follow the start order. The entry has no horse, so
  // name, description and passport are empty texts, and the unset winning points print as "0".
  EXPECT_EQ(teams[0]["riders"][0], json::parse(R"({"number": "", "short": "No3",
      "horse": "", "signalement": "", "passport": "", "rider": "Rider No3, Bern",
      "licence": "9", "level": "", "gwp_rider": "0", "gwp_horse": "0", "gwp_pair": "0",
      "not_starting": false})"));
  const json& berg = teams[1]["riders"][0];
  EXPECT_EQ(berg["short"], "Berg");
  EXPECT_EQ(berg["rider"], "Rider van Berg");
  // Unlike the single cards, a team card keeps the row of a rider who does not start and flags it.
  EXPECT_EQ(berg["not_starting"], true);
  // Follows from the published team size of four.
  EXPECT_EQ(document.data["dropped"], true);
  EXPECT_EQ(document.data["class_number"], "12");
  EXPECT_EQ(document.data["class_name"], "Prix du Lac");
  // Two rounds and a jump-off, one more than the single cards have for the same class.
  EXPECT_EQ(document.data["rounds"].size(), 3u);
  EXPECT_EQ(document.data["labels"]["level"], "Niv.");
  EXPECT_EQ(document.data["labels"]["dropped"], "Biffé");

  const PrintDocument third = build_team_start_cards_print(
      state, "300", {.team = "B", .paper_a5 = true}, Language::German, "p");
  EXPECT_EQ(third.title, "Equipen-Startkarte 12 – Genf");
  EXPECT_EQ(third.data["teams"].size(), 1u);
  // Printed alone, the team still has its place in the class and not place one.
  EXPECT_EQ(third.data["teams"][0]["order"], 3);
  EXPECT_EQ(third.data["paper"], "a5");
  // A team of the list that the show lacks: no card, the plural title.
  EXPECT_EQ(build_team_start_cards_print(state, "300", {.team = "X"}, Language::French, "p").title,
            "Cartes de départ des équipes 12");
}

TEST(TeamCards, FailuresAndClassesWithoutStartList) {
  show::ShowState state = teams_show();
  // C is missing from the class's own list and fails, whereas X, which is listed but not in the
  // show, still gives a print.
  EXPECT_EQ(failure_of([&] { build_team_start_cards_print(state, "300", {.team = "C"}, {}, ""); }),
            "team C is not in class 12");
  EXPECT_EQ(failure_of([&] { build_team_start_cards_print(state, "9", {}, {}, ""); }),
            "unknown class 9");
  // Without a start list the teams keep their cards and the rider lists are empty; it is not a
  // failure.
  state.start_lists.clear();
  state.published_classes[300].team_size = 3;
  const json data = build_team_start_cards_print(state, "300", {}, Language::French, "").data;
  EXPECT_EQ(data["teams"][0]["riders"], json::array());
  EXPECT_EQ(data["dropped"], false);
  // This comes last because every later print of the class fails once it has no teams.
  state.classes["300"].teams.clear();
  EXPECT_EQ(
      failure_of([&] { build_team_start_cards_print(state, "300", {}, Language::German, ""); }),
      "Das ist keine Mannschaftsprüfung.");
  EXPECT_EQ(
      failure_of([&] { build_team_start_cards_print(state, "300", {}, Language::French, ""); }),
      "Ce n’est pas une épreuve par équipes.");
}

// --- Typesetting -------------------------------------------------------------

TEST(CardsRender, PagesOfEachDocument) {
  show::ShowState state = driving_show();
  // With three obstacles for two starters the marathon has six sheets, each on a page of its own.
  state.classes["100-ge"].options.driving = show::DrivingSettings{};
  state.classes["100-ge"].options.driving->obstacles = 3;
  state.classes["100-hi"].options.driving = show::DrivingSettings{};
  state.classes["100-hi"].options.driving->rounds = 2;
  struct Case {
    std::string name;
    PrintDocument document;
    std::uint32_t pages;
  };
  const show::ShowState cards = cards_show();
  show::ShowState three = cards;
  // With entry 2 entered there are three cards. They fill two A4 pages, or three pages on A5.
  three.entries[2].status = show::EntryStatus::Entered;
  // Show texts reach the templates as data: markup in a name is printed.
  three.persons[7].first_name = "#panic(\"markup\") *bold* $x$ <label> @ref";
  const show::ShowState teams = teams_show();
  // The documents are built while this array is filled, so the shows must be complete before it.
  // The two teams take a page each on both papers, and the two derby sheets take four pages.
  const Case cases[] = {
      {"marathon", build_control_sheets_print(state, "100-ge", Language::French, "p"), 6},
      {"cones", build_control_sheets_print(state, "100-hi", Language::German, "p"), 2},
      {"derby", build_control_sheets_print(state, "100-de", Language::Italian, "p"), 4},
      {"cards a4", build_start_cards_print(three, "300", {}, Language::French, "p"), 2},
      {"cards a5",
       build_start_cards_print(three, "300", {.entry = std::nullopt, .paper_a5 = true},
                               Language::German, "p"),
       3},
      {"teams a4", build_team_start_cards_print(teams, "300", {}, Language::French, "p"), 2},
      {"teams a5",
       build_team_start_cards_print(teams, "300", {.team = std::nullopt, .paper_a5 = true},
                                    Language::Italian, "p"),
       2},
  };
  for (const Case& c : cases) {
    // Each document carries the number of its template, so this also checks that the number and
    // the data belong together.
    const RenderedPdf pdf = render_pdf(c.document.template_number, c.document.data);
    // A PDF file begins with this signature. The page count below then catches a layout that runs
    // over or loses a sheet.
    EXPECT_TRUE(pdf.bytes.starts_with("%PDF-")) << c.name;
    EXPECT_EQ(pdf.pages, c.pages) << c.name;
    // CORVANO_KEEP_PRINTS names a folder to keep the PDFs in for a look.
    if (const char* keep = std::getenv("CORVANO_KEEP_PRINTS")) {
      // The folder must already exist, as the stream does not create it. Binary mode keeps the
      // bytes from being changed by newline conversion.
      std::ofstream(std::filesystem::path(keep) / (c.name + ".pdf"), std::ios::binary) << pdf.bytes;
    }
  }
}

}  // namespace cards_print_test
}  // namespace corvano::typeset
