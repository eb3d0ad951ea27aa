#pragma once
// The list prints of the show office: labels on a sheet of sticky labels
// (template 6), letters to the riders (7), the participants (4), the
// timetable (5), the officials' plan (10) and the entries in detail (11),
// with the rows and lines each is made of. Every builder reads the replayed
// state only; the show's texts reach the templates as data, never as markup.
//
//   PrintDocument doc = build_timetable_print(state, Language::German, printed);
//   RenderedPdf pdf = render_pdf(doc.template_number, doc.data);

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/officials_views.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::typeset {

// --- Labels ------------------------------------------------------------------

// {"text", "bold"}: the plain line of a label.
nlohmann::json label_line(std::string text, bool bold);

// Address labels ("addresses"), judges' labels ("judges") or prize labels
// ("prizes") of the class, laid out on the sheet with `skip` places left
// empty (at most the sheet's places less one). Throws "no labels called
// {}", "unknown class {}", the start list's failure, or the print-language
// text of a print with nothing to put on labels.
PrintDocument build_label_print(const show::ShowState& state, std::string_view kind,
                                const std::string& class_id, const show::Sheet& sheet,
                                std::uint64_t skip, Language language, std::string_view printed);

// --- Letters -------------------------------------------------------------------

// {"address", "entries", "total"}: one rider's letter; the entries in the
// order given, their rows sorted by date and published class number.
nlohmann::json rider_letter(const show::ShowState& state, const show::Person& person,
                            const std::vector<const show::Entry*>& entries, Language language);

// The letter row of one entry; adds the entry's fee to `total`. `sort_key`
// gets the published class's date, a blank and its number zero-padded to 6.
nlohmann::json letter_entry_row(const show::ShowState& state, const show::Entry& entry,
                                Language language, base::Decimal& total, std::string& sort_key);

// One letter per rider with entries that start, in name order. Never fails.
PrintDocument build_letters_print(const show::ShowState& state, std::string_view text,
                                  bool window_right, std::string_view place_date, Language language,
                                  std::string_view printed);

// The event's place, ", " and the day as a long date with its year.
std::string letters_place_date(const show::ShowState& state, std::string_view day,
                               Language language);

// --- Participants ---------------------------------------------------------------

// One text per start: the class number, with " (#n)" when numbered.
std::vector<std::string> format_participant_starts(const std::vector<views::StartRef>& starts);
// Each text with " NS" appended.
std::vector<std::string> format_each_item(std::vector<std::string> texts);
// {"horse", "classes"}: the class texts joined by " · ".
nlohmann::json participant_horse_row(std::string horse, const std::vector<std::string>& classes);

// Every rider with their horses and the classes each goes in. Never fails.
PrintDocument build_participants_print(const show::ShowState& state, Language language,
                                       std::string_view printed);

// --- Timetable -------------------------------------------------------------------

// {"time", "number", "name", "sub", "starters", "judges"} of a class row.
nlohmann::json timetable_class_line(const views::ClassRow& row, const show::ShowState& state,
                                    Language language);
// {"date", "classes"} per day, the date long with its year.
nlohmann::json timetable_days(const std::vector<views::Day>& days, const show::ShowState& state,
                              Language language);

PrintDocument build_timetable_print(const show::ShowState& state, Language language,
                                    std::string_view printed);

// --- Officials' plan -------------------------------------------------------------

// {"name", "town", "event_roles", "days"} of one person: the roles at the
// event from the event officials view, and by class date the classes the
// person works in with the role held ("12 (C)").
nlohmann::json official_plan_row(const show::ShowState& state, std::uint64_t person,
                                 std::string name, std::string town,
                                 const views::EventOfficials& event_officials, Language language);

// Every person with an assignment, by lower-cased name. Never fails.
PrintDocument build_officials_plan_print(const show::ShowState& state, Language language,
                                         std::string_view printed);

// --- Entries in detail ------------------------------------------------------------

// A JSON number by its text, a JSON string trimmed, read as a decimal; none
// for anything else or a text that is no number.
std::optional<base::Decimal> decimal_from_json_value(const nlohmann::json& value);

// "CHF " and the amount rounded half to even to 2 places, trailing zeros
// and point dropped ("CHF 12.5").
std::string money_text(const base::Decimal& amount);

// Rider by rider, horse by horse, the entries of one published class (all
// when none) with fees, what was paid and the remarks. Never fails.
PrintDocument build_entries_detail_print(const show::ShowState& state,
                                         std::optional<std::uint64_t> published, Language language,
                                         std::string_view printed);

}  // namespace corvano::typeset
