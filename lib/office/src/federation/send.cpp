// The send command: one item of a show to the federation, on one of two
// roads.
//
// Design notes:
//  1. The road is chosen by `sending_remote`: an online show (linked to the
//     web service in use, not a practice show) is sent by the web service as
//     a job; every other show to the simulated server.
//  2. Simulated road: the call context first, then the arguments, then the
//     calls are built under the show's lock from one snapshot of the state;
//     the lock is released before the first call and taken again only to
//     record. Nothing is recorded when the upload fails.
//  3. Online road: sync, count what is still unpushed, refuse unless the
//     show is in step (the job would send an older show), start the job and
//     wait for it, sync again. The lock is never held while the web service
//     works.
//  4. One send per show at a time (`SendsRunning`): a second concurrent send
//     of the same show answers "busy" instead of uploading and recording
//     the same item twice.
//  5. No error text or warning leaves with an access key in it: every
//     secret the office knows is masked as "•••".

#include <mutex>
#include <set>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/pending_actions.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/sync.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/show/store_meta.hpp"

namespace corvano::office {

namespace {

fedapi::FedLanguage send_language(const nlohmann::json& args) {
  const nlohmann::json& language = argument_value(args, "language");
  if (language == "fr") return fedapi::FedLanguage::French;
  if (language == "it") return fedapi::FedLanguage::Italian;
  return fedapi::FedLanguage::German;
}

struct SendsRunning {
  std::mutex mutex;
  std::set<std::string, std::less<>> shows;
};

// Holds a show's place among the running sends for the guard's life.
class SendTurn {
 public:
  SendTurn(Office& office, std::string_view show) : running_(office.extension<SendsRunning>()) {
    std::lock_guard<std::mutex> hold(running_.mutex);
    if (!running_.shows.emplace(show).second) throw base::Failure("busy");
    show_ = show;
  }
  ~SendTurn() {
    std::lock_guard<std::mutex> hold(running_.mutex);
    running_.shows.erase(show_);
  }
  SendTurn(const SendTurn&) = delete;
  SendTurn& operator=(const SendTurn&) = delete;

 private:
  SendsRunning& running_;
  std::string show_;
};

// Makes the stored key of the show's event known to the office, so that a
// text the web service or the federation sends back never shows it.
void remember_event_key(Office& office, std::string_view show) {
  try {
    if (std::optional<std::uint64_t> event = show_event_id(office, show)) {
      event_key_lookup(office, *event);
    }
  } catch (const base::Failure&) {
  }
}

std::string masked(Office& office, std::string text) {
  return mask_secret_texts(std::move(text), office.known_secrets());
}

// Refuses the send of a class's results while `results_send_refusal` has a
// reason.
void refuse_unsendable_results(const show::ShowState& state, const std::string& class_id) {
  if (auto refusal = results_send_refusal(state, class_id)) {
    throw base::Failure(std::move(*refusal));
  }
}

// Refuses, before anything goes, an item that could not be built: a class's
// results that cannot be ranked, a combined ranking one of whose classes
// cannot be ranked (in the words of its view and print).
void refuse_unsendable_item(const show::ShowState& state, const nlohmann::json& args) {
  const nlohmann::json& what = argument_value(args, "what");
  if (what == "results") refuse_unsendable_results(state, string_argument(args, "class"));
  if (what == "combined") (void)show::combined_ranking(state, string_argument(args, "id"));
}

nlohmann::json send_simulated(Office& office, std::string_view show, const nlohmann::json& args) {
  const fedapi::FedCallContext context =
      is_training_show(office, show) ? federation_call_context(office, practice_access_key(office))
                                     : event_access_key(office, show);
  const std::string what = string_argument(args, "what");

  std::vector<fedapi::SendAction> actions =
      with_show(office, show, [&](const show::ShowStore& store) {
        return send_item_actions(store.state, what, args, context);
      });

  fedapi::SendOutcome outcome = fedapi::run_send_actions(
      std::move(actions), fedapi::kSendRetry, fedapi::kSimulationBase,
      [&](const fedapi::FedRequest& request) {
        return call_simulation_with_now(office, show, request, context.veltra_key);
      },
      // The simulated server never asks to wait: the next attempt goes at once.
      [](std::chrono::nanoseconds) {});
  if (outcome.error) throw base::Failure(fedapi::fed_error_fmt(*outcome.error));
  record_send_changes(office, show, std::move(outcome.changes));
  return nlohmann::json{{"sent", what}, {"server", "simulation"}, {"warnings", outcome.warnings}};
}

nlohmann::json send_online(Office& office, std::string_view show, const std::string& remote,
                           const nlohmann::json& args) {
  with_show(office, show,
            [&](const show::ShowStore& store) { refuse_unsendable_item(store.state, args); });
  const Note note = sync_show(office, show);
  std::int64_t unpushed = 0;
  with_open_show(office, show,
                 [&](show::ShowStore& store) { unpushed = show::store_count_unsynced(store); });
  if (note.status.empty()) {
    // A synchronisation of the show is still running and had no note yet.
    throw base::Failure("busy");
  }
  if (note.status != "synced" || unpushed != 0) {
    const std::string code = note.status == "synced" ? "not_synced" : note.status;
    throw base::Failure(send_error_message(code, note.error.value_or("")));
  }
  nlohmann::json through;
  with_open_show(office, show, [&](show::ShowStore& store) {
    std::vector<show::Operation> operations = show::store_all_operations(store);
    const show::Operation* newest = nullptr;
    for (const show::Operation& operation : operations) {
      if (newest == nullptr || newest->stamp < operation.stamp) newest = &operation;
    }
    if (newest != nullptr) through = newest->id;
  });
  const nlohmann::json body{
      {"class", argument_value(args, "class")},
      {"id", argument_value(args, "id")},
      {"language", argument_value(args, "language")},
      {"published", argument_value(args, "published")},
      {"through", through},
      {"what", argument_value(args, "what")},
  };
  WebReply reply = wait_for_job(office, "/api/shows/" + path_segment(remote) + "/send", body);
  if (!reply.ok()) throw base::Failure(send_error_message(reply_code(reply), reply_error(reply)));
  try {
    sync_show(office, show);
  } catch (const base::Failure&) {
    // The job is done; what it added arrives with the next synchronisation.
  }
  return reply.body;
}

}  // namespace

std::optional<std::string> results_send_refusal(const show::ShowState& state,
                                                const std::string& class_id) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) return std::nullopt;
  // The results builders rank the class: one that cannot be ranked (an
  // overall while a phase with results does not count) is refused with the
  // class and its phase named. A final class goes without a question, as
  // final: its lines must be complete, as its finalisation asks. The running
  // results of a class that is not final go as they stand once the user
  // agrees.
  if (show::effective_class_status(state, found->second) == show::ClassStatus::Final) {
    return show::class_final_refusal(state, found->second);
  }
  return show::class_ranking_refusal(state, found->second);
}

nlohmann::json send_check(Office& office, std::string_view show, const nlohmann::json& args) {
  with_show(office, show,
            [&](const show::ShowStore& store) { refuse_unsendable_item(store.state, args); });
  return nullptr;
}

std::vector<fedapi::SendAction> send_item_actions(const show::ShowState& state,
                                                  const std::string& what,
                                                  const nlohmann::json& args,
                                                  const fedapi::FedCallContext& context) {
  if (what == "event") return fedapi::fed_event_actions(state, context);
  if (what == "start_lists") {
    return fedapi::fed_start_list_actions(state, required_unsigned(args, "published"), context,
                                          send_language(args));
  }
  if (what == "withdraw_start_lists") {
    return fedapi::fed_withdrawal_actions(required_unsigned(args, "published"), context);
  }
  if (what == "results") {
    const std::string class_id = string_argument(args, "class");
    refuse_unsendable_results(state, class_id);
    return fedapi::fed_collect_actions(state, class_id, context);
  }
  if (what == "combined") {
    return fedapi::fed_combined_actions(state, string_argument(args, "id"), context);
  }
  base::fail("nothing to send called {}", what);
}

nlohmann::json send_to_federation(Office& office, std::string_view show,
                                  const nlohmann::json& args) {
  try {
    SendTurn turn(office, show);
    std::optional<std::string> remote = sending_remote(office, show);
    nlohmann::json answer =
        remote ? send_online(office, show, *remote, args) : send_simulated(office, show, args);
    if (remote) remember_event_key(office, show);
    if (answer.is_object() && answer.contains("warnings") && answer["warnings"].is_array()) {
      for (nlohmann::json& warning : answer["warnings"]) {
        if (warning.is_string()) warning = masked(office, warning.get<std::string>());
      }
    }
    return answer;
  } catch (const base::Failure& failure) {
    remember_event_key(office, show);
    throw base::Failure(masked(office, failure.message()));
  }
}

void record_send_changes(Office& office, std::string_view show, std::vector<show::Change> changes) {
  if (changes.empty()) return;
  with_open_show(office, show, [&](show::ShowStore& store) {
    std::vector<show::Operation> operations =
        make_operations(office, std::move(changes), current_author(office), store.state.last_stamp);
    show::store_record(store, operations);
  });
}

}  // namespace corvano::office
