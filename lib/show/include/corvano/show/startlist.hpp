#pragma once
// A class's start list as every consumer shows it: the starters in their
// final order with positions and start times, and the headings and lines the
// class's start-list setup asks for (team headings, block headings, one free
// line, stage headings, pauses).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show {

// The variants of StartListRow.
struct StartListRowStarter {
  std::uint64_t entry = 0;
  std::uint32_t position = 0;
  std::optional<TimeOfDay> time;
  // The entry as the state the list was built from holds it, so that those
  // who show the line need not look it up again; not compared.
  const Entry* held = nullptr;
  friend bool operator==(const StartListRowStarter& a, const StartListRowStarter& b) {
    return a.entry == b.entry && a.position == b.position && a.time == b.time;
  }
};

struct StartListRowTeamHeading {
  std::string team;
  std::optional<TimeOfDay> time;
  friend bool operator==(const StartListRowTeamHeading&, const StartListRowTeamHeading&) = default;
};

struct StartListRowBlockHeading {
  std::string text;
  friend bool operator==(const StartListRowBlockHeading&,
                         const StartListRowBlockHeading&) = default;
};

struct StartListRowFreeLine {
  std::string text;
  friend bool operator==(const StartListRowFreeLine&, const StartListRowFreeLine&) = default;
};

struct StartListRowStageHeading {
  std::int64_t stage = 0;
  friend bool operator==(const StartListRowStageHeading&,
                         const StartListRowStageHeading&) = default;
};

struct StartListRowPause {
  TimeOfDay from;
  TimeOfDay to;
  friend bool operator==(const StartListRowPause&, const StartListRowPause&) = default;
};

// One row of a built start list.
struct StartListRow {
  using Starter = StartListRowStarter;
  using TeamHeading = StartListRowTeamHeading;
  using BlockHeading = StartListRowBlockHeading;
  using FreeLine = StartListRowFreeLine;
  using StageHeading = StartListRowStageHeading;
  using Pause = StartListRowPause;
  std::variant<Starter, TeamHeading, BlockHeading, FreeLine, StageHeading, Pause> value;
  friend bool operator==(const StartListRow&, const StartListRow&) = default;
};

struct StartListRows {
  std::vector<StartListRow> rows;
  // Start numbers count as assigned for the class.
  bool numbered = false;
  // The layout gives start times.
  bool timed = false;
  // Every start of the class by its entry's id, ascending, with the entry
  // (none: the show does not hold it); an entry listed twice comes twice.
  std::vector<std::pair<std::uint64_t, const Entry*>> starts_by_entry;
};

// The start list of a class. Starts of entries the show does not hold are
// left out. Fails with "unknown class {}" for a class the show does not
// hold.
StartListRows build_start_list(const ShowState& state, std::string_view class_id);

}  // namespace corvano::show
