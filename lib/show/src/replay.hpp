#pragma once
// Replays that build a state from nothing: the replay of a loaded log and the
// replays straight from the rows of a show file. Each applies its operations
// by moving their records into the state, and keeps beside the state an
// index of the start lists by entry, which only its own applies change.

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show::detail {

// Whether two texts are equal, compared in place for the short ids (of
// classes) that a replay sets beside the one before at every operation: a
// call of the library's compare costs more than the compare itself.
inline bool same_text(const std::string& a, const std::string& b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (size < 8) {
    for (std::size_t i = 0; i < size; ++i) {
      if (x[i] != y[i]) return false;
    }
    return true;
  }
  // The first and the last eight bytes (overlapping below sixteen), then
  // what lies between them.
  std::uint64_t p = 0;
  std::uint64_t q = 0;
  std::memcpy(&p, x, 8);
  std::memcpy(&q, y, 8);
  if (p != q) return false;
  std::memcpy(&p, x + size - 8, 8);
  std::memcpy(&q, y + size - 8, 8);
  if (p != q) return false;
  return size <= 16 || std::memcmp(x + 8, y + 8, size - 16) == 0;
}

// Called with the state before each operation is offered outside a trial
// (set by the tests, which try every offer through a trial as well).
extern void (*offer_check)(ShowState& state, const Operation& operation);

// The classes whose start list holds each entry.
class StartListIndex {
 public:
  // Each class once, in no particular order.
  const std::vector<const std::string*>& classes_listing(std::uint64_t entry) const;
  // The class's start list is now `listed` (none when it went); it held
  // the entries `before`.
  void relist(const std::string& class_id, const std::vector<std::uint64_t>& before,
              const std::vector<Start>* listed);
  // The entry is in no start list any more.
  void forget(std::uint64_t entry) { classes_.erase(entry); }

 private:
  std::unordered_map<std::uint64_t, std::vector<const std::string*>> classes_;
  // The ids of the classes listed, where `classes_` points.
  std::unordered_set<std::string> ids_;
};

// The entries each person has been the rider of: for every entry held, at
// least its rider now. Entries change their rider only by the kinds that put
// or edit an entry (EventImported, EntryDelivered, EntryAdded, EntryEdited);
// after each of them the entries it put are noted again. An entry removed,
// or given another rider, may stay listed: readers check the entry itself.
class RiderIndex {
 public:
  const std::vector<std::uint64_t>& entries_of(std::uint64_t person) const;
  void note(std::uint64_t person, std::uint64_t entry);
  // Room for this many persons.
  void reserve(std::size_t persons) { entries_.reserve(persons); }

 private:
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> entries_;
};

// What a replay keeps of one class, so that the operations of the class
// find their places without a search of the state's maps by class text:
// whether the class counted as final when last asked, the class's
// finalisations, and by entry the entry's result and the last writers of
// its fields and its judges' sheets. The places stay valid: a replay takes
// no key out of `results` but through `forget_result`, none out of
// `last_writers`, and sheets of the class out of `sheets` only by the kinds
// that then note it here. The fields and judges are kept by their number in
// the class, so that finding a writer or a sheet of an entry compares
// numbers, not the texts of the state's keys.
class ClassPlaces {
 public:
  // Whether the class is final, asked again once the classes may have
  // changed (`generation` differs from the one it was asked at).
  bool is_final(const ShowState& state, const std::string& class_id, std::uint64_t generation);
  bool final() const { return final_; }
  // The positions of the class's finalisations in the state's list.
  const std::vector<std::size_t>* finalisations(const ShowState& state,
                                                const std::string& class_id);
  // The entry's result record, made empty when the state holds none.
  ResultRecord& result(ShowState& state, const std::string& class_id, std::uint64_t entry);
  // The entry's result record taken out of the state.
  void forget_result(ShowState& state, const std::string& class_id, std::uint64_t entry);
  using SheetPlace = std::map<SheetKey, JudgeSheet>::iterator;
  // The sheet under the key (of this class), or the end of `sheets`.
  SheetPlace sheet(ShowState& state, const SheetKey& key);
  // Where a sheet under the key (of this class, not held) goes in `sheets`,
  // as a hint for its insertion: beside the entry's other sheets.
  SheetPlace new_sheet_hint(ShowState& state, const SheetKey& key);
  // The entry's sheet at `place` (of this class) is no longer kept here, so
  // that it can be taken out of `sheets`.
  void drop_sheet(std::uint64_t entry, SheetPlace place);
  // The entry's sheet of the judge is at `place` (the end of `sheets`: none).
  void keep_sheet(std::uint64_t entry, std::string_view judge, SheetPlace place,
                  const ShowState& state);
  // Sheets of the class were taken out or put elsewhere.
  void forget_sheets();
  // set_last_writer for the piece of a result field ("r/" key).
  void set_writer(ShowState& state, const std::string& class_id, std::uint64_t entry,
                  std::string_view field, const Operation& operation);

 private:
  using WriterNode = std::pair<const std::string, LastWriter>;
  struct Writer {
    std::uint32_t field;
    WriterNode* node;
  };
  struct Sheet {
    std::uint32_t judge;
    SheetPlace place;
  };
  struct OfEntry {
    std::map<ResultKey, ResultRecord>::iterator result;
    bool held = false;
    std::vector<Writer> writers;
    std::vector<Sheet> sheets;
  };
  // The number of a text among `texts`, which gets it when new; `last` is
  // the number found last, asked first (the operations of a class come in
  // runs of one field or one judge).
  static std::uint32_t number_of(std::vector<std::string>& texts, std::uint32_t& last,
                                 std::string_view text);
  std::uint64_t asked_at_ = 0;
  bool asked_ = false;
  bool final_ = false;
  bool finalisations_found_ = false;
  const std::vector<std::size_t>* finalisations_ = nullptr;
  std::vector<std::string> fields_;
  std::uint32_t last_field_ = 0;
  std::vector<std::string> judges_;
  std::uint32_t last_judge_ = 0;
  // The entry's places; the last entry asked for is at hand (the map's
  // values keep their places).
  OfEntry& of_entry(std::uint64_t entry) {
    if (!last_of_ || last_entry_ != entry) {
      last_of_ = &entries_[entry];
      last_entry_ = entry;
    }
    return *last_of_;
  }
  std::unordered_map<std::uint64_t, OfEntry> entries_;
  std::uint64_t last_entry_ = 0;
  OfEntry* last_of_ = nullptr;
};

// What a replay keeps beside the state.
struct ReplayIndex {
  StartListIndex start_lists;
  RiderIndex riders;
  // By class; the places of the last class asked for are at hand.
  std::unordered_map<std::string, ClassPlaces> places;
  std::string places_class;
  ClassPlaces* last_places = nullptr;
  // Counts the operations that may change the classes (every kind but the
  // result kinds and StartsSet, which only read them).
  std::uint64_t class_generation = 0;
  // About how many operations the replay offers (none: not known).
  std::size_t expected_operations = 0;
  ClassPlaces& places_of(const std::string& class_id) {
    if (!last_places || !same_text(places_class, class_id)) {
      last_places = &places[class_id];
      places_class = class_id;
    }
    return *last_places;
  }
  // Drops the places, for a state changed otherwise than by this replay.
  void forget_places() {
    places.clear();
    last_places = nullptr;
    places_class.clear();
  }
  // The class of the last result operation applied, with its places in the
  // state's `class_result_operations` and `class_changed_at` (the latter
  // once touched): result operations come in runs of one class, and a
  // replay never takes a key out of either map, so the places stay valid.
  struct LastClass {
    std::string id;
    OperationIds* operations = nullptr;
    std::uint64_t* changed_at = nullptr;
  } last_class;
};

// A state built from nothing by offering operations one by one.
class Replay {
 public:
  explicit Replay(std::vector<Finalisation> finalisations = {});
  // Not copied: the index's last class points into this state's maps (a
  // move keeps their nodes).
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;
  Replay(Replay&&) = default;
  Replay& operator=(Replay&&) = default;
  // Room for what about that many operations write, so that the state's
  // hashed maps, and each class's result operations, need not grow as the
  // operations come.
  void expect(std::size_t operations);
  // As state_apply_operation; the operation's change may be left emptied.
  std::optional<std::string> offer(Operation& operation);
  ShowState& state() { return state_; }
  ShowState take() { return std::move(state_); }

 private:
  ShowState state_;
  ReplayIndex index_;
};

// The replay of operations given in stamp order without their finalisations
// gathered first. Each operation is applied as though no later finalisation
// of its class existed; each ClassFinalised met then checks that this held:
// that every operation of its class offered since the class's previous
// finalisation is one it lists in `based_on`. Where that holds for every
// finalisation, the state is the one the replay of the whole log gives.
class StreamReplay {
 public:
  // False when the stream can no longer give that state: the operation is
  // stamped before the previous one, or it is a finalisation that does not
  // list an operation of its class applied before it.
  bool offer(Operation& operation);
  // See Replay::expect.
  void expect(std::size_t operations) { replay_.expect(operations); }
  // The state, with the finalisations in the order they were met.
  ShowState finish();

 private:
  Replay replay_;
  std::vector<Finalisation> finalisations_;
  // Per class, the operations under the finalisation rule offered since the
  // class's last finalisation: the applied ones as the ids the state's
  // `class_result_operations` added from `applied_from` on, the refused ones
  // as copies of their ids.
  struct Undecided {
    std::size_t applied_from = 0;
    std::vector<std::string> refused;
  };
  std::unordered_map<std::string, Undecided> undecided_;
  // The table of the ids a finalisation lists, kept for the next.
  std::vector<std::uint32_t> lookup_slots_;
  std::string last_undecided_class_;
  Undecided* last_undecided_ = nullptr;
};

}  // namespace corvano::show::detail
