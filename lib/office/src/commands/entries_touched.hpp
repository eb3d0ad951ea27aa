#pragma once
// What the answers of the entry edits name for the page's toast: whom and
// where the edit touched.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::office {

class Office;

// {"classes", "horses", "riders"}: the riders and the horses of the entries
// and the numbers of the classes, each once, in the order of the entries.
// The classes are the set-up classes named (a start list's own class or
// section), else the entries' published classes. Entries the state does not
// hold are left out.
nlohmann::json touched_entries(const show::ShowState& state,
                               const std::vector<std::uint64_t>& entries,
                               const std::vector<std::string>& classes = {});

// The answer of an entry edit with "touched" added, read from the show as
// the edit left it; an unchanged answer stays as it is.
nlohmann::json naming_touched(Office& office, const std::string& show, nlohmann::json answer,
                              const std::vector<std::uint64_t>& entries,
                              const std::vector<std::string>& classes = {});

// {"classes", "horses", "riders", "teams"} of an edit of a team: the team's
// name, and the numbers of the classes named, else of every class whose
// teams hold it; no riders nor horses. A team the state does not hold is
// left out.
nlohmann::json touched_team(const show::ShowState& state, const std::string& team,
                            const std::vector<std::string>& classes = {});

// The answer of a team edit with "touched" added, as `naming_touched`.
nlohmann::json naming_team(Office& office, const std::string& show, nlohmann::json answer,
                           const std::string& team, const std::vector<std::string>& classes = {});

}  // namespace corvano::office
