// The merge of three orderings of the same ids: the longest common
// subsequence tells which ids a side moved, and the moved ids of the incoming
// side are placed among the current order by their neighbours.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/merge.hpp"

namespace corvano::show {

namespace {

// The ids of a list, for asking whether an id is among them: sorted, each
// once (lists are short, and asked often).
template <typename Id>
class SequenceMembers {
 public:
  explicit SequenceMembers(std::vector<Id> ids) : ids_(std::move(ids)) {
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
  }
  bool contains(const Id& id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }
  std::size_t size() const { return ids_.size(); }
  auto begin() const { return ids_.begin(); }
  auto end() const { return ids_.end(); }

 private:
  std::vector<Id> ids_;
};

template <typename Id>
std::vector<Id> first_occurrences(const std::vector<Id>& ids) {
  // Most lists name each id once.
  if (SequenceMembers<Id>(ids).size() == ids.size()) return ids;
  std::set<Id> met;
  std::vector<Id> out;
  out.reserve(ids.size());
  for (const Id& id : ids) {
    if (met.insert(id).second) out.push_back(id);
  }
  return out;
}

// The elements of `second` off the longest common subsequence of the two
// lists, as members. A head and a tail the two lists share lie on it as they
// stand when each list names every id once (the walk below takes them so):
// only the part between them needs the table.
template <typename Id>
SequenceMembers<Id> moved_of(const std::vector<Id>& first, const std::vector<Id>& second) {
  if (first == second) return SequenceMembers<Id>({});
  const SequenceMembers<Id> in_first(first);
  const SequenceMembers<Id> in_second(second);
  std::vector<const Id*> f;
  std::vector<const Id*> g;
  f.reserve(first.size());
  g.reserve(second.size());
  for (const Id& x : first) {
    if (in_second.contains(x)) f.push_back(&x);
  }
  for (const Id& x : second) {
    if (in_first.contains(x)) g.push_back(&x);
  }
  std::size_t head = 0;
  while (head < f.size() && head < g.size() && *f[head] == *g[head]) ++head;
  std::size_t tail = 0;
  if (in_first.size() == first.size() && in_second.size() == second.size()) {
    while (tail < f.size() - head && tail < g.size() - head &&
           *f[f.size() - 1 - tail] == *g[g.size() - 1 - tail]) {
      ++tail;
    }
  }
  const std::size_t f_end = f.size() - tail;
  const std::size_t g_end = g.size() - tail;
  // lengths[(i - head) * width + j - head]: the longest common subsequence of
  // f[i..f_end) and g[j..g_end).
  const std::size_t width = g_end - head + 1;
  std::vector<std::uint32_t> lengths((f_end - head + 1) * width, 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
    return lengths[(i - head) * width + (j - head)];
  };
  for (std::size_t i = f_end; i-- > head;) {
    for (std::size_t j = g_end; j-- > head;) {
      at(i, j) = *f[i] == *g[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::vector<Id> on_both;
  on_both.reserve(std::min(f.size(), g.size()));
  for (std::size_t k = 0; k < head; ++k) on_both.push_back(*f[k]);
  std::size_t i = head;
  std::size_t j = head;
  while (i < f_end && j < g_end) {
    if (*f[i] == *g[j]) {
      on_both.push_back(*f[i]);
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  for (std::size_t k = f_end; k < f.size(); ++k) on_both.push_back(*f[k]);
  const SequenceMembers<Id> common(std::move(on_both));
  std::vector<Id> out;
  for (const Id& x : second) {
    if (!common.contains(x)) out.push_back(x);
  }
  return SequenceMembers<Id>(std::move(out));
}

template <typename Id>
std::set<Id> positions(const std::vector<Id>& first, const std::vector<Id>& second) {
  const SequenceMembers<Id> moved = moved_of(first, second);
  return std::set<Id>(moved.begin(), moved.end());
}

template <typename Id>
SequenceMerge<Id> merge(const std::vector<Id>& seen_ids, const std::vector<Id>& current_ids,
                        const std::vector<Id>& incoming_ids) {
  const std::vector<Id> s = first_occurrences(seen_ids);
  const std::vector<Id> k = first_occurrences(current_ids);
  const std::vector<Id> n = first_occurrences(incoming_ids);
  const SequenceMembers<Id> in_s(s);
  const SequenceMembers<Id> in_k(k);
  const SequenceMembers<Id> in_n(n);
  const SequenceMembers<Id> moved_in = moved_of(s, n);
  const SequenceMembers<Id> moved_here = moved_of(s, k);

  SequenceMerge<Id> out;
  for (const Id& x : n) {
    if (!moved_in.contains(x)) continue;
    out.writes.push_back(x);
    if (moved_here.contains(x)) out.conflicts.push_back(x);
  }

  std::vector<Id>& r = out.merged;
  for (const Id& x : k) {
    if (!moved_in.contains(x) && (in_n.contains(x) || !in_s.contains(x))) r.push_back(x);
  }
  auto find = [&r](const Id& y) { return std::find(r.begin(), r.end(), y); };
  const std::size_t count = n.size();
  for (std::size_t p = 0; p < count; ++p) {
    const Id& x = n[p];
    if (!moved_in.contains(x)) continue;
    if (in_s.contains(x) && !in_k.contains(x)) continue;  // removed elsewhere: stays removed
    auto place = r.end();
    bool placed = false;
    if (p == 0) {
      place = r.begin();
      placed = true;
    } else if (p == count - 1) {
      placed = true;
    }
    // Behind the nearest earlier neighbour that kept its place here.
    for (std::size_t q = p; !placed && q-- > 0;) {
      if (!moved_in.contains(n[q]) && moved_here.contains(n[q])) continue;
      if (auto it = find(n[q]); it != r.end()) {
        place = it + 1;
        placed = true;
      }
    }
    // Before the nearest later neighbour that neither side moved.
    for (std::size_t q = p + 1; !placed && q < count; ++q) {
      if (moved_in.contains(n[q]) || moved_here.contains(n[q])) continue;
      if (auto it = find(n[q]); it != r.end()) {
        place = it;
        placed = true;
      }
    }
    // Behind any earlier neighbour.
    for (std::size_t q = p; !placed && q-- > 0;) {
      if (auto it = find(n[q]); it != r.end()) {
        place = it + 1;
        placed = true;
      }
    }
    if (!placed) place = r.begin();
    r.insert(place, x);
  }
  return out;
}

}  // namespace

std::set<std::uint64_t> merge_positions(const std::vector<std::uint64_t>& first,
                                        const std::vector<std::uint64_t>& second) {
  return positions(first, second);
}

std::set<std::string> merge_positions(const std::vector<std::string>& first,
                                      const std::vector<std::string>& second) {
  return positions(first, second);
}

SequenceMerge<std::uint64_t> merge_sequences(const std::vector<std::uint64_t>& seen,
                                             const std::vector<std::uint64_t>& current,
                                             const std::vector<std::uint64_t>& incoming) {
  return merge(seen, current, incoming);
}

SequenceMerge<std::string> merge_sequences(const std::vector<std::string>& seen,
                                           const std::vector<std::string>& current,
                                           const std::vector<std::string>& incoming) {
  return merge(seen, current, incoming);
}

}  // namespace corvano::show
