// Following classes and presentations: a published class set up to start in
// the order of another class's riders, and the presentation phase of a
// driving class made of phases.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/edit_orders.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

namespace {

// Classes of a following class get the letters a to z.
constexpr std::size_t kMaxFollowingClasses = 26;

// One start of a followed class: the pair that rides, the index of its class in the sorted models,
// and its place there. Rider, horse and guest horse must all agree for an entry to match.
struct MatchKey {
  std::uint64_t rider = 0;
  std::optional<std::uint64_t> horse;
  std::optional<std::string> guest_horse;
  std::size_t model = 0;
  std::uint32_t order = 0;
};

// An entry of the new class with the place its pair has in the followed class. Unmatched entries
// carry 0, which is never sorted on because they are appended after the sort.
struct Placed {
  std::uint32_t order = 0;
  std::uint64_t entry = 0;
};

}  // namespace

// Gives the first hit in the order the classes are held, though several classes can share one
// published class, such as a parent and its phases. Empty when none is set up.
std::optional<std::string> first_class_of_published(const show::ShowState& state,
                                                    std::uint64_t published) {
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) return id;
  }
  return std::nullopt;
}

// Each class set up from the followed one gets a class of its own here, with the matching riders
// in the same order. The match counts are an optional output; pass null when they are not wanted.
Changes prepare_set_up_following(const show::ShowState& state, std::uint64_t published,
                                 std::uint64_t model, FollowingMatch* match) {
  // Fails when the published class is unknown or already set up, so the lookup of its team size
  // below finds a record.
  const show::Class base = set_up_class_from_published(state, published);
  if (published == model) base::fail("a class does not follow itself");
  if (state.published_classes.at(published).team_size) {
    base::fail("team classes: the order is set by teams");
  }
  std::vector<const show::Class*> models;
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == model) models.push_back(&cls);
  }
  if (models.empty()) base::fail("the class to follow has no start list");
  if (models.size() > kMaxFollowingClasses) {
    base::fail("the class to follow is set up as {} classes: at most {} can be followed",
               models.size(), kMaxFollowingClasses);
  }
  // This order decides which class gets which letter, since the buckets below use the same index.
  // Classes whose numbers compare equal stay in the order they are held.
  std::stable_sort(models.begin(), models.end(), [](const show::Class* a, const show::Class* b) {
    return show::compare_class_numbers(a->number, b->number);
  });

  // Keys are collected class by class, each in the order of its start list. A start whose entry is
  // no longer held is passed over.
  std::vector<MatchKey> keys;
  for (std::size_t m = 0; m < models.size(); ++m) {
    for (const show::Start& start : find_record_by_id(state.start_lists, models[m]->id)) {
      const auto entry = state.entries.find(start.entry);
      if (entry == state.entries.end()) continue;
      keys.push_back(MatchKey{entry->second.rider, entry->second.horse, entry->second.guest_horse,
                              m, start.order});
    }
  }

  std::vector<std::vector<Placed>> buckets(models.size());
  std::vector<std::uint64_t> unmatched;
  for (const auto& [id, entry] : state.entries) {
    if (entry.published != published || entry.waiting_list) continue;
    // The first key wins, so a pair that starts in two followed classes goes to the one sorted
    // first and appears once per entry.
    const auto key = std::find_if(keys.begin(), keys.end(), [&entry](const MatchKey& key) {
      return key.rider == entry.rider && key.horse == entry.horse &&
             key.guest_horse == entry.guest_horse;
    });
    if (key == keys.end()) {
      unmatched.push_back(id);
    } else {
      buckets[key->model].push_back(Placed{key->order, id});
    }
  }
  // Two entries of the same pair match the same key and so have equal places; the entry id then
  // settles their order.
  for (std::vector<Placed>& bucket : buckets) {
    std::stable_sort(bucket.begin(), bucket.end(), [](const Placed& a, const Placed& b) {
      return a.order != b.order ? a.order < b.order : a.entry < b.entry;
    });
  }
  // Counted before the unmatched entries join a bucket, as they would otherwise pass for matched.
  // With 18 matched and 2 unmatched, riders is 20 and matched is 18.
  if (match != nullptr) {
    match->riders = 0;
    for (const std::vector<Placed>& bucket : buckets) match->riders += bucket.size();
    match->matched = match->riders;
    match->riders += unmatched.size();
  }
  // Riders without a match start at the end of the last class. Added before the sort, their 0
  // would put them first.
  for (std::uint64_t id : unmatched) buckets.back().push_back(Placed{0, id});

  // Under fixed numbers already given, the riders come in under the numbers
  // their pairs carry, the others under new ones, counted on over the new
  // classes.
  std::optional<show::PairNumbers> book;
  Changes changes;
  for (std::size_t b = 0; b < buckets.size(); ++b) {
    show::Class cls = base;
    // A single class keeps the plain id and number. With two, published class 812 becomes 812a and
    // 812b. A bucket without riders still makes a class, with an empty start list.
    if (buckets.size() > 1) {
      const char letter = static_cast<char>('a' + b);
      cls.id += letter;
      cls.number += letter;
    }
    std::vector<show::Start> starts;
    for (const Placed& placed : buckets[b]) {
      // Places are counted afresh from 1, so matched places 3 and 7 become 1 and 2, without the
      // gaps left by riders who do not take part.
      starts.push_back(show::Start{placed.entry, static_cast<std::uint32_t>(starts.size() + 1),
                                   std::nullopt, std::nullopt});
    }
    std::vector<std::uint64_t> fresh = detail::give_pair_numbers(state, book, starts);
    // The id is copied because the class is moved away in the next line and the start list still
    // needs it.
    std::string id = cls.id;
    changes.push_back(show::ClassSet{std::move(cls), std::nullopt});
    changes.push_back(detail::starts_set(id, std::move(starts), std::move(fresh)));
  }
  return changes;
}

// Puts the new phase in front of the others and gives it the start list of the phase that was
// first until now.
Changes prepare_add_presentation(const show::ShowState& state, const std::string& class_id) {
  const show::Class& parent = editable_class(state, class_id);
  if (parent.phases.empty() ||
      show::class_driving_phase_check(state, parent) == scoring::DrivingCombination::none) {
    base::fail("class {} is not a driving class made of phases", parent.number);
  }
  const std::string id = parent.id + "_" + phase_code(show::PhaseKind::Presentation);
  // Both tests are needed: a class held under this id but missing from the parent's list would
  // otherwise be overwritten.
  if (std::find(parent.phases.begin(), parent.phases.end(), id) != parent.phases.end() ||
      state.classes.contains(id)) {
    base::fail("class {} has a presentation", parent.number);
  }
  const auto first = state.classes.find(parent.phases.front());
  if (first == state.classes.end()) base::fail("the class has no phases");

  // Starts from the first phase, so what is not reset below, such as the date, carries over.
  // Table, programme and driving settings belong to the old phase and are dropped.
  show::Class presentation = copy_class_for_change(first->second);
  presentation.id = id;
  presentation.scoring_table.reset();
  presentation.programme.reset();
  presentation.options.driving.reset();
  presentation.phase = show::Phase{parent.id, show::PhaseKind::Presentation};
  presentation.phases.clear();

  show::Class new_parent = copy_class_for_change(parent);
  new_parent.phases.insert(new_parent.phases.begin(), id);

  // The parent comes last, so its list names the presentation only once that class and its start
  // list are there.
  Changes changes;
  changes.push_back(show::ClassSet{std::move(presentation), std::nullopt});
  changes.push_back(detail::starts_set(id, find_record_by_id(state.start_lists, first->first)));
  changes.push_back(show::ClassSet{std::move(new_parent), std::nullopt});
  return changes;
}

}  // namespace corvano::edits
