#pragma once
// The show archive: a ZIP file that carries a whole show from one computer to
// another. Its entry "manifest.json" says what the file holds and which event
// it belongs to; "operations.jsonl" holds one operation per line in stamp
// order. Archives are written and read whole in memory; bytes are held in
// std::string.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/store.hpp"

struct zip;

namespace corvano::show {

inline constexpr std::string_view kArchiveFormat = "Corvano show";
inline constexpr std::uint32_t kArchiveFormatVersion = 1;      // written
inline constexpr std::uint32_t kArchiveNewestReadVersion = 1;  // read up to
inline constexpr std::string_view kManifestEntry = "manifest.json";
inline constexpr std::string_view kOperationsEntry = "operations.jsonl";

// Bounds on what a reader takes from an archive; the largest real show is a
// few MB, so these only stop hostile or broken files from exhausting memory.
inline constexpr std::uint64_t kArchiveEntryLimit = 256u << 20;  // bytes, unpacked
inline constexpr std::size_t kArchiveLineLimit = 4'000'000;

// The identity of the show's event.
struct EventSummary {
  std::uint64_t id = 0;
  std::string number;
  std::vector<std::string> title;
  std::string place;
  std::string from;
  std::string to;
};

// What an archive says of itself.
struct Manifest {
  std::string format;
  std::uint32_t version = 0;
  std::string app_version;
  std::string exported_at;
  std::optional<EventSummary> event;
  std::uint64_t operations = 0;
  bool private_data = false;
};

// The operations an export writes, in the given order: without private data,
// the operations that carry contact data (PrivateDataDelivered, AddressSet)
// are left out.
std::vector<const Operation*> collect_exported_operations(const std::vector<Operation>& operations,
                                                          bool leave_out_private);

// The bytes of a show archive of these operations (in any order). Changes
// nothing.
std::string write_show_archive(const std::vector<Operation>& operations, bool leave_out_private,
                               std::string_view app_version, std::string_view exported_at);

// The time of an export as the manifest gives it: "2024-05-01T08:30:00Z" (UTC).
std::string export_time_text(std::chrono::system_clock::time_point time);

// A ZIP archive opened over bytes held in memory (the bytes must outlive it).
class ArchiveReader {
 public:
  // Fails with the ZIP reader's own text when the bytes are no ZIP archive.
  static ArchiveReader open(std::string_view bytes);
  // Bytes that die with the call can't be read later.
  static ArchiveReader open(std::string&& bytes) = delete;
  ArchiveReader(ArchiveReader&& other) noexcept;
  ArchiveReader& operator=(ArchiveReader&& other) noexcept;
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;
  ~ArchiveReader();

  ::zip* handle() const { return zip_; }

 private:
  explicit ArchiveReader(::zip* archive) : zip_(archive) {}
  ::zip* zip_ = nullptr;
};

// One entry read whole as UTF-8 text, its CRC-32 checked: "not an Corvano
// show file (no {})" when it is missing or can't be opened, "{name}: {text}"
// when it can't be read (also when it unpacks to more than the entry limit).
std::string read_archive_entry(ArchiveReader& archive, std::string_view name);

// Reads and checks the manifest.
Manifest read_show_archive(std::string_view bytes);

struct ImportedArchive {
  Manifest manifest;
  std::vector<Operation> operations;  // in the order of the file
  // The counts of classes that the file set outside what a class may have
  // and that the operations hold within (`bound_change_counts`), of each
  // class as its last setting in the file left them.
  std::vector<HeldCount> held;
  // The text of the operation lines, and for each operation the part of its
  // line that its change was read from as this program writes a change
  // (`read_archive_operations`); empty where it was read otherwise.
  std::shared_ptr<const std::string> text;
  std::vector<std::string_view> change_texts;
  // For each operation, whether its change text is byte for byte what
  // write_change_json writes for its change, as the reader saw while it read
  // it; false wherever that is not certain.
  std::vector<bool> canonical;
};

// Reads the text of "operations.jsonl" line by line and checks each line:
// an operation, its id once, private data only where the manifest says so,
// the counts of its class, a stamp a show file holds. Fails naming the line.
// The counts it held go to `held` when given, as `ImportedArchive` keeps them.
// `change_texts`, when given, receives for each operation the part of `text`
// that its change was read from in this program's own form, where reading
// that part alone gives the same change (as the open of a show file reads a
// row's change text); an empty view for every other operation (a line read
// by the JSON reader, a class setting whose counts were bounded).
// `canonical`, when given with `change_texts`, receives for each operation
// whether that part is, byte for byte, what write_change_json writes for the
// change read (`ImportedArchive::canonical`).
std::vector<Operation> read_archive_operations(
    std::string_view text, bool private_data, std::vector<HeldCount>* held = nullptr,
    std::vector<std::string_view>* change_texts = nullptr, std::vector<bool>* canonical = nullptr);

// Reads the manifest and every operation line, and checks them against the
// manifest and each other.
ImportedArchive import_show_archive(std::string_view bytes);

// Reads and checks an archive, checks that it belongs to the show's event and
// appends its operations (as local, not yet pushed); `added`, when given,
// receives the number of operations new to the show. Nothing is stored when
// a check fails.
Manifest import_archive_into_show(ShowStore& store, std::string_view bytes,
                                  std::size_t* added = nullptr);

}  // namespace corvano::show

CORVANO_JSON_TYPE(corvano::show::EventSummary);
CORVANO_JSON_TYPE(corvano::show::Manifest);
