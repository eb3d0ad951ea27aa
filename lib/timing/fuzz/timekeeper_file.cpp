// A timekeeper's file as the timekeeper hands it back: any bytes (a
// workbook in any of the four formats, or text) are read into lines or
// refused with a Failure, within the bounds of the readers: no crash, no
// stack overflow on deep XML, no memory past the read's bound.

#include "corvano/base/failure.hpp"
#include "corvano/timing/timekeeper_reading.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  try {
    (void)timing::read_timekeeper_file(fuzz::input_text(data, size));
  } catch (const base::Failure&) {
  }
  return 0;
}
