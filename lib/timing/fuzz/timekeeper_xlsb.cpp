// An .xlsb workbook as a timekeeper hands it back (ZIP parts holding the
// binary records of sheets and shared strings):
// any bytes are read or refused with a Failure, within the bounds the
// readers set on what a reading builds.

#include "timekeeper_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corvano::fuzz::read_workbook_input(corvano::timing::open_xlsb, corvano::fuzz::input_text(data, size));
  return 0;
}
