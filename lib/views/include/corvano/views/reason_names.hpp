#pragma once
// The words of a line that is out, by the name of its reason as the show
// holds it (the federation's German names, and the office's own name of a
// line its values put out): the ranking prints and the Excel export of a
// ranking write them in the reader's language, so that paper and workbook
// say what the ranking tab says. Italian is looked up from the French.

#include <optional>
#include <string_view>

namespace corvano::views {

struct ReasonWords {
  std::string_view french;
  std::string_view german;
};

// "éliminé" / "ausgeschieden", "abandon" / "aufgegeben", "retiré" /
// "verzichtet", "autre" / "andere", "Temps maximum dépassé" / "Maximalzeit
// überschritten", "non parti" / "nicht gestartet", the name matched without
// regard to case; none for a name of another reason, which is written as the
// show holds it.
std::optional<ReasonWords> reason_words(std::string_view name);

}  // namespace corvano::views
