#pragma once
// What operations added to a show (an archive imported, a page pulled, a
// show downloaded) did not apply and which start numbers the merge gave
// anew (`show::ReplayNews`), named as a secretary names them: what was lost
// (a result, a judge's marks, an entry's change...) of which rider in which
// class, and why; and each rider whose number changed, with the old and the
// new number. The page words them in the user's language.
//
//   views::ReplayNotices said = views::replay_notices(state, news, refused_operations, device);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/set_aside.hpp"

namespace corvano::views {

struct LostNotice {
  // "result", "marks", "rank", "penalty", "entry_edit", "entry", "removal",
  // "start_list", "class" or "change".
  std::string what;
  std::optional<std::string> class_number;
  std::optional<std::uint32_t> start_number;
  std::optional<std::string> rider;
  std::optional<std::string> horse;
  // "entry_removed" (on another computer), "entry_removed_here",
  // "class_final", "class_removed" or "other".
  std::string why;
  // What the change would have done (`set_aside_of`): not starting, the new
  // horse... Left out of the JSON form when none.
  std::vector<SetAsidePart> changes;
};

// The class is the one the entry now starts in; `from` is the number it
// carried here before, none when it had none.
struct RenumberedNotice {
  std::string class_number;
  std::string rider;
  std::string horse;
  std::optional<std::uint32_t> from;
  std::uint32_t to = 0;
};

struct ReplayNotices {
  std::vector<LostNotice> lost;
  std::vector<RenumberedNotice> renumbered;
  bool empty() const { return lost.empty() && renumbered.empty(); }
};

// The notices of the news. `refused` holds the operations of the news's
// refused ones (read again from the show file); one missing is named by
// its refusal alone. `device` is this computer's: an entry removed by an
// operation of another device was removed "on another computer".
ReplayNotices replay_notices(const show::ShowState& state, const show::ReplayNews& news,
                             const std::vector<show::Operation>& refused, std::string_view device);

// "operations that did not apply: {n}; they are kept as they were stored
// and change nothing" (`show::ReplayNews::not_applied`), the words of every
// road that adds operations; none when all applied.
std::optional<std::string> not_applied_text(std::size_t not_applied);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::LostNotice);
CORVANO_JSON_TYPE(corvano::views::RenumberedNotice);
CORVANO_JSON_TYPE(corvano::views::ReplayNotices);
