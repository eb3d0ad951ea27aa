#pragma once
// Which finalisation decides whether a change made before it came too late:
// the first finalisation of the change's class, or of the class its phase
// belongs to, stamped after the change. The cards of what a final class
// kept out name who made that finalisation.

#include <string>

#include "corvano/show/state.hpp"

namespace corvano::show {

// The first finalisation, in the state's list order, of the class (or of
// the class its phase belongs to) stamped after `stamp`; none when there is
// none.
const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp);

}  // namespace corvano::show
