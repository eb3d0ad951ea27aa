/*
 * Translates phase kinds to their JSON names and display names, finds the kind for a given code,
 * and prints times of day. Both name lookups use the kind's number as an index, so the table here
 * and the name list in PhaseKind's JSON form must follow the order of the enumeration. The code
 * lookup goes the other way: the place of the matching row becomes the kind.
 */
#include "corvano/show/model_class.hpp"

#include <fmt/format.h>

#include <array>

#include "corvano/base/json_record.hpp"

namespace corvano::show {

namespace {

struct PhaseKindNames {
  std::string_view display;
  std::array<std::string_view, 3> codes;  // empty places unused
};

// In the order of the kinds.
constexpr std::array<PhaseKindNames, 9> kNames{{
    {"Dressage", {"cd", "dressur", "paradressur"}},
    {"Jumping", {"cs", "springen"}},
    {"Cross", {"cross"}},
    {"Marathon", {"ge", "gelaende"}},
    {"Cones", {"hi", "hindernis"}},
    {"Derby", {"de", "derby"}},
    {"Open", {"of", "op", "offene"}},
    {"Multitest", {"mt", "multitest"}},
    {"Presentation", {"pr", "praesentation", "pr\xC3\xA4sentation"}},
}};

}  // namespace

std::string phase_kind_name(PhaseKind kind) {
  const auto& form = static_cast<const base::json::EnumForm&>(base::json::form_of<PhaseKind>());
  return form.variants().at(static_cast<std::size_t>(kind)).name;
}

std::string_view phase_kind_display_name(PhaseKind kind) {
  return kNames[static_cast<std::size_t>(kind)].display;
}

std::optional<PhaseKind> phase_kind_from_code(std::string_view code) {
  std::string lower(code);
  for (char& c : lower) {
    // Only A to Z are folded, so "CD" finds the first row; bytes beyond ASCII are compared as they
    // stand.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    for (std::string_view accepted : kNames[i].codes) {
      // Unused places are empty views. Without the first test an empty code would match the spare
      // place of the second row and come back as Jumping.
      if (!accepted.empty() && accepted == lower) return static_cast<PhaseKind>(i);
    }
  }
  return std::nullopt;
}

std::string fmt_time_of_day(TimeOfDay time) {
  // 545 minutes give "09:05"; 1500 minutes are hour 25, which wraps to "01:00".
  return fmt::format("{:02}:{:02}", (time.minutes / 60) % 24, time.minutes % 60);
}

}  // namespace corvano::show
