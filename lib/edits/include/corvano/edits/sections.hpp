#pragma once
// Sections: a published class run as several classes, each with its own start
// list and ranked apart.
//
//   sections::Plan plan = edits::plan_sections(state, published);      // the view `sections`
//   nlohmann::json shown = base::json::to_value(plan);                 // every key, null for none
//   SectionNumbers proposal = edits::propose_sections(plan, rule, 2);  // `suggest_sections`
//   Changes changes = edits::apply_section_plan(state, published, proposal, 2, ids, &seen);
//
// A plan lists the classes of the published class in class order (its
// `sections`), every rider with each of their horse lines (one line per start
// in one of those classes) and why the class may not be divided. A division
// gives, per plan rider, the section index of each of its horse lines; it is
// what `propose_sections` answers and what `apply_section_plan` takes.
// Everything here reads the state only and throws `Failure` with the page's
// English texts.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/edits/start_order.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

namespace sections {

// One horse line: one start in one of the sections.
struct Horse {
  std::uint64_t entry = 0;
  std::string horse;
  std::optional<std::string> pony;  // trimmed and upper-cased
  std::optional<std::int64_t> level;
  std::string comment;
  std::string remarks;
  bool not_starting = false;
  std::optional<std::uint32_t> start_number;
  std::uint64_t section = 0;  // index into the plan's `sections`
};

struct Rider {
  std::uint64_t person = 0;
  std::string name;
  std::string town;
  std::string club;
  std::vector<Horse> horses;  // never empty
};

// Why the class may not be divided: "teams", "phases", "final" or "results",
// with the number of the blocking class for the last two.
struct Lock {
  std::string why;
  std::optional<std::string> class_number;
};

// The most sections a class can be split into (one letter each).
inline constexpr std::uint64_t kMostSections = 26;

struct Plan {
  std::uint64_t published = 0;
  std::string number;
  std::vector<std::string> sections;  // class ids in class order
  std::vector<Rider> riders;          // in order of their first start
  std::optional<Lock> locked;
};

}  // namespace sections

// Per rider, the section of each of its horse lines.
using SectionNumbers = std::vector<std::vector<std::uint64_t>>;

// The classes set up from the published class in class order: a shorter
// number first, numbers of equal length by bytes, equal numbers by id.
std::vector<const show::Class*> classes_of_published(const show::ShowState& state,
                                                     std::uint64_t published);

// The text as a plan shows it: empty for the marker of removed characters
// ("[<digits> Zeichen entfernt]", blanks around it allowed), else unchanged.
std::string visible_note_text(std::string_view text);

// The plan of the published class's present division.
sections::Plan plan_sections(const show::ShowState& state, std::uint64_t published);

// --- Proposals ------------------------------------------------------------------

enum class SectionRule { Balanced, Club, Town, Comment, Level, Pony };

// The rule a text names exactly ("balanced", "club", "town", "comment",
// "level", "pony"); fails with "no rule called {}".
SectionRule section_rule_of(std::string_view text);

// A division of the plan's horse lines into `parts` sections by the rule (for
// `Pony`, one section per group of categories, in the groups' order). Fails
// with "{} sections?" for a count outside 1 to 26.
SectionNumbers propose_sections(const sections::Plan& plan, SectionRule rule, std::uint64_t parts,
                                const std::vector<std::string>& pony_groups = {});

// --- Applying a division ----------------------------------------------------------

// A rider whose start number did not travel into its section, because
// another row there brought the same one: `to` is the number it came in
// with, none when the section's numbers are not given.
struct SectionNumberChange {
  std::uint64_t entry = 0;
  std::string class_id;  // the section's
  std::string number;    // the section's class number
  std::uint32_t from = 0;
  std::optional<std::uint32_t> to;
};

// `apply_sections`: one class per section with the start list of its horse
// lines; the classes of the published class that are no longer sections go,
// with their assignments. `seen` is the plan's entry ids as the page showed
// them, per rider (the shape of a division): when given, a plan whose riders
// or horse lines have changed since is refused. Re-applying the stored
// division gives no change. Start numbers travel with their entries; where
// two rows of one section bring one number, the row of the section's own
// class keeps it, else the one of the class first in class order, and the
// other comes in as a row moved between sections does
// (`show::travelling_start_number`); `renumbered`, when given, receives those
// riders in the sections' order.
Changes apply_section_plan(const show::ShowState& state, std::uint64_t published,
                           const SectionNumbers& division, std::uint64_t parts,
                           const AssignmentIdMaker& new_assignment_id,
                           const SectionNumbers* seen = nullptr,
                           std::vector<SectionNumberChange>* renumbered = nullptr);

// Appends an `AssignmentRemoved` for every assignment of the class, in
// ascending id order.
void remove_class_assignments(Changes& changes, const show::ShowState& state,
                              const std::string& class_id);

// --- Section arithmetic -------------------------------------------------------------

// The `sections` argument: an array of arrays of non-negative integers.
// Fails with "a rider's horses' sections" or "a section is a number".
SectionNumbers read_section_numbers(const nlohmann::json& sections);

// The per-rider entry ids of the plan, in the shape of a division.
SectionNumbers plan_entry_ids(const sections::Plan& plan);

// For each group key in order: the section where the middle of its horses
// falls in the cumulated count of T horses cut into P parts (at most P − 1).
std::vector<std::pair<std::optional<std::int64_t>, std::uint64_t>> level_section_indices(
    const std::vector<std::optional<std::int64_t>>& keys,
    const std::vector<sections::Rider>& riders, std::uint64_t parts, std::uint64_t total);

// Per rider, its chosen section once per horse (absent stays absent), up to
// the shorter of the two lists.
std::vector<std::vector<std::optional<std::uint64_t>>> sections_per_horse(
    const std::vector<sections::Rider>& riders,
    const std::vector<std::optional<std::uint64_t>>& chosen);

// Per index i of [first, last): the number and the text each followed by the
// letter of code 97 + i (modulo 256).
std::vector<std::pair<std::string, std::string>> section_letters(std::uint64_t first,
                                                                 std::uint64_t last,
                                                                 std::string_view number,
                                                                 std::string_view text);

// Every text trimmed and upper-cased.
std::vector<std::vector<std::string>> normalised_groups(
    const std::vector<std::vector<std::string>>& groups);

}  // namespace corvano::edits

CORVANO_JSON_TYPE(corvano::edits::sections::Horse);
CORVANO_JSON_TYPE(corvano::edits::sections::Rider);
CORVANO_JSON_TYPE(corvano::edits::sections::Lock);
CORVANO_JSON_TYPE(corvano::edits::sections::Plan);
