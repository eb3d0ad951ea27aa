#pragma once
// Named secrets of the office: the account token per server and the access
// key of each federation event. The desktop keeps them in the system's
// credential store; tests use the in-memory store.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace corvano::office {

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  // The stored secret, none when there is no entry. Throws `Failure` with the
  // store's own text.
  virtual std::optional<std::string> get(std::string_view name) = 0;
  // Stores a secret, or deletes the entry when given none (deleting a missing
  // entry is no failure). Throws `Failure` with the store's own text.
  virtual void set(std::string_view name, const std::optional<std::string>& value) = 0;
  // Every stored entry whose name starts with the prefix, by name, read in
  // one request to the store (a listing compares many entries at once).
  // Throws `Failure` with the store's own text.
  virtual std::map<std::string, std::string> entries_starting_with(std::string_view prefix) = 0;
};

class MemoryTokenStore final : public TokenStore {
 public:
  std::optional<std::string> get(std::string_view name) override;
  void set(std::string_view name, const std::optional<std::string>& value) override;
  std::map<std::string, std::string> entries_starting_with(std::string_view prefix) override;

 private:
  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace corvano::office
