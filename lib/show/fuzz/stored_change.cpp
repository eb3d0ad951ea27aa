// The change text of a show-file row (the quick road with the exact reader
// behind it): any bytes are read or refused with a Failure, and a change
// read writes as a text that reads back to the same change.

#include "corvano/base/failure.hpp"
#include "corvano/show/readers.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  show::Change change;
  try {
    change = show::read_stored_change(fuzz::input_text(data, size));
  } catch (const base::Failure&) {
    return 0;
  }
  const std::string written = show::write_change_json(change);
  try {
    const show::Change again = show::read_stored_change(written);
    fuzz::check(show::change_eq(again, change), "a written change reads back to another change");
    fuzz::check(show::write_change_json(again) == written, "a change's text is not stable");
  } catch (const base::Failure&) {
    fuzz::finding("a written change does not read back");
  }
  return 0;
}
