#pragma once
// A reader of outside bytes that is not safe against crafted files (FreeXL
// can write past its buffers) never runs in the office's own process: a
// short-lived child process, bounded in CPU time, wall-clock time and
// memory, reads the whole workbook and sends its sheets back through a pipe.
// A crash, a bound or a broken answer becomes the file's error; the office
// goes on, and whatever the reader leaked ends with the child.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "corvano/timing/spreadsheet.hpp"

namespace corvano::timing {

struct ChildBounds {
  std::chrono::seconds cpu{10};
  std::chrono::milliseconds wall{15000};
  // Memory the child may take beyond what it inherited.
  std::size_t memory = std::size_t{512} << 20;
};

// Opens the bytes as a workbook; none when they are not of its format.
using OpenWorkbook = std::function<std::unique_ptr<SpreadsheetReader>(std::string_view bytes)>;

// The workbook `open` reads from `bytes`, read whole in a child process and
// held here; none when `open` answers none. A failure `open` or its reader
// throws comes back as it is; a child that stops without a whole answer
// (a crash, a bound, the time) gives "<format>: the workbook cannot be read
// (its reader stopped on this file)".
std::unique_ptr<SpreadsheetReader> open_in_child(std::string_view bytes, const std::string& format,
                                                 const OpenWorkbook& open,
                                                 const ChildBounds& bounds = {});

}  // namespace corvano::timing
