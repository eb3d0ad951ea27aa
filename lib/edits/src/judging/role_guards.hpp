#pragma once
// The guards that every officials' builder shares: an assignment judged on
// sheets keeps its role and person, and an assignment of a final class stays
// as it is.

#include <cstdint>
#include <optional>
#include <string>

#include "corvano/show/state.hpp"

namespace corvano::edits::roles {

// "class {}: {} has marks on the judges' sheets; delete those results first"
// with the class's number (its id when the show has no such class) and the
// person's first and last name (of the show's person, else of its official,
// else the id).
[[noreturn]] void fail_with_marks(const show::ShowState& state, const std::string& class_id,
                                  std::uint64_t person);

// Fails with the marks error when the assignment has marks that lock it
// (`show::judge_marks_class`).
void require_no_sheets(const show::ShowState& state, const show::Assignment& assignment);

// "class {} is final; reopen it first" when the assignment belongs to a class
// the show holds and that class is final (itself or the class of its phase).
void require_open_class(const show::ShowState& state, const show::Assignment& assignment);

}  // namespace corvano::edits::roles
