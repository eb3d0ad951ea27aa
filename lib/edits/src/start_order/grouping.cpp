// The grouping of a start order by level and pony size category, and the
// spreading of a rider's horses through one group.
//
// The spreading gives every rider with m horses the slots 0 … m − 1 at the
// places i ∕ (m − 1) of the group, so the first horse starts at its head and
// the last at its end; the riders of one horse fill the gaps between the
// places in shares proportional to the gaps' widths (largest remainders).

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "corvano/base/utf8.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/show/edit_orders.hpp"
#include "start_order/texts.hpp"

namespace corvano::edits {

std::optional<std::string> pony_category(const show::Entry& entry) {
  if (entry.horses_on_entry.empty()) return std::nullopt;
  const nlohmann::json& horse = entry.horses_on_entry.front();
  if (!horse.is_object()) return std::nullopt;
  const auto value = horse.find("pony_groessenkategorie");
  if (value == horse.end() || !value->is_string()) return std::nullopt;
  const std::string_view trimmed = base::trim_white_space(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return upper_case(trimmed);
}

std::vector<std::uint64_t> group_start_order(const show::ShowState& state, std::uint64_t published,
                                             const std::vector<std::uint64_t>& entries) {
  const auto published_class = state.published_classes.find(published);
  const bool by_level =
      published_class != state.published_classes.end() && published_class->second.levels > 1;

  struct Listed {
    const show::Entry* entry = nullptr;
    std::optional<std::string> category;
  };
  std::vector<Listed> listed;
  listed.reserve(entries.size());
  std::size_t with_category = 0;
  for (const std::uint64_t id : entries) {
    Listed item;
    if (const auto found = state.entries.find(id); found != state.entries.end()) {
      item.entry = &found->second;
      item.category = pony_category(found->second);
    }
    if (item.category) ++with_category;
    listed.push_back(std::move(item));
  }
  const bool by_category = 2 * with_category > entries.size();

  // Keys compare by level (signed), then by the category's bytes.
  std::map<std::pair<std::int64_t, std::string>, std::vector<SpreadItem>> groups;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Listed& item = listed[i];
    std::int64_t level = 0;
    if (by_level) {
      level = item.entry != nullptr && item.entry->stage ? *item.entry->stage : INT64_MAX;
    }
    std::string category;
    if (by_category) category = item.category.value_or("~");
    std::optional<std::uint64_t> rider;
    if (item.entry != nullptr) rider = item.entry->rider;
    groups[{level, std::move(category)}].push_back(SpreadItem{entries[i], rider});
  }

  std::vector<std::uint64_t> out;
  out.reserve(entries.size());
  for (const auto& [key, items] : groups) {
    for (const std::uint64_t entry : spread_rider_entries(items)) out.push_back(entry);
  }
  return out;
}

namespace {

constexpr double kSamePlace = 1e-9;

// The (k + 1)-th horse of a rider with n horses; its place is k ∕ (n − 1).
struct Slot {
  std::size_t k = 0;
  std::size_t n = 0;
  double place() const { return static_cast<double>(k) / static_cast<double>(n - 1); }
};

// Place ascending (exact, cross-multiplied); at the last place the smaller
// families first, at every other place the larger families first.
bool slot_before(const Slot& a, const Slot& b) {
  const std::size_t left = a.k * (b.n - 1);
  const std::size_t right = b.k * (a.n - 1);
  if (left != right) return left < right;
  const bool last = a.k == a.n - 1;
  if (last) return a.n < b.n;
  return a.n > b.n;
}

}  // namespace

std::vector<std::uint64_t> spread_rider_entries(const std::vector<SpreadItem>& items) {
  // Families in the order of their first entry; the entries without a rider
  // are one family of their own.
  std::vector<std::vector<std::uint64_t>> families;
  std::map<std::optional<std::uint64_t>, std::size_t> family_of;
  for (const SpreadItem& item : items) {
    const auto [it, added] = family_of.try_emplace(item.rider, families.size());
    if (added) families.emplace_back();
    families[it->second].push_back(item.entry);
  }

  std::vector<std::uint64_t> singles;
  std::vector<std::size_t> sizes;
  for (const auto& family : families) {
    if (family.size() == 1) {
      singles.push_back(family.front());
    } else {
      sizes.push_back(family.size());
    }
  }
  if (sizes.empty()) return singles;
  std::ranges::sort(sizes);
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

  std::vector<Slot> slots;
  for (const std::size_t n : sizes) {
    for (std::size_t k = 0; k < n; ++k) slots.push_back(Slot{k, n});
  }
  std::ranges::stable_sort(slots, slot_before);

  std::vector<double> places;
  for (const Slot& slot : slots) {
    const double place = slot.place();
    if (places.empty() || std::abs(place - places.back()) > kSamePlace) places.push_back(place);
  }
  std::vector<double> gaps;
  for (std::size_t g = 1; g < places.size(); ++g) gaps.push_back(places[g] - places[g - 1]);

  // The singles of each gap by the largest remainders.
  double total = 0;
  for (const double gap : gaps) total += gap;
  const double single_count = static_cast<double>(singles.size());
  std::vector<double> shares(gaps.size(), 0.0);
  if (total > 0) {
    for (std::size_t g = 0; g < gaps.size(); ++g) shares[g] = gaps[g] / total * single_count;
  }
  std::vector<std::size_t> allotted(gaps.size(), 0);
  std::size_t given = 0;
  for (std::size_t g = 0; g < gaps.size(); ++g) {
    allotted[g] = shares[g] > 0 ? static_cast<std::size_t>(std::floor(shares[g])) : 0;
    given += allotted[g];
  }
  std::vector<std::size_t> by_remainder(gaps.size());
  for (std::size_t g = 0; g < gaps.size(); ++g) by_remainder[g] = g;
  std::ranges::stable_sort(by_remainder, [&shares](std::size_t a, std::size_t b) {
    return show::compare_remainders(a, b, shares);
  });
  for (const std::size_t g : by_remainder) {
    if (given >= singles.size()) break;
    ++allotted[g];
    ++given;
  }

  std::vector<std::uint64_t> out;
  out.reserve(items.size());
  std::size_t next_single = 0;
  std::size_t run = 0;
  for (std::size_t s = 0; s < slots.size();) {
    const double run_place = slots[s].place();
    for (; s < slots.size() && std::abs(slots[s].place() - run_place) < kSamePlace; ++s) {
      for (const auto& family : families) {
        if (family.size() == slots[s].n) out.push_back(family[slots[s].k]);
      }
    }
    if (run < allotted.size()) {
      for (std::size_t i = 0; i < allotted[run] && next_single < singles.size(); ++i) {
        out.push_back(singles[next_single++]);
      }
    }
    ++run;
  }
  while (next_single < singles.size()) out.push_back(singles[next_single++]);
  return out;
}

}  // namespace corvano::edits
