// The JSON text reader: any bytes are read or refused with a Failure, and
// the compact text of a value read reads back to the same text.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  std::string written;
  try {
    written =
        base::json::json_value_to_text(base::json::parse_json_value(fuzz::input_text(data, size)));
  } catch (const base::Failure&) {
    return 0;
  }
  std::string again;
  try {
    again = base::json::json_value_to_text(base::json::parse_json_value(written));
  } catch (const base::Failure&) {
    fuzz::finding("a written JSON text does not read back");
  }
  fuzz::check(again == written, "a written JSON text reads back to another text");
  return 0;
}
