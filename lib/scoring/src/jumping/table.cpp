/*
 * Turns a table's code and its stored JSON text into the JumpingTable that the ranking reads, or
 * into an error that names the problem. The code first decides whether a built-in text replaces
 * the stored one. That text is parsed, a second time without trailing commas if the first attempt
 * fails, and its blocks are checked and copied one by one. The table-wide flags come last, some
 * from the code and some from the JSON. The functions share only the constant texts, and bad
 * definitions come back as error values rather than as base::Failure.
 */
#include <unicode/uchar.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/scoring/jumping_table.hpp"

namespace corvano::scoring {
namespace {

// Single round, penalties and time; a missing time still finishes it.
constexpr std::string_view kBuiltInA = R"({
  "sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
  "bloecke": [
    {"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
     "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],
     "prog": true, "idealzeit": false, "resultate": []}
  ]
})";

// Power jumping: a first round, then up to four jump-offs on penalties only.
constexpr std::string_view kBuiltInB = R"({
  "sichtbare_felder": ["strafpunkte_initial_1", "zeit_initial_1", "strafpunkte_stechen_1",
                       "strafpunkte_stechen_2", "strafpunkte_stechen_3", "strafpunkte_stechen_4"],
  "bloecke": [
    {"definierte_felder": ["strafpunkte_stechen_4"], "zeit": [],
     "strafpunkte": ["strafpunkte_stechen_4"], "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_stechen_3"], "zeit": [],
     "strafpunkte": ["strafpunkte_stechen_3"], "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_stechen_2"], "zeit": [],
     "strafpunkte": ["strafpunkte_stechen_2"], "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_stechen_1"], "zeit": [],
     "strafpunkte": ["strafpunkte_stechen_1"], "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"], "zeit": ["zeit_initial_1"],
     "strafpunkte": ["strafpunkte_initial_1"], "prog": false, "idealzeit": false, "resultate": []}
  ]
})";

// A first round on time alone, then a jump-off on penalties and time.
constexpr std::string_view kBuiltInC = R"({
  "sichtbare_felder": ["zeit_initial_1", "strafpunkte_stechen_1", "zeit_stechen_1"],
  "bloecke": [
    {"definierte_felder": ["zeit_stechen_1", "strafpunkte_stechen_1"], "zeit": ["zeit_stechen_1"],
     "strafpunkte": ["strafpunkte_stechen_1"], "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["zeit_initial_1"], "zeit": ["zeit_initial_1"], "strafpunkte": [],
     "prog": false, "idealzeit": false, "resultate": []}
  ]
})";

// Two rounds and a winning round that counts the penalties of all three.
constexpr std::string_view kBuiltInD = R"({
  "sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1", "zeit_initial_2",
                       "strafpunkte_initial_2", "strafpunkte_stechen_1", "zeit_stechen_1"],
  "bloecke": [
    {"definierte_felder": ["strafpunkte_stechen_1", "zeit_stechen_1"], "zeit": ["zeit_stechen_1"],
     "strafpunkte": ["strafpunkte_initial_1", "strafpunkte_initial_2", "strafpunkte_stechen_1"],
     "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_initial_1", "strafpunkte_initial_2", "zeit_initial_2"],
     "zeit": ["zeit_initial_2"], "strafpunkte": ["strafpunkte_initial_1", "strafpunkte_initial_2"],
     "prog": false, "idealzeit": false, "resultate": []},
    {"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"], "zeit": ["zeit_initial_1"],
     "strafpunkte": ["strafpunkte_initial_1"], "prog": false, "idealzeit": false, "resultate": []}
  ],
  "siegerrunde": true
})";

// A single round against the ideal time.
constexpr std::string_view kBuiltInE = R"({
  "sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
  "bloecke": [
    {"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
     "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],
     "prog": true, "idealzeit": true, "resultate": []}
  ]
})";

// Trimmed empty, or exactly "null" once trimmed.
bool is_blank(std::string_view text) {
  const std::string_view trimmed = base::trim_white_space(text);
  return trimmed.empty() || trimmed == "null";
}

// A copy of the text without the commas that stand outside strings right
// before a closing bracket or brace (white space between them allowed).
std::string drop_trailing_commas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A comma inside a string is data, so the scan tracks strings: `["a,]", 1, ]` becomes `["a,]", 1
  // ]`.
  bool in_string = false;
  bool escaped = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(text, pos);
    const std::string_view piece = text.substr(start, pos - start);
    if (in_string) {
      // An escape covers just the next character: `\"` keeps the string open, while in `\\"` the
      // second backslash uses up the escape and the quote closes the string.
      if (escaped) {
        escaped = false;
      } else if (cp == U'\\') {
        escaped = true;
      } else if (cp == U'"') {
        in_string = false;
      }
    } else if (cp == U'"') {
      in_string = true;
    } else if (cp == U',') {
      // The look-ahead has its own position, so the white space and the bracket after a dropped
      // comma are still copied by later turns of the loop.
      std::size_t ahead = pos;
      char32_t next = 0;
      while (ahead < text.size()) {
        next = base::decode_utf8(text, ahead);
        if (!u_isUWhiteSpace(static_cast<UChar32>(next))) break;
        next = 0;
      }
      // At the end of the text `next` is 0 and the comma stays. Only the comma directly before the
      // bracket goes: `[1,,]` becomes `[1,]`, which still has a comma too many.
      if (next == U'}' || next == U']') continue;
    }
    out.append(piece);
  }
  return out;
}

// Reads a list of texts under `key` of a block; none when the member is
// absent, not an array, or holds anything but strings.
std::optional<std::vector<std::string>> text_list(const nlohmann::json& block, const char* key) {
  const auto it = block.find(key);
  // An empty array passes and gives an empty list, which is not the same as none: a block ranked
  // on penalties alone has an empty `zeit`.
  if (it == block.end() || !it->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(it->size());
  for (const auto& element : *it) {
    if (!element.is_string()) return std::nullopt;
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

// True only for a member present as the literal true.
bool literal_true(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  // The type is tested before `get<bool>`, which throws on other types; 1, "true" and null
  // therefore count as false.
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The codes for 2 are tested first, so `ist_phase` cannot turn them into 1. The ranking treats the
// kinds differently: with 2, every starter with a reason is taken out of the ranked rows, while
// with 1 the base round and its value decide where such a starter stands.
std::uint8_t two_phase_kind(std::string_view code, const nlohmann::json& definition) {
  if (code == "2PHCAZP" || code == "2PHAZPAZP") return 2;
  if (literal_true(definition, "ist_phase")) return 1;
  if (code == "2PHAC" || code == "2PHAZ" || code == "2PHAOC" || code == "2PHAOAZ") return 1;
  return 0;
}

TableDefinitionError missing(const char* key) {
  return {TableDefinitionError::Kind::Missing, key};
}

}  // namespace

std::string TableDefinitionError::debug_text() const {
  switch (kind) {
    case Kind::Empty:
      return "Empty";
    case Kind::InvalidJson:
      return "InvalidJson(" + base::debug_quote(payload) + ")";
    case Kind::Missing:
      return "Missing(" + base::debug_quote(payload) + ")";
    case Kind::NotCovered:
      return "NotCovered(" + base::debug_quote(payload) + ")";
  }
  // Reached only when `kind` holds none of the listed values.
  return {};
}

// The first four codes ignore the stored text altogether; the codes further down use a built-in
// text only when the stored one is blank. Any other text is returned unchanged, even a blank one,
// which parse_field_definition then reports as Empty.
std::string default_field_definition(std::string_view code, std::string_view stored) {
  if (code == "ZEIT") return std::string(kBuiltInA);
  if (code == "PUIS") return std::string(kBuiltInB);
  if (code == "C1AZ") return std::string(kBuiltInC);
  if (code == "AZ2RUSAZ2") return std::string(kBuiltInD);
  if (is_blank(stored)) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the `c` of "cke" would become part of `\xBC`.
    if (code == "Gymk" || code ==
                              "R\xC3\xBC"
                              "cke")
      return std::string(kBuiltInA);
    if (code == "STILMIDEAL") return std::string(kBuiltInE);
  }
  return std::string(stored);
}

// The text is tried as it stands first, so a text that parses is never altered.
nlohmann::json parse_json_lenient(std::string_view text) {
  try {
    return base::json::parse_json_value(text);
  } catch (const base::Failure& first) {
    try {
      return base::json::parse_json_value(drop_trailing_commas(text));
    } catch (const base::Failure&) {
      // The first failure is the one passed on, so its message is about the text as given and not
      // about the copy without commas.
      throw first;
    }
  }
}

std::variant<JumpingTable, TableDefinitionError> parse_field_definition(
    std::uint32_t id, std::string_view code, std::string_view name, std::string_view definition) {
  const std::string text = default_field_definition(code, definition);
  if (is_blank(text)) return TableDefinitionError{TableDefinitionError::Kind::Empty, {}};

  nlohmann::json value;
  try {
    value = parse_json_lenient(text);
  } catch (const base::Failure& failure) {
    return TableDefinitionError{TableDefinitionError::Kind::InvalidJson, failure.message()};
  }

  // A valid JSON value that is not an object, such as `[]` or `5`, is reported as lacking
  // `bloecke`.
  if (!value.is_object()) return missing("bloecke");
  const auto blocks = value.find("bloecke");
  if (blocks == value.end() || !blocks->is_array()) return missing("bloecke");

  JumpingTable table;
  table.code = std::string(code);
  table.name = std::string(name);
  table.id = id;
  for (const auto& element : *blocks) {
    // An element that is not an object is reported under the first list a block needs. The first
    // problem found ends the parse, and the blocks read so far are dropped with the local table.
    if (!element.is_object()) return missing("definierte_felder");
    JumpingBlock block;
    auto defined = text_list(element, "definierte_felder");
    if (!defined) return missing("definierte_felder");
    auto times = text_list(element, "zeit");
    if (!times) return missing("zeit");
    auto penalties = text_list(element, "strafpunkte");
    if (!penalties) return missing("strafpunkte");
    block.definierte_felder = std::move(*defined);
    block.zeit = std::move(*times);
    block.strafpunkte = std::move(*penalties);
    // Unlike the three lists, the flags may be absent and are then false. `prog` makes the higher
    // value rank first.
    block.prog = literal_true(element, "prog");
    block.idealzeit = literal_true(element, "idealzeit");
    // The order of the JSON array is kept because the ranking finds blocks by position: the
    // jump-off blocks come first and the rounds after them, the more advanced ones in front.
    table.blocks.push_back(std::move(block));
  }
  // An empty array passes the check above, so it is caught here; a returned table has at least one
  // block.
  if (table.blocks.empty()) return missing("bloecke");

  // With this flag the best starters of the base rounds qualify, by number of places; without it,
  // ties at the top do.
  table.siegerrunde = literal_true(value, "siegerrunde");
  table.knock_out = code == "KNOCK";
  // Matches anywhere in the code, as at index 2 of "AZ2RUSAZ2", whereas the knock-out test needs
  // the whole code to be equal.
  table.two_rounds = code.find("2RU") != std::string_view::npos;
  table.two_phase = two_phase_kind(code, value);
  return table;
}

}  // namespace corvano::scoring
