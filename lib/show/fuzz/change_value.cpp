// A change given as a parsed JSON value (as operations pulled from the web
// service arrive): any JSON text that reads is taken as a change or refused
// with a Failure, and a change taken gives back an equal change from its
// own value.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/readers.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  show::Change change;
  try {
    const nlohmann::json value = base::json::parse_json_value(fuzz::input_text(data, size));
    change = show::deserialize_change_from_value(value);
  } catch (const base::Failure&) {
    return 0;
  }
  try {
    const show::Change again = show::deserialize_change_from_value(show::serialize_change(change));
    fuzz::check(show::change_eq(again, change), "a change's value reads back to another change");
  } catch (const base::Failure&) {
    fuzz::finding("a change's own value does not read back");
  }
  return 0;
}
