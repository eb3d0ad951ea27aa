#pragma once
// The federation's programme (test) definitions kept with the show: the
// movements that carry marks, read from a programme's JSON definition; its
// title in a language; the rules the office applies to programme codes; and
// the kind of a withdrawal reason by its name.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_event.hpp"

namespace corvano::show {

using base::Decimal;

enum class ProgrammeKind { Standard, Kuer, Children };

// The half of a freestyle or children's test a movement belongs to.
enum class MovementSide { A, B, None };

enum class ReasonKind { Eliminated, Retired, Withdrawn, Other };

struct ProgrammeMovement {
  std::string number;
  Decimal coefficient;  // never zero
  MovementSide side = MovementSide::None;
};

// A programme's marked movements.
struct ParsedProgramme {
  std::string name;
  std::vector<ProgrammeMovement> movements;  // table order, then field order
  // The youth programmes' tie-break movements and the class's judge letters;
  // filled only by the dressage rows of a youth final.
  std::optional<std::pair<std::vector<std::string>, std::vector<std::string>>> tdj_parts;
  Decimal max_points;
  ProgrammeKind kind = ProgrammeKind::Standard;
};

// Reads the movements of a programme's definition. Throws a `Failure`
// "programme {}: {}" (name, JSON message) for a definition that is not JSON,
// and "programme {}: no tables" when it has no "tabellen" array.
ParsedProgramme master_programme_from_json(const ProgrammeDef& programme);

// The title under "titel_<language>", else under "titel_de", trimmed; empty
// when neither is a text that is not blank, or the definition is not JSON.
std::string programme_title(const ProgrammeDef& programme, std::string_view language);

// The two tie-break movement numbers of the youth programmes ("TdJ Fuerz",
// "TdJ EinRei", "TdJ Einste", "TdJ DresPr", compared exactly).
std::optional<std::pair<std::string, std::string>> tdj_programme_codes(
    const ProgrammeDef& programme);

// The code begins with "JP": marks are given in tenths.
bool programme_code_is_jp(const ProgrammeDef& programme);

// "AChoix" or "AlaCarte": each rider names the programme it rides.
bool programme_chosen_by_rider(const ProgrammeDef& programme);

// The kind of a reason by the words its (lower-cased) name contains.
ReasonKind withdrawal_reason_kind(std::string_view name);

// A coefficient: a JSON number by its text, or a text read as decimal input
// (a comma may stand for the point); none for any other value.
std::optional<Decimal> json_decimal_value(const nlohmann::json& value);

// The "nummer" of a field object: a number's JSON text, or a text copied;
// none for any other value.
std::optional<std::string> record_number_text(const nlohmann::json& field);

// The movement numbers of the tables of a definition's "tabellen" array: the
// unmarked tables ("lektionen_ohne_noten", "strafpunkte") and those whose
// German title begins "Gesamteindruck" are passed over, and so are fields
// without a number.
std::vector<std::string> read_programme_tables(const nlohmann::json& tables);

}  // namespace corvano::show
