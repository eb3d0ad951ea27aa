#pragma once
// A text that holds every field of a show state, for comparing two states.

#include <string>

#include "corvano/show/state.hpp"

namespace corvano::show::testing_support {

std::string state_digest(const ShowState& state);

// The same text written into `out`, which is cleared first and keeps its
// room: tests that take the digest of a large state again and again reuse one
// buffer instead of a fresh block of megabytes each time.
void write_state_digest(const ShowState& state, std::string& out);

}  // namespace corvano::show::testing_support
