#pragma once
// A show's tie to the federation and its sending. The event's access key
// lives in the token store ("access_key:<event id>"), never in the show
// file. Where a show sends to: an online show (linked to the web service in
// use, not a practice show) through the web service's send job; every other
// show to the simulated federation server inside the program, whose log the
// sending screen shows.
//
//   nlohmann::json connection = run_connection(office, "Bern 2026");
//   nlohmann::json answer = send_to_federation(office, "Bern 2026",
//                                              {{"what", "results"}, {"class", "c1"}});
//
// One send of a show runs at a time ("busy" for a second one), so the same
// upload is never recorded twice. The access key never reaches an error
// text or a warning: wherever the federation's text quotes it, it is
// written as "•••".

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/fedapi/call_context.hpp"
#include "corvano/fedapi/pending_actions.hpp"
#include "corvano/fedapi/requests.hpp"
#include "corvano/fedapi/simulation.hpp"
#include "corvano/show/change.hpp"

namespace corvano::show {
struct ShowState;
}

namespace corvano::office {

class Office;

// The access key of every training show unless the settings name another
// (`practice_access_key`). It only ever goes to the simulated server
// (training shows never send anywhere else) and is never stored in the
// token store.
inline constexpr std::string_view kPracticeAccessKey = "probekey";
std::string practice_access_key(const Office& office);

// The first operation's author begins with "training: ".
bool is_training_show(Office& office, std::string_view show);

// The show's event id; "the show has no event from Redaz Ozaruzevez".
std::uint64_t federation_event_id(Office& office, std::string_view show);

// The call context of a command: the key, today's day key (Swiss date of the
// office's clock; "today's date" when none can be made) and the version text.
fedapi::FedCallContext federation_call_context(Office& office, std::string access_key);
// The call context with the stored key of the show's event; "enter the
// event's access key first (given by Redaz Ozaruzevez)" without one.
fedapi::FedCallContext event_access_key(Office& office, std::string_view show);

// {"has_key", "key_end", "online", "rehearsal", "server", "training"}.
nlohmann::json run_connection(Office& office, std::string_view show);
// Sets (a text with something left after trimming) or deletes (anything
// else) the stored key of the show's event.
void set_event_access_key(Office& office, std::string_view show, const nlohmann::json& value);

// The office's simulated server.
fedapi::SimulationState& simulation_state(Office& office);
// One request to the simulated server, logged under the show, at the
// office's time, with the library's persons and horses as its loads.
fedapi::FedResponse call_simulation_with_now(Office& office, std::string_view show,
                                             const fedapi::FedRequest& request,
                                             std::string_view expected_day_key);
// The answer of a simulated getPersonen or getPferde from the library's
// shows (the first show by name wins for an id); none for other endpoints
// or when the library can't be listed. Opens the shows it reads.
std::optional<nlohmann::json> simulated_load_answer(Office& office, std::string_view endpoint);
// The show's simulation log, newest first, as JSON; for an online show the
// web service's record of what it relayed.
nlohmann::json simulation_log(Office& office, std::string_view show);

// The body of `send`: {"sent", "server": "simulation", "warnings"} on the
// simulated road, the job's result on the online road.
nlohmann::json send_to_federation(Office& office, std::string_view show,
                                  const nlohmann::json& args);
// Why the results of the class are not sent: `show::class_ranking_refusal`,
// the refusal the print and the finalisation give too, and for a final class
// `show::class_final_refusal` (its lines complete, as its finalisation
// asks); none when they may go or the show holds no such class. Every road
// of the send refuses by it, and so does `send_check`.
std::optional<std::string> results_send_refusal(const show::ShowState& state,
                                                const std::string& class_id);
// The body of `send_check`: the send's refusal of the same arguments, told
// before the page asks anything of the user (as the failure); null when the
// send may go. Only the results of a class are checked; nothing is sent.
nlohmann::json send_check(Office& office, std::string_view show, const nlohmann::json& args);
// The calls of the send item `what`, built from the state, its other
// arguments read from `args` ("published", "class" or "id"; "language" "fr"
// French, "it" Italian, anything else German); fails with "missing argument
// {}", "nothing to send called {}" or the builder's text. The web service's
// send job builds the same calls from the arguments the online road passes.
std::vector<fedapi::SendAction> send_item_actions(const show::ShowState& state,
                                                  const std::string& what,
                                                  const nlohmann::json& args,
                                                  const fedapi::FedCallContext& context);
// Stamps and stores what a send recorded (no undo step: a send cannot be
// taken back).
void record_send_changes(Office& office, std::string_view show, std::vector<show::Change> changes);

}  // namespace corvano::office
