// The change text of a show-file row (the written form and the quick road,
// with the exact reader behind them): any bytes are read or refused with a
// Failure, a text the written form takes reads as the exact reader reads
// it, the road of the show file gives what the exact reader alone gives (the
// same change, or the same error text), and a change read writes as a text
// that reads back to the same change.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/readers.hpp"
#include "fuzz_support.hpp"
#include "written_change.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  const std::string_view text = fuzz::input_text(data, size);
  show::Change one_pass;
  if (show::detail::read_written_change(text, one_pass)) {
    show::Change exact;
    try {
      base::json::form_from_text_exact(base::json::form_of<show::Change>(), text, &exact);
    } catch (const base::Failure&) {
      fuzz::finding("a text the written form takes is refused by the exact reader");
    }
    fuzz::check(show::change_eq(one_pass, exact), "the written form reads another change");
  }
  std::string exact_outcome;
  try {
    show::Change exact;
    base::json::form_from_text_exact(base::json::form_of<show::Change>(), text, &exact);
    exact_outcome = show::write_change_json(exact);
  } catch (const base::Failure& failure) {
    exact_outcome = "error: " + failure.message();
  }
  show::Change change;
  try {
    change = show::read_stored_change(text);
  } catch (const base::Failure& failure) {
    fuzz::check(exact_outcome == "error: " + failure.message(),
                "the show file's road refuses a text otherwise than the exact reader");
    return 0;
  }
  fuzz::check(show::write_change_json(change) == exact_outcome,
              "the show file's road reads another change than the exact reader");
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
