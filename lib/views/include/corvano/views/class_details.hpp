#pragma once
// The settings of one class as the class settings dialog and the result
// screens read them: its plain settings, facts worked out from the show, the
// federation's driving data of the class and its published class.

#include <nlohmann/json.hpp>
#include <string_view>

#include "corvano/show/state.hpp"

namespace corvano::views {

// Throws "unknown class {}" for a class the show does not hold.
nlohmann::json build_class_details_view(std::string_view class_id, const show::ShowState& state);

}  // namespace corvano::views
