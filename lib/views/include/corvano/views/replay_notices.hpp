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
  // What the notice is about, so that the page can ask again whether a
  // later change has made it untrue (`notice_settled`): the refused
  // operations of the change it names, or the result kept for an entry
  // removed. Left out of the JSON form when none.
  std::vector<std::string> operations;
  std::optional<show::LostResult> result;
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

// Whether a later change has made the notice untrue: the show now holds
// what the refused change would have set (`set_aside_holds` of its
// `operations`, read again from the show file), or the result kept for an
// entry removed is shown again (an undo brought the entry back with it) or
// kept no more. A notice that names nothing it is about, or whose
// operations are not all at hand, is not settled.
bool notice_settled(const show::ShowState& state, const LostNotice& notice,
                    const std::vector<show::Operation>& operations);

// "operations that did not apply: {n}; they are kept as they were stored
// and change nothing" (`show::ReplayNews::not_applied`), the words of every
// road that adds operations; none when all applied.
std::optional<std::string> not_applied_text(std::size_t not_applied);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::show::LostResult);
CORVANO_JSON_TYPE(corvano::views::LostNotice);
CORVANO_JSON_TYPE(corvano::views::RenumberedNotice);
CORVANO_JSON_TYPE(corvano::views::ReplayNotices);
