#pragma once
// The federation's placeholder horse: the horse id that an entry names for a
// guest horse, and under which the federation's "PSEUDOPFERD" record stands
// when no real horse has that id. It is no horse of the show: never offered as
// one, never counted or numbered as one on a view, a print or an export.

#include <cstdint>

namespace corvano::show {

inline constexpr std::uint64_t kPlaceholderHorse = 5;

}  // namespace corvano::show
