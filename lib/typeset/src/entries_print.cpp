// The entries in detail: the office's money and contact list of the entries,
// rider by rider with town and telephone numbers, and under each horse the
// entries with class, start number, both fees, what was paid, the rider's
// remarks and the office's comment. For one published class or the show.

#include <algorithm>

#include "corvano/base/utf8.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "corvano/views/combined_view.hpp"
#include "joined.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

std::string money_or_empty(const std::optional<base::Decimal>& amount) {
  return amount ? money_text(*amount) : std::string();
}

// The class label and start number of the entry's first start, taking the
// start lists in class-id order; the published class's number and "–" when
// no start list holds the entry.
std::pair<std::string, std::string> class_and_number(const show::ShowState& state,
                                                     const show::Entry& entry,
                                                     const show::PublishedClass* pc) {
  for (const auto& [class_id, starts] : state.start_lists) {
    const auto found = std::ranges::find(starts, entry.id, &show::Start::entry);
    if (found == starts.end()) continue;
    return {show::class_label(state.classes, class_id),
            found->start_number ? std::to_string(*found->start_number) : "\u2013"};
  }
  return {pc != nullptr ? pc->number : std::string(), "\u2013"};
}

json entry_row(const show::ShowState& state, const show::Entry& entry) {
  const auto published = state.published_classes.find(entry.published);
  const show::PublishedClass* pc =
      published == state.published_classes.end() ? nullptr : &published->second;
  auto [label, number] = class_and_number(state, entry, pc);
  if (entry.status != show::EntryStatus::Entered) label += " NS";
  std::optional<base::Decimal> fee2;
  if (pc != nullptr && pc->record.is_object()) {
    if (const auto found = pc->record.find("nenngeld2"); found != pc->record.end()) {
      fee2 = decimal_from_json_value(*found);
    }
  }
  const std::optional<base::Decimal> fee = pc != nullptr ? pc->fee : std::nullopt;
  const auto note = state.notes.find(entry.id);
  return json{
      {"class", std::move(label)},
      {"number", std::move(number)},
      {"fee", money_or_empty(fee)},
      {"fee2", money_or_empty(fee2)},
      {"paid", money_or_empty(entry.fee_paid)},
      {"underpaid", entry.fee_paid && fee && *entry.fee_paid < *fee},
      {"remarks", note == state.notes.end()
                      ? std::string()
                      : views::clear_removed_placeholder(note->second.remarks)},
      {"comment", entry.comment},
  };
}

json rider_object(const show::ShowState& state, std::uint64_t rider, json horses) {
  const auto person = state.persons.find(rider);
  const show::Person* p = person == state.persons.end() ? nullptr : &person->second;
  std::vector<std::string> phones;
  if (const auto contact = state.contacts.find(rider); contact != state.contacts.end()) {
    for (const std::string* phone :
         {&contact->second.phone_private, &contact->second.phone_mobile}) {
      if (!base::trim_white_space(*phone).empty()) phones.push_back(*phone);
    }
  }
  return json{{"rider", p != nullptr ? p->last_name + " " + p->first_name : std::string()},
              {"town", p != nullptr ? p->town : std::string()},
              {"phones", joined(phones, " · ")},
              {"horses", std::move(horses)}};
}

}  // namespace

std::optional<base::Decimal> decimal_from_json_value(const json& value) {
  std::string text;
  if (value.is_number()) {
    text = value.dump();
  } else if (value.is_string()) {
    text = std::string(base::trim_white_space(value.get_ref<const std::string&>()));
  } else {
    return std::nullopt;
  }
  if (auto plain = base::parse_decimal_plain(text)) return plain;
  return base::parse_decimal_scientific(text);
}

std::string money_text(const base::Decimal& amount) {
  return "CHF " + base::trim_trailing_zeros(views::round_half_even(amount, 2)).to_string();
}

PrintDocument build_entries_detail_print(const show::ShowState& state,
                                         std::optional<std::uint64_t> published, Language language,
                                         std::string_view printed) {
  std::vector<const show::Entry*> entries;
  for (const auto& [id, entry] : state.entries) {
    if ((!published || entry.published == *published) && !entry.waiting_list) {
      entries.push_back(&entry);
    }
  }
  std::ranges::stable_sort(entries, [&state](const show::Entry* a, const show::Entry* b) {
    return show::compare_entries_by_rider(*a, *b, state);
  });
  json riders = json::array();
  for (std::size_t begin = 0; begin < entries.size();) {
    const std::uint64_t rider = entries[begin]->rider;
    json horses = json::array();
    std::size_t end = begin;
    for (; end < entries.size() && entries[end]->rider == rider; ++end) {
      const std::string horse = show::horse_name_key(state, *entries[end]);
      auto group = std::ranges::find_if(horses, [&](const json& g) { return g["horse"] == horse; });
      if (group == horses.end()) {
        horses.push_back(json{{"horse", horse}, {"entries", json::array()}});
        group = std::prev(horses.end());
      }
      (*group)["entries"].push_back(entry_row(state, *entries[end]));
    }
    riders.push_back(rider_object(state, rider, std::move(horses)));
    begin = end;
  }
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  std::string title = word("Inscriptions en détail", "Nennungen im Detail");
  if (published) {
    if (const auto pc = state.published_classes.find(*published);
        pc != state.published_classes.end()) {
      title += " · " + word("épreuve", "Prüfung") + " " + pc->second.number;
    }
  }
  json data = print_event_head(state, language, title, printed);
  data["riders"] = std::move(riders);
  json& labels = data["labels"];
  labels["fee"] = word("Finance 1", "Nenngeld 1");
  labels["fee2"] = word("Finance 2", "Nenngeld 2");
  labels["paid"] = word("Payé", "Bezahlt");
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 11};
}

}  // namespace corvano::typeset
