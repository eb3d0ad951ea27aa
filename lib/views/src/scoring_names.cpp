// Scoring table codes shown by their names in the reader's language.

#include "corvano/views/scoring_names.hpp"

#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

// Compares the trimmed text exactly with each table's code. Text that is empty or matches no table
// comes back as given, with its surrounding white space.
std::string scoring_text_name(const show::ShowState& state, std::string_view text,
                              std::string_view language) {
  const std::string_view code = base::trim_white_space(text);
  if (code.empty()) return std::string(text);
  for (const auto& [id, table] : state.scoring_tables) {
    if (table.code != code) continue;
    const std::string* name = &table.name_fr;
    // A language other than "de" or "it" takes the French name. An empty choice falls back to
    // French, then to `name`: "de" with an empty `name` gives `name_fr`.
    if (language == "de") name = &table.name;
    if (language == "it" && !table.name_it.empty()) name = &table.name_it;
    if (name->empty()) name = table.name_fr.empty() ? &table.name : &table.name_fr;
    // A match without a usable name does not end the search, so a later table with the same code
    // can still give one.
    if (!name->empty()) return *name;
  }
  return std::string(text);
}

namespace {

// The title whose last part is the scoring text, that part named; a class
// with a name of its own keeps it.
std::string title_named(const show::ShowState& state, std::string title, std::string_view name,
                        std::string_view scoring, std::string_view language) {
  if (!base::trim_white_space(name).empty()) return title;
  const std::string_view code = base::trim_white_space(scoring);
  // With scoring " A2 ", the title "5 A2" is cut to "5 " and gets the table's name; an unknown
  // code is simply put back.
  if (code.empty() || !title.ends_with(code)) return title;
  title.resize(title.size() - code.size());
  return title + scoring_text_name(state, code, language);
}

}  // namespace

std::string class_title_named(const show::ShowState& state, const show::Class& cls,
                              std::string_view language) {
  const show::PublishedClass* published = show::class_published(state, cls);
  std::string scoring;
  // The class's own text wins over the published one even when it is empty.
  if (cls.scoring_text) {
    scoring = *cls.scoring_text;
  } else if (published != nullptr && published->scoring_text) {
    scoring = *published->scoring_text;
  }
  return title_named(state, class_title(state, cls), cls.name, scoring, language);
}

std::string class_row_title_named(const show::ShowState& state, const ClassRow& row,
                                  std::string_view language) {
  return title_named(state, row.title, row.name, row.scoring, language);
}

}  // namespace corvano::views
