// The operation lines of a show archive, as an import reads them: each line
// is read and checked, or the whole text refused with a Failure; the show
// they make is replayed and every class read as views, rankings and prints
// read it, within a second and the memory the run allows (archive_lines.limits).

#include "class_reads.hpp"
#include "corvano/show/archive.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  std::vector<show::Operation> operations;
  try {
    operations =
        show::read_archive_operations(fuzz::input_text(data, size), size > 0 && data[0] % 2 == 0);
  } catch (const base::Failure&) {
    return 0;
  }
  fuzz::read_every_class(show::rebuild_show_state(std::move(operations)));
  return 0;
}
