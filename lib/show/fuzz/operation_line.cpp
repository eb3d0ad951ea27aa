// An operation line of a show archive: any bytes are read or refused with a
// Failure, and an operation read writes as a line that reads back to the
// same operation.

#include "corvano/base/failure.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/state.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  show::Operation operation;
  try {
    operation = show::read_operation_json<show::Change>(fuzz::input_text(data, size));
  } catch (const base::Failure&) {
    return 0;
  }
  const std::string written = show::operation_to_text(operation);
  try {
    const show::Operation again = show::read_operation_json<show::Change>(written);
    fuzz::check(again.id == operation.id && again.author == operation.author &&
                    show::compare_stamps(again.stamp, operation.stamp) == 0 &&
                    show::change_eq(again.change, operation.change),
                "a written operation reads back to another operation");
  } catch (const base::Failure&) {
    fuzz::finding("a written operation does not read back");
  }
  return 0;
}
