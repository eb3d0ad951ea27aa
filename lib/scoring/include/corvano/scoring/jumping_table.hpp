#pragma once
// Jumping scoring tables: the field definition (a JSON text that lists the
// phases of a class as blocks of result fields), the built-in definitions of
// some table codes, the lenient reading of the text and its translation into
// the `JumpingTable` that the jumping results work on.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvano::scoring {

// One phase of a class: the fields that make it up, its time fields (added
// as the phase's time) and its penalty fields (added as the phase's value).
struct JumpingBlock {
  std::vector<std::string> definierte_felder;
  std::vector<std::string> zeit;
  std::vector<std::string> strafpunkte;
  // A missing time field does not keep a rider from finishing the phase, and
  // the higher value ranks first.
  bool prog = false;
  // Starters of equal value are ordered by their distance to the ideal time.
  bool idealzeit = false;

  friend bool operator==(const JumpingBlock&, const JumpingBlock&) = default;
};

// A parsed scoring table. Blocks come most advanced first: the last jump-off
// first, the first round last.
struct JumpingTable {
  std::string code;
  std::string name;
  std::vector<JumpingBlock> blocks;
  std::uint32_t id = 0;
  bool siegerrunde = false;
  bool knock_out = false;
  bool two_rounds = false;
  // 0 none, 1 and 2 the two kinds of two-phase class.
  std::uint8_t two_phase = 0;

  friend bool operator==(const JumpingTable&, const JumpingTable&) = default;
};

// Why a field definition cannot be read. Messages show it in its debug form:
// the variant name, and the payload quoted in parentheses (`Missing("zeit")`).
struct TableDefinitionError {
  enum class Kind { Empty, InvalidJson, Missing, NotCovered };
  Kind kind = Kind::Empty;
  // The JSON reader's message (InvalidJson), the key (Missing), or a text
  // (NotCovered); empty for Empty.
  std::string payload;

  std::string debug_text() const;

  friend bool operator==(const TableDefinitionError&, const TableDefinitionError&) = default;
};

// The effective definition text of a table: a built-in text for the codes
// that carry one, else the stored text unchanged.
std::string default_field_definition(std::string_view code, std::string_view stored);

// Reads a definition as JSON; when that fails, retries once with the commas
// dropped that stand (outside strings) right before a closing bracket or
// brace. Throws a `Failure` with the message of the first reading when both
// fail.
nlohmann::json parse_json_lenient(std::string_view text);

// Translates a table's stored values into a `JumpingTable`, or says why it
// cannot.
std::variant<JumpingTable, TableDefinitionError> parse_field_definition(
    std::uint32_t id, std::string_view code, std::string_view name, std::string_view definition);

}  // namespace corvano::scoring
