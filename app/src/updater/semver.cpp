/*
 * Reads version texts into SemVer values and orders them. parse_semver cuts the text from the
 * right, first the build metadata, then the pre-release, and passes the three core parts to
 * number; a malformed part makes the whole result nullopt. compare_semver relies on the identifier
 * rules enforced there, above all the ban on leading zeros.
 */
#include "semver.hpp"

#include <charconv>

namespace corvano::app {

namespace {

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Refuses leading zeros and values too large for unsigned long long: "0" and "10" pass, "01" does
// not.
std::optional<unsigned long long> number(std::string_view text) {
  if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool identifier_ok(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return !(all_digits(id) && id.size() > 1 && id[0] == '0');
}

// Keeps empty parts, so "1..2" gives three and an empty text gives one; the callers refuse them.
std::vector<std::string_view> split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto pos = text.find(at);
    parts.push_back(text.substr(0, pos));
    if (pos == std::string_view::npos) return parts;
    text.remove_prefix(pos + 1);
  }
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  // Cut first, because metadata may hold hyphens: "1.0.0+a-b" has no pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto id : split(text.substr(plus + 1), '.')) {
      if (id.empty()) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  SemVer version;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto id : split(text.substr(dash + 1), '.')) {
      if (!identifier_ok(id)) return std::nullopt;
      version.pre.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compare_semver(const SemVer& a, const SemVer& b) {
  auto three_way = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  if (int c = three_way(a.major, b.major)) return c;
  if (int c = three_way(a.minor, b.minor)) return c;
  if (int c = three_way(a.patch, b.patch)) return c;
  // A pre-release precedes the release of the same numbers.
  if (a.pre.empty() || b.pre.empty()) return three_way(a.pre.empty(), b.pre.empty());
  for (std::size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
    const auto &x = a.pre[i], &y = b.pre[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // Without leading zeros the longer number is the larger, so "9" precedes "10" and long
      // numbers need no conversion that could overflow.
      if (int c = three_way(x.size(), y.size())) return c;
      if (int c = three_way(x.compare(y), 0)) return c;
    } else if (xn != yn) {
      // A numeric identifier precedes one that is not: "1" comes before "a".
      return xn ? -1 : 1;
    } else if (int c = three_way(x.compare(y), 0)) {
      return c;
    }
  }
  // The shared identifiers are equal here, so the shorter list precedes: "alpha" before "alpha.1".
  return three_way(a.pre.size(), b.pre.size());
}

}  // namespace corvano::app
