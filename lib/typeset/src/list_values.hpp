#pragma once
// Pieces the list prints share: fees with exactly two decimals, texts
// joined whole, and the parts of a rider's postal address.

#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::typeset {

// The amount cut to two decimals, missing decimals filled with zeros
// ("35.00", "12.50", "3.14" for 3.149).
std::string two_places(const base::Decimal& amount);

// Every text joined by the separator, empty ones included.
std::string join_all(const std::vector<std::string>& texts, std::string_view separator);

// The country of an address names Switzerland ("CH", "SUI", "Schweiz", ...,
// in any case, white space around ignored): a Swiss address prints no
// country line.
bool is_swiss_country(std::string_view country);

// A rider's address as labels and letters print it, from the person and the
// show's contact of the person (none: every contact part empty).
struct AddressParts {
  std::string salutation;
  std::string name;  // first name, a blank, last name
  std::string street;
  std::string town;     // postcode, a blank, town, trimmed
  std::string country;  // empty for Switzerland
};
AddressParts address_parts(const show::Person& person, const show::Contact* contact);

// The show's contact of the person, else null.
const show::Contact* contact_of(const show::ShowState& state, std::uint64_t person);

}  // namespace corvano::typeset
