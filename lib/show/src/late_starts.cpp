// Where an entry that comes into a published class starts, shared by the
// builders that place entries and by the state's merges.

#include "corvano/show/late_starts.hpp"

#include <algorithm>

#include "corvano/show/start_numbers.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

const Class* late_entry_class(const ShowState& state, std::uint64_t published,
                              const std::optional<std::string>& team) {
  std::vector<const Class*> classes;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) classes.push_back(&cls);
  }
  // A phase starts its entries through its class, when that is set up from
  // the same published class.
  const auto among = [&classes](const std::string& id) {
    return std::ranges::any_of(classes, [&id](const Class* cls) { return cls->id == id; });
  };
  std::erase_if(classes, [&](const Class* cls) { return cls->phase && among(cls->phase->of); });
  if (classes.empty()) return nullptr;
  if (team) {
    const auto holds_team = [&state, &team](const Class* cls) {
      // A team may be listed on the class or only on one of its phases; phase ids that the state
      // does not hold are passed over.
      if (std::ranges::count(cls->teams, *team) > 0) return true;
      return std::ranges::any_of(cls->phases, [&](const std::string& id) {
        const auto phase = state.classes.find(id);
        return phase != state.classes.end() && std::ranges::count(phase->second.teams, *team) > 0;
      });
    };
    const auto holding = std::ranges::find_if(classes, holds_team);
    if (holding != classes.end()) return *holding;
  }
  // Without a team, or with one that no class holds, the last class in the order of state.classes
  // takes the entry.
  return classes.back();
}

// Looks through the phases as well, unlike late_entry_class; a class without a start list counts
// as not starting the entry.
bool starts_in_published(const ShowState& state, std::uint64_t published, std::uint64_t entry) {
  return std::ranges::any_of(state.classes, [&](const auto& held) {
    if (held.second.published != published) return false;
    const auto rows = state.start_lists.find(held.first);
    return rows != state.start_lists.end() &&
           std::ranges::any_of(rows->second,
                               [entry](const Start& row) { return row.entry == entry; });
  });
}

// Works out a row behind the existing ones and changes neither state nor class: the caller has to
// store the row and, when set, the new team list.
IncomingRow incoming_row(const ShowState& state, const Class& cls, std::uint64_t entry,
                         const std::optional<std::string>& team, const std::vector<Start>& rows) {
  IncomingRow out;
  out.row = Start{entry, 1, std::nullopt, std::nullopt};
  bool team_rule = false;
  if (team) {
    const auto published = state.published_classes.find(cls.published);
    // An entry with a team is still ordered across the whole class when the class lists no teams
    // and its published class has no team size.
    team_rule = !cls.teams.empty() ||
                (published != state.published_classes.end() && published->second.team_size);
  }
  std::uint32_t highest = 0;
  if (team_rule) {
    auto place = std::ranges::find(cls.teams, *team);
    // Counted from 1: with teams A and B, an entry of B gets team order 2. A new team C is found
    // at the end, index 2, so it gets 3 and out.teams becomes A, B, C.
    std::size_t index = static_cast<std::size_t>(place - cls.teams.begin());
    if (place == cls.teams.end()) {
      out.teams = cls.teams;
      out.teams->push_back(*team);
    }
    out.row.team_order = static_cast<std::uint32_t>(index + 1);
    for (const Start& other : rows) {
      const auto mate = state.entries.find(other.entry);
      // Within a team only the mates' orders count: mates at 1 and 2 put the newcomer at 3, and
      // the first of a team gets 1.
      if (mate != state.entries.end() && mate->second.team == team) {
        highest = std::max(highest, other.order);
      }
    }
  } else {
    for (const Start& other : rows) highest = std::max(highest, other.order);
  }
  out.row.order = highest + 1;
  out.row.start_number = incoming_start_number(state, cls, entry, rows);
  return out;
}

}  // namespace corvano::show
