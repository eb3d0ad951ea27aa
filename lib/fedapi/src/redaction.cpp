/*
 * Gives back federation records without a fixed set of members for each kind of record. Each
 * redact function passes its record and its key list to strip_json_keys, which copies the kept
 * members of a borrowed record or erases from one handed over as an rvalue. An event record is
 * stripped itself first and then item by item in two of its lists. A value that is not a JSON
 * object passes through unchanged.
 */
#include "corvano/fedapi/redaction.hpp"

#include <algorithm>
#include <utility>

namespace corvano::fedapi {
namespace {

const std::vector<std::string_view> kEntryKeys = {
    "reiter_strasse", "reiter_plz",  "telefon_privat", "telefon_mobil", "email",
    "geboren_am",     "bemerkungen", "begleit_person", "pferde",        "kommentar"};
const std::vector<std::string_view> kPersonKeys = {
    "anrede",        "strasse",        "postleitzahl", "email",     "telefon_privat",
    "telefon_mobil", "telefon_arbeit", "sprache",      "geboren_am"};
const std::vector<std::string_view> kHorseContactKeys = {
    "anrede",         "strasse",       "postleitzahl",   "email",
    "telefon_privat", "telefon_mobil", "telefon_arbeit", "sprache"};
const std::vector<std::string_view> kEventKeys = {"access_key"};
const std::vector<std::string_view> kParticipationKeys = {"nummer"};

template <class Redact>
void redact_items(nlohmann::json& record, const char* key, Redact redact) {
  // A missing member or one that is not an array is left as it is; no empty list is added.
  const auto found = record.find(key);
  if (found == record.end() || !found->is_array()) return;
  for (auto& item : *found) item = redact(item);
}

}  // namespace

nlohmann::json strip_json_keys(const nlohmann::json& value,
                               const std::vector<std::string_view>& keys) {
  if (!value.is_object()) return value;
  // Only the members kept are copied: a stripped member (an entry's horse
  // list, say) is never copied only to be dropped.
  nlohmann::json::object_t kept;
  // Only names at this level are compared; objects kept as members are copied whole. Members
  // arrive in key order, which makes the end the right hint for each insertion.
  for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      kept.emplace_hint(kept.end(), key, member);
  }
  return nlohmann::json(std::move(kept));
}

// Chosen for a record the caller gives up: the kept members stay in place instead of being copied.
nlohmann::json strip_json_keys(nlohmann::json&& value, const std::vector<std::string_view>& keys) {
  if (value.is_object()) {
    for (const std::string_view key : keys) {
      const auto found = value.find(key);
      if (found != value.end()) value.erase(found);
    }
  }
  return std::move(value);
}

nlohmann::json redact_entry_record(const nlohmann::json& record) {
  return strip_json_keys(record, kEntryKeys);
}

nlohmann::json redact_entry_record(nlohmann::json&& record) {
  return strip_json_keys(std::move(record), kEntryKeys);
}

nlohmann::json redact_official_record(const nlohmann::json& record) {
  return strip_json_keys(record, kPersonKeys);
}

nlohmann::json redact_horse_record(const nlohmann::json& record) {
  return strip_json_keys(record, kHorseContactKeys);
}

nlohmann::json redact_event_record(const nlohmann::json& record) {
  nlohmann::json copy = strip_json_keys(record, kEventKeys);
  if (!copy.is_object()) return copy;
  // The lists are changed inside the copy, so the caller's record stays whole.
  redact_items(copy, "offizielle_personen", redact_official_record);
  redact_items(copy, "beteiligungen", [](const nlohmann::json& item) {
    return strip_json_keys(item, kParticipationKeys);
  });
  return copy;
}

}  // namespace corvano::fedapi
