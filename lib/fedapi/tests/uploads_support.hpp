#pragma once
// What the upload body tests share: the call context they build with, and
// bodies compared as compact JSON texts (keys sorted, numbers as written).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/call_context.hpp"

namespace corvano::fedapi::uploads_support {

inline const FedCallContext kContext{"key", "day", "v1"};

inline std::string text_of(const nlohmann::json& value) {
  return base::json::json_value_to_text(value);
}

// The expected value, written in any layout, in its compact form.
inline std::string expected(std::string_view text) {
  return text_of(base::json::parse_json_value(text));
}

}  // namespace corvano::fedapi::uploads_support
