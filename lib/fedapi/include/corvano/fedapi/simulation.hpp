#pragma once
// The simulated federation server. A show that does not send through the web
// service (a practice show, or one that is only on this computer) sends its
// requests here: they are built exactly as for the federation, and answered
// inside the program. The simulation checks the access key (every request)
// and the day key (uploads and withdrawals), hands out assignment ids,
// accepts every upload, answers the loads of persons and horses through a
// data callback, and logs each request with its answer, per show, the access
// key hidden.
//
//   SimulationState state;                        // one per office
//   FedResponse answer = simulate_request(state, "Show", request, context.veltra_key,
//                                         now_millis, load_callback);
//   std::vector<Received> log = simulation_log_for(state, "Show");   // newest first
//
// The state's two locks (the log, the assignment counter) are each held only
// for a short update, never together and never while the callback runs, so
// the callback may take the office's lock of open shows.
//
// Also here: the day key and the version text of the call context, and the
// persons and horses a simulated load answers.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/fedapi/requests.hpp"

namespace corvano::show {
struct ShowState;
}

namespace corvano::fedapi {

// The simulation's base address; the simulated road of a send puts it in
// front of every path.
inline constexpr std::string_view kSimulationBase =
    "https://simulation.redaz-ozaruzevez.invalid/api/veranstaltersoftware/v2";

// The most requests kept per show, and the longest answer logged whole.
inline constexpr std::size_t kSimulationLogLimit = 200;
inline constexpr std::size_t kSimulationAnswerLimit = 20'000;

// One request as the simulation saw it, with its answer.
struct Received {
  std::uint64_t millis = 0;
  std::string method;
  std::string path;                    // after the base, without leading "/", up to "?"
  QueryPairs query;                    // decoded, the access key hidden
  std::optional<nlohmann::json> body;  // the access key hidden
  std::uint16_t status = 0;
  nlohmann::json answer;  // or {"bytes": n} for a long answer
};

// The simulation's memory, one per office, never written to disk.
struct SimulationState {
  std::mutex received_mutex;
  std::map<std::string, std::deque<Received>, std::less<>> received;  // oldest first
  std::mutex counter_mutex;
  std::uint64_t assignment_counter = 0;
};

// The data callback: a load's answer for an endpoint name, none when the
// simulation does not serve it.
using SimulatedLoad = std::function<std::optional<nlohmann::json>(std::string_view endpoint)>;

// Answers one request and logs it under the log key. Never fails: every
// problem is an answer (403 without access key or with a wrong day key, 404
// for an unknown endpoint, 501 for a load the callback does not serve).
FedResponse simulate_request(SimulationState& state, std::string_view log_key,
                             const FedRequest& request, std::string_view expected_day_key,
                             std::uint64_t now_millis, const SimulatedLoad& load);

// A copy of the show's log, newest first.
std::vector<Received> simulation_log_for(SimulationState& state, std::string_view show);

// {"answer", "body", "method", "millis", "path", "query": [[key, value]...],
// "status"}.
nlohmann::json received_json(const Received& received);

// The value of a query piece: "+" a space, "%" and two hexadecimal digits
// (the first may be a "+" sign) that byte, any other "%" kept; then read as
// UTF-8, each invalid sequence U+FFFD.
std::string simulation_query_decode(std::string_view text);

// The day key of a Swiss date: the date as DDMMYYYY, in base64, its letters
// turned by ROT13, the first 10 characters. The same date gives the same key.
std::string fed_day_key(std::uint32_t year, std::uint32_t month, std::uint32_t day);

// The highest valid version text of the two and "3.3.15" (three
// dot-separated runs of digits, each fitting 32 bits, compared number by
// number; a later candidate wins a tie), as it was written.
std::string fed_pick_version(std::optional<std::string_view> first,
                             std::optional<std::string_view> second);

// The lists a simulated load answers: "getPersonen" gives "personen",
// "getPferde" "pferde"; none for every other name.
std::optional<std::string_view> simulated_load_list(std::string_view endpoint);

// Adds a show's persons (with their contact data) or horses (the
// placeholder horse 5 left out) to the collection, keeping the objects
// already collected under the same id.
void collect_simulated_records(std::map<std::uint64_t, nlohmann::json>& collection,
                               const show::ShowState& state, std::string_view list);

// {"data": {<list>: [objects in id order]}}.
nlohmann::json simulated_load_value(std::string_view list,
                                    const std::map<std::uint64_t, nlohmann::json>& collection);

}  // namespace corvano::fedapi
