/*
 * Reads programme definitions held as JSON text into movements, titles and movement numbers, and
 * sorts programmes and withdrawal words by name. Reading movements fails when the definition does
 * not parse or has no array of tables, while faulty members further down are skipped or get a
 * default. The title reader gives an empty text instead of failing. The readers share the small
 * member helpers, which answer a wrong type as if the member were absent.
 */
#include "corvano/show/master_programme.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/sort_keys.hpp"

namespace corvano::show {

namespace {

// Only a JSON true counts; 1 or "true" is taken as not set.
bool is_true(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return false;
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The text under a key of an object; none when the value is not a text.
const std::string* text_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return nullptr;
  // Points into the JSON value, so it must not be used after that value is changed or gone.
  return found->get_ptr<const std::string*>();
}

const nlohmann::json* array_member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return nullptr;
  return &*found;
}

bool is_unmarked_table(const nlohmann::json& table) {
  const std::string* layout = text_member(table, "layout");
  return layout != nullptr && (*layout == "lektionen_ohne_noten" || *layout == "strafpunkte");
}

// The letter has to match exactly: "a" or "A " gives no side.
MovementSide side_of_letter(const std::string* text) {
  if (text == nullptr) return MovementSide::None;
  if (*text == "A") return MovementSide::A;
  if (*text == "B") return MovementSide::B;
  return MovementSide::None;
}

MovementSide movement_side(ProgrammeKind kind, const nlohmann::json& table,
                           const nlohmann::json& field) {
  switch (kind) {
    case ProgrammeKind::Standard:
      return MovementSide::None;
    case ProgrammeKind::Kuer: {
      // In this kind the whole table has one side, marked in its German title; a title with both
      // marks counts as A.
      const std::string* title = text_member(table, "titel_de");
      if (title == nullptr) return MovementSide::None;
      if (title->find("(A)") != std::string::npos) return MovementSide::A;
      if (title->find("(B)") != std::string::npos) return MovementSide::B;
      return MovementSide::None;
    }
    case ProgrammeKind::Children: {
      const std::string* side = text_member(table, "teilnote");
      // The field is asked only when the table's text is missing or empty. A table text other than
      // A or B therefore gives no side, even if the field names one.
      if (side == nullptr || side->empty()) side = text_member(field, "teilnote");
      return side_of_letter(side);
    }
  }
  return MovementSide::None;
}

nlohmann::json parse_definition(const ProgrammeDef& programme) {
  try {
    return base::json::parse_json_value(programme.definition);
  } catch (const base::Failure& failure) {
    // Fails again with the programme's name in front, so that the message tells which definition
    // is broken.
    base::fail("programme {}: {}", programme.name, failure.message());
  }
}

}  // namespace

ParsedProgramme master_programme_from_json(const ProgrammeDef& programme) {
  const nlohmann::json definition = parse_definition(programme);
  ParsedProgramme parsed;
  parsed.name = programme.name;
  parsed.max_points = programme.max_points;
  // When both flags are true, "kuer" wins. The kind has to be settled before the loop below, since
  // movement_side depends on it.
  if (is_true(definition, "kuer")) {
    parsed.kind = ProgrammeKind::Kuer;
  } else if (is_true(definition, "children")) {
    parsed.kind = ProgrammeKind::Children;
  }
  const nlohmann::json* tables = array_member(definition, "tabellen");
  // An empty array passes and gives a programme without movements; only a missing or wrongly typed
  // one is refused.
  if (tables == nullptr) base::fail("programme {}: no tables", programme.name);
  for (const nlohmann::json& table : *tables) {
    if (is_unmarked_table(table)) continue;
    const nlohmann::json* fields = array_member(table, "felder");
    if (fields == nullptr) continue;
    for (const nlohmann::json& field : *fields) {
      ProgrammeMovement movement;
      // Each field gives one movement, even one without a number or one that is no object: that
      // becomes an empty number with coefficient 1.
      movement.number = record_number_text(field).value_or("");
      movement.coefficient = Decimal(1);
      if (field.is_object()) {
        if (const auto found = field.find("koeffizient"); found != field.end()) {
          const auto coefficient = json_decimal_value(*found);
          // A zero or unreadable coefficient leaves the 1 set above; a value of 2 replaces it,
          // whether written as number or text.
          if (coefficient && !coefficient->is_zero()) movement.coefficient = *coefficient;
        }
      }
      movement.side = movement_side(parsed.kind, table, field);
      parsed.movements.push_back(std::move(movement));
    }
  }
  return parsed;
}

std::string programme_title(const ProgrammeDef& programme, std::string_view language) {
  nlohmann::json definition;
  try {
    definition = base::json::parse_json_value(programme.definition);
  } catch (const base::Failure&) {
    return {};
  }
  // For "fr" the order is titel_fr, then titel_de; a title of white space alone is passed over
  // like a missing one.
  const std::string keys[] = {"titel_" + std::string(language), "titel_de"};
  for (const std::string& key : keys) {
    if (const std::string* title = text_member(definition, key.c_str())) {
      const std::string_view trimmed = base::trim_white_space(*title);
      // Copied, because the trimmed view looks into the local definition.
      if (!trimmed.empty()) return std::string(trimmed);
    }
  }
  return {};
}

std::optional<std::pair<std::string, std::string>> tdj_programme_codes(
    const ProgrammeDef& programme) {
  static const std::pair<std::string_view, std::pair<const char*, const char*>> kCodes[] = {
      {"TdJ Fuerz", {"2", "3"}},
      {"TdJ EinRei", {"6", "3"}},
      {"TdJ Einste", {"15", "17"}},
      {"TdJ DresPr", {"21", "24"}},
  };
  for (const auto& [name, codes] : kCodes) {
    // The whole name has to match, case included; a name that merely begins like one in the table
    // gives none.
    if (programme.name == name)
      return std::pair<std::string, std::string>(codes.first, codes.second);
  }
  return std::nullopt;
}

bool programme_code_is_jp(const ProgrammeDef& programme) {
  return programme.name.starts_with("JP");
}

bool programme_chosen_by_rider(const ProgrammeDef& programme) {
  return programme.name == "AChoix" || programme.name == "AlaCarte";
}

ReasonKind withdrawal_reason_kind(std::string_view name) {
  // The literal with \xBC is split because the c that follows is itself a hex digit and would be
  // read as part of the escape.
  static const std::pair<std::string_view, ReasonKind> kWords[] = {
      {"verzichtet", ReasonKind::Withdrawn},
      {"zur\xC3\xBC"
       "ckgezogen",
       ReasonKind::Withdrawn},
      {"aufgegeben", ReasonKind::Retired},
      {"ausgeschieden", ReasonKind::Eliminated},
      {"eliminiert", ReasonKind::Eliminated},
      {"disqualifiziert", ReasonKind::Eliminated},
  };
  const std::string lowered = lower_case(name);
  for (const auto& [word, kind] : kWords) {
    // Finds the word anywhere in the text, so "Aufgegeben nach Sturz" gives Retired. With several
    // words in the text, the order of the table decides, not their order in the text.
    if (lowered.find(word) != std::string::npos) return kind;
  }
  return ReasonKind::Other;
}

std::optional<Decimal> json_decimal_value(const nlohmann::json& value) {
  try {
    if (value.is_number()) return base::parse_decimal_input(base::json::json_value_to_text(value));
    if (value.is_string()) return base::parse_decimal_input(value.get<std::string>());
  } catch (const base::Failure&) {
  }
  // Reached for text that does not parse as well as for other types such as null or true; callers
  // see no failure.
  return std::nullopt;
}

// A number and a text are both accepted; an empty text is returned as it is, not as none.
std::optional<std::string> record_number_text(const nlohmann::json& field) {
  if (!field.is_object()) return std::nullopt;
  const auto found = field.find("nummer");
  if (found == field.end()) return std::nullopt;
  if (found->is_number()) return base::json::json_value_to_text(*found);
  if (found->is_string()) return found->get<std::string>();
  return std::nullopt;
}

std::vector<std::string> read_programme_tables(const nlohmann::json& tables) {
  std::vector<std::string> numbers;
  if (!tables.is_array()) return numbers;
  for (const nlohmann::json& table : tables) {
    if (is_unmarked_table(table)) continue;
    // master_programme_from_json keeps these tables and also the fields without a number, so its
    // movements cannot be matched with this list by index.
    if (const std::string* title = text_member(table, "titel_de");
        title != nullptr && base::trim_white_space(*title).starts_with("Gesamteindruck")) {
      continue;
    }
    const nlohmann::json* fields = array_member(table, "felder");
    if (fields == nullptr) continue;
    for (const nlohmann::json& field : *fields) {
      if (auto number = record_number_text(field)) numbers.push_back(std::move(*number));
    }
  }
  return numbers;
}

}  // namespace corvano::show
