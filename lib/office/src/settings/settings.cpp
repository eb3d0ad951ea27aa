// The settings file: lenient loading, safe saving and the two rules read
// from it (the web service's address and the author of edits).

#include "corvano/office/settings.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "core/valid_utf8.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/breakable_mutex.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/office.hpp"

namespace corvano::office {

namespace {

// What the file holds: its bytes when it could be read.
std::optional<std::string> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and one that can't be opened look the same to the caller: no bytes.
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Uses the same reader as `load_settings`, so a file is moved aside exactly when loading it would
// fall back to the defaults.
bool reads(const std::string& bytes) {
  try {
    read_settings_text(bytes);
    return true;
  } catch (const base::Failure&) {
    return false;
  }
}

// Keeps a file that is there but does not read out of the way of the next
// save, so the account, server and label sheets it held can be recovered.
void keep_unreadable_aside(const Office& office, const std::filesystem::path& path) {
  std::error_code error;
  // Looks at the link itself and not its target, so a link that points nowhere counts as there and
  // is moved aside as unreadable.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
  std::optional<std::string> bytes = read_bytes(path);
  if (bytes && reads(*bytes)) return;
  std::filesystem::path aside =
      unused_path(path, ".unreadable-" + std::to_string(office.now_millis()));
  // A failed rename throws before the new settings are written, so the unreadable file is not
  // overwritten.
  std::filesystem::rename(path, aside, error);
  if (error) throw base::Failure(base::fill("{}: {}", path.string(), error.message()));
}

// The caller holds the settings mutex; the look at the old file and the write must not mix with
// another save.
void save_locked(Office& office, const Settings& settings) {
  std::filesystem::path path = settings_path(office);
  keep_unreadable_aside(office, path);
  write_file_atomically(path, settings_text(settings));
}

}  // namespace

std::filesystem::path settings_path(const Office& office) {
  return office.library_dir() / kSettingsFile;
}

// Anything whose first character after white space is not an opening brace is refused before
// parsing: an empty text, or " [1]".
Settings read_settings_text(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || text[start] != '{') {
    throw base::Failure("the settings are not a JSON object");
  }
  return base::json::from_text<Settings>(text);
}

std::string settings_text(const Settings& settings) {
  return base::json::to_indented_text(settings);
}

// Falls back to default settings when the file is missing or does not read, without telling the
// caller which. Takes no lock, which is why `update_settings` can call it while holding the mutex.
Settings load_settings(const Office& office) {
  std::optional<std::string> bytes = read_bytes(settings_path(office));
  if (!bytes) return {};
  try {
    return read_settings_text(*bytes);
  } catch (const base::Failure&) {
    return {};
  }
}

void save_settings(Office& office, const Settings& settings) {
  std::lock_guard<std::mutex> hold(office.settings_mutex().native());
  save_locked(office, settings);
}

// The lock spans reading, changing and writing, so two updates can't lose each other's change.
// `change` must not call `save_settings` or `update_settings`: the mutex is not recursive. If
// `change` throws, nothing is saved.
void update_settings(Office& office, const std::function<void(Settings&)>& change) {
  std::lock_guard<std::mutex> hold(office.settings_mutex().native());
  Settings settings = load_settings(office);
  change(settings);
  save_locked(office, settings);
}

// The stored address wins over the environment variable, and that over the default. Trailing
// slashes go, because callers append paths that start with one: "host//" becomes "host".
std::string server_base_url(const Settings& settings) {
  std::string url;
  const char* variable = std::getenv("CORVANO_SERVER");
  if (settings.server_url) {
    url = *settings.server_url;
  } else if (variable != nullptr && is_valid_utf8(variable) &&
             !base::trim_white_space(variable).empty()) {
    url = variable;
  } else {
    url = kDefaultServerUrl;
  }
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string server_base_url(const Office& office) {
  return server_base_url(load_settings(office));
}

// The account's name counts only while its server is the one in use and the name is not blank.
// After a change of server the edits carry the office's own author, though the old account is
// still in the settings.
std::string current_author(const Office& office) {
  Settings settings = load_settings(office);
  if (settings.account && settings.account->server == server_base_url(settings) &&
      !base::trim_white_space(settings.account->name).empty()) {
    return settings.account->name;
  }
  return office.author();
}

}  // namespace corvano::office
