// The three-way merge of a class's start list.

#include <algorithm>
#include <optional>
#include <vector>

#include "corvano/show/merge.hpp"

namespace corvano::show {

namespace {

// One list as the merge sees it: its entries in start order, each once, and
// the record of each entry. A list that names an entry twice counts with the
// record that stands first in its start order, so the merged list cannot
// name it twice.
struct ListView {
  std::vector<std::uint64_t> sequence;
  // By entry, each entry once.
  struct Record {
    std::uint64_t entry;
    std::uint32_t place;  // in start order
    const Start* start;
  };
  std::vector<Record> records;

  explicit ListView(const std::vector<Start>& starts) {
    std::vector<const Start*> sorted;
    sorted.reserve(starts.size());
    for (const Start& start : starts) sorted.push_back(&start);
    const auto by_order = [](const Start* a, const Start* b) { return a->order < b->order; };
    // Most lists are held in start order.
    if (!std::is_sorted(sorted.begin(), sorted.end(), by_order)) {
      std::stable_sort(sorted.begin(), sorted.end(), by_order);
    }
    records.reserve(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      records.push_back(Record{sorted[i]->entry, static_cast<std::uint32_t>(i), sorted[i]});
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
      return a.entry != b.entry ? a.entry < b.entry : a.place < b.place;
    });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const Record& a, const Record& b) { return a.entry == b.entry; }),
                  records.end());
    if (records.size() == sorted.size()) {
      sequence.reserve(sorted.size());
      for (const Start* start : sorted) sequence.push_back(start->entry);
    } else {
      std::vector<bool> first(sorted.size(), false);
      for (const Record& record : records) first[record.place] = true;
      for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (first[i]) sequence.push_back(sorted[i]->entry);
      }
    }
  }

  const Start* find(std::uint64_t entry) const {
    auto it = std::lower_bound(records.begin(), records.end(), entry,
                               [](const Record& r, std::uint64_t e) { return r.entry < e; });
    return it == records.end() || it->entry != entry ? nullptr : it->start;
  }
};

// The three-way rule of one optional field: what the author did not change
// keeps the current value. `clash`: the value differs from the current one
// while the author had not seen it, or both sides changed it.
template <typename T>
struct FieldMerge {
  T value;
  bool changed = false;  // the incoming value was taken as a change
  bool clash = false;
};

template <typename T>
FieldMerge<T> merge_field(const T& incoming, const T* seen, const T* current) {
  if (!seen) return {incoming, true, current && *current != incoming};
  // An entry the author saw is always in the current list when it reaches
  // here; without it the seen value stands for the current one.
  const T& now = current ? *current : *seen;
  if (incoming == *seen) return {now, false, false};
  return {incoming, true, now != *seen && now != incoming};
}

}  // namespace

StartListMerge merge_start_lists(const std::vector<Start>& seen, const std::vector<Start>& current,
                                 const std::vector<Start>& incoming, bool teams) {
  const ListView s(seen);
  const ListView k(current);
  const ListView n(incoming);

  StartListMerge out;
  std::vector<std::uint64_t> order;
  if (!teams) {
    SequenceMerge<std::uint64_t> sequence = merge_sequences(s.sequence, k.sequence, n.sequence);
    order = std::move(sequence.merged);
    out.order_writes = std::move(sequence.writes);
    out.order_conflicts = std::move(sequence.conflicts);
  } else {
    for (std::uint64_t x : k.sequence) {
      if (n.find(x) || !s.find(x)) order.push_back(x);
    }
    for (std::uint64_t x : n.sequence) {
      if (!k.find(x) && !s.find(x)) order.push_back(x);
    }
  }

  out.merged.reserve(order.size());
  std::uint32_t position = 0;
  for (std::uint64_t x : order) {
    ++position;
    const Start* i = n.find(x);
    const Start* sr = s.find(x);
    const Start* c = k.find(x);
    if (!i) {
      // Only the current list holds it (the merge never keeps what the author
      // removed), so `c` is there.
      Start record = *c;
      if (!teams) record.order = position;
      out.merged.push_back(record);
      continue;
    }
    Start record;
    record.entry = x;

    auto number = merge_field(i->start_number, sr ? &sr->start_number : nullptr,
                              c ? &c->start_number : nullptr);
    record.start_number = number.value;
    if (number.changed && (sr || i->start_number)) out.number_writes.push_back(x);
    if (number.clash) out.number_conflicts.emplace_back(x, c ? c->start_number : std::nullopt);

    auto team_order =
        merge_field(i->team_order, sr ? &sr->team_order : nullptr, c ? &c->team_order : nullptr);
    record.team_order = team_order.value;

    if (!teams) {
      record.order = position;
    } else {
      auto start_order = merge_field(i->order, sr ? &sr->order : nullptr, c ? &c->order : nullptr);
      record.order = start_order.value;
      if (!sr || team_order.changed || start_order.changed) out.order_writes.push_back(x);
      if (team_order.clash || start_order.clash) out.order_conflicts.push_back(x);
    }
    out.merged.push_back(record);
  }
  return out;
}

}  // namespace corvano::show
