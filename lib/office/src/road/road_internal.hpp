#pragma once
// The editing road's steps that the conflict restoration shares: the road
// that also tells which operations it stored, and the checked append.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/driving_counts.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office {

struct StoredEdit {
  nlohmann::json answer;
  std::vector<std::string> operation_ids;  // empty when nothing was stored
};

// `with_show_mut`, answering the ids of the operations it stored as well;
// with a `namer`, as `with_show_mut_named`.
StoredEdit run_edit_road(Office& office, std::string_view show, std::string_view label,
                         const ChangeBuilder& builder, const nlohmann::json& extra,
                         const Namer& namer = {});

// Refuses a change of what a final class's ranking reads
// (`show::refuse_final_class_changes`) and a class setting that would leave
// out stored values (`show::check_counts_keep_values`); then stamps the changes, offers them
// to the state (a refusal fails with the refusal texts joined by "; ",
// puts the state back and stores nothing), appends them and checks the
// state took them; answers the stored operations' ids. The changes are
// noted (`note`) before the state is offered them. Runs inside the show's
// lock.
std::vector<std::string> store_checked(Office& office, show::ShowStore& store,
                                       std::vector<show::Change> changes,
                                       const std::string& author, const NoteChanges& note);

}  // namespace corvano::office
