#pragma once
// Small texts that several prints show the same way: numbers of classes in
// a title, decimals, discipline names, a rider's name parts, a horse's
// sub-lines and a rider's youth mark. Pure; none
// fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// A class as the title of a print names it: its number, for a phase
// followed by a blank and the phase's name ("10 Dressage"), so that the
// prints of a class's phases and of the class itself never share a title,
// and so never a file.
std::string class_number_for_title(const show::Class& cls, Language language);

// The word, a blank, and the classes found as `class_number_for_title`
// names them, in the order of the ids, joined by ", " (ids naming no class
// left out).
std::string title_with_class_numbers(const show::ShowState& state, std::string_view word,
                                     const std::vector<std::string>& class_ids, Language language);

// The decimal without trailing zeros ("12.5", "3", "0"); empty when absent.
std::string format_score_value(const std::optional<base::Decimal>& value);
// The same, "0" when absent (winning points).
std::string format_decimal_or_zero(const std::optional<base::Decimal>& value);

// "Dressage" / "Dressur", "Terrain" / "Gelände", ... of a phase kind.
std::string discipline_name(show::PhaseKind kind, Language language);

struct RiderNameParts {
  std::string name;
  std::string town;
  std::string club;
};
// The rider named on the entry, else the show's person, else the rider id
// as the name with empty town and club.
RiderNameParts rider_name_parts(const show::ShowState& state, const show::Entry& entry);

// A reason name as printed: the four German reason words, the name of a
// line out by its values (`show::kOverTimeLimitReason`) and of a line not
// started in a final phase (`show::kNotStartedReason`), any ASCII case, in
// the language (`views::reason_words`), any other name unchanged.
std::string reason_text_for_print(std::string_view name, Language language);
// The printed name of the show's reason with that id; empty without an id,
// for an unknown id or an empty name.
std::string reason_text_by_id(const show::ShowState& state, std::optional<std::uint32_t> reason,
                              Language language);
// The printed word of a line that is out (`show::entry_out_reason`): its
// reason's name as printed, empty when the show names no reason.
std::string out_reason_text(const show::OutReason& reason, Language language);

// The column heading of a jumping result field: "Temps" / "Zeit" for a
// "zeit..." field, else "Pén." / "Strafp." ("Points" / "Punkte" in a table
// scored in points, whose field holds points, as the results screen names
// it); with several rounds followed by a blank and the round mark ("B" /
// "St" and the digit for a jump-off, the digit alone in a two-phase table,
// else "P" / "U" and the digit): one short line over its column.
std::string result_field_heading(std::string_view field, bool several_rounds, bool two_phase,
                                 bool points, Language language);

// The horse's sub-lines: owner (and co-owner), signalement and pony size on
// the first line; with pedigree a second line of sire, dam, dam's sire and
// breeder (each from the entry's record, else from the record of its first
// horse, else the breeder of the show's horse). Lines joined by a line feed;
// empty when nothing is known.
std::string print_horse_lines(const show::Entry& entry, const show::Horse* horse, bool pedigree,
                              Language language);

// The name with " (J)" or " (Y)" when the entry's rider is a person of the
// show whose youth category, trimmed, is exactly that letter.
std::string name_with_category_mark(const show::ShowState& state, const show::Entry& entry,
                                    std::string_view name);

// The text of a JSON record's key: a string, trimmed, when not empty.
std::optional<std::string> record_text(const nlohmann::json& record, std::string_view key);

}  // namespace corvano::typeset
