// The tables of one Veltra event, as the take-over of an ended show reads
// them, driving phases and their settings among them: the tables become the
// show's operations or are refused with a Failure; the show is replayed and
// every class read as views, rankings and prints read it, within a second
// and the memory the run allows (veltra_driving.limits).

#include "../../show/fuzz/class_reads.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/veltra/import.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  std::vector<show::Operation> operations;
  try {
    const nlohmann::json tables = base::json::parse_json_value(fuzz::input_text(data, size));
    operations = veltra::veltra_to_operations(tables).operations;
  } catch (const base::Failure&) {
    return 0;
  }
  fuzz::read_every_class(show::rebuild_show_state(std::move(operations)));
  return 0;
}
