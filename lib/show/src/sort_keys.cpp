/*
 * Turns a show's entries and loose text into plain values that lists can be sorted or tested by.
 * The overloads that take an entry id look the entry up and pass it to their twin; a rider, horse
 * or entry that is not found gives an empty key, not an error. The number keys fall back to a
 * fixed constant when the text yields no number.
 */
#include "corvano/show/sort_keys.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "corvano/base/utf8.hpp"
#include "corvano/show/startlist_order.hpp"

namespace corvano::show {

namespace {

bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string rider_name_key(const show::ShowState& state, const show::Entry& entry) {
  const Person* person = state_person(state, entry.rider);
  if (person == nullptr) return {};
  return person->last_name + " " + person->first_name;
}

std::string rider_name_key(const show::ShowState& state, std::uint64_t entry_id) {
  const show::Entry* entry = state_entry(state, entry_id);
  return entry == nullptr ? std::string() : rider_name_key(state, *entry);
}

std::string horse_name_key(const show::ShowState& state, const show::Entry& entry) {
  // Presence alone decides: a guest horse wins over a linked one even when its name is empty.
  if (entry.guest_horse) return *entry.guest_horse;
  if (entry.horse) {
    if (const Horse* horse = state_horse(state, *entry.horse)) return horse->name;
  }
  return {};
}

std::string horse_name_key(const show::ShowState& state, std::uint64_t entry_id) {
  const show::Entry* entry = state_entry(state, entry_id);
  return entry == nullptr ? std::string() : horse_name_key(state, *entry);
}

std::uint32_t text_number_key(std::string_view text) {
  return static_cast<std::uint32_t>(
      show::read_unsigned_text(text, kNoNumber32).value_or(kNoNumber32));
}

std::uint64_t text_number_key64(std::string_view text) {
  return show::read_unsigned_text(text, kNoNumber64).value_or(kNoNumber64);
}

std::uint32_t leading_number_key(std::string_view text) {
  // Bytes of a multi-byte character are never ASCII digits, so a byte walk
  // finds the same first digit as a walk over characters.
  std::size_t begin = 0;
  while (begin < text.size() && !is_ascii_digit(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  // From "Nr 12b7" the run is "12"; with no digit both marks stand at the end and an empty text is
  // passed on.
  return text_number_key(text.substr(begin, end - begin));
}

std::string lower_case(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the key independent of the machine's language; under Turkish rules "I"
  // would become a dotless i.
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

bool is_blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Decoding moves `pos` on, which ends the loop; empty text never enters it and counts as
    // blank.
    if (!u_isUWhiteSpace(static_cast<UChar32>(base::decode_utf8(text, pos)))) return false;
  }
  return true;
}

}  // namespace corvano::show
