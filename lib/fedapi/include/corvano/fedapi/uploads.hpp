#pragma once
// The bodies the show office uploads to the federation, built from a show's
// state, and the value rules every body shares.
//
//   body builder                        endpoint (method)
//   fed_build_startlists_upload         POST   /putStartlisten
//   fed_build_event_update              POST   /putVeranstaltung
//   fed_build_startlists_delete         DELETE /deleteStartlisten/<id> (query, no body)
//   fed_build_intermediate_results      POST   /putZwischenresultate
//   fed_build_results                   POST   /putResultate (a class)
//   fed_build_result_rows               POST   /putResultate (a combined ranking)
//
// Every builder only reads the state and returns the JSON body (nlohmann's
// objects are sorted maps, so keys come out in byte order whatever order they
// were added in); the caller wraps it into its call with the path and method
// above. A builder that fails throws `Failure` with its English text and
// builds nothing. Every body starts from `fed_credentials_object`.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/fedapi/call_context.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {

// The endpoint paths of the uploads.
inline constexpr std::string_view kPutStartlistenPath = "/putStartlisten";
inline constexpr std::string_view kPutVeranstaltungPath = "/putVeranstaltung";
inline constexpr std::string_view kDeleteStartlistenPath = "/deleteStartlisten/";
inline constexpr std::string_view kPutZwischenresultatePath = "/putZwischenresultate";
inline constexpr std::string_view kPutResultatePath = "/putResultate";

// The language of the texts the federation prints from a start-list upload.
enum class FedLanguage : std::uint8_t { German, French, Italian };

// "de", "fr" or "it".
std::string_view fed_language_code(FedLanguage language);

// --- Value rules -------------------------------------------------------------

// {"access_key", "veltra_key", "veltra_version"} of the context, all texts.
nlohmann::json fed_credentials_object(const FedCallContext& context);

// A decimal without fraction (after trailing zeros are removed) that fits a
// signed 64-bit integer as a JSON integer; any other as the JSON float of its
// text. A decimal whose float does not give back the same value (digits lost)
// is refused: throws `Failure` "{} cannot be sent to Redaz Ozaruzevez without
// losing digits".
nlohmann::json fed_decimal_value(const base::Decimal& value);

// Digits with an optional leading "+" that fit an unsigned 64-bit integer as
// that JSON integer ("0042" gives 42); any other text as the JSON string.
nlohmann::json fed_id_value(std::string_view text);

// The decimal with exactly `places` digits after the point, further digits
// cut off, missing ones filled with zeros (63.456 with 1 gives "63.4").
std::string fed_fixed_places(const base::Decimal& value, std::uint32_t places);

// A class date followed by "T00:00:00.000Z".
std::string fed_date_text(std::string_view date);

// [{"key", "value"}...] in list order.
nlohmann::json fed_extra_fields_value(const std::vector<show::ExtraField>& fields);

// {"buchstabe", "funktion_id", "id", "person_id"} of an official of a class.
nlohmann::json fed_official_object(const show::Assignment& assignment);

// The officials of a class: its assignments with a federation role, by id.
nlohmann::json fed_class_officials(const show::ShowState& state, const std::string& class_id);

// One event participation; the optional fields only when present.
nlohmann::json fed_participation_object(const show::Assignment& assignment);

// The event's participations: assignments without class, `on_event` true,
// with a federation role, by id.
nlohmann::json fed_event_participations(const show::ShowState& state);

// The phase word of a phase kind ("dressur", "springen", ... "praesentation").
std::string_view phase_word(show::PhaseKind kind);

// --- Start-list upload -------------------------------------------------------

// The label of a key ("CD", "STUFE", "RICHTER", ...) in a language; the empty
// text for every other key.
std::string_view fed_phase_label(FedLanguage language, std::string_view key);

// The description of one raw federation horse record of an entry.
nlohmann::json fed_horse_description(const nlohmann::json& horse);

// The start-list object of one class. Throws `Failure` "unknown class {}" or
// "no published class".
nlohmann::json fed_build_startlists(const show::ShowState& state, const show::Class& cls,
                                    FedLanguage language);

// The body of the start lists of one published class: every class of it
// without phases of its own, by position and number. Throws the first
// failing class's `Failure`.
nlohmann::json fed_build_startlists_upload(const show::ShowState& state, std::uint64_t published,
                                           const FedCallContext& context, FedLanguage language);

// --- Event update and start-list withdrawal -----------------------------------

// The item of one published class: its entry, waiting-list and organiser
// place counts and the waiting list's fees.
nlohmann::json fed_event_published_item(const show::ShowState& state,
                                        const show::PublishedClass& published);

// The item of one finalised class with its officials.
nlohmann::json fed_event_class_item(const show::Class& cls, nlohmann::json officials);

// The body of the event update. Never fails.
nlohmann::json fed_build_event_update(const show::ShowState& state, const FedCallContext& context);

// A call without body: its path and its query pairs (in this order, not yet
// encoded).
struct FedQueryCall {
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;
};

// The withdrawal of a published class's start lists: "/deleteStartlisten/"
// and the id, with ("access_key", ...) and ("veltra_key", ...). Never fails.
FedQueryCall fed_build_startlists_delete(std::uint64_t published, const FedCallContext& context);

// --- Results -----------------------------------------------------------------

// The body of the results of one phase class. Throws `Failure` "unknown
// class {}", "not a phase", "the phase's class is gone", "no published
// class", the ranking's text, or "no results to send in {}" (the class's
// label) when no line would be sent.
nlohmann::json fed_build_intermediate_results(const show::ShowState& state,
                                              const std::string& class_id,
                                              const FedCallContext& context);

// Copies of the horse records; with `driving`, only those whose "einsaetze"
// is an array with at least one element.
nlohmann::json fed_horses_in_use(const std::vector<nlohmann::json>& horses, bool driving);

// The body of the results of one class. Throws `Failure` "unknown class {}",
// "no published class", the ranking's text, "entry id {}", "unknown entry
// {}", or "no results to send in {}" (the class's label) when the ranking
// has no line.
nlohmann::json fed_build_results(const show::ShowState& state, const std::string& class_id,
                                 const FedCallContext& context);

// The first category definition (by key) whose programme is the given one.
const show::CategoryDef* category_for_programme(const show::ShowState& state,
                                                std::uint32_t programme);

// The body of the results of one combined ranking. Throws `Failure` "unknown
// ranking {}", "the ranking has no class", "unknown published class", the
// combined ranking's text, "unknown entry {}" or "a team without its id".
nlohmann::json fed_build_result_rows(const show::ShowState& state, const std::string& ranking_id,
                                     const FedCallContext& context);

}  // namespace corvano::fedapi
