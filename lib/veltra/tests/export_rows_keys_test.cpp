// The keys of a written Veltra file that carry money, judges and horse changes:
// a published class's prizes and maximum of starters, a final class's part
// classes, an official's roles and an assignment's federation id, and an
// entry's horse change.

#include <gtest/gtest.h>

#include "corvano/base/decimal.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {
namespace export_rows_keys_test {

using nlohmann::json;

constexpr std::uint64_t kEvent = 4711;

// Reports a bad literal as a test failure and goes on with a default decimal. A fatal ASSERT is
// not possible here, since gtest allows it just in functions returning void.
base::Decimal dec(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(base::Decimal());
}

show::PublishedClass published_class(std::uint64_t id) {
  show::PublishedClass published;
  published.id = id;
  published.number = std::to_string(id);
  return published;
}

// The id also serves as the class number, which is why the part class rows further down expect
// "nummer" to equal "id".
show::Class set_up(const std::string& id, std::uint64_t published,
                   std::optional<std::uint32_t> max_starters) {
  show::Class cls;
  cls.id = id;
  cls.number = id;
  cls.published = published;
  cls.options.max_starters = max_starters;
  return cls;
}

TEST(VeltraExportKeys, PrizesAndTheMaximumOfStarters) {
  show::ShowState state;
  // The fields are the minimum prize, the amounts by rank and the prizes in kind. Trailing zeros
  // go in the output: 200.50 is written as 200.5, and 100.00 as 100.
  state.prizes[1] = show::Prizes{dec("50.00"),
                                 {dec("300"), dec("200.50"), dec("100.00")},
                                 {"Plaid", "Sack", "Halfter", "Decke", "Gerte"}};
  state.prizes[2] = show::Prizes{dec("0"), {}, {}};
  // Class "10" comes before "9" in byte order; "1" has no maximum.
  for (const show::Class& cls : {set_up("1", 1, std::nullopt), set_up("10", 1, 30),
                                 set_up("9", 1, 40), set_up("20", 2, std::nullopt)}) {
    state.classes[cls.id] = cls;
  }

  const json with_prizes = published_class_row(state, kEvent, published_class(1));
  EXPECT_EQ(with_prizes.at("preisgelder"), json::parse("[300, 200.5, 100]"));
  // Equality alone would accept 300.0, so the integer type is checked separately.
  EXPECT_TRUE(with_prizes.at("preisgelder")[0].is_number_unsigned());
  EXPECT_EQ(with_prizes.at("min_preisgeld"), json(50));
  EXPECT_EQ(with_prizes.at("naturalpreise"),
            json::parse(R"(["Plaid", "Sack", "Halfter", "Decke", "Gerte"])"));
  // Three amounts and five prizes in kind: five ranks win something.
  EXPECT_EQ(with_prizes.at("anzahl_klassiert_fuer_preise"), json(5));
  // The 30 is from class "10". Class "1" comes first but sets no maximum, and "9" with its 40
  // comes later.
  EXPECT_EQ(with_prizes.at("max_startende"), json(30));
  // Pins the number of keys, so a key added to or lost from the row fails here even if no other
  // check names it.
  EXPECT_EQ(with_prizes.size(), 21u);

  // Prizes that are present but empty still write their keys, with zeros and empty arrays. The
  // maximum is missing because class "20", the one linked to published class 2, sets none.
  const json empty_prizes = published_class_row(state, kEvent, published_class(2));
  EXPECT_EQ(empty_prizes.at("preisgelder"), json::array());
  EXPECT_EQ(empty_prizes.at("naturalpreise"), json::array());
  EXPECT_EQ(empty_prizes.at("anzahl_klassiert_fuer_preise"), json(0));
  EXPECT_EQ(empty_prizes.at("min_preisgeld"), json(0));
  EXPECT_FALSE(empty_prizes.contains("max_startende"));

  // No prizes and no set-up class: none of the five keys, also not a
  // record's own maximum replaced.
  show::PublishedClass bare = published_class(3);
  // The record's own keys pass through to the row, so without prizes in the state the stored list
  // must come out unchanged.
  bare.record = json{{"preisgelder", json::array({1})}};
  const json none = published_class_row(state, kEvent, bare);
  for (const char* key :
       {"min_preisgeld", "naturalpreise", "anzahl_klassiert_fuer_preise", "max_startende"}) {
    EXPECT_FALSE(none.contains(key)) << key;
  }
  EXPECT_EQ(none.at("preisgelder"), json::array({1}));
}

TEST(VeltraExportKeys, PartClassesOfAFinalClassKeptOnlyWhenTheyMatch) {
  show::ShowState state;
  show::PublishedClass dressage = published_class(7);
  dressage.discipline = "CD";
  // Makes class "a" a dressage class. Class "b" links to published class 8, which is not in the
  // state, so its istDressur is false.
  state.published_classes[7] = dressage;
  state.classes["a"] = set_up("a", 7, std::nullopt);
  state.classes["b"] = set_up("b", 8, std::nullopt);
  // Stored out of order on purpose: sorted by sorter the ids read a, b, c. The "extra" key shows
  // whether the stored rows were kept or built anew, since new rows do not have it.
  const json stored = json::parse(R"([{"id": "c", "sorter": 2, "extra": 1},
                                      {"id": "a", "sorter": 0}, {"id": "b", "sorter": 1}])");
  // Builds the row for a ranking whose record carries the given part rows. The id "17" comes out
  // as the number 17, and the "own" key must survive whether the parts are kept or rebuilt.
  const auto ranking = [&](std::vector<std::string> classes, json parts) {
    show::CombinedRanking r;
    r.id = "17";
    r.name = "Final";
    r.classes = std::move(classes);
    r.method.value = show::CombinedMethod::Ranks{};
    r.record = json{{"teilpruefungen", std::move(parts)}, {"own", true}};
    return final_class_row(state, kEvent, r);
  };
  // Rebuilt rows follow the ranking's order and are numbered from 0. Class "c" is not set up, so
  // its number is empty and it does not count as dressage.
  const json new_rows = json::parse(R"([
      {"id": "a", "istDressur": true, "nummer": "a", "sorter": 0},
      {"id": "c", "istDressur": false, "nummer": "", "sorter": 1},
      {"id": "b", "istDressur": false, "nummer": "b", "sorter": 2}])");
  const struct {
    const char* label;
    std::vector<std::string> classes;
    json parts;
    json expected;
  } cases[] = {
      // Put in order by sorter, the stored rows name the ranking's classes:
      // they stay as stored.
      {"same classes", {"a", "b", "c"}, stored, stored},
      {"other order", {"a", "c", "b"}, stored, new_rows},
      {"sorter text counts as 0",
       {"b", "a"},
       json::parse(R"([{"id": "a", "sorter": "1"}, {"id": "b", "sorter": 0}])"),
       json::parse(R"([{"id": "b", "istDressur": false, "nummer": "b", "sorter": 0},
                       {"id": "a", "istDressur": true, "nummer": "a", "sorter": 1}])")},
      {"number id matches",
       {"12"},
       json::parse(R"([{"id": 12, "sorter": 0}])"),
       json::parse(R"([{"id": 12, "sorter": 0}])")},
      {"empty matches empty", {}, json::array(), json::array()},
      {"not an array",
       {"a"},
       json("x"),
       json::parse(R"([{"id": "a", "istDressur": true, "nummer": "a", "sorter": 0}])")},
  };
  for (const auto& c : cases) {
    const json row = ranking(c.classes, c.parts);
    EXPECT_EQ(row.at("teilpruefungen"), c.expected) << c.label;
    EXPECT_EQ(row.at("own"), true) << c.label;
    EXPECT_EQ(row.at("id"), json(17)) << c.label;
    EXPECT_EQ(row.at("wertung_nach"), "rangpunkte") << c.label;
  }
}

TEST(VeltraExportKeys, OfficialsRolesAndTheFederationIdOfAnAssignment) {
  show::Official official;
  official.person = 30;
  official.first_name = "Odile";
  official.last_name = "Vautier";
  // The language lists are joined by position. The second role has no French name, so its row
  // leaves that key out instead of writing an empty text.
  official.roles = {"Richter", "Parcoursbauer"};
  official.roles_fr = {"Juge"};
  const json row = official_row(official);
  EXPECT_EQ(row.at("rollen"), json::parse(R"([
      {"rolle_bezeichnung_de": "Richter", "rolle_bezeichnung_fr": "Juge"},
      {"rolle_bezeichnung_de": "Parcoursbauer"}])"));
  official.roles_it = {"Giudice", "Costruttore"};
  EXPECT_EQ(official_row(official).at("rollen")[1],
            json::parse(R"({"rolle_bezeichnung_de": "Parcoursbauer",
                            "rolle_bezeichnung_it": "Costruttore"})"));
  EXPECT_EQ(official_row(show::Official{}).at("rollen"), json::array());

  show::ShowState state;
  show::Assignment judge;
  judge.id = "a1";
  judge.person = 30;
  judge.role = "DRI";
  judge.letter = "C";
  judge.fed_id = 99001;
  const json assigned = assignment_row(state, kEvent, judge);
  EXPECT_EQ(assigned.at("equis_id"), json(99001));
  EXPECT_EQ(assigned.at("buchstabe"), "C");
  EXPECT_EQ(assigned.at("person_id"), json(30));
  judge.fed_id.reset();
  // Without a federation id the key is still written, as null; at() would throw if it were
  // missing.
  EXPECT_EQ(assignment_row(state, kEvent, judge).at("equis_id"), nullptr);
}

TEST(VeltraExportKeys, HorseChangeAgainstTheDeliveredEntry) {
  show::Entry delivered;
  delivered.id = 1;
  delivered.rider = 12;
  delivered.horse = 731;
  // Captures the delivered entry by reference, so the changes made to it further down apply to
  // later calls. The compared entry is a copy with the same id 1, which is the key it is looked up
  // by, and differs in horse and guest horse alone.
  const auto changed = [&](std::optional<std::uint64_t> horse, std::optional<std::string> guest,
                           bool has_delivered) {
    show::ShowState state;
    if (has_delivered) state.delivered_entries[1] = delivered;
    show::Entry entry = delivered;
    entry.horse = horse;
    entry.guest_horse = std::move(guest);
    return entry_row(state, entry, std::nullopt, kEvent, false).at("pferdewechsel");
  };
  EXPECT_EQ(changed(731, std::nullopt, true), false);
  EXPECT_EQ(changed(732, std::nullopt, true), true);
  EXPECT_EQ(changed(std::nullopt, std::nullopt, true), true);
  // The horse number is unchanged, but a guest horse that was not delivered already counts as a
  // change.
  EXPECT_EQ(changed(731, "BELLA", true), true);
  // Added in the show, without a delivered copy: never a change.
  EXPECT_EQ(changed(732, std::nullopt, false), false);
  // From here the delivered entry has a guest horse itself. Its name is compared exactly, so
  // "Bella" against "BELLA" is a change.
  delivered.horse = 5;
  delivered.guest_horse = "BELLA";
  EXPECT_EQ(changed(5, "BELLA", true), false);
  EXPECT_EQ(changed(5, "Bella", true), true);
}

}  // namespace export_rows_keys_test
}  // namespace corvano::veltra
