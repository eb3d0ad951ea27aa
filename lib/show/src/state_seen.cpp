// Filling in what the author of a change saw: the class or start list as the
// earlier changes of the same command leave it, else as the state holds it.

#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

#include "corvano/show/state.hpp"

namespace corvano::show {

namespace {

// The records the changes walked so far leave behind.
struct WorkingView {
  const ShowState& state;
  std::map<std::string, std::optional<Class>> classes;  // none: the class is gone
  std::map<std::string, std::vector<Start>> start_lists;
  std::set<std::uint64_t> removed_entries;

  std::optional<Class> class_before(const std::string& id) const {
    if (auto it = classes.find(id); it != classes.end()) return it->second;
    if (auto it = state.classes.find(id); it != state.classes.end()) return it->second;
    return std::nullopt;
  }

  std::vector<Start> starts_before(const std::string& id) const {
    if (auto it = start_lists.find(id); it != start_lists.end()) return it->second;
    std::vector<Start> starts;
    if (auto it = state.start_lists.find(id); it != state.start_lists.end()) {
      for (const Start& start : it->second) {
        if (!removed_entries.contains(start.entry)) starts.push_back(start);
      }
    }
    return starts;
  }

  void see(ClassSet& change) {
    if (!change.seen) change.seen = class_before(change.class_->id);
    classes.insert_or_assign(change.class_->id, change.class_);
  }
  void see(const ClassRemoved& change) {
    classes.insert_or_assign(change.class_id, std::nullopt);
    start_lists.insert_or_assign(change.class_id, std::vector<Start>{});
  }
  void see(StartsSet& change) {
    if (!change.seen) change.seen = starts_before(change.class_id);
    start_lists.insert_or_assign(change.class_id, change.starts);
  }
  void see(const EntryRemoved& change) {
    removed_entries.insert(change.entry);
    for (auto& [id, starts] : start_lists) {
      std::erase_if(starts, [&change](const Start& start) { return start.entry == change.entry; });
    }
  }
  template <typename Other>
  void see(const Other&) {}
};

}  // namespace

void fill_seen_values(const ShowState& state, std::vector<Change>& changes) {
  WorkingView view{state, {}, {}, {}};
  for (Change& change : changes) {
    std::visit([&view](auto& c) { view.see(c); }, change);
  }
}

}  // namespace corvano::show
