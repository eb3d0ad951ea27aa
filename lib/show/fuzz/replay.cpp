// Replay of fuzzed operation lines: every line that reads as an operation
// is kept, and the log replays whatever it holds (replay never fails; a
// change that cannot apply becomes a conflict).

#include "corvano/base/failure.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/state.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  std::string_view text = fuzz::input_text(data, size);
  std::vector<show::Operation> operations;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    try {
      operations.push_back(show::read_operation_json<show::Change>(line));
    } catch (const base::Failure&) {
    }
  }
  const show::ShowState first = show::rebuild_show_state(operations);
  const show::ShowState second = show::rebuild_show_state(std::move(operations));
  fuzz::check(first.last_stamp.has_value() == second.last_stamp.has_value() &&
                  first.conflicts.size() == second.conflicts.size(),
              "the same log replays to different states");
  return 0;
}
