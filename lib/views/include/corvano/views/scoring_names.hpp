#pragma once
// The names of scoring tables in a language. A class's scoring text is
// often the code of one of the show's scoring tables ("ZEIT",
// "FAHREN_HI"), which says nothing to a reader: where it is one, the
// table's name in the reader's language is shown in its place.

#include <string>
#include <string_view>

#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

// The name in the language ("fr", "de" or "it"; any other code reads as
// "fr") of the show's scoring table whose code is exactly the trimmed text;
// a missing Italian or French name falls back to the French, then the
// German one. The text itself when no table has that code.
std::string scoring_text_name(const show::ShowState& state, std::string_view text,
                              std::string_view language);

// `class_title` with its scoring part, when it has one, named as
// `scoring_text_name` names it.
std::string class_title_named(const show::ShowState& state, const show::Class& cls,
                              std::string_view language);
// The same of a class row's title, from the row's name, title and scoring.
std::string class_row_title_named(const show::ShowState& state, const ClassRow& row,
                                  std::string_view language);

}  // namespace corvano::views
