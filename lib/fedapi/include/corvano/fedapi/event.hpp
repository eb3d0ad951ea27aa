#pragma once
// The federation's event (the answer of getVeranstaltung: the event with its
// published classes, entries, teams and officials' participations, and the
// persons and horses they name) read into the changes that create a show:
//   1. EventImported with the event and everything delivered with it,
//   2. PrivateDataDelivered with the contacts and entry notes,
//   3. RolesDelivered (the master data's roles),
//   4. OfficialsDelivered (the officials given, in their order),
//   5. one AssignmentSet per kept participation.
// The caller stores them in that order as the first operations of a new
// show. Every raw record kept is redacted first, so no address, telephone,
// e-mail, birth date, remark or access key reaches the log outside the
// private-data change. The reading is pure except for the ids it asks of
// the caller's id source.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvano/fedapi/master_data.hpp"
#include "corvano/show/change.hpp"

namespace corvano::fedapi {

// Gives a new non-empty id text on each call.
using IdSource = std::function<std::string()>;

// The whole list of changes, or a `Failure`: "getVeranstaltung: no event in
// the response", "getVeranstaltung: an entry without id", "getVeranstaltung:
// entry {} without rider", or "getVeranstaltung: ... does not fit in 32
// bits" for a 32-bit field given a larger id. Nothing is returned in part.
std::vector<show::Change> fed_read_event_answer(const nlohmann::json& answer,
                                                const FedMasterData& master,
                                                const std::vector<show::Official>& officials,
                                                std::uint64_t loaded_at, const IdSource& id_source);

// The reading itself; `fed_read_event_answer` runs it.
std::vector<show::Change> fed_read_event(const nlohmann::json& answer, const FedMasterData& master,
                                         const std::vector<show::Official>& officials,
                                         std::uint64_t loaded_at, const IdSource& id_source);

// One item of "ausschreibung_pruefungen". Fails only for a 32-bit field
// given an id above 4294967295.
show::PublishedClass fed_read_published_class(const nlohmann::json& item,
                                              const FedMasterData& master);

}  // namespace corvano::fedapi

namespace corvano::fedapi {

// The federation's entry status texts that mean the entry does not start:
// "abgemeldet", "falschnennung" and "zurueckgewiesen", compared exactly.
bool is_not_starting_status(std::string_view status);

}  // namespace corvano::fedapi
