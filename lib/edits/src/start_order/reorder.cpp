// `reorder`: a class's start list in the order of one of six rules. Sorting
// by names or points and following another class end with the start-order
// grouping; following a ranking and beginning at a starter keep their order
// as it comes.

#include <algorithm>
#include <map>

#include "corvano/base/failure.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/start_order.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/edit_orders.hpp"
#include "corvano/show/startlist_order.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

namespace {

using Starts = std::vector<show::Start>;

// Answers null for an id without an entry record, which callers have to test. The pointer leads
// into the state's own map, so it holds only as long as that entry stays there.
const show::Entry* find_entry(const show::ShowState& state, std::uint64_t id) {
  const auto it = state.entries.find(id);
  return it == state.entries.end() ? nullptr : &it->second;
}

// The guest horse is compared as well as the stored one: two entries of a rider that both lack a
// stored horse still differ when their guest horses do.
bool same_pair(const show::Entry& a, const show::Entry& b) {
  return a.rider == b.rider && a.horse == b.horse && a.guest_horse == b.guest_horse;
}

// Own starts matched to places of the other class's list: first by the same
// pair, then by the same rider; each place is taken once.
void follow_class(const show::ShowState& state, Starts& starts, const std::string& other,
                  bool descending) {
  std::vector<const show::Entry*> followed;
  for (const show::Start& start : find_record_by_id(state.start_lists, other)) {
    // Starts without an entry record are left out, so a place is an index into the starts that
    // could be resolved, and the size given to the key below counts only those.
    if (const show::Entry* entry = find_entry(state, start.entry)) followed.push_back(entry);
  }
  std::vector<bool> taken(followed.size(), false);
  std::vector<std::optional<std::size_t>> matched(starts.size());
  // Both calls share `taken` and `matched`, so the second only fills what the first left open. Own
  // starts choose in their present order, and each takes the frontmost free place that matches.
  const auto pass = [&](auto&& matches) {
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const show::Entry* own = find_entry(state, starts[i].entry);
      if (own == nullptr || matched[i]) continue;
      for (std::size_t p = 0; p < followed.size(); ++p) {
        if (taken[p] || !matches(*own, *followed[p])) continue;
        taken[p] = true;
        matched[i] = p;
        break;
      }
    }
  };
  // Exact pairs go first, or a rider's other horse could use up their place. With 7/A, 7/B in the
  // other class and 7/C, 7/B here, this pass gives 7/B place 1 and the next gives 7/C place 0.
  pass(same_pair);
  pass([](const show::Entry& a, const show::Entry& b) { return a.rider == b.rider; });

  std::vector<std::pair<show::FollowingPlace, show::Start>> keyed;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The direction goes into the key instead of reversing the list afterwards, and a start
    // without a match passes an empty place to it.
    keyed.emplace_back(show::following_place(matched[i], followed.size(), descending), starts[i]);
  }
  std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
    return show::compare_starts_following(a.first, b.first);
  });
  for (std::size_t i = 0; i < starts.size(); ++i) starts[i] = keyed[i].second;
}

// The other class's ranking, last ranked first; its winner starts last.
void after_ranking(const show::ShowState& state, Starts& starts, const std::string& other) {
  const show::RankedClass ranked = show::rank_class_results(state, other);
  std::vector<std::uint64_t> ranking;
  for (const show::RankedRow& row : ranked.rows) {
    // Row ids are text. Team rows, ids that do not read as a number and ids without an entry in
    // the state are passed over, so the ranking holds known entries only.
    if (row.team) continue;
    const auto id = show::read_unsigned_text(row.id);
    if (id && state.entries.contains(*id)) ranking.push_back(*id);
  }
  std::vector<std::pair<std::uint64_t, show::Start>> keyed;
  for (const show::Start& start : starts) {
    keyed.emplace_back(show::ranking_place_key(start, state, ranking), start);
  }
  // Starts with equal keys keep the order they had before.
  std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < starts.size(); ++i) starts[i] = keyed[i].second;
}

void from_starter(Starts& starts, std::uint64_t entry) {
  const auto found =
      std::ranges::find_if(starts, [entry](const show::Start& s) { return s.entry == entry; });
  // Without this check an unknown entry would go unnoticed, as rotating at the end changes
  // nothing. Otherwise the list turns as a ring: 1 2 3 4 from 3 becomes 3 4 1 2.
  if (found == starts.end()) base::fail("not a starter of this class");
  std::rotate(starts.begin(), found, starts.end());
}

// The starts in the grouped order of their entries.
void group(const show::ShowState& state, const show::Class& cls, Starts& starts) {
  std::vector<std::uint64_t> entries;
  for (const show::Start& start : starts) entries.push_back(start.entry);
  const std::vector<std::uint64_t> grouped = group_start_order(state, cls.published, entries);
  // An entry that starts twice takes its first place for both starts.
  std::map<std::uint64_t, std::size_t> place;
  for (std::size_t i = 0; i < grouped.size(); ++i) place.try_emplace(grouped[i], i);
  // The grouping works on entry ids only, so the full starts are brought into its order here. `at`
  // throws if an id passed in is absent from the grouped list.
  std::ranges::stable_sort(starts, [&place](const show::Start& a, const show::Start& b) {
    return place.at(a.entry) < place.at(b.entry);
  });
}

}  // namespace

// Works on a copy of the stored list and answers the new list as a change; the state itself is not
// touched.
Changes prepare_reorder(const show::ShowState& state, const std::string& class_id,
                        const ReorderRule& rule, bool descending) {
  const show::Class& cls = editable_class(state, class_id);
  if (!cls.teams.empty()) base::fail("team classes: the order is set by teams");
  Starts starts = find_record_by_id(state.start_lists, class_id);

  bool grouped = true;
  const auto sort_by = [&](auto less) {
    // Descending reverses the whole sorted list, so ties turn round too: A1 A2 B becomes B A2 A1.
    std::ranges::stable_sort(
        starts, [&](const show::Start& a, const show::Start& b) { return less(a, b, state); });
    if (descending) std::ranges::reverse(starts);
  };
  if (std::holds_alternative<ReorderByRider>(rule)) {
    sort_by(show::compare_starts_by_rider);
  } else if (std::holds_alternative<ReorderByHorse>(rule)) {
    sort_by(show::compare_starts_by_horse);
  } else if (std::holds_alternative<ReorderByWinningPoints>(rule)) {
    sort_by(show::compare_starts_by_points);
  } else if (const auto* like = std::get_if<ReorderLikeClass>(&rule)) {
    follow_class(state, starts, like->other, descending);
  } else if (const auto* ranking = std::get_if<ReorderAfterRanking>(&rule)) {
    after_ranking(state, starts, ranking->other);
    grouped = false;
  } else {
    // The last rule is taken without a test, so a further alternative added to the variant needs
    // its own branch above, or `std::get` throws here.
    from_starter(starts, std::get<ReorderFromStarter>(rule).entry);
    grouped = false;
  }
  if (grouped) group(state, cls, starts);
  // The moved starts still carry the order values of their old places, so numbering has to follow
  // the last step that moves them.
  detail::renumber(starts);
  Changes changes;
  changes.push_back(detail::starts_set(class_id, std::move(starts)));
  return changes;
}

}  // namespace corvano::edits
