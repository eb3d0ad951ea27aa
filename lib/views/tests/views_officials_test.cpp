// The officials views: the day grid (rows by best role then name, cells per
// class, marks), the roles usable in classes, the event roles in three
// languages, and the search for candidates with their titles.

#include <gtest/gtest.h>

#include "corvano/views/officials_views.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace views_officials_test {
namespace {

using testing::column;
using testing::expect_keys;
using testing::RowsShow;
using testing::value_of;
using Column = std::vector<nlohmann::json>;

show::Assignment assignment(std::string id, std::optional<std::string> class_id,
                            std::uint64_t person, std::string role,
                            std::optional<std::string> letter = std::nullopt) {
  show::Assignment out;
  out.id = std::move(id);
  out.class_id = std::move(class_id);
  out.person = person;
  out.role = std::move(role);
  out.letter = std::move(letter);
  return out;
}

void person(RowsShow& show, std::uint64_t id, std::string first, std::string last,
            std::string town) {
  show::Person& person = show.person(id);
  person.first_name = std::move(first);
  person.last_name = std::move(last);
  person.town = std::move(town);
}

show::Official official(std::uint64_t person, std::string first, std::string last, std::string town,
                        std::vector<std::string> roles = {},
                        std::vector<std::string> roles_fr = {}) {
  return show::Official{person, std::move(first), std::move(last),     std::move(town),
                        "",     std::move(roles), std::move(roles_fr), {}};
}

// Day 1: dressage class "a" and jumping class "b"; day 2: class "c"
// (final); day 3: class "d" without officials. Persons 501 Anna Mueller,
// 502 Bea Keller, 503 Ada Keller; 504 Otto Graf is known only as an
// official.
RowsShow officials_show() {
  RowsShow show;
  show.published(1, "1", "CD");
  show.published(2, "2", "CS");
  const std::pair<const char*, const char*> classes[] = {
      {"a", "2025-06-01"}, {"b", "2025-06-01"}, {"c", "2025-06-02"}, {"d", "2025-06-03"}};
  for (const auto& [id, date] : classes) {
    show.add_class(id, id[0] == 'a' ? 1 : 2, std::string("N") + id).date = date;
  }
  person(show, 501, "Anna", "Mueller", "Bern");
  person(show, 502, "Bea", "Keller", "Thun");
  person(show, 503, "Ada", "Keller", "Biel");
  show.entry(1, 1);
  show.change(show::OfficialsDelivered{{official(504, "Otto", "Graf", "Chur")}});
  show.change(show::AssignmentSet{assignment("1", "a", 501, "DRI", "C")});
  show.change(show::AssignmentSet{assignment("2", "c", 501, "R")});
  show.change(show::AssignmentSet{assignment("3", "a", 502, "A")});
  show.change(show::AssignmentSet{assignment("4", "b", 502, "P")});
  show.change(show::AssignmentSet{assignment("5", "b", 503, "P")});
  show.change(show::AssignmentSet{assignment("6", "a", 504, "RW")});
  show.sheet("a", 1, "1", {{"1", "7"}});
  show.finalise("c");
  return show;
}

TEST(ViewsOfficials, DayGridsByBestRoleThenName) {
  const nlohmann::json view = value_of(build_officials_view(officials_show().state()));
  const nlohmann::json& days = view.at("days");
  EXPECT_EQ(column(days, "date"), (Column{"2025-06-01", "2025-06-02", "2025-06-03"}));
  EXPECT_EQ(days[0].at("classes")[0], nlohmann::json::parse(R"({"id": "a", "number": "Na",
      "discipline": "CD", "letters": "EHCMB", "driving": false, "category": "", "time": "",
      "scoring": "", "locked": false})"));
  EXPECT_EQ(days[1].at("classes")[0].at("locked"), true);

  // Roles A and P: with the presidents, Ada before Bea.
  const nlohmann::json& rows = days[0].at("rows");
  EXPECT_EQ(column(rows, "person"), (Column{503, 502, 501, 504}));
  EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"person": 502, "name": "Bea Keller",
      "town": "Thun", "cells": {
        "a": {"role": "A", "letter": null, "marked": false},
        "b": {"role": "P", "letter": null, "marked": false}}})"));
  // The judge at C already has marks.
  EXPECT_EQ(rows[2].at("cells"), nlohmann::json::parse(R"({
      "a": {"role": "DRI", "letter": "C", "marked": true}})"));
  expect_keys(rows[3], R"({"name": "Otto Graf", "town": "Chur"})");
  // The same person on the second day, with that day's class alone.
  EXPECT_EQ(days[1].at("rows"), nlohmann::json::parse(R"([{"person": 501,
      "name": "Anna Mueller", "town": "Bern",
      "cells": {"c": {"role": "R", "letter": null, "marked": false}}}])"));
  EXPECT_EQ(days[2].at("rows"), nlohmann::json::array());
}

TEST(ViewsOfficials, RolesUsableInClasses) {
  const nlohmann::json style = nlohmann::json::parse(R"({"code": "co-style",
      "de": "Stilrichter", "fr": "Juge de style", "it": "Giudice di stile"})");
  RowsShow show = officials_show();
  EXPECT_EQ(value_of(build_officials_view(show.state())).at("roles"),
            nlohmann::json::array({style}));
  show.change(show::RolesDelivered{{{1, "P", true, "Präsident", "Président", " "},
                                    {2, "SEC", false, "Sekretär", "Secrétaire", "Segretario"}}});
  EXPECT_EQ(value_of(build_officials_view(show.state())).at("roles"),
            nlohmann::json::array({nlohmann::json::parse(R"({"code": "P", "de": "Präsident",
                "fr": "Président", "it": "Président"})"),
                                   style}));
}

TEST(ViewsOfficials, EventRolesInTheLanguage) {
  RowsShow show = officials_show();
  show.change(
      show::RolesDelivered{{{7, "TD", false, "Technischer Delegierter", "Délégué technique", "  "},
                            {8, "SEC", false, "Sekretär", "Secrétaire", "Segretario"},
                            {9, "P", true, "Präsident", "Président", "Presidente"}}});
  show::Assignment delegate = assignment("e1", std::nullopt, 501, "TD");
  delegate.role_id = 7;
  delegate.days = 2;
  delegate.responsible = true;
  delegate.readonly = true;
  show.change(show::AssignmentSet{delegate});
  show.change(show::AssignmentSet{assignment("e2", std::nullopt, 999, "XX")});
  show.change(show::AssignmentSet{assignment("e3", std::nullopt, 502, "SEC")});
  const show::ShowState state = show.state();

  struct Case {
    const char* language;
    Column role_names;  // in row order
    const char* roles;
  };
  const Case cases[] = {
      {"fr",
       {"Délégué technique", "Secrétaire", "XX"},
       R"([[7, "Délégué technique"], [8, "Secrétaire"]])"},
      {"DE",
       {"Délégué technique", "Secrétaire", "XX"},
       R"([[7, "Délégué technique"], [8, "Secrétaire"]])"},
      {"de",
       {"Sekretär", "Technischer Delegierter", "XX"},
       R"([[8, "Sekretär"], [7, "Technischer Delegierter"]])"},
      // The Italian name is blank: the French one.
      {"it",
       {"Délégué technique", "Segretario", "XX"},
       R"([[7, "Délégué technique"], [8, "Segretario"]])"},
  };
  for (const Case& c : cases) {
    const nlohmann::json view = value_of(build_event_officials(state, c.language));
    EXPECT_EQ(column(view.at("rows"), "role_name"), c.role_names) << c.language;
    EXPECT_EQ(view.at("roles"), nlohmann::json::parse(c.roles)) << c.language;
  }
  const nlohmann::json rows = value_of(build_event_officials(state, "fr")).at("rows");
  EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"assignment": "e1", "person": 501,
      "name": "Anna Mueller", "town": "Bern", "role": "TD", "role_id": 7,
      "role_name": "Délégué technique", "days": 2, "responsible": true, "readonly": true})"));
  expect_keys(rows[2], R"({"name": "#999", "town": "", "role_id": null, "days": null,
      "responsible": false, "readonly": false})");
}

TEST(ViewsOfficials, CandidatesMatchEveryWord) {
  RowsShow show = officials_show();
  person(show, 601, "Anna", "Mueller", "Thun");
  show.change(
      show::OfficialsDelivered{{official(501, "Anna", "Mueller", "Bern", {"Dressurrichter L"}),
                                official(504, "Otto", "Graf", "Chur", {"Steward FEI Jumping"})}});
  const show::ShowState state = show.state();
  struct Case {
    const char* query;
    Column persons;
  };
  const Case cases[] = {
      {"mueller bern", {501}}, {"thun MUELLER", {601}},  {"  Mueller  ", {501, 601}},
      {"mueller zurich", {}},  {"juge dressage", {501}},  // a French title
      {"steward", {504}},      {"keller", {503, 502}},
  };
  for (const Case& c : cases) {
    const nlohmann::json found = value_of(find_official_candidates(state, c.query));
    EXPECT_EQ(column(found, "person"), c.persons) << c.query;
  }
  EXPECT_EQ(value_of(find_official_candidates(state, "bern")), nlohmann::json::parse(R"([
      {"person": 501, "name": "Anna Mueller", "town": "Bern", "titles": [
        {"de": "Dressurrichter L", "fr": "Juge de dressage L", "it": "Giudice di dressage L"}]}])"));
}

TEST(ViewsOfficials, AtMostTwentyCandidatesOfficialsFirst) {
  RowsShow show;
  std::vector<show::Official> officials;
  for (std::uint64_t id = 1; id <= 35; ++id) {
    person(show, id, "P" + std::to_string(100 - id), "X", "Town");
    if (id % 10 == 0) officials.push_back(official(id, "O" + std::to_string(id), "X", "", {"R"}));
  }
  show.change(show::OfficialsDelivered{officials});
  const nlohmann::json found = value_of(find_official_candidates(show.state(), ""));
  ASSERT_EQ(found.size(), kMostCandidates);
  EXPECT_EQ(column(found, "name")[0], "O10 X");
  EXPECT_EQ(column(found, "name")[2], "O30 X");
  // Then the persons by name: P65 (id 35) first.
  EXPECT_EQ(column(found, "person")[3], 35);
  EXPECT_EQ(column(found, "person")[19], 17);
}

TEST(ViewsOfficials, TitlesInTheOrderOfTheRoleTable) {
  const show::Official with_titles = official(
      1, "A", "B", "", {"Dressurrichter  L", "Dressurrichter M", "Unbekannt", "Dressurrichter L"},
      {"Juge L, own", " "});
  EXPECT_EQ(value_of(official_titles(with_titles)), nlohmann::json::parse(R"([
      {"de": "Dressurrichter M", "fr": "Juge de dressage M", "it": "Giudice di dressage M"},
      {"de": "Dressurrichter L", "fr": "Juge L, own", "it": "Giudice di dressage L"},
      {"de": "Unbekannt", "fr": "Unbekannt", "it": "Unbekannt"}])"));
}

}  // namespace
}  // namespace views_officials_test
}  // namespace corvano::views
