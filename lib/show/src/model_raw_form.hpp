#pragma once
// The federation's raw record in the records that leave it out when it is
// null: the raw JSON value's own form, with null counting as "none" for the
// writers' Omit::WhenNone.

#include <nlohmann/json.hpp>

#include "corvano/base/json_form.hpp"

namespace corvano::show {

const base::json::Form& raw_left_out_when_null();

}  // namespace corvano::show
