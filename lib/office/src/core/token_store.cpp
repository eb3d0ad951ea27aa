#include "corvano/office/token_store.hpp"

namespace corvano::office {

std::optional<std::string> MemoryTokenStore::get(std::string_view name) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = entries_.find(name);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void MemoryTokenStore::set(std::string_view name, const std::optional<std::string>& value) {
  std::lock_guard<std::mutex> hold(mutex_);
  if (!value) {
    if (auto found = entries_.find(name); found != entries_.end()) entries_.erase(found);
    return;
  }
  entries_.insert_or_assign(std::string(name), *value);
}

}  // namespace corvano::office
