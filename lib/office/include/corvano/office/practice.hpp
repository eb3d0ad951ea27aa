#pragma once
// Practice shows: shows built exactly as an event taken over from the
// federation is built (the interface's three answers read by the federation
// readers into the first operations of a new show), under an author that
// begins with "training: " so that the library marks them and their sending
// goes to the simulated interface.
//
// `create_practice_show` takes the sample built into the program (a
// fictional three-day event, lib/office/data/practice_sample.json, made by
// scripts/make_practice_sample.py), moves it so that it starts on today's
// Swiss date and titles it in the user's language.
//
//   std::string name = create_practice_show(office, "de");   // "ÜBUNG"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corvano::office {

class Office;

inline constexpr std::string_view kPracticeAuthor = "training: Corvano' practice event";

// The built-in sample: one JSON object of the answers "getStammdaten",
// "getOffizielle" and "getVeranstaltung".
std::string_view practice_sample_text();

struct FederationAnswers {
  nlohmann::json master_data;  // getStammdaten
  nlohmann::json officials;    // getOffizielle
  nlohmann::json event;        // getVeranstaltung
};

// The day number (days since 1970-01-01) of the date in the first ten bytes
// of a text: three parts split at "-", each a signed decimal integer. Throws
// `Failure` "{} is not a date (YYYY-MM-DD)" with the text read.
std::int64_t date_day_number(std::string_view text);

// Moves a date text by a number of days, in place, keeping what follows the
// date (a time of day). A value that is no text, or a text shorter than ten
// bytes, is left as it is. Throws as `date_day_number`.
void shift_date_field(nlohmann::json& value, std::int64_t days);

// The sample's three answers moved to start on `today` ("YYYY-MM-DD") and
// titled in the language ("de", "it", anything else French). Throws
// `Failure` "practice event: ..." or a date's text.
FederationAnswers build_training_show(std::string_view today, std::string_view language);

// Reads the three answers and makes a new show of them under the author;
// answers its name. The readers' texts and those of the new show's creation
// are the failures.
std::string create_show_from_federation_answers(Office& office, std::string_view author,
                                                const nlohmann::json& master_data,
                                                const nlohmann::json& officials,
                                                const nlohmann::json& event);

// The same with the new show's base name and the event id that new record ids
// begin with given by the caller.
std::string create_show_from_federation_answers(Office& office, std::string_view author,
                                                const FederationAnswers& answers,
                                                std::string_view base, std::uint64_t event_id);

// The practice show of today's Swiss date; answers its name. Throws
// "today's date" when that date can't be made.
std::string create_practice_show(Office& office, std::string_view language);

}  // namespace corvano::office
