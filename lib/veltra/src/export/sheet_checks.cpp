// The judges' sheets of a written result row: each judge's total or marks in
// the row's details, and the fields of the programme's penalty tables that
// the judge's penalties match, marked `checked`.

#include <string>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra {

namespace {

using base::Decimal;
using nlohmann::json;

// A field's penalty under `key`; a zero, a missing key and a value that is
// no number count as none.
std::optional<Decimal> field_penalty(const json& field, std::string_view key) {
  try {
    const auto value = value_as_decimal(member(field, key));
    if (value && !value->is_zero()) return value;
  } catch (const base::Failure&) {
    // Not a number: the field carries no such penalty.
  }
  return std::nullopt;
}

// Takes the first remaining penalty equal to the value out of the list.
bool take(std::vector<Decimal>& remaining, const Decimal& value) {
  for (auto it = remaining.begin(); it != remaining.end(); ++it)
    if (*it == value) {
      remaining.erase(it);
      return true;
    }
  return false;
}

// A null field becomes an object holding `checked`; a field that is neither
// an object nor null cannot carry the mark and stays as it is.
void mark(json& field) {
  if (field.is_null()) field = json::object();
  if (field.is_object()) field["checked"] = true;
}

json check_table_penalties(const std::vector<json>& fields, std::vector<Decimal>& points,
                           std::vector<Decimal>& percents, bool excluded) {
  json out = json::array();
  for (json field : fields) {
    const auto p = field_penalty(field, "strafpunkte");
    const auto q = field_penalty(field, "strafprozente");
    if (p) {
      if (take(points, *p)) mark(field);
    } else if (q) {
      if (take(percents, *q)) mark(field);
    } else if (excluded) {
      mark(field);
    }
    out.push_back(std::move(field));
  }
  return out;
}

json unmatched_penalties(const std::vector<Decimal>& points, const std::vector<Decimal>& percents) {
  json out = json::array();
  for (const Decimal& value : points)
    out.push_back({{"checked", true}, {"strafpunkte", decimal_to_value(value)}});
  for (const Decimal& value : percents)
    out.push_back({{"checked", true}, {"strafprozente", decimal_to_value(value)}});
  return out;
}

}  // namespace

PenaltyTables class_penalty_tables(const show::ShowState& state, const show::Class& cls) {
  PenaltyTables tables;
  if (!cls.programme) return tables;
  const auto programme = state.programmes.find(*cls.programme);
  if (programme == state.programmes.end()) return tables;
  json definition;
  try {
    definition = base::json::parse_json_value(programme->second.definition);
  } catch (const base::Failure&) {
    return tables;  // A definition that is not JSON has no penalty tables.
  }
  const json& list = member(definition, "tabellen");
  if (!list.is_array()) return tables;
  for (const json& table : list) {
    const json& layout = member(table, "layout");
    if (!layout.is_string() || layout.get_ref<const std::string&>() != "strafpunkte") continue;
    const json& fields = member(table, "felder");
    tables.emplace_back();
    if (fields.is_array()) tables.back().assign(fields.begin(), fields.end());
  }
  return tables;
}

json build_veltra_sheet_checks(const std::vector<JudgeSheetOf>& sheets, const PenaltyTables& tables,
                               json& details) {
  json checks = json::object();
  for (const JudgeSheetOf& of : sheets) {
    const show::JudgeSheet& sheet = *of.sheet;
    if (sheet.total) {
      details[of.judge] = decimal_to_value(*sheet.total);
    } else {
      json marks = json::object();
      for (const auto& [movement, mark] : sheet.marks) marks[movement] = decimal_to_value(mark);
      details[of.judge] = std::move(marks);
    }
    std::vector<Decimal> points = sheet.penalty_points;
    std::vector<Decimal> percents = sheet.penalty_percent;
    json judge = json::object();
    for (std::size_t j = 0; j < tables.size(); ++j)
      judge[std::to_string(j)] = check_table_penalties(tables[j], points, percents, sheet.excluded);
    if (!points.empty() || !percents.empty())
      judge[std::to_string(tables.size())] = unmatched_penalties(points, percents);
    checks[of.judge] = std::move(judge);
  }
  return checks;
}

}  // namespace corvano::veltra
