// The ranking of a knock-out table: starters ranked by the number of rounds
// they reached, those who reached the most by their value in the last round.

#include <algorithm>

#include "corvano/base/collate.hpp"
#include "jumping/rows.hpp"

namespace corvano::scoring::jumping {
namespace {

struct KnockOutEntry {
  const JumpingEntry* entry;
  std::size_t rounds;
  TieKey key;
  std::string name;
};

bool has_value_in(const JumpingBlock& block, const JumpingValues& values) {
  const auto has = [&](const std::string& field) { return values.contains(field); };
  return std::any_of(block.strafpunkte.begin(), block.strafpunkte.end(), has) ||
         std::any_of(block.zeit.begin(), block.zeit.end(), has);
}

// The rounds a starter reached: the rounds in a row, from the first (the last
// block) on, in which it has a value, one more for a starter who has a reason
// (it went out in the next one), at most every round.
std::size_t knock_out_rounds(const JumpingTable& table, const JumpingEntry& entry) {
  const auto& blocks = table.blocks;
  std::size_t rounds = 0;
  while (rounds < blocks.size() &&
         has_value_in(blocks[blocks.size() - 1 - rounds], entry.result_values())) {
    ++rounds;
  }
  if (entry.has_reason()) ++rounds;
  return std::min(rounds, blocks.size());
}

// The first value among the block's penalty fields, then its time fields.
std::optional<Decimal> first_value_in(const JumpingBlock& block, const JumpingValues& values) {
  for (const auto* fields : {&block.strafpunkte, &block.zeit}) {
    for (const auto& field : *fields) {
      if (const auto it = values.find(field); it != values.end()) return it->second;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<JumpingResultRow> knock_out_results(const JumpingTable& table,
                                                const std::vector<JumpingEntry>& entries) {
  const std::size_t block_count = table.blocks.size();
  std::vector<KnockOutEntry> starters;
  for (const auto& entry : entries) {
    const std::size_t rounds = knock_out_rounds(table, entry);
    if (rounds > 0) starters.push_back({&entry, rounds, {}, entry.name_text()});
  }
  std::size_t most = 0;
  for (const auto& starter : starters) most = std::max(most, starter.rounds);

  for (auto& starter : starters) {
    const std::size_t reached = block_count - starter.rounds;
    starter.key.push_back({.kind = TieItem::Kind::Count, .number = reached});
    if (starter.rounds == most) {
      const auto value = first_value_in(table.blocks[reached], starter.entry->result_values());
      starter.key.push_back({.kind = TieItem::Kind::Time,
                             .value = value ? base::truncate_places(*value, 2) : Decimal(),
                             .block = reached});
    }
  }
  std::stable_sort(starters.begin(), starters.end(),
                   [](const KnockOutEntry& a, const KnockOutEntry& b) {
                     if (const auto c = compare_tie_keys(a.key, b.key); c != 0) return c < 0;
                     return base::collate_compare(a.name, b.name) < 0;
                   });
  const auto places =
      assign_shared_ranks(starters, [](const KnockOutEntry& a, const KnockOutEntry& b) {
        return compare_tie_keys(a.key, b.key) == 0;
      });

  std::vector<JumpingResultRow> results;
  results.reserve(starters.size());
  for (std::size_t i = 0; i < starters.size(); ++i) {
    const std::size_t reached = block_count - starters[i].rounds;
    JumpingResultRow result;
    result.ranked = true;
    result.phase = static_cast<std::uint32_t>(reached);
    result.id = starters[i].entry->id;
    result.rank = places[i];
    result.time = first_value_in(table.blocks[reached], starters[i].entry->result_values());
    result.placeable = true;
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace corvano::scoring::jumping
