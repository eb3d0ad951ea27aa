// The reasons' words, one row per reason name.

#include "corvano/views/reason_names.hpp"

#include <algorithm>

#include "corvano/show/class_rows_queries.hpp"

namespace corvano::views {

std::optional<ReasonWords> reason_words(std::string_view name) {
  struct Reason {
    std::string_view name;
    ReasonWords words;
  };
  static constexpr Reason kReasons[] = {
      {"ausgeschieden", {"éliminé", "ausgeschieden"}},
      {"aufgegeben", {"abandon", "aufgegeben"}},
      {"verzichtet", {"retiré", "verzichtet"}},
      {"andere", {"autre", "andere"}},
      // A line its values put out.
      {show::kOverTimeLimitReason, {"Temps maximum dépassé", "Maximalzeit überschritten"}},
      // A line a final phase holds no value of.
      {show::kNotStartedReason, {"non parti", "nicht gestartet"}}};
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (const Reason& reason : kReasons) {
    const bool same =
        std::ranges::equal(name, reason.name, [&](char a, char b) { return lower(a) == lower(b); });
    if (same) return reason.words;
  }
  return std::nullopt;
}

}  // namespace corvano::views
