/*
 * Pads a decimal with trailing zeros up to a wanted scale without changing its value: 12.5 at 2
 * places becomes coefficient 1250, read as 12.50.
 */
#include "percent.hpp"

namespace corvano::scoring {

base::Decimal with_at_least_places(const base::Decimal& value, std::uint32_t places) {
  if (value.scale() >= places) return value;
  base::uint128 coefficient = value.coefficient();
  for (std::uint32_t scale = value.scale(); scale < places; ++scale) coefficient *= 10;
  return base::Decimal::from_parts(value.is_negative(), coefficient, places);
}

}  // namespace corvano::scoring
