#pragma once
// Tables of a print's own words: each key with its French and German text,
// set into the data's "labels" in the print's language (Italian looked up
// from the French).

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/class_rows_queries.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

struct PrintWord {
  std::string_view key;
  std::string_view french;
  std::string_view german;
};

// Sets (or replaces) each word of the table under its key.
inline void set_print_words(nlohmann::json& labels, std::span<const PrintWord> words,
                            Language language) {
  for (const PrintWord& word : words) {
    labels[std::string(word.key)] = print_word(word.french, word.german, language);
  }
}

// Whether the class is driven: a phase of a combined driving class, or that
// class itself.
inline bool class_is_driven(const show::ShowState& state, const show::Class& cls) {
  if (cls.phase) return show::class_is_driving(state, cls);
  return show::class_discipline_code(state, cls) == "CA";
}

// A print of driven classes only names its competitors drivers, as the
// driving judges' sheets do: the head's "rider" becomes "Meneur" / "Fahrer".
inline void name_drivers(nlohmann::json& labels, const show::ShowState& state,
                         const std::vector<std::string>& class_ids, Language language) {
  if (class_ids.empty()) return;
  for (const std::string& id : class_ids) {
    const auto found = state.classes.find(id);
    if (found == state.classes.end() || !class_is_driven(state, found->second)) return;
  }
  static constexpr PrintWord kDriver[] = {{"rider", "Meneur", "Fahrer"}};
  set_print_words(labels, kDriver, language);
}

}  // namespace corvano::typeset
