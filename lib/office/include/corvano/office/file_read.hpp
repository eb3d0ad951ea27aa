#pragma once
// Reading a file the user chose (an archive, a Veltra export, a timekeeper's
// file) whole, under bounds. Only a regular file is read: a FIFO, a device
// or a folder is refused before a byte is read, so no command waits for a
// writer that never comes. The size is checked before reading and again
// while reading (files under /proc announce 0 bytes). Every failure names the
// file: "<path>: <the system's reason>".

#include <cstddef>
#include <filesystem>
#include <string>

namespace corvano::office {

// The file's bytes. Throws "<path>: not a regular file", "<path>: <system
// message>" (a folder gives "Is a directory"), or `too_large` when the file
// holds more than `limit` bytes.
std::string read_chosen_file(const std::filesystem::path& path, std::size_t limit,
                             const std::string& too_large);

}  // namespace corvano::office
