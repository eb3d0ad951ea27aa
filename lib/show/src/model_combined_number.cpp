/*
 * Gives combined rankings numbers such as "12.1": the highest number among the ranking's classes,
 * a point, and the lowest counter still free. shown_combined_numbers does this for a whole set of
 * rankings, and combined_number_for_set builds on it for a single ranking that may be new or
 * changed. A number held by a ranking goes before a worked-out one. Worked-out numbers depend on
 * what is already taken, so the order in which rankings are visited affects the result.
 */
#include "corvano/show/model_combined_number.hpp"

#include <compare>

#include "corvano/base/collate.hpp"

namespace corvano::show {

namespace {

// A class number split into its leading whole number (0 when it has no
// leading digit or the digits pass 64 bits) and the text after the digits.
struct SplitNumber {
  std::uint64_t whole = 0;
  std::string_view rest;
};

SplitNumber split_number(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  SplitNumber split{0, text.substr(digits)};
  for (std::size_t i = 0; i < digits; ++i) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
    // The test comes before the multiplication because unsigned overflow would wrap unnoticed:
    // 18446744073709551615 still fits, and with a last digit of 6 the result is 0. The rest was
    // cut off earlier and still begins after the whole run of digits.
    if (split.whole > (UINT64_MAX - digit) / 10) {
      split.whole = 0;
      break;
    }
    split.whole = split.whole * 10 + digit;
  }
  return split;
}

std::strong_ordering compare_numbers(std::string_view a, std::string_view b) {
  const SplitNumber x = split_number(a);
  const SplitNumber y = split_number(b);
  // Compared as numbers, "9" comes before "12", where plain text order would put it after. "007"
  // and "7" are equal here, since both have the whole number 7 and no rest.
  if (auto order = x.whole <=> y.whole; order != 0) return order;
  return base::byte_compare(x.rest, y.rest);
}

// The number a class counts with, or none when the show does not hold it.
const std::string* class_number(const std::string& id, const ClassNumbers& numbers) {
  auto cls = numbers.classes.find(id);
  if (cls == numbers.classes.end()) return nullptr;
  // The published number goes first, and the class's own number serves when no published record is
  // found. The returned pointer leads into `numbers`, so it must not outlive it.
  auto published = numbers.published.find(cls->second.published);
  if (published != numbers.published.end()) return &published->second.number;
  return &cls->second.number;
}

}  // namespace

std::string combined_number_base(const std::vector<std::string>& class_ids,
                                 const ClassNumbers& numbers) {
  const std::string* best = nullptr;
  for (const std::string& id : class_ids) {
    const std::string* number = class_number(id, numbers);
    // On a tie the later class wins because of >=: "7" followed by "007" gives "007". Ids the show
    // does not hold are passed over, and if none is left the base is empty.
    if (number && (!best || compare_numbers(*number, *best) >= 0)) best = number;
  }
  return best ? *best : std::string();
}

std::string next_combined_number(std::string_view base, const std::set<std::string>& taken) {
  // Counting starts at 1 on each call, so gaps are filled: with "12.1" and "12.3" taken, base "12"
  // gives "12.2". The loop ends because `taken` is finite.
  for (std::uint64_t k = 1;; ++k) {
    std::string number = std::string(base) + "." + std::to_string(k);
    if (!taken.contains(number)) return number;
  }
}

std::map<std::string, std::string> shown_combined_numbers(
    const std::map<std::string, CombinedRanking>& rankings, const ClassNumbers& numbers) {
  std::map<std::string, std::string> shown;
  std::set<std::string> taken;
  // Held numbers are collected before any is worked out. If ranking a has none and ranking b holds
  // "12.1", both with base "12", a gets "12.2"; in a single pass a would come first and take
  // "12.1" as well.
  for (const auto& [id, ranking] : rankings) {
    if (ranking.number) {
      shown[id] = *ranking.number;
      taken.insert(*ranking.number);
    }
  }
  for (const auto& [id, ranking] : rankings) {
    if (ranking.number) continue;
    std::string number =
        next_combined_number(combined_number_base(ranking.classes, numbers), taken);
    // The set takes its copy before the string is moved into the result; the other way round it
    // would record a moved-from string.
    taken.insert(number);
    shown[id] = std::move(number);
  }
  return shown;
}

std::string combined_number_for_set(const CombinedRanking& ranking,
                                    const std::map<std::string, CombinedRanking>& rankings,
                                    const ClassNumbers& numbers) {
  std::map<std::string, std::string> shown = shown_combined_numbers(rankings, numbers);
  auto held = rankings.find(ranking.id);
  // An unchanged ranking keeps the number it is shown with. The class lists are compared as
  // vectors, so the same classes in another order count as a change.
  if (held != rankings.end() && held->second.classes == ranking.classes) {
    return shown[ranking.id];
  }
  std::set<std::string> taken;
  for (auto& [id, number] : shown) {
    // The ranking's own former number is left out of the taken ones, so it can get it again: shown
    // as "12.1" and still with base "12", it does not move on merely because of itself.
    if (id != ranking.id) taken.insert(std::move(number));
  }
  return next_combined_number(combined_number_base(ranking.classes, numbers), taken);
}

}  // namespace corvano::show
