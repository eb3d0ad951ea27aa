/*
 * Checks how a stored field definition and a table code become a JumpingTable.
 * default_field_definition first picks the built-in or the stored text, parse_json_lenient reads
 * it and repairs trailing commas, and parse_field_definition returns either the table or a
 * TableDefinitionError. The tests follow that path: choice of text, repair, missing keys, then the
 * kinds taken from the code. Stored texts are written by hand or made by the fixture's
 * definition(), and error_of() unwraps the cases that must fail.
 */
#include "corvano/scoring/jumping_table.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "jumping_fixture.hpp"

namespace corvano::scoring {
namespace {

using testing::definition;
using testing::round_block;
using Kind = TableDefinitionError::Kind;
using Texts = std::vector<std::string>;

JumpingBlock block(Texts defined, Texts zeit, Texts strafpunkte, bool prog = false,
                   bool idealzeit = false) {
  return {std::move(defined), std::move(zeit), std::move(strafpunkte), prog, idealzeit};
}

// The order of the names matters, since the blocks are compared as lists: here the time stands
// before the penalties, while round_block() puts the penalties first.
const JumpingBlock kSingleRound = block({"zeit_initial_1", "strafpunkte_initial_1"},
                                        {"zeit_initial_1"}, {"strafpunkte_initial_1"}, true);

// The blocks run from the last phase to the first, jump-off 4 down to 1 and then the initial
// round. The jump-offs have no time field, so only penalties can separate starters there.
std::vector<JumpingBlock> power_jumping_blocks() {
  std::vector<JumpingBlock> blocks;
  for (const char* n : {"4", "3", "2", "1"}) {
    const std::string field = std::string("strafpunkte_stechen_") + n;
    blocks.push_back(block({field}, {}, {field}));
  }
  blocks.push_back(block({"strafpunkte_initial_1", "zeit_initial_1"}, {"zeit_initial_1"},
                         {"strafpunkte_initial_1"}));
  return blocks;
}

// A text that is read without an error is recorded as a failure, and the default error returned
// afterwards only lets the calling test go on.
TableDefinitionError error_of(std::string_view code, std::string_view text) {
  auto parsed = parse_field_definition(1, code, "n", text);
  if (const auto* error = std::get_if<TableDefinitionError>(&parsed)) return *error;
  ADD_FAILURE() << "read as a table: " << text;
  return {};
}

// Its field names end in "x", unlike those of the built-in tables, so the blocks show at once
// which text was used.
const std::string kOtherDefinition = definition({round_block("x")});

TEST(JumpingTable, EveryBuiltInCodeYieldsItsTable) {
  struct Case {
    const char* code;
    const char* stored;
    std::vector<JumpingBlock> blocks;
    bool siegerrunde;
    Texts visible;
  };
  const Texts single_visible{"zeit_initial_1", "strafpunkte_initial_1"};
  // ZEIT keeps its built-in table even against a usable stored text, and C1AZ even against
  // garbage. Gymk, STILMIDEAL and the code with the umlaut fall back to a built-in table only
  // because their stored text is blank or null; an em space counts as blank.
  const Case cases[] = {
      {"ZEIT", kOtherDefinition.c_str(), {kSingleRound}, false, single_visible},
      {"PUIS",
       "",
       power_jumping_blocks(),
       false,
       {"strafpunkte_initial_1", "zeit_initial_1", "strafpunkte_stechen_1", "strafpunkte_stechen_2",
        "strafpunkte_stechen_3", "strafpunkte_stechen_4"}},
      {"C1AZ",
       "garbage",
       {block({"zeit_stechen_1", "strafpunkte_stechen_1"}, {"zeit_stechen_1"},
              {"strafpunkte_stechen_1"}),
        block({"zeit_initial_1"}, {"zeit_initial_1"}, {})},
       false,
       {"zeit_initial_1", "strafpunkte_stechen_1", "zeit_stechen_1"}},
      {"AZ2RUSAZ2",
       "null",
       {block({"strafpunkte_stechen_1", "zeit_stechen_1"}, {"zeit_stechen_1"},
              {"strafpunkte_initial_1", "strafpunkte_initial_2", "strafpunkte_stechen_1"}),
        block({"strafpunkte_initial_1", "strafpunkte_initial_2", "zeit_initial_2"},
              {"zeit_initial_2"}, {"strafpunkte_initial_1", "strafpunkte_initial_2"}),
        block({"strafpunkte_initial_1", "zeit_initial_1"}, {"zeit_initial_1"},
              {"strafpunkte_initial_1"})},
       true,
       {"zeit_initial_1", "strafpunkte_initial_1", "zeit_initial_2", "strafpunkte_initial_2",
        "strafpunkte_stechen_1", "zeit_stechen_1"}},
      {"Gymk", " \t null \n", {kSingleRound}, false, single_visible},
      {"R\xC3\xBC"
       "cke",
       "",
       {kSingleRound},
       false,
       single_visible},
      {"STILMIDEAL",
       "\xE2\x80\x83",  // an em space
       {block({"zeit_initial_1", "strafpunkte_initial_1"}, {"zeit_initial_1"},
              {"strafpunkte_initial_1"}, true, true)},
       false,
       single_visible},
  };
  for (const auto& c : cases) {
    const JumpingTable table = testing::table(c.code, c.stored);
    EXPECT_EQ(table.blocks, c.blocks) << c.code;
    EXPECT_EQ(table.siegerrunde, c.siegerrunde) << c.code;
    EXPECT_EQ(table.code, c.code);
    EXPECT_EQ(table.id, 7u);
    // The comparison of blocks does not cover the visible fields, so they are read from the chosen
    // text itself. They run from the first phase to the last, the reverse of the blocks.
    const auto text = parse_json_lenient(default_field_definition(c.code, c.stored));
    EXPECT_EQ(text.at("sichtbare_felder").get<Texts>(), c.visible) << c.code;
  }
}

TEST(JumpingTable, StoredTextServesWhereNoBuiltInApplies) {
  // The leading space shows that the stored text is handed on unchanged, not trimmed or written
  // anew.
  const std::string stored = " " + kOtherDefinition;
  // The umlaut code is split into two literals because a hex escape takes in all hex digits that
  // follow: the "c" of "cke" would otherwise become part of \xBC.
  for (const char* code : {"Gymk",
                           "R\xC3\xBC"
                           "cke",
                           "STILMIDEAL", "gymk", "zeit", "A"}) {
    EXPECT_EQ(default_field_definition(code, stored), stored) << code;
  }
  EXPECT_EQ(testing::table("Gymk", stored).blocks,
            (std::vector<JumpingBlock>{
                block({"strafpunkte_x", "zeit_x"}, {"zeit_x"}, {"strafpunkte_x"})}));
}

TEST(JumpingTable, BlankDefinitionsAreEmpty) {
  // Space around the word null is dropped first, including the no-break space and the ideographic
  // space in UTF-8. Only the lower-case word counts, so "NULL" goes on to the JSON reader and
  // fails there.
  for (const char* stored : {"", "   ", "null", " null\n", "\xC2\xA0null\xE3\x80\x80"}) {
    EXPECT_EQ(error_of("A", stored), (TableDefinitionError{Kind::Empty, {}})) << stored;
    // Another letter case is no built-in code.
    EXPECT_EQ(error_of("zeit", stored).kind, Kind::Empty) << stored;
  }
  EXPECT_EQ(error_of("A", "NULL").kind, Kind::InvalidJson);
}

TEST(JumpingTable, TrailingCommasAreRepaired) {
  // The commas stand directly before a bracket, before a space or line break and a bracket, and at
  // the end of an object, so the repair has to look past white space.
  const std::string with_commas = R"({"bloecke": [
    {"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1",], "zeit": ["zeit_initial_1" ,
    ], "strafpunkte": ["strafpunkte_initial_1"], "prog": true,
    },
  ], "siegerrunde": true,})";
  const JumpingTable table = testing::table("A", with_commas);
  EXPECT_EQ(
      table.blocks,
      (std::vector<JumpingBlock>{block({"strafpunkte_initial_1", "zeit_initial_1"},
                                       {"zeit_initial_1"}, {"strafpunkte_initial_1"}, true)}));
  EXPECT_TRUE(table.siegerrunde);

  // Commas inside strings stay, escaped quotes included.
  const auto value = parse_json_lenient(R"({"a": ["x,]", "q\",}",], "b": 1,})");
  EXPECT_EQ(value.at("a"), (nlohmann::json{"x,]", "q\",}"}));
  // A comma before the end of the text, or before other text, is no repair.
  EXPECT_THROW(parse_json_lenient("[1, 2],"), base::Failure);
  // The first comma is followed by another comma, not by a bracket, so it stays, and the text
  // remains invalid even without the second one.
  EXPECT_THROW(parse_json_lenient("[1,, ]"), base::Failure);
}

TEST(JumpingTable, UnrepairableTextReportsTheFirstReading) {
  // The first reading fails on line 1; the repaired copy would fail on line 2.
  const std::string text = "{\"a\": [1,],\n \"b\": }";
  // Column 10 is the bracket after "[1,", counted from 1. Reporting the first reading gives a
  // position in the text as stored, not in a repaired copy that the user never saw.
  const std::string first_message = "trailing comma at line 1 column 10";
  EXPECT_EQ(error_of("A", text), (TableDefinitionError{Kind::InvalidJson, first_message}));
  try {
    (void)parse_json_lenient(text);
    ADD_FAILURE() << "read";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), first_message);
  }
}

TEST(JumpingTable, NestingIsLimited) {
  // 128 nested arrays are one too many. 127 are read without an error, and the text then fails
  // only because an array has no key "bloecke".
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  const TableDefinitionError error = error_of("A", deep);
  EXPECT_EQ(error.kind, Kind::InvalidJson);
  EXPECT_TRUE(error.payload.starts_with("recursion limit exceeded")) << error.payload;
  const std::string allowed = std::string(127, '[') + std::string(127, ']');
  EXPECT_EQ(error_of("A", allowed), (TableDefinitionError{Kind::Missing, "bloecke"}));
}

TEST(JumpingTable, MissingOrMistypedKeysNameTheKey) {
  struct Case {
    const char* text;
    const char* key;
  };
  // Within a block the keys are checked in the order definierte_felder, zeit, strafpunkte, and the
  // first bad one is named, so a block with only definierte_felder reports zeit. A wrong element
  // counts as a fault of its whole list, and an empty list of blocks as missing, while the lists
  // inside a block may be empty.
  const Case cases[] = {
      {R"({"bloecke": []})", "bloecke"},
      {R"([{"bloecke": []}])", "bloecke"},
      {R"("bloecke")", "bloecke"},
      {R"({"bloecke": {}})", "bloecke"},
      {R"({"sichtbare_felder": []})", "bloecke"},
      {R"({"bloecke": [1]})", "definierte_felder"},
      {R"({"bloecke": [{"zeit": [], "strafpunkte": []}]})", "definierte_felder"},
      {R"({"bloecke": [{"definierte_felder": []}]})", "zeit"},
      {R"({"bloecke": [{"definierte_felder": [], "zeit": [3], "strafpunkte": []}]})", "zeit"},
      {R"({"bloecke": [{"definierte_felder": [], "zeit": [], "strafpunkte": "x"}]})",
       "strafpunkte"},
      {R"({"bloecke": [{"definierte_felder": [null], "zeit": [], "strafpunkte": []}]})",
       "definierte_felder"},
      // The first failing block decides, even after good ones.
      {R"({"bloecke": [{"definierte_felder": [], "zeit": [], "strafpunkte": []},
                       {"definierte_felder": [], "zeit": []}]})",
       "strafpunkte"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of("A", c.text), (TableDefinitionError{Kind::Missing, c.key})) << c.text;
  }
}

TEST(JumpingTable, SwitchesAreTrueOnlyAsLiteralTrue) {
  // A switch of another type is read as false and raises no error, unlike the required keys. The
  // numbers in "resultate" do not disturb the reading either.
  const auto parsed =
      testing::table("A", R"({"bloecke": [{"definierte_felder": [], "zeit": [], "strafpunkte": [],
                             "prog": "true", "idealzeit": 1, "resultate": [1, 2]}],
               "siegerrunde": "yes"})");
  // Stops the test here if the count is wrong, because the lines below index the first block.
  ASSERT_EQ(parsed.blocks.size(), 1u);
  EXPECT_FALSE(parsed.blocks[0].prog);
  EXPECT_FALSE(parsed.blocks[0].idealzeit);
  EXPECT_FALSE(parsed.siegerrunde);
}

TEST(JumpingTable, CodeAndIstPhaseGiveTheKinds) {
  struct Case {
    const char* code;
    const char* ist_phase;  // JSON text, or empty for none
    std::uint8_t two_phase;
    bool two_rounds;
    bool knock_out;
  };
  // For a code without a phase form, the literal true in ist_phase gives 1 and the string "true"
  // gives 0. The 2PH codes decide for themselves: 2PHAC is 1 without the switch, and 2PHAZPAZP
  // stays 2 against false. "2RU" counts anywhere in the code, but KNOCK must be the whole code,
  // and upper case is required.
  const Case cases[] = {
      {"A", "", 0, false, false},           {"A", "true", 1, false, false},
      {"A", "false", 0, false, false},      {"A", "\"true\"", 0, false, false},
      {"2PHAC", "", 1, false, false},       {"2PHAZ", "false", 1, false, false},
      {"2PHAOC", "false", 1, false, false}, {"2PHAOAZ", "", 1, false, false},
      {"2PHCAZP", "true", 2, false, false}, {"2PHAZPAZP", "false", 2, false, false},
      {"2phac", "", 0, false, false},       {"AA2RU", "", 0, true, false},
      {"X2RUY", "", 0, true, false},        {"KNOCK", "", 0, false, true},
      {"KNOCKOUT", "", 0, false, false},    {"knock", "", 0, false, false},
  };
  for (const auto& c : cases) {
    std::string text = R"({"bloecke": [{"definierte_felder": [], "zeit": [], "strafpunkte": []}])";
    // The value is inserted as raw JSON, so the case with inner quotes gives a string and not a
    // switch.
    if (*c.ist_phase) text += std::string(R"(, "ist_phase": )") + c.ist_phase;
    text += "}";
    const JumpingTable table = testing::table(c.code, text);
    EXPECT_EQ(table.two_phase, c.two_phase) << c.code << " " << c.ist_phase;
    EXPECT_EQ(table.two_rounds, c.two_rounds) << c.code;
    EXPECT_EQ(table.knock_out, c.knock_out) << c.code;
  }
}

TEST(JumpingTable, ErrorsShowTheirDebugForm) {
  EXPECT_EQ((TableDefinitionError{Kind::Empty, {}}).debug_text(), "Empty");
  EXPECT_EQ((TableDefinitionError{Kind::Missing, "bloecke"}).debug_text(), "Missing(\"bloecke\")");
  // Quotes and line breaks in the payload are escaped, which keeps the message on one line. Empty
  // has no payload and shows no brackets.
  EXPECT_EQ((TableDefinitionError{Kind::InvalidJson, "bad \"x\"\nat 1"}).debug_text(),
            "InvalidJson(\"bad \\\"x\\\"\\nat 1\")");
  EXPECT_EQ((TableDefinitionError{Kind::NotCovered, "f"}).debug_text(), "NotCovered(\"f\")");
}

}  // namespace
}  // namespace corvano::scoring
