#pragma once
// Where an entry that comes into a published class starts: the class a late
// entry goes to and the row it takes at the end of that class's list. The
// builders that place an entry ask them, and so does the state when a merge
// would leave an entry on no start list of its published class (another
// device divided, split or joined the class meanwhile).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/model_class.hpp"
#include "corvano/show/model_entry.hpp"

namespace corvano::show {

struct ShowState;

// The class of the published class that an entry entered late starts in:
// among the classes set up from it (a phase counting through its class when
// that is set up from the same published class), the first in id order that
// holds the entry's team, else the last in id order. None when no class is
// set up from it.
const Class* late_entry_class(const ShowState& state, std::uint64_t published,
                              const std::optional<std::string>& team);

// True when a start list of a class set up from the published class holds
// the entry.
bool starts_in_published(const ShowState& state, std::uint64_t published, std::uint64_t entry);

// The row of an entry that comes at the end of the class's list, which
// stands as `rows`: in a team class its team's place among the class's
// teams (the team added at their end when the class does not hold it:
// `teams` is then the class's new list) and the place after its team's last
// rider; elsewhere the place after the last row; its start number by
// `incoming_start_number`.
struct IncomingRow {
  Start row;
  std::optional<std::vector<std::string>> teams;
};
IncomingRow incoming_row(const ShowState& state, const Class& cls, std::uint64_t entry,
                         const std::optional<std::string>& team, const std::vector<Start>& rows);

}  // namespace corvano::show
