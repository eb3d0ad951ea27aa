#pragma once
// A synthetic but realistic show as an operation log, for benchmarks and
// tests that need a show of real size: an event import with its entries and
// classes, the classes set up with judges, drawn start lists, results and
// judges' sheets entered class by class from three devices (with edits that
// clash now and then), entry edits, and finalisations. The same size and
// seed always give the same log.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show {

struct SyntheticShowSize {
  std::size_t entries = 3000;
  std::size_t classes = 150;
  std::size_t operations = 100000;  // the length of the log, the import included
  std::uint64_t seed = 1;
};

// The log in stamp order; every operation has a distinct stamp.
std::vector<Operation> synthetic_show(const SyntheticShowSize& size = {});

// The size of a show of that many operations as the benchmarks make it: the
// event's size follows the log's (3 entries and 0.15 classes per 100
// operations, at least 30 and 3).
SyntheticShowSize synthetic_show_of(std::size_t operations);

// Writes the synthetic show of `synthetic_show_of(operations)` into a new show
// file, appended in batches of 5,000 operations as a long show is recorded.
void write_synthetic_show_file(const std::filesystem::path& file, std::size_t operations);

}  // namespace corvano::show
