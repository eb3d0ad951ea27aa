#pragma once
// The settings of this computer, "settings.json" in the library folder: the
// web service's address the user chose, the signed-in account, the label
// sheets and a Veltra version. Nothing is kept in memory: each use loads the
// file anew. Loading is lenient (a missing or unreadable file is the
// defaults, silently); saving writes the whole file through a temporary file
// and a rename, after keeping an unreadable file aside under a new name, so
// neither a crash nor a bad file loses what the user stored. Changes go
// through `update_settings`, which holds the settings lock from load to save.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/readers.hpp"

namespace corvano::office {

class Office;

struct Account {
  std::string server;
  std::int64_t id = 0;
  std::string name;
  std::string email;
  std::string language;
};

struct Settings {
  std::optional<std::string> veltra_version;
  std::optional<std::string> server_url;
  std::optional<Account> account;
  std::vector<show::Sheet> label_sheets;
  // The access keys of the federation's demonstration events: a key typed
  // to open a show is told to load the demonstration show instead. Kept
  // here, not built into the program.
  std::vector<std::string> demo_access_keys;
  // The access key that training shows send with. They only ever send to
  // the simulated federation server; none (or blank) is the program's
  // practice key.
  std::optional<std::string> practice_access_key;
};

inline constexpr std::string_view kSettingsFile = "settings.json";
// The web service when neither the settings nor CORVANO_SERVER name one.
inline constexpr std::string_view kDefaultServerUrl = "https://corvano.app";

std::filesystem::path settings_path(const Office& office);

// The file's text read by its rules: one JSON object, then only blanks; a
// key given twice fails; unknown keys are skipped. Throws `Failure`.
Settings read_settings_text(std::string_view text);
// The file's bytes: indented by two spaces, no line feed at the end.
std::string settings_text(const Settings& settings);

// Never fails: a missing or unreadable file gives the defaults.
Settings load_settings(const Office& office);
// Writes the whole file (temporary file, then rename), keeping an existing
// file that does not read aside as "settings.json.unreadable-<millis>" first.
// Throws "<path>: <system message>".
void save_settings(Office& office, const Settings& settings);
// Load, change, save under the settings lock, so overlapping changes never
// drop each other's field.
void update_settings(Office& office, const std::function<void(Settings&)>& change);

// The settings' `server_url`, else CORVANO_SERVER when set, valid and not
// blank, else the built-in address; trailing "/" removed.
std::string server_base_url(const Office& office);
std::string server_base_url(const Settings& settings);

// The signed-in account's name when the account belongs to the web service
// in use and its name is not blank; else the office's author.
std::string current_author(const Office& office);

}  // namespace corvano::office

CORVANO_JSON_TYPE(corvano::office::Account);
CORVANO_JSON_TYPE(corvano::office::Settings);
