/*
 * Checks how a programme definition held as JSON text is read: its kind, movements, titles, name
 * codes and decimal values, along with the sorting of withdrawal reasons. The helpers wrap a
 * definition text in a ProgrammeDef, parse it and flatten the outcome into short strings, so that
 * a test compares whole lists at once. Parsing errors arrive as base::Failure, whose message
 * carries the programme name.
 */
#include "corvano/show/master_programme.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show {
namespace {

// The 200 given here is the max_points that the first test expects back.
ProgrammeDef programme(std::string name, std::string definition) {
  return ProgrammeDef{7, std::move(name), Decimal(200), std::move(definition), std::nullopt};
}

// Returns the message of the base::Failure thrown by the parse, or an empty string when nothing is
// thrown, so a definition that parses against expectation fails the comparison.
std::string failure_of(const ProgrammeDef& def) {
  try {
    (void)master_programme_from_json(def);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

// "number:coefficient:side" per movement.
std::vector<std::string> movements(const std::string& definition) {
  std::vector<std::string> out;
  for (const auto& m : master_programme_from_json(programme("P", definition)).movements) {
    // A movement on neither side prints a dash, as in "7:2:-" for number 7 with coefficient 2.
    const char* side = m.side == MovementSide::A ? "A" : m.side == MovementSide::B ? "B" : "-";
    out.push_back(m.number + ":" + m.coefficient.to_string() + ":" + side);
  }
  return out;
}

using Texts = std::vector<std::string>;

TEST(MasterProgramme, KindsAreTrueOnlyAsBooleans) {
  // Only a JSON true sets a kind. The text "true" and the number 1 are ignored, so the last row
  // falls through to Children; with both flags true, Kuer wins.
  const std::pair<const char*, ProgrammeKind> cases[] = {
      {R"({"tabellen": []})", ProgrammeKind::Standard},
      {R"({"kuer": true, "children": true, "tabellen": []})", ProgrammeKind::Kuer},
      {R"({"kuer": "true", "tabellen": []})", ProgrammeKind::Standard},
      {R"({"kuer": 1, "children": true, "tabellen": []})", ProgrammeKind::Children},
  };
  for (const auto& [text, kind] : cases) {
    const ParsedProgramme parsed = master_programme_from_json(programme("P", text));
    EXPECT_EQ(parsed.kind, kind) << text;
    EXPECT_EQ(parsed.name, "P");
    EXPECT_EQ(parsed.max_points, Decimal(200));
    // An empty tabellen array is accepted and gives no movements, while an object in its place
    // fails in the next test.
    EXPECT_TRUE(parsed.movements.empty());
    EXPECT_FALSE(parsed.tdj_parts);
  }
}

TEST(MasterProgramme, FailuresNameTheProgramme) {
  // Broken JSON passes on the parser's own message with its position. Valid JSON without a
  // tabellen array reports "no tables", whether tabellen is an object or the root is an array.
  EXPECT_EQ(failure_of(programme("L4", "{")),
            "programme L4: EOF while parsing an object at line 1 column 1");
  EXPECT_EQ(failure_of(programme("L4", R"({"tabellen": {}})")), "programme L4: no tables");
  EXPECT_EQ(failure_of(programme("L4", "[1]")), "programme L4: no tables");
}

TEST(MasterProgramme, NumbersAndCoefficients) {
  // A coefficient that is zero, empty, unreadable or absent counts as 1, and the comma in "2,5" is
  // a decimal point. A null or absent nummer leaves the number empty. Even the bare 5, which is no
  // object, yields a movement, so eight felder entries give eight movements.
  EXPECT_EQ(movements(R"({"tabellen": [{"felder": [
      {"nummer": 7, "koeffizient": 2}, {"nummer": "7a", "koeffizient": "2,5"},
      {"nummer": null, "koeffizient": 0}, {"nummer": 12.5, "koeffizient": "0.0"},
      {"koeffizient": ""}, {"nummer": 3, "koeffizient": "x"}, {"nummer": 4}, 5]}]})"),
            (Texts{"7:2:-", "7a:2.5:-", ":1:-", "12.5:1:-", ":1:-", "3:1:-", "4:1:-", ":1:-"}));
}

TEST(MasterProgramme, UnmarkedTablesAreSkippedByTheirExactLayout) {
  // Layouts match with their case, so "Strafpunkte" is kept. A felder value that is no array adds
  // nothing. The title Gesamteindruck does not exclude a table here, though read_programme_tables
  // leaves such a table out.
  EXPECT_EQ(movements(R"({"tabellen": [
      {"layout": "lektionen_ohne_noten", "felder": [{"nummer": 1}]},
      {"layout": "strafpunkte", "felder": [{"nummer": 2}]},
      {"layout": "Strafpunkte", "felder": [{"nummer": 3}]},
      {"felder": {"nummer": 4}},
      {"titel_de": "Gesamteindruck", "felder": [{"nummer": 5}]}]})"),
            (Texts{"3:1:-", "5:1:-"}));
}

TEST(MasterProgramme, SidesOfFreestyleAndChildrensTests) {
  // With kuer the side comes from the table title. "(A)" takes precedence over "(B)" wherever it
  // stands, and a title that is not text gives no side, even if the movement has its own teilnote.
  EXPECT_EQ(movements(R"j({"kuer": true, "tabellen": [
      {"titel_de": "Teil (B) und (A)", "felder": [{"nummer": 1}]},
      {"titel_de": "Teil (B)", "felder": [{"nummer": 2}]},
      {"titel_de": 5, "felder": [{"nummer": 3, "teilnote": "A"}]}]})j"),
            (Texts{"1:1:A", "2:1:B", "3:1:-"}));
  // With children the table's teilnote beats the movement's, and an empty one lets the movement's
  // count. Only an exact match is a side, so "a" and "AB" give none.
  EXPECT_EQ(movements(R"({"children": true, "tabellen": [
      {"teilnote": "B", "felder": [{"nummer": 1, "teilnote": "A"}]},
      {"teilnote": "", "felder": [{"nummer": 2, "teilnote": "A"}, {"nummer": 3, "teilnote": "a"},
                                  {"nummer": 4, "teilnote": "AB"}, {"nummer": 5}]}]})"),
            (Texts{"1:1:B", "2:1:A", "3:1:-", "4:1:-", "5:1:-"}));
}

TEST(MasterProgramme, TitlesFallBackToGerman) {
  const ProgrammeDef def =
      programme("P", R"({"titel_de": " Prüfung ", "titel_fr": "Épreuve", "titel_it": "  "})");
  // The German title comes back trimmed, and a title of blanks only counts as missing. The
  // fallback runs one way: a lone titel_fr gives an empty title for "de".
  EXPECT_EQ(programme_title(def, "fr"), "Épreuve");
  EXPECT_EQ(programme_title(def, "it"), "Prüfung");
  EXPECT_EQ(programme_title(programme("P", R"({"titel_de": "D"})"), "it"), "D");
  EXPECT_EQ(programme_title(programme("P", R"({"titel_fr": "F"})"), "de"), "");
  EXPECT_EQ(programme_title(programme("P", "not json"), "de"), "");
}

TEST(MasterProgramme, ProgrammeCodes) {
  // The name alone decides here, and it must match exactly: another case or a trailing blank gives
  // no codes.
  const std::pair<const char*, std::optional<std::pair<std::string, std::string>>> youth[] = {
      {"TdJ Fuerz", std::pair<std::string, std::string>{"2", "3"}},
      {"TdJ EinRei", std::pair<std::string, std::string>{"6", "3"}},
      {"TdJ Einste", std::pair<std::string, std::string>{"15", "17"}},
      {"TdJ DresPr", std::pair<std::string, std::string>{"21", "24"}},
      {"TdJ fuerz", std::nullopt},
      {"TdJ Fuerz ", std::nullopt},
  };
  for (const auto& [name, codes] : youth) {
    EXPECT_EQ(tdj_programme_codes(programme(name, "{}")), codes) << name;
  }
  // Capital JP has to lead the name, and more may follow, as in "JP12".
  const std::pair<const char*, bool> jp[] = {
      {"J", false}, {"JP", true}, {"JP12", true}, {"jp12", false}, {"", false}};
  for (const auto& [name, is_jp] : jp) {
    EXPECT_EQ(programme_code_is_jp(programme(name, "{}")), is_jp) << name;
  }
  // These names must match in full, so "AChoix2" is refused where a prefix test would take it.
  const std::pair<const char*, bool> chosen[] = {
      {"AChoix", true}, {"AlaCarte", true}, {"achoix", false}, {"AChoix2", false}};
  for (const auto& [name, is_chosen] : chosen) {
    EXPECT_EQ(programme_chosen_by_rider(programme(name, "{}")), is_chosen) << name;
  }
}

TEST(MasterProgramme, WithdrawalReasonKinds) {
  // The deciding word may stand anywhere in the name and in any case, including the umlaut in
  // "ZURÜCKGEZOGEN". Withdrawn goes before Retired when a name holds both words.
  const std::pair<const char*, ReasonKind> cases[] = {
      {"hat verzichtet (Pferd lahm)", ReasonKind::Withdrawn},
      {"Zurückgezogen", ReasonKind::Withdrawn},
      {"AUFGEGEBEN", ReasonKind::Retired},
      {"ausgeschieden", ReasonKind::Eliminated},
      {"Eliminiert", ReasonKind::Eliminated},
      {"disqualifiziert", ReasonKind::Eliminated},
      {"aufgegeben, dann verzichtet", ReasonKind::Withdrawn},
      {"ZURÜCKGEZOGEN", ReasonKind::Withdrawn},
      {"abwesend", ReasonKind::Other},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(withdrawal_reason_kind(name), kind) << name;
}

TEST(MasterProgramme, MovementNumbersOfTheTables) {
  const auto tables = base::json::parse_json_value(R"([
      {"layout": "strafpunkte", "felder": [{"nummer": 1}]},
      {"titel_de": "  Gesamteindruck", "felder": [{"nummer": 2}]},
      {"titel_de": "Lektionen", "felder": [{"nummer": 12.5}, {"x": 1}, {"nummer": "4"}]},
      {"felder": 3}])");
  // Numbers are collected across the tables in order. The title Gesamteindruck is recognised
  // despite its leading blanks, and a movement without nummer adds nothing, not even an empty
  // string.
  EXPECT_EQ(read_programme_tables(tables), (Texts{"12.5", "4"}));
  EXPECT_EQ(read_programme_tables(nlohmann::json::object()), Texts{});
}

TEST(MasterProgramme, DecimalValues) {
  EXPECT_EQ(json_decimal_value(nlohmann::json(2)), Decimal(2));
  // Blanks are trimmed and the comma is the decimal point: " 2,5 " becomes the digits 25 with one
  // decimal place.
  EXPECT_EQ(json_decimal_value(nlohmann::json(" 2,5 ")), Decimal::from_parts(false, 25, 1));
  EXPECT_EQ(json_decimal_value(nlohmann::json("")), std::nullopt);
  EXPECT_EQ(json_decimal_value(nlohmann::json("zwei")), std::nullopt);
  EXPECT_EQ(json_decimal_value(nlohmann::json(true)), std::nullopt);
}

}  // namespace
}  // namespace corvano::show
