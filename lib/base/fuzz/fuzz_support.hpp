#pragma once
// What every fuzz target shares: the input as text, and the check that stops
// the run with a finding. A reader may refuse its input with a `Failure`;
// anything else escaping it (another exception, a sanitizer report, a
// broken round trip) is a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace corvano::fuzz {

inline std::string_view input_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a crash, so libFuzzer keeps the input that broke `what`.
[[noreturn]] inline void finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) finding(what);
}

}  // namespace corvano::fuzz
