#pragma once
// Small builders for the jumping tests: decimals from text, entries from
// (field, value) pairs, field definitions from blocks, and result rows
// written as one short line each.

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/scoring/jumping.hpp"

namespace corvano::scoring {

// Failures show an error in its debug form.
inline void PrintTo(const TableDefinitionError& error, std::ostream* out) {
  *out << error.debug_text();
}

}  // namespace corvano::scoring

namespace corvano::scoring::testing {

inline Decimal dec(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

using Fields = std::initializer_list<std::pair<const char*, const char*>>;

inline JumpingValues values(Fields fields) {
  JumpingValues result;
  for (const auto& [field, value] : fields) result[field] = dec(value);
  return result;
}

// A starter; its name is its id unless given.
inline JumpingEntry entry(std::string id, Fields fields, std::uint8_t reason_kind = kNoReason,
                          std::uint32_t reason_order = 0, std::string name = {}) {
  JumpingEntry result;
  result.name = name.empty() ? id : std::move(name);
  result.id = std::move(id);
  result.values = values(fields);
  result.reason_kind = reason_kind;
  result.reason_order = reason_order;
  return result;
}

struct BlockSpec {
  std::vector<std::string> defined;
  std::vector<std::string> zeit;
  std::vector<std::string> strafpunkte;
  bool prog = false;
  bool idealzeit = false;
};

// A phase on penalties and time, both to be entered ("initial_1" names the
// fields "strafpunkte_initial_1" and "zeit_initial_1").
inline BlockSpec round_block(const std::string& suffix) {
  const std::string penalties = "strafpunkte_" + suffix;
  const std::string time = "zeit_" + suffix;
  return {{penalties, time}, {time}, {penalties}};
}

inline std::string definition(const std::vector<BlockSpec>& blocks, bool siegerrunde = false) {
  nlohmann::json bloecke = nlohmann::json::array();
  for (const auto& block : blocks) {
    bloecke.push_back({{"definierte_felder", block.defined},
                       {"zeit", block.zeit},
                       {"strafpunkte", block.strafpunkte},
                       {"prog", block.prog},
                       {"idealzeit", block.idealzeit},
                       {"resultate", nlohmann::json::array()}});
  }
  nlohmann::json text{{"bloecke", bloecke}};
  if (siegerrunde) text["siegerrunde"] = true;
  return text.dump();
}

inline JumpingTable table(std::string_view code, std::string_view text = {}) {
  auto parsed = parse_field_definition(7, code, "table", text);
  if (const auto* error = std::get_if<TableDefinitionError>(&parsed)) {
    ADD_FAILURE() << code << ": " << error->debug_text();
    return {};
  }
  return std::get<JumpingTable>(std::move(parsed));
}

// "id place @phase penalties tTime", "np" when not placeable; "id -" for a
// starter listed without a place.
inline std::string render(const JumpingResultRow& row) {
  if (!row.ranked) return row.id + " -";
  std::string text = row.id + " " + (row.rank ? std::to_string(*row.rank) : "?");
  if (row.phase) text += " @" + std::to_string(*row.phase);
  if (row.penalties) text += " " + row.penalties->to_string();
  if (row.time) text += " t" + row.time->to_string();
  if (!row.placeable) text += " np";
  return text;
}

inline std::vector<std::string> render(const std::vector<JumpingResultRow>& rows) {
  std::vector<std::string> lines;
  for (const auto& row : rows) lines.push_back(render(row));
  return lines;
}

}  // namespace corvano::scoring::testing
