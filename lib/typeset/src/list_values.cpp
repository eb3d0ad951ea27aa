// Fees, joined texts and addresses of the list prints.

#include "list_values.hpp"

#include <algorithm>

#include "corvano/base/utf8.hpp"

namespace corvano::typeset {

std::string two_places(const base::Decimal& amount) {
  // Cutting first leaves a scale of at most 2, so the loop below only has to fill up: 12.5 is
  // coefficient 125 at scale 1 and becomes 1250 at scale 2, "12.50".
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

bool is_swiss_country(std::string_view country) {
  // The codes (ISO 3166 alpha-2 and alpha-3, the federation's IOC code) and
  // the country's names in its languages and in English, any ASCII case.
  static constexpr std::string_view kSwiss[] = {"ch",     "che",    "sui",      "schweiz",
                                                "suisse", "svizra", "svizzera", "switzerland"};
  const std::string_view text = base::trim_white_space(country);
  for (const std::string_view swiss : kSwiss) {
    // Equal sizes are checked first because std::equal reads as many characters from swiss as text
    // has. Only the input is lowered, so the entries of kSwiss must be lower case.
    if (text.size() == swiss.size() &&
        std::equal(text.begin(), text.end(), swiss.begin(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        })) {
      return true;
    }
  }
  return false;
}

AddressParts address_parts(const show::Person& person, const show::Contact* contact) {
  const show::Contact none;
  const show::Contact& c = contact != nullptr ? *contact : none;
  return AddressParts{
      .salutation = c.salutation,
      .name = person.first_name + " " + person.last_name,
      .street = c.street,
      .town = std::string(base::trim_white_space(c.postcode + " " + person.town)),
      .country = is_swiss_country(c.country) ? std::string() : c.country,
  };
}

// The pointer leads into state.contacts and is valid only while that contact stays there.
const show::Contact* contact_of(const show::ShowState& state, std::uint64_t person) {
  const auto found = state.contacts.find(person);
  return found == state.contacts.end() ? nullptr : &found->second;
}

}  // namespace corvano::typeset
