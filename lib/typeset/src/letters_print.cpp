// The letters to the riders: one page per rider with the address where a
// window envelope shows it, the office's own text, and the rider's entries
// with date, time, class, start number, horse and fee, ending with the total.

#include <algorithm>
#include <map>

#include "corvano/show/view_orders.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The entries that still start: entered, not withdrawn at the federation,
// not on the waiting list.
bool letter_counts(const show::Entry& entry) {
  return entry.status == show::EntryStatus::Entered && entry.fed_status != "abgemeldet" &&
         !entry.waiting_list;
}

// The number right-aligned in six characters filled with zeros; a longer
// number is kept whole.
std::string padded_number(const std::string& number) {
  // The size test comes first because 6 - size() is unsigned and would wrap for a longer number.
  // "12" becomes "000012" and "9" becomes "000009", so comparing them as text gives the numeric
  // order.
  return number.size() >= 6 ? number : std::string(6 - number.size(), '0') + number;
}

}  // namespace

// Besides the returned row this has two side results: the entry's fee is added to total, which the
// caller carries from row to row, and sort_key is overwritten with the text the caller sorts the
// rows by.
json letter_entry_row(const show::ShowState& state, const show::Entry& entry, Language language,
                      base::Decimal& total, std::string& sort_key) {
  const auto published = state.published_classes.find(entry.published);
  const show::PublishedClass* pc =
      published == state.published_classes.end() ? nullptr : &published->second;
  // An entry without a published class, or with a class that has no fee, counts as zero and still
  // prints "0.00".
  const base::Decimal fee = pc != nullptr && pc->fee ? *pc->fee : base::Decimal(0);
  total += fee;
  const show::Start* start = nullptr;
  const show::Class* cls = nullptr;
  // The first start list that holds the entry decides both the start number and the class; later
  // lists are not looked at. If the class of that list is not in the state, the start number is
  // still printed but the time stays null.
  for (const auto& [class_id, starts] : state.start_lists) {
    const auto found = std::ranges::find(starts, entry.id, &show::Start::entry);
    if (found == starts.end()) continue;
    start = &*found;
    const auto held = state.classes.find(class_id);
    if (held != state.classes.end()) cls = &held->second;
    break;
  }
  // The number of the class actually started in wins over the published one. The sort key below
  // uses the published number all the same.
  std::string class_number;
  if (cls != nullptr) {
    class_number = cls->number;
  } else if (pc != nullptr) {
    class_number = pc->number;
  }
  // Date, blank, padded number, such as "2025-05-03 000012": a year-first date sorts by time as
  // plain text. Without a published class the key is " 000000", which sorts ahead of every key
  // that begins with a digit.
  sort_key = (pc != nullptr ? pc->date : std::string()) + " " +
             padded_number(pc != nullptr ? pc->number : std::string());
  return json{
      {"date", pc != nullptr ? format_long_date(pc->date, language, false) : std::string()},
      {"time", cls != nullptr && !cls->time_text.empty() ? json(cls->time_text) : json(nullptr)},
      {"class", std::move(class_number)},
      {"category", pc != nullptr ? pc->category_text : std::string()},
      {"number",
       start != nullptr && start->start_number ? json(*start->start_number) : json(nullptr)},
      {"horse", views::horse_name(state, entry)},
      {"fee", two_places(fee)},
  };
}

// Puts one rider's page together: address_parts gives the address lines, letter_entry_row gives a
// row per entry and sums the fees on the way.
json rider_letter(const show::ShowState& state, const show::Person& person,
                  const std::vector<const show::Entry*>& entries, Language language) {
  const AddressParts address = address_parts(person, contact_of(state, person.id));
  json lines = json::array();
  // Empty parts are skipped so the address shows no gaps; a Swiss address loses its country line
  // here, because address_parts leaves that part empty.
  for (const std::string* line :
       {&address.salutation, &address.name, &address.street, &address.town, &address.country}) {
    if (!line->empty()) lines.push_back(*line);
  }
  base::Decimal total(0);
  std::vector<std::pair<std::string, json>> rows;
  for (const show::Entry* entry : entries) {
    std::string key;
    json row = letter_entry_row(state, *entry, language, total, key);
    rows.emplace_back(std::move(key), std::move(row));
  }
  // Only the key is compared, never the json. Rows with the same date and number keep the order of
  // the entries passed in.
  std::ranges::stable_sort(rows, {}, &std::pair<std::string, json>::first);
  json out_rows = json::array();
  for (auto& [key, row] : rows) out_rows.push_back(std::move(row));
  return json{{"address", std::move(lines)},
              {"entries", std::move(out_rows)},
              {"total", two_places(total)}};
}

std::string letters_place_date(const show::ShowState& state, std::string_view day,
                               Language language) {
  const std::string place = state.event ? state.event->place : std::string();
  return place + ", " + format_long_date(day, language, true);
}

PrintDocument build_letters_print(const show::ShowState& state, std::string_view text,
                                  bool window_right, std::string_view place_date, Language language,
                                  std::string_view printed) {
  // Holds pointers into state.entries, and the riders list below points into this map in turn, so
  // neither may change until the letters are built. A rider gets a group only through an entry
  // that counts, so no letter has an empty list.
  std::map<std::uint64_t, std::vector<const show::Entry*>> by_rider;
  for (const auto& [id, entry] : state.entries) {
    if (letter_counts(entry)) by_rider[entry.rider].push_back(&entry);
  }
  std::vector<std::pair<const show::Person*, const std::vector<const show::Entry*>*>> riders;
  for (const auto& [rider, entries] : by_rider) {
    // A rider id without a person record has no name or address to write to and gets no letter.
    const auto person = state.persons.find(rider);
    if (person != state.persons.end()) riders.emplace_back(&person->second, &entries);
  }
  // The groups arrive in ascending rider id, and the stable sort keeps that order for riders whose
  // names compare equal.
  std::ranges::stable_sort(riders, [](const auto& a, const auto& b) {
    return show::compare_person_names(*a.first, *b.first);
  });
  json letters = json::array();
  for (const auto& [person, entries] : riders) {
    letters.push_back(rider_letter(state, *person, *entries, language));
  }
  std::string title = print_word("Lettres aux cavaliers", "Briefe an die Reiter", language);
  json data = print_event_head(state, language, title, printed);
  data["letters"] = std::move(letters);
  data["text"] = std::string(text);
  data["window"] = window_right ? "right" : "left";
  data["place_date"] = std::string(place_date);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 7};
}

}  // namespace corvano::typeset
