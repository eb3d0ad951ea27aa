#pragma once
// Writing a file the office keeps for itself (the settings, the registry's
// about.json) so that a crash never leaves it half written: the bytes go to
// a temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one. A file the office can make
// again at any time (a printed PDF) is written the same way but not flushed
// (`Flush::no`): readers never see it half written, and after a crash of the
// system it may be missing, empty or unreadable, to be printed again.

#include <filesystem>
#include <string_view>

namespace corvano::office {

// Throws "<path>: <system message>" when any step fails; the old file then
// stays as it was and no temporary file is left.
enum class Flush { yes, no };
void write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                           Flush flush = Flush::yes);

// A name in the same folder that no file uses: "<name><suffix>", else
// "<name><suffix>-2", "-3", ...
std::filesystem::path unused_path(const std::filesystem::path& path, std::string_view suffix);

}  // namespace corvano::office
