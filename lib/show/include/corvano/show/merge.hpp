#pragma once
// Three-way merges of a start list and of a class: the version the author
// saw, the version the show holds now and the version the author made. What
// only one side changed is taken from that side; where both changed the same
// thing the incoming version wins and the clash is reported.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/model_class.hpp"
#include "corvano/show/model_entry.hpp"

namespace corvano::show {

// The elements of `second` that are not on the longest common subsequence of
// the two lists (ties in the walk pass over the element of `first`); this
// includes the elements of `second` that `first` does not hold.
std::set<std::uint64_t> merge_positions(const std::vector<std::uint64_t>& first,
                                        const std::vector<std::uint64_t>& second);
std::set<std::string> merge_positions(const std::vector<std::string>& first,
                                      const std::vector<std::string>& second);

// The merged order of a list of ids without teams: the current list with the
// author's moves and additions placed among it, the author's removals dropped,
// an element removed on the other side left out.
template <typename Id>
struct SequenceMerge {
  std::vector<Id> merged;
  std::vector<Id> writes;     // moved or added by the author, in incoming order
  std::vector<Id> conflicts;  // moved or added on both sides, in incoming order
};

// An id that a sequence names more than once counts at its first place.
SequenceMerge<std::uint64_t> merge_sequences(const std::vector<std::uint64_t>& seen,
                                             const std::vector<std::uint64_t>& current,
                                             const std::vector<std::uint64_t>& incoming);
SequenceMerge<std::string> merge_sequences(const std::vector<std::string>& seen,
                                           const std::vector<std::string>& current,
                                           const std::vector<std::string>& incoming);

struct StartListMerge {
  std::vector<Start> merged;  // in merged start order
  std::vector<std::uint64_t> order_writes;
  std::vector<std::uint64_t> number_writes;
  std::vector<std::uint64_t> order_conflicts;
  // Each entry with the start number the current list had.
  std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> number_conflicts;
};

// Merges a class's start list. `teams`: the class has teams, and its start
// order is merged per record instead of as a sequence. A list that names an
// entry more than once counts with the record that stands first in its start
// order; the merged list names each entry once. Never fails.
StartListMerge merge_start_lists(const std::vector<Start>& seen, const std::vector<Start>& current,
                                 const std::vector<Start>& incoming, bool teams);

struct ClassMerge {
  Class merged;
  std::vector<std::string> written_fields;
  // Each field both sides changed differently, with the current class's value
  // (null when the current class no longer has the field).
  std::vector<std::pair<std::string, nlohmann::json>> conflicting_fields;
  // Set when the merged object did not read back as a class and the incoming
  // class stands in, so that the caller can report it.
  std::optional<std::string> read_error;
};

// Merges a class field by field on its JSON form; `options` and `start_list`
// one level down, `teams` as a sequence. The merged class keeps the current
// class's `id` and `status`. Never fails.
ClassMerge merge_class_three_way(const Class& seen, const Class& current, const Class& incoming);

// Merges one level of three JSON objects into `out` (a copy of `current`),
// visiting the keys of `seen` and `incoming`; names are `prefix.key` below the
// top level. Values that are not objects count as empty objects.
void merge_json_three_way(const nlohmann::json& seen, const nlohmann::json& current,
                          const nlohmann::json& incoming, nlohmann::json& out,
                          const std::string& prefix, std::vector<std::string>& written,
                          std::vector<std::pair<std::string, nlohmann::json>>& conflicts);

}  // namespace corvano::show
