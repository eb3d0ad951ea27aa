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
#include <string_view>

namespace corvano::office {

// A chosen file open for reading in pieces, under the same checks and
// errors as `read_chosen_file`; it may be read again from its start.
class ChosenFile {
 public:
  ChosenFile(const std::filesystem::path& path, std::size_t limit, std::string too_large);
  ~ChosenFile();
  ChosenFile(const ChosenFile&) = delete;
  ChosenFile& operator=(const ChosenFile&) = delete;

  // The size the file announced when it was opened.
  std::size_t announced_size() const { return announced_; }
  // The next piece (at most 1 MiB), empty at the end; valid until the next
  // call. Throws "<path>: <system message>", or `too_large` once more than
  // `limit` bytes were read since the start.
  std::string_view next();
  // Back to the first byte.
  void restart();

 private:
  std::filesystem::path path_;
  std::size_t limit_;
  std::string too_large_;
  int fd_ = -1;
  std::size_t announced_ = 0;
  std::size_t read_ = 0;
  std::string buffer_;
};

// The file's bytes. Throws "<path>: not a regular file", "<path>: <system
// message>" (a folder gives "Is a directory"), or `too_large` when the file
// holds more than `limit` bytes.
std::string read_chosen_file(const std::filesystem::path& path, std::size_t limit,
                             const std::string& too_large);

}  // namespace corvano::office
