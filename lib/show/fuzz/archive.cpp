// A show archive as a file a user was sent: any bytes are imported or
// refused with a Failure, within the memory the readers allow.

#include "corvano/show/archive.hpp"

#include "corvano/base/failure.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  try {
    (void)show::import_show_archive(fuzz::input_text(data, size));
  } catch (const base::Failure&) {
  }
  return 0;
}
