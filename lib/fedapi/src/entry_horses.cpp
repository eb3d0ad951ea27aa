/*
 * Turns the horse ids of one entry into a list of horse objects, each carrying the driving phases
 * handed in. Ids missing from the horse table are dropped, so the list can be shorter than the ids
 * given, or empty. A guest name on the entry switches every horse found from its delivered record
 * to a form built around that name.
 */
#include "corvano/fedapi/entry_horses.hpp"

#include <string>
#include <utility>

#include "corvano/fedapi/values.hpp"
#include "corvano/show/placeholder_horse.hpp"

namespace corvano::fedapi {
namespace {

// The order counts: the result follows it, and the entry reader takes the first element as the
// entry's main horse.
constexpr const char* kHorseKeys[] = {"pferd_id",  "pferd2_id", "pferd3_id",
                                      "pferd4_id", "pferd5_id", "pferd6_id"};

nlohmann::json guest_form(const std::string& name, const std::vector<nlohmann::json>& phases) {
  nlohmann::json horse = nlohmann::json::object();
  horse["pferdename"] = name;
  horse["gastpferd"] = true;
  for (const char* key :
       {"pferd_signalement", "pferd_besitzer", "pferd_mitbesitzer", "pferd_zuechter",
        "pony_groessenkategorie", "vater_name", "mutter_name", "vater_der_mutter_name"})
    horse[key] = "";
  horse["hat_pony_startbewilligung"] = false;
  // The looked-up id is not kept; the entry reader recognises a guest horse by this placeholder
  // id.
  horse["pferd_id"] = show::kPlaceholderHorse;
  horse["einsaetze"] = phases;
  return horse;
}

nlohmann::json delivered_form(std::uint64_t id, const nlohmann::json& record,
                              const std::vector<nlohmann::json>& phases) {
  nlohmann::json horse = nlohmann::json::object();
  if (record.is_object()) {
    for (const auto& [from, to] : kDeliveredHorseKeys) {
      const auto found = record.find(from);
      if (found != record.end()) horse[to] = *found;
    }
  }
  // Set after the copy, so the id the horse was found under wins over anything copied from the
  // record.
  horse["pferd_id"] = id;
  horse["einsaetze"] = phases;
  return horse;
}

}  // namespace

nlohmann::json fed_pseudo_horse() {
  return {
      {"besitzer", "PseudoReiter, Bern 22"},
      {"beziehungen", nlohmann::json::array({{{"code", "EIG"}, {"person_id", 5}}})},
      {"geaendert_am", "2017-01-03T19:09:50+01:00"},
      {"geboren_am", "2001-01-01"},
      {"hat_pony_startbewilligung", false},
      {"id", 5},
      {"mutter_name", nullptr},
      {"name", "PSEUDOPFERD"},
      {"pony", false},
      {"pony_groessenkategorie", nullptr},
      {"signalement_label", "Z,schF,16,LETT"},
      {"ueln", "756012000000005"},
      {"vater_der_mutter_name", nullptr},
      {"vater_name", nullptr},
      {"zuchtnummer", nullptr},
  };
}

std::vector<nlohmann::json> fed_read_entry_horses(const nlohmann::json& entry,
                                                  const HorseTable& horses,
                                                  const std::vector<nlohmann::json>& phases) {
  const std::string guest = value_text(member(entry, "gastpferd_name"));
  std::vector<nlohmann::json> list;
  for (const char* key : kHorseKeys) {
    const nlohmann::json& value = member(entry, key);
    const auto id = id_from_value(value);
    // A numeric 0 reads as id 0 but is not set, so it means "no horse" here and is not looked up.
    if (!id || !is_set(value)) continue;
    const auto found = horses.find(*id);
    if (found == horses.end()) continue;
    list.push_back(guest.empty() ? delivered_form(*id, found->second, phases)
                                 : guest_form(guest, phases));
  }
  return list;
}

}  // namespace corvano::fedapi
