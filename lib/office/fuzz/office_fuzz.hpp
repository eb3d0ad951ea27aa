#pragma once
// What the office's targets share: a temporary folder that is removed when
// the run ends, and an office on a library folder of its own in it, kept for
// the whole run, with the tokens in memory.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"

namespace corvano::fuzz {

// A new empty folder below the temporary folder, removed with all it holds
// when the object goes (at the end of the run for a static one).
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const char* stem) {
    std::string path = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    path_ = path;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An office on "library" in `folder`; it must go before the folder does.
inline std::unique_ptr<office::Office> fuzz_office(const TemporaryFolder& folder) {
  return office::Office::open(folder.path() / "library", "fuzz-desk",
                              std::make_unique<office::MemoryTokenStore>());
}

}  // namespace corvano::fuzz
