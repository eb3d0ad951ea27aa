#pragma once
// The data folder and this installation's device identifier.
//
// The data folder is $XDG_DATA_HOME (default ~/.local/share) joined with the
// application identifier; it holds "device-id" and the library folder.
//
// "device-id" holds the identifier as UTF-8 text; white space around it is
// ignored. A missing or blank file gets a new identifier. A file that cannot
// be read as text (unreadable, not UTF-8) is not thrown away: it is renamed
// to "device-id.unreadable-<millis>" beside it before the new identifier is
// written, because the identifier marks every operation made here and a
// silent change would hide that this computer's identity moved.

#include <cstdint>
#include <filesystem>
#include <string>

namespace corvano::app {

// $XDG_DATA_HOME, else $HOME/.local/share, joined with the application
// identifier. Throws `Failure` when neither variable is set.
std::filesystem::path data_folder(const char* xdg_data_home, const char* home,
                                  std::string_view application_id);

// "desktop-" followed by the nanoseconds since 1970 and the process id, both
// in lower-case hexadecimal with nothing between them.
std::string new_device_id(std::uint64_t nanos_since_1970, std::uint64_t process_id);

// Reads the device identifier of the data folder, or makes, writes and
// answers a new one (creating the folder). Throws `Failure` with the system's
// text when the folder or the file cannot be written.
std::string read_or_create_device_id(const std::filesystem::path& data_folder);

}  // namespace corvano::app
