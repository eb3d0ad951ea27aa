#pragma once
// Semantic versions (major.minor.patch, an optional pre-release after "-"
// and build metadata after "+") and their order of precedence.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvano::app {

struct SemVer {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // dot-separated identifiers; empty: a release
};

std::optional<SemVer> parse_semver(std::string_view text);

// Negative, zero or positive as `a` precedes, equals or follows `b`; build
// metadata never counts.
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace corvano::app
