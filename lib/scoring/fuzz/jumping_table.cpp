// The jumping-table definitions: the input's first line is the table's code,
// the rest its stored definition. Any definition gives a table or a reason;
// the same definition always gives the same table.

#include "corvano/scoring/jumping_table.hpp"

#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/scoring/jumping.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  const std::string_view text = fuzz::input_text(data, size);
  const std::size_t line_end = text.find('\n');
  const std::string_view code =
      line_end == std::string_view::npos ? text : text.substr(0, line_end);
  const std::string_view stored =
      line_end == std::string_view::npos ? std::string_view() : text.substr(line_end + 1);
  try {
    const std::string definition = scoring::default_field_definition(code, stored);
    const auto first = scoring::parse_field_definition(1, code, "fuzz", definition);
    const auto second = scoring::parse_field_definition(1, code, "fuzz", definition);
    if (const auto* table = std::get_if<scoring::JumpingTable>(&first)) {
      const auto* again = std::get_if<scoring::JumpingTable>(&second);
      fuzz::check(again != nullptr && *again == *table, "a definition read twice differs");
      (void)scoring::jump_off_count(*table);
    }
  } catch (const base::Failure&) {
  }
  return 0;
}
