#pragma once
// The officials of a show as the officials screen and the officials' plan
// show them: the grid of roles in the classes of each show day, the roles at
// the event as a whole with their names in one language, and the search for
// people to add as officials. Read from the state only; none fails.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::views {

// A class as a column of the day grid.
struct ClassHead {
  std::string id;
  std::string number;
  std::string discipline;
  std::string letters;  // the judges' positions, always "EHCMB"
  bool driving = false;
  std::string category;
  std::string time;
  std::string scoring;
  bool locked = false;  // the class is final
};

// An official's role in one class ("Cell" in the answer).
struct OfficialCell {
  std::string role;
  std::optional<std::string> letter;
  bool marked = false;  // the assignment has marks that lock it (`show::judges_with_marks`)
};

struct OfficialRow {
  std::uint64_t person = 0;
  std::string name;
  std::string town;
  std::map<std::string, OfficialCell> cells;  // by class id
};

struct OfficialsDay {
  std::string date;
  std::vector<ClassHead> classes;
  std::vector<OfficialRow> rows;
};

struct RoleView {
  std::string code;
  std::string de;
  std::string fr;
  std::string it;  // the French name when the Italian one is blank
};

struct OfficialsView {
  std::vector<OfficialsDay> days;
  std::vector<RoleView> roles;
};

struct EventRoleRow {
  std::string assignment;
  std::uint64_t person = 0;
  std::string name;
  std::string town;
  std::string role;
  std::optional<std::uint32_t> role_id;
  std::string role_name;
  std::optional<std::uint32_t> days;
  bool responsible = false;
  bool readonly = false;
};

struct EventOfficials {
  std::vector<EventRoleRow> rows;
  std::vector<std::pair<std::uint32_t, std::string>> roles;  // [id, name]
};

struct TitleView {
  std::string de;
  std::string fr;
  std::string it;
};

struct Candidate {
  std::uint64_t person = 0;
  std::string name;
  std::string town;
  std::vector<TitleView> titles;  // empty for a person who is no official
};

inline constexpr std::size_t kMostCandidates = 20;

// Every day of the show view with its classes and the officials who hold a
// role in them; the roles usable in classes.
OfficialsView build_officials_view(const show::ShowState& state);

// One day's grid. `marked` holds the assignment ids whose marks lock them.
OfficialsDay build_official_rows(const show::ShowState& state, const Day& day,
                                 const std::set<std::string>& marked);

std::vector<RoleView> collect_role_views(const std::vector<show::RoleDef>& roles);

// The place of a role code in the grid's order of rows: "P" 0, "R" 1,
// "co-style" 2, "DRI" 3, "DRITdj" 4, "RW" 5, "A" 6, any other 9.
std::uint32_t kind_code_order(std::string_view code);

// The roles at the event; names in German for "de", Italian for "it" (French
// where blank), French otherwise.
EventOfficials build_event_officials(const show::ShowState& state, std::string_view language);

// The show's officials whose names, town and titles hold every word of the
// query, then its other persons whose names and town do; officials with
// titles first, then by name, at most kMostCandidates.
std::vector<Candidate> find_official_candidates(const show::ShowState& state,
                                                std::string_view query);

// The titles of an official's roles, German, French and Italian, each German
// title once, in the order of the federation's role table.
std::vector<TitleView> official_titles(const show::Official& official);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::ClassHead);
CORVANO_JSON_TYPE(corvano::views::OfficialCell);
CORVANO_JSON_TYPE(corvano::views::OfficialRow);
CORVANO_JSON_TYPE(corvano::views::OfficialsDay);
CORVANO_JSON_TYPE(corvano::views::RoleView);
CORVANO_JSON_TYPE(corvano::views::OfficialsView);
CORVANO_JSON_TYPE(corvano::views::EventRoleRow);
CORVANO_JSON_TYPE(corvano::views::EventOfficials);
CORVANO_JSON_TYPE(corvano::views::TitleView);
CORVANO_JSON_TYPE(corvano::views::Candidate);
