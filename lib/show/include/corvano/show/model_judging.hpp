#pragma once
// Judges' sheets, officials with their assignments, and rankings over several
// classes.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/model_class.hpp"

namespace corvano::show {

using base::Decimal;

// One judge's marks for one competitor.
struct JudgeSheet {
  std::map<std::string, Decimal> marks;  // by movement or item key
  std::vector<Decimal> penalty_points;
  std::vector<Decimal> penalty_percent;
  bool excluded = false;
  std::optional<Decimal> total;
};

// The penalty part of a sheet, replacing the sheet's three penalty fields.
struct SheetPenalties {
  std::vector<Decimal> points;
  std::vector<Decimal> percent;
  bool excluded = false;
};

// The variants of SheetPlace.
struct SheetPlaceRider {
  std::uint64_t entry = 0;
  std::string judge;  // the id of the judge's assignment
};

struct SheetPlaceAside {
  std::uint32_t slot = 0;
};

// Where a sheet lies: with an entry in a judge's column, or set aside.
struct SheetPlace {
  using Rider = SheetPlaceRider;
  using Aside = SheetPlaceAside;
  std::variant<Rider, Aside> value;
};

// An official as the federation's list gives it; element i of the three role
// lists names the same role.
struct Official {
  std::uint64_t person = 0;
  std::string first_name;
  std::string last_name;
  std::string town;
  std::string canton;
  std::vector<std::string> roles;
  std::vector<std::string> roles_fr;
  std::vector<std::string> roles_it;
};

// One role of one official, in a class or at the event.
struct Assignment {
  std::string id;
  std::optional<std::string> class_id;
  std::uint64_t person = 0;
  std::string role;  // the code of its RoleDef
  std::optional<std::string> letter;
  std::optional<std::uint32_t> role_id;
  std::optional<std::uint64_t> event;
  std::optional<std::uint64_t> fed_id;
  std::optional<bool> on_event;
  std::optional<bool> responsible;
  std::optional<bool> readonly;
  std::optional<std::uint32_t> days;
  std::optional<std::uint64_t> updated_at;  // Unix time in milliseconds
  bool looked_up = false;
};

// The variants of PenaltiesTie.
struct PenaltiesTieNone {};

struct PenaltiesTieFaults {
  std::string class_id;
};

struct PenaltiesTieResult {
  std::string class_id;
};

// How equal penalty sums of a combined ranking are separated.
struct PenaltiesTie {
  using None = PenaltiesTieNone;
  using Faults = PenaltiesTieFaults;
  using Result = PenaltiesTieResult;
  std::variant<None, Faults, Result> value;
};

// True for the tie rule `None`.
inline bool is_none_value(const PenaltiesTie& tie) {
  return std::holds_alternative<PenaltiesTie::None>(tie.value);
}

// The variants of CombinedMethod.
struct CombinedMethodPenalties {
  PenaltiesTie tie;
};

struct CombinedMethodRanks {
  std::string tie_break;
};

struct CombinedMethodPercentages {
  std::optional<std::string> tie_break;
};

// How a combined ranking adds up.
struct CombinedMethod {
  using Penalties = CombinedMethodPenalties;
  using Ranks = CombinedMethodRanks;
  using Percentages = CombinedMethodPercentages;
  std::variant<Penalties, Ranks, Percentages> value;
};

// A ranking over several classes.
struct CombinedRanking {
  std::string id;
  std::string name;
  std::vector<std::string> classes;  // in the order they were ridden
  CombinedMethod method;
  std::optional<std::string> number;
  std::vector<ExtraField> extra_fields;
  nlohmann::json record;
};

// False when the assignment's role is a code the office made itself.
bool is_federation_id(const Assignment& assignment);

}  // namespace corvano::show

// JSON forms (declared in the matching *_json.cpp).
CORVANO_JSON_TYPE(corvano::show::JudgeSheet);
CORVANO_JSON_TYPE(corvano::show::SheetPenalties);
CORVANO_JSON_TYPE(corvano::show::SheetPlace);
CORVANO_JSON_TYPE(corvano::show::Official);
CORVANO_JSON_TYPE(corvano::show::Assignment);
CORVANO_JSON_TYPE(corvano::show::PenaltiesTie);
CORVANO_JSON_TYPE(corvano::show::CombinedMethod);
CORVANO_JSON_TYPE(corvano::show::CombinedRanking);
