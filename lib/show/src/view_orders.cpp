/*
 * Orderings and sort keys for the lists a show displays: published rows, classes, roles, people,
 * judges, marks, titles and starts. The comparators answer whether a comes before b, as a standard
 * sort expects, and keep no state, so keys are worked out again at each comparison. Where a
 * number, code or start is missing, the key becomes kNoNumber32, which makes such items equivalent
 * to each other instead of failing. Items that compare equivalent keep their given order only
 * under a stable sort.
 */
#include "corvano/show/view_orders.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "corvano/base/collate.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/edit_orders.hpp"

namespace corvano::show {

namespace {

// The value of a member when it is a JSON string.
const std::string* string_member(const nlohmann::json& row, const char* key) {
  // A row that is no object, a missing key and a value of another type all give null. Otherwise
  // the pointer leads into the row itself, so it must not outlive or survive a change of that
  // member.
  if (!row.is_object()) return nullptr;
  const auto found = row.find(key);
  if (found == row.end() || !found->is_string()) return nullptr;
  return &found->get_ref<const std::string&>();
}

// The words of a text (split at white space) joined by single spaces.
std::string join_words(std::string_view text) {
  std::string out;
  std::string word;
  std::size_t pos = 0;
  const auto flush = [&] {
    if (word.empty()) return;
    // The space goes in before the second and later words only, so "  A   B " becomes "A B" and
    // blank text becomes empty.
    if (!out.empty()) out.push_back(' ');
    out += word;
    word.clear();
  };
  while (pos < text.size()) {
    const std::size_t begin = pos;
    // Decoding moves pos past the character, which is what ends the loop; the original bytes from
    // begin to pos are then copied, not encoded anew.
    const char32_t cp = base::decode_utf8(text, pos);
    if (u_isUWhiteSpace(static_cast<UChar32>(cp))) {
      flush();
    } else {
      word.append(text.substr(begin, pos - begin));
    }
  }
  flush();
  return out;
}

std::uint32_t start_order_of(std::uint64_t entry, const std::vector<show::Start>& starts) {
  const auto found = std::ranges::find(starts, entry, &show::Start::entry);
  return found == starts.end() ? kNoNumber32 : found->order;
}

}  // namespace

// Dates compare as text before numbers do; a row without a date gets the empty string and so sorts
// ahead of dated ones.
std::pair<std::string, std::uint32_t> published_row_key(const nlohmann::json& row) {
  const std::string* date = string_member(row, "date");
  const std::string* number = string_member(row, "number");
  return {date != nullptr ? *date : std::string(),
          number != nullptr ? text_number_key(*number) : kNoNumber32};
}

bool compare_published_rows(const nlohmann::json& a, const nlohmann::json& b) {
  return published_row_key(a) < published_row_key(b);
}

bool compare_classes_by_day(const show::Class& a, const show::Class& b) {
  if (a.date != b.date) return a.date < b.date;
  return compare_classes_of_day(a, b);
}

bool compare_by_name_key(const nlohmann::json& a, const nlohmann::json& b) {
  const std::string* name_a = string_member(a, "name");
  const std::string* name_b = string_member(b, "name");
  // Rows without a name come first. Two of them give false both ways, as a strict weak ordering
  // requires.
  if (name_a == nullptr || name_b == nullptr) return name_a == nullptr && name_b != nullptr;
  return *name_a < *name_b;
}

// The reference points into role, so role must outlive it. A blank Italian name falls back to the
// French one, which also serves every language other than "de" and "it".
const std::string& event_role_name(const show::RoleDef& role, std::string_view language) {
  if (language == "de") return role.name_de;
  if (language == "it" && !is_blank(role.name_it)) return role.name_it;
  return role.name_fr;
}

bool compare_event_roles(const show::RoleDef& a, const show::RoleDef& b,
                         std::string_view language) {
  return event_role_name(a, language) < event_role_name(b, language);
}

// Plain byte order, unlike the collation used in compare_entries_by_rider.
bool compare_person_names(const show::Person& a, const show::Person& b) {
  return std::tie(a.last_name, a.first_name) < std::tie(b.last_name, b.first_name);
}

bool compare_entries_by_rider(const show::Entry& a, const show::Entry& b,
                              const show::ShowState& state) {
  if (const auto c = base::collate_compare(rider_name_key(state, a), rider_name_key(state, b));
      c != 0) {
    return c < 0;
  }
  // Different riders with the same name key are told apart by id, so their entries don't mix.
  return a.rider < b.rider;
}

std::size_t judge_letter_place(std::string_view letter) {
  // "E" gives 0, "C" gives 2 and "B" gives 4; a letter not in the list, such as "K", gives 9 and
  // goes last.
  const std::size_t found = std::string_view("EHCMB").find(letter);
  return found == std::string_view::npos ? 9 : found;
}

bool compare_judge_positions(const std::pair<std::string, std::string>& a,
                             const std::pair<std::string, std::string>& b) {
  return judge_letter_place(a.first) < judge_letter_place(b.first);
}

bool compare_assignments_by_id(const show::Assignment& a, const show::Assignment& b) {
  return text_number_key64(a.id) < text_number_key64(b.id);
}

bool compare_mark_keys(const std::pair<std::string, base::Decimal>& a,
                       const std::pair<std::string, base::Decimal>& b) {
  const std::uint32_t number_a = text_number_key(a.first);
  const std::uint32_t number_b = text_number_key(b.first);
  if (number_a != number_b) return number_a < number_b;
  // Keys that yield the same number are ordered by their text, so only identical keys are
  // equivalent.
  return a.first < b.first;
}

std::vector<std::string> candidate_titles(const std::vector<std::string>& licences) {
  std::vector<std::string> titles;
  for (const std::string& licence : licences) {
    std::string title = join_words(licence);
    // Compared after joining, so licences differing only in spacing give one title, at the place
    // of the first.
    if (std::ranges::find(titles, title) == titles.end()) titles.push_back(std::move(title));
  }
  return titles;
}

std::uint32_t title_code_key(std::string_view title, const LicenceCodeLookup& lookup) {
  // With no lookup set, all titles share one key and none comes before another.
  const std::optional<std::uint32_t> code = lookup ? lookup(title) : std::nullopt;
  // A code of 0 counts as no code.
  return code && *code != 0 ? *code : kNoNumber32;
}

bool compare_titles(std::string_view a, std::string_view b, const LicenceCodeLookup& lookup) {
  return title_code_key(a, lookup) < title_code_key(b, lookup);
}

bool compare_starts_by_order(const show::Start& a, const show::Start& b) {
  return std::pair(a.order, a.team_order.value_or(kNoNumber32)) <
         std::pair(b.order, b.team_order.value_or(kNoNumber32));
}

// Both entries are searched for in starts at each comparison, so the cost grows with its length.
bool compare_starter_rows(const show::StartListRow::Starter& a,
                          const show::StartListRow::Starter& b,
                          const std::vector<show::Start>& starts) {
  return start_order_of(a.entry, starts) < start_order_of(b.entry, starts);
}

}  // namespace corvano::show
