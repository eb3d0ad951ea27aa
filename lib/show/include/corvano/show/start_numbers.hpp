#pragma once
// The start number of a row that comes into a start list: a late entry, an
// entry moved into a class, a rider that reaches a list from another device.
// Builders ask `incoming_start_number` for the number to write, and the
// state's merge of a start list asks the same rule for the riders it numbers,
// so both give the same number.
//
// Numbers are counted over a scope: the whole show when the event has fixed
// numbers, else the class, where the phases of a class made of phases count
// as one class (a competitor carries one number through them). A pair, one
// rider with one horse, keeps the number it carries in the scope: the row
// takes it from a row of the same entry, or of another entry of the same
// rider and horse, in another list of the scope. Only a pair without a number
// there takes a new one, one above the greatest number of the scope.
//
//   const auto number = incoming_start_number(state, cls, entry, rows);
//
// Under fixed numbers a road that gives many rows at once (a class set up,
// a list drawn again, entries whose rider or horse changed) asks one
// `PairNumbers` of the show, which reads every list once and remembers what
// it gives, so that a pair met twice gets one number and two new pairs two:
//
//   PairNumbers book(state);
//   const std::vector<std::uint64_t> fresh = book.number_rows(rows);
//
// A new number a road writes is only its guess: the road names the entries
// whose number is new (`StartsSet::next_numbers`), and the state gives them
// their pair's number, else the next free one, when it merges the list, so
// that two offices that each gave the next number to a new pair end with two
// numbers. Entries whose rider or horse changes take theirs from
// `give_changed_pairs`, which a delivery that changes a pair asks too when
// the state applies it.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvano::show {

struct Class;
struct Entry;
struct ShowState;
struct Start;

// The pair a fixed start number belongs to: one rider with one horse, a
// guest horse known by its name. The entries of one pair in several
// published classes carry one number.
struct StartNumberPair {
  std::uint64_t rider = 0;
  std::optional<std::uint64_t> horse;
  std::optional<std::string> guest_horse;
  auto operator<=>(const StartNumberPair&) const = default;
};

StartNumberPair start_number_pair(const Entry& entry);

// True when the class's numbers are being given: the event's switch under
// fixed numbers, else the class's own.
bool start_numbers_given(const ShowState& state, const Class& cls);

// True when the entry may hold `number` in the class whose list will stand
// as `rows`: no other row of `rows` holds it, and no entry of another pair
// holds it in the other lists of the class's scope.
bool start_number_free_for(const ShowState& state, const Class& cls, std::uint64_t entry,
                           std::uint32_t number, const std::vector<Start>& rows);

// The number that the entry's pair carries in a list of the class's scope
// other than the class's own, or none. The entry's own rows come first, then
// those of the other entries of its rider and horse, lists in ascending class
// id. A number that `rows` (the class's list as it will stand) holds for
// another entry is passed over.
std::optional<std::uint32_t> carried_start_number(const ShowState& state, const Class& cls,
                                                  std::uint64_t entry,
                                                  const std::vector<Start>& rows);

// The greatest start number in the lists of the class's scope other than the
// class's own, or 0.
std::uint32_t highest_start_number_beside(const ShowState& state, const Class& cls);

// The number of the entry's row coming into the class, whose list will stand
// as `rows` (the entry's row not among them): none when numbers are not
// given; the number its pair carries; else one above the greatest of the
// scope and of `rows`.
// True when the show has fixed numbers and they have been given: every row
// then carries its pair's number.
bool fixed_numbers_given(const ShowState& state);

// The numbers the pairs of a show with fixed numbers carry, read from every
// start list in ascending class id, and the numbers given since.
class PairNumbers {
 public:
  explicit PairNumbers(const ShowState& state);

  struct Given {
    std::uint32_t number = 0;
    bool fresh = false;  // one above the greatest, carried by no pair before
  };

  // The number of the entry whose pair is, or becomes, `pair`: the number
  // another entry of the pair carries; else the entry's own number, when no
  // other entry carries it (but those of `leaving`, which leave that pair in
  // the same edit and are given theirs after it); else one above the
  // greatest. The entry carries it from then on, and its old number stays
  // with the others that carry it.
  Given give(std::uint64_t entry, const StartNumberPair& pair,
             const std::vector<std::uint64_t>& leaving = {});

  // Gives every row the number of its entry's pair (an entry the show does
  // not hold keeps its row as it is); answers the entries whose number is
  // fresh, in row order, for the state to give them as the next free ones
  // when the list is merged.
  std::vector<std::uint64_t> number_rows(std::vector<Start>& rows);

 private:
  struct Holder {
    std::uint64_t entry = 0;
    std::uint32_t number = 0;
  };
  void carry(std::uint64_t entry, const StartNumberPair& pair, std::uint32_t number);
  void forget(std::uint64_t entry);

  const ShowState& state_;
  std::map<StartNumberPair, std::vector<Holder>> pairs_;  // in the order met
  std::map<std::uint64_t, std::pair<StartNumberPair, std::uint32_t>> entries_;
  std::map<std::uint32_t, std::vector<std::uint64_t>> holders_;
  std::uint32_t highest_ = 0;
};

// An entry whose rider or horse changes, and the pair it becomes.
struct ChangedPair {
  std::uint64_t entry = 0;
  StartNumberPair pair;
};

// Under fixed numbers given, the number each entry whose pair changes takes
// in all its lists, in the order given: its new pair's by `PairNumbers::give`,
// the entries after it leaving their old pairs in the same edit. A number is
// fresh for every entry that takes one first given here, so that the state
// gives the next free one to all of them alike when it merges their lists.
// Empty unless the show's fixed numbers are given.
std::vector<std::pair<std::uint64_t, PairNumbers::Given>> give_changed_pairs(
    const ShowState& state, const std::vector<ChangedPair>& changed);

std::optional<std::uint32_t> incoming_start_number(const ShowState& state, const Class& cls,
                                                   std::uint64_t entry,
                                                   const std::vector<Start>& rows);

// The number of a row that travels with its entry into the class's list (a
// move between sections, a division of a class into sections), whose list
// will stand as `rows` (the row's own not among them, or without a number):
// the number it brings, when no other row of `rows` holds it; else that of a
// row coming in (`incoming_start_number`): none while the class's numbers are
// not given, the number its pair carries, or the next free one. `fresh` when
// the number is none the pair carries, for the road to name the entry in
// `next_numbers`.
struct TravellingNumber {
  std::optional<std::uint32_t> number;
  bool fresh = false;
};
TravellingNumber travelling_start_number(const ShowState& state, const Class& cls,
                                         std::uint64_t entry, std::optional<std::uint32_t> brought,
                                         const std::vector<Start>& rows);

// A final class keeps its numbers. The switch of fixed numbers clears every
// class's numbers: the first final class (by id) whose start list holds a
// number refuses it. Numbering the whole show gives every list new numbers:
// the first final class refuses it. None when nothing refuses. The builders
// fail with `final_numbers_refusal`, the show view gives it to the page
// before anything is asked.
const Class* final_class_refusing_fixed_numbers(const ShowState& state);
const Class* final_class_refusing_show_numbers(const ShowState& state);

// "class {} is final: its numbers cannot change; reopen it first" (the
// class's number).
std::string final_numbers_refusal(const Class& cls);

}  // namespace corvano::show
