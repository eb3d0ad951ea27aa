// Whom and where an edit touched, as its answer names it for the page's
// toast (a late entry into a class without a start list, a starter marked
// not starting, a new horse in some of a pair's classes, a class finalised,
// a judge given a class), and as the toasts of its undo and redo name it.

#include "entries_touched.hpp"

#include <algorithm>

#include "corvano/show/model_queries.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/scoring_names.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::office {

using nlohmann::json;

namespace {

// Keeps a list free of blanks and repeats while leaving it in the order of first mention: adding
// "3", "", "5" and "3" gives ["3", "5"].
void add(json& list, const std::string& text) {
  if (!text.empty() && std::ranges::find(list, json(text)) == list.end()) list.push_back(text);
}

// Turns a class id into the number people know. An id the show does not hold adds nothing, and
// classes that share a number, as phases may, appear once.
void add_class(json& numbers, const show::ShowState& state, const std::string& id) {
  const auto cls = state.classes.find(id);
  if (cls != state.classes.end()) add(numbers, cls->second.number);
}

// The numbers of the classes whose start lists hold the entry.
json starting_in(const show::ShowState& state, std::uint64_t entry) {
  json numbers = json::array();
  // Every start list is searched, so the numbers come in the order of state.start_lists and not in
  // the order the classes are ridden.
  for (const auto& [id, starts] : state.start_lists) {
    if (std::ranges::find(starts, entry, &show::Start::entry) != starts.end()) {
      add_class(numbers, state, id);
    }
  }
  return numbers;
}

// Compares the whole object, names in all languages included, so two roles that differ in nothing
// but the judge's letter both stay.
void add_named(json& list, json names) {
  if (std::ranges::find(list, names) == list.end()) list.push_back(std::move(names));
}

constexpr std::string_view kLanguages[] = {"de", "fr", "it"};

// A role of a class in each language, with the judge's letter.
json role_names(const show::ShowState& state, const show::Assignment& assignment) {
  // The federation's roles (of the event and of classes), then the built-in ones.
  std::vector<show::RoleDef> roles = state.roles;
  // Added after the show's own roles because the search below takes the first match: a code that
  // both define gets the show's definition.
  for (show::RoleDef& role : show::builtin_roles()) roles.push_back(std::move(role));
  const auto def = std::ranges::find(roles, assignment.role, &show::RoleDef::code);
  json names = json::object();
  for (const std::string_view language : kLanguages) {
    // The role's code stands in when no definition has it, and on the next line when the
    // definition has no name in this language, so no language is left without a text.
    std::string name = def == roles.end() ? assignment.role : show::event_role_name(*def, language);
    if (name.empty()) name = assignment.role;
    // The letter follows after a space: a role named "Richter" with letter "C" becomes "Richter
    // C". An absent or empty letter adds no trailing space.
    if (assignment.letter && !assignment.letter->empty()) name += " " + *assignment.letter;
    names[std::string(language)] = name;
  }
  return names;
}

// The entry and the class a change writes, where it names them.
void written_by(const show::Change& change, std::vector<std::uint64_t>& entries,
                std::vector<std::string>& classes) {
  // Collects each entry once, in the order the changes mention it.
  const auto entry = [&](std::uint64_t id) {
    if (std::ranges::count(entries, id) == 0) entries.push_back(id);
  };
  const auto cls = [&](const std::string& id) {
    if (!id.empty() && std::ranges::count(classes, id) == 0) classes.push_back(id);
  };
  // T is the decayed type because value is a const reference; compared undecayed, none of the
  // branches would match. A kind of change without a branch compiles and adds nothing, so a new
  // kind that should be named has to be listed here.
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, show::EntryAdded> ||
                      std::is_same_v<T, show::EntryDelivered>) {
          entry(value.entry.id);
        } else if constexpr (std::is_same_v<T, show::EntryEdited>) {
          entry(value.entry);
        } else if constexpr (std::is_same_v<T, show::ClassSet>) {
          cls(value.class_->id);
        } else if constexpr (std::is_same_v<T, show::StartsSet>) {
          cls(value.class_id);
        } else if constexpr (std::is_same_v<T, show::ResultEntered> ||
                             std::is_same_v<T, show::ResultEdited> ||
                             std::is_same_v<T, show::ResultRemoved> ||
                             std::is_same_v<T, show::JudgeSheetEntered> ||
                             std::is_same_v<T, show::SheetEdited>) {
          entry(value.entry);
          cls(value.class_id);
        }
      },
      change);
}

}  // namespace

// Classes given by the caller replace the lookup altogether. Without them, each entry adds the
// classes whose start lists hold it or, failing that, its published class. An entry in the lists
// of classes 3 and 4 gives ["3", "4"]; one in no list and published in class 3 gives ["3"].
json touched_entries(const show::ShowState& state, const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes) {
  json riders = json::array();
  json horses = json::array();
  json numbers = json::array();
  for (const std::uint64_t id : entries) {
    const auto entry = state.entries.find(id);
    // An entry the show does not hold is skipped without an error, so naming a removed entry from
    // the later state gives empty lists.
    if (entry == state.entries.end()) continue;
    add(riders, views::rider_display(state, entry->second).name);
    add(horses, views::horse_name(state, entry->second));
    if (!classes.empty()) continue;
    const json starting = starting_in(state, id);
    for (const json& number : starting) add(numbers, number.get<std::string>());
    // Decided for each entry by itself: one that starts somewhere does not add its published
    // class, while the next one without a start still does.
    if (!starting.empty()) continue;
    const auto published = state.published_classes.find(entry->second.published);
    if (published != state.published_classes.end()) add(numbers, published->second.number);
  }
  for (const std::string& id : classes) add_class(numbers, state, id);
  return {{"classes", numbers}, {"horses", horses}, {"riders", riders}};
}

Namer naming_entries(const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes) {
  // The lists are captured by copy, because callers pass braced temporaries that are gone by the
  // time the namer is called. The other namers here copy their arguments for the same reason.
  return [entries, classes](const show::ShowState& state) {
    return touched_entries(state, entries, classes);
  };
}

json touched_team(const show::ShowState& state, const std::string& team,
                  const std::vector<std::string>& classes) {
  json teams = json::array();
  json numbers = json::array();
  const auto held = state.teams.find(team);
  if (held != state.teams.end() && !held->second.name.empty()) teams.push_back(held->second.name);
  for (const auto& [id, cls] : state.classes) {
    // With classes given, those are named whether or not they list the team; without them, the
    // classes that list it are. Either way the numbers follow the order of state.classes, not that
    // of the argument.
    const bool named = classes.empty() ? std::ranges::count(cls.teams, team) > 0
                                       : std::ranges::count(classes, id) > 0;
    if (named) add(numbers, cls.number);
  }
  return {
      {"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}, {"teams", teams}};
}

Namer naming_team(const std::string& team, const std::vector<std::string>& classes) {
  return
      [team, classes](const show::ShowState& state) { return touched_team(state, team, classes); };
}

// Picks the namer by what the competitor holds, a team or an entry. Anything that is not a team is
// taken as an entry, so a third kind would make std::get throw.
Namer naming_competitor(const show::Competitor& competitor, const std::string& class_id) {
  if (const auto* team = std::get_if<show::Competitor::Team>(&competitor.value)) {
    return naming_team(team->id, {class_id});
  }
  return naming_entries({std::get<show::Competitor::Entry>(competitor.value).id}, {class_id});
}

json touched_classes(const show::ShowState& state, const std::vector<std::string>& classes) {
  json numbers = json::array();
  for (const std::string& id : classes) add_class(numbers, state, id);
  return {{"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}};
}

Namer naming_classes(const std::vector<std::string>& classes) {
  return [classes](const show::ShowState& state) { return touched_classes(state, classes); };
}

Namer naming_published(std::uint64_t published) {
  return [published](const show::ShowState& state) {
    // Looks in the published classes, not in the classes set up, so a number is found even when
    // nothing has been set up from it yet.
    json numbers = json::array();
    const auto found = state.published_classes.find(published);
    if (found != state.published_classes.end()) add(numbers, found->second.number);
    return json{{"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}};
  };
}

// The roles are gathered class by class, in the order given, from the assignments this person
// holds there. Without classes there are no roles to gather, and the answer names the person
// alone.
json touched_official(const show::ShowState& state, std::uint64_t person,
                      const std::vector<std::string>& classes) {
  json officials = json::array();
  add(officials, views::find_person_and_official(state, person).first);
  json roles = json::array();
  for (const std::string& id : classes) {
    for (const auto& [key, assignment] : state.assignments) {
      // An assignment for the whole event has no class id and so equals none of the ids;
      // naming_event_role deals with those.
      if (assignment.person == person && assignment.class_id == id) {
        add_named(roles, role_names(state, assignment));
      }
    }
  }
  json touched = touched_classes(state, classes);
  touched["officials"] = std::move(officials);
  // The key is left out when no role was found, rather than given as an empty list.
  if (!roles.empty()) touched["roles"] = std::move(roles);
  return touched;
}

Namer naming_official(std::uint64_t person, const std::vector<std::string>& classes) {
  return [person, classes](const show::ShowState& state) {
    return touched_official(state, person, classes);
  };
}

json touched_assignment(const show::ShowState& state, const show::Assignment& assignment) {
  json touched = touched_official(state, assignment.person);
  // Written from the assignment handed in, not looked up in the state, so an assignment that the
  // state does not hold can still be named with its role.
  touched["roles"] = json::array({role_names(state, assignment)});
  return touched;
}

Namer naming_event_role(std::uint64_t person, std::uint32_t role) {
  return [person, role](const show::ShowState& state) {
    for (const auto& [id, assignment] : state.assignments) {
      // Without a class id the assignment is one of the event. The first match is named; when
      // there is none, the person is named without a role.
      if (assignment.person == person && !assignment.class_id && assignment.role_id == role) {
        return touched_assignment(state, assignment);
      }
    }
    return touched_official(state, person);
  };
}

Namer naming_definition(const std::string& kind, std::uint32_t id) {
  return [kind, id](const show::ShowState& state) {
    json names = json::object();
    if (kind == "programme") {
      const auto found = state.programmes.find(id);
      if (found != state.programmes.end() && !found->second.name.empty()) {
        // A programme has a single name, so the same text is given for each language and the page
        // can read both kinds of definition alike.
        for (const std::string_view language : kLanguages) {
          names[std::string(language)] = found->second.name;
        }
      }
    } else {
      const auto found = state.scoring_tables.find(id);
      if (found != state.scoring_tables.end()) {
        const show::ScoringTableDef& table = found->second;
        for (const std::string_view language : kLanguages) {
          // A table without a code has just its own name, used for every language; one with a code
          // is named in each language by that code.
          std::string name = table.code.empty()
                                 ? table.name
                                 : views::scoring_text_name(state, table.code, language);
          // A language without a name is left out. When all of them are, the definitions below
          // stay an empty list instead of holding an empty object.
          if (!name.empty()) names[std::string(language)] = name;
        }
      }
    }
    json definitions = json::array();
    if (!names.empty()) definitions.push_back(std::move(names));
    return json{{"classes", json::array()},
                {"definitions", definitions},
                {"horses", json::array()},
                {"riders", json::array()}};
  };
}

Namer naming_show(std::optional<std::pair<std::size_t, std::size_t>> numbered,
                  std::optional<std::string> change) {
  // The state is not looked at: what is told is fixed when the namer is made and is the same for
  // every state it is called with.
  return [numbered, change](const show::ShowState&) {
    json show = json::object();
    // Here "classes" is a count, while the key of that name one level up is a list of class
    // numbers. The pair (3, 41) gives {"classes": 3, "starters": 41}; without a pair, "show" stays
    // an empty object.
    if (numbered) show = {{"classes", numbered->first}, {"starters", numbered->second}};
    json touched = {{"classes", json::array()},
                    {"horses", json::array()},
                    {"riders", json::array()},
                    {"show", show}};
    if (change) touched["change"] = *change;
    return touched;
  };
}

std::pair<std::size_t, std::size_t> numbered_by(const std::vector<show::Change>& changes) {
  std::vector<std::string> classes;
  std::vector<std::uint64_t> starters;
  for (const show::Change& change : changes) {
    const auto* starts = std::get_if<show::StartsSet>(&change);
    // A start list set to empty numbers nobody, so neither its class nor any starter is counted.
    if (!starts || starts->starts.empty()) continue;
    if (std::ranges::count(classes, starts->class_id) == 0) classes.push_back(starts->class_id);
    for (const show::Start& start : starts->starts) {
      // Counts entries, not starts. With entries 1 and 2 in one class and 2 and 3 in another, the
      // result is 2 classes and 3 starters.
      if (std::ranges::count(starters, start.entry) == 0) starters.push_back(start.entry);
    }
  }
  return {classes.size(), starters.size()};
}

Namer naming_changes(const std::vector<show::Change>& changes) {
  std::vector<std::uint64_t> entries;
  std::vector<std::string> classes;
  // The changes are read now and only ids are kept, so the namer returned does not need the list
  // of changes to live on.
  for (const show::Change& change : changes) written_by(change, entries, classes);
  if (entries.empty()) return naming_classes(classes);
  return naming_entries(entries, classes);
}

std::vector<std::string> classes_set(const std::vector<show::Change>& changes) {
  std::vector<std::string> made;
  for (const show::Change& change : changes) {
    const auto* set = std::get_if<show::ClassSet>(&change);
    // A class set by several changes is listed once, in the place of its first change.
    if (set && std::ranges::count(made, set->class_->id) == 0) {
      made.push_back(set->class_->id);
    }
  }
  return made;
}

json touched_ranking(const show::ShowState& state, const std::string& id) {
  json rankings = json::array();
  // A ranking that is not held, or has no name, leaves the list empty; the other keys are there
  // all the same.
  const auto found = state.combined.find(id);
  if (found != state.combined.end()) add(rankings, found->second.name);
  return {{"classes", json::array()},
          {"horses", json::array()},
          {"rankings", rankings},
          {"riders", json::array()}};
}

Namer naming_ranking(const std::string& id) {
  return [id](const show::ShowState& state) { return touched_ranking(state, id); };
}

std::optional<std::string> entry_flags_change(std::optional<bool> not_starting,
                                              std::optional<bool> hors_concours) {
  // Equal answers mean that both flags were given or neither was, and then no single word fits.
  // Past this line exactly one holds a value, which makes reading hors_concours below sound once
  // not_starting is ruled out.
  if (not_starting.has_value() == hors_concours.has_value()) return std::nullopt;
  // Tests whether the flag was given, then its value: true gives "entry_not_starting", false gives
  // "entry_starts_again".
  if (not_starting) return *not_starting ? "entry_not_starting" : "entry_starts_again";
  return *hors_concours ? "entry_hors_concours" : "entry_in_competition";
}

}  // namespace corvano::office
