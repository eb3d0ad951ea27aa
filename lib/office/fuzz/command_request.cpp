// A request of the page as the window's bridge and the development server
// receive it: the body is read as the arguments (at most 127 levels deep)
// and a failing command records them in the error log, whose copy, masking
// and bounds must hold for any arguments. The settings file's reader reads
// the same bytes too.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "fuzz_support.hpp"
#include "office_fuzz.hpp"

namespace {

using namespace corvano;

// The office of the run; it and its folder go when the run ends.
office::Office& request_office() {
  static const fuzz::TemporaryFolder folder("corvano-fuzz-requests");
  static const std::unique_ptr<office::Office> office = fuzz::fuzz_office(folder);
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
    (void)request_office().call(command, args);
  }
  return 0;
}
