#pragma once
// A show's history: its operation log as readable lines, newest first, in
// French, German or Italian. Each line says what its operations did (a text
// built from the change and the show's current state), who made them, on
// which device and when; like operations of one author in a row share a line.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

enum class HistoryLanguage { French, German, Italian };

// Exactly "de" is German, exactly "it" Italian, any other code French.
HistoryLanguage history_language(std::string_view code);

// One line of the history.
struct HistoryLine {
  std::uint64_t millis = 0;  // of the oldest operation of the line
  std::string author;
  std::string device;  // of the newest operation of the line
  std::string kind;
  std::string text;
  std::uint64_t count = 1;
};

// The lines a history answers when no limit is asked.
inline constexpr std::size_t kDefaultHistoryLimit = 300;

// The kinds whose consecutive operations of one author share a line even when
// their texts differ.
bool is_grouped_history_kind(std::string_view kind);

// "{class label}": the class's number, else the number it had
// (`show::class_number_shown`), else empty: never its id.
std::string history_class_label(const show::ShowState& state, const std::string& class_id);
// "épreuve {class label}" in the language.
std::string history_class_text(const show::ShowState& state, const std::string& class_id,
                               HistoryLanguage language);
// ", " and the class text.
std::string history_class_list_text(const show::ShowState& state, const std::string& class_id,
                                    HistoryLanguage language);
// "{rider} / {horse}" of the entry, of the entry as it stood when removed
// when the show no longer holds it, else empty: never its id.
std::string history_entry_label(const show::ShowState& state, std::uint64_t entry);

// The text of a change in the language, read with the show's current state.
std::string history_text(const show::Change& change, const show::ShowState& state,
                         HistoryLanguage language);
// The same, with " : " written ": " in German and Italian.
std::string history_line_text(const show::Change& change, const show::ShowState& state,
                              HistoryLanguage language);

// The lines of a log (in stamp order), newest first: operations whose text
// and author hold every word of the query, like ones merged, at most `limit`
// lines.
std::vector<HistoryLine> history_lines(const std::vector<show::Operation>& operations,
                                       const show::ShowState& state, HistoryLanguage language,
                                       std::string_view query, std::size_t limit);

// The lines as the command answers them.
nlohmann::json history_json(const std::vector<HistoryLine>& lines);

}  // namespace corvano::views
