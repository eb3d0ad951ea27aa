#pragma once
// The official roles that can be assigned within a class.

#include <vector>

#include "corvano/show/model_queries.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// The show's roles marked `in_class`, in the order the show holds them,
// then the built-in style judge ("co-style"), always last. Not sorted and
// not de-duplicated.
inline std::vector<RoleDef> class_roles(const ShowState& state) {
  return class_roles(state.roles);
}

}  // namespace corvano::show
