// Where sheets lie: moving a sheet between an entry's judge columns and the
// numbered aside slots of its class (cut, paste, exchange), and deleting a
// sheet of an entry, of an aside slot or of a team.
//
// Aside slots are numbered per class from 1; a cut takes the slot above the
// highest one held. The last 32-bit slot is never handed out, so that number
// always exists: a destination of 4294967295 is refused, and so is a cut once
// the highest slot held is 4294967294.

#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/edits/judging_sheets.hpp"
#include "corvano/edits/lookups.hpp"

namespace corvano::edits {

namespace {

using show::SheetPlace;
using show::ShowState;

constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

bool same_place(const SheetPlace& a, const SheetPlace& b) {
  if (const auto* aside = std::get_if<SheetPlace::Aside>(&a.value)) {
    const auto* other = std::get_if<SheetPlace::Aside>(&b.value);
    return other != nullptr && other->slot == aside->slot;
  }
  const auto& rider = std::get<SheetPlace::Rider>(a.value);
  const auto* other = std::get_if<SheetPlace::Rider>(&b.value);
  return other != nullptr && other->entry == rider.entry && other->judge == rider.judge;
}

// The slot a cut puts a sheet into: one above the class's highest.
std::uint32_t next_aside_slot(const ShowState& state, const show::Class& cls,
                              const std::string& class_id) {
  std::uint32_t highest = 0;
  for (auto it = state.aside_sheets.lower_bound(show::AsideKey{class_id, 0});
       it != state.aside_sheets.end() && it->first.first == class_id; ++it) {
    highest = std::max(highest, it->first.second);
  }
  if (highest >= kNoSlot - 1) base::fail("class {} has no aside slot left", cls.number);
  return highest + 1;
}

}  // namespace

JudgingChanges prepare_move_sheet(const ShowState& state, const std::string& class_id,
                                  const SheetPlace& from, const std::optional<SheetPlace>& to) {
  const show::Class& cls = editable_class(state, class_id);
  SheetPlace target =
      to ? *to : SheetPlace{SheetPlace::Aside{next_aside_slot(state, cls, class_id)}};
  if (same_place(from, target)) return {};
  if (const auto* aside = std::get_if<SheetPlace::Aside>(&target.value);
      aside != nullptr && aside->slot == kNoSlot) {
    base::fail("aside slot {} is too high (at most {})", aside->slot, kNoSlot - 1);
  }
  if (find_sheet(state, class_id, from) == nullptr) base::fail("there is no sheet there");
  return {show::SheetMoved{class_id, from, std::move(target)}};
}

JudgingChanges prepare_delete_sheet(const ShowState& state, const std::string& class_id,
                                    const SheetPlace& place) {
  editable_class(state, class_id);
  if (find_sheet(state, class_id, place) == nullptr) base::fail("there is no sheet there");
  return {show::SheetSet{class_id, place, std::nullopt}};
}

JudgingChanges prepare_delete_team_sheet(const ShowState& state, const std::string& class_id,
                                         const std::string& team, const std::string& judge) {
  editable_class(state, class_id);
  const auto sheet = state.team_sheets.find(show::TeamSheetKey{class_id, team, judge});
  if (sheet == state.team_sheets.end()) base::fail("there is no sheet there");
  show::TeamSheetEdited cleared{class_id, team, judge, {}, show::SheetPenalties{}};
  for (const auto& [movement, mark] : sheet->second.marks) cleared.marks[movement] = std::nullopt;
  return {std::move(cleared)};
}

}  // namespace corvano::edits
