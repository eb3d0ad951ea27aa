#pragma once
// What the answers of the edits name for the page's toast, and for the
// toasts of their undo and redo: whom and where the edit touched.
//
// "touched" is an object of lists of texts, each text once: "riders",
// "horses", "classes" (class numbers) always, "teams" for an edit of a team,
// "officials" for an edit of an official's roles, and "change" (a text) where
// one command does several things the toast tells apart (an entry marked not
// starting, or hors concours). Names the user reads in their own language are
// lists of objects of the name in each ({"de", "fr", "it"}): "roles" (an
// official's roles in the classes named, with the judge's letter) and
// "definitions" (a scoring table or a programme). A show-wide edit names
// "show": an object, with the counts of "classes" and "starters" it numbered
// when it numbered any.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvano/office/road.hpp"
#include "corvano/show/state.hpp"

namespace corvano::office {

// {"classes", "horses", "riders"}: the riders and the horses of the entries
// and the numbers of the classes, each once, in the order of the entries.
// The classes are the set-up classes named (a start list's own class or
// section), else the classes whose start lists hold the entries (a section
// such as 3b), else the entries' published classes. Entries the state does
// not hold are left out.
nlohmann::json touched_entries(const show::ShowState& state,
                               const std::vector<std::uint64_t>& entries,
                               const std::vector<std::string>& classes = {});

// The namer of an entry edit: `touched_entries` of the show as the edit left
// it.
Namer naming_entries(const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes = {});

// {"classes", "horses", "riders", "teams"} of an edit of a team: the team's
// name, and the numbers of the classes named, else of every class whose
// teams hold it; no riders nor horses. A team the state does not hold is
// left out.
nlohmann::json touched_team(const show::ShowState& state, const std::string& team,
                            const std::vector<std::string>& classes = {});

Namer naming_team(const std::string& team, const std::vector<std::string>& classes = {});

// The namer of an edit of one competitor (an entry or a team) in a class.
Namer naming_competitor(const show::Competitor& competitor, const std::string& class_id);

// {"classes", "horses", "riders"} of an edit of set-up classes: their
// numbers (a class the state does not hold is left out).
nlohmann::json touched_classes(const show::ShowState& state,
                               const std::vector<std::string>& classes);

Namer naming_classes(const std::vector<std::string>& classes);

// The same of an edit of a published class (its prizes, its start lists):
// its number.
Namer naming_published(std::uint64_t published);

// {"classes", "horses", "officials", "riders"} of an edit of a person's
// roles: the person's name and the numbers of the classes.
nlohmann::json touched_official(const show::ShowState& state, std::uint64_t person,
                                const std::vector<std::string>& classes = {});

Namer naming_official(std::uint64_t person, const std::vector<std::string>& classes = {});

// `touched_official` of the assignment's person, with the assignment's role.
nlohmann::json touched_assignment(const show::ShowState& state, const show::Assignment& assignment);

// The namer of an edit of a person's role at the event (by the role's id):
// the person and, when the show holds it, that role.
Namer naming_event_role(std::uint64_t person, std::uint32_t role);

// The namer of an edit of a scoring table's or a programme's definition
// ("scoring_table" or "programme", by id): its name in each language.
Namer naming_definition(const std::string& kind, std::uint32_t id);

// The namer of a show-wide edit; `numbered` (classes, starters) when it gave
// numbers, and the "change" it names when given.
Namer naming_show(std::optional<std::pair<std::size_t, std::size_t>> numbered,
                  std::optional<std::string> change = std::nullopt);

// The classes and starters a list of changes numbers: the start lists it sets
// and the entries they hold, each once.
std::pair<std::size_t, std::size_t> numbered_by(const std::vector<show::Change>& changes);

// The namer of a list of changes (a restored version): the entries it writes
// (added, delivered, results, sheets) and the classes it sets, as
// `touched_entries` names them; only the classes when it writes no entry.
Namer naming_changes(const std::vector<show::Change>& changes);

// The ids of the classes the changes set (the classes or sections an edit
// makes or renames), each once, in the order of the changes.
std::vector<std::string> classes_set(const std::vector<show::Change>& changes);

// {"classes", "horses", "rankings", "riders"} of an edit of a combined
// ranking: the ranking's name as the show holds it (none when it holds no
// ranking of that id).
nlohmann::json touched_ranking(const show::ShowState& state, const std::string& id);

Namer naming_ranking(const std::string& id);

// The "change" an entry's flags edit names: "entry_not_starting",
// "entry_starts_again", "entry_hors_concours" or "entry_in_competition";
// none when both flags or neither are given.
std::optional<std::string> entry_flags_change(std::optional<bool> not_starting,
                                              std::optional<bool> hors_concours);

}  // namespace corvano::office
