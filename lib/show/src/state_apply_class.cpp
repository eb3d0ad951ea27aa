// Applying the changes that set up, merge, remove, finalise and reopen
// classes, and those that edit what a class refers to.

#include <map>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/merge.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

std::string field_key(const std::string& class_id, const std::string& field) {
  return "c/" + class_id + "/" + field;
}

// The operation that wrote the latest of these fields of the class.
std::optional<std::string> latest_field_writer(const ShowState& state, const std::string& class_id,
                                               const std::vector<std::string>& names) {
  const LastWriter* latest = nullptr;
  for (const std::string& name : names) {
    auto writer = state.last_writers.find(field_key(class_id, name));
    if (writer != state.last_writers.end() && (!latest || writer->second.stamp >= latest->stamp)) {
      latest = &writer->second;
    }
  }
  if (!latest) return std::nullopt;
  return latest->operation;
}

// The fields of the held class that the incoming class, standing in for a
// merged class that did not read back, does not keep, each with the held
// value (null where only the incoming class has the field), in key order.
std::vector<std::pair<std::string, nlohmann::json>> fields_not_kept(const Class& held,
                                                                    const Class& incoming) {
  const nlohmann::json c = base::json::to_value(held);
  const nlohmann::json n = base::json::to_value(incoming);
  std::map<std::string, nlohmann::json> lost;
  for (const auto& [key, value] : c.items()) {
    auto brought = n.find(key);
    if (brought == n.end() || *brought != value) lost.emplace(key, value);
  }
  for (const auto& [key, value] : n.items()) {
    if (!c.contains(key)) lost.emplace(key, nullptr);
  }
  for (const char* merged_apart : {"id", "status", "teams"}) lost.erase(merged_apart);
  return {lost.begin(), lost.end()};
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, ClassSet& change) {
  Class& incoming = *change.class_;
  // Counts outside what a class may have (more than 12 obstacles, no cones
  // round, nobody placed) come only from files and pages made before they were checked
  // where they come in; they are held bounded.
  bound_class_counts(incoming.options);
  if (change.seen) bound_class_counts((*change.seen)->options);
  const std::string& id = incoming.id;
  auto held = state.classes.find(id);
  // A final class's settings that its ranking reads stay as it was
  // finalised.
  const auto keeps_final = [&](const Class& incoming_class) -> Refusal {
    if (held == state.classes.end() || !ranking_held(state, held->second) ||
        !class_ranked_settings_differ(held->second, incoming_class)) {
      return std::nullopt;
    }
    return keep_final_class(state, operation, &held->second, std::nullopt);
  };
  if (!change.seen) {
    if (Refusal refusal = keeps_final(incoming)) return refusal;
    if (held == state.classes.end()) {
      state.classes.emplace(id, std::move(incoming));
    } else {
      // Without what the author saw, a ClassSet never moves the status.
      const ClassStatus status = held->second.status;
      held->second = std::move(incoming);
      held->second.status = status;
    }
    return std::nullopt;
  }
  if (held == state.classes.end()) {
    record_conflict(state, operation, id, ConflictKind::ClassTakenAway,
                    base::fill("class {} was taken away on another device", incoming.number),
                    last_writer_operation(state, "x/" + id), {}, nullptr);
    return base::fill("class {} was taken away", incoming.number);
  }

  ClassMerge merge = merge_class_three_way(*change.seen, held->second, incoming);
  if (Refusal refusal = keeps_final(merge.merged)) return refusal;
  if (!merge.conflicting_fields.empty()) {
    std::vector<std::string> names;
    nlohmann::json detail = nlohmann::json::object();
    for (const auto& [name, value] : merge.conflicting_fields) {
      names.push_back(name);
      detail[name] = value;
    }
    record_conflict(
        state, operation, id, ConflictKind::ClassFields,
        base::fill("class {}: {} changed on two devices", incoming.number, join_texts(names)),
        latest_field_writer(state, id, names), names, std::move(detail));
  }
  if (merge.read_error) {
    // The incoming class stands in for the merge: what the show held and the
    // change does not bring is the other version, which the conflict can put
    // back.
    std::vector<std::string> names;
    nlohmann::json detail = nlohmann::json::object();
    for (auto& [name, value] : fields_not_kept(held->second, incoming)) {
      names.push_back(name);
      detail[name] = std::move(value);
    }
    record_conflict(state, operation, id, ConflictKind::ClassFields,
                    base::fill("class {}: the merged class could not be read back ({}); the "
                               "version of this change was kept",
                               incoming.number, *merge.read_error),
                    latest_field_writer(state, id, names), names, std::move(detail));
  }
  for (const std::string& name : merge.written_fields) {
    set_last_writer(state, field_key(id, name), operation);
  }
  held->second = std::move(merge.merged);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, ClassRemoved& change) {
  const std::string& id = change.class_id;
  if (Refusal refusal = refuse_if_final(state, id)) {
    record_final_refused(state, operation, id);
    return refusal;
  }
  // A removal the class's finalisation did not see stays out: the class
  // stays as it was finalised.
  if (const auto cls = state.classes.find(id);
      cls != state.classes.end() && ranking_held(state, cls->second)) {
    return keep_final_class(state, operation, &cls->second, std::nullopt);
  }
  // Results kept for entries the show no longer holds do not hold the class
  // (`class_has_results`): they stay, under its id, for an undo that brings
  // the entry or the class back. Marks still to complete hold it.
  if (class_has_results(state, id) || class_has_marks(state, id)) {
    return base::fill("class {} has results", class_label(state.classes, id));
  }
  // A rider that another device put on the list, and that starts nowhere
  // else in the published class once the class is gone, starts where a late
  // entry of it starts: an entry entered on another device while this one
  // divided, split or joined the class, which the division did not know.
  std::optional<std::uint64_t> published;
  if (const auto cls = state.classes.find(id); cls != state.classes.end()) {
    published = cls->second.published;
    state.removed_class_numbers.insert_or_assign(id, cls->second.number);
  }
  std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> entries;
  if (const auto rows = state.start_lists.find(id); rows != state.start_lists.end()) {
    for (const Start& row : rows->second) {
      const auto writer = state.last_writers.find(piece_key('o', id, row.entry));
      if (writer != state.last_writers.end() &&
          writer->second.stamp.device != operation.stamp.device) {
        entries.emplace_back(row.entry, row.start_number);
      }
    }
  }
  state.classes.erase(id);
  state.start_lists.erase(id);
  set_last_writer(state, "x/" + id, operation);
  if (published) {
    for (const auto& [entry, came_with] : entries) {
      start_unstarted_entry(state, operation, *published, entry, came_with);
    }
  }
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ClassFinalised& change) {
  auto held = state.classes.find(change.class_id);
  if (held == state.classes.end()) return base::fill("unknown class {}", change.class_id);
  held->second.status = ClassStatus::Final;
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ClassReopened& change) {
  auto held = state.classes.find(change.class_id);
  if (held == state.classes.end()) return base::fill("unknown class {}", change.class_id);
  held->second.status = ClassStatus::Running;
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, PublishedClassEdited& change) {
  auto held = state.published_classes.find(change.published);
  if (held == state.published_classes.end()) {
    return base::fill("no published class {}", change.published);
  }
  if (change.category_text) held->second.category_text = std::move(*change.category_text);
  if (change.levels) held->second.levels = std::move(*change.levels);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, PrizesSet& change) {
  if (change.prizes) {
    state.prizes.insert_or_assign(change.published, std::move(*change.prizes));
  } else {
    state.prizes.erase(change.published);
  }
  return std::nullopt;
}

// A definition a final class is ranked by stays as the class was finalised
// with: the change is refused whole and recorded, naming the class and the
// definition.
template <typename Definition>
Refusal keep_final_definition(ShowState& state, const Operation& operation,
                              const Definition& definition) {
  const Class* cls = final_class_changed_by(state, definition);
  if (!cls) return std::nullopt;
  record_final_kept(state, operation, *cls, definition);
  return kept_refusal(state, *cls);
}

Refusal apply_change(ShowState& state, const Operation& operation, ProgrammeSet& change) {
  if (Refusal refusal = keep_final_definition(state, operation, change.programme)) return refusal;
  state.programmes.insert_or_assign(change.programme.id, std::move(change.programme));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, ScoringTableSet& change) {
  if (Refusal refusal = keep_final_definition(state, operation, change.table)) return refusal;
  state.scoring_tables.insert_or_assign(change.table.id, std::move(change.table));
  return std::nullopt;
}

}  // namespace corvano::show::detail

namespace corvano::show {

const LastWriter* class_setting_writer(const ShowState& state, const std::string& class_id,
                                       std::string_view path) {
  auto it = state.last_writers.find(detail::field_key(class_id, std::string(path)));
  return it == state.last_writers.end() ? nullptr : &it->second;
}

}  // namespace corvano::show
