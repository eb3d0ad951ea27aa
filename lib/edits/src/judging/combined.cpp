// Rankings over several classes: the tests of a definition in their order
// and the one change that stores or removes it.

#include "corvano/edits/combined.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/combined.hpp"

namespace corvano::edits {

namespace {

using show::CombinedMethod;
using show::CombinedRanking;
using show::ShowState;

const show::PublishedClass* published_of(const ShowState& state, const show::Class& cls) {
  const auto found = state.published_classes.find(cls.published);
  return found == state.published_classes.end() ? nullptr : &found->second;
}

// Percentages over classes that are all team classes. The walk stops at the
// first class the show does not hold, whose published class it does not
// hold or that has no team size: then the rule does not apply.
bool only_team_classes(const ShowState& state, const std::vector<std::string>& classes) {
  for (const std::string& id : classes) {
    const auto cls = state.classes.find(id);
    if (cls == state.classes.end()) return false;
    const show::PublishedClass* published = published_of(state, cls->second);
    if (published == nullptr || !published->team_size) return false;
  }
  return true;
}

void check_class(const ShowState& state, const std::string& id, const CombinedMethod& method) {
  const auto cls = state.classes.find(id);
  if (cls == state.classes.end()) base::fail("unknown class {}", id);
  const show::PublishedClass* published = published_of(state, cls->second);
  const std::string& number = cls->second.number;
  if (published == nullptr || (published->discipline != "CS" && published->discipline != "CD")) {
    base::fail("class {} is neither show jumping nor dressage", number);
  }
  const bool dressage = published->discipline == "CD";
  if (std::holds_alternative<CombinedMethod::Penalties>(method.value) && dressage) {
    base::fail("class {} is a dressage class: add ranks or percentages", number);
  }
  if (std::holds_alternative<CombinedMethod::Percentages>(method.value) && !dressage) {
    base::fail("class {} is not a dressage class: add ranks", number);
  }
}

// Penalties added over a team class and a class of single riders: the team
// class gives its riders no penalties of their own, so no line could ever
// have a total. Names the first of each kind in the list; every listed class
// is a class of the show with its published class by now.
void check_penalties_kinds(const ShowState& state, const std::vector<std::string>& classes) {
  const show::Class* team = nullptr;
  const show::Class* single = nullptr;
  for (const std::string& id : classes) {
    const show::Class& cls = state.classes.at(id);
    const show::PublishedClass* published = published_of(state, cls);
    const show::Class*& kind = published != nullptr && published->team_size ? team : single;
    if (kind == nullptr) kind = &cls;
  }
  if (team != nullptr && single != nullptr) {
    base::fail("class {} is a team class and class {} is not: add ranks", team->number,
               single->number);
  }
}

// The class that breaks ties, when the method names one.
std::optional<std::string> tie_break_class(const CombinedMethod& method) {
  if (const auto* penalties = std::get_if<CombinedMethod::Penalties>(&method.value)) {
    if (const auto* faults = std::get_if<show::PenaltiesTie::Faults>(&penalties->tie.value)) {
      return faults->class_id;
    }
    if (const auto* result = std::get_if<show::PenaltiesTie::Result>(&penalties->tie.value)) {
      return result->class_id;
    }
    return std::nullopt;
  }
  if (const auto* ranks = std::get_if<CombinedMethod::Ranks>(&method.value)) {
    return ranks->tie_break;
  }
  return std::get<CombinedMethod::Percentages>(method.value).tie_break;
}

}  // namespace

std::string new_combined_id(const ShowState& state, std::string_view device, std::uint64_t millis) {
  std::string id = base::fill("{}-{}", device, millis);
  while (state.combined.contains(id)) id = base::fill("{}-{}", device, ++millis);
  return id;
}

CombinedChanges check_combined_ranking(const ShowState& state, const CombinedRanking& ranking) {
  const std::string name(base::trim_white_space(ranking.name));
  if (name.empty()) base::fail("the ranking needs a name");
  if (ranking.classes.size() < 2) {
    base::fail("a ranking over several classes needs at least two classes");
  }
  if (std::holds_alternative<CombinedMethod::Percentages>(ranking.method.value) &&
      only_team_classes(state, ranking.classes)) {
    base::fail("teams are ranked by ranks or penalties added");
  }
  for (const std::string& id : ranking.classes) check_class(state, id, ranking.method);
  if (std::holds_alternative<CombinedMethod::Penalties>(ranking.method.value)) {
    check_penalties_kinds(state, ranking.classes);
  }
  const std::set<std::string> distinct(ranking.classes.begin(), ranking.classes.end());
  if (distinct.size() != ranking.classes.size()) base::fail("a class is in the ranking twice");
  if (const auto tie = tie_break_class(ranking.method)) {
    if (!distinct.contains(*tie))
      base::fail("the class that breaks ties must be one of the ranking's");
  }
  CombinedRanking checked = ranking;
  checked.name = name;
  return {show::CombinedSet{std::move(checked)}};
}

CombinedChanges prepare_set_combined(const ShowState& state, const std::string& id,
                                     const std::vector<std::string>& classes,
                                     const CombinedMethod& method, const std::string& name) {
  const auto held = state.combined.find(id);
  const bool known = held != state.combined.end();
  CombinedRanking ranking;
  ranking.id = id;
  ranking.name = name;
  ranking.classes = classes;
  ranking.method = method;
  ranking.number =
      show::combined_number_for_classes(state, known ? std::optional(id) : std::nullopt, classes);
  if (known) {
    ranking.extra_fields = held->second.extra_fields;
    ranking.record = held->second.record;
  }
  return check_combined_ranking(state, ranking);
}

CombinedChanges prepare_remove_combined(const ShowState& state, const std::string& id) {
  if (!state.combined.contains(id)) base::fail("unknown ranking {}", id);
  return {show::CombinedRemoved{id}};
}

}  // namespace corvano::edits
