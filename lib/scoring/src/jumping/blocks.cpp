// Block values of a starter and the working rows built from them.

#include <algorithm>
#include <cstddef>
#include <cstring>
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

TableFields::TableFields(const JumpingTable& table) {
  for (const JumpingBlock& block : table.blocks) {
    for (const auto* fields : {&block.definierte_felder, &block.zeit, &block.strafpunkte}) {
      names_.insert(names_.end(), fields->begin(), fields->end());
    }
  }
  std::sort(names_.begin(), names_.end());
  names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
  const auto positions = [&](const std::vector<std::string>& fields) {
    std::vector<std::uint32_t> out;
    out.reserve(fields.size());
    for (const std::string& field : fields) {
      out.push_back(static_cast<std::uint32_t>(
          std::lower_bound(names_.begin(), names_.end(), field) - names_.begin()));
    }
    return out;
  };
  held_names_.reserve(names_.size());
  for (const std::string_view name : names_) {
    // A name too long for an item: a size no item has.
    HeldName& held = held_names_.emplace_back();
    held[0] = static_cast<char>(name.size() <= ValuesBlock::kLongestName ? name.size() : 0xFF);
    if (name.size() <= ValuesBlock::kLongestName) std::copy(name.begin(), name.end(), &held[1]);
  }
  blocks_.reserve(table.blocks.size());
  for (const JumpingBlock& block : table.blocks) {
    std::vector<std::string> required;
    for (const std::string& field : block.definierte_felder) {
      if (!block.prog || !lists(block.zeit, field)) required.push_back(field);
    }
    blocks_.push_back({positions(required), positions(block.zeit), positions(block.strafpunkte)});
  }
}

template <typename Values, typename Field, typename Same>
void TableFields::read_sorted(const Values& values, Found& found, Field&& field,
                              Same&& same) const {
  // Both are in byte order: one walk, which stops at the last name.
  found.assign(names_.size(), nullptr);
  auto value = values.begin();
  for (std::size_t i = 0; i < names_.size() && value != values.end();) {
    const auto [name, held] = field(*value);
    const int order = same(*value, i) ? 0 : name.compare(names_[i]);
    if (order < 0) {
      ++value;
    } else if (order > 0) {
      ++i;
    } else {
      found[i++] = held;
      ++value;
    }
  }
}

void TableFields::read(const JumpingValues& values, Found& found) const {
  read_sorted(
      values, found,
      [](const auto& value) { return std::pair{std::string_view(value.first), &value.second}; },
      [](const auto&, std::size_t) { return false; });
}

void TableFields::read(const ValuesBlock& values, Found& found) const {
  // An item holding the i-th name is told by its size and name bytes (the
  // unused ones zero) equal to the name's held form: three words compared,
  // with no call, where the names' order would be read byte by byte.
  using Item = ValuesBlock::Item;
  static_assert(offsetof(Item, name) == offsetof(Item, size) + 1 &&
                sizeof(HeldName) == 1 + sizeof(Item::name));
  read_sorted(
      values.items(), found,
      [](const Item& item) { return std::pair{item.field(), &item.value}; },
      [this](const Item& item, std::size_t i) {
        const auto* bytes = reinterpret_cast<const char*>(&item) + offsetof(Item, size);
        return std::memcmp(bytes, held_names_[i].data(), sizeof(HeldName)) == 0;
      });
}

void TableFields::read(const JumpingEntry& entry, Found& found) const {
  if (entry.held_block != nullptr) {
    read(*entry.held_block, found);
  } else {
    read(entry.result_values(), found);
  }
}

bool TableFields::reached(std::size_t block, const Found& found) const {
  const auto& required = blocks_[block].required;
  return std::all_of(required.begin(), required.end(),
                     [&](std::uint32_t field) { return found[field] != nullptr; });
}

namespace {

// Sets `sum` to the sum of the values found of `fields`, each first cut to
// hundredths toward zero when `to_hundredths`. The first value is copied
// as it stands (0 plus a value is the value unchanged, and a value of at
// most two places is its own cut), so that a block of one field, the common
// one, needs no addition; a value copied from where it is held is not read
// back from a temporary half stored.
void sum_found(const std::vector<std::uint32_t>& fields, const TableFields::Found& found,
               bool to_hundredths, Decimal& sum) {
  bool first = true;
  for (const std::uint32_t field : fields) {
    const Decimal* value = found[field];
    if (value == nullptr) continue;
    const bool as_it_stands = !to_hundredths || value->scale() <= 2;
    if (!first) {
      sum += to_hundredths ? base::truncate_places(*value, 2) : *value;
    } else if (as_it_stands) {
      sum = *value;
    } else {
      sum = base::truncate_places(*value, 2);
    }
    first = false;
  }
  if (first) sum = Decimal();
}

}  // namespace

void TableFields::penalties(std::size_t block, const Found& found, Decimal& sum) const {
  sum_found(blocks_[block].penalties, found, false, sum);
}

void TableFields::time(std::size_t block, const Found& found, Decimal& sum) const {
  sum_found(blocks_[block].time, found, true, sum);
}

bool TableFields::has_penalties(std::size_t block) const {
  return !blocks_[block].penalties.empty();
}

void TableFields::value(std::size_t block, const Found& found, Decimal& sum) const {
  if (has_penalties(block)) {
    penalties(block, found, sum);
  } else {
    time(block, found, sum);
  }
}

bool build_row(const TableFields& fields, std::size_t block_count, std::size_t jump_offs,
               const JumpingEntry& entry, const TableFields::Found& found,
               std::vector<JumpOffResult>& jump_off_results, std::vector<JumpingRow>& rows) {
  std::size_t phase = 0;
  while (phase < block_count && !fields.reached(phase, found)) ++phase;
  if (phase == block_count) return false;

  // Built where it is kept, its numbers written into it: a row (or a
  // number) made on the stack and copied would be read back before its
  // parts are stored.
  JumpingRow& row = rows.emplace_back(entry, phase);
  fields.penalties(phase, found, row.phase_penalties);
  fields.time(phase, found, row.phase_time);

  // No block before the phase is reached: a phase among the rounds is the
  // base round itself, whose value and time are those of the phase.
  if (phase >= jump_offs) {
    row.base = row.phase;
    row.base_value = fields.has_penalties(phase) ? row.phase_penalties : row.phase_time;
    row.base_time = row.phase_time;
  } else {
    std::size_t base = jump_offs;
    while (base < block_count && !fields.reached(base, found)) ++base;
    row.base = base == block_count ? jump_offs : base;
    fields.value(row.base, found, row.base_value);
    fields.time(row.base, found, row.base_time);
  }
  // One jump-off result per jump-off block, first jump-off first.
  const std::size_t first = jump_off_results.size();
  for (std::size_t k = 0; k < jump_offs; ++k) {
    const std::size_t block = jump_offs - 1 - k;
    JumpOffResult& result = jump_off_results.emplace_back();
    if (fields.reached(block, found)) {
      result.complete = true;
      fields.penalties(block, found, result.penalties);
      fields.time(block, found, result.time);
    }
  }
  row.jump_offs = std::span<const JumpOffResult>(jump_off_results.data() + first, jump_offs);
  return true;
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
