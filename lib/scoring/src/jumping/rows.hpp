#pragma once
// The working rows of the jumping results and their orders (private to the
// scoring library; the tests use them too).

#include <compare>
#include <cstddef>
#include <optional>
#include <vector>

#include "corvano/scoring/jumping.hpp"

namespace corvano::scoring::jumping {

// The result of one jump-off block for a starter.
struct JumpOffResult {
  bool complete = false;
  Decimal penalties;
  Decimal time;
};

// How far a starter got, as the ranking looks at it.
enum class RowStatus : std::uint8_t {
  AtBase = 0,    // ranked at its base phase
  JumpOff = 1,   // in the jump-off group
  Behind = 2,    // ranked behind the starters of the next phase
  Unranked = 3,  // listed without a place
};

// The working row of a starter with at least one finished block.
struct JumpingRow {
  const JumpingEntry* entry = nullptr;
  // First jump-off first.
  std::vector<JumpOffResult> jump_offs;
  // Set only in the jump-off group: the starter has a reason and did not
  // finish every jump-off; and how many leading jump-offs it finished.
  bool stopped = false;
  std::size_t jump_offs_done = 0;
  // The most advanced finished block, jump-offs included.
  std::size_t phase = 0;
  Decimal phase_penalties;
  Decimal phase_time;
  // The most advanced finished round (a block at or after the jump-offs), or
  // the first block after the jump-offs when no round is finished.
  std::size_t base = 0;
  Decimal base_value;
  Decimal base_time;
  bool qualified = false;
  RowStatus status = RowStatus::AtBase;

  bool has_complete_jump_off() const;
  std::size_t leading_complete_jump_offs() const;
};

// What the orders read of the class.
struct RowContext {
  const JumpingTable& table;
  std::size_t jump_offs;  // J
  std::optional<Decimal> ideal_time;
};

// One jump-off result per jump-off block, first jump-off first.
std::vector<JumpOffResult> collect_jump_off_results(const JumpingTable& table,
                                                    std::size_t jump_offs,
                                                    const JumpingValues& values);

// The row of an entry; none when it finished no block.
std::optional<JumpingRow> build_row(const JumpingTable& table, std::size_t jump_offs,
                                    const JumpingEntry& entry);

// Lower value first, or higher first in a `prog` block.
std::strong_ordering compare_in_direction(const JumpingBlock& block, const Decimal& a,
                                          const Decimal& b);

// Lower time first; a time of 0 (no time) after every other.
std::strong_ordering compare_times(const Decimal& a, const Decimal& b);

// By base round (the more advanced first), its value, then its time.
std::strong_ordering compare_jumping_rows(const JumpingTable& table, const JumpingRow& a,
                                          const JumpingRow& b);

// The jump-off part of the order.
std::strong_ordering compare_jump_offs(const RowContext& context, const JumpingRow& a,
                                       const JumpingRow& b);

// The full order of the ranked rows.
std::strong_ordering order_jumping_rows(const RowContext& context, const JumpingRow& a,
                                        const JumpingRow& b);

// The level at which a row is ranked.
std::size_t row_level(const JumpingTable& table, const JumpingRow& row);

// One item of a tie key. Items compare by kind first (in declaration order),
// then by value.
struct TieItem {
  enum class Kind : std::uint8_t { Level, Behind, Count, Value, JumpOff, Time, IdealGap };
  Kind kind = Kind::Level;
  std::size_t number = 0;  // Level, Count
  bool flag = false;       // Behind; the higher-first direction of Value, JumpOff
  bool stopped = false;    // JumpOff without value
  std::optional<Decimal> value =
      std::nullopt;       // Value, JumpOff (absent: not ridden), Time, IdealGap distance
  std::size_t block = 0;  // Value, JumpOff, Time, IdealGap
};

using TieKey = std::vector<TieItem>;

std::strong_ordering compare_tie_items(const TieItem& a, const TieItem& b);

// Item by item over the length of the shorter key.
std::strong_ordering compare_tie_keys(const TieKey& a, const TieKey& b);

// The tie key of a ranked row.
TieKey row_tie_key(const RowContext& context, const JumpingRow& row);

// The ranking of a knock-out table.
std::vector<JumpingResultRow> knock_out_results(const JumpingTable& table,
                                                const std::vector<JumpingEntry>& entries);

}  // namespace corvano::scoring::jumping
