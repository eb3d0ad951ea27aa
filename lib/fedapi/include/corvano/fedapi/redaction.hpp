#pragma once
// Copies of the federation's raw records without their private data. Raw
// records go into the operation log, which other devices share and show
// archives carry; before a copy is kept, addresses, telephone numbers,
// e-mail, language, birth dates, remarks, the companion and the event's
// access key are taken out (the readers keep the private values apart, in
// the show's private records). Only keys of the top-level object go, except
// where the event's redaction names a nested array; a value that is not an
// object passes unchanged. The input is never changed.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace corvano::fedapi {

// A copy of the value without the listed keys of its top-level object (keys
// matched byte for byte).
nlohmann::json strip_json_keys(const nlohmann::json& value,
                               const std::vector<std::string_view>& keys);
// The same of a value the caller gives up: its members are kept, not copied.
nlohmann::json strip_json_keys(nlohmann::json&& value, const std::vector<std::string_view>& keys);

// Without the rider's address, telephones, e-mail, birth date, remarks,
// companion, horse list and comment.
nlohmann::json redact_entry_record(const nlohmann::json& record);
nlohmann::json redact_entry_record(nlohmann::json&& record);

// Without salutation, address, e-mail, telephones, language and birth date.
nlohmann::json redact_official_record(const nlohmann::json& record);

// Without the access key; each item of "offizielle_personen" redacted as an
// official, each item of "beteiligungen" without its "nummer".
nlohmann::json redact_event_record(const nlohmann::json& record);

// A horse record without the contact keys of a person (its own birth date,
// which gives the horse's age, stays).
nlohmann::json redact_horse_record(const nlohmann::json& record);

}  // namespace corvano::fedapi
