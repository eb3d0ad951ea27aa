#pragma once
// The riders who start in a class, as the sheets printed per starter take
// them: the starter lines of the class's start list that are not marked not
// starting, in list order, each with its entry and start number.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/views/start_list_view.hpp"

namespace corvano::typeset {

struct StartingRider {
  std::uint64_t entry = 0;
  std::optional<std::uint32_t> start_number;
};

// Throws the start list's own failure.
inline std::vector<StartingRider> starting_riders(const show::ShowState& state,
                                                  const std::string& class_id) {
  std::vector<StartingRider> out;
  for (const views::StartLine& line : views::build_start_list_view(state, class_id, true).lines) {
    const auto* starter = std::get_if<views::StartLine::Starter>(&line.value);
    if (starter != nullptr && !starter->not_starting) {
      out.push_back({starter->entry, starter->start_number});
    }
  }
  return out;
}

}  // namespace corvano::typeset
