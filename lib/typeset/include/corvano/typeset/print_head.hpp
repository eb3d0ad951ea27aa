#pragma once
// What every print shares: the language number, fixed texts given as French
// and German pairs (Italian looked up from the French), long dates with
// weekday and month names, the printed stamp, the head that every print's
// data begins with, and the file name a print's title becomes.
//
//   nlohmann::json data = print_event_head(state, language, title, stamp);
//   data["classes"] = ...;  // the builder's own keys
//
// Everything here is pure and never fails.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "corvano/show/state.hpp"

namespace corvano::typeset {

// 0 French (the default), 1 German, 2 Italian.
enum class Language : std::uint8_t { French = 0, German = 1, Italian = 2 };

// Exactly "de" gives German, exactly "it" Italian, every other text French.
Language parse_language_code(std::string_view code);
// "fr", "de" or "it".
std::string_view language_code(Language language);

// A fixed text in the language: the French or German text, or the Italian
// entry of the French text (the French text when the table has none).
std::string print_word(std::string_view french, std::string_view german, Language language);

// The words of a count: French and German, each for one and for more.
struct CountWords {
  std::string_view french_one;
  std::string_view french;
  std::string_view german_one;
  std::string_view german;
};

// A count, a blank and its word in the language ("1 classé", "3 classés",
// "1 klassiert", "1 classificato"): the word for one after 1, and in French
// after 0 too, as the page's plural rules have it; Italian looks its word up
// from the French one of the same count.
std::string counted_print_word(std::uint64_t count, const CountWords& words, Language language);

// What stands between a label and its value ("Juges\u202f: " in French,
// "Richter: " in German and Italian): French puts a narrow no-break space
// before the colon, as the page's texts do.
std::string_view colon_word(Language language);

// The date's first ten bytes (when it has that many and the eleventh begins
// a character) as "weekday day month[ year]" ("Donnerstag, 5. März 2026" in
// German); a text that is not year-month-day with a month of 1 to 12 comes
// back unchanged.
std::string format_long_date(std::string_view date, Language language, bool with_year);

// The print words of every print, one key per word, in the language.
nlohmann::json print_labels(Language language);

// {"title", "language", "printed", "labels", "event"}: the head of every
// print's data; a show without an event gets empty texts in "event".
nlohmann::json print_event_head(const show::ShowState& state, Language language,
                                std::string_view title, std::string_view printed);

// The Swiss local date and time of Unix milliseconds as "dd.mm.yyyy hh:mm".
std::string printed_stamp(std::uint64_t millis);
// The Swiss local "YYYY-MM-DD" of Unix milliseconds.
std::string swiss_local_day(std::uint64_t millis);

// The largest file name a print may take, ".pdf" included: the file
// system's 255 bytes less room for the suffix of the temporary file the
// print is written through.
inline constexpr std::size_t kMaxPrintFileName = 220;

// The file name of a print's title: letters and digits of any script and
// " .,-_()" kept, every other character (NUL, "/", "\" and control
// characters among them) one "-", trimmed, a leading "." made "-", cut at a
// character boundary so that with ".pdf" it fits `kMaxPrintFileName` (a cut
// name ends with "~" and eight hexadecimal digits of the title's hash, so
// two long titles that share their beginning keep two files), and ".pdf"
// appended.
std::string sanitize_file_name(std::string_view title);

}  // namespace corvano::typeset
