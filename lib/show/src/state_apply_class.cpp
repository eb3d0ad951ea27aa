// Applying the changes that set up, merge, remove, finalise and reopen
// classes, and those that edit what a class refers to.

#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/merge.hpp"
#include "state_apply.hpp"

namespace corvano::show::detail {

namespace {

std::string field_key(const std::string& class_id, const std::string& field) {
  return "c/" + class_id + "/" + field;
}

}  // namespace

Refusal apply_change(ShowState& state, const Operation& operation, ClassSet& change) {
  Class& incoming = *change.class_;
  const std::string& id = incoming.id;
  auto held = state.classes.find(id);
  if (!change.seen) {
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
  if (!merge.conflicting_fields.empty()) {
    std::vector<std::string> names;
    nlohmann::json detail = nlohmann::json::object();
    const LastWriter* latest = nullptr;
    for (const auto& [name, value] : merge.conflicting_fields) {
      names.push_back(name);
      detail[name] = value;
      auto writer = state.last_writers.find(field_key(id, name));
      if (writer != state.last_writers.end() &&
          (!latest || writer->second.stamp >= latest->stamp)) {
        latest = &writer->second;
      }
    }
    std::optional<std::string> other;
    if (latest) other = latest->operation;
    record_conflict(
        state, operation, id, ConflictKind::ClassFields,
        base::fill("class {}: {} changed on two devices", incoming.number, join_texts(names)),
        std::move(other), names, std::move(detail));
  }
  for (const std::string& name : merge.written_fields) {
    set_last_writer(state, field_key(id, name), operation);
  }
  held->second = std::move(merge.merged);
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation& operation, ClassRemoved& change) {
  const std::string& id = change.class_id;
  if (Refusal refusal = refuse_if_final(state, id)) return refusal;
  if (names_class(state.results, id) || names_class(state.sheets, id) ||
      names_class(state.team_results, id) || names_class(state.team_sheets, id)) {
    return base::fill("class {} has results", class_label(state.classes, id));
  }
  state.classes.erase(id);
  state.start_lists.erase(id);
  set_last_writer(state, "x/" + id, operation);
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

Refusal apply_change(ShowState& state, const Operation&, ProgrammeSet& change) {
  state.programmes.insert_or_assign(change.programme.id, std::move(change.programme));
  return std::nullopt;
}

Refusal apply_change(ShowState& state, const Operation&, ScoringTableSet& change) {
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
