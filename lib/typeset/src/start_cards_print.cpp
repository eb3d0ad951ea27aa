// The start cards print: one card per starter of a class (or the card of
// one entry), with the class record, the rounds of its scoring table and
// the card words.

#include "corvano/typeset/start_cards_print.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/start_list_view.hpp"
#include "joined.hpp"
#include "print_words.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// A position of a text that begins a character (or is its end).
bool starts_character(std::string_view text, std::size_t at) {
  // UTF-8 continuation bytes have 10 as their top two bits, so the mask yields 0x80 for them
  // alone. An offset at or past the end returns true before text[at] is read.
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// "2010-04-23" as "23.04.2010"; empty when too short to cut.
std::string day_month_year(std::string_view date) {
  if (date.size() < 10) return "";
  // These are the edges of the year (0 to 4), month (5 to 7) and day (8 to 10). Character
  // boundaries are tested, not digits or separators. In "2010-04-2é" the é fills bytes 9 and 10,
  // so offset 10 falls inside it and the result is empty; half a character would be invalid UTF-8,
  // which nlohmann's dump rejects by default.
  for (std::size_t at : {4, 5, 7, 8, 10}) {
    if (!starts_character(date, at)) return "";
  }
  return std::string(date.substr(8, 2)) + "." + std::string(date.substr(5, 2)) + "." +
         std::string(date.substr(0, 4));
}

std::string first_record_text(const show::Entry& entry, std::string_view key) {
  // Record texts come from the entry's first horse alone, and front() on an empty list would be
  // undefined.
  if (entry.horses_on_entry.empty()) return "";
  return record_text(entry.horses_on_entry.front(), key).value_or("");
}

}  // namespace

std::vector<CardStarter> collect_start_cards(const show::ShowState& state,
                                             std::string_view class_id) {
  const views::StartListView view = views::build_start_list_view(state, class_id, true);
  std::vector<CardStarter> starters;
  for (const views::StartLine& line : view.lines) {
    const auto* starter = std::get_if<views::StartLine::Starter>(&line.value);
    // Lines that hold something other than a starter make get_if return null. The remaining
    // starters keep the order of the view, which is also the order of the printed cards.
    if (starter == nullptr || starter->not_starting) continue;
    starters.push_back({starter->start_number, starter->entry, starter->time});
  }
  return starters;
}

json build_card_class(const show::ShowState& state, const show::Class& cls, Language language) {
  const auto published = state.published_classes.find(cls.published);
  // Null when the state has no published class under this key, so each use below tests it first.
  const show::PublishedClass* pc =
      published == state.published_classes.end() ? nullptr : &published->second;
  std::string scoring;
  // The class's own text wins as soon as it is set, even to an empty string; the published text is
  // only the fallback.
  if (cls.scoring_text) {
    scoring = *cls.scoring_text;
  } else if (pc != nullptr && pc->scoring_text) {
    scoring = *pc->scoring_text;
  }
  return json{{"number", cls.number},
              {"name", views::class_title(state, cls)},
              {"category", pc != nullptr ? pc->category_text : ""},
              {"scoring", std::move(scoring)},
              {"date", format_long_date(cls.date, language, false)},
              {"time", cls.time_text}};
}

// The starter must come from collect_start_cards on the same state, since at() throws
// std::out_of_range for an unknown entry.
json build_start_card(const show::ShowState& state, const CardStarter& starter) {
  // The starters come from the start list of the same state: the entry is
  // always there.
  const show::Entry& entry = state.entries.at(starter.entry);
  const RiderNameParts rider = rider_name_parts(state, entry);
  // Stands in for a rider missing from the contacts, so that the card is still built. Being
  // static, it outlives the reference bound to it.
  static const show::Contact kNoContact;
  const auto found = state.contacts.find(entry.rider);
  const show::Contact& contact = found == state.contacts.end() ? kNoContact : found->second;

  // The town comes from the rider's name parts, street and postcode from the contact. Trimming
  // drops the space left when postcode or town is empty: no postcode and the town "Bern" give "
  // Bern", then "Bern".
  std::string address = joined(
      {contact.street, std::string(base::trim_white_space(contact.postcode + " " + rider.town))},
      ", ");
  if (address.empty()) address = rider.town;
  // The placeholder horse has an id too, which must not be printed as a passport number.
  const bool passport = entry.horse && *entry.horse != show::kPlaceholderHorse;
  // A missing number or time goes out as JSON null, a missing text as an empty string. The three
  // "gwp" values are told apart by position alone: rider, horse, pair.
  return json{{"number", starter.start_number ? json(*starter.start_number) : json(nullptr)},
              {"time", starter.time ? json(*starter.time) : json(nullptr)},
              {"rider", name_with_category_mark(state, entry, rider.name)},
              {"born", day_month_year(contact.birth_date.value_or(""))},
              {"licence", std::to_string(entry.rider)},
              {"club", rider.club},
              {"address", std::move(address)},
              {"phone", joined({contact.phone_mobile, contact.phone_private}, " · ")},
              {"horse", views::horse_name(state, entry)},
              {"passport", passport ? std::to_string(*entry.horse) : ""},
              {"signalement", first_record_text(entry, "pferd_signalement")},
              {"pedigree", joined({first_record_text(entry, "vater_name"),
                                   first_record_text(entry, "vater_der_mutter_name")},
                                  " × ")},
              {"owner", joined({first_record_text(entry, "pferd_besitzer"),
                                first_record_text(entry, "pferd_mitbesitzer")},
                               " / ")},
              {"level", entry.stage ? std::to_string(*entry.stage) : ""},
              {"hc", entry.hors_concours},
              {"gwp", json::array({format_decimal_or_zero(entry.winning_points.rider),
                                   format_decimal_or_zero(entry.winning_points.horse),
                                   format_decimal_or_zero(entry.winning_points.pair)})}};
}

void set_card_labels(json& data, Language language) {
  static constexpr PrintWord kLabels[] = {
      {"remarks", "Remarques", "Bemerkungen"},
      {"rank", "Rang", "Rang"},
      {"born", "Date de naissance", "Geburtsdatum"},
      {"owner", "Propriétaire", "Besitzer"},
      {"winning_points", "Somme de points", "Gewinnpunkte"},
      {"points_short", "SoP", "GWP"},
      {"horse_short", "cheval", "Pferd"},
      {"rider_short", "cav.", "Reiter"},
      {"pair_short", "couple", "Paar"},
      {"club", "Société", "Verein"},
      {"start_time", "Heure", "Zeit"},
      {"dropped", "Biffé", "Streichr."},
      {"team_total", "Total de l’équipe", "Total Equipe"},
  };
  set_print_words(data["labels"], kLabels, language);
}

PrintDocument build_start_cards_print(const show::ShowState& state, std::string_view class_id,
                                      const StartCardOptions& options, Language language,
                                      std::string_view printed) {
  const auto found = state.classes.find(std::string(class_id));
  // found is dereferenced right below, so this relies on base::fail not returning.
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  std::vector<CardStarter> starters = collect_start_cards(state, class_id);
  if (options.entry) {
    // collect_start_cards has already left out those not starting, so asking for the card of such
    // an entry ends in the failure below. Without options.entry, a class with no starters gives an
    // empty card list instead.
    std::erase_if(starters, [&](const CardStarter& s) { return s.entry != *options.entry; });
    if (starters.empty()) {
      base::fail("entry {} does not start in class {}", *options.entry, cls.number);
    }
  }
  json cards = json::array();
  for (const CardStarter& starter : starters) cards.push_back(build_start_card(state, starter));

  // One entry's card names its rider and horse: a rider with two horses in
  // the class gets two cards, each in a file of its own.
  std::string title;
  const std::string number = class_number_for_title(cls, language);
  if (options.entry) {
    // Both references point into cards, which is moved into data further down, so the title must
    // be finished before that. front() is valid because the check above left at least one starter.
    const json& rider = cards.front()["rider"];
    const json& horse = cards.front()["horse"];
    title = print_word("Carte de départ", "Startkarte", language) + " " + number + " \u2013 " +
            joined({rider.is_string() ? rider.get<std::string>() : "",
                    horse.is_string() ? horse.get<std::string>() : ""},
                   ", ");
  } else {
    title = print_word("Cartes de départ", "Startkarten", language) + " " + number;
  }
  // The title is still read here; it moves into the document only in the return statement.
  json data = print_event_head(state, language, title, printed);
  data["cards"] = std::move(cards);
  data["paper"] = options.paper_a5 ? "a5" : "a4";
  data["class"] = build_card_class(state, cls, language);
  data["rounds"] = build_card_rounds(state, cls, language, false);
  set_card_labels(data, language);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 8};
}

}  // namespace corvano::typeset
