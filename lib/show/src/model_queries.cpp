/*
 * Answers questions about roles, assignments and an entry's horses without changing what it is
 * given. The code prefix tells local roles from the federation's, and a phase's federation name
 * picks the horses listed for it.
 */
#include "corvano/show/model_queries.hpp"

#include <array>

#include "corvano/show/model_judging.hpp"

namespace corvano::show {

bool is_local_code(std::string_view text) {
  return text.starts_with(kLocalPrefix);
}

bool is_federation_id(const Assignment& assignment) {
  return !is_local_code(assignment.role);
}

std::vector<RoleDef> builtin_roles() {
  return {RoleDef{.id = 0,
                  .code = "co-style",
                  .in_class = true,
                  .name_de = "Stilrichter",
                  .name_fr = "Juge de style",
                  .name_it = "Giudice di stile"}};
}

std::vector<RoleDef> class_roles(const std::vector<RoleDef>& federation_roles) {
  std::vector<RoleDef> roles;
  for (const RoleDef& role : federation_roles) {
    if (role.in_class) roles.push_back(role);
  }
  // Added after the federation's roles, so even an empty federation list gives the style judge.
  for (RoleDef& role : builtin_roles()) roles.push_back(std::move(role));
  return roles;
}

std::string_view phase_federation_name(PhaseKind kind) {
  static constexpr std::array<std::string_view, 9> kNames{"dressur",  "springen",  "cross",
                                                          "gelaende", "hindernis", "derby",
                                                          "offene",   "multitest", "praesentation"};
  // The enum value is the index, so the names have to follow the order of PhaseKind: 0 gives
  // dressur, 8 praesentation.
  return kNames[static_cast<std::size_t>(kind)];
}

// The pointers lead into entry.horses_on_entry, so they hold only while the entry lives and that
// list is unchanged.
std::vector<const nlohmann::json*> horses_on_entry_for_phase(const Entry& entry, PhaseKind kind) {
  const std::string_view name = phase_federation_name(kind);
  std::vector<const nlohmann::json*> horses;
  for (const nlohmann::json& horse : entry.horses_on_entry) {
    if (!horse.is_object()) continue;
    auto phases = horse.find("einsaetze");
    if (phases == horse.end() || !phases->is_array()) continue;
    const bool taken = std::ranges::any_of(*phases, [name](const nlohmann::json& phase) {
      return phase.is_string() && phase.get_ref<const std::string&>() == name;
    });
    if (taken) horses.push_back(&horse);
  }
  return horses;
}

}  // namespace corvano::show
