#pragma once
// The non-empty texts of a list joined by a separator, as print lines join
// their optional parts.

#include <string>
#include <string_view>
#include <vector>

namespace corvano::typeset {

inline std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace corvano::typeset
