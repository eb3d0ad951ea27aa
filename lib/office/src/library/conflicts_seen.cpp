// The conflicts a user has acknowledged, kept in the show file (meta
// "conflicts_seen") so every computer that opens it sees the same marks.

#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store_meta.hpp"

namespace corvano::office {

// Strict on purpose of the format: one item that is no text refuses the whole list, and no partial
// list is returned.
std::vector<std::string> parse_conflicts_seen(std::string_view text) {
  nlohmann::json value = base::json::parse_json_value(text);
  if (!value.is_array()) throw base::Failure("the conflicts seen are not a list");
  std::vector<std::string> ids;
  for (const auto& item : value) {
    if (!item.is_string()) throw base::Failure("the conflicts seen hold a value that is no text");
    ids.push_back(item.get<std::string>());
  }
  return ids;
}

void mark_conflicts_seen(Office& office, std::string_view show,
                         const std::vector<std::string>& ids) {
  // Reading, merging and writing happen in one callback, so no other marking of this show can come
  // in between.
  with_open_show(office, show, [&](show::ShowStore& store) {
    std::optional<std::string> stored = show::store_meta_get(store, show::kMetaConflictsSeen);
    std::set<std::string> seen;
    if (stored) {
      // A stored list that can't be read counts as empty and is replaced by the write below, so it
      // doesn't block new marks.
      try {
        std::vector<std::string> read = parse_conflicts_seen(*stored);
        seen.insert(read.begin(), read.end());
      } catch (const base::Failure&) {
      }
    }
    seen.insert(ids.begin(), ids.end());
    std::set<std::string> current;
    for (const auto& record : store.state.conflict_records) current.insert(record.id);
    std::string text = "[";
    for (const std::string& id : seen) {
      // Drops marks whose conflict no longer exists. With "b" and "x" stored, "a" and "b" given,
      // and only "a" and "b" current, the text becomes ["a","b"].
      if (!current.contains(id)) continue;
      // The opening bracket alone has size 1, so the first id gets no comma.
      if (text.size() > 1) text += ',';
      base::json::append_json_string(text, id);
    }
    text += ']';
    show::store_meta_set(store, show::kMetaConflictsSeen, text);
  });
}

}  // namespace corvano::office
