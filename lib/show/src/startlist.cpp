/*
 * Builds the display rows of a class's start list and computes the time that would follow a given
 * run of starts. `build_start_list` joins the starts to their entries, sorts them by order, runs a
 * `StartClock` for the times, and only then regroups by team or name. The rows are made from that
 * sequence, and separate passes slip in headings, a free line and pauses. The passes look at
 * neighbouring rows, so their sequence matters.
 */
#include "corvano/show/startlist.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/show/start_times.hpp"
#include "corvano/show/startlist_order.hpp"

namespace corvano::show {

namespace {

using Row = StartListRow;
using TimeTable = std::map<std::string, TimeOfDay, std::less<>>;
using EntryTimes = std::map<std::uint64_t, TimeOfDay>;

// How many starts ahead the entries' slots are fetched.
constexpr std::size_t kFetchAhead = 8;

// A start of the class with its entry, looked up once.
struct HeldStart {
  Start start;
  // Points into the state, which must outlive the row that takes this pointer over.
  const Entry* entry = nullptr;
};

bool not_starting(const Entry& entry) {
  return entry.status == EntryStatus::NotStarting;
}

// The running start time over a list of items: each starting item takes the
// next slot, pushed past the breaks that begin before the slot ends; with
// `move_up` an item that does not start takes no slot and gets no time.
class StartClock {
 public:
  // Only a reference is kept, so the layout must outlive the clock.
  explicit StartClock(const StartListLayout::StartTimes& layout) : layout_(layout) {}

  std::optional<TimeOfDay> next(bool starts) {
    // Returns before the clock is touched, so the next starting item gets the slot this one would
    // have had.
    if (layout_.move_up && !starts) return std::nullopt;
    // Unsigned 32-bit arithmetic, as the times are kept.
    t_ = set_ ? t_ + layout_.minutes : std::uint32_t{layout_.first.minutes};
    set_ = true;
    for (const auto& [begin, end] : layout_.breaks) {
      // With a first start at 600, 10 minutes each and a break from 615 to 630, the slots are 600,
      // 630 and 640: the one at 610 would run to 620, into the break. The `max` keeps a break that
      // is already over from pulling the time back.
      if (std::uint32_t{begin} < t_ + layout_.minutes) t_ = std::max(t_, std::uint32_t{end});
    }
    return TimeOfDay{static_cast<std::uint16_t>(t_ & 0xFFFF)};
  }

 private:
  const StartListLayout::StartTimes& layout_;
  std::uint32_t t_ = 0;
  bool set_ = false;
};

EntryTimes entry_times(const StartListLayout::StartTimes& layout,
                       const std::vector<HeldStart>& starts) {
  EntryTimes times;
  StartClock clock(layout);
  for (const HeldStart& held : starts) {
    if (const auto time = clock.next(!not_starting(*held.entry))) {
      times.insert_or_assign(held.start.entry, *time);
    }
  }
  return times;
}

}  // namespace

// Replays the starts in the order given, then asks for one more. Three starters from 600 at 10
// minutes each, without breaks, give 630. Starts whose entry is unknown take no slot.
TimeOfDay following_start_time(const StartListLayoutStartTimes& layout,
                               const std::vector<Start>& starts, const ShowState& state) {
  StartClock clock(layout);
  for (const Start& start : starts) {
    if (const Entry* entry = state_entry(state, start.entry)) clock.next(!not_starting(*entry));
  }
  // A starting item is never refused a time, so the result can be read directly.
  return *clock.next(true);
}

namespace {

// A team does not start when it has starts and none of them starts.
bool team_starts(const std::string& team, const std::vector<HeldStart>& starts) {
  bool any = false;
  for (const HeldStart& held : starts) {
    const Entry& entry = *held.entry;
    if (entry.team != team) continue;
    any = true;
    if (!not_starting(entry)) return true;
  }
  // A team without any starts counts as starting and so keeps its slot.
  return !any;
}

TimeTable team_times(const StartListLayout::StartTimes& layout, const Class& cls,
                     const std::vector<HeldStart>& starts) {
  TimeTable times;
  StartClock clock(layout);
  // One slot per team, however many starters it has, in the class's own team order.
  for (const std::string& team : cls.teams) {
    if (const auto time = clock.next(team_starts(team, starts))) {
      times.insert_or_assign(team, *time);
    }
  }
  return times;
}

template <typename Kind>
bool is(const Row& row) {
  return std::holds_alternative<Kind>(row.value);
}

void insert_block_headings(std::vector<Row>& rows, const StartListLayout::Blocks& blocks,
                           bool with_teams) {
  // A size of 0 would divide by zero below.
  const std::size_t size = blocks.size == 0 ? 1 : blocks.size;
  std::vector<std::size_t> anchors;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (with_teams) {
      if (is<Row::TeamHeading>(rows[i])) anchors.push_back(i);
    } else if (const auto* starter = std::get_if<Row::Starter>(&rows[i].value)) {
      // Entries that do not start are not counted here, so a block holds its full number of actual
      // starters.
      if (blocks.move_up && not_starting(*starter->held)) continue;
      anchors.push_back(i);
    }
  }
  if (anchors.empty()) return;
  // From the last block to the first, so the anchors' positions stay valid.
  const std::size_t block_count = (anchors.size() + size - 1) / size;
  // Seven anchors at size 3 make three blocks, headed at anchors 0, 3 and 6. A block beyond the
  // given headings still gets a row, with empty text.
  for (std::size_t k = block_count; k-- > 0;) {
    std::string text = k < blocks.headings.size() ? blocks.headings[k] : std::string();
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(anchors[k * size]),
                Row{Row::BlockHeading{std::move(text)}});
  }
}

void insert_free_line(std::vector<Row>& rows, std::uint32_t count, const std::string& text,
                      bool with_teams) {
  // Stays at the end of the list when there are fewer teams or starters than `count`.
  std::size_t at = rows.size();
  std::size_t seen = 0;
  if (with_teams) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!is<Row::TeamHeading>(rows[i])) continue;
      // Compares before counting, so a count of 2 stops at the third team, after two whole teams.
      if (seen++ == count) {
        // A block heading directly above the team belongs to it, so the line goes above both. This
        // needs the block headings to be in place already.
        at = (i > 0 && is<Row::BlockHeading>(rows[i - 1])) ? i - 1 : i;
        break;
      }
    }
  } else if (count == 0) {
    // After no starter at all: above the list, as a class with teams puts
    // it before its first team.
    at = 0;
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // All starters count here, including those marked as not starting.
      if (is<Row::Starter>(rows[i]) && ++seen == count) {
        at = i + 1;
        break;
      }
    }
  }
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), Row{Row::FreeLine{text}});
}

void insert_stage_headings(std::vector<Row>& rows) {
  std::vector<Row> out;
  out.reserve(rows.size());
  std::optional<std::int64_t> last;
  for (Row& row : rows) {
    if (const auto* starter = std::get_if<Row::Starter>(&row.value)) {
      const auto& stage = starter->held->stage;
      // A starter without a stage clears `last`, so stages 1, 1, none, 1 give a heading before the
      // first and the fourth starter.
      if (stage && (!last || *last != *stage)) out.push_back(Row{Row::StageHeading{*stage}});
      last = stage;
    }
    out.push_back(std::move(row));
  }
  rows = std::move(out);
}

void insert_pauses(std::vector<Row>& rows, const StartListLayout::StartTimes& layout,
                   bool with_teams) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (Row& row : rows) {
    std::optional<TimeOfDay> time;
    if (with_teams) {
      if (const auto* heading = std::get_if<Row::TeamHeading>(&row.value)) time = heading->time;
    } else if (const auto* starter = std::get_if<Row::Starter>(&row.value)) {
      time = starter->time;
    }
    if (time) {
      // A pause is recognised by a time equal to the end of a break. In the example at the clock,
      // the starter at 630 gets the pause from 615 above it. A break at whose end nobody starts
      // leaves no row.
      const auto found = std::ranges::find_if(
          layout.breaks, [&](const auto& pause) { return pause.second == time->minutes; });
      if (found != layout.breaks.end()) {
        out.push_back(Row{Row::Pause{TimeOfDay{found->first}, *time}});
      }
    }
    out.push_back(std::move(row));
  }
  rows = std::move(out);
}

}  // namespace

StartListRows build_start_list(const ShowState& state, std::string_view class_id) {
  const auto class_it = state.classes.find(std::string(class_id));
  if (class_it == state.classes.end()) base::fail("unknown class {}", class_id);
  const Class& cls = class_it->second;
  const auto published = state.published_classes.find(cls.published);
  const bool with_teams = !cls.teams.empty();

  StartListRows result;
  result.numbered = state.event && state.event->fixed_start_numbers
                        ? state.event->start_numbers_assigned
                        : cls.start_numbers_assigned;
  const auto* times_layout = std::get_if<StartListLayout::StartTimes>(&cls.start_list.layout.value);
  result.timed = times_layout != nullptr;

  std::vector<HeldStart> starts;
  if (const auto held = state.start_lists.find(cls.id); held != state.start_lists.end()) {
    starts.reserve(held->second.size());
    result.starts_by_entry.reserve(held->second.size());
    const std::vector<Start>& listed = held->second;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      // The index's slots a few starts ahead and the entry found are
      // fetched while this start is taken in.
      if (i + kFetchAhead < listed.size()) fetch_entry_ahead(state, listed[i + kFetchAhead].entry);
      const Start& start = listed[i];
      const Entry* found = state_entry(state, start.entry);
      // Starts with an unknown entry are recorded here with a null pointer, though they get no
      // row.
      result.starts_by_entry.emplace_back(start.entry, found);
      if (found != nullptr) {
        __builtin_prefetch(found);
        starts.push_back(HeldStart{start, found});
      }
    }
    // Sorted by entry id, not by place in the list.
    std::ranges::sort(result.starts_by_entry);
  }
  // Starts with equal order keep the sequence in which they were listed.
  std::ranges::stable_sort(starts, compare_by_order, &HeldStart::start);

  EntryTimes by_entry;
  TimeTable by_team;
  if (times_layout != nullptr) {
    // Must run before the regrouping below: the times follow the start order, not the order in
    // which the rows are shown.
    by_entry = entry_times(*times_layout, starts);
    by_team = team_times(*times_layout, cls, starts);
  }

  if (with_teams) {
    // By `compare_by_team`, each start's team place found once.
    std::vector<std::pair<std::size_t, HeldStart>> placed;
    placed.reserve(starts.size());
    for (const HeldStart& held : starts) {
      const auto& team = held.entry->team;
      placed.emplace_back(
          team ? static_cast<std::size_t>(std::ranges::find(cls.teams, *team) - cls.teams.begin())
               : cls.teams.size(),
          held);
    }
    std::ranges::stable_sort(placed, [](const auto& a, const auto& b) {
      if (a.first != b.first) return a.first < b.first;
      return a.second.start.order < b.second.start.order;
    });
    for (std::size_t i = 0; i < placed.size(); ++i) starts[i] = std::move(placed[i].second);
  } else if (!result.numbered) {
    // By `compare_by_name`, each start's name key made once.
    std::vector<std::pair<StartNameKey, HeldStart>> named;
    named.reserve(starts.size());
    for (const HeldStart& held : starts) {
      named.emplace_back(start_name_key(*held.entry, state), held);
    }
    std::ranges::stable_sort(named, [](const auto& a, const auto& b) {
      return compare_start_name_keys(a.first, b.first) < 0;
    });
    for (std::size_t i = 0; i < named.size(); ++i) starts[i] = std::move(named[i].second);
  }

  std::vector<Row>& rows = result.rows;
  rows.reserve(starts.size());
  std::set<std::string, std::less<>> headed;
  std::uint32_t p = 0;
  for (const HeldStart& held : starts) {
    const Start& start = held.start;
    ++p;
    const Entry* entry = with_teams ? held.entry : nullptr;
    if (entry != nullptr && entry->team &&
        std::ranges::find(cls.teams, *entry->team) != cls.teams.end() &&
        headed.insert(*entry->team).second) {
      const auto time = by_team.find(*entry->team);
      rows.push_back(Row{Row::TeamHeading{
          *entry->team, time == by_team.end() ? std::nullopt : std::optional(time->second)}});
    }
    const auto time = by_entry.find(start.entry);
    rows.push_back(Row{Row::Starter{
        start.entry, with_teams ? start.order : p,
        time == by_entry.end() ? std::nullopt : std::optional(time->second), held.entry}});
  }

  if (result.numbered) {
    // The layout holds one alternative at a time, so a list gets block headings or pauses, never
    // both.
    if (const auto* blocks = std::get_if<StartListLayout::Blocks>(&cls.start_list.layout.value)) {
      insert_block_headings(rows, *blocks, with_teams);
    }
    if (const auto& line = cls.start_list.line_after) {
      insert_free_line(rows, line->first, line->second, with_teams);
    }
  }
  // Runs after the free line is placed, so that a line between two stages stands above the second
  // stage's heading.
  if (published != state.published_classes.end() && published->second.levels >= 2 && !with_teams) {
    insert_stage_headings(rows);
  }
  // Comes last, which puts a pause directly above its starter or team, below any stage heading or
  // free line.
  if (result.numbered && times_layout != nullptr) insert_pauses(rows, *times_layout, with_teams);
  return result;
}

}  // namespace corvano::show
