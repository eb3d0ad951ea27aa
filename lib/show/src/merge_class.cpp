// The three-way merge of a class, field by field on its JSON form.

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/merge.hpp"
#include "corvano/show/readers.hpp"

namespace corvano::show {

namespace {

using nlohmann::json;

// Static, so that the reference object_or_empty hands out stays valid after the call.
const json& empty_object() {
  static const json empty = json::object();
  return empty;
}

const json& object_or_empty(const json& value) {
  return value.is_object() ? value : empty_object();
}

// The member `key` of an object, or none.
const json* member(const json& object, const std::string& key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool same(const json* a, const json* b) {
  // Two absent members are the same, but an absent member differs from one that holds JSON null.
  if (!a || !b) return !a && !b;
  return base::json::raw_json_equal(*a, *b);
}

bool is_top_level_nested(const std::string& key) {
  return key == "options" || key == "start_list";
}

}  // namespace

// Writes to out only what the author changed between seen and incoming, so out has to start as a
// copy of current to keep the other side's changes. With seen 1, current 2 and incoming 3, out
// gets 3, the field is listed as written and the 2 is kept as a conflict.
void merge_json_three_way(const json& seen_value, const json& current_value,
                          const json& incoming_value, json& out, const std::string& prefix,
                          std::vector<std::string>& written,
                          std::vector<std::pair<std::string, json>>& conflicts) {
  const json& seen = object_or_empty(seen_value);
  const json& current = object_or_empty(current_value);
  const json& incoming = object_or_empty(incoming_value);
  if (!out.is_object()) out = json::object();
  const bool top = prefix.empty();

  // A key found only in current is not gathered: the author neither saw nor set it, so it stays in
  // out.
  std::set<std::string> keys;
  for (const auto& [key, value] : seen.items()) keys.insert(key);
  for (const auto& [key, value] : incoming.items()) keys.insert(key);

  for (const std::string& key : keys) {
    // merge_class_three_way settles these three itself.
    if (top && (key == "id" || key == "status" || key == "teams")) continue;
    const json* s = member(seen, key);
    const json* c = member(current, key);
    const json* n = member(incoming, key);
    if (same(s, n)) continue;  // the author left it as it was
    const std::string name = top ? key : prefix + "." + key;

    // Goes one level down only: the nested call has a prefix, so deeper objects are compared and
    // replaced whole. Names become "options.x", for instance.
    if (top && is_top_level_nested(key) && s && c && n && s->is_object() && c->is_object() &&
        n->is_object()) {
      json nested = *c;
      merge_json_three_way(*s, *c, *n, nested, name, written, conflicts);
      out[key] = std::move(nested);
      continue;
    }

    written.push_back(name);
    if (!c) {
      // The null stands for the removal. A field the author newly added (no s) is no conflict.
      if (s && n) conflicts.emplace_back(name, json());  // removed here, changed by the author
    } else if (!same(c, s) && !same(c, n)) {
      conflicts.emplace_back(name, *c);
    }
    if (n) {
      out[key] = *n;
    } else {
      out.erase(key);
    }
  }
}

ClassMerge merge_class_three_way(const Class& seen, const Class& current, const Class& incoming) {
  const json s = base::json::to_value(seen);
  const json c = base::json::to_value(current);
  const json n = base::json::to_value(incoming);

  ClassMerge result;
  json out = c.is_object() ? c : json::object();
  merge_json_three_way(s, c, n, out, "", result.written_fields, result.conflicting_fields);

  // Teams are an ordered list, so they are merged by position and not replaced whole like other
  // fields.
  SequenceMerge<std::string> teams = merge_sequences(seen.teams, current.teams, incoming.teams);

  // A merged object that does not read back as a class falls back to the
  // incoming class; the reports stand all the same, and the error is kept.
  MergedClassRead read = read_merged_class(out, incoming);
  result.merged = std::move(read.merged);
  result.read_error = std::move(read.error);
  // Teams are reported as one field, and a conflict carries the whole current list.
  if (incoming.teams != seen.teams) {
    result.written_fields.emplace_back("teams");
    if (!teams.conflicts.empty()) {
      result.conflicting_fields.emplace_back("teams", json(current.teams));
    }
  }
  // Set after the read, so that merged teams and the current id and status also hold when the read
  // fell back to the incoming class.
  result.merged.teams = std::move(teams.merged);
  result.merged.id = current.id;
  result.merged.status = current.status;
  return result;
}

}  // namespace corvano::show
