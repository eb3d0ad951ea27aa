// The undo and redo histories. Each map has its own lock; a broken lock is
// used all the same, so the histories never stop.

#include "corvano/office/undo.hpp"

#include "corvano/office/office.hpp"

namespace corvano::office {

// The newest step is at the back. Past `kUndoStepLimit` the oldest steps fall off the front, so a
// push never fails for a full history.
void UndoLists::push(std::string_view show, std::string label, std::vector<show::Change> changes,
                     nlohmann::json touched) {
  std::lock_guard<std::mutex> hold(mutex_.native());
  auto found = lists_.find(show);
  if (found == lists_.end())
    found = lists_.emplace(std::string(show), std::deque<UndoStep>{}).first;
  found->second.push_back(UndoStep{std::move(label), std::move(changes), std::move(touched)});
  while (found->second.size() > kUndoStepLimit) found->second.pop_front();
}

// Takes the newest step out and hands it to the caller, who must push it somewhere to keep it. A
// show never pushed and one whose steps are all popped both give nothing.
std::optional<UndoStep> UndoLists::pop(std::string_view show) {
  std::lock_guard<std::mutex> hold(mutex_.native());
  auto found = lists_.find(show);
  if (found == lists_.end() || found->second.empty()) return std::nullopt;
  UndoStep step = std::move(found->second.back());
  found->second.pop_back();
  return step;
}

// Copies the label out under the lock and leaves the step in place, so another thread may pop that
// step before the caller acts on it.
std::optional<std::string> UndoLists::top_label(std::string_view show) {
  std::lock_guard<std::mutex> hold(mutex_.native());
  auto found = lists_.find(show);
  if (found == lists_.end() || found->second.empty()) return std::nullopt;
  return found->second.back().label;
}

void UndoLists::drop(std::string_view show) {
  std::lock_guard<std::mutex> hold(mutex_.native());
  if (auto found = lists_.find(show); found != lists_.end()) lists_.erase(found);
}

std::size_t UndoLists::size(std::string_view show) {
  std::lock_guard<std::mutex> hold(mutex_.native());
  auto found = lists_.find(show);
  return found == lists_.end() ? 0 : found->second.size();
}

void push_undo_step(UndoLists& lists, std::string_view show, std::string label,
                    std::vector<show::Change> changes, nlohmann::json touched) {
  lists.push(show, std::move(label), std::move(changes), std::move(touched));
}

// The two lists are locked one after the other, never together, so another thread can briefly find
// the redo steps still there after the undo steps are gone.
void forget_show_history(Office& office, std::string_view show) {
  office.undo_lists().drop(show);
  office.redo_lists().drop(show);
}

}  // namespace corvano::office
