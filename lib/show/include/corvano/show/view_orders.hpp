#pragma once
// The orders in which the office's views, prints and exports list classes,
// teams, programmes, participants, persons, judges, roles, titles, marks and
// starts. Each is a less-than test for a stable sort: elements that compare
// equal keep their order, and several orders rely on that as their last
// tie-break. Texts compare by their unsigned bytes (a prefix first) unless an
// order says "collated".

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/show/startlist.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// --- Published classes and classes ------------------------------------------

// A row of the `published` view: its `date` when a JSON string (else empty),
// and its `number` read as a number when a JSON string (else the largest).
std::pair<std::string, std::uint32_t> published_row_key(const nlohmann::json& row);
bool compare_published_rows(const nlohmann::json& a, const nlohmann::json& b);

// The published classes not yet set up (rows with the texts `date` and
// `number`): date, number read as a number, number text.
template <typename Row>
bool compare_not_set_up_rows(const Row& a, const Row& b) {
  const auto key = [](const Row& row) {
    return std::tuple(std::string_view(row.date), text_number_key(row.number),
                      std::string_view(row.number));
  };
  return key(a) < key(b);
}

// The classes of the show view: date, then the place given by hand (classes
// without one after), then the leading number of the class number, then the
// number text.
bool compare_classes_by_day(const show::Class& a, const show::Class& b);

// --- Teams, programmes, roles -------------------------------------------------

// Rows of the `teams` and `programmes` views by `name` (rows without a text
// `name` first).
bool compare_by_name_key(const nlohmann::json& a, const nlohmann::json& b);

// An event role's name in a view's language: German for "de", Italian for
// "it" when not blank (else French), French otherwise.
const std::string& event_role_name(const show::RoleDef& role, std::string_view language);
bool compare_event_roles(const show::RoleDef& a, const show::RoleDef& b, std::string_view language);

// --- Participants and persons ---------------------------------------------

// Participant rows (`rider`, `class_number`, `id`): the rider text lower-cased,
// then the class number, then the id.
template <typename Row>
bool compare_entry_rows(const Row& a, const Row& b) {
  const std::string rider_a = lower_case(a.rider);
  const std::string rider_b = lower_case(b.rider);
  return std::tuple(std::string_view(rider_a), std::string_view(a.class_number), a.id) <
         std::tuple(std::string_view(rider_b), std::string_view(b.class_number), b.id);
}

// The starts of a participant row (`date`, `time`, `number`), all as texts.
template <typename Ref>
bool compare_start_refs(const Ref& a, const Ref& b) {
  return std::tuple(std::string_view(a.date), std::string_view(a.time),
                    std::string_view(a.number)) <
         std::tuple(std::string_view(b.date), std::string_view(b.time), std::string_view(b.number));
}

// Last name, then first name, as texts (neither collated nor lower-cased).
bool compare_person_names(const show::Person& a, const show::Person& b);

// The rider's name collated, then the rider's id.
bool compare_entries_by_rider(const show::Entry& a, const show::Entry& b,
                              const show::ShowState& state);

// --- Judges, assignments, marks, titles -------------------------------------

// The place of a judge's letter text in "EHCMB" (where the whole text first
// occurs); 9 when it does not occur.
std::size_t judge_letter_place(std::string_view letter);

// (letter, judge's name) pairs of the judges line, by the letter's place.
bool compare_judge_positions(const std::pair<std::string, std::string>& a,
                             const std::pair<std::string, std::string>& b);

// By the id read as a number; ids that are not numbers last.
bool compare_assignments_by_id(const show::Assignment& a, const show::Assignment& b);

// The marks of a sheet set aside, (movement key, mark): the key read as a
// number, then the key text.
bool compare_mark_keys(const std::pair<std::string, base::Decimal>& a,
                       const std::pair<std::string, base::Decimal>& b);

// The code number of a licence text in the federation's table of licence
// codes, none when the table has no such text.
using LicenceCodeLookup = std::function<std::optional<std::uint32_t>(std::string_view)>;

// The titles of a candidate official: each licence text with its words joined
// by single spaces, each distinct text once, in their order.
std::vector<std::string> candidate_titles(const std::vector<std::string>& licences);

// A title's code number; the largest value when the table does not hold it
// or gives 0.
std::uint32_t title_code_key(std::string_view title, const LicenceCodeLookup& lookup);
bool compare_titles(std::string_view a, std::string_view b, const LicenceCodeLookup& lookup);

// --- Starts -------------------------------------------------------------------

// By `order`, then `team_order` (a start without one last among equal orders).
bool compare_starts_by_order(const show::Start& a, const show::Start& b);

// Starter rows of a start list by the `order` of their entry's start in the
// class (`starts`); a row whose entry has no start there last.
bool compare_starter_rows(const show::StartListRow::Starter& a,
                          const show::StartListRow::Starter& b,
                          const std::vector<show::Start>& starts);

}  // namespace corvano::show
