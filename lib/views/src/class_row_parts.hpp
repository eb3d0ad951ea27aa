#pragma once
// Pieces of the class rows that the show-wide views share: a row with its
// unplaced count given, so a view that builds many rows counts each
// published class once, and the lookups of results and sheets by class.

#include <cstdint>
#include <map>
#include <string>

#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views::detail {

ClassRow build_class_row(const show::ShowState& state, const show::Class& cls,
                         std::uint64_t unplaced);

// The unplaced counts (as `unplaced_entries` counts them) of every
// published class, counted in one walk over the start lists and one over
// the entries.
class UnplacedCounts {
 public:
  explicit UnplacedCounts(const show::ShowState& state);
  std::uint64_t of(std::uint64_t published) const;

 private:
  std::map<std::uint64_t, std::uint64_t> counts_;
};

// The state holds at least one judge's sheet of the entry in the class.
bool has_entry_sheet(const show::ShowState& state, const std::string& class_id,
                     std::uint64_t entry);

// The state holds a result record or a judge's sheet of the entry in the class.
bool has_entry_result(const show::ShowState& state, const std::string& class_id,
                      std::uint64_t entry);

}  // namespace corvano::views::detail
