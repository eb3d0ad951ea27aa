#pragma once
// The keys that the office's sort orders share: rider and horse names of an
// entry, numbers read from texts, and the text helpers the keys need.

#include <cstdint>
#include <string>
#include <string_view>

#include "corvano/show/state.hpp"

namespace corvano::show {

inline constexpr std::uint32_t kNoNumber32 = UINT32_MAX;
inline constexpr std::uint64_t kNoNumber64 = UINT64_MAX;

// The last name of the person the entry's rider names, a space, the first
// name; empty when the show holds neither the entry nor its person. A rider
// named on the entry itself is not looked at.
std::string rider_name_key(const show::ShowState& state, std::uint64_t entry);
std::string rider_name_key(const show::ShowState& state, const show::Entry& entry);

// The entry's guest horse, else the name of the show's horse it names, else
// empty. The federation's horse records are not looked at.
std::string horse_name_key(const show::ShowState& state, std::uint64_t entry);
std::string horse_name_key(const show::ShowState& state, const show::Entry& entry);

// The text read as an unsigned decimal number ("+" allowed, leading zeros
// allowed); any other text, or a value out of range, gives the largest value.
std::uint32_t text_number_key(std::string_view text);
std::uint64_t text_number_key64(std::string_view text);

// The first run of ASCII digits of the text, read as `text_number_key`
// (R12a reads 12); a text without a digit gives the largest value.
std::uint32_t leading_number_key(std::string_view text);

// The full Unicode lower-case mapping of a text.
std::string lower_case(std::string_view text);

// Empty or nothing but white space (the Unicode White_Space property).
bool is_blank(std::string_view text);

}  // namespace corvano::show
