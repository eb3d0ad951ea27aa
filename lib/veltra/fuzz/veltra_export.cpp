// A Veltra export file as a user picks it: any bytes are read or refused
// with a Failure; a file that reads lists its events, and the tables, the
// access key and the import of each listed event run to an end or a Failure.

#include "corvano/base/failure.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/import.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  try {
    const veltra::VeltraExport file = veltra::read_veltra_export(fuzz::input_text(data, size));
    (void)veltra::veltra_event_keys(file);
    for (const veltra::VeltraEventSummary& summary : veltra::list_veltra_events(file)) {
      (void)veltra::find_veltra_event(file, summary.id);
      try {
        (void)veltra::veltra_to_operations(veltra::veltra_event_tables(file, summary.id));
      } catch (const base::Failure&) {
      }
    }
  } catch (const base::Failure&) {
  }
  return 0;
}
