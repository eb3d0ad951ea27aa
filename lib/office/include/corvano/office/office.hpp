#pragma once
// The office: the one object that every command shares. It holds where the
// library lies, who the device and its user are, the token store, the open
// shows, the draw generator, the stamp clock, the undo and redo histories and
// the error log. Its fixed parts are set by `Office::open`; every part that
// changes is behind a mutex of its own (see breakable_mutex.hpp for what a
// broken one means).
//
//   auto office = Office::open(library, "desktop-1", std::make_unique<MemoryTokenStore>());
//   CommandAnswer answer = office->call("library", nlohmann::json::object());
//
// Tests fix the clock and the draw generator through `OfficeOptions`.
// Subsystems whose state lives as long as the office (the registry cache, the
// federation simulation, the synchronisation notes) keep it in an
// `extension<T>()`: made on first use, never replaced, guarded by T itself.
//
// Lock order: the draw seed before the show's lock (and before the library
// lock, held only to find the show); the stamp clock inside the show's lock;
// the undo and redo lists, the error ring and the settings writer only
// outside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace corvano::show {
class OfficeClock;
}

namespace corvano::office {

class BreakableMutex;
class ErrorLog;
class OpenShows;
class TokenStore;
class UndoLists;
class WebClient;

// A command's answer: a JSON value, or an English error text.
struct CommandAnswer {
  std::optional<nlohmann::json> value;
  std::string error;

  bool ok() const { return value.has_value(); }
  static CommandAnswer success(nlohmann::json value) { return {std::move(value), {}}; }
  static CommandAnswer failure(std::string error) { return {std::nullopt, std::move(error)}; }
};

// A command's answer as the JSON text that goes out to the page (compact,
// keys in byte order, as `nlohmann::json::dump` writes the value), or an
// English error text.
struct CommandTextAnswer {
  std::optional<std::string> text;
  std::string error;

  bool ok() const { return text.has_value(); }
  static CommandTextAnswer success(std::string text) { return {std::move(text), {}}; }
  static CommandTextAnswer failure(std::string error) { return {std::nullopt, std::move(error)}; }
};

struct OfficeOptions {
  // The office's "now" in Unix milliseconds; unset: `unix_millis_now`.
  std::function<std::uint64_t()> now;
  // The draw generator's first state; unset: now at open, OR 1. Zero is
  // taken as 1 (the generator must never stand at zero).
  std::optional<std::uint64_t> draw_state;
  // The device user's name; unset: `author_from_environment`.
  std::optional<std::string> author;
};

// The system time in whole milliseconds since 1970 UTC; 0 before 1970.
std::uint64_t unix_millis_now();

// "USER" when set and valid UTF-8, else "USERNAME" under the same rule,
// else "office".
std::string author_from_environment();
std::string author_from(const char* user, const char* username);

class Office {
 public:
  // Creates the library folder (and its parents) when missing. Throws
  // `Failure` "<folder>: <system message>" when that fails.
  static std::unique_ptr<Office> open(const std::filesystem::path& library_dir,
                                      std::string device_id,
                                      std::unique_ptr<TokenStore> token_store,
                                      OfficeOptions options = {});
  ~Office();
  Office(const Office&) = delete;
  Office& operator=(const Office&) = delete;

  // Runs one command. A failed command is recorded in the error ring and in
  // "errors.log" and answered as its text. Safe to call from several threads.
  CommandAnswer call(std::string_view command, const nlohmann::json& args);
  // The same, answering the answer's text for the callers that send it on:
  // a command that writes its text itself gives it without building the
  // value; a text that is not UTF-8 has U+FFFD for its malformed bytes.
  CommandTextAnswer call_text(std::string_view command, const nlohmann::json& args);

  const std::filesystem::path& library_dir() const;
  const std::string& device_id() const;
  // The device user's name fixed at open (see `current_author` for the
  // author that edits record).
  const std::string& author() const;
  TokenStore& token_store();
  WebClient& web();
  show::OfficeClock& clock();
  // The office's "now" (injectable), Unix milliseconds.
  std::uint64_t now_millis() const;
  // Advances the draw generator (xorshift 13, 7, 17) and answers its new
  // state modulo 36^11. A broken lock is used all the same.
  std::uint64_t next_draw_seed();
  OpenShows& open_shows();
  UndoLists& undo_lists();
  UndoLists& redo_lists();
  ErrorLog& error_log();
  // Serialises the writers of the settings file, from load to save.
  BreakableMutex& settings_mutex();

  // A secret met while working (an event's access key): the error log
  // writes "•••" wherever an error text quotes it.
  void remember_secret(std::string secret);
  std::vector<std::string> known_secrets() const;

  template <class T>
  T& extension() {
    return *static_cast<T*>(
        extension_slot(typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
  }

 private:
  Office();
  void* extension_slot(std::type_index type, std::shared_ptr<void> (*make)());

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The seed of a draw; same as `office.next_draw_seed()`.
std::uint64_t next_draw_seed(Office& office);

}  // namespace corvano::office
