// The prize money of a published class: normalised (no trailing ranks
// without money or prize in kind, texts trimmed), checked, and stored only
// when it differs from what the show holds.

#include <string>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes.hpp"

namespace corvano::edits {

namespace {

constexpr std::size_t kMaxPrizeRanks = 30;

show::Prizes normalised(show::Prizes prizes) {
  for (std::string& text : prizes.natural) text = std::string(base::trim_white_space(text));
  // Amounts end at the last rank with money or a prize in kind.
  while (!prizes.amounts.empty() && prizes.amounts.back().is_zero()) {
    const std::size_t rank = prizes.amounts.size() - 1;
    if (rank < prizes.natural.size() && !prizes.natural[rank].empty()) break;
    prizes.amounts.pop_back();
  }
  while (!prizes.natural.empty() && prizes.natural.back().empty()) prizes.natural.pop_back();
  return prizes;
}

bool same_prizes(const show::Prizes& a, const show::Prizes& b) {
  return a.minimum == b.minimum && a.amounts == b.amounts && a.natural == b.natural;
}

}  // namespace

Changes prepare_set_prizes(const show::ShowState& state, std::uint64_t published,
                           const std::optional<show::Prizes>& prizes) {
  if (!state.published_classes.contains(published)) {
    base::fail("unknown published class {}", published);
  }
  const auto held = state.prizes.find(published);
  Changes changes;
  if (!prizes) {
    if (held != state.prizes.end()) changes.push_back(show::PrizesSet{published, std::nullopt});
    return changes;
  }
  show::Prizes normal = normalised(*prizes);
  if (normal.amounts.size() > kMaxPrizeRanks || normal.natural.size() > kMaxPrizeRanks) {
    base::fail("prizes for at most 30 ranks");
  }
  if (normal.minimum.is_negative()) base::fail("prizes are not negative");
  for (const base::Decimal& amount : normal.amounts) {
    if (amount.is_negative()) base::fail("prizes are not negative");
  }
  if (held != state.prizes.end() && same_prizes(held->second, normal)) return changes;
  changes.push_back(show::PrizesSet{published, std::move(normal)});
  return changes;
}

}  // namespace corvano::edits
