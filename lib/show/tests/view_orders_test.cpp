/*
 * Checks the sort keys and compare functions that put view rows in order. The first tests call the
 * key functions directly with edge cases; the others pass small hand-made rows, a compare function
 * and a picker of one field to `sorted` and expect the picked values in a given order. Many inputs
 * hold ties and rows without a usable value, because the place of those rows is part of what is
 * expected.
 */
#include "corvano/show/view_orders.hpp"

#include <gtest/gtest.h>

#include "sort_fixture.hpp"

namespace corvano::show {
namespace {

using Json = nlohmann::json;
using testing::sorted;
using Texts = std::vector<std::string>;
using Ids = std::vector<std::uint64_t>;

// The whole text must be a number: a leading plus and leading zeros are accepted, while a minus, a
// trailing blank or a plus alone gives the no-number key. 4294967296 is 2^32, one more than 32
// bits hold, so just the 64-bit key can take it; 18446744073709551616 is 2^64 and is too large
// even there.
TEST(SortKeys, NumbersInTexts) {
  const std::pair<std::string_view, std::uint32_t> cases[] = {
      {"+7", 7},
      {"007", 7},
      {"0", 0},
      {"4294967295", kNoNumber32},
      {"-7", kNoNumber32},
      {"7 ", kNoNumber32},
      {"", kNoNumber32},
      {"+", kNoNumber32},
      {"4294967296", kNoNumber32},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(text_number_key(text), key) << text;
  EXPECT_EQ(text_number_key64("4294967296"), 4294967296u);
  EXPECT_EQ(text_number_key64("18446744073709551616"), kNoNumber64);
  // Here the first run of digits counts, whatever stands before or after it, and a run too large
  // for 32 bits gives no number instead of wrapping. The literal with the two-byte letter is split
  // because a hex escape takes in each hex digit that follows, so "\xBC3" would be read as one
  // escape.
  const std::pair<std::string_view, std::uint32_t> leading[] = {{"R12a", 12},
                                                                {"2.5", 2},
                                                                {"Prix", kNoNumber32},
                                                                {"\xC3\xBC"
                                                                 "3",
                                                                 3},
                                                                {"R99999999999", kNoNumber32},
                                                                {"", kNoNumber32}};
  for (const auto& [text, key] : leading) EXPECT_EQ(leading_number_key(text), key) << text;
}

TEST(SortKeys, RiderAndHorseNamesOfAnEntry) {
  testing::Show show;
  show.person(1, "Anna", "Keller");
  show.horse(10, "Zorro");
  // The person record wins over the names written on the entry: the key is "Keller Anna", last
  // name first, and not made from X and Y.
  show.entry(1, 1, 10).rider_on_entry = show::RiderOnEntry{"X", "Y", "", ""};
  // Entry 2 has three sources for a horse name, and the guest horse wins over both horse 10 and
  // the horse written on the entry.
  show.entry(2, 1, 10).guest_horse = "Guest";
  show.state.entries[2].horses_on_entry = {Json{{"pferdename", "Record"}}};
  // Neither rider 9 nor horse 99 exists, so both keys are empty, as for the unknown entry 77
  // below.
  show.entry(3, 9, 99);
  show.person(4, "", "");
  show.entry(4, 4);
  EXPECT_EQ(rider_name_key(show.state, 1), "Keller Anna");
  EXPECT_EQ(horse_name_key(show.state, 1), "Zorro");
  EXPECT_EQ(horse_name_key(show.state, 2), "Guest");
  EXPECT_EQ(rider_name_key(show.state, 3), "");
  EXPECT_EQ(horse_name_key(show.state, 3), "");
  // A person with two empty names still gives the blank that joins them, unlike a missing person,
  // whose key is empty.
  EXPECT_EQ(rider_name_key(show.state, 4), " ");
  EXPECT_EQ(rider_name_key(show.state, 77), "");
}

TEST(SortKeys, LowerCaseAndBlank) {
  EXPECT_EQ(lower_case("\xC3\x89tienne ODYSSEUS"), "\xC3\xA9tienne odysseus");
  // Capital sigma at the end of a word becomes final sigma.
  EXPECT_EQ(lower_case("\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x82");
  EXPECT_TRUE(is_blank(""));
  // The bytes C2 A0 are a no-break space, which counts as blank just like a space or a tab.
  EXPECT_TRUE(is_blank(" \t\xC2\xA0"));
  EXPECT_FALSE(is_blank(" x "));
}

TEST(ViewOrders, PublishedRows) {
  const std::vector<Json> rows{{{"date", "2026-05-02"}, {"number", "10"}},
                               {{"date", "2026-05-02"}, {"number", "9"}},
                               {{"date", "2026-05-02"}, {"number", "2a"}},
                               {{"date", "2026-05-02"}, {"number", 5}},
                               {{"number", "99"}},
                               {{"date", 7}, {"number", "3"}}};
  // A date that is not a text ranks like a missing one, ahead of the dated rows, so 3 stands
  // before 99 there. Within one day 9 comes before 10 by value. "2a" is not wholly a number and 5
  // is not a text, so both follow, in the order given.
  EXPECT_EQ(
      sorted(rows, compare_published_rows, [](const Json& r) { return r.dump(); }),
      (Texts{R"({"date":7,"number":"3"})", R"({"number":"99"})",
             R"({"date":"2026-05-02","number":"9"})", R"({"date":"2026-05-02","number":"10"})",
             R"({"date":"2026-05-02","number":"2a"})", R"({"date":"2026-05-02","number":5})"}));
}

// Holds just the members used with the compare template, which takes the row type as its
// parameter.
struct PublishedRow {
  std::string number;
  std::string date;
};

TEST(ViewOrders, NotSetUpRowsBreakTiesByTheNumberText) {
  const std::vector<PublishedRow> rows{
      {"7", "d1"}, {"007", "d1"}, {"x", "d1"}, {"3", "d2"}, {"12", "d1"}};
  // "7" and "007" are the same number, so their bytes decide and "007" comes first. "x" has no
  // number and closes day d1, still ahead of the 3 of day d2.
  EXPECT_EQ(sorted(rows, compare_not_set_up_rows<PublishedRow>,
                   [](const PublishedRow& r) { return r.number; }),
            (Texts{"007", "7", "12", "x", "3"}));
}

show::Class cls(std::string number, std::string date = "d",
                std::optional<std::uint32_t> position = std::nullopt) {
  show::Class c;
  // The id is copied from `number` before the next line moves the text away; in the other order it
  // could end up empty.
  c.id = number;
  c.number = std::move(number);
  c.date = std::move(date);
  c.position = position;
  return c;
}

TEST(ViewOrders, ClassesByDay) {
  const auto number = [](const show::Class& c) { return c.number; };
  EXPECT_EQ(sorted(std::vector{cls("Prix"), cls("R10"), cls("2"), cls("R1")},
                   compare_classes_by_day, number),
            (Texts{"R1", "2", "R10", "Prix"}));
  // The earlier date puts 9 first. R1, with position 1 and leading number 1, opens day "d". 12a
  // and 12b share the leading number 12 and are ordered by their text, and Prix, without a number,
  // comes last.
  EXPECT_EQ(sorted(std::vector{cls("Prix"), cls("R10"), cls("9", "c"), cls("12b"), cls("12a"),
                               cls("R1", "d", 1)},
                   compare_classes_by_day, number),
            (Texts{"9", "R1", "R10", "12a", "12b", "Prix"}));
}

TEST(ViewOrders, TeamAndProgrammeRowsByNameBytes) {
  const std::vector<Json> rows{{{"name", "Zürich"}}, {{"name", "Zug"}}, {{"name", "aarau"}},
                               {{"name", "Bern"}},   {{"id", 1}},       {{"name", 3}}};
  // Plain byte order: capitals stand before small letters, so "aarau" is last, and the first byte
  // of "ü" is above "u", so Zug precedes Zürich. Rows whose name is missing or not a text come
  // first, in the order given.
  EXPECT_EQ(sorted(rows, compare_by_name_key, [](const Json& r) { return r.dump(); }),
            (Texts{R"({"id":1})", R"({"name":3})", R"({"name":"Bern"})", R"({"name":"Zug"})",
                   R"({"name":"Zürich"})", R"({"name":"aarau"})"}));
}

TEST(ViewOrders, EventRolesByTheirNameInTheLanguage) {
  const std::vector<show::RoleDef> roles{{1, "a", false, "Zeit", "Arbitre", "  "},
                                         {2, "b", false, "Arzt", "Vétérinaire", "Medico"},
                                         {3, "c", false, "Bau", "Chef", "Capo"}};
  const auto id = [](const show::RoleDef& r) { return r.id; };
  const auto by = [&](std::string_view language) {
    return sorted(
        roles,
        [&](const show::RoleDef& a, const show::RoleDef& b) {
          return compare_event_roles(a, b, language);
        },
        id);
  };
  using Roles = std::vector<std::uint32_t>;
  EXPECT_EQ(by("de"), (Roles{2, 3, 1}));
  EXPECT_EQ(by("fr"), (Roles{1, 3, 2}));
  EXPECT_EQ(by("en"), (Roles{1, 3, 2}));
  // A blank Italian name falls back to the French one.
  EXPECT_EQ(by("it"), (Roles{1, 3, 2}));
  // The order alone does not prove the fallback, since a blank name would also sort first by its
  // bytes; the name itself does.
  EXPECT_EQ(event_role_name(roles[0], "it"), "Arbitre");
}

struct EntryRow {
  std::string rider;
  std::string class_number;
  std::uint64_t id = 0;
};

struct StartRef {
  std::string number;
  std::string date;
  std::string time;
};

TEST(ViewOrders, ParticipantRowsAndTheirStarts) {
  const std::vector<EntryRow> rows{
      {"muller Hans", "5", 4}, {"Müller Hans", "3", 3}, {"MÜLLER Hans", "3", 1}, {"Abt", "9", 9}};
  // Names are compared in lower case, which makes the two spellings of "müller hans" equal; with
  // the same class number, id 1 then precedes 3. "muller" comes before them despite its higher
  // class number, because the name decides first.
  EXPECT_EQ(sorted(rows, compare_entry_rows<EntryRow>, [](const EntryRow& r) { return r.id; }),
            (Ids{9, 4, 1, 3}));
  const std::vector<StartRef> refs{
      {"2", "d2", "08:00"}, {"1", "d1", "09:00"}, {"3", "d1", ""}, {"0", "d1", "09:00"}};
  // The date outranks the time, so the 08:00 start of d2 is last. An empty time comes first within
  // its day, and the two starts at 09:00 are ordered by number.
  EXPECT_EQ(sorted(refs, compare_start_refs<StartRef>, [](const StartRef& r) { return r.number; }),
            (Texts{"3", "0", "1", "2"}));
}

TEST(ViewOrders, PersonsByLastThenFirstNameBytes) {
  testing::Show show;
  const std::vector<show::Person> persons{show.person(1, "b", "alpha"), show.person(2, "a", "Zeta"),
                                          show.person(3, "a", "alpha")};
  // Byte order puts "Zeta" before "alpha"; the two persons named alpha are then ordered by first
  // name.
  EXPECT_EQ(sorted(persons, compare_person_names, [](const show::Person& p) { return p.id; }),
            (Ids{2, 3, 1}));
}

TEST(ViewOrders, EntriesOfOneRiderStayTogether) {
  testing::Show show;
  show.person(1, "Hans", "Meier");
  show.person(2, "Hans", "Meier");
  show.person(3, "Anna", "Meier");
  const std::vector<show::Entry> entries{show.entry(10, 2), show.entry(11, 1), show.entry(12, 2),
                                         show.entry(13, 3), show.entry(14, 9)};
  // Riders 1 and 2 have the same name, so the rider id separates them: entry 11 of rider 1, then
  // 10 and 12 of rider 2. By entry id alone the riders would mix as 10, 11, 12. Entry 14 has an
  // unknown rider and thus an empty name, which sorts first.
  EXPECT_EQ(sorted(
                entries,
                [&](const show::Entry& a, const show::Entry& b) {
                  return compare_entries_by_rider(a, b, show.state);
                },
                [](const show::Entry& e) { return e.id; }),
            (Ids{14, 13, 11, 10, 12}));
}

TEST(ViewOrders, JudgesLineByLetterPlace) {
  using Pair = std::pair<std::string, std::string>;
  const std::vector<Pair> judges{{"C", "c1"}, {"E", "e"},  {"X", "x"},   {"e", "small"},
                                 {"H", "h"},  {"C", "c2"}, {"CM", "cm"}, {" C", "spaced"}};
  // E, H and C have fixed places, and judges at the same letter keep their given order. "X", "e"
  // and " C" have none, since case and blanks count; they come last as given, although byte order
  // would put " C" first.
  EXPECT_EQ(sorted(judges, compare_judge_positions, [](const Pair& p) { return p.second; }),
            (Texts{"e", "h", "c1", "c2", "cm", "x", "small", "spaced"}));
  EXPECT_EQ(judge_letter_place("EHC"), 0u);
  EXPECT_EQ(judge_letter_place("B"), 4u);
}

TEST(ViewOrders, AssignmentsByNumericId) {
  std::vector<show::Assignment> assignments(5);
  const char* ids[] = {"10", "x", "9", "+9", "-1"};
  for (std::size_t i = 0; i < 5; ++i) assignments[i].id = ids[i];
  // "9" and "+9" are equal numbers and stay in the given order, although "+" has the lower byte.
  // The ids without a number, "x" and "-1", stay as given too, at the end.
  EXPECT_EQ(sorted(assignments, compare_assignments_by_id,
                   [](const show::Assignment& a) { return a.id; }),
            (Texts{"9", "+9", "10", "x", "-1"}));
}

TEST(ViewOrders, MarksOfASheetSetAside) {
  using Mark = std::pair<std::string, base::Decimal>;
  const std::vector<Mark> marks{{"10", 1}, {"2", 2}, {"1a", 3}, {"1", 4}, {"+1", 5}, {"1b", 6}};
  // Unlike assignments, equal numbers are ordered by their text here, so "+1" moves ahead of "1".
  // "1a" and "1b" are not whole numbers and follow 10.
  EXPECT_EQ(sorted(marks, compare_mark_keys, [](const Mark& m) { return m.first; }),
            (Texts{"+1", "1", "2", "10", "1a", "1b"}));
}

TEST(ViewOrders, TitlesByCodeNumber) {
  const LicenceCodeLookup lookup = [](std::string_view text) -> std::optional<std::uint32_t> {
    if (text == "R II") return 20;
    if (text == "R I") return 10;
    if (text == "Zero") return 0;
    return std::nullopt;
  };
  // Runs of blanks become one space and the ends are trimmed, so " R  II " and "R\tII" are the
  // same title, kept once at its first place. The lookup compares exact texts and would not find
  // the raw forms.
  const Texts titles = candidate_titles({"Other", " R  II ", "Zero", "R\tII", "R I", "Unknown"});
  EXPECT_EQ(titles, (Texts{"Other", "R II", "Zero", "R I", "Unknown"}));
  // A code of 0 ranks like no code at all: "Zero" stays between "Other" and "Unknown", in the
  // given order, after the titles with codes 10 and 20.
  EXPECT_EQ(
      sorted(
          titles,
          [&](const std::string& a, const std::string& b) { return compare_titles(a, b, lookup); },
          [](const std::string& t) { return t; }),
      (Texts{"R I", "R II", "Other", "Zero", "Unknown"}));
}

TEST(ViewOrders, StartsByOrderThenTeamOrder) {
  using testing::start;
  const std::vector<show::Start> starts{start(1, 2), start(2, 1, std::nullopt, 2),
                                        start(3, 1, std::nullopt, 1), start(4, 1)};
  // Entries 3, 2 and 4 share order 1; team orders 1 and 2 come first, and the start without one
  // follows them.
  EXPECT_EQ(sorted(starts, compare_starts_by_order, testing::entry_of), (Ids{3, 2, 4, 1}));
}

TEST(ViewOrders, StarterRowsByTheirStartsOrder) {
  using testing::start;
  const std::vector<show::Start> starts{start(1, 3), start(2, 1), start(3, 2)};
  const std::vector<show::StartListRow::Starter> rows{
      {1, 1, {}}, {9, 2, {}}, {2, 3, {}}, {3, 4, {}}};
  // The order is looked up in `starts` by entry, and the second number in each row does not decide
  // it. Entry 9 has no start and goes last.
  EXPECT_EQ(
      sorted(
          rows, [&](const auto& a, const auto& b) { return compare_starter_rows(a, b, starts); },
          [](const show::StartListRow::Starter& r) { return r.entry; }),
      (Ids{2, 3, 1, 9}));
}

}  // namespace
}  // namespace corvano::show
