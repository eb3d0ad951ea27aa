/*
 * Checks the orders a start list is sorted into: by name in an unnumbered class, by team and by
 * judge position, and also how unsigned numbers are read from text. The name tests store their
 * starts in id order and read the ids back from build_start_list, so an expected list shows where
 * sorting moved each entry. The team and judge tests hand a comparator to a stable sort, so items
 * that compare equal keep their input order.
 */
#include "corvano/show/startlist_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "startlist_fixture.hpp"

namespace corvano::show {
namespace {

using testing::row_texts;
using testing::ShowFixture;
using Ids = std::vector<std::uint64_t>;

// The entries of an unnumbered individual class "c", in the order built.
Ids name_order(const ShowFixture& show) {
  // Rows that are not starters carry no entry id and are passed over.
  Ids ids;
  for (const auto& row : build_start_list(show.state, "c").rows) {
    if (const auto* starter = std::get_if<StartListRow::Starter>(&row.value)) {
      ids.push_back(starter->entry);
    }
  }
  return ids;
}

// Entries 1..n started in that order in an unnumbered class.
void start_all(ShowFixture& show, std::uint64_t n) {
  // The class is left without assigned start numbers, which is what makes the build sort it by
  // name. Each id doubles as the order value, so entries that tie on all names come back in
  // ascending id.
  show.add_class("c");
  for (std::uint64_t i = 1; i <= n; ++i) show.start("c", i, static_cast<std::uint32_t>(i));
}

TEST(NameOrder, CollatedLastNames) {
  ShowFixture show;
  const char* names[] = {"muller", "Bzar", "Müller", "Bœuf", "Étienne", "abel"};
  // Ids are the array place plus one. Entry 5, Étienne, lands between the B names and the M names
  // because its accent is folded.
  for (std::uint64_t i = 0; i < std::size(names); ++i) show.add_pair(i + 1, names[i]);
  start_all(show, std::size(names));
  // abel, Bzar, Bœuf (œ is not folded), Étienne, Müller (capital first on
  // equal keys), muller.
  EXPECT_EQ(name_order(show), (Ids{6, 2, 4, 5, 3, 1}));
}

TEST(NameOrder, StageFirstMissingStageWithZero) {
  ShowFixture show;
  // The names are all alike, so the stage decides: -1 (entry 4) comes first and 1 (entry 1) last.
  // The missing stage of entry 2 counts as 0 and ties with entry 3, and stored order then puts 2
  // before 3.
  const std::optional<std::int64_t> stages[] = {1, std::nullopt, 0, -1};
  for (std::uint64_t i = 0; i < 4; ++i) show.add_pair(i + 1, "A").stage = stages[i];
  start_all(show, 4);
  EXPECT_EQ(name_order(show), (Ids{4, 2, 3, 1}));
}

TEST(NameOrder, FirstNameThenHorseThenStoredOrder) {
  ShowFixture show;
  show.add_person(1, "Bea", "Keller");
  show.add_person(2, "Anna", "Keller");
  show.add_horse(10, "Zorro");
  show.add_horse(11, "Amigo");
  // All last names are equal. Anna puts entry 3 first; among the three for Bea, Amigo (2 and 4)
  // precedes Zorro (1), and 2 and 4 tie fully, so they keep stored order.
  show.add_entry(1, 1, 10);
  show.add_entry(2, 1, 11);
  show.add_entry(3, 2, 10);
  show.add_entry(4, 1, 11);
  start_all(show, 4);
  EXPECT_EQ(name_order(show), (Ids{3, 2, 4, 1}));
}

TEST(NameOrder, RiderNamedOnTheEntryWins) {
  ShowFixture show;
  show.add_person(1, "", "Zeller");
  show.add_person(2, "", "Moser");
  // The person record says Zeller, which would sort after Moser; the name on the entry, Aebi,
  // brings entry 1 ahead of entry 2.
  show.add_entry(1, 1).rider_on_entry = RiderOnEntry{"", "Aebi", "", ""};
  show.add_entry(2, 2);
  show.add_entry(3, 77);  // a rider the show does not hold: empty names
  start_all(show, 3);
  EXPECT_EQ(name_order(show), (Ids{3, 1, 2}));
}

TEST(NameOrder, HorseNameFromGuestHorseThenFederationRecordThenShowHorse) {
  ShowFixture show;
  show.add_person(1, "", "Same");
  show.add_horse(10, "Bravo");
  // Guest horse "Delta" wins over the record's "Alpha".
  Entry& guest = show.add_entry(1, 1, 10);
  guest.guest_horse = "Delta";
  guest.horses_on_entry = {nlohmann::json{{"pferdename", "Alpha"}}};
  // The record's "Charlie" wins over the show's horse.
  show.add_entry(2, 1, 10).horses_on_entry = {nlohmann::json{{"pferdename", "Charlie"}}};
  // A number under "pferdename" is passed over: the show's horse "Bravo".
  show.add_entry(3, 1, 10).horses_on_entry = {nlohmann::json{{"pferdename", 5}}};
  // An empty name in the record stands.
  show.add_entry(4, 1, 10).horses_on_entry = {nlohmann::json{{"pferdename", ""}}};
  // The rider is the same throughout, so the result shows which horse name was used: empty (4),
  // Bravo (3), Charlie (2), Delta (1). That is the exact reverse of stored order, so ties could
  // not produce it.
  start_all(show, 4);
  EXPECT_EQ(name_order(show), (Ids{4, 3, 2, 1}));
}

TEST(TeamOrder, ListedTeamsThenTheRestByOrder) {
  ShowFixture show;
  Class& cls = show.add_class("c");
  cls.teams = {"T2", "T1"};
  const char* teams[] = {"T1", "T2", nullptr, "T1", "T3", "T2"};
  std::vector<Start> starts;
  for (std::uint64_t i = 1; i <= 6; ++i) {
    Entry& entry = show.add_pair(i, "R");
    if (teams[i - 1] != nullptr) entry.team = teams[i - 1];
    // Orders fall as ids rise: entry 1 gets 9 and entry 6 gets 4. Within team T2 entry 6 (order 4)
    // therefore precedes entry 2 (order 8), which the input order alone would not give.
    starts.push_back(Start{i, static_cast<std::uint32_t>(10 - i), std::nullopt, std::nullopt});
  }
  // With no entry to supply a team, it goes among the rest. Order 0 puts it before entry 5
  // (unlisted team T3, order 5) and entry 3 (no team, order 7).
  starts.push_back(Start{99, 0, std::nullopt, std::nullopt});  // not in the show
  std::ranges::stable_sort(starts, [&](const Start& a, const Start& b) {
    return compare_by_team(a, b, show.state, cls);
  });
  Ids ids;
  for (const Start& s : starts) ids.push_back(s.entry);
  EXPECT_EQ(ids, (Ids{6, 2, 4, 1, 99, 5, 3}));
}

TEST(ReadUnsignedText, NumbersAndTexts) {
  // The whole text must be digits after at most one plus sign. A value one above the 64-bit
  // maximum gives no result and does not wrap round to 0.
  const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
      {"7", 7},
      {"+7", 7},
      {"007", 7},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"-7", std::nullopt},
      {"7 ", std::nullopt},
      {"++7", std::nullopt},
      {"A1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(read_unsigned_text(text), expected) << text;
  // The second argument is an inclusive upper limit: the limit itself is read, one more is
  // refused.
  EXPECT_EQ(read_unsigned_text("4294967295", UINT32_MAX), UINT32_MAX);
  EXPECT_EQ(read_unsigned_text("4294967296", UINT32_MAX), std::nullopt);
}

// The judges are taken by value because they are sorted in place.
std::vector<std::string> judge_order(std::vector<Assignment> judges, std::string_view positions) {
  std::ranges::stable_sort(judges, [&](const Assignment& a, const Assignment& b) {
    return compare_by_judge_position(a, b, positions);
  });
  std::vector<std::string> ids;
  for (const auto& judge : judges) ids.push_back(judge.id);
  return ids;
}

Assignment judge(std::string id, std::optional<std::string> letter = std::nullopt) {
  Assignment assignment;
  assignment.id = std::move(id);
  assignment.letter = std::move(letter);
  return assignment;
}

TEST(JudgePositionOrder, UsableLettersFirstThenTheOthersById) {
  // A letter is usable only if it is a single character found in the positions text, with case
  // respected. E (place 0) and C (place 2) qualify; X, lower-case e, the two-letter EH and the
  // missing letter do not, so those four follow by id: 0, 3, 4, 5.
  EXPECT_EQ(judge_order({judge("1", "C"), judge("2", "E"), judge("5"), judge("3", "X"),
                         judge("4", "e"), judge("0", "EH")},
                        "EHCMB"),
            (std::vector<std::string>{"2", "1", "0", "3", "4", "5"}));
  // The same letters in another positions text: H now stands before E, so the text sets the order
  // and not the alphabet.
  EXPECT_EQ(judge_order({judge("1", "E"), judge("2", "H")}, "HCMEB"),
            (std::vector<std::string>{"2", "1"}));
}

TEST(JudgePositionOrder, NumericIdsBeforeTextIds) {
  // "+9" reads as 9 and ties with "9", so input order keeps "9" first, and 9 precedes 10 by value.
  // "-5" is not an unsigned number, so it is compared as text with "A1".
  EXPECT_EQ(judge_order({judge("10"), judge("9"), judge("+9"), judge("A1"), judge("-5")}, "EHCMB"),
            (std::vector<std::string>{"9", "+9", "10", "-5", "A1"}));
}

}  // namespace
}  // namespace corvano::show
