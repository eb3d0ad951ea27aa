#pragma once
// An event of a Veltra export as the federation's organiser interface would
// have delivered it before the show: the three answers of the interface
// (master data, officials, event) rebuilt from the event's tables (see
// `veltra_event_tables`) in the JSON form that the federation readers read.
// The office reads them in that order and makes a show to rehearse from what
// the event reader gives:
//
//   const FedMasterData master = fed_read_master_data(delivered_master_data(tables), now);
//   const auto officials = fed_read_officials(delivered_officials(tables));
//   auto changes = fed_read_event_answer(veltra_to_delivered(tables), master, officials, ...);
//
// The builders are pure and never fail: records of unexpected kinds are
// copied as they are, and judging them is the readers' work.

#include <nlohmann/json.hpp>

namespace corvano::veltra {

// {"data": {"stammdaten": {...}}}: the eight master stores, each record
// without `updated_at` and `searchterms`, and an empty `etiketten_vorlagen`.
nlohmann::json delivered_master_data(const nlohmann::json& tables);

// {"data": {"offizielle": [...]}}: the store `offizielle`, each record
// without `updated_at` and `searchterms`.
nlohmann::json delivered_officials(const nlohmann::json& tables);

// {"data": {"veranstaltung", "personen", "pferde"}} and, when the event
// record has it, `letzte_aenderung`: the event with its published classes,
// entries and teams, the riders (each from the newest of their entries), the
// officials who take part, and the horses of the entries. Entries without a
// creation time take no part. The tables hold the event record.
nlohmann::json veltra_to_delivered(const nlohmann::json& tables);

}  // namespace corvano::veltra
