#pragma once
// The update check and install.
//
// `check` asks the web service's update endpoint
// "<base>/api/updates/{{target}}/{{arch}}/{{current_version}}" (target
// "linux", arch the machine's) for a newer release: 204 means none, 200
// carries the release JSON with `version`, optional `notes` and `pub_date`,
// and either `url` and `signature` or `platforms` keyed "linux-<arch>". A
// newer release is kept as the waiting update (a check that finds none drops
// it), but only when its signature's trusted comment names the announced
// version: an update signed for another version is never kept.
//
// `install` takes the waiting update (so a failed install needs a new
// check), downloads it with progress events, verifies the bytes against the
// minisign signature and the configured public key, and hands them to the
// installer, which replaces the program's files and restarts it.

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace corvano::app {

struct UpdaterSettings {
  std::string current_version;
  // A minisign public key (see minisign.hpp); blank: the updater is off.
  std::string public_key;
  std::string target = "linux";
  std::string arch;
  // Trusted certificates in place of the system's (tests).
  std::string ca_file;
  // The update endpoint's base address in place of the web service's (tests).
  std::string endpoint_base;
};

struct PendingUpdate {
  std::string version;
  std::string url;
  std::string signature;
  nlohmann::json date;
  nlohmann::json release;
};

class Installer {
 public:
  virtual ~Installer() = default;
  // Puts the verified bytes in place of the installed program.
  virtual void replace(const std::string& bytes) = 0;
  // Starts the new program in place of this one; returns only on failure.
  virtual void restart() = 0;
};

// The machine's architecture as the update endpoint names it ("x86_64",
// "aarch64", …).
std::string machine_arch();

class Updater {
 public:
  using Progress = std::function<void(const nlohmann::json& payload)>;

  Updater(UpdaterSettings settings, Installer& installer);

  bool configured() const;

  // The answer {current, on[, version, date]}. Throws `Failure` with the
  // texts of the check.
  nlohmann::json check(const std::string& base_url);

  // Throws `Failure` ("no update waiting", or the download's, the
  // signature's or the installer's text).
  void install(const Progress& progress);

 private:
  UpdaterSettings settings_;
  Installer& installer_;
  // Held only while the waiting update is stored or taken, never across the
  // network; nothing that can fail runs under it.
  std::mutex waiting_mutex_;
  std::optional<PendingUpdate> waiting_;
};

}  // namespace corvano::app
