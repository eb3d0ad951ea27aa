#pragma once
// The names of the phase kinds as the office writes them, in French and
// German (Italian looked up from the French): the prints head their phase
// columns and titles with them, and the history names a phase's class by
// them, so that paper and history say the same word.

#include <string_view>

#include "corvano/show/model_class.hpp"

namespace corvano::views {

struct PhaseWords {
  std::string_view french;
  std::string_view german;
};

// "Dressage" / "Dressur", "Terrain" / "Gelände", "Épreuve spéciale" /
// "Spezialprüfung", ... of a phase kind.
PhaseWords phase_kind_words(show::PhaseKind kind);

}  // namespace corvano::views
