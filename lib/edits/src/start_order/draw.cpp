// The draw of a start order: one shuffle from a generator started afresh
// from the seed, of the entries of a plain class or of the teams of a team
// class.

#include "corvano/edits/draw.hpp"

#include <algorithm>
#include <map>

namespace corvano::edits {

bool is_team_draw(const show::ShowState& state, const show::Class& cls) {
  // The published class decides, not `cls.teams`, which a draw fills in only afterwards. A class
  // whose published class is unknown is drawn as a plain one.
  const auto published = state.published_classes.find(cls.published);
  return published != state.published_classes.end() && published->second.team_size.has_value();
}

std::vector<std::string> collect_draw_groups(
    const std::vector<std::pair<std::optional<std::string>, std::vector<std::uint64_t>>>& groups) {
  std::vector<std::string> teams;
  for (const auto& [team, entries] : groups) {
    if (team) teams.push_back(*team);
  }
  // Sorting gives the shuffle a fixed starting order, so the same teams and seed lead to the same
  // draw however the groups came in.
  std::ranges::sort(teams);
  return teams;
}

namespace {

DrawnOrder draw_plain(const show::ShowState& state, const show::Class& cls,
                      std::vector<std::uint64_t> entries, Xorshift& random) {
  // The shuffle comes before the grouping, which keeps the sequence it receives inside each group;
  // shuffling afterwards would mix the levels and categories again.
  shuffle(entries, random);
  DrawnOrder drawn;
  std::uint32_t order = 0;
  for (const std::uint64_t entry : group_start_order(state, cls.published, entries)) {
    drawn.starts.push_back(show::Start{entry, ++order, std::nullopt, std::nullopt});
  }
  return drawn;
}

DrawnOrder draw_teams(const show::ShowState& state, const std::vector<std::uint64_t>& entries,
                      Xorshift& random) {
  std::map<std::string, std::vector<std::uint64_t>> by_team;
  std::vector<std::uint64_t> without_team;
  for (const std::uint64_t id : entries) {
    const auto entry = state.entries.find(id);
    // An entry the state does not know is treated like one without a team, so it keeps a row in
    // the drawn list.
    if (entry == state.entries.end() || !entry->second.team) {
      without_team.push_back(id);
    } else {
      by_team[*entry->second.team].push_back(id);
    }
  }
  std::vector<std::pair<std::optional<std::string>, std::vector<std::uint64_t>>> groups;
  for (const auto& [team, members] : by_team) groups.emplace_back(team, members);
  groups.emplace_back(std::nullopt, without_team);

  DrawnOrder drawn;
  drawn.teams = collect_draw_groups(groups);
  shuffle(drawn.teams, random);
  std::uint32_t largest = 0;
  std::uint32_t team_order = 0;
  for (const std::string& team : drawn.teams) {
    ++team_order;
    // Only the teams are shuffled. Riders keep the sequence of `entries`, and `order` counts from
    // 1 again in every team, while `team_order` holds the team's drawn place.
    std::uint32_t order = 0;
    for (const std::uint64_t entry : by_team.at(team)) {
      drawn.starts.push_back(show::Start{entry, ++order, std::nullopt, team_order});
    }
    largest = std::max(largest, order);
  }
  // Riders without a team continue after the largest team: with teams of 4 and 3 riders, the first
  // of them gets order 5.
  for (const std::uint64_t entry : without_team) {
    drawn.starts.push_back(show::Start{entry, ++largest, std::nullopt, std::nullopt});
  }
  return drawn;
}

}  // namespace

DrawnOrder draw_start_order(const show::ShowState& state, const show::Class& cls,
                            std::vector<std::uint64_t> entries, std::uint64_t seed) {
  Xorshift random(seed);
  // Both branches shuffle exactly once with this generator, so the seed alone settles the random
  // part.
  if (is_team_draw(state, cls)) return draw_teams(state, entries, random);
  return draw_plain(state, cls, std::move(entries), random);
}

}  // namespace corvano::edits
