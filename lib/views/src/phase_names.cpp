// The phase kinds' names, one row per kind in the kinds' order.

#include "corvano/views/phase_names.hpp"

#include <cstddef>

namespace corvano::views {

PhaseWords phase_kind_words(show::PhaseKind kind) {
  static constexpr PhaseWords kNames[] = {
      {"Dressage", "Dressur"},
      {"Saut", "Springen"},
      {"Cross", "Gelände"},
      {"Terrain", "Gelände"},
      {"Maniabilité", "Kegelfahren"},
      {"Derby", "Derby"},
      {"Épreuve spéciale", "Spezialprüfung"},
      {"Multi-test", "Multitest"},
      {"Présentation", "Präsentation"},
  };
  return kNames[static_cast<std::size_t>(kind)];
}

}  // namespace corvano::views
