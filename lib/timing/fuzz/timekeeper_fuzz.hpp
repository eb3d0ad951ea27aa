#pragma once
// What the targets of the four workbook readers share (timekeeper_file reads
// the whole file as the results import does): a workbook the format's own
// reader takes has every sheet read and every cell turned into the text the
// timekeeper's lines carry, each file parsed once (deep and large inputs are
// slow under the sanitizers). A reader may refuse the bytes with a `Failure`
// only.

#include <memory>
#include <string_view>

#include "corvano/base/failure.hpp"
#include "corvano/timing/timekeeper_reading.hpp"
#include "fuzz_support.hpp"
#include "readers.hpp"

namespace corvano::fuzz {

using OpenWorkbook = std::unique_ptr<timing::SpreadsheetReader> (*)(std::string_view);

inline void read_workbook_input(OpenWorkbook open, std::string_view bytes) {
  std::unique_ptr<timing::SpreadsheetReader> reader;
  try {
    reader = open(bytes);
  } catch (const base::Failure&) {
    return;
  }
  if (reader == nullptr) return;
  const std::size_t sheets = reader->sheet_names().size();
  for (std::size_t index = 0; index < sheets; ++index) {
    try {
      for (const auto& [row, columns] : reader->read_sheet(index)) {
        for (const auto& [column, cell] : columns) (void)timing::timekeeper_cell_text(cell);
      }
    } catch (const base::Failure&) {
    }
  }
}

}  // namespace corvano::fuzz
