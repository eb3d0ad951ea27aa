// The orders of the jumping rows: the base-round order of the winning-round
// qualification, the full ranking order with its jump-off part, and the tie
// keys that tell where starters who stopped in a jump-off stand.

#include <algorithm>
#include <bit>
#include <optional>

#include "jumping/rows.hpp"

namespace corvano::scoring::jumping {
namespace {

using std::strong_ordering;

bool has_zeit(const JumpingBlock& block) {
  return !block.zeit.empty();
}

// The value of a base round without penalty fields.
constexpr Decimal kNoValue;

// The value and time of a row compared at level `level` (its base round, or
// the block of its phase), where the row holds them.
const Decimal& level_value(const JumpingTable& table, const JumpingRow& row, std::size_t level) {
  if (level != row.base) return row.phase_penalties;
  return table.blocks[level].strafpunkte.empty() ? kNoValue : row.base_value;
}

const Decimal& level_time(const JumpingRow& row, std::size_t level) {
  return level == row.base ? row.base_time : row.phase_time;
}

bool jump_off_group(const JumpingRow& row) {
  return row.qualified || row.status == RowStatus::JumpOff || row.has_complete_jump_off();
}

// Rows at `level` are ranked on their jump-offs (after the base value when
// there is no winning round).
bool ranks_on_jump_offs(const RowContext& context, std::size_t level) {
  if (context.jump_offs == 0) return false;
  return context.table.siegerrunde ? level == 0 : level == context.jump_offs;
}

// Lower first; for `higher_first` values the higher first.
strong_ordering compare_directed(bool higher_first, const Decimal& a, const Decimal& b) {
  return higher_first ? b <=> a : a <=> b;
}

// A ridden jump-off, then one not ridden, then one where the starter stopped.
int jump_off_rank(const TieItem& item) {
  if (item.value) return 0;
  return item.stopped ? 2 : 1;
}

}  // namespace

strong_ordering compare_jumping_rows(const JumpingTable& table, const JumpingRow& a,
                                     const JumpingRow& b) {
  if (a.base != b.base) return a.base <=> b.base;
  const JumpingBlock& block = table.blocks[a.base];
  if (const auto c = compare_in_direction(block, a.base_value, b.base_value); c != 0) return c;
  if (has_zeit(block)) return compare_times(a.base_time, b.base_time);
  return strong_ordering::equal;
}

strong_ordering compare_jump_offs(const RowContext& context, const JumpingRow& a,
                                  const JumpingRow& b) {
  const std::size_t count = context.jump_offs;
  const auto& blocks = context.table.blocks;
  for (std::size_t k = 1; k <= count; ++k) {
    const JumpOffResult& ja = a.jump_offs[k - 1];
    const JumpOffResult& jb = b.jump_offs[k - 1];
    if (ja.complete != jb.complete) {
      return ja.complete ? strong_ordering::less : strong_ordering::greater;
    }
    if (ja.complete) {
      const auto c = compare_in_direction(blocks[count - k], ja.penalties, jb.penalties);
      if (c != 0) return c;
      continue;
    }
    const bool stopped_a = a.stopped && a.jump_offs_done == k - 1;
    const bool stopped_b = b.stopped && b.jump_offs_done == k - 1;
    if (stopped_a != stopped_b) {
      return stopped_a ? strong_ordering::greater : strong_ordering::less;
    }
    if (stopped_a || k == 1 || !has_zeit(blocks[count - k + 1])) return strong_ordering::equal;
    return compare_times(a.jump_offs[k - 2].time, b.jump_offs[k - 2].time);
  }
  if (count > 0 && has_zeit(blocks[0])) {
    return compare_times(a.jump_offs[count - 1].time, b.jump_offs[count - 1].time);
  }
  return strong_ordering::equal;
}

std::size_t row_level(const JumpingTable& table, const JumpingRow& row) {
  if (row.status == RowStatus::Behind) return row.base - 1;
  if (table.siegerrunde && row.qualified) return 0;
  return row.base;
}

strong_ordering order_jumping_rows(const RowContext& context, const JumpingRow& a,
                                   const JumpingRow& b) {
  const JumpingTable& table = context.table;
  const std::size_t level = row_level(table, a);
  if (const auto c = level <=> row_level(table, b); c != 0) return c;

  const bool behind_a = a.status == RowStatus::Behind;
  const bool behind_b = b.status == RowStatus::Behind;
  if (behind_a || behind_b) {
    if (behind_a && behind_b) return a.base <=> b.base;
    return behind_a ? strong_ordering::greater : strong_ordering::less;
  }

  if (ranks_on_jump_offs(context, level)) {
    if (table.siegerrunde) return compare_jump_offs(context, a, b);
    const JumpingBlock& block = table.blocks[level];
    if (const auto c = compare_in_direction(block, a.base_value, b.base_value); c != 0) return c;
    if (jump_off_group(a) || jump_off_group(b)) return compare_jump_offs(context, a, b);
  }

  const JumpingBlock& block = table.blocks[level];
  const auto c =
      compare_in_direction(block, level_value(table, a, level), level_value(table, b, level));
  if (c != 0) return c;
  const Decimal time_a = level_time(a, level);
  const Decimal time_b = level_time(b, level);
  if (context.ideal_time && block.idealzeit) {
    return (time_a - *context.ideal_time).abs() <=> (time_b - *context.ideal_time).abs();
  }
  if (has_zeit(block)) return compare_times(time_a, time_b);
  return strong_ordering::equal;
}

namespace {

// The largest whole number a key holds.
constexpr __int128 kKeyLimit = static_cast<__int128>((~static_cast<unsigned __int128>(0)) >> 1);

// The power of ten, up to 10^28.
unsigned __int128 power_of_ten(std::uint32_t exponent) {
  unsigned __int128 power = 1;
  for (std::uint32_t i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The value as a whole number of units 10^-scale, when it fits.
std::optional<__int128> at_scale(const Decimal& value, std::uint32_t scale) {
  if (value.scale() > scale || scale > Decimal::kMaxScale) return std::nullopt;
  const unsigned __int128 factor = power_of_ten(scale - value.scale());
  const unsigned __int128 coefficient = value.coefficient();
  if (coefficient > static_cast<unsigned __int128>(kKeyLimit) / factor) return std::nullopt;
  const auto whole = static_cast<__int128>(coefficient * factor);
  return value.is_negative() ? -whole : whole;
}

}  // namespace

RowOrder::RowOrder(const RowContext& context, const std::vector<JumpingRow>& rows)
    : context_(context), first_(rows.data()), keys_(rows.size()) {
  const JumpingTable& table = context.table;
  // What each simple row compares: the value at its level, then its time
  // or distance to the ideal time. The rows hold all but the distances,
  // which are worked out once here; the others are read where they are.
  const auto against_ideal = [&](const JumpingBlock& block) {
    return context.ideal_time && block.idealzeit;
  };
  std::vector<Decimal> gaps(context.ideal_time ? rows.size() : 0);
  const auto compared_time = [&](std::size_t i, const JumpingBlock& block) -> const Decimal& {
    if (against_ideal(block)) return gaps[i];
    return has_zeit(block) ? level_time(rows[i], keys_[i].level) : kNoValue;
  };
  std::uint32_t value_scale = 0;
  std::uint32_t time_scale = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const JumpingRow& row = rows[i];
    Key& key = keys_[i];
    key.level = row_level(table, row);
    key.simple = row.status != RowStatus::Behind && !ranks_on_jump_offs(context, key.level);
    if (!key.simple) continue;
    const JumpingBlock& block = table.blocks[key.level];
    if (against_ideal(block)) {
      gaps[i] = (level_time(row, key.level) - *context.ideal_time).abs();
    } else if (has_zeit(block)) {
      key.no_time = level_time(row, key.level).is_zero();
    }
    value_scale = std::max(value_scale, level_value(table, row, key.level).scale());
    time_scale = std::max(time_scale, compared_time(i, block).scale());
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Key& key = keys_[i];
    if (!key.simple) continue;
    const JumpingBlock& block = table.blocks[key.level];
    const auto value = at_scale(level_value(table, rows[i], key.level), value_scale);
    const auto time = at_scale(compared_time(i, block), time_scale);
    if (!value || !time) {
      // Numbers too large for a key: every row is compared in full.
      for (Key& each : keys_) each.simple = false;
      return;
    }
    // Higher-first values negated (the same number of places either way).
    key.value = block.prog ? -*value : *value;
    key.time = *time;
  }
}

strong_ordering RowOrder::operator()(const JumpingRow& a, const JumpingRow& b) const {
  const Key& ka = keys_[static_cast<std::size_t>(&a - first_)];
  const Key& kb = keys_[static_cast<std::size_t>(&b - first_)];
  if (ka.level != kb.level) return ka.level <=> kb.level;
  if (!ka.simple || !kb.simple) return order_jumping_rows(context_, a, b);
  if (ka.value != kb.value) return ka.value <=> kb.value;
  if (ka.no_time != kb.no_time) return ka.no_time <=> kb.no_time;
  return ka.time <=> kb.time;
}

namespace {

// A simple row's key packed into two unsigned words that compare as the key:
// the level in the top byte of `high` above the value, the no-time mark in
// the top bit of `low` above the time, each number offset to be unsigned;
// then the row's place in the given order, which keeps rows of equal
// standing in that order.
struct PackedKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t index = 0;

  // The two words as one number: compared at once, with one branch where
  // the words one by one would take two that can go either way.
  unsigned __int128 standing() const { return (static_cast<unsigned __int128>(high) << 64) | low; }
};

// The number offset by 2^(bits - 1) when it fits in `bits` bits.
std::optional<std::uint64_t> offset_in(__int128 number, unsigned bits) {
  const __int128 half = static_cast<__int128>(1) << (bits - 1);
  if (number < -half || number >= half) return std::nullopt;
  return static_cast<std::uint64_t>(number + half);
}

// Packed keys as single words, sorted: each word of a key less its least
// value among the keys, then the index, side by side in one word when all
// three fit (as they do when the values and times of a class lie close
// together); the order of the words is the order of the keys.
struct OneWordKeys {
  std::vector<std::uint64_t> keys;
  unsigned index_bits = 0;
};

std::optional<OneWordKeys> sorted_in_one_word(const std::vector<PackedKey>& packed) {
  if (packed.empty()) return std::nullopt;
  const auto [low_high, high_high] = std::ranges::minmax(packed, {}, &PackedKey::high);
  const auto [low_low, high_low] = std::ranges::minmax(packed, {}, &PackedKey::low);
  const unsigned high_bits = std::bit_width(high_high.high - low_high.high);
  const unsigned low_bits = std::bit_width(high_low.low - low_low.low);
  const unsigned index_bits = std::bit_width(packed.size() - 1);
  if (high_bits + low_bits + index_bits > 64) return std::nullopt;
  // A part shifted by 64 bits is 0 (its word then has one value and takes
  // no bits); the shift itself would be undefined.
  const auto shifted = [](std::uint64_t number, unsigned bits) {
    return bits >= 64 ? 0 : number << bits;
  };
  OneWordKeys words{{}, index_bits};
  words.keys.reserve(packed.size());
  for (const PackedKey& key : packed) {
    words.keys.push_back(shifted(key.high - low_high.high, low_bits + index_bits) |
                         shifted(key.low - low_low.low, index_bits) | key.index);
  }
  std::sort(words.keys.begin(), words.keys.end());
  return words;
}

}  // namespace

std::vector<const JumpingRow*> RowOrder::sorted(const std::vector<JumpingRow>& rows) const {
  std::vector<const JumpingRow*> out;
  out.reserve(rows.size());
  // Every row simple and its numbers small enough (as in any ranking without
  // jump-offs): the packed keys are sorted on their own, with no look-up of
  // each row's key per comparison.
  std::vector<PackedKey> packed;
  packed.reserve(rows.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Key& key = keys_[i];
    if (!key.simple || key.level > 0xFF) break;
    const auto value = offset_in(key.value, 56);
    const auto time = offset_in(key.time, 63);
    if (!value || !time) break;
    packed.push_back({(static_cast<std::uint64_t>(key.level) << 56) | *value,
                      (static_cast<std::uint64_t>(key.no_time) << 63) | *time,
                      static_cast<std::uint32_t>(i)});
  }
  if (packed.size() == rows.size() && rows.size() <= UINT32_MAX) {
    if (const auto words = sorted_in_one_word(packed)) {
      const std::uint64_t index_mask = (std::uint64_t{1} << words->index_bits) - 1;
      for (const std::uint64_t word : words->keys) out.push_back(&rows[word & index_mask]);
      return out;
    }
    std::sort(packed.begin(), packed.end(), [](const PackedKey& a, const PackedKey& b) {
      if (a.standing() != b.standing()) return a.standing() < b.standing();
      return a.index < b.index;
    });
    for (const PackedKey& key : packed) out.push_back(&rows[key.index]);
    return out;
  }
  for (const JumpingRow& row : rows) out.push_back(&row);
  std::stable_sort(out.begin(), out.end(), [this](const JumpingRow* a, const JumpingRow* b) {
    return (*this)(*a, *b) < 0;
  });
  return out;
}

strong_ordering compare_tie_items(const TieItem& a, const TieItem& b) {
  if (a.kind != b.kind) return a.kind <=> b.kind;
  switch (a.kind) {
    case TieItem::Kind::Level:
    case TieItem::Kind::Count:
      return a.number <=> b.number;
    case TieItem::Kind::Behind:
      return a.flag <=> b.flag;
    case TieItem::Kind::Value:
      return compare_directed(a.flag, *a.value, *b.value);
    case TieItem::Kind::JumpOff:
      if (const auto c = jump_off_rank(a) <=> jump_off_rank(b); c != 0) return c;
      if (!a.value) return strong_ordering::equal;
      return compare_directed(a.flag, *a.value, *b.value);
    case TieItem::Kind::Time:
      return compare_times(*a.value, *b.value);
    case TieItem::Kind::IdealGap:
      return *a.value <=> *b.value;
  }
  return strong_ordering::equal;
}

strong_ordering compare_tie_keys(const TieKey& a, const TieKey& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const auto c = compare_tie_items(a[i], b[i]); c != 0) return c;
  }
  return strong_ordering::equal;
}

TieKey row_tie_key(const RowContext& context, const JumpingRow& row) {
  using Kind = TieItem::Kind;
  const JumpingTable& table = context.table;
  const auto& blocks = table.blocks;
  const std::size_t level = row_level(table, row);
  const bool behind = row.status == RowStatus::Behind;
  TieKey key{{.kind = Kind::Level, .number = level}, {.kind = Kind::Behind, .flag = behind}};
  if (behind) return key;

  if (ranks_on_jump_offs(context, level)) {
    const std::size_t count = context.jump_offs;
    if (!table.siegerrunde) {
      key.push_back({.kind = Kind::Value,
                     .flag = blocks[count].prog,
                     .value = row.base_value,
                     .block = count});
    }
    const std::size_t done = row.leading_complete_jump_offs();
    for (std::size_t i = 0; i < done; ++i) {
      const std::size_t block = count - 1 - i;
      key.push_back({.kind = Kind::JumpOff,
                     .flag = blocks[block].prog,
                     .value = row.jump_offs[i].penalties,
                     .block = block});
    }
    bool marked = false;
    if (done < count) {
      const std::size_t block = count - 1 - done;
      marked = row.stopped && row.jump_offs_done == done;
      key.push_back(
          {.kind = Kind::JumpOff, .flag = blocks[block].prog, .stopped = marked, .block = block});
    }
    if (done >= 1 && (done == count || !marked) && has_zeit(blocks[count - done])) {
      key.push_back(
          {.kind = Kind::Time, .value = row.jump_offs[done - 1].time, .block = count - done});
    }
    if (jump_off_group(row) || table.siegerrunde) return key;
  }

  const JumpingBlock& block = blocks[level];
  key.push_back({.kind = Kind::Value,
                 .flag = block.prog,
                 .value = level_value(table, row, level),
                 .block = level});
  const Decimal time = level_time(row, level);
  if (context.ideal_time && block.idealzeit) {
    key.push_back(
        {.kind = Kind::IdealGap, .value = (time - *context.ideal_time).abs(), .block = level});
  } else if (has_zeit(block)) {
    key.push_back({.kind = Kind::Time, .value = time, .block = level});
  }
  return key;
}

}  // namespace corvano::scoring::jumping
