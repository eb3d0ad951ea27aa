#pragma once
// Small text pieces that views, prints and command arguments cut texts and
// JSON lists into. Pure, and none of them fails.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/model_entry.hpp"

namespace corvano::edits {

// A character that is Alphabetic or Numeric in the Unicode sense.
bool is_alphanumeric(char32_t cp);

// The person's licences (comma-separated, each trimmed of white space) that
// begin with a capital "F": the driving licences.
std::vector<std::string> driving_licences(const show::Person& person);

// The pieces between the characters that are neither letters nor digits,
// empty pieces included (two separators in a row, a leading or trailing
// separator).
std::vector<std::string> alphanumeric_words(std::string_view text);

// Every character of the text as a text of its own.
std::vector<std::string> text_letters(std::string_view text);

// The strings of a JSON list, in order; other items skipped. Anything but a
// list gives none.
std::vector<std::string> json_list_texts(const nlohmann::json& list);

}  // namespace corvano::edits
