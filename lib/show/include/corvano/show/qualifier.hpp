#pragma once
// A class and the results of its qualifier (the class its option
// `qualifier` names), matched by rider-and-horse pair: each entry's result
// in the qualifier, and the start order that reverses the qualifier's
// ranking.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "corvano/show/combined.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// For each entry of the class's start list, its pair's result in the
// qualifier; empty for a class the show does not hold or without qualifier.
// Throws a `Failure` "class {}: {}" when the qualifier cannot be ranked.
std::map<std::uint64_t, CombinedClassResult> qualifier_results_by_entry(
    const ShowState& state, const std::string& class_id);

// The entries of the class's start list, those without a place in the
// qualifier first (in start order), then the others from the qualifier's
// last-placed to its winner. Throws a `Failure` "the class has no
// qualifier", or "class {}: {}" when the qualifier cannot be ranked.
std::vector<std::uint64_t> reversed_start_order(const ShowState& state,
                                                const std::string& class_id);

}  // namespace corvano::show
