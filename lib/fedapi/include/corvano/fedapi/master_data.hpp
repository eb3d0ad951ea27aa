#pragma once
// The federation's master data (the answer of getStammdaten) and the
// officials of an event (getOffizielle), read into the show model's
// definition records and `Official` records, with the id-to-code maps the
// event reader needs; and the built-in table of officials' role titles.
// Both readers are pure and lenient below the answer's top level: a missing
// or wrongly typed list is empty, an element without a readable id is left
// out of its list and of its code map.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvano/show/model_event.hpp"
#include "corvano/show/model_judging.hpp"

namespace corvano::fedapi {

using CodeMap = std::unordered_map<std::uint64_t, std::string>;

struct FedMasterData {
  std::vector<show::ScoringTableDef> scoring_tables;  // wertungen
  std::vector<show::ProgrammeDef> programmes;         // programme
  std::vector<show::ReasonDef> reasons;               // aufgabegruende
  std::vector<show::CategoryDef> categories;          // pruefungskategorien
  // Class roles (pruefungsfunktionen) first, then event roles
  // (veranstaltungsfunktionen).
  std::vector<show::RoleDef> roles;
  CodeMap discipline_codes;  // disziplinen
  CodeMap category_codes;    // pruefungskategorien
  CodeMap event_role_codes;  // veranstaltungsfunktionen
  // The seven lists whole, each present when the answer gives an array, every
  // element a copy whose "updated_at" holds the load time.
  std::map<std::string, std::vector<nlohmann::json>> master;
};

// Reads getStammdaten. Throws `Failure` "getStammdaten: no master data in
// the response" without an object under "data"."stammdaten", and "getStammdaten:
// {list}: id {id} does not fit in 32 bits" for a definition id (or programme
// or discipline id) above 4294967295.
FedMasterData fed_read_master_data(const nlohmann::json& answer, std::uint64_t loaded_at);

// Reads getOffizielle. Throws `Failure` "getOffizielle: no officials in the
// response" without an array under "data"."offizielle".
std::vector<show::Official> fed_read_officials(const nlohmann::json& answer);

// One row of the built-in role title table.
struct RoleTitle {
  std::optional<std::uint32_t> order;  // none and 0 both mean no place
  std::string_view title_de;
  std::string_view title_fr;
  std::string_view title_it;
};

// The 111 rows in their fixed order.
std::span<const RoleTitle> role_titles();

// The first row whose German title has the same words (split at white space,
// compared byte for byte) as the given title; none when no row matches or
// the title has no words.
std::optional<RoleTitle> role_by_german_title(std::string_view title);

}  // namespace corvano::fedapi
