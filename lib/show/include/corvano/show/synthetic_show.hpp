#pragma once
// A synthetic but realistic show as an operation log, for benchmarks and
// tests that need a show of real size: an event import with its entries and
// classes, the classes set up with judges, drawn start lists, results and
// judges' sheets entered class by class from three devices (with edits that
// clash now and then), entry edits, and finalisations. The same size and
// seed always give the same log.

#include <cstddef>
#include <cstdint>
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

}  // namespace corvano::show
