#pragma once
// The federation calls of one send. A send carries one item (the event, the
// start lists of a published class or their withdrawal, the results of a
// class, a combined ranking); its builder turns the item into the ordered
// calls that carry it out, each tagged with what it means for the show. The
// bodies come from uploads.hpp; every list is built from one snapshot of the
// state before the first call, and begins with its one upload.
//
//   std::vector<SendAction> actions = fed_collect_actions(state, "c1", context);
//   SendOutcome outcome = run_send_actions(std::move(actions), kSendRetry, base, transport, wait);
//   // outcome.error: the upload failed, record nothing; else record outcome.changes.
//
// After the calls: an upload that succeeded is recorded as `Uploaded`, one
// that failed stops the send; a failed event update or assignment look-up is
// a warning; an answered look-up is recorded as `AssignmentLookedUp`.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/fedapi/call_context.hpp"
#include "corvano/fedapi/requests.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/change.hpp"

namespace corvano::show {
struct ShowState;
}

namespace corvano::fedapi {

// The event update that follows an upload: a failure is only a warning.
struct SendEventUpdate {};
// The federation id of an assignment asked for: a failure is only a warning.
struct SendAssignmentLookup {
  std::string assignment;
};
// An upload purpose carries exactly the `Upload` it records.
using SendPurpose = std::variant<show::Upload, SendEventUpdate, SendAssignmentLookup>;

struct SendAction {
  SendPurpose purpose;
  FedCallPlan call;
};

// The builders, one per item; a body builder's `Failure` passes unchanged.
std::vector<SendAction> fed_event_actions(const show::ShowState& state,
                                          const FedCallContext& context);
std::vector<SendAction> fed_start_list_actions(const show::ShowState& state,
                                               std::uint64_t published,
                                               const FedCallContext& context, FedLanguage language);
std::vector<SendAction> fed_withdrawal_actions(std::uint64_t published,
                                               const FedCallContext& context);
std::vector<SendAction> fed_combined_actions(const show::ShowState& state,
                                             const std::string& ranking_id,
                                             const FedCallContext& context);
// The results (intermediate results for a phase class), the event update,
// then one look-up per due assignment in id order.
std::vector<SendAction> fed_collect_actions(const show::ShowState& state,
                                            const std::string& class_id,
                                            const FedCallContext& context);

// GET /lookupZuweisung with access_key, funktion_id (empty without role id)
// and person_id; none when the assignment has no event, a role made in the
// program, a federation id already, or was looked up.
std::optional<FedCallPlan> fed_lookup_call(const show::Assignment& assignment,
                                           std::string_view access_key);
// The change of an answered look-up; `fed_id` from the answer's "id" (a
// number or a text of digits, not 0), absent when none can be read.
show::AssignmentLookedUp fed_lookup_change(std::string assignment, const nlohmann::json& answer);

// What a run of a send's calls leaves: the changes to record, the warnings,
// and the failure of the upload that stopped it.
struct SendOutcome {
  std::vector<show::Change> changes;
  std::vector<std::string> warnings;
  std::optional<FedError> error;
};

// Drives each call in turn over the transport under the base address.
SendOutcome run_send_actions(std::vector<SendAction> actions, const RetryConfig& retry,
                             std::string_view base, const FedTransport& transport,
                             const FedWaiter& wait);

}  // namespace corvano::fedapi
