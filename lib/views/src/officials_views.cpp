// The officials views. The day grid walks the show's assignments in id order
// and gives each person with a role in one of the day's classes a row; rows
// go by their best role, then by name. Event roles are the assignments
// without a class. Candidates are the show's officials and persons matching
// every word of a query.

#include "corvano/views/officials_views.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "corvano/base/json_record.hpp"
#include "corvano/base/search_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/master_data.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/roles.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::views {

using show::ShowState;

namespace {

// One more than any position kind_code_order can take from its seven codes (0 to 6), with room to
// spare, so a role it does not list sorts behind all that it does. It is also where best_role
// starts.
constexpr std::uint32_t kOtherRole = 9;
// The greatest 32-bit value, so that a title without an order of its own goes last in the
// ascending sort of official_titles.
constexpr std::uint32_t kNoOrder = UINT32_MAX;

// The words of a text (split at white space) joined by single blanks.
std::string join_words(std::string_view text) {
  std::string out;
  // A blank is only noted here and written when the next visible character arrives. Trailing white
  // space is thus dropped, and the check for an empty result drops the leading one: "  a \t b "
  // becomes "a b".
  bool blank = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t begin = pos;
    // The call moves pos past the character it reads, so begin and pos enclose its bytes and they
    // are copied below as they stand.
    const char32_t cp = base::decode_utf8(text, pos);
    if (u_isUWhiteSpace(static_cast<UChar32>(cp))) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.append(text.substr(begin, pos - begin));
  }
  return out;
}

// The official's own name at `index` of a translated list when not blank,
// else the role table's, else the German title.
std::string translated_title(const std::vector<std::string>& own, std::size_t index,
                             std::optional<std::string_view> table, const std::string& german) {
  // The translated lists run parallel to the German one but may be shorter, hence the range check
  // before the access. A blank entry counts as no translation.
  if (index < own.size() && !show::is_blank(own[index])) return own[index];
  if (table && !show::is_blank(*table)) return std::string(*table);
  return german;
}

// Only the text goes through search_form, so the words must already be in that form. A word may
// match anywhere inside the text, not just at a word's start, and an empty list of words matches
// every text.
bool matches_every_word(const std::string& text, const std::vector<std::string>& words) {
  const std::string lowered = base::search_form(text);
  return std::ranges::all_of(words, [&lowered](const std::string& word) {
    return lowered.find(word) != std::string::npos;
  });
}

// The row gives everything but the driving flag, which needs the class itself. A row whose class
// is not in the state counts as not driving; the check for end() must stay in front, since it
// guards the access to the class.
ClassHead class_head(const ShowState& state, const ClassRow& row) {
  const auto cls = state.classes.find(row.id);
  return ClassHead{row.id,
                   row.number,
                   row.discipline,
                   "EHCMB",
                   cls != state.classes.end() && show::class_is_driving(state, cls->second),
                   row.category,
                   row.time,
                   row.scoring,
                   row.status == "final"};
}

// The smallest order over the person's cells, so a lower number is a better role: cells with "A"
// (6) and "R" (1) give 1. A row without cells, or with unlisted codes only, gives kOtherRole.
std::uint32_t best_role(const OfficialRow& row) {
  std::uint32_t best = kOtherRole;
  for (const auto& [class_id, cell] : row.cells) best = std::min(best, kind_code_order(cell.role));
  return best;
}

// When the assignment holds a role id, that id alone decides and the code is not compared; without
// an id the code does. Roles held in classes are passed over even if they would match. If no event
// role fits, the assignment's bare code serves as the name.
std::string event_role_name_of(const ShowState& state, const show::Assignment& assignment,
                               std::string_view language) {
  for (const show::RoleDef& role : state.roles) {
    if (role.in_class) continue;
    const bool same =
        assignment.role_id ? role.id == *assignment.role_id : role.code == assignment.role;
    if (same) return show::event_role_name(role, language);
  }
  return assignment.role;
}

}  // namespace

// The place in the list is the rank used for sorting, so "P" gives 0, "co-style" 2 and "A" 6.
// Reordering the list reorders the rows of the day grid. The comparison is exact, upper and lower
// case included. The list must stay shorter than ten codes, or the tenth would share its number
// with kOtherRole.
std::uint32_t kind_code_order(std::string_view code) {
  static constexpr std::array<std::string_view, 7> kOrder{"P",      "R",  "co-style", "DRI",
                                                          "DRITdj", "RW", "A"};
  const auto found = std::ranges::find(kOrder, code);
  return found == kOrder.end() ? kOtherRole : static_cast<std::uint32_t>(found - kOrder.begin());
}

// Keeps the order of the given roles. A blank Italian name is replaced by the French one, not by
// the German.
std::vector<RoleView> collect_role_views(const std::vector<show::RoleDef>& roles) {
  std::vector<RoleView> views;
  views.reserve(roles.size());
  for (const show::RoleDef& role : roles) {
    views.push_back(RoleView{role.code, role.name_de, role.name_fr,
                             show::is_blank(role.name_it) ? role.name_fr : role.name_it});
  }
  return views;
}

// Goes through the assignments once and fills one row per person, with a cell for each class of
// the day the person serves in. The set marked holds assignment ids, not persons, so the flag
// belongs to the single cell.
OfficialsDay build_official_rows(const ShowState& state, const Day& day,
                                 const std::set<std::string>& marked) {
  OfficialsDay out;
  out.date = day.date;
  std::set<std::string> day_classes;
  for (const ClassRow& row : day.classes) {
    out.classes.push_back(class_head(state, row));
    day_classes.insert(row.id);
  }
  // Holds positions in out.rows rather than pointers, because the vector may move its rows as it
  // grows. The positions hold good only until the sort at the end.
  std::map<std::uint64_t, std::size_t> row_of_person;
  for (const auto& [id, assignment] : state.assignments) {
    // Assignments without a class are event roles and are left to build_event_officials.
    if (!assignment.class_id || !day_classes.contains(*assignment.class_id)) continue;
    // The position offered is that of the row about to be added. If the person is new, the row
    // must be pushed right away so that the position comes true; if not, try_emplace leaves the
    // old position alone.
    auto [place, added] = row_of_person.try_emplace(assignment.person, out.rows.size());
    if (added) {
      auto [name, town] = find_person_and_official(state, assignment.person);
      out.rows.push_back(OfficialRow{assignment.person, std::move(name), std::move(town), {}});
    }
    // A person with two assignments in the same class has one cell there, and the assignment met
    // later replaces the earlier one.
    out.rows[place->second].cells.insert_or_assign(
        *assignment.class_id,
        OfficialCell{assignment.role, assignment.letter, marked.contains(assignment.id)});
  }
  // Sorting has to wait until all cells are filled, since best_role reads them. Rows equal in role
  // and name keep the order in which the persons were first met.
  std::ranges::stable_sort(out.rows, [](const OfficialRow& a, const OfficialRow& b) {
    const std::uint32_t best_a = best_role(a);
    const std::uint32_t best_b = best_role(b);
    if (best_a != best_b) return best_a < best_b;
    return a.name < b.name;
  });
  return out;
}

OfficialsView build_officials_view(const ShowState& state) {
  OfficialsView view;
  // Collected once from the whole show and shared by all days.
  const std::set<std::string> marked = show::judges_with_marks(state);
  for (const Day& day : build_show_view(state, "").days) {
    view.days.push_back(build_official_rows(state, day, marked));
  }
  view.roles = collect_role_views(show::class_roles(state));
  return view;
}

// Gives one row per assignment, so a person with two event roles appears twice, unlike in the day
// grid. The role names depend on the language, and so does the order of both lists.
EventOfficials build_event_officials(const ShowState& state, std::string_view language) {
  EventOfficials out;
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id) continue;
    auto [name, town] = find_person_and_official(state, assignment.person);
    out.rows.push_back(EventRoleRow{
        assignment.id, assignment.person, std::move(name), std::move(town), assignment.role,
        assignment.role_id, event_role_name_of(state, assignment, language), assignment.days,
        assignment.responsible.value_or(false), assignment.readonly.value_or(false)});
  }
  std::ranges::stable_sort(out.rows, [](const EventRoleRow& a, const EventRoleRow& b) {
    return std::tie(a.role_name, a.name) < std::tie(b.role_name, b.name);
  });
  for (const show::RoleDef& role : state.roles) {
    if (!role.in_class) out.roles.emplace_back(role.id, show::event_role_name(role, language));
  }
  // Sorts by the role's name, the second part of the pair; roles of the same name keep the state's
  // order.
  std::ranges::stable_sort(out.roles, {}, &std::pair<std::uint32_t, std::string>::second);
  return out;
}

// Turns the official's German role titles into titles in three languages, without duplicates and
// in the role table's order. The index i also picks the translations, so it must count skipped
// duplicates too.
std::vector<TitleView> official_titles(const show::Official& official) {
  struct Ordered {
    std::uint32_t order;
    TitleView title;
  };
  std::vector<Ordered> titles;
  for (std::size_t i = 0; i < official.roles.size(); ++i) {
    std::string german = join_words(official.roles[i]);
    // Compared after join_words, so titles that differ only in their white space count as one. The
    // first one stays, with the translations at its own index.
    const bool seen = std::ranges::any_of(
        titles, [&german](const Ordered& title) { return title.title.de == german; });
    if (seen) continue;
    const std::optional<fedapi::RoleTitle> row = fedapi::role_by_german_title(german);
    // An order of 0 is treated like a missing one. Titles with the orders 0, 5 and 2 therefore
    // come out as 2, 5, 0.
    const std::uint32_t order = row && row->order && *row->order != 0 ? *row->order : kNoOrder;
    std::string fr = translated_title(official.roles_fr, i,
                                      row ? std::optional(row->title_fr) : std::nullopt, german);
    std::string it = translated_title(official.roles_it, i,
                                      row ? std::optional(row->title_it) : std::nullopt, german);
    // The German title may be moved only now, since both translations above fall back to it.
    titles.push_back(Ordered{order, TitleView{std::move(german), std::move(fr), std::move(it)}});
  }
  std::ranges::stable_sort(titles, {}, &Ordered::order);
  std::vector<TitleView> out;
  out.reserve(titles.size());
  for (Ordered& title : titles) out.push_back(std::move(title.title));
  return out;
}

std::vector<Candidate> find_official_candidates(const ShowState& state, std::string_view query) {
  const std::vector<std::string> words = fedapi::search_query_words(query);
  std::vector<Candidate> found;
  for (const auto& [person, official] : state.officials) {
    std::vector<TitleView> titles = official_titles(official);
    // The searched text holds name, town and the titles in all three languages, so a query may mix
    // them, such as a town with a French title.
    std::string text = official.first_name + " " + official.last_name + " " + official.town;
    for (const TitleView& title : titles) text += " " + title.de + " " + title.fr + " " + title.it;
    if (!matches_every_word(text, words)) continue;
    found.push_back(Candidate{person, official.first_name + " " + official.last_name, official.town,
                              std::move(titles)});
  }
  for (const auto& [id, person] : state.persons) {
    // A person who is also an official was already tried above, with more text to match, and must
    // not be listed twice.
    if (state.officials.contains(id)) continue;
    if (!matches_every_word(person.first_name + " " + person.last_name + " " + person.town,
                            words)) {
      continue;
    }
    found.push_back(Candidate{id, person.first_name + " " + person.last_name, person.town, {}});
  }
  std::ranges::stable_sort(found, [](const Candidate& a, const Candidate& b) {
    // Candidates with titles come before those without. An official who has no titles is therefore
    // sorted among the plain persons.
    if (a.titles.empty() != b.titles.empty()) return !a.titles.empty();
    return a.name < b.name;
  });
  // Cut only after sorting, so that the limit drops the last candidates in the order and not those
  // met last.
  if (found.size() > kMostCandidates) found.resize(kMostCandidates);
  return found;
}

}  // namespace corvano::views

using namespace corvano::views;
using namespace corvano::base::json;

// The quoted names are the keys of the JSON object and need not follow the members' names. The
// record is static, so it is built on the first call and reused.
CORVANO_JSON_DEFINE(corvano::views::ClassHead) {
  static const Record<ClassHead> form(
      "struct ClassHead",
      {field("id", &ClassHead::id), field("number", &ClassHead::number),
       field("discipline", &ClassHead::discipline), field("letters", &ClassHead::letters),
       field("driving", &ClassHead::driving), field("category", &ClassHead::category),
       field("time", &ClassHead::time), field("scoring", &ClassHead::scoring),
       field("locked", &ClassHead::locked)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OfficialCell) {
  static const Record<OfficialCell> form(
      "struct Cell", {field("role", &OfficialCell::role), field("letter", &OfficialCell::letter),
                      field("marked", &OfficialCell::marked)});
  return form;
}

// The keys of cells are class ids, which match the id of a ClassHead in the same day.
CORVANO_JSON_DEFINE(corvano::views::OfficialRow) {
  static const Record<OfficialRow> form(
      "struct OfficialRow",
      {field("person", &OfficialRow::person), field("name", &OfficialRow::name),
       field("town", &OfficialRow::town), field("cells", &OfficialRow::cells)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OfficialsDay) {
  static const Record<OfficialsDay> form(
      "struct OfficialsDay",
      {field("date", &OfficialsDay::date), field("classes", &OfficialsDay::classes),
       field("rows", &OfficialsDay::rows)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::RoleView) {
  static const Record<RoleView> form("struct RoleView",
                                     {field("code", &RoleView::code), field("de", &RoleView::de),
                                      field("fr", &RoleView::fr), field("it", &RoleView::it)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OfficialsView) {
  static const Record<OfficialsView> form(
      "struct OfficialsView",
      {field("days", &OfficialsView::days), field("roles", &OfficialsView::roles)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::EventRoleRow) {
  static const Record<EventRoleRow> form(
      "struct EventRoleRow",
      {field("assignment", &EventRoleRow::assignment), field("person", &EventRoleRow::person),
       field("name", &EventRoleRow::name), field("town", &EventRoleRow::town),
       field("role", &EventRoleRow::role), field("role_id", &EventRoleRow::role_id),
       field("role_name", &EventRoleRow::role_name), field("days", &EventRoleRow::days),
       field("responsible", &EventRoleRow::responsible),
       field("readonly", &EventRoleRow::readonly)});
  return form;
}

// Here roles are pairs of id and name in one language, not the RoleView of the day grid.
CORVANO_JSON_DEFINE(corvano::views::EventOfficials) {
  static const Record<EventOfficials> form(
      "struct EventOfficials",
      {field("rows", &EventOfficials::rows), field("roles", &EventOfficials::roles)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::TitleView) {
  static const Record<TitleView> form(
      "struct TitleView",
      {field("de", &TitleView::de), field("fr", &TitleView::fr), field("it", &TitleView::it)});
  return form;
}

// A candidate taken from the show's persons has an empty list of titles.
CORVANO_JSON_DEFINE(corvano::views::Candidate) {
  static const Record<Candidate> form(
      "struct Candidate", {field("person", &Candidate::person), field("name", &Candidate::name),
                           field("town", &Candidate::town), field("titles", &Candidate::titles)});
  return form;
}
