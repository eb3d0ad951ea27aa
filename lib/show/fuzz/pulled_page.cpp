// A page of operations pulled from the web service, as the synchronisation
// reads it: the answer's "ops" are read as operations, or refused with a
// Failure; the show they make is replayed and every class read as views,
// rankings and prints read it, within a second and the memory the run
// allows (pulled_page.limits).

#include "class_reads.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/oplog.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  std::vector<show::Operation> operations;
  try {
    const nlohmann::json page = base::json::parse_json_value(fuzz::input_text(data, size));
    const nlohmann::json ops =
        page.is_object() && page.contains("ops") ? page["ops"] : nlohmann::json();
    operations = show::operations_from_value<show::Change>(ops);
  } catch (const base::Failure&) {
    return 0;
  }
  fuzz::read_every_class(show::rebuild_show_state(std::move(operations)));
  return 0;
}
