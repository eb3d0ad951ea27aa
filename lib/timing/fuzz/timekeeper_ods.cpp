// An .ods workbook as a timekeeper hands it back (ZIP parts, one XML
// content part with row groups, repeated cells and nested spans):
// any bytes are read or refused with a Failure, within the bounds the
// readers set on what a reading builds.

#include "timekeeper_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvano::fuzz::read_workbook_input(corvano::timing::open_ods, corvano::fuzz::input_text(data, size));
  return 0;
}
