// The office state: its fixed parts, the locked parts and the extension
// slots of other subsystems. Everything here is made once by `Office::open`
// and lives until the program ends.

#include "corvano/office/office.hpp"

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "core/valid_utf8.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/breakable_mutex.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/office/web_client.hpp"
#include "corvano/show/stamp.hpp"

namespace corvano::office {

// Held by pointer, so the references the accessors return stay good for as long as the office
// lives. `draw_mutex` guards `draw_state`, `secrets_mutex` guards `secrets` and `extensions_mutex`
// guards `extensions`.
struct Office::Parts {
  std::filesystem::path library_dir;
  std::string device_id;
  std::string author;
  std::unique_ptr<TokenStore> token_store;
  std::function<std::uint64_t()> now;
  std::unique_ptr<WebClient> web;
  OpenShows open_shows;
  BreakableMutex draw_mutex;
  // Never zero: the shifts and XORs of `next_draw_seed` would turn zero into zero for ever.
  std::uint64_t draw_state = 1;
  std::unique_ptr<show::OfficeClock> clock;
  UndoLists undo_lists;
  UndoLists redo_lists;
  std::unique_ptr<ErrorLog> error_log;
  BreakableMutex settings_mutex;
  mutable std::mutex secrets_mutex;
  std::set<std::string> secrets;
  std::mutex extensions_mutex;
  std::map<std::type_index, std::shared_ptr<void>> extensions;
};

std::uint64_t unix_millis_now() {
  return show::system_now_millis();
}

// The first value that is set and valid UTF-8 wins, `user` before `username`. An empty string
// counts as valid, so "office" is the answer only when both are null or malformed.
std::string author_from(const char* user, const char* username) {
  for (const char* value : {user, username}) {
    if (value != nullptr && is_valid_utf8(value)) return value;
  }
  return "office";
}

std::string author_from_environment() {
  return author_from(std::getenv("USER"), std::getenv("USERNAME"));
}

Office::Office() : parts_(std::make_unique<Parts>()) {}
// Defined here because destroying the `unique_ptr` needs the full `Parts` type.
Office::~Office() = default;

std::unique_ptr<Office> Office::open(const std::filesystem::path& library_dir,
                                     std::string device_id, std::unique_ptr<TokenStore> token_store,
                                     OfficeOptions options) {
  std::error_code error;
  // A directory that already exists is no error here.
  std::filesystem::create_directories(library_dir, error);
  if (error) throw base::Failure(path_error_text(library_dir, error));

  std::unique_ptr<Office> office(new Office());
  Parts& parts = *office->parts_;
  parts.library_dir = library_dir;
  parts.device_id = std::move(device_id);
  parts.author = options.author ? *options.author : author_from_environment();
  parts.token_store = std::move(token_store);
  parts.now =
      options.now ? std::move(options.now) : std::function<std::uint64_t()>(unix_millis_now);
  // The `| 1` makes a start taken from the time odd, so it cannot be zero: 1000 becomes 1001. A
  // start given in the options is kept as it is, except that 0 becomes 1.
  std::uint64_t start = options.draw_state ? *options.draw_state : (parts.now() | 1);
  parts.draw_state = start == 0 ? 1 : start;
  // Needs `device_id` and `now` in place; the `device_id` parameter has been moved from by this
  // point.
  parts.clock = std::make_unique<show::OfficeClock>(parts.device_id, parts.now);
  parts.error_log = std::make_unique<ErrorLog>(parts.library_dir / kErrorLogFile);
  parts.web = std::make_unique<WebClient>();
  clear_import_leftovers(parts.library_dir);
  return office;
}

const std::filesystem::path& Office::library_dir() const {
  return parts_->library_dir;
}
const std::string& Office::device_id() const {
  return parts_->device_id;
}
const std::string& Office::author() const {
  return parts_->author;
}
TokenStore& Office::token_store() {
  return *parts_->token_store;
}
WebClient& Office::web() {
  return *parts_->web;
}
show::OfficeClock& Office::clock() {
  return *parts_->clock;
}
std::uint64_t Office::now_millis() const {
  return parts_->now();
}
OpenShows& Office::open_shows() {
  return parts_->open_shows;
}
UndoLists& Office::undo_lists() {
  return parts_->undo_lists;
}
UndoLists& Office::redo_lists() {
  return parts_->redo_lists;
}
ErrorLog& Office::error_log() {
  return *parts_->error_log;
}
BreakableMutex& Office::settings_mutex() {
  return parts_->settings_mutex;
}

// One xorshift step under the lock, so two threads never draw from the same state. From state 1
// the three lines give 8193, 8257 and 1082269761.
std::uint64_t Office::next_draw_seed() {
  constexpr std::uint64_t kSeedRange = 131'621'703'842'267'136ull;  // 36^11
  std::lock_guard<std::mutex> hold(parts_->draw_mutex.native());
  std::uint64_t x = parts_->draw_state;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  // The full 64-bit value is kept as the state and only the answer is reduced, so the range does
  // not shorten the sequence. An answer below 36^11 fits in 11 base-36 digits.
  parts_->draw_state = x;
  return x % kSeedRange;
}

std::uint64_t next_draw_seed(Office& office) {
  return office.next_draw_seed();
}

void Office::remember_secret(std::string secret) {
  if (secret.empty()) return;
  std::lock_guard<std::mutex> hold(parts_->secrets_mutex);
  parts_->secrets.insert(std::move(secret));
}

// Returns a copy made under the lock, so the caller can walk it while other threads add secrets.
// The set leaves it sorted and without duplicates.
std::vector<std::string> Office::known_secrets() const {
  std::lock_guard<std::mutex> hold(parts_->secrets_mutex);
  return {parts_->secrets.begin(), parts_->secrets.end()};
}

// `make` runs under the lock, so threads asking for the same type at once share one object. It
// must not ask for a slot itself, since this mutex cannot be locked twice by one thread. If it
// throws, the slot stays empty and the next call tries again.
void* Office::extension_slot(std::type_index type, std::shared_ptr<void> (*make)()) {
  std::lock_guard<std::mutex> hold(parts_->extensions_mutex);
  auto& slot = parts_->extensions[type];
  if (!slot) slot = make();
  return slot.get();
}

}  // namespace corvano::office
