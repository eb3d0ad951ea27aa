// The shared print values and the horse and rider texts of the start and
// ranking lines.

#include "corvano/typeset/print_values.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/views/phase_names.hpp"
#include "corvano/views/reason_names.hpp"
#include "joined.hpp"

namespace corvano::typeset {

// A text that is blank after trimming counts as absent, so callers can go on to their next source
// instead of printing an empty part. A record that is no object is treated the same way.
std::optional<std::string> record_text(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  const auto found = record.find(key);
  if (found == record.end() || !found->is_string()) return std::nullopt;
  std::string text(base::trim_white_space(found->get_ref<const std::string&>()));
  if (text.empty()) return std::nullopt;
  return text;
}

// A phase shares its title with others more easily told apart by discipline, so its number is
// followed by the discipline name; a class without a phase gives the bare number.
std::string class_number_for_title(const show::Class& cls, Language language) {
  if (!cls.phase) return cls.number;
  return cls.number + " " + discipline_name(cls.phase->kind, language);
}

std::string title_with_class_numbers(const show::ShowState& state, std::string_view word,
                                     const std::vector<std::string>& class_ids, Language language) {
  std::string title = std::string(word) + " ";
  // The flag changes only once a number has been written, so a skipped id leaves no stray comma.
  // With an unknown id followed by classes 4 and 7, the title ends in "4, 7".
  bool first = true;
  for (const std::string& id : class_ids) {
    const auto found = state.classes.find(id);
    if (found == state.classes.end()) continue;
    if (!first) title += ", ";
    title += class_number_for_title(found->second, language);
    first = false;
  }
  return title;
}

// An absent value gives an empty text, which keeps "no score" distinct from a score of zero.
// format_decimal_or_zero is for places where the two should print alike.
std::string format_score_value(const std::optional<base::Decimal>& value) {
  return value ? base::trim_trailing_zeros(*value).to_string() : std::string();
}

std::string format_decimal_or_zero(const std::optional<base::Decimal>& value) {
  return value ? format_score_value(value) : "0";
}

std::string discipline_name(show::PhaseKind kind, Language language) {
  const views::PhaseWords name = views::phase_kind_words(kind);
  return print_word(name.french, name.german, language);
}

// The rider carried on the entry comes first, then the person stored under the rider's id. When
// neither exists, the id itself stands as the name, with empty town and club, so the line can
// still be identified.
RiderNameParts rider_name_parts(const show::ShowState& state, const show::Entry& entry) {
  if (entry.rider_on_entry) {
    const show::RiderOnEntry& rider = *entry.rider_on_entry;
    return {rider.first_name + " " + rider.last_name, rider.town, rider.club};
  }
  const auto person = state.persons.find(entry.rider);
  if (person != state.persons.end()) {
    const show::Person& p = person->second;
    return {p.first_name + " " + p.last_name, p.town, p.club};
  }
  return {std::to_string(entry.rider), "", ""};
}

// A name without known words is printed as it is stored, in either language.
std::string reason_text_for_print(std::string_view name, Language language) {
  const std::optional<views::ReasonWords> words = views::reason_words(name);
  return words ? print_word(words->french, words->german, language) : std::string(name);
}

std::string reason_text_by_id(const show::ShowState& state, std::optional<std::uint32_t> reason,
                              Language language) {
  const auto name = show::stored_reason_name(state, reason);
  return name ? reason_text_for_print(*name, language) : "";
}

std::string out_reason_text(const show::OutReason& reason, Language language) {
  return reason.name ? reason_text_for_print(*reason.name, language) : "";
}

// The heading is the kind of value, then the round if there are several. In German,
// "zeit_stechen_2" gives "Zeit St2". In French, "strafpunkte_1" gives "Pén. P1", or "Pén. 1" in a
// two-phase class. The jump-off is tested before two_phase, so it keeps its own mark there too.
std::string result_field_heading(std::string_view field, bool several_rounds, bool two_phase,
                                 bool points, Language language) {
  std::string heading;
  if (field.starts_with("zeit")) {
    heading = print_word("Temps", "Zeit", language);
  } else if (points) {
    heading = print_word("Points", "Punkte", language);
  } else {
    heading = print_word("Pén.", "Strafp.", language);
  }
  if (!several_rounds) return heading;
  // Only the last character is taken as the round. The empty case needs its own value because
  // back() must not be called on an empty view.
  const std::string digit = field.empty() ? "1" : std::string(1, field.back());
  if (field.find("stechen") != std::string_view::npos) {
    return heading + " " + print_word("B", "St", language) + digit;
  }
  if (two_phase) return heading + " " + digit;
  return heading + " " + print_word("P", "U", language) + digit;
}

namespace {

// The text of the entry's record under the key, else that of the record of
// the entry's first horse: the federation delivers a horse's pedigree with
// the horse, so an entry's own record seldom carries it.
std::optional<std::string> entry_or_horse_text(const show::Entry& entry, std::string_view key) {
  std::optional<std::string> text = record_text(entry.record, key);
  if (!text && !entry.horses_on_entry.empty()) {
    text = record_text(entry.horses_on_entry.front(), key);
  }
  return text;
}

}  // namespace

// The entry's record has priority over the stored horse for owner, signalement and breeder. The
// horse may be null, so each fallback checks it first. The pedigree line is built only on request.
std::string print_horse_lines(const show::Entry& entry, const show::Horse* horse, bool pedigree,
                              Language language) {
  const nlohmann::json& record = entry.record;
  std::vector<std::string> first;
  std::optional<std::string> owner = record_text(record, "pferd_besitzer");
  if (!owner && horse != nullptr && !horse->owner.empty()) owner = horse->owner;
  if (owner) {
    // The co-owner is looked up only once an owner is known, and is also appended when that owner
    // came from the stored horse.
    const auto co_owner = record_text(record, "pferd_mitbesitzer");
    first.push_back(co_owner ? *owner + " / " + *co_owner : *owner);
  }
  std::optional<std::string> signalement = record_text(record, "pferd_signalement");
  if (!signalement && horse != nullptr && !horse->signalement.empty()) {
    signalement = horse->signalement;
  }
  if (signalement) first.push_back(*signalement);
  if (const auto pony = record_text(record, "pony_groessenkategorie")) {
    first.push_back("Pony " + *pony);
  }
  std::vector<std::string> lines{joined(first, " · ")};
  if (pedigree) {
    std::vector<std::string> second;
    const auto sire = entry_or_horse_text(entry, "vater_name");
    const auto dam = entry_or_horse_text(entry, "mutter_name");
    const auto dam_sire = entry_or_horse_text(entry, "vater_der_mutter_name");
    // One known ancestor is enough to print all three parts, with a dash for each unknown one: a
    // sire alone gives "Vater X", "Mutter –" and "Muttervater –". With none known, the three are
    // left out together.
    if (sire || dam || dam_sire) {
      const auto part = [&](std::string_view fr, std::string_view de,
                            const std::optional<std::string>& value) {
        return print_word(fr, de, language) + " " + value.value_or("\u2013");
      };
      second.push_back(part("Père", "Vater", sire));
      second.push_back(part("Mère", "Mutter", dam));
      second.push_back(part("Père de la mère", "Muttervater", dam_sire));
    }
    // The breeder has three sources, tried in order: the entry's record, the record of its first
    // horse, then the stored horse.
    std::optional<std::string> breeder = entry_or_horse_text(entry, "pferd_zuechter");
    if (!breeder && horse != nullptr && !horse->breeder.empty()) breeder = horse->breeder;
    if (breeder) second.push_back(print_word("Éleveur", "Züchter", language) + " " + *breeder);
    lines.push_back(joined(second, " · "));
  }
  return joined(lines, "\n");
}

// Only the trimmed codes "J" and "Y" are shown, as in "Name (Y)". An unknown rider or any other
// code returns the name unchanged.
std::string name_with_category_mark(const show::ShowState& state, const show::Entry& entry,
                                    std::string_view name) {
  const auto person = state.persons.find(entry.rider);
  if (person != state.persons.end()) {
    const std::string_view youth = base::trim_white_space(person->second.youth);
    if (youth == "J" || youth == "Y") return base::fill("{} ({})", name, youth);
  }
  return std::string(name);
}

}  // namespace corvano::typeset
