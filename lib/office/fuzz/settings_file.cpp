// The settings file as it lies on disk (a user may edit it, another version
// may have written it): any bytes are read or refused with a Failure, and
// settings read write as a text that reads back to the same text.

#include "corvano/base/failure.hpp"
#include "corvano/office/settings.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  office::Settings settings;
  try {
    settings = office::read_settings_text(fuzz::input_text(data, size));
  } catch (const base::Failure&) {
    return 0;
  }
  const std::string written = office::settings_text(settings);
  try {
    fuzz::check(office::settings_text(office::read_settings_text(written)) == written,
                "written settings read back to other settings");
  } catch (const base::Failure&) {
    fuzz::finding("written settings do not read back");
  }
  (void)office::server_base_url(settings);
  return 0;
}
