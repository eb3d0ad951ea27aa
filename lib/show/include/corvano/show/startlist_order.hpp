#pragma once
// The orders of a class's starts (stored order, team order, name order) and
// of a class's judges by their places around the arena. Each order is a
// less-than test for a stable sort; records that compare equal keep their
// order. The start orders look entries up in the show state and expect the
// starts' entries to be held by the show.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "corvano/show/state.hpp"

namespace corvano::show {

// A text read as an unsigned decimal number: an optional leading "+", then
// one or more ASCII digits and nothing else, with a value of at most
// `limit`. None for any other text (empty, a lone sign, a leading "-", any
// other character, a value above the limit). Leading zeros are allowed.
std::optional<std::uint64_t> read_unsigned_text(std::string_view text,
                                                std::uint64_t limit = UINT64_MAX);

// Stored order: by `order`.
bool compare_by_order(const Start& a, const Start& b);

// Team order: the place of the entry's team in the class's `teams` (an entry
// without a listed team, or not held by the show, after every listed team),
// then `order`.
bool compare_by_team(const Start& a, const Start& b, const ShowState& state, const Class& cls);

// The name key of a start: stage (0 without one), the rider's last and first
// name (named on the entry, else the show's person, else empty) and the
// horse's name (guest horse, the federation's horse record, the show's horse,
// else empty).
struct StartNameKey {
  std::int64_t stage = 0;
  std::string last_name;
  std::string first_name;
  std::string horse;
};

StartNameKey start_name_key(std::uint64_t entry, const ShowState& state);
// The same of an entry the show holds.
StartNameKey start_name_key(const Entry& entry, const ShowState& state);

// Stage ascending, then the names collated.
std::strong_ordering compare_start_name_keys(const StartNameKey& a, const StartNameKey& b);

// Name order of two starts.
bool compare_by_name(const Start& a, const Start& b, const ShowState& state);

// The key of a judge's assignment: its place in the position text (a
// one-byte letter found there; otherwise after every placed judge), then its
// id as a number, or as a text after all numbers.
struct JudgePositionKey {
  std::size_t place = 0;
  std::variant<std::uint64_t, std::string> id;
};

JudgePositionKey judge_position_key(const Assignment& assignment, std::string_view positions);

// Judge position order with a position text such as "EHCMB".
bool compare_by_judge_position(const Assignment& a, const Assignment& b,
                               std::string_view positions);

}  // namespace corvano::show
