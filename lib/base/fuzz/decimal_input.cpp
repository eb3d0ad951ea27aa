// Decimal input as users and files give it, and the plain and scientific
// forms alone: a number read writes as a text that reads back to the same
// value.

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "fuzz_support.hpp"

namespace {

void round_trip(const corvano::base::Decimal& value) {
  const auto again = corvano::base::parse_decimal_plain(value.to_string());
  corvano::fuzz::check(again && *again == value && again->scale() == value.scale(),
                       "a decimal's text does not read back to the same value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  const std::string_view text = fuzz::input_text(data, size);
  try {
    if (const auto value = base::parse_decimal_input(text)) round_trip(*value);
  } catch (const base::Failure&) {
  }
  if (const auto value = base::parse_decimal_plain(text)) round_trip(*value);
  if (const auto value = base::parse_decimal_scientific(text)) round_trip(*value);
  return 0;
}
