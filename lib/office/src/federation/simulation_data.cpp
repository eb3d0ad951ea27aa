// The office around the simulated federation server: its one state, the
// requests a practice send makes, the persons and horses that the library's
// shows hold standing for the federation's registry, and the log the
// sending screen shows.

#include "corvano/base/failure.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/web_service.hpp"

namespace corvano::office {

fedapi::SimulationState& simulation_state(Office& office) {
  return office.extension<fedapi::SimulationState>();
}

fedapi::FedResponse call_simulation_with_now(Office& office, std::string_view show,
                                             const fedapi::FedRequest& request,
                                             std::string_view expected_day_key) {
  return fedapi::simulate_request(
      simulation_state(office), show, request, expected_day_key, office.now_millis(),
      [&office](std::string_view endpoint) { return simulated_load_answer(office, endpoint); });
}

std::optional<nlohmann::json> simulated_load_answer(Office& office, std::string_view endpoint) {
  std::optional<std::string_view> list = fedapi::simulated_load_list(endpoint);
  if (!list) return std::nullopt;
  std::vector<std::string> names;
  try {
    names = sorted_library_show_names(office);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
  std::map<std::uint64_t, nlohmann::json> collection;
  for (const std::string& name : names) {
    if (!is_show_name(name)) continue;
    // One show under the lock at a time; a show that can't be opened, or a
    // broken lock, leaves that show out.
    try {
      with_open_show(office, name, [&](show::ShowStore& store) {
        fedapi::collect_simulated_records(collection, store.state, *list);
      });
    } catch (const base::Failure&) {
    }
  }
  return fedapi::simulated_load_value(*list, collection);
}

nlohmann::json simulation_log(Office& office, std::string_view show) {
  if (std::optional<std::string> remote = sending_remote(office, show)) {
    return fetch_received_log(office, *remote);
  }
  nlohmann::json log = nlohmann::json::array();
  for (const fedapi::Received& received :
       fedapi::simulation_log_for(simulation_state(office), show)) {
    log.push_back(fedapi::received_json(received));
  }
  return log;
}

}  // namespace corvano::office
