/*
 * Pins down the orders in which classes, starts, entries, phases and section groups are sorted.
 * Most tests pass items in a deliberately unhelpful order to a comparator through the sorted
 * helper and compare the resulting ids. Starts hold only an entry's id, so comparators that need
 * names, points or records also take the show's state, and they must cope with a start whose entry
 * is not there. Where two items tie, the expected list shows whether a further key decides or the
 * given order stays.
 */
#include "corvano/show/edit_orders.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "corvano/show/sort_keys.hpp"
#include "sort_fixture.hpp"

namespace corvano::show {
namespace {

using Json = nlohmann::json;
using testing::entry_of;
using testing::sorted;
using testing::start;
using Texts = std::vector<std::string>;
using Ids = std::vector<std::uint64_t>;

// Length decides first and text only within one length, so "9" precedes "10" without parsing a
// number. A letter counts towards the length: "3a" and "9a" stand among the two-character numbers,
// after "20" and before "100".
TEST(EditOrders, ClassNumbersShorterFirst) {
  const std::vector<std::string> numbers{"100", "20", "3", "3a", "10", "9a", "9"};
  EXPECT_EQ(
      sorted(
          numbers,
          [](const std::string& a, const std::string& b) { return compare_class_numbers(a, b); },
          [](const std::string& n) { return n; }),
      (Texts{"3", "9", "10", "20", "3a", "9a", "100"}));
}

// Without positions, classes go by the number inside their text: R1, 2, R10, then "Prix", which
// has none.
TEST(EditOrders, ClassesOfADay) {
  const auto cls = [](std::string number, std::optional<std::uint32_t> position = std::nullopt) {
    show::Class c;
    c.number = std::move(number);
    c.date = "other dates do not count";
    c.position = position;
    return c;
  };
  std::vector<show::Class> classes{cls("Prix"), cls("R10"), cls("2"), cls("R1")};
  // This date would sort before the others, yet "Prix" stays last, so the comparator ignores dates
  // and expects classes of a single day.
  classes[0].date = "a";
  const auto number = [](const show::Class& c) { return c.number; };
  EXPECT_EQ(sorted(classes, compare_classes_of_day, number), (Texts{"R1", "2", "R10", "Prix"}));
  // A set position beats every class without one, and 0 is a real position, not a missing one: "Y"
  // at 0 comes before "Z" at 1, and both before R1.
  classes.push_back(cls("Z", 1));
  classes.push_back(cls("Y", 0));
  EXPECT_EQ(sorted(classes, compare_classes_of_day, number),
            (Texts{"Y", "Z", "R1", "2", "R10", "Prix"}));
}

// Entry 6 has the earliest time; 3 and 5 share one and are ordered by id. Entries 2, 4 and 7
// follow, also by id, since an absent field, a number instead of text and a null record all count
// as no time. Starts 99 and 98 have no entry and end the list in the order given.
TEST(EditOrders, StartersByCreationTimeWithDanglingStartsLast) {
  testing::Show show;
  show.entry(5, 1).record = Json{{"erstellt_am", "2026-03-02T10:00"}};
  show.entry(3, 1).record = Json{{"erstellt_am", "2026-03-02T10:00"}};
  show.entry(4, 1).record = Json{{"erstellt_am", 20260301}};
  show.entry(2, 1).record = Json::object();
  show.entry(6, 1).record = Json{{"erstellt_am", "2026-03-01T09:00"}};
  show.entry(7, 1);  // record null
  const std::vector<show::Start> starts{start(99), start(5),  start(3), start(4),
                                        start(2),  start(98), start(6), start(7)};
  const auto less = [&](const show::Start& a, const show::Start& b) {
    return compare_by_sort_key(a, b, show.state);
  };
  // Kept up to the class's maximum from the front: a start whose entry is
  // not in the show never takes a real starter's place.
  EXPECT_EQ(sorted(starts, less, entry_of), (Ids{6, 3, 5, 2, 4, 7, 99, 98}));
}

// The third argument is the start number: 3 precedes 5, and the two starts without one follow in
// their given order.
TEST(EditOrders, StartNumbersWithoutNumberLast) {
  const std::vector<show::Start> starts{start(1, 0, 5), start(2, 0), start(3, 0, 3), start(4, 0)};
  EXPECT_EQ(sorted(starts, compare_start_numbers, entry_of), (Ids{3, 1, 2, 4}));
}

// Shared by the reordering and the numbering tests. The names are chosen for their letters: Müller
// and muller differ in umlaut and case, and Bœuf against Bzar shows where the ligature sorts.
// Entry 4 has a guest horse given by name only.
testing::Show riders_and_horses() {
  testing::Show show;
  show.person(1, "Hans", "Müller");
  show.person(2, "Hans", "muller");
  show.person(3, "Eva", "Bzar");
  show.horse(10, "Bœuf");
  show.horse(11, "Bzar");
  show.entry(1, 1, 10);
  show.entry(2, 2, 11);
  show.entry(3, 3, 10);
  show.entry(4, 3).guest_horse = "Anton";
  show.entry(5, 3, 11);
  return show;
}

TEST(EditOrders, ReorderByNameAndByHorse) {
  const testing::Show show = riders_and_horses();
  const std::vector<show::Start> starts{start(1), start(2), start(3),
                                        start(4), start(5), start(99)};
  const auto by = [&](auto compare) {
    return sorted(
        starts,
        [&](const show::Start& a, const show::Start& b) { return compare(a, b, show.state); },
        entry_of);
  };
  // Unlike the order by creation time, a start without an entry comes first here. Eva Bzar's three
  // entries are ordered by horse: Anton, Bzar, Bœuf, so œ sorts after z and not as "oe". Entry 1
  // precedes 2 although its horse sorts later, so the riders Müller and muller are told apart
  // before the horses are compared.
  EXPECT_EQ(by(compare_starts_by_rider), (Ids{99, 4, 5, 3, 1, 2}));
  // The keys swap roles: the horse decides first and the rider within one horse. Entries 5 and 2
  // share Bzar, and Eva Bzar comes before muller.
  EXPECT_EQ(by(compare_starts_by_horse), (Ids{99, 4, 5, 2, 3, 1}));
}

// Whole entries must come out in the same order as the starts above, so numbering a show and
// reordering a class agree with each other.
TEST(EditOrders, NumberShowByRiderAndHorse) {
  const testing::Show show = riders_and_horses();
  std::vector<show::Entry> entries;
  for (const auto& [id, entry] : show.state.entries) entries.push_back(entry);
  const auto by = [&](auto compare) {
    return sorted(
        entries,
        [&](const show::Entry& a, const show::Entry& b) { return compare(a, b, show.state); },
        [](const show::Entry& e) { return e.id; });
  };
  EXPECT_EQ(by(compare_entries_by_rider_and_horse), (Ids{4, 5, 3, 1, 2}));
  EXPECT_EQ(by(compare_entries_by_horse_and_rider), (Ids{4, 5, 2, 3, 1}));
}

TEST(EditOrders, WinningPoints) {
  testing::Show show;
  show.person(1, "", "Zahn");
  show.person(2, "", "Amsler");
  show.entry(1, 1).winning_points = {base::Decimal(15), base::Decimal(99), base::Decimal(12)};
  show.entry(2, 1).winning_points = {base::Decimal(12), std::nullopt, std::nullopt};
  show.entry(3, 1).winning_points = {std::nullopt, base::Decimal(50), std::nullopt};
  show.entry(4, 2);
  show.entry(5, 1).winning_points = {std::nullopt, std::nullopt, base::Decimal(-3)};
  // Of the values 15, 99 and 12 the key is the third. The second never counts by itself: entry 3
  // has only a 50 there and gets 0, the same as an entry that does not exist.
  EXPECT_EQ(points_key(show.state.entries[1]), base::Decimal(12));
  EXPECT_EQ(points_key(show.state, 3), base::Decimal(0));
  EXPECT_EQ(points_key(show.state, 77), base::Decimal(0));

  // Lowest points first, so the -3 of entry 5 leads. Entries 3 and 4 tie at 0 and keep the given
  // order, although the rider of 4 has the earlier name.
  const std::vector<show::Start> starts{start(1), start(2), start(3), start(4), start(5)};
  EXPECT_EQ(sorted(
                starts,
                [&](const show::Start& a, const show::Start& b) {
                  return compare_starts_by_points(a, b, show.state);
                },
                entry_of),
            (Ids{5, 3, 4, 1, 2}));
  std::vector<show::Entry> entries;
  for (const auto& [id, entry] : show.state.entries) entries.push_back(entry);
  // For entries the rider's name breaks a tie on points, so Amsler's entry 4 now comes before
  // Zahn's entry 3.
  EXPECT_EQ(sorted(
                entries,
                [&](const show::Entry& a, const show::Entry& b) {
                  return compare_entries_by_points(a, b, show.state);
                },
                [](const show::Entry& e) { return e.id; }),
            (Ids{5, 4, 3, 1, 2}));
}

// Starts without a place in the other class go last in both directions and keep their given order.
// Reversing the whole ascending list would wrongly bring 2 and 4 to the front.
TEST(EditOrders, FollowingAnotherClass) {
  // Places in the other class (a list of 5): 3, none, 0, none, 4.
  const std::vector<std::optional<std::size_t>> index{3, std::nullopt, 0, std::nullopt, 4};
  for (const bool descending : {false, true}) {
    std::vector<std::pair<std::uint64_t, FollowingPlace>> starts;
    for (std::uint64_t i = 0; i < index.size(); ++i) {
      starts.emplace_back(i + 1, following_place(index[i], 5, descending));
    }
    const auto ids = sorted(
        starts,
        [](const auto& a, const auto& b) { return compare_starts_following(a.second, b.second); },
        [](const auto& s) { return s.first; });
    EXPECT_EQ(ids, descending ? (Ids{5, 1, 3, 2, 4}) : (Ids{3, 1, 5, 2, 4})) << descending;
  }
}

TEST(EditOrders, ReorderByTheRankingOfAnotherClass) {
  testing::Show show;
  show.entry(1, 1, 10);  // A, the winner
  show.entry(2, 2, 20);  // B
  show.entry(3, 3);      // C, guest horse
  show.state.entries[3].guest_horse = "Guest";
  // Starts of this class: the same pairs in other entries, A's rider on
  // another horse, C's rider with another guest horse, an entry not in the
  // show.
  show.entry(11, 1, 10);
  show.entry(12, 2, 20);
  show.entry(13, 3).guest_horse = "Guest";
  show.entry(14, 1, 11);
  show.entry(15, 3).guest_horse = "guest";
  // Holds entry ids of the other class, winner first. A start is matched to them by rider and
  // horse, since the same pair has another entry id here.
  const std::vector<std::uint64_t> ranking{1, 2, 3};
  const std::vector<show::Start> starts{start(14), start(11), start(99),
                                        start(12), start(15), start(13)};
  // Keys count from the end of the ranking: the last of three gets 1 and the winner 3, so the
  // winner starts last. A start that matches nobody gets kNoNumber64 and goes behind them all.
  EXPECT_EQ(ranking_place_key(start(13), show.state, ranking), 1u);
  EXPECT_EQ(ranking_place_key(start(11), show.state, ranking), 3u);
  EXPECT_EQ(ranking_place_key(start(99), show.state, ranking), kNoNumber64);
  // Starts 14, 99 and 15 have no match and keep the given order. 14 has the winner's rider on
  // another horse, and 15 fails because guest horse names are compared with regard to case.
  EXPECT_EQ(sorted(
                starts,
                [&](const show::Start& a, const show::Start& b) {
                  return compare_starts_by_ranking(a, b, show.state, ranking);
                },
                entry_of),
            (Ids{13, 12, 11, 14, 99, 15}));
}

// An entry's key is the smallest of class number padded to six digits, class id and position over
// all its starts. Entry 1 starts in classes 10 and 2, and "000002" is less than "000010", so the
// start in c2b at 5 counts.
TEST(EditOrders, EntriesByFirstStart) {
  testing::Show show;
  for (std::uint64_t id : {1, 2, 3, 4, 5}) show.entry(id, id);
  show.state.published_classes[100].number = "10";
  show.state.published_classes[200].number = "2";
  show.state.published_classes[300].number = "1000000";
  show.state.classes["c10"].published = 100;
  show.state.classes["c2b"].published = 200;
  show.state.classes["c2a"].published = 200;
  show.state.classes["c7"].published = 300;
  show.state.start_lists["c10"] = {start(1, 1), start(2, 2)};
  show.state.start_lists["c2b"] = {start(1, 5), start(3, 1)};
  show.state.start_lists["c2a"] = {start(4, 9)};
  show.state.start_lists["c7"] = {start(5, 1)};
  show.state.start_lists["gone"] = {start(2, 7)};  // no class: six zeros
  EXPECT_EQ(first_start_key(1, show.state), (FirstStartKey{"000002", "c2b", 5}));
  EXPECT_EQ(first_start_key(2, show.state), (FirstStartKey{"000000", "gone", 7}));
  EXPECT_EQ(first_start_key(9, show.state), std::nullopt);
  std::vector<show::Entry> entries;
  for (const auto& [id, entry] : show.state.entries) entries.push_back(entry);
  // Entries 4, 3 and 1 all start in a class numbered 2: c2a comes before c2b whatever the
  // position, then 1 before 5 within c2b. The seven-digit number is not cut, and as text "1000000"
  // still sorts after the padded ones.
  EXPECT_EQ(sorted(
                entries,
                [&](const show::Entry& a, const show::Entry& b) {
                  return compare_entries_by_first_start(a, b, show.state);
                },
                [](const show::Entry& e) { return e.id; }),
            (Ids{2, 4, 3, 1, 5}));
}

// The order is fixed by kind, whatever order the phases are given in, and a repeated kind is kept
// once: the second call passes four phases and gets three back.
TEST(EditOrders, PhaseKindsOfACombinedClass) {
  using show::PhaseKind;
  EXPECT_EQ(order_phase_kinds({PhaseKind::Jumping, PhaseKind::Dressage, PhaseKind::Cross}),
            (std::vector{PhaseKind::Dressage, PhaseKind::Cross, PhaseKind::Jumping}));
  EXPECT_EQ(order_phase_kinds({PhaseKind::Jumping, PhaseKind::Multitest, PhaseKind::Jumping,
                               PhaseKind::Presentation}),
            (std::vector{PhaseKind::Presentation, PhaseKind::Jumping, PhaseKind::Multitest}));
  std::vector<std::uint32_t> ranks;
  for (const PhaseKind kind : {PhaseKind::Dressage, PhaseKind::Jumping, PhaseKind::Cross,
                               PhaseKind::Marathon, PhaseKind::Cones, PhaseKind::Derby,
                               PhaseKind::Open, PhaseKind::Multitest, PhaseKind::Presentation}) {
    ranks.push_back(phase_kind_rank(kind));
  }
  // Ranks are listed in the order of the loop above, so Presentation, asked last, has the lowest,
  // 0, and Cross ranks before Jumping.
  EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1, 3, 2, 4, 5, 6, 7, 8, 0}));
}

// The heavier group goes first; a and c both weigh 2 and keep the given order.
TEST(EditOrders, SectionGroupsByTotalWeight) {
  const std::vector<std::pair<char, std::uint64_t>> groups{{'a', 2}, {'b', 5}, {'c', 2}};
  EXPECT_EQ(
      sorted(
          groups,
          [](const auto& x, const auto& y) { return compare_section_groups(x.second, y.second); },
          [](const auto& g) { return g.first; }),
      (std::vector<char>{'b', 'a', 'c'}));
}

TEST(EditOrders, LargestRemainders) {
  const std::vector<double> shares{1.5, 2.5, 1.0};
  std::vector<std::size_t> order(shares.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(
      order, [&](std::size_t a, std::size_t b) { return compare_remainders(a, b, shares); });
  // The fractions are 0.5, 0.5 and 0, so only the parts after the point matter: the larger share
  // 2.5 gains nothing over 1.5, and the lower index goes first.
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
  // Whole parts 1, 2, 1; the one place left goes to the first of the order.
  std::vector<int> places{1, 2, 1};
  ++places[order[0]];
  EXPECT_EQ(places, (std::vector<int>{2, 2, 1}));

  const std::vector<double> mixed{0.2, 3.7, 1.7, 0.0 / 0.0, 2.9};
  // Passed in backwards, so the expected order cannot simply be the given one: 1 has to overtake
  // 2, with 3.7 and 1.7 both at about 0.7. The NaN share needs a defined place at the end, because
  // plain comparisons with NaN are all false and would give the sort an inconsistent order.
  std::vector<std::size_t> indices{4, 3, 2, 1, 0};
  std::ranges::stable_sort(
      indices, [&](std::size_t a, std::size_t b) { return compare_remainders(a, b, mixed); });
  EXPECT_EQ(indices, (std::vector<std::size_t>{4, 1, 2, 0, 3}));
}

}  // namespace
}  // namespace corvano::show
