// Selections from a replayed show: the riders found by a search and the
// starts of final classes.

#include "corvano/edits/shared_selections.hpp"
#include "corvano/fedapi/persons.hpp"

namespace corvano::edits {

// The set holds a rider once, however many entries name them, which makes it a ready filter for
// found_riders_filter.
std::set<std::uint64_t> entry_riders(const show::ShowState& state) {
  std::set<std::uint64_t> riders;
  for (const auto& [id, entry] : state.entries) riders.insert(entry.rider);
  return riders;
}

std::vector<const show::Person*> found_riders_filter(const show::ShowState& state,
                                                     const std::set<std::uint64_t>& riders,
                                                     const std::vector<std::string>& words) {
  std::vector<const show::Person*> found;
  for (const auto& [id, person] : state.persons) {
    // Membership is tested before the text search, so persons outside the set are never searched.
    // The pointers lead into state.persons and follow its order.
    if (riders.contains(person.id) && fedapi::person_search_text(words, person)) {
      found.push_back(&person);
    }
  }
  return found;
}

std::vector<const show::Start*> final_class_starts(const show::ShowState& state) {
  std::vector<const show::Start*> starts;
  for (const auto& [class_id, list] : state.start_lists) {
    auto found = state.classes.find(class_id);
    // Lists whose class is not held are skipped. The stored status is read here, not the effective
    // one that editable_class tests.
    if (found == state.classes.end() || found->second.status != show::ClassStatus::Final) continue;
    for (const show::Start& start : list) starts.push_back(&start);
  }
  return starts;
}

}  // namespace corvano::edits
