// A well-formed ZIP archive whose contents are fuzzed, so the input reaches
// the manifest and operation readers instead of the ZIP reader's checks.
// The input is the operations entry; an input holding a line "--" gives the
// manifest before it and the operations after it, else the manifest of a
// small show's own export is used. An archive imported replays.

#include "archive_zip.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/state.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "fuzz_support.hpp"

namespace {

std::string small_show_manifest() {
  using namespace corvano::show;
  const std::string bytes =
      write_show_archive(synthetic_show({.entries = 4, .classes = 2, .operations = 30, .seed = 1}),
                         false, "fuzz", "2024-05-01T08:30:00Z");
  ArchiveReader archive = ArchiveReader::open(bytes);
  return read_archive_entry(archive, kManifestEntry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  static const std::string kManifest = small_show_manifest();
  std::string_view operations = fuzz::input_text(data, size);
  std::string_view manifest = kManifest;
  if (const std::size_t cut = operations.find("\n--\n"); cut != std::string_view::npos) {
    manifest = operations.substr(0, cut);
    operations.remove_prefix(cut + 4);
  }
  const std::string bytes = show::detail::write_zip(
      {{show::kManifestEntry, manifest}, {show::kOperationsEntry, operations}});
  try {
    show::ImportedArchive imported = show::import_show_archive(bytes);
    (void)show::rebuild_show_state(std::move(imported.operations));
  } catch (const base::Failure&) {
  }
  return 0;
}
