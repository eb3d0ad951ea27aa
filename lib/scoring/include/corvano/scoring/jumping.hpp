#pragma once
// Jumping results: from the values entered for each starter to the ranked
// result rows of a class, over the rounds, jump-offs, winning rounds,
// two-phase and knock-out formats of its scoring table.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/scoring/ranking.hpp"
#include "corvano/scoring/values_block.hpp"

namespace corvano::scoring {

// Result values of a starter: field id to value; a field without a value is
// absent.
using JumpingValues = std::map<std::string, Decimal>;

// The kinds of withdrawal reason a starter can have.
enum : std::uint8_t {
  kReasonEliminated = 0,
  kReasonRetired = 1,
  kReasonWithdrawn = 2,
  kReasonOther = 3,
  kNoReason = 4,
};

// Reads a starter's name from what its holder keeps (two pointers handed
// back to `read`); nothing to free, so that rows holding one are cheap to
// destroy.
struct NameReader {
  std::string (*read)(const void* first, const void* second) = nullptr;
  const void* first = nullptr;
  const void* second = nullptr;

  explicit operator bool() const { return read != nullptr; }
  std::string operator()() const { return read(first, second); }
};

// One starter: a rider with a horse, or a team.
struct JumpingEntry {
  // The members that are freed come first, side by side, so that
  // destroying many rows reads few lines of each.
  std::string id;
  // Orders starters of equal standing.
  std::string name;
  // The starter's values when the entry holds them itself.
  JumpingValues values;
  // Gives the name in place of `name` when the entry is given one: the
  // ranking reads it only for starters of equal standing and those without
  // a place.
  NameReader read_name;
  // The order of the withdrawal reason among the reasons (with a reason only).
  std::uint32_t reason_order = 0;
  std::uint8_t reason_kind = kNoReason;
  // Values held elsewhere (a result of the show) that the ranking reads in
  // place of `values`, so that they need not be copied; they must stay
  // unchanged while the entry is ranked.
  const JumpingValues* held_values = nullptr;
  // The same values laid out in one block, when the holder keeps one: the
  // round ranking reads it in place of the map.
  const ValuesBlock* held_block = nullptr;

  bool has_reason() const { return reason_kind != kNoReason; }
  // The name the ranking orders by.
  std::string name_text() const { return read_name ? read_name() : name; }
  // The values the ranking reads.
  const JumpingValues& result_values() const { return held_values ? *held_values : values; }

  friend bool operator==(const JumpingEntry& a, const JumpingEntry& b) {
    return a.id == b.id && a.name_text() == b.name_text() && a.reason_order == b.reason_order &&
           a.reason_kind == b.reason_kind && a.result_values() == b.result_values();
  }
};

// The jumping options of a class ranking.
struct JumpingOptions {
  // The number of winning-round places (default: 30 % of the entries, rounded
  // up).
  std::optional<std::uint32_t> placed_count;
  // Ties for places 1 to 3, not only place 1, ride a jump-off.
  bool medal_jump_offs = false;
  // Given only when the class rides against an ideal time.
  std::optional<Decimal> ideal_time;
};

// One line of a class's result: the ranked rows first, then the starters
// listed without a place.
struct JumpingResultRow {
  bool ranked = false;
  // The index of the most advanced block the starter finished (knock-out:
  // the block of the last round reached); none when unranked.
  std::optional<std::uint32_t> phase;
  std::string id;
  std::optional<Place> rank;
  // Penalties and time of that block, for starters ranked at their phase.
  std::optional<Decimal> penalties;
  std::optional<Decimal> time;
  bool placeable = false;

  friend bool operator==(const JumpingResultRow&, const JumpingResultRow&) = default;
};

// --- Block values ------------------------------------------------------------

// The number of jump-off blocks: the leading blocks with a defined field whose
// id contains "stechen". The last block always counts as a round, so a table
// has at least one round.
std::size_t jump_off_count(const JumpingTable& table);

// Every defined field has a value; in a `prog` block a time field may be
// missing. A block without defined fields is always finished.
bool block_reached(const JumpingBlock& block, const JumpingValues& values);

// The sum of the values of the listed fields (missing fields add nothing).
Decimal sum_penalty_fields(const std::vector<std::string>& fields, const JumpingValues& values);

// As `sum_penalty_fields`, each value first cut to hundredths toward zero.
Decimal sum_time_fields(const std::vector<std::string>& fields, const JumpingValues& values);

// A block's value: its penalties when it has penalty fields, else its time.
Decimal block_value(const JumpingBlock& block, const JumpingValues& values);

// --- Results -------------------------------------------------------------------

// The ranked result rows of a class. Starters with no finished block are
// listed without a place when they have a reason and left out otherwise.
std::vector<JumpingResultRow> jumping_results(const JumpingTable& table,
                                              const std::vector<JumpingEntry>& entries,
                                              const JumpingOptions& options);

// The entry point for a class of single starters.
std::vector<JumpingResultRow> jumping_rider_results(const JumpingTable& table,
                                                    const std::vector<JumpingEntry>& entries,
                                                    const JumpingOptions& options);

// The first-round time penalty of a starter: when `max_time_penalties` is
// set, `max_time` is given and the time `zeit_initial_1` is over it; none
// when it is 0.
std::optional<Decimal> jumping_initial_time_penalty(const JumpingValues& values,
                                                    const std::optional<Decimal>& max_time,
                                                    bool max_time_penalties);

// A starter's values with the first-round time penalty added to
// `strafpunkte_initial_1` (created when missing).
JumpingValues jumping_initial_round_values(const JumpingValues& values,
                                           const std::optional<Decimal>& max_time,
                                           bool max_time_penalties);

}  // namespace corvano::scoring
