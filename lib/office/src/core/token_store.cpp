/*
 * Keeps tokens in a sorted map in memory, with one mutex held for the length of each call.
 */
#include "corvano/office/token_store.hpp"

namespace corvano::office {

std::optional<std::string> MemoryTokenStore::get(std::string_view name) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = entries_.find(name);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

// No value means remove, and removing an unknown name does nothing.
void MemoryTokenStore::set(std::string_view name, const std::optional<std::string>& value) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!value) {
    if (auto found = entries_.find(name); found != entries_.end()) entries_.erase(found);
    return;
  }
  entries_.insert_or_assign(std::string(name), *value);
}

std::map<std::string, std::string> MemoryTokenStore::entries_starting_with(
    std::string_view prefix) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::map<std::string, std::string> found;
  // Names with the same prefix stand together in the sorted map, so the walk starts at the first
  // possible one and stops at the first that does not match.
  for (auto each = entries_.lower_bound(prefix);
       each != entries_.end() && each->first.starts_with(prefix); ++each) {
    found.insert(found.end(), *each);
  }
  return found;
}

}  // namespace corvano::office
