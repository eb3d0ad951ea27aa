/*
 * Locates the program's data folder and gives back the identifier stored in it, making one when
 * there is none to use. Reading the file ends in one of three states, and that state steers the
 * rest: text that is not blank is answered at once, while an unreadable file is moved aside before
 * a new one is written. Nothing is cached, so each call reads the file again.
 */
#include "device_id.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/base/utf8.hpp>

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace corvano::app {

namespace fs = std::filesystem;
using base::fail;

// An empty variable counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the folder lies under
// /home/u/.local/share.
fs::path data_folder(const char* xdg_data_home, const char* home, std::string_view application_id) {
  if (xdg_data_home && *xdg_data_home) return fs::path(xdg_data_home) / application_id;
  if (home && *home) return fs::path(home) / ".local" / "share" / application_id;
  fail("no data folder: neither XDG_DATA_HOME nor HOME is set");
}

// The numbers are not padded: 255 and 16 give "desktop-ff10", which cannot be split back reliably.
std::string new_device_id(std::uint64_t nanos_since_1970, std::uint64_t process_id) {
  return fmt::format("desktop-{:x}{:x}", nanos_since_1970, process_id);
}

namespace {

enum class Reading { missing, unreadable, text };

struct ReadFile {
  Reading state = Reading::missing;
  std::string text;
};

ReadFile read_device_file(const fs::path& file) {
  std::error_code error;
  // Only a definite "not there" counts as missing. When the check itself fails, the open below
  // decides.
  if (!fs::exists(file, error) && !error) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {Reading::unreadable, {}};
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return {Reading::unreadable, {}};
  std::string text = content.str();
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    return {Reading::unreadable, {}};
  }
  return {Reading::text, std::move(text)};
}

std::uint64_t nanos_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // A clock set before 1970 gives 0, as the cast would wrap a negative count to a huge one.
  return nanos < 0 ? 0 : static_cast<std::uint64_t>(nanos);
}

// Moves an unreadable identifier file aside so that the change of identity
// stays visible. When even that fails the new file replaces it.
void keep_aside(const fs::path& file) {
  auto millis = nanos_now() / 1'000'000;
  fs::path aside = file;
  aside += fmt::format(".unreadable-{}", millis);
  std::error_code ignored;
  fs::rename(file, aside, ignored);
}

}  // namespace

std::string read_or_create_device_id(const fs::path& folder) {
  const fs::path file = folder / "device-id";
  ReadFile read = read_device_file(file);
  if (read.state == Reading::text) {
    std::string_view trimmed = base::trim_white_space(read.text);
    if (!trimmed.empty()) return std::string(trimmed);
  }

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) fail("{}: {}", folder.string(), error.message());
  // Must come before the open below, whose trunc would wipe the old content.
  if (read.state == Reading::unreadable) keep_aside(file);

  std::string id = new_device_id(nanos_now(), static_cast<std::uint64_t>(::getpid()));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) fail("{}: {}", file.string(), std::strerror(errno));
  out << id;
  // Closing flushes the buffer, so a write error may show only in the check after it.
  out.close();
  if (!out) fail("{}: {}", file.string(), std::strerror(errno));
  return id;
}

}  // namespace corvano::app
