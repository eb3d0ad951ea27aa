#pragma once
// The orders in which the editing commands put starts, entries, classes and
// groups before they change a show: the start-order commands (`reorder`,
// `number_show`, `number`), `rearrange_rider`, the section planning and the
// start-order grouping, and the class set-up commands. Each is a less-than
// test for a stable sort: elements that compare equal keep their order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/startlist_order.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

// Team order of the starts of a class, before they are numbered.
using show::compare_by_team;

// --- Classes ------------------------------------------------------------------

// The classes of one date: the place given by hand (classes without one
// after), the leading number of the class number, the number text.
bool compare_classes_of_day(const show::Class& a, const show::Class& b);

// Class numbers: a shorter text first, texts of equal length by bytes
// (9 < 10 < 100; 9a after 10).
bool compare_class_numbers(std::string_view a, std::string_view b);

// The phase kinds of a combined class: presentation, dressage, cross,
// jumping, marathon, cones, derby, open, multitest.
std::uint32_t phase_kind_rank(show::PhaseKind kind);

// The kinds sorted by rank, each kind once.
std::vector<show::PhaseKind> order_phase_kinds(std::vector<show::PhaseKind> kinds);

// --- Starters of a class --------------------------------------------------------

// The key that decides which starters a class keeps when it has more than
// its maximum: the entry's creation text (`erstellt_am` of its federation
// record; "~" when it has none, after every dated entry), then its id. A
// start whose entry the show does not hold is `dangling` and goes after every
// real starter, so that it never takes the place of one.
struct CreationKey {
  bool dangling = false;
  std::string created;
  std::uint64_t id = 0;
  friend auto operator<=>(const CreationKey&, const CreationKey&) = default;
};

CreationKey creation_key(const show::Start& start, const show::ShowState& state);
bool compare_by_sort_key(const show::Start& a, const show::Start& b, const show::ShowState& state);

// The start numbers of a rider's starts; a start without a number last.
bool compare_start_numbers(const show::Start& a, const show::Start& b);

// --- `reorder` ------------------------------------------------------------------

// Rider name collated, then horse name collated.
bool compare_starts_by_rider(const show::Start& a, const show::Start& b,
                             const show::ShowState& state);
// Horse name collated, then rider name collated.
bool compare_starts_by_horse(const show::Start& a, const show::Start& b,
                             const show::ShowState& state);

// The pair's winning points, else the rider's, else zero (the horse's are
// never used); zero for an entry the show does not hold.
base::Decimal points_key(const show::Entry& entry);
base::Decimal points_key(const show::ShowState& state, std::uint64_t entry);

bool compare_starts_by_points(const show::Start& a, const show::Start& b,
                              const show::ShowState& state);

// A start's place in the other class followed (`index` in that class's start
// list); with `descending` counted from the end (the list's length less the
// index). None for a start without a place.
using FollowingPlace = std::optional<std::uint64_t>;
FollowingPlace following_place(std::optional<std::size_t> index, std::size_t other_length,
                               bool descending);

// Starts with a place first, by place; those without one after them.
bool compare_starts_following(const FollowingPlace& a, const FollowingPlace& b);

// n - j for the first entry j of the other class's ranking (n entries, best
// first) with the start's rider, horse and guest horse; the largest value
// when none matches or the show does not hold the start's entry.
std::uint64_t ranking_place_key(const show::Start& start, const show::ShowState& state,
                                const std::vector<std::uint64_t>& ranking);

bool compare_starts_by_ranking(const show::Start& a, const show::Start& b,
                               const show::ShowState& state,
                               const std::vector<std::uint64_t>& ranking);

// --- `number_show` --------------------------------------------------------------

bool compare_entries_by_rider_and_horse(const show::Entry& a, const show::Entry& b,
                                        const show::ShowState& state);
bool compare_entries_by_horse_and_rider(const show::Entry& a, const show::Entry& b,
                                        const show::ShowState& state);
// Points, then the rider's name collated.
bool compare_entries_by_points(const show::Entry& a, const show::Entry& b,
                               const show::ShowState& state);

// The smallest (published class number padded with "0" to six characters,
// class id, order) over the entry's starts in all classes; none for an entry
// without starts.
using FirstStartKey = std::tuple<std::string, std::string, std::uint32_t>;
std::optional<FirstStartKey> first_start_key(std::uint64_t entry, const show::ShowState& state);

// By first start; entries without a start after all others.
bool compare_entries_by_first_start(const show::Entry& a, const show::Entry& b,
                                    const show::ShowState& state);

// --- Sections and grouping ------------------------------------------------------

// Groups of riders by their total weight (their horses), the larger first.
bool compare_section_groups(std::uint64_t total_a, std::uint64_t total_b);

// Indices of the shares of an apportionment by the largest remainders: the
// larger fractional part first, then the lower index. A share whose
// fractional part is not a number comes after all others, by index.
bool compare_remainders(std::size_t a, std::size_t b, const std::vector<double>& shares);

}  // namespace corvano::show
