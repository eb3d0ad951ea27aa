// The labels print: address labels of the riders, judges' labels (one per
// starter and dressage judge, to stick on the judges' sheets) and prize
// labels of a class, placed on a sheet of sticky labels. Template 6 lays
// the places out as the sheet; the first `skip` places stay empty for a
// sheet already partly used.

#include <algorithm>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/start_list_view.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

json styled_line(std::string text, bool bold, std::optional<double> size, bool muted) {
  json line = label_line(std::move(text), bold);
  if (size) line["size"] = *size;
  if (muted) line["muted"] = true;
  return line;
}

json label_of(json lines) {
  return json{{"lines", std::move(lines)}};
}

const show::Class& class_or_fail(const show::ShowState& state, const std::string& class_id) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  return found->second;
}

json address_labels(const show::ShowState& state, Language language) {
  std::set<std::uint64_t> riders;
  for (const auto& [id, entry] : state.entries) riders.insert(entry.rider);
  std::vector<const show::Person*> persons;
  for (const std::uint64_t rider : riders) {
    const auto found = state.persons.find(rider);
    if (found != state.persons.end()) persons.push_back(&found->second);
  }
  std::ranges::stable_sort(persons, [](const show::Person* a, const show::Person* b) {
    return show::compare_person_names(*a, *b);
  });
  json labels = json::array();
  for (const show::Person* person : persons) {
    const show::Contact* contact = contact_of(state, person->id);
    if (contact == nullptr) continue;
    const AddressParts address = address_parts(*person, contact);
    json lines = json::array();
    if (!address.salutation.empty()) lines.push_back(label_line(address.salutation, false));
    lines.push_back(label_line(address.name, true));
    if (!address.street.empty()) lines.push_back(label_line(address.street, false));
    lines.push_back(label_line(address.town, false));
    if (!address.country.empty()) lines.push_back(label_line(address.country, false));
    labels.push_back(label_of(std::move(lines)));
  }
  if (labels.empty()) {
    throw base::Failure(
        print_word("Pas d\u2019adresses : le concours n\u2019a pas les coordonnées des cavaliers.",
                   "Keine Adressen: das Turnier hat die Kontaktdaten der Reiter nicht.", language));
  }
  return labels;
}

// The signalement of the entry's federation record, else of its horse.
std::string signalement_of(const show::ShowState& state, const show::Entry& entry) {
  if (entry.record.is_object()) {
    const auto found = entry.record.find("pferd_signalement");
    if (found != entry.record.end() && found->is_string()) return found->get<std::string>();
  }
  if (entry.horse) {
    const auto horse = state.horses.find(*entry.horse);
    if (horse != state.horses.end()) return horse->second.signalement;
  }
  return {};
}

json judges_labels(const show::ShowState& state, const std::string& class_id, Language language) {
  const show::Class& cls = class_or_fail(state, class_id);
  const std::vector<const show::Assignment*> judges = show::class_judge_positions(state, class_id);
  if (judges.empty()) {
    throw base::Failure(print_word(
        "L\u2019épreuve n\u2019a pas de juge de dressage : attribuez-les dans Officiels.",
        "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen.", language));
  }
  const views::StartListView view = views::build_start_list_view(state, class_id, true);
  std::vector<const views::StartLine::Starter*> starters;
  for (const views::StartLine& line : view.lines) {
    const auto* starter = std::get_if<views::StartLine::Starter>(&line.value);
    if (starter != nullptr && !starter->not_starting) starters.push_back(starter);
  }
  const std::string number_word = print_word("N°", "Nr.", language);
  const std::string class_line = print_word("Épreuve", "Prüfung", language) + " " + cls.number +
                                 " · " + views::class_title(state, cls);
  const std::string date = format_long_date(cls.date, language, false);
  json labels = json::array();
  for (const show::Assignment* judge : judges) {
    const std::string judge_line = print_word("Juge", "Richter", language) + " " +
                                   judge->letter.value_or("") + " " +
                                   official_name_for_print(state, judge->person);
    for (const views::StartLine::Starter* starter : starters) {
      const show::Entry& entry = state.entries.at(starter->entry);
      const std::string number =
          starter->start_number ? std::to_string(*starter->start_number) : "\u2013";
      labels.push_back(label_of(json::array({
          label_line(number_word + " " + number + " · " + date, true),
          label_line(class_line, false),
          label_line(name_with_category_mark(state, entry, starter->rider), true),
          label_line(starter->horse, false),
          styled_line(signalement_of(state, entry), false, 7.0, true),
          label_line(judge_line, false),
      })));
    }
  }
  return labels;
}

// "1er rang", "2e rang" / "1. Rang".
std::string rank_text(std::size_t rank, Language language) {
  return std::to_string(rank) + print_word(rank == 1 ? "er rang" : "e rang", ". Rang", language);
}

json prize_labels(const show::ShowState& state, const std::string& class_id, Language language) {
  const show::Class& cls = class_or_fail(state, class_id);
  const auto stored = state.prizes.find(cls.published);
  if (stored == state.prizes.end()) {
    throw base::Failure(print_word("L\u2019épreuve n\u2019a pas de prix (Prix… au classement).",
                                   "Die Prüfung hat keine Preise (Preise… bei der Rangliste).",
                                   language));
  }
  const show::Prizes& prizes = stored->second;
  const std::string event_title =
      state.event && !state.event->title.empty() ? state.event->title.front() : std::string();
  const std::string sponsor(base::trim_white_space(cls.sponsor));
  const std::string class_line = print_word("Épreuve", "Prüfung", language) + " " + cls.number +
                                 " · " + views::class_title(state, cls);
  json labels = json::array();
  const std::size_t ranks = std::max(prizes.amounts.size(), prizes.natural.size());
  for (std::size_t rank = 1; rank <= ranks; ++rank) {
    json lines = json::array({styled_line(event_title, false, 7.0, true)});
    if (!sponsor.empty()) lines.push_back(styled_line(sponsor, true, 10.0, false));
    lines.push_back(label_line(class_line, false));
    lines.push_back(styled_line(rank_text(rank, language), true, 12.0, false));
    if (rank <= prizes.amounts.size() && !prizes.amounts[rank - 1].is_zero()) {
      lines.push_back(label_line(money_text(prizes.amounts[rank - 1]) + ".\u2013", true));
    }
    if (rank <= prizes.natural.size() && !prizes.natural[rank - 1].empty()) {
      lines.push_back(label_line(prizes.natural[rank - 1], false));
    }
    labels.push_back(label_of(std::move(lines)));
  }
  return labels;
}

}  // namespace

json label_line(std::string text, bool bold) {
  return json{{"text", std::move(text)}, {"bold", bold}};
}

PrintDocument build_label_print(const show::ShowState& state, std::string_view kind,
                                const std::string& class_id, const show::Sheet& sheet,
                                std::uint64_t skip, Language language, std::string_view printed) {
  json labels;
  std::string title;
  if (kind == "addresses") {
    labels = address_labels(state, language);
    title = print_word("Étiquettes d\u2019adresse", "Adressetiketten", language);
  } else if (kind == "judges") {
    labels = judges_labels(state, class_id, language);
    title = print_word("Étiquettes des juges", "Richteretiketten", language) + " " +
            class_number_for_title(state.classes.at(class_id), language);
  } else if (kind == "prizes") {
    labels = prize_labels(state, class_id, language);
    title = print_word("Étiquettes des prix", "Preisetiketten", language) + " " +
            class_number_for_title(state.classes.at(class_id), language);
  } else {
    base::fail("no labels called {}", kind);
  }
  // At most one page less one place stays empty, whatever the format holds:
  // a larger skip would only print empty pages.
  const std::uint64_t places = std::uint64_t{sheet.cols} * sheet.rows;
  const std::uint64_t most_skipped = places == 0 ? 0 : places - 1;
  json data = print_event_head(state, language, title, printed);
  data["sheet"] = json{{"cols", sheet.cols},
                       {"rows", sheet.rows},
                       {"width_mm", sheet.width_mm},
                       {"height_mm", sheet.height_mm},
                       {"top_mm", sheet.top_mm},
                       {"left_mm", sheet.left_mm},
                       {"gap_x_mm", sheet.gap_x_mm},
                       {"gap_y_mm", sheet.gap_y_mm},
                       {"padding_mm", sheet.padding_mm},
                       {"font_pt", sheet.font_pt},
                       {"align", sheet.align}};
  data["skip"] = std::min(skip, most_skipped);
  data["labels"] = std::move(labels);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 6};
}

}  // namespace corvano::typeset
