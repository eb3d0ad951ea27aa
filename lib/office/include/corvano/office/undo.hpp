#pragma once
// The undo and redo histories of the shows: per show name (exact text) a list
// of steps, oldest first, at most 100. They live in memory only and are
// touched only outside the show's lock. A broken lock is used all the same.

#include <cstddef>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/breakable_mutex.hpp"
#include "corvano/show/change.hpp"

namespace corvano::office {

inline constexpr std::size_t kUndoStepLimit = 100;

// The name under which an edit is shown, the changes that take it back, and
// whom and where the edit touched as its answer named them ("touched"; null
// when it named none), so that its undo and redo name them too.
struct UndoStep {
  std::string label;
  std::vector<show::Change> changes;
  nlohmann::json touched;
};

class UndoLists {
 public:
  // Appends a step to the show's list; past 100 steps the oldest goes.
  void push(std::string_view show, std::string label, std::vector<show::Change> changes,
            nlohmann::json touched = nullptr);
  // Takes the newest step off the show's list; none when it has none.
  std::optional<UndoStep> pop(std::string_view show);
  // The label of the newest step, none when there is none.
  std::optional<std::string> top_label(std::string_view show);
  // Forgets the show's list (a new edit empties the redo list; a deleted,
  // replaced or recreated show file drops both).
  void drop(std::string_view show);
  std::size_t size(std::string_view show);

 private:
  BreakableMutex mutex_;
  std::map<std::string, std::deque<UndoStep>, std::less<>> lists_;
};

void push_undo_step(UndoLists& lists, std::string_view show, std::string label,
                    std::vector<show::Change> changes, nlohmann::json touched = nullptr);

class Office;
// Drops a show's undo and redo lists: its file was deleted, replaced by an
// import or made anew, so no step of the old file may apply to it.
void forget_show_history(Office& office, std::string_view show);

}  // namespace corvano::office
