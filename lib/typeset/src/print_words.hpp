#pragma once
// Tables of a print's own words: each key with its French and German text,
// set into the data's "labels" in the print's language (Italian looked up
// from the French).

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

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

}  // namespace corvano::typeset
