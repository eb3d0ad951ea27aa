// New definitions of the show's scoring tables and programmes: accepted only
// when they are JSON the office can read as what they define, stored in one
// normalised text, and refused while a final class is ranked by them.

#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/master_programme.hpp"

namespace corvano::edits {

namespace {

nlohmann::json parse_definition(const std::string& text) {
  try {
    return base::json::parse_json_value(text);
  } catch (const base::Failure& failure) {
    base::fail("not JSON: {}", failure.message());
  }
}

// The stored definition equals the new one as JSON (a stored text that is
// not JSON equals nothing).
bool same_definition(const std::string& stored, const nlohmann::json& value) {
  try {
    return base::json::raw_json_equal(base::json::parse_json_value(stored), value);
  } catch (const base::Failure&) {
    return false;
  }
}

}  // namespace

Changes prepare_set_scoring_table_definition(const show::ShowState& state, std::uint32_t id,
                                             const std::string& definition) {
  const auto found = state.scoring_tables.find(id);
  if (found == state.scoring_tables.end()) base::fail("unknown scoring table {}", id);
  const nlohmann::json value = parse_definition(definition);
  show::ScoringTableDef table = found->second;
  table.definition = base::json::json_value_to_text(value);
  const auto read =
      scoring::parse_field_definition(table.id, table.code, table.name, table.definition);
  if (const auto* error = std::get_if<scoring::TableDefinitionError>(&read)) {
    base::fail("not a scoring table the app can read: {}", error->debug_text());
  }
  if (same_definition(found->second.definition, value)) return {};
  Changes changes;
  changes.push_back(show::ScoringTableSet{std::move(table)});
  show::refuse_final_class_changes(state, changes);
  return changes;
}

Changes prepare_set_programme_definition(const show::ShowState& state, std::uint32_t id,
                                         const std::string& definition) {
  const auto found = state.programmes.find(id);
  if (found == state.programmes.end()) base::fail("unknown test {}", id);
  const nlohmann::json value = parse_definition(definition);
  show::ProgrammeDef programme = found->second;
  programme.definition = base::json::json_value_to_text(value);
  try {
    show::master_programme_from_json(programme);
  } catch (const base::Failure& failure) {
    base::fail("not a test the app can read: {}", failure.message());
  }
  if (same_definition(found->second.definition, value)) return {};
  // A new test would change the marks of a finalised class.
  Changes changes;
  changes.push_back(show::ProgrammeSet{std::move(programme)});
  show::refuse_final_class_changes(state, changes);
  return changes;
}

}  // namespace corvano::edits
