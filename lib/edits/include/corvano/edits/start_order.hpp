#pragma once
// The change builders of the start-order commands: the draw, moving one start,
// the start-list layout, splitting a class into parts, numbering a class, the
// show-wide fixed numbers, numbering the whole show and reordering a start
// list. Each takes the show state (read only) and the command's read
// arguments and returns the ordered list of changes that the editing road
// commits, or throws a `Failure` with the English text the page shows. An
// empty list means that nothing changes.
//
// The `ClassSet` and `StartsSet` changes built here leave `seen` absent (the
// road fills it), carry whole classes and whole start lists, and number the
// starts' `order` 1, 2, 3 … in list order. Start numbers travel with their
// starts unless the command gives numbers.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using Changes = std::vector<show::Change>;

// Makes the id of a new assignment (each call a new one).
using AssignmentIdMaker = std::function<std::string()>;

// `draw`: a new random start order from the seed; team classes by teams.
// Removes the class's start numbers and its numbers-given mark.
Changes prepare_draw(const show::ShowState& state, const std::string& class_id, std::uint64_t seed);

// `move_start`: the entry's start to place `to` (1-based; 0 is the first
// place, past the end the last).
Changes prepare_move_start(const show::ShowState& state, const std::string& class_id,
                           std::uint64_t entry, std::uint64_t to);

// `set_layout`: stores the class's start-list layout (breaks sorted).
Changes prepare_set_layout(const show::ShowState& state, const std::string& class_id,
                           const show::StartListSetup& setup);

// `split`: the class into `parts` classes "<id>a", "<id>b" … in runs of its
// start order, or by whole teams; its assignments are copied to every part
// with new ids, and the class is removed with its assignments.
Changes prepare_split(const show::ShowState& state, const std::string& class_id,
                      std::uint64_t parts, const AssignmentIdMaker& new_assignment_id);

// `number`: start numbers for one class from `first`: through all phases of
// the class's parent, by team place and team, or in start order.
Changes prepare_number(const show::ShowState& state, const std::string& class_id,
                       std::uint32_t first);

// `set_fixed_numbers`: switches between numbers per class and numbers fixed
// for the whole show; either way every start list loses its numbers.
Changes prepare_set_fixed_numbers(const show::ShowState& state, bool fixed);

// The orders of `number_show`.
enum class ShowNumberOrder { ByRider, ByHorse, ByFirstStart, Random, ByWinningPoints };

// The order an `order` argument names: "horse", "start_order", "random",
// "winning_points"; any other text by rider.
ShowNumberOrder show_number_order_of(std::string_view text);

// `number_show`: one number per entry that starts in the show, written into
// every start of the entry.
Changes prepare_number_show(const show::ShowState& state, ShowNumberOrder order, bool descending,
                            std::uint64_t seed);

// The rules of `reorder`.
struct ReorderByRider {};
struct ReorderByHorse {};
struct ReorderByWinningPoints {};
struct ReorderLikeClass {
  std::string other;
};
struct ReorderAfterRanking {
  std::string other;
};
struct ReorderFromStarter {
  std::uint64_t entry = 0;
};
using ReorderRule = std::variant<ReorderByRider, ReorderByHorse, ReorderByWinningPoints,
                                 ReorderLikeClass, ReorderAfterRanking, ReorderFromStarter>;

// `reorder`: the class's start list in the rule's order; one `StartsSet`.
Changes prepare_reorder(const show::ShowState& state, const std::string& class_id,
                        const ReorderRule& rule, bool descending);

}  // namespace corvano::edits
