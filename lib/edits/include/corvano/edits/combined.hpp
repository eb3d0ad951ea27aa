#pragma once
// Change builders of the combined-ranking commands: a ranking over several
// classes defined or replaced (`set_combined`) and removed
// (`remove_combined`). Each yields exactly one change or throws
// `base::Failure` with the command's English message; nothing is tested again
// when the change is replayed, so every test happens here.
//
//   show::CombinedMethod method{show::CombinedMethod::Ranks{"k2"}};
//   auto changes = edits::prepare_set_combined(state, id, {"k1", "k2"}, method, " Cup ");

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using CombinedChanges = std::vector<show::Change>;

// The id of a new ranking: "<device>-<millis>", the milliseconds counted on
// past those the show already holds a ranking for, so two rankings made in
// one millisecond do not share an id.
std::string new_combined_id(const show::ShowState& state, std::string_view device,
                            std::uint64_t millis);

// The tests of a ranking, the first failure ending it: a name (trimmed), two
// classes or more, percentages not over team classes only, each class of
// the show and of a discipline the method adds up, no class twice, the
// tie-break class among the ranking's. Answers one `CombinedSet` with the
// trimmed name; ids are kept byte for byte as given.
CombinedChanges check_combined_ranking(const show::ShowState& state,
                                       const show::CombinedRanking& ranking);

// `set_combined`: the ranking with the id (given, or new) assembled from the
// arguments, its number worked out, its extra fields and record carried over
// from the ranking of that id the show holds, then checked.
CombinedChanges prepare_set_combined(const show::ShowState& state, const std::string& id,
                                     const std::vector<std::string>& classes,
                                     const show::CombinedMethod& method, const std::string& name);

// `remove_combined`: "unknown ranking {}" when the show holds none with the id.
CombinedChanges prepare_remove_combined(const show::ShowState& state, const std::string& id);

}  // namespace corvano::edits
