// The calls of a send and what each means for the show: the builders per
// item, the assignment look-ups, and the run that drives the calls one after
// another and sorts their outcomes into changes, warnings and the stopping
// failure.

#include "corvano/fedapi/pending_actions.hpp"

#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {

namespace {

// Ends in a blank because run_send_actions appends the text of the error directly behind it. The
// same holds for the look-up warning below, whose placeholder takes the assignment's id.
constexpr std::string_view kEventUpdateWarning =
    "The event's officials and entry counts were not updated at Redaz Ozaruzevez. ";
constexpr std::string_view kLookupWarning =
    "Redaz Ozaruzevez's id for assignment {} was not asked; it will be next time. ";

// The second member is the query, left empty: a POST built here carries its data in the body
// alone.
FedCallPlan post(std::string_view path, nlohmann::json body) {
  return FedCallPlan{std::string(path), {}, std::move(body), FedMethod::Post};
}

// The purpose SendEventUpdate marks the update as a companion of another upload. Its failure
// becomes a warning, while the same call under show::Upload::Event, as in fed_event_actions, stops
// the run.
SendAction event_update(const show::ShowState& state, const FedCallContext& context) {
  return {SendEventUpdate{}, post(kPutVeranstaltungPath, fed_build_event_update(state, context))};
}

// A text of decimal digits, one "+" allowed first, that fits 64 bits.
std::optional<std::uint64_t> digits_value(std::string_view text) {
  // Only one sign is dropped, so "+12" gives 12, while "++12" fails in the loop at the second sign
  // and "+" alone fails the empty check that follows.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap unnoticed. With value
    // 1844674407370955161 a next digit 5 gives exactly the 64-bit maximum and passes; with digit 6
    // the bound drops to 1844674407370955160 and the text is turned down.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Accepts the id as a JSON integer or as a text of digits, so 42, "42" and "+42" all give 42. A
// negative number, a fraction, a boolean, null or a missing member gives no id.
std::optional<std::uint64_t> answer_id(const nlohmann::json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto found = answer.find("id");
  if (found == answer.end()) return std::nullopt;
  if (found->is_number_unsigned()) return found->get<std::uint64_t>();
  if (found->is_number_integer()) {
    const auto value = found->get<std::int64_t>();
    if (value >= 0) return static_cast<std::uint64_t>(value);
    return std::nullopt;
  }
  if (found->is_string()) return digits_value(found->get_ref<const std::string&>());
  return std::nullopt;
}

}  // namespace

// Here the event is the thing being sent, so the action carries an Upload purpose: success is
// recorded as a change and failure ends the run.
std::vector<SendAction> fed_event_actions(const show::ShowState& state,
                                          const FedCallContext& context) {
  std::vector<SendAction> actions;
  actions.push_back({show::Upload{show::Upload::Event{}},
                     post(kPutVeranstaltungPath, fed_build_event_update(state, context))});
  return actions;
}

std::vector<SendAction> fed_start_list_actions(const show::ShowState& state,
                                               std::uint64_t published,
                                               const FedCallContext& context,
                                               FedLanguage language) {
  std::vector<SendAction> actions;
  actions.push_back({show::Upload{show::Upload::StartLists{published}},
                     post(kPutStartlistenPath,
                          fed_build_startlists_upload(state, published, context, language))});
  // Stands after the start lists because the run stops at a failed upload: the event update then
  // goes out only once the lists were accepted.
  actions.push_back(event_update(state, context));
  return actions;
}

std::vector<SendAction> fed_withdrawal_actions(std::uint64_t published,
                                               const FedCallContext& context) {
  // The builder supplies path and query together; both are moved into the plan, which has no body.
  FedQueryCall withdrawal = fed_build_startlists_delete(published, context);
  std::vector<SendAction> actions;
  actions.push_back({show::Upload{show::Upload::StartListsWithdrawn{published}},
                     FedCallPlan{std::move(withdrawal.path), std::move(withdrawal.query),
                                 std::nullopt, FedMethod::Delete}});
  return actions;
}

std::vector<SendAction> fed_combined_actions(const show::ShowState& state,
                                             const std::string& ranking_id,
                                             const FedCallContext& context) {
  std::vector<SendAction> actions;
  actions.push_back({show::Upload{show::Upload::Combined{ranking_id}},
                     post(kPutResultatePath, fed_build_result_rows(state, ranking_id, context))});
  return actions;
}

std::vector<SendAction> fed_collect_actions(const show::ShowState& state,
                                            const std::string& class_id,
                                            const FedCallContext& context) {
  auto found = state.classes.find(class_id);
  // A class id that the show does not know counts as having no phase and takes the final results
  // path.
  const bool phase = found != state.classes.end() && found->second.phase.has_value();
  FedCallPlan results = phase
                            ? post(kPutZwischenresultatePath,
                                   fed_build_intermediate_results(state, class_id, context))
                            : post(kPutResultatePath, fed_build_results(state, class_id, context));
  std::vector<SendAction> actions;
  // Intermediate and final results are recorded under the same purpose; only the call differs.
  actions.push_back({show::Upload{show::Upload::Results{class_id}}, std::move(results)});
  actions.push_back(event_update(state, context));
  for (const auto& [id, assignment] : state.assignments) {
    // Assignments without an event or without a federation id are never asked about.
    // fed_lookup_call then leaves out those that already have an answer, so a repeated send adds
    // look-ups only for the open ones.
    if (!assignment.event || !show::is_federation_id(assignment)) continue;
    std::optional<FedCallPlan> lookup = fed_lookup_call(assignment, context.access_key);
    if (lookup) actions.push_back({SendAssignmentLookup{id}, std::move(*lookup)});
  }
  return actions;
}

std::optional<FedCallPlan> fed_lookup_call(const show::Assignment& assignment,
                                           std::string_view access_key) {
  // An assignment is asked about once: either a known fed_id or the looked_up mark ends it, the
  // latter also covering an answer that held no id.
  if (!show::is_federation_id(assignment) || assignment.fed_id || assignment.looked_up) {
    return std::nullopt;
  }
  return FedCallPlan{
      "/lookupZuweisung",
      {{"access_key", std::string(access_key)},
       {"funktion_id", assignment.role_id ? std::to_string(*assignment.role_id) : std::string()},
       {"person_id", std::to_string(assignment.person)}},
      std::nullopt,
      FedMethod::Get};
}

show::AssignmentLookedUp fed_lookup_change(std::string assignment, const nlohmann::json& answer) {
  std::optional<std::uint64_t> id = answer_id(answer);
  // Zero counts as no id. The change is still returned, so an answer such as {"id": 0} is recorded
  // as an answer without an id and differs from a failed call, which yields no change.
  if (id == 0u) id.reset();
  return show::AssignmentLookedUp{std::move(assignment), id};
}

// Runs the actions strictly in order, one call finished before the next begins. The list is taken
// by value because calls and purposes are moved out of it. The outcome can hold changes and an
// error together: what succeeded before the stopping failure is still reported.
SendOutcome run_send_actions(std::vector<SendAction> actions, const RetryConfig& retry,
                             std::string_view base, const FedTransport& transport,
                             const FedWaiter& wait) {
  SendOutcome outcome;
  for (SendAction& action : actions) {
    // Only the call is moved out here; the purpose stays in the action and decides below what the
    // result means.
    FedCall call = fed_call_new(base, std::move(action.call), retry);
    std::variant<nlohmann::json, FedError> result = fed_drive_call(call, transport, wait);
    const FedError* error = std::get_if<FedError>(&result);
    if (auto* upload = std::get_if<show::Upload>(&action.purpose)) {
      if (error != nullptr) {
        // A failed upload ends the run at once, so the later actions are not sent, while changes
        // and warnings gathered so far go back with the error.
        outcome.error = *error;
        return outcome;
      }
      outcome.changes.emplace_back(show::Uploaded{std::move(*upload)});
    } else if (std::holds_alternative<SendEventUpdate>(action.purpose)) {
      // A successful event update leaves no trace in the outcome; only its failure is told.
      if (error != nullptr) {
        outcome.warnings.push_back(std::string(kEventUpdateWarning) + fed_error_fmt(*error));
      }
    } else {
      // The remaining purpose is taken to be a look-up. A further kind of purpose needs its own
      // branch before this one, or std::get throws.
      std::string& assignment = std::get<SendAssignmentLookup>(action.purpose).assignment;
      if (error != nullptr) {
        // No change is added here, so the assignment stays unanswered and fed_collect_actions
        // picks it up again, as the warning promises.
        outcome.warnings.push_back(base::fill(kLookupWarning, assignment) + fed_error_fmt(*error));
      } else {
        outcome.changes.emplace_back(
            fed_lookup_change(std::move(assignment), std::get<nlohmann::json>(result)));
      }
    }
  }
  return outcome;
}

}  // namespace corvano::fedapi
