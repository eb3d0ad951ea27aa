// Fees, joined texts and addresses of the list prints.

#include "list_values.hpp"

#include "corvano/base/utf8.hpp"

namespace corvano::typeset {

std::string two_places(const base::Decimal& amount) {
  const base::Decimal cut = base::truncate_places(amount, 2);
  base::uint128 coefficient = cut.coefficient();
  for (std::uint32_t scale = cut.scale(); scale < 2; ++scale) coefficient *= 10;
  return base::Decimal::from_parts(cut.is_negative(), coefficient, 2).to_string();
}

std::string join_all(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

AddressParts address_parts(const show::Person& person, const show::Contact* contact) {
  const show::Contact none;
  const show::Contact& c = contact != nullptr ? *contact : none;
  return AddressParts{
      .salutation = c.salutation,
      .name = person.first_name + " " + person.last_name,
      .street = c.street,
      .town = std::string(base::trim_white_space(c.postcode + " " + person.town)),
      .country = c.country == "CH" ? std::string() : c.country,
  };
}

const show::Contact* contact_of(const show::ShowState& state, std::uint64_t person) {
  const auto found = state.contacts.find(person);
  return found == state.contacts.end() ? nullptr : &found->second;
}

}  // namespace corvano::typeset
