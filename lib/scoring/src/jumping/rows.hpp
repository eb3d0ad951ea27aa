#pragma once
// The working rows of the jumping results and their orders (private to the
// scoring library; the tests use them too).

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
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
  JumpingRow() = default;
  // The row of an entry at its phase, the rest to be filled in. (A row made
  // by this constructor sets each member once, where a row made by `()` is
  // first cleared whole.)
  JumpingRow(const JumpingEntry& of_entry, std::size_t at_phase)
      : entry(&of_entry), phase(at_phase) {}

  const JumpingEntry* entry = nullptr;
  // First jump-off first; held by the ranking for all its rows.
  std::span<const JumpOffResult> jump_offs;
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

// The fields of a table resolved once for a ranking: each block's fields as
// positions in the table's sorted list of field names, so that a starter's
// values are read by one walk over its map instead of a search by name for
// every field of every block.
class TableFields {
 public:
  explicit TableFields(const JumpingTable& table);

  // A starter's value of each field name, none where it has no value.
  using Found = std::vector<const Decimal*>;
  void read(const JumpingValues& values, Found& found) const;
  void read(const ValuesBlock& values, Found& found) const;
  // From the entry's block when it has one, else from its values.
  void read(const JumpingEntry& entry, Found& found) const;

  // As `block_reached`, and as `sum_penalty_fields`, `sum_time_fields` and
  // `block_value` of block `block` into `sum` (which they set: a value is
  // copied into its place rather than returned and copied again).
  bool reached(std::size_t block, const Found& found) const;
  void penalties(std::size_t block, const Found& found, Decimal& sum) const;
  void time(std::size_t block, const Found& found, Decimal& sum) const;
  void value(std::size_t block, const Found& found, Decimal& sum) const;
  // The block has penalty fields (its value is their sum, else its time).
  bool has_penalties(std::size_t block) const;

 private:
  // Reads values in byte order of their names; `field` gives a value's name
  // and the value, `same` tells quickly (or not at all) that a value's name
  // is the name at a position.
  template <typename Values, typename Field, typename Same>
  void read_sorted(const Values& values, Found& found, Field&& field, Same&& same) const;

  // A name as a values block's item holds it: its size, its bytes, then
  // zeros.
  using HeldName = std::array<char, 1 + ValuesBlock::kLongestName>;

  struct Block {
    // The defined fields that must have a value (in a `prog` block its time
    // fields may be missing).
    std::vector<std::uint32_t> required;
    std::vector<std::uint32_t> time;
    std::vector<std::uint32_t> penalties;
  };
  std::vector<std::string_view> names_;
  std::vector<HeldName> held_names_;
  std::vector<Block> blocks_;
};

// Adds the row of an entry whose values are `found` to `rows`; false (and
// nothing added) when it finished no block. Its jump-off results, one per
// jump-off block (first jump-off first), are added to `jump_off_results`,
// which must have room for them without growing.
bool build_row(const TableFields& fields, std::size_t block_count, std::size_t jump_offs,
               const JumpingEntry& entry, const TableFields::Found& found,
               std::vector<JumpOffResult>& jump_off_results, std::vector<JumpingRow>& rows);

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

// `order_jumping_rows` over the rows of one ranking, faster: for rows ranked
// at a level that is not ranked on its jump-offs, the value and time it
// compares are made once per row into whole numbers at one scale, compared
// as they are; other rows (and rows whose numbers would not fit) are
// compared in full.
class RowOrder {
 public:
  RowOrder(const RowContext& context, const std::vector<JumpingRow>& rows);
  std::strong_ordering operator()(const JumpingRow& a, const JumpingRow& b) const;
  // The rows (those the order was made of) in this order, rows of equal
  // standing in their given order.
  std::vector<const JumpingRow*> sorted(const std::vector<JumpingRow>& rows) const;

 private:
  struct Key {
    std::size_t level = 0;
    bool simple = false;
    bool no_time = false;  // a time of 0 (no time) ranks after every other
    __int128 value = 0;    // higher-first values negated
    __int128 time = 0;     // or the distance to the ideal time
  };
  const RowContext& context_;
  const JumpingRow* first_ = nullptr;
  std::vector<Key> keys_;
};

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
