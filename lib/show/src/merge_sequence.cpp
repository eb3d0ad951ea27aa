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

template <typename Id>
std::set<Id> positions(const std::vector<Id>& first, const std::vector<Id>& second) {
  const SequenceMembers<Id> in_first(first);
  const SequenceMembers<Id> in_second(second);
  std::vector<const Id*> f;
  std::vector<const Id*> g;
  for (const Id& x : first) {
    if (in_second.contains(x)) f.push_back(&x);
  }
  for (const Id& x : second) {
    if (in_first.contains(x)) g.push_back(&x);
  }
  // lengths[i * width + j]: the longest common subsequence of f[i..] and g[j..].
  const std::size_t width = g.size() + 1;
  std::vector<std::uint32_t> lengths((f.size() + 1) * width, 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lengths[i * width + j]; };
  for (std::size_t i = f.size(); i-- > 0;) {
    for (std::size_t j = g.size(); j-- > 0;) {
      at(i, j) = *f[i] == *g[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::vector<Id> on_both;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < f.size() && j < g.size()) {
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
  const SequenceMembers<Id> common(std::move(on_both));
  std::set<Id> out;
  for (const Id& x : second) {
    if (!common.contains(x)) out.insert(x);
  }
  return out;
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
  const std::set<Id> moved_in = positions(s, n);
  const std::set<Id> moved_here = positions(s, k);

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
