// Block values of a starter and the working rows built from them.

#include <algorithm>
#include <string_view>

#include "jumping/rows.hpp"

namespace corvano::scoring {
namespace {

bool lists(const std::vector<std::string>& fields, std::string_view field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

bool is_jump_off_block(const JumpingBlock& block) {
  return std::any_of(
      block.definierte_felder.begin(), block.definierte_felder.end(),
      [](const std::string& field) { return field.find("stechen") != std::string::npos; });
}

}  // namespace

std::size_t jump_off_count(const JumpingTable& table) {
  std::size_t count = 0;
  // The last block is the first round whatever its fields: without it there
  // would be no round to qualify for a jump-off from.
  while (count + 1 < table.blocks.size() && is_jump_off_block(table.blocks[count])) ++count;
  return count;
}

bool block_reached(const JumpingBlock& block, const JumpingValues& values) {
  return std::all_of(block.definierte_felder.begin(), block.definierte_felder.end(),
                     [&](const std::string& field) {
                       return values.contains(field) || (block.prog && lists(block.zeit, field));
                     });
}

Decimal sum_penalty_fields(const std::vector<std::string>& fields, const JumpingValues& values) {
  Decimal sum;
  for (const auto& field : fields) {
    if (const auto it = values.find(field); it != values.end()) sum += it->second;
  }
  return sum;
}

Decimal sum_time_fields(const std::vector<std::string>& fields, const JumpingValues& values) {
  Decimal sum;
  for (const auto& field : fields) {
    if (const auto it = values.find(field); it != values.end()) {
      sum += base::truncate_places(it->second, 2);
    }
  }
  return sum;
}

Decimal block_value(const JumpingBlock& block, const JumpingValues& values) {
  return block.strafpunkte.empty() ? sum_time_fields(block.zeit, values)
                                   : sum_penalty_fields(block.strafpunkte, values);
}

namespace jumping {

bool JumpingRow::has_complete_jump_off() const {
  return std::any_of(jump_offs.begin(), jump_offs.end(),
                     [](const JumpOffResult& result) { return result.complete; });
}

std::size_t JumpingRow::leading_complete_jump_offs() const {
  std::size_t done = 0;
  while (done < jump_offs.size() && jump_offs[done].complete) ++done;
  return done;
}

std::vector<JumpOffResult> collect_jump_off_results(const JumpingTable& table,
                                                    std::size_t jump_offs,
                                                    const JumpingValues& values) {
  std::vector<JumpOffResult> results;
  results.reserve(jump_offs);
  for (std::size_t k = 0; k < jump_offs; ++k) {
    const JumpingBlock& block = table.blocks[jump_offs - 1 - k];
    JumpOffResult result;
    if (block_reached(block, values)) {
      result.complete = true;
      result.penalties = sum_penalty_fields(block.strafpunkte, values);
      result.time = sum_time_fields(block.zeit, values);
    }
    results.push_back(result);
  }
  return results;
}

std::optional<JumpingRow> build_row(const JumpingTable& table, std::size_t jump_offs,
                                    const JumpingEntry& entry) {
  const auto& blocks = table.blocks;
  const auto reached = [&](const JumpingBlock& block) {
    return block_reached(block, entry.values);
  };
  const auto phase = std::find_if(blocks.begin(), blocks.end(), reached);
  if (phase == blocks.end()) return std::nullopt;

  JumpingRow row;
  row.entry = &entry;
  row.phase = static_cast<std::size_t>(phase - blocks.begin());
  row.phase_penalties = sum_penalty_fields(phase->strafpunkte, entry.values);
  row.phase_time = sum_time_fields(phase->zeit, entry.values);

  // No block before the phase is reached: a phase among the rounds is the
  // base round itself, whose value and time are those of the phase.
  const auto rounds = blocks.begin() + static_cast<std::ptrdiff_t>(jump_offs);
  if (phase >= rounds) {
    row.base = row.phase;
    row.base_value = phase->strafpunkte.empty() ? row.phase_time : row.phase_penalties;
    row.base_time = row.phase_time;
  } else {
    const auto base = std::find_if(rounds, blocks.end(), reached);
    row.base = base == blocks.end() ? jump_offs : static_cast<std::size_t>(base - blocks.begin());
    row.base_value = block_value(blocks[row.base], entry.values);
    row.base_time = sum_time_fields(blocks[row.base].zeit, entry.values);
  }
  row.jump_offs = collect_jump_off_results(table, jump_offs, entry.values);
  return row;
}

std::strong_ordering compare_in_direction(const JumpingBlock& block, const Decimal& a,
                                          const Decimal& b) {
  return block.prog ? b <=> a : a <=> b;
}

std::strong_ordering compare_times(const Decimal& a, const Decimal& b) {
  if (a.is_zero() != b.is_zero()) {
    return a.is_zero() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  return a <=> b;
}

}  // namespace jumping
}  // namespace corvano::scoring
