// A request of the page as the window's bridge and the development server
// receive it: the body is read as the arguments (at most 127 levels deep)
// and a failing command records them in the error log, whose copy, masking
// and bounds must hold for any arguments. The settings file's reader reads
// the same bytes too.

#include <unistd.h>

#include <filesystem>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/token_store.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace corvano;

office::Office& fuzz_office() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvano-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fuzz::finding("no temporary folder");
    return std::filesystem::path(pattern);
  }();
  static const std::unique_ptr<office::Office> office = office::Office::open(
      folder / "library", "fuzz-1", std::make_unique<office::MemoryTokenStore>());
  return *office;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::input_text(data, size);
  try {
    (void)office::read_settings_text(text);
  } catch (const base::Failure&) {
  }
  nlohmann::json args;
  try {
    args = base::json::parse_json_value(text);
  } catch (const base::Failure&) {
    return 0;
  }
  const nlohmann::json record = office::error_record("fuzz", args, text, 0, {"secret-key"});
  fuzz::check(base::json::json_value_to_text(record).size() < 256 * 1024, "a long error record");
  // Commands that fail on most arguments without touching files.
  for (const char* command : {"no_such_command", "delete_show"}) {
    (void)fuzz_office().call(command, args);
  }
  return 0;
}
