#pragma once
// The ranking form of a percentage: rounded to 4 places, trailing zeros
// removed, then at least 2 places.

#include "corvano/base/decimal.hpp"

namespace corvano::scoring {

base::Decimal with_at_least_places(const base::Decimal& value, std::uint32_t places);

inline base::Decimal ranking_form(const base::Decimal& value) {
  return with_at_least_places(base::trim_trailing_zeros(base::round_half_away(value, 4)), 2);
}

}  // namespace corvano::scoring
