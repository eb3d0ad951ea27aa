// The class head of the start lists and rankings.

#include "corvano/typeset/class_facts.hpp"

#include <algorithm>
#include <map>

#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/scoring_names.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The facts come out in printing order, and one without a value is left out rather than printed
// empty; only the date is unconditional.
std::vector<Fact> standard_facts(const show::ShowState& state, const show::Class& cls,
                                 Language language) {
  std::vector<Fact> facts;
  const auto label = [&](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  facts.emplace_back(label("Date", "Datum"), format_long_date(cls.date, language, false));
  if (!cls.time_text.empty()) facts.emplace_back(label("Heure", "Zeit"), cls.time_text);
  const show::PublishedClass* published = show::class_published(state, cls);
  if (published != nullptr) {
    facts.emplace_back(label("Catégorie", "Kategorie"),
                       published->discipline + " " + published->category_text);
  }
  // The class's own scoring text wins over the published one as soon as it is set. Set but empty,
  // it suppresses the line, since the published text is then not consulted.
  std::string scoring;
  if (cls.scoring_text) {
    scoring = *cls.scoring_text;
  } else if (published != nullptr && published->scoring_text) {
    scoring = *published->scoring_text;
  }
  if (!scoring.empty()) {
    facts.emplace_back(label("Barème", "Wertung"),
                       views::scoring_text_name(state, scoring, language_code(language)));
  }
  if (cls.options.ideal_time) {
    facts.emplace_back(label("Temps idéal", "Idealzeit"),
                       views::format_class_number(*cls.options.ideal_time));
  }
  if (cls.programme) {
    // An id that names no programme of the show drops the line without an error.
    const auto programme = state.programmes.find(*cls.programme);
    if (programme != state.programmes.end()) {
      // The code and the title, once when the title is the code itself.
      const std::string& name = programme->second.name;
      const std::string title(base::trim_white_space(
          show::programme_title(programme->second, language_code(language))));
      facts.emplace_back(
          label("Programme", "Programm"),
          title.empty() || title == base::trim_white_space(name) ? name : name + " " + title);
    }
  }
  return facts;
}

// The first role with the code decides, so the caller's order of `roles` settles which definition
// wins. A blank Italian name falls back to the French one; an empty result, or a code no role has,
// prints the code itself.
std::string role_label(const std::vector<show::RoleDef>& roles, const std::string& code,
                       Language language) {
  for (const show::RoleDef& role : roles) {
    if (role.code != code) continue;
    std::string name;
    switch (language) {
      case Language::German:
        name = role.name_de;
        break;
      case Language::Italian:
        name = base::trim_white_space(role.name_it).empty() ? role.name_fr : role.name_it;
        break;
      case Language::French:
        name = role.name_fr;
        break;
    }
    return name.empty() ? code : name;
  }
  return code;
}

}  // namespace

// Pairs in an array, not an object: this keeps the order of the facts and lets two facts carry the
// same label.
json fact_pairs(const std::vector<Fact>& facts) {
  json out = json::array();
  for (const auto& [label, value] : facts) out.push_back(json::array({label, value}));
  return out;
}

// Persons are searched before officials, so an id present in both prints the person's name. An id
// in neither still prints, as "#17" for 17.
std::string official_name_for_print(const show::ShowState& state, std::uint64_t person) {
  if (const auto found = state.persons.find(person); found != state.persons.end()) {
    return found->second.first_name + " " + found->second.last_name;
  }
  if (const auto found = state.officials.find(person); found != state.officials.end()) {
    return found->second.first_name + " " + found->second.last_name;
  }
  return "#" + std::to_string(person);
}

// An assignment with a letter counts as a judge whatever its role, and all judges share one line
// at the end. The others are grouped by role label, and `judges_only` leaves them out.
std::vector<Fact> class_officials_lines(const show::ShowState& state, const show::Class& cls,
                                        Language language, bool judges_only) {
  // The show's own roles go first so that they override a built-in role of the same code:
  // role_label stops at the first match.
  std::vector<show::RoleDef> roles = state.roles;
  for (show::RoleDef& role : show::builtin_roles()) roles.push_back(std::move(role));
  struct Judge {
    std::size_t place;
    std::string letter;
    std::string name;
  };
  std::vector<Judge> judges;
  // Keyed by the printed label, so two role codes with the same label share one line, and the
  // lines come out sorted by label, not in the order of the assignments.
  std::map<std::string, std::vector<std::string>> groups;
  // A judge's place is the index of the letter in this text: E is 0, C is 2, B is 4. A letter not
  // found here gets 5 and sorts behind B.
  constexpr std::string_view kPositions = "EHCMB";
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id != cls.id) continue;
    std::string name = official_name_for_print(state, assignment.person);
    const std::string letter = assignment.letter.value_or("");
    if (!base::trim_white_space(letter).empty()) {
      const std::size_t place = kPositions.find(letter);
      judges.push_back(
          {place == std::string_view::npos ? kPositions.size() : place, letter, std::move(name)});
    } else if (!judges_only) {
      groups[role_label(roles, assignment.role, language)].push_back(std::move(name));
    }
  }
  // Stable, so judges with an equal place, such as two with letters outside the list, keep the
  // order of the assignments.
  std::stable_sort(judges.begin(), judges.end(),
                   [](const Judge& a, const Judge& b) { return a.place < b.place; });
  std::vector<Fact> lines;
  for (const auto& [label, names] : groups) {
    std::string value;
    for (const std::string& name : names) value += (value.empty() ? "" : ", ") + name;
    lines.emplace_back(label, value);
  }
  if (!judges.empty()) {
    std::string value;
    for (const Judge& judge : judges) {
      value += (value.empty() ? "" : ", ") + judge.letter + " " + judge.name;
    }
    lines.emplace_back(print_word("Juges", "Richter", language), value);
  }
  return lines;
}

// The facts are delivered twice, "details" and "extra" apart and "info" as both in a row, and so
// are the officials, once the lettered judges alone and once with the other roles. A change in
// standard_facts therefore shows in "details" and in "info".
json print_class_facts(const show::ShowState& state, const show::Class& cls, Language language) {
  std::string name = views::class_title_named(state, cls, language_code(language));
  if (cls.phase) name = discipline_name(cls.phase->kind, language) + " \u2013 " + name;
  const std::vector<Fact> details = standard_facts(state, cls, language);
  std::vector<Fact> extra;
  if (cls.extra_fields) {
    for (const show::ExtraField& field : *cls.extra_fields)
      extra.emplace_back(field.key, field.value);
  }
  std::vector<Fact> info = details;
  info.insert(info.end(), extra.begin(), extra.end());
  json logo = nullptr;
  if (cls.logo && cls.logo->is_string()) {
    const std::string& text = cls.logo->get_ref<const std::string&>();
    // Only an embedded image text is passed on; any other value, such as a path or a JSON object,
    // leaves the logo null.
    if (text.size() >= 10 && text.starts_with("data:image")) logo = text;
  }
  return json{{"number", cls.number},
              {"name", std::move(name)},
              {"details", fact_pairs(details)},
              {"extra", fact_pairs(extra)},
              {"info", fact_pairs(info)},
              {"officials", fact_pairs(class_officials_lines(state, cls, language, true))},
              {"all_officials", fact_pairs(class_officials_lines(state, cls, language, false))},
              {"logo", std::move(logo)}};
}

}  // namespace corvano::typeset
