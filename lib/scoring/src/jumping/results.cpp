// The ranking of a jumping class: rows, jump-off and winning-round
// qualification, the status of starters with a reason, the order, the places
// and the result rows.

#include <algorithm>
#include <numeric>

#include "corvano/base/collate.hpp"
#include "jumping/rows.hpp"

namespace corvano::scoring {
namespace {

using jumping::JumpingRow;
using jumping::RowContext;
using jumping::RowStatus;

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The block holds a defined field of the second round.
bool has_second_round_field(const JumpingBlock& block) {
  return std::any_of(block.definierte_felder.begin(), block.definierte_felder.end(),
                     [](const std::string& field) { return ends_with(field, "initial_2"); });
}

// Ties at the top of the first block after the jump-offs (with
// `medal_jump_offs` also ties for places 2 and 3) ride the jump-off.
void qualify_for_jump_off(const JumpingTable& table, std::size_t jump_offs, bool medal_jump_offs,
                          std::vector<JumpingRow>& rows) {
  std::vector<Decimal> values;
  for (const auto& row : rows) {
    if (row.base == jump_offs) values.push_back(row.base_value);
  }
  const JumpingBlock& block = table.blocks[jump_offs];
  std::stable_sort(values.begin(), values.end(), [&](const Decimal& a, const Decimal& b) {
    return jumping::compare_in_direction(block, a, b) < 0;
  });
  for (std::size_t start = 0; start < values.size();) {
    std::size_t end = start + 1;
    while (end < values.size() && values[end] == values[start]) ++end;
    const std::size_t position = start + 1;
    if (end - start >= 2 && (position == 1 || (medal_jump_offs && position <= 3))) {
      for (auto& row : rows) {
        if (row.base == jump_offs && row.base_value == values[start]) row.qualified = true;
      }
    }
    start = end;
  }
}

// The best starters of the base rounds (and all tied with the last of them)
// ride the winning round.
void qualify_for_winning_round(const JumpingTable& table, std::size_t entry_count,
                               const std::optional<std::uint32_t>& placed_count,
                               std::vector<JumpingRow>& rows) {
  const std::uint64_t places =
      placed_count ? *placed_count : (3 * static_cast<std::uint64_t>(entry_count) + 9) / 10;
  std::vector<JumpingRow*> sorted;
  for (auto& row : rows) sorted.push_back(&row);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const JumpingRow* a, const JumpingRow* b) {
    return jumping::compare_jumping_rows(table, *a, *b) < 0;
  });
  const auto ranks = assign_shared_ranks(sorted, [&](const JumpingRow* a, const JumpingRow* b) {
    return jumping::compare_jumping_rows(table, *a, *b) == 0;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (ranks[i] <= places) sorted[i]->qualified = true;
  }
}

// Where a starter who has a reason stands: in the jump-off group, at its base
// round, behind the starters of the next phase, or without a place.
void set_reason_statuses(const JumpingTable& table, std::size_t jump_offs,
                         bool jump_off_qualification, std::vector<JumpingRow>& rows) {
  std::vector<Decimal> values_with_jump_off;
  if (jump_off_qualification) {
    for (const auto& row : rows) {
      if (row.base == jump_offs && row.has_complete_jump_off()) {
        values_with_jump_off.push_back(row.base_value);
      }
    }
  }
  const auto& blocks = table.blocks;
  for (auto& row : rows) {
    if (!row.entry->has_reason()) continue;
    const bool next_phase_known =
        row.base > jump_offs &&
        (table.two_phase == 1 ? row.base == 1
                              : has_second_round_field(blocks[row.base - 1]) &&
                                    !has_second_round_field(blocks[row.base]));
    const bool ties_jump_off_rider =
        row.base == jump_offs && std::find(values_with_jump_off.begin(), values_with_jump_off.end(),
                                           row.base_value) != values_with_jump_off.end();
    if (row.qualified || ties_jump_off_rider) {
      row.status = RowStatus::JumpOff;
      row.stopped = !std::all_of(row.jump_offs.begin(), row.jump_offs.end(),
                                 [](const auto& result) { return result.complete; });
      row.jump_offs_done = row.leading_complete_jump_offs();
    } else if (!next_phase_known) {
      row.status = RowStatus::Unranked;
    } else if (row.entry->reason_kind == kReasonWithdrawn && table.two_phase != 1) {
      row.status = RowStatus::AtBase;
    } else if (table.two_phase == 1 && !row.base_value.is_zero()) {
      row.status = RowStatus::Unranked;
    } else {
      row.status = RowStatus::Behind;
    }
  }
}

// Moves the rows that `leave` picks to the unranked entries, in row order.
template <typename Leave>
void take_out_rows(std::vector<JumpingRow>& rows, std::vector<const JumpingEntry*>& unranked,
                   Leave&& leave) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (leave(rows[i])) {
      unranked.push_back(rows[i].entry);
    } else {
      // A row that stays where it is is not copied onto itself: that copy
      // would read back the parts it has just stored.
      if (kept != i) rows[kept] = rows[i];
      ++kept;
    }
  }
  rows.resize(kept);
}

struct PlacedRow {
  const JumpingRow* row;
  Place place;
  // The starter's name, read only for a row that shares its place.
  const std::string* name;
};

// A run of rows that share a place because their starters stopped in a
// jump-off moves to the last position of the run when nobody before them
// stands level with them up to that jump-off.
void push_stopped_runs_back(const RowContext& context, std::vector<PlacedRow>& placed) {
  for (std::size_t i = 0; i < placed.size();) {
    // Only a starter who stopped has a stopped jump-off in its key: the keys
    // of the others are not built.
    if (!placed[i].row->stopped) {
      ++i;
      continue;
    }
    const jumping::TieKey key = row_tie_key(context, *placed[i].row);
    const auto stop = std::find_if(key.begin(), key.end(), [](const jumping::TieItem& item) {
      return item.kind == jumping::TieItem::Kind::JumpOff && !item.value && item.stopped;
    });
    if (stop == key.end()) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < placed.size() && placed[end].place == placed[i].place) ++end;
    const auto prefix = static_cast<std::size_t>(stop - key.begin());
    const bool level_with_before = i > 0 && [&] {
      const jumping::TieKey before = row_tie_key(context, *placed[i - 1].row);
      return before.size() >= prefix &&
             std::equal(key.begin(), stop, before.begin(), [](const auto& a, const auto& b) {
               return jumping::compare_tie_items(a, b) == 0;
             });
    }();
    if (!level_with_before) {
      const Place last = placed[i].place + static_cast<Place>(end - i) - 1;
      for (std::size_t r = i; r < end; ++r) placed[r].place = last;
    }
    i = end;
  }
}

// Only the starters who rode the second round may be placed once anybody
// has.
std::vector<bool> placeable_rows(const JumpingTable& table, const std::vector<PlacedRow>& placed) {
  const auto rode_second_round = [&](const JumpingRow& row) {
    return row.status != RowStatus::Behind && has_second_round_field(table.blocks[row.base]);
  };
  const bool restricted =
      table.two_rounds && std::any_of(placed.begin(), placed.end(), [&](const PlacedRow& p) {
        return rode_second_round(*p.row);
      });
  std::vector<bool> placeable;
  placeable.reserve(placed.size());
  for (const auto& p : placed) placeable.push_back(!restricted || rode_second_round(*p.row));
  return placeable;
}

std::vector<JumpingResultRow> round_results(const JumpingTable& table,
                                            const std::vector<JumpingEntry>& entries,
                                            const JumpingOptions& options) {
  const std::size_t jump_offs = jump_off_count(table);
  const RowContext context{table, jump_offs, options.ideal_time};

  // Each starter's values are read once, by the table's fields resolved
  // once for the class.
  const jumping::TableFields fields(table);
  jumping::TableFields::Found found;
  std::vector<jumping::JumpOffResult> jump_off_results;
  jump_off_results.reserve(entries.size() * jump_offs);
  std::vector<JumpingRow> rows;
  rows.reserve(entries.size());
  std::vector<const JumpingEntry*> unranked;
  for (const auto& entry : entries) {
    fields.read(entry, found);
    if (!jumping::build_row(fields, table.blocks.size(), jump_offs, entry, found,
                            jump_off_results, rows) &&
        entry.has_reason()) {
      unranked.push_back(&entry);
    }
  }
  if (table.two_phase == 2) {
    take_out_rows(rows, unranked, [](const JumpingRow& row) { return row.entry->has_reason(); });
  }

  const bool jump_off_qualification = jump_offs > 0 && !table.siegerrunde;
  if (jump_off_qualification) qualify_for_jump_off(table, jump_offs, options.medal_jump_offs, rows);
  if (jump_offs > 0 && table.siegerrunde) {
    qualify_for_winning_round(table, entries.size(), options.placed_count, rows);
  }
  set_reason_statuses(table, jump_offs, jump_off_qualification, rows);
  take_out_rows(rows, unranked,
                [](const JumpingRow& row) { return row.status == RowStatus::Unranked; });

  const jumping::RowOrder order(context, rows);
  const std::vector<const JumpingRow*> sorted = order.sorted(rows);
  const auto places = assign_shared_ranks(
      sorted, [&](const JumpingRow* a, const JumpingRow* b) { return order(*a, *b) == 0; });
  std::vector<PlacedRow> placed;
  placed.reserve(sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) placed.push_back({sorted[i], places[i], nullptr});
  push_stopped_runs_back(context, placed);
  const auto shares_place = [&](std::size_t i) {
    return (i > 0 && placed[i - 1].place == placed[i].place) ||
           (i + 1 < placed.size() && placed[i + 1].place == placed[i].place);
  };
  std::vector<std::string> tie_names;
  std::size_t ties = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) ties += shares_place(i) ? 1 : 0;
  tie_names.reserve(ties);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (shares_place(i))
      placed[i].name = &tie_names.emplace_back(placed[i].row->entry->name_text());
  }
  sort_ties_by_name(
      placed.begin(), placed.end(), [](const PlacedRow& p) { return p.place; },
      [](const PlacedRow& p) -> const std::string& { return *p.name; });

  std::vector<JumpingResultRow> results;
  results.reserve(placed.size() + unranked.size());
  const auto placeable = placeable_rows(table, placed);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const JumpingRow& row = *placed[i].row;
    JumpingResultRow result;
    result.ranked = true;
    result.phase = static_cast<std::uint32_t>(row.phase);
    result.id = row.entry->id;
    result.rank = placed[i].place;
    if (row.status == RowStatus::AtBase) {
      result.penalties = row.phase_penalties;
      result.time = row.phase_time;
    }
    result.placeable = placeable[i];
    results.push_back(std::move(result));
  }

  std::vector<std::pair<const JumpingEntry*, std::string>> named;
  named.reserve(unranked.size());
  for (const JumpingEntry* entry : unranked) named.emplace_back(entry, entry->name_text());
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    if (a.first->reason_order != b.first->reason_order) {
      return a.first->reason_order < b.first->reason_order;
    }
    return base::collate_compare(a.second, b.second) < 0;
  });
  for (const auto& [entry, name] : named) {
    JumpingResultRow result;
    result.id = entry->id;
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace

std::vector<JumpingResultRow> jumping_results(const JumpingTable& table,
                                              const std::vector<JumpingEntry>& entries,
                                              const JumpingOptions& options) {
  if (table.knock_out) return jumping::knock_out_results(table, entries);
  return round_results(table, entries, options);
}

std::vector<JumpingResultRow> jumping_rider_results(const JumpingTable& table,
                                                    const std::vector<JumpingEntry>& entries,
                                                    const JumpingOptions& options) {
  return jumping_results(table, entries, options);
}

}  // namespace corvano::scoring
