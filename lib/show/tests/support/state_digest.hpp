#pragma once
// A text that holds every field of a show state, for comparing two states.

#include <string>

#include "corvano/show/state.hpp"

namespace corvano::show::testing_support {

std::string state_digest(const ShowState& state);

}  // namespace corvano::show::testing_support
