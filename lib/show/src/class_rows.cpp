// The dispatch of a class's rows by its discipline code, the class's
// entries, teams and starters, and its ranking.

#include "corvano/show/class_rows.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/collections.hpp"
#include "result_rows.hpp"

namespace corvano::show {

namespace {

const ResultRecord kEmptyResult;

RankingInput failed(std::string text) {
  return RankingInput{RankingInput::Failed{std::move(text)}};
}

bool is_team_class(const PublishedClass& published) {
  return published.team_size && *published.team_size != 0;
}

// The class entries not ridden hors concours, those that do not start
// included: the starters of dressage, jumping, cross and failed rows.
std::uint64_t entries_not_hors_concours(const std::vector<ClassEntry>& entries) {
  return static_cast<std::uint64_t>(std::ranges::count_if(
      entries, [](const ClassEntry& entry) { return !entry.entry->hors_concours; }));
}

// The rows of a class the show holds, by its code; throws for rows that
// cannot be built. Gives `entry_starters` the class's entries not ridden
// hors concours once it has read them.
// Gives `read` the entries it read, when asked.
RankingInput dispatch_rows(const ShowState& state, const Class& cls,
                           std::optional<std::uint64_t>& entry_starters,
                           std::optional<std::vector<ClassRowRecords>>* read) {
  const PublishedClass* published = class_published(state, cls);
  if (published == nullptr) return failed("no published class");
  if (!cls.options.not_covered.empty()) {
    return failed(base::fill("class option {}", cls.options.not_covered.front()));
  }
  std::vector<ClassEntry> kept = class_result_entries(state, cls.id);
  entry_starters = entries_not_hors_concours(kept);
  if (read != nullptr) {
    std::vector<ClassRowRecords>& records = read->emplace();
    records.reserve(kept.size());
    for (const ClassEntry& entry : kept) {
      // Set member by member: a record built aside and copied in would be
      // read back whole from the stores that had just made it.
      ClassRowRecords& record = records.emplace_back();
      record.id = entry.entry->id;
      record.entry = entry.entry;
      record.result = entry.result == &kEmptyResult ? nullptr : entry.result;
      record.out = entry.result->out;
    }
  }
  std::erase_if(kept, [](const ClassEntry& entry) {
    return entry.entry->status != EntryStatus::Entered || entry.entry->hors_concours;
  });
  const bool team_class = is_team_class(*published);
  const bool team_members = team_class && std::ranges::any_of(kept, [](const ClassEntry& e) {
                              return e.entry->team.has_value();
                            });

  const std::string code = class_discipline_code(state, cls);
  if (code == "CROSS") return rows::collect_cross_rows(state, cls, kept);
  if (code == "CA" || code == "CC") {
    if (code == "CA") {
      if (const auto phase = team_ranking_phase(state, cls)) {
        return class_result_rows(state, *phase);
      }
    }
    if (cls.phases.empty()) return failed(base::fill("discipline {}", code));
    return rows::collect_phase_rows(state, cls);
  }
  if (code == "CD") {
    if (class_is_driving(state, cls)) return rows::collect_driving_dressage_rows(state, cls, kept);
    if (team_class && !collect_team_rows(state, cls.id).empty()) {
      return rows::collect_team_dressage_rows(state, cls);
    }
    return rows::collect_dressage_rows(state, cls, kept);
  }
  static constexpr std::string_view kDrivingCodes[] = {"GE", "HI", "DE", "OF", "MT", "PR"};
  if (std::ranges::find(kDrivingCodes, code) != std::end(kDrivingCodes)) {
    return rows::collect_driving_rows(state, cls, kept);
  }
  if (code == "CS") return rows::collect_jumping_rows(state, cls, kept, team_members);
  return failed(base::fill("discipline {}", code));
}

// The starters of each kind of rows.
struct StarterCount {
  const ShowState& state;
  const std::string& class_id;
  std::uint64_t operator()(const RankingInput::DressageTeams& input) const {
    return input.rows.size();
  }
  std::uint64_t operator()(const RankingInput::PhaseClasses& input) const {
    return input.rows.size();
  }
  std::uint64_t operator()(const RankingInput::ConesTeams& input) const {
    return input.rows.size();
  }
  std::uint64_t operator()(const RankingInput::DrivingPhase& input) const {
    return input.rows.size();
  }
  std::uint64_t operator()(const RankingInput::JumpingTeams& input) const {
    return static_cast<std::uint64_t>(std::ranges::count_if(
        input.teams, [](const scoring::JumpingTeam& team) { return !team.members.empty(); }));
  }
  // Dressage, jumping, cross and failed rows: the class entries not ridden
  // hors concours, those that do not start included, as the dispatch
  // counted them when it read them.
  template <typename Rows>
  std::uint64_t operator()(const Rows&) const {
    if (entry_starters) return *entry_starters;
    return entries_not_hors_concours(class_result_entries(state, class_id));
  }
  std::optional<std::uint64_t> entry_starters;
};

std::uint64_t starter_count_of(const ShowState& state, const std::string& class_id,
                               const RankingInput& rows,
                               std::optional<std::uint64_t> entry_starters = std::nullopt) {
  return std::visit(StarterCount{state, class_id, entry_starters}, rows.value);
}

RankingInput class_result_rows(const ShowState& state, const std::string& class_id,
                               std::optional<std::uint64_t>& entry_starters,
                               std::optional<std::vector<ClassRowRecords>>* read = nullptr) {
  const auto cls = state.classes.find(class_id);
  if (cls == state.classes.end()) return failed(base::fill("unknown class {}", class_id));
  try {
    return dispatch_rows(state, cls->second, entry_starters, read);
  } catch (const base::Failure& failure) {
    return failed(failure.message());
  }
}

}  // namespace

std::vector<ClassEntry> class_result_entries(const ShowState& state, const std::string& class_id) {
  // Both maps hold the class's keys together, by entry id: the two runs are
  // merged, an entry with a result and sheets taking its result.
  std::vector<std::pair<std::uint64_t, const ResultRecord*>> found = class_results(state, class_id);
  const std::size_t with_results = found.size();
  for (auto it = state.sheets.lower_bound(SheetKey{class_id, 0, ""});
       it != state.sheets.end() && std::get<0>(it->first) == class_id; ++it) {
    const std::uint64_t id = std::get<1>(it->first);
    if (found.size() > with_results && found.back().first == id) continue;
    found.emplace_back(id, &kEmptyResult);
  }
  if (found.size() > with_results) {
    const auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(with_results),
                       found.end(), by_id);
    // Equal ids keep the result, merged before the sheets' entry.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                found.end());
  }
  std::vector<ClassEntry> entries;
  entries.reserve(found.size());
  constexpr std::size_t kSlotsAhead = 8;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i + kSlotsAhead < found.size()) fetch_entry_ahead(state, found[i + kSlotsAhead].first);
    const auto& [id, result] = found[i];
    if (const Entry* entry = state_entry(state, id)) {
      // What the rows read of the entry and of its result is fetched while
      // the next entries are found.
      __builtin_prefetch(&entry->status);
      __builtin_prefetch(&entry->team);
      __builtin_prefetch(result->block.items().data());
      entries.push_back({entry, result});
    }
  }
  return entries;
}

std::vector<TeamMemberEntry> team_member_entries(const RankingTeam* team,
                                                 const std::map<std::uint64_t, Entry>& entries) {
  std::vector<TeamMemberEntry> members;
  if (team == nullptr) return members;
  for (const std::string& member : team->members) {
    const auto id = entry_id_of_text(member);
    const auto entry = id ? entries.find(*id) : entries.end();
    if (entry == entries.end() || !entry->second.team) continue;
    members.push_back({member, &entry->second});
  }
  return members;
}

std::vector<TeamMembers> collect_team_rows(const ShowState& state, const std::string& class_id) {
  const auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return {};
  std::vector<std::pair<const Start*, const Entry*>> pairs;
  for (const Start& start : list->second) {
    const auto entry = state.entries.find(start.entry);
    if (entry != state.entries.end() && entry->second.team) {
      pairs.emplace_back(&start, &entry->second);
    }
  }
  std::ranges::stable_sort(pairs, [](const auto& a, const auto& b) {
    const auto& ta = a.first->team_order;
    const auto& tb = b.first->team_order;
    if (ta != tb) return ta && (!tb || *ta < *tb);
    if (*a.second->team != *b.second->team) return *a.second->team < *b.second->team;
    return a.first->order < b.first->order;
  });
  std::vector<TeamMembers> teams;
  for (const auto& [start, entry] : pairs) {
    auto team = std::ranges::find(teams, *entry->team, &TeamMembers::team);
    if (team == teams.end()) team = teams.insert(teams.end(), TeamMembers{*entry->team, {}});
    team->members.push_back(entry);
  }
  return teams;
}

std::optional<std::string> team_ranking_phase(const ShowState& state, const Class& cls) {
  if (cls.phases.empty()) return std::nullopt;
  const PublishedClass* published = class_published(state, cls);
  if (published == nullptr || published->discipline != "CA" || !is_team_class(*published)) {
    return std::nullopt;
  }
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase == state.classes.end() || !phase->second.phase) continue;
    if (phase->second.phase->kind != PhaseKind::Cones) continue;
    if (collect_team_rows(state, id).empty()) return std::nullopt;
    return id;
  }
  return std::nullopt;
}

RankingInput class_result_rows(const ShowState& state, const std::string& class_id) {
  std::optional<std::uint64_t> entry_starters;
  return class_result_rows(state, class_id, entry_starters);
}

std::uint64_t class_starter_count(const ShowState& state, const std::string& class_id) {
  std::optional<std::uint64_t> entry_starters;
  const RankingInput rows = class_result_rows(state, class_id, entry_starters);
  return starter_count_of(state, class_id, rows, entry_starters);
}

RankedClass rank_class_results(const ShowState& state, const std::string& class_id) {
  return rank_class_results_with_rows(state, class_id).ranked;
}

RankedClassWithRows rank_class_results_with_rows(const ShowState& state,
                                                 const std::string& class_id) {
  auto cls = state.classes.find(class_id);
  if (cls == state.classes.end()) base::fail("unknown class {}", class_id);
  if (const auto phase = team_ranking_phase(state, cls->second)) {
    cls = state.classes.find(*phase);
  }
  const Class& ranked = cls->second;
  RankOptions options;
  options.placed_count = ranked.options.placed_count;
  for (auto& [competitor, rank] : class_manual_ranks(state.ranks, ranked.id)) {
    options.hand_ranks.emplace(std::move(competitor), rank);
  }
  options.ideal_time = ranked.options.ideal_time;
  options.medal_jump_offs = ranked.options.medal_jump_offs;
  options.youth_final = ranked.options.youth_final;
  RankedClassWithRows out;
  std::optional<std::uint64_t> entry_starters;
  out.rows = class_result_rows(state, ranked.id, entry_starters, &out.entries);
  options.starter_count = starter_count_of(state, ranked.id, out.rows, entry_starters);
  out.ranked = rank_class(out.rows, options);
  // The rows of single jumping riders are let go while the ranking has just
  // read them: nothing reads them after their ranking.
  if (auto* jumping = std::get_if<RankingInput::Jumping>(&out.rows.value)) {
    std::vector<scoring::JumpingEntry>().swap(jumping->rows);
  }
  return out;
}

}  // namespace corvano::show
