// The roles chapter of the import: prizes, roles and officials.

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::veltra {
namespace import_roles_test {

// Feeds small JSON tables through veltra_to_operations and checks the changes it yields for
// prizes, roles and officials. parse makes the tables, changes_of picks one kind of change out of
// the operations, and texts makes decimals comparable. The tests share no state. Some expectations
// rest on an operation's index, so a change added earlier in the import shifts them.
nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// Copies the matching changes in the order of the operations; other kinds are skipped, and no
// match gives an empty list.
template <class C>
std::vector<C> changes_of(const VeltraImport& imported) {
  std::vector<C> out;
  for (const auto& operation : imported.operations)
    if (const auto* change = std::get_if<C>(&operation.change)) out.push_back(*change);
  return out;
}

std::vector<std::string> texts(const std::vector<base::Decimal>& values) {
  std::vector<std::string> out;
  for (const auto& value : values) out.push_back(value.to_string());
  return out;
}

// Record 11 keeps a place for each amount, so null and "abc" become 0. Records 12 and 13 yield no
// change: empty lists, an empty minimum and "viel" leave nothing to deliver. The id "x" reads as
// 0, yet its natural prizes are kept.
TEST(VeltraImportRoles, Prizes) {
  const auto imported = veltra_to_operations(parse(R"({"veranstaltungen": [{"nr": 1}],
    "ausschreibung_pruefungen": [
      {"id": 11, "preisgelder": [500, "300.00", null, "abc"]},
      {"id": 12, "preisgelder": [], "naturalpreise": [], "min_preisgeld": ""},
      {"id": 13, "min_preisgeld": "viel"},
      {"id": 14, "min_preisgeld": "20.50"},
      {"id": "x", "naturalpreise": ["Decke", 5, null]}]})"));
  const auto prizes = changes_of<show::PrizesSet>(imported);
  ASSERT_EQ(prizes.size(), 3u);
  EXPECT_EQ(prizes[0].published, 11u);
  EXPECT_EQ(texts(prizes[0].prizes->amounts), (std::vector<std::string>{"500", "300", "0", "0"}));
  EXPECT_EQ(prizes[1].published, 14u);
  EXPECT_EQ(prizes[1].prizes->minimum.to_string(), "20.5");
  EXPECT_EQ(prizes[2].published, 0u);
  EXPECT_EQ(prizes[2].prizes->natural, (std::vector<std::string>{"Decke", "5", ""}));
  // Prizes come right after the first two changes, roles and officials after them.
  EXPECT_TRUE(std::holds_alternative<show::PrizesSet>(imported.operations[2].change));
  // The two opening changes and three prize changes fill indexes 0 to 4, which puts the roles at
  // 5.
  EXPECT_TRUE(std::holds_alternative<show::RolesDelivered>(imported.operations[5].change));
  EXPECT_TRUE(std::holds_alternative<show::OfficialsDelivered>(imported.operations[6].change));
}

TEST(VeltraImportRoles, RolesAndOfficials) {
  const auto imported = veltra_to_operations(parse(R"({"veranstaltungen": [{"nr": 1}],
    "pruefungsfunktionen": [{"id": 7, "code": "RI"}, {"id": "8"}, {"id": -1}, {"id": 4.0},
                            {"id": 4294967298}, {"id": 7, "code": "again"}],
    "veranstaltungsfunktionen": [{"id": 3, "code": "TD"}],
    "offizielle": [
      {"id": 20, "vorname": "Ana", "kanton": "VD",
       "rollen": [{"rolle_bezeichnung_de": "Richter", "rolle_bezeichnung_fr": "Juge"},
                  {"rolle_bezeichnung_de": "Parcoursbauer"}]},
      {"id": 21, "rollen": {}}, {"vorname": "no id"}, {"id": 20, "vorname": "again"}]})"));
  // The roles are copied out because changes_of returns a temporary list; a reference into it
  // would dangle after this statement.
  const auto roles = changes_of<show::RolesDelivered>(imported).at(0).roles;
  std::vector<std::pair<std::uint32_t, bool>> got;
  for (const auto& role : roles) got.emplace_back(role.id, role.in_class);
  // Class roles come first, then the event's. The ids -1 and 4.0 give no role, and 4294967298,
  // which is 2^32 + 2, arrives as 2.
  EXPECT_EQ(got, (std::vector<std::pair<std::uint32_t, bool>>{
                     {7, true}, {8, true}, {2, true}, {3, false}}));
  EXPECT_EQ(roles[0].code, "RI");
  const auto officials = changes_of<show::OfficialsDelivered>(imported).at(0).officials;
  ASSERT_EQ(officials.size(), 2u);
  EXPECT_EQ(officials[0].first_name, "Ana");
  EXPECT_EQ(officials[0].canton, "VD");
  // A role without a French name leaves an empty text, so the place in the list still matches the
  // role.
  EXPECT_EQ(officials[0].roles_fr, (std::vector<std::string>{"Juge", ""}));
  EXPECT_TRUE(officials[1].roles.empty());
  // The first record of an id wins and later ones are noted. The unusable ids and the official
  // without an id leave no note.
  EXPECT_EQ(imported.notes,
            (std::vector<std::string>{"role 7: a second record with this id is left out",
                                      "official 20: a second record with this id is left out"}));
}

// With no prizes, the roles and officials changes are still made, at indexes 2 and 3, even though
// their lists are empty.
TEST(VeltraImportRoles, EmptyEventHasFourOperations) {
  const auto imported = veltra_to_operations(parse(R"({"veranstaltungen": [{"nr": 4711}]})"));
  ASSERT_EQ(imported.operations.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<show::RolesDelivered>(imported.operations[2].change));
  EXPECT_TRUE(std::get<show::OfficialsDelivered>(imported.operations[3].change).officials.empty());
}

}  // namespace import_roles_test
}  // namespace corvano::veltra
