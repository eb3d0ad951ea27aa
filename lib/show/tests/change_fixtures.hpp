/*
 * Pairs model records with the exact JSON text each must be written as, so tests can build
 * expectations from shared pieces. The builder functions set a few fields and leave the rest at
 * their defaults, which the text constants spell out as false, null or empty. A builder and its
 * text therefore have to change together.
 */
#pragma once
// Small records for the JSON and comparison tests, with their compact texts.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/change.hpp"

namespace corvano::show::fixtures {

// Unwraps without a check, so pass only plain decimal literals. Trailing zeros are kept: "7.50" is
// written as "7.50" again.
inline Decimal dec(std::string_view text) {
  return base::parse_decimal_plain(text).value();
}

inline Event event() {
  Event e;
  e.id = 1;
  e.number = "E1";
  e.title = {"Springen"};
  e.place = "Bern";
  e.from = "2024-05-01";
  e.to = "2024-05-02";
  return e;
}
inline const std::string kEventText =
    R"({"id":1,"number":"E1","title":["Springen"],"place":"Bern","from":"2024-05-01",)"
    R"("to":"2024-05-02","fixed_start_numbers":false,"start_numbers_assigned":false,)"
    R"("organiser":"","postcode":"","disciplines":[],"fed_last_change":null})";

// Options with every optional field absent: eleven keys.
inline const std::string kOptionsText =
    R"({"medal_jump_offs":false,"placed_count":null,"totals_per_judge":false,"team_3_2":false,)"
    R"("not_covered":[],"team_only":false,"youth_final":false,"team_count_all":false,)"
    R"("rank_points":false,"ideal_time_penalties":false,"max_time_penalties":false})";

// The options stay at their defaults, so kClassText can splice in kOptionsText as it is. That
// constant must stay defined above kClassText, which is joined from it at start-up.
inline Class cls() {
  Class c;
  c.id = "c1";
  c.published = 100;
  c.number = "1";
  c.name = "Springen";
  c.date = "2024-05-01";
  return c;
}
// No logo, empty sponsor, no phase, no phases: sixteen keys.
inline const std::string kClassText =
    R"({"id":"c1","published":100,"number":"1","name":"Springen","date":"2024-05-01",)"
    R"("scoring_table":null,"programme":null,"options":)" +
    kOptionsText +
    R"(,"status":"Planned","extra_fields":null,"position":null,"time_text":"",)"
    R"("scoring_text":null,"start_numbers_assigned":false,"teams":[],)"
    R"("start_list":{"layout":"Plain","line_after":null}})";

inline Entry entry() {
  Entry e;
  e.id = 7;
  e.published = 100;
  e.rider = 5;
  return e;
}
// Without comment and raw record: 21 keys, ending with rider_changed.
inline const std::string kEntryHead =
    R"({"id":7,"published":100,"rider":5,"horse":null,"guest_horse":null,"status":"Entered",)"
    R"("hors_concours":false,"team":null,"programme":null,"horses_on_entry":[],"stage":null,)"
    R"("rider_on_entry":null,"waiting_list":false,"fee_paid":null,"organiser_place":false,)"
    R"("fed_status":"","entered_by":null,"other_horses":[],)"
    R"("winning_points":{"rider":null,"horse":null,"pair":null},"fed_changed_at":null,)"
    R"("rider_changed":false)";
// The head is left unclosed so that a test can also append the comment and the raw record before
// the brace.
inline const std::string kEntryText = kEntryHead + "}";

inline Contact contact() {
  Contact c;
  c.person = 5;
  c.salutation = "Frau";
  c.street = "Weg 1";
  c.postcode = "3600";
  c.country = "SUI";
  c.email = "anna@example.ch";
  c.phone_private = "031";
  c.phone_mobile = "079";
  c.language = "de";
  return c;
}
// Ends in a comma: the user still has to add birth_date, as null or a date, and the closing brace.
inline const std::string kContactHead =
    R"({"person":5,"salutation":"Frau","street":"Weg 1","postcode":"3600","country":"SUI",)"
    R"("email":"anna@example.ch","phone_private":"031","phone_mobile":"079","language":"de",)";

inline SheetPlace rider_place(std::uint64_t entry, std::string judge) {
  return SheetPlace{SheetPlace::Rider{entry, std::move(judge)}};
}
inline SheetPlace aside(std::uint32_t slot) {
  return SheetPlace{SheetPlace::Aside{slot}};
}

// A text cut short and with single bytes replaced, at about `places`
// evenly spread places: the broken texts a reader must refuse or read as its
// exact road does.
inline void add_cut_and_changed(const std::string& text, std::size_t places,
                                std::initializer_list<char> replacements,
                                std::vector<std::string>& out) {
  // For 100 bytes and 30 places the step is 3 and 34 places are visited. The lower bound of 1
  // prevents an endless loop when the text is shorter than `places`, which itself must not be 0.
  const std::size_t step = std::max<std::size_t>(1, text.size() / places);
  for (std::size_t at = 0; at < text.size(); at += step) {
    out.push_back(text.substr(0, at));
    for (char replacement : replacements) {
      std::string changed = text;
      // A replacement equal to the byte already there leaves the text intact, so not every text
      // put out is broken.
      changed[at] = replacement;
      out.push_back(std::move(changed));
    }
  }
}

}  // namespace corvano::show::fixtures
