#pragma once
// The state of a show: its records as the replay of its operation log in
// stamp order. Each operation is checked against the state; one that no
// longer fits is refused and kept as a conflict, and the replay goes on.

#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/values_block.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/model.hpp"

namespace corvano::show {

using base::Decimal;

// Stamp order: millis, then counter, then the device's bytes.
inline std::strong_ordering compare_stamps(const Stamp& a, const Stamp& b) {
  return a <=> b;
}

// An operation the state refused.
struct Conflict {
  std::string operation;
  std::string message;
};

// A set of ids in text order, each once, kept as one text of the ids back to
// back and where each ends: a finalisation lists hundreds of ids, which then
// take two blocks of room rather than one each. Two sets of the same ids
// hold the same text and ends, so they compare as their members.
class SortedIds {
 public:
  SortedIds() = default;
  // The ids given, in any order and with repeats.
  explicit SortedIds(const std::vector<std::string>& ids);
  SortedIds(std::initializer_list<std::string_view> ids);
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // The i-th id in text order.
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_.data() + start, ends_[i] - start);
  }
  bool contains(std::string_view id) const;
  friend bool operator==(const SortedIds&, const SortedIds&) = default;

 private:
  // Takes ids that are in strictly increasing text order.
  template <typename Ids>
  void assign_sorted(const Ids& ids, std::size_t bytes);
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// A ClassFinalised of the replayed log.
struct Finalisation {
  std::string class_id;
  Stamp stamp;
  // The ids of the change's `based_on`.
  SortedIds based_on;
  // The change's `listed_entries`, ascending and each once, and the ids of
  // its `entry_edits`.
  std::vector<std::uint64_t> listed_entries;
  SortedIds entry_edits;
  // The ClassFinalised operation's id: the cards of what the finalisation
  // kept out name who finalised.
  std::string operation;
  // The change's `last_seen`, by device, each device once (its latest).
  std::vector<Stamp> last_seen;
  bool knows(std::string_view operation) const { return based_on.contains(operation); }
  // Whether the finalisation saw the operation of this stamp and id: it
  // knew it (`based_on`), or the operation is stamped no later than the last
  // one of its computer that the finalising computer held. A finalisation
  // stored without `last_seen` sees only what it knew.
  bool saw(const Stamp& stamp, std::string_view operation) const;
  // Whether an edit or removal of the entry, stamped before the
  // finalisation, is one that the finalisation holds back: the class listed
  // the entry and the finalisation did not know the edit.
  bool holds_back(std::uint64_t entry, std::string_view operation) const;
};

// The finalisation a ClassFinalised stamped so makes, as the operation of
// that id.
Finalisation finalisation_of(const ClassFinalised& finalised, const Stamp& stamp,
                             std::string operation = {});

// The ids of a change's `based_on` in text order, each once.
SortedIds based_on_ids(const std::vector<std::string>& ids);

// A set of operation ids. A replay adds one id for each result operation it
// applies and reads the set only when a class is finalised, so the ids are
// kept in blocks of text in the order they were added (no room of its own
// per id, no block copied when more come), and sorted only when read in
// text order.
class OperationIds {
 public:
  void insert(std::string_view id);
  // Room for about `ids` ids of about `size` bytes each, asked before the
  // first is added by a replay that knows about how many will come.
  void reserve(std::size_t ids, std::size_t size);
  // Ids as added, repeats included.
  std::size_t added() const { return ids_.size(); }
  std::string_view added_at(std::size_t i) const {
    const Span& span = ids_[i];
    return std::string_view(blocks_[span.block]).substr(span.start, span.size);
  }
  bool contains(std::string_view id) const;
  // The ids in text order, each once.
  std::vector<std::string> sorted() const;

 private:
  struct Span {
    std::uint32_t block = 0;
    std::uint32_t start = 0;
    std::uint32_t size = 0;
  };
  std::vector<std::string> blocks_;
  std::vector<Span> ids_;
};

struct LastWriter {
  Stamp stamp;
  std::string operation;
};

// An entered result of a rider or of a team.
struct ResultRecord {
  ResultRecord() = default;
  ResultRecord(std::optional<std::uint32_t> out, std::map<std::string, Decimal> values)
      : out(out), block(values), values(std::move(values)) {}

  std::optional<std::uint32_t> out;
  // `values` laid out in one block for the rankings: made with the record
  // and made anew by every change of the state that changes `values`
  // (`derive_block`). Kept before `values`, beside `out`, so that a ranking
  // reads the record's first lines only.
  scoring::ValuesBlock block;
  std::map<std::string, Decimal> values;

  void derive_block() { block.assign(values); }
  // The block, when it holds the values: a record made empty whose values
  // were put in by hand, or whose names are too long for a block, has
  // none.
  const scoring::ValuesBlock* values_block() const {
    if (block.size() == 0 && !values.empty()) return nullptr;
    assert(block.holds(values));
    return &block;
  }
};

// Who last sent one kind of data to the federation.
struct UploadRecord {
  std::string author;
  std::string operation;
  std::uint64_t millis = 0;
};

// A notice of the merge of a delivered entry.
struct DeliveryNotice {
  std::string operation;
  std::string text;
  std::uint64_t entry = 0;
};

// What kind of clash a conflict record describes.
enum class ConflictKind : std::uint8_t {
  ResultField = 0,      // a result field changed on two devices
  BeforeFinalised = 1,  // made before a finalisation that does not know it
  ClassFields = 2,      // class fields changed on two devices
  RidersMoved = 3,      // riders moved on two devices
  NumbersGiven = 4,     // start numbers given on two devices
  NumbersTwice = 5,     // start numbers given twice
  ClassTakenAway = 6,   // the class was removed on another device
  EntryTwice = 7,       // one entry id given to two entries on two devices
  PairTwice = 8,        // one rider with one horse entered twice in one class
  FinalKept = 9,        // a final class kept as finalised against a change of its lines
};

// A clash met while applying an operation, for the conflicts view.
struct ConflictRecord {
  std::string id;  // operation id, "#", and the operation's record count before it
  std::string operation;
  std::string class_id;
  ConflictKind kind = ConflictKind::ResultField;
  std::string message;
  std::optional<std::string> other;  // the operation that wrote the other version
  std::vector<std::string> items;
  nlohmann::json detail;
};

// A start number that the merge of a start list gave anew: the entry came
// with `from` (in its author's list, or in the list held for a rider that
// reached it from another device) and the merge's numbering gave it `to`.
struct Renumbered {
  std::string operation;
  std::string class_id;
  std::uint64_t entry = 0;
  std::uint32_t from = 0;
  std::uint32_t to = 0;
};

// An entry as the show held it when an operation removed it, with the start
// number it had in each class, so that what still stands for it can be
// named.
struct RemovedEntry {
  Entry entry;
  std::string device;  // of the operation that removed it
  std::map<std::string, std::optional<std::uint32_t>> numbers;
};

// A rank set by hand, with its reason.
struct HandRank {
  std::uint32_t rank = 0;
  std::string reason;
};

// Key orders of the state's maps whose keys hold variants: entries before
// teams, then by id; uploads by kind, then by their id.
struct RankKey {
  std::string class_id;
  Competitor competitor;
};
struct RankKeyLess {
  bool operator()(const RankKey& a, const RankKey& b) const;
};
struct UploadLess {
  bool operator()(const Upload& a, const Upload& b) const;
};

using ResultKey = std::pair<std::string, std::uint64_t>;                 // class, entry
using SheetKey = std::tuple<std::string, std::uint64_t, std::string>;    // class, entry, judge
using AsideKey = std::pair<std::string, std::uint32_t>;                  // class, slot
using TeamResultKey = std::pair<std::string, std::string>;               // class, team
using TeamSheetKey = std::tuple<std::string, std::string, std::string>;  // class, team, judge

// Where the records of one of the state's maps are, by id: an open
// addressing table of (id, record) slots, at least twice as many slots as
// records, probed linearly from the id's hash. A find reads one slot (one
// cache line) and then the record, where a find in the map walks a dozen
// nodes. The index points into the map of the state that keeps it: a copy
// holds none (its records are elsewhere), a move keeps it with the map's
// nodes.
template <typename Record>
class IdIndex {
 public:
  IdIndex() = default;
  IdIndex(const IdIndex&) noexcept {}
  IdIndex& operator=(const IdIndex& other) noexcept {
    if (this != &other) clear();
    return *this;
  }
  IdIndex(IdIndex&& other) noexcept
      : slots_(std::move(other.slots_)),
        size_(std::exchange(other.size_, 0)),
        shift_(std::exchange(other.shift_, kEmptyShift)) {
    other.slots_.clear();
  }
  IdIndex& operator=(IdIndex&& other) noexcept {
    if (this != &other) {
      slots_ = std::move(other.slots_);
      other.slots_.clear();
      size_ = std::exchange(other.size_, 0);
      shift_ = std::exchange(other.shift_, kEmptyShift);
    }
    return *this;
  }
  ~IdIndex() = default;

  std::size_t size() const { return size_; }

  // The record of the id; none when the index holds none.
  const Record* find(std::uint64_t id) const {
    if (size_ == 0) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slot_of(id);; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.record == nullptr) return nullptr;
      if (slot.id == id) return slot.record;
    }
  }

  // The slot a find of the id reads first, to be fetched ahead; none when
  // the index is empty.
  const void* first_slot(std::uint64_t id) const {
    return size_ == 0 ? nullptr : &slots_[slot_of(id)];
  }

  // Makes room for `count` records, so that putting them grows the table
  // no more.
  void reserve(std::size_t count) {
    if (count * 2 <= slots_.size()) return;
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    rehash(slots);
  }

  // Puts the record of the id, in place of the one the index holds.
  void put(std::uint64_t id, const Record* record) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot_of(id);
    for (; slots_[i].record != nullptr; i = (i + 1) & mask) {
      if (slots_[i].id == id) {
        slots_[i].record = record;
        return;
      }
    }
    slots_[i] = Slot{id, record};
    ++size_;
  }

  // Takes the id out; nothing when the index does not hold it. The slots
  // after it that were probed past it move back, so no slot is left marked.
  void erase(std::uint64_t id) {
    if (size_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot_of(id);
    for (;; hole = (hole + 1) & mask) {
      if (slots_[hole].record == nullptr) return;
      if (slots_[hole].id == id) break;
    }
    for (std::size_t next = (hole + 1) & mask; slots_[next].record != nullptr;
         next = (next + 1) & mask) {
      // The slot stays when its own first slot lies after the hole, up to it.
      const std::size_t home = slot_of(slots_[next].id);
      if (((next - home) & mask) < ((next - hole) & mask)) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = Slot{};
    --size_;
  }

  void clear() {
    slots_.clear();
    size_ = 0;
    shift_ = kEmptyShift;
  }

 private:
  struct Slot {
    std::uint64_t id = 0;
    const Record* record = nullptr;  // none: the slot is free
  };
  static constexpr unsigned kEmptyShift = 64;

  // Fibonacci hashing: ids that follow each other spread over the table.
  std::size_t slot_of(std::uint64_t id) const {
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void grow() { rehash(slots_.empty() ? 16 : slots_.size() * 2); }

  void rehash(std::size_t count) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(count, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(count));
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.record != nullptr) put(slot.id, slot.record);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  unsigned shift_ = kEmptyShift;
};

// The results of each class as (entry, record) pairs in entry order, where
// the results map keeps them under keys whose class part is a text compared
// at every node: a ranking reads a class's pairs from one vector. It points
// into the results map of the state that keeps it: a copy holds none, a move
// keeps it with the map's nodes. Kept by every change that adds or removes
// a result (`result_slot`, `store_result`, `erase_result`) and by a trial's
// taking back; see `class_results`.
class ClassResultIndex {
 public:
  using Pair = std::pair<std::uint64_t, const ResultRecord*>;

  ClassResultIndex() = default;
  ClassResultIndex(const ClassResultIndex&) noexcept {}
  ClassResultIndex& operator=(const ClassResultIndex& other) noexcept {
    if (this != &other) clear();
    return *this;
  }
  ClassResultIndex(ClassResultIndex&& other) noexcept
      : by_class_(std::move(other.by_class_)), size_(std::exchange(other.size_, 0)) {
    other.by_class_.clear();
  }
  ClassResultIndex& operator=(ClassResultIndex&& other) noexcept {
    if (this != &other) {
      by_class_ = std::move(other.by_class_);
      other.by_class_.clear();
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~ClassResultIndex() = default;

  // The pairs held, over all classes.
  std::size_t size() const { return size_; }

  // The class's pairs; none when the index holds none of the class.
  const std::vector<Pair>* of_class(const std::string& class_id) const {
    const auto held = by_class_.find(class_id);
    return held == by_class_.end() ? nullptr : &held->second;
  }

  // Puts the entry's record in the class, in place of the one held.
  void put(const std::string& class_id, std::uint64_t entry, const ResultRecord* record) {
    std::vector<Pair>& pairs = by_class_[class_id];
    // Results mostly come in entry order: the end is tried first.
    auto at = pairs.end();
    if (!pairs.empty() && pairs.back().first >= entry) {
      at = std::lower_bound(pairs.begin(), pairs.end(), entry,
                            [](const Pair& pair, std::uint64_t id) { return pair.first < id; });
    }
    if (at != pairs.end() && at->first == entry) {
      at->second = record;
      return;
    }
    pairs.insert(at, Pair{entry, record});
    ++size_;
  }

  // Takes the entry out of the class; nothing when the index does not hold it.
  void erase(const std::string& class_id, std::uint64_t entry) {
    const auto held = by_class_.find(class_id);
    if (held == by_class_.end()) return;
    std::vector<Pair>& pairs = held->second;
    const auto at =
        std::lower_bound(pairs.begin(), pairs.end(), entry,
                         [](const Pair& pair, std::uint64_t id) { return pair.first < id; });
    if (at == pairs.end() || at->first != entry) return;
    pairs.erase(at);
    --size_;
    if (pairs.empty()) by_class_.erase(held);
  }

  void clear() {
    by_class_.clear();
    size_ = 0;
  }

 private:
  std::unordered_map<std::string, std::vector<Pair>> by_class_;
  std::size_t size_ = 0;
};

// The entries of each published class, ascending, as one vector per class
// where a set of (published class, entry) pairs keeps a node per entry: a
// view reads a class's entries from one vector. Holds ids only, so a copy
// holds the same.
class PublishedEntries {
 public:
  // The pairs held, over all published classes.
  std::size_t size() const { return size_; }

  // The published class's entries; none when it holds none of the class.
  const std::vector<std::uint64_t>* of_published(std::uint64_t published) const {
    const auto held = by_published_.find(published);
    return held == by_published_.end() ? nullptr : &held->second;
  }

  void insert(std::uint64_t published, std::uint64_t entry) {
    std::vector<std::uint64_t>& ids = by_published_[published];
    auto at = ids.end();
    if (!ids.empty() && ids.back() >= entry) at = std::lower_bound(ids.begin(), ids.end(), entry);
    if (at != ids.end() && *at == entry) return;
    ids.insert(at, entry);
    ++size_;
  }

  void erase(std::uint64_t published, std::uint64_t entry) {
    const auto held = by_published_.find(published);
    if (held == by_published_.end()) return;
    std::vector<std::uint64_t>& ids = held->second;
    const auto at = std::lower_bound(ids.begin(), ids.end(), entry);
    if (at == ids.end() || *at != entry) return;
    ids.erase(at);
    --size_;
    if (ids.empty()) by_published_.erase(held);
  }

  // Every (published class, entry) pair, in that order.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs() const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    out.reserve(size_);
    for (const auto& [published, ids] : by_published_) {
      for (const std::uint64_t id : ids) out.emplace_back(published, id);
    }
    return out;
  }

  friend bool operator==(const PublishedEntries&, const PublishedEntries&) = default;

 private:
  std::map<std::uint64_t, std::vector<std::uint64_t>> by_published_;
  std::size_t size_ = 0;
};

struct ShowState {
  std::optional<Event> event;
  std::map<std::uint64_t, PublishedClass> published_classes;
  std::map<std::uint64_t, Person> persons;
  // Where each person of `persons` is, kept by every change that adds one
  // (`store_person`, `add_person`) and by a trial's taking back; see
  // `state_person`.
  IdIndex<Person> person_index;
  std::map<std::uint64_t, Contact> contacts;
  std::map<std::uint64_t, EntryNote> notes;
  std::map<std::uint64_t, Horse> horses;
  // Where each horse of `horses` is, kept by every change that adds one
  // (`store_horse`, `add_horse`) and by a trial's taking back; see
  // `state_horse`.
  IdIndex<Horse> horse_index;
  std::map<std::uint64_t, Entry> entries;
  // Where each entry of `entries` is, kept with `entries_by_published` by
  // `store_entry` and `erase_entry` (and by a trial's taking back); see
  // `state_entry`.
  IdIndex<Entry> entry_index;
  // The entries by published class: kept by every change that adds, edits or
  // removes an entry (and by a trial's taking back), through `store_entry`
  // and `erase_entry`, so that a view finds the entries of one published
  // class without walking all. A state whose entries were put in by hand
  // holds fewer pairs than entries; see `entries_of_published`.
  PublishedEntries entries_by_published;
  std::map<std::uint64_t, Entry> delivered_entries;
  std::vector<DeliveryNotice> delivery_notices;
  std::map<std::string, Team> teams;
  std::map<std::uint32_t, ScoringTableDef> scoring_tables;
  std::map<std::uint32_t, ProgrammeDef> programmes;
  std::map<std::uint32_t, ReasonDef> reasons;
  std::map<std::uint32_t, CategoryDef> categories;
  std::map<std::string, std::vector<nlohmann::json>> master;
  std::set<std::uint64_t> local_address_persons;
  std::map<std::string, Class> classes;
  std::map<std::string, std::vector<Start>> start_lists;
  std::map<std::string, Assignment> assignments;
  std::vector<RoleDef> roles;
  std::map<std::uint64_t, Official> officials;
  std::map<ResultKey, ResultRecord> results;
  // The results by class, kept with `results`; see `class_results`.
  ClassResultIndex result_index;
  std::map<SheetKey, JudgeSheet> sheets;
  std::map<AsideKey, JudgeSheet> aside_sheets;
  std::map<TeamResultKey, ResultRecord> team_results;
  std::map<TeamSheetKey, JudgeSheet> team_sheets;
  std::map<std::string, CombinedRanking> combined;
  std::map<std::uint64_t, Prizes> prizes;
  std::map<Upload, UploadRecord, UploadLess> uploads;
  std::map<RankKey, HandRank, RankKeyLess> ranks;
  std::map<ResultKey, Decimal> jury_penalties;
  std::map<std::string, std::uint64_t> class_changed_at;
  std::map<std::uint64_t, std::uint64_t> published_changed_at;
  std::vector<ConflictRecord> conflict_records;
  std::map<std::string, OperationIds> class_result_operations;
  // The ids of the accepted EntryEdited and EntryRemoved operations of each
  // entry, in replay order: what a finalisation of a class listing the
  // entry knew of it.
  std::map<std::uint64_t, std::vector<std::string>> entry_edit_operations;
  std::vector<Finalisation> finalisations;
  // For each computer (stamp device), the millis and counter of the latest
  // of its operations offered to the state, applied or refused: what a
  // finalisation made now has seen of it (`ClassFinalised::last_seen`).
  std::map<std::string, std::pair<std::uint64_t, std::uint32_t>, std::less<>> device_marks;
  // A division or joining of a published class being set aside whole
  // because it met a final class: the operations of one command, that come
  // one after another from one computer (see `set_aside_division`).
  struct DivisionAside {
    std::string device;
    std::string author;
    std::uint64_t published = 0;
    std::string first;
    std::string final_class;
    std::vector<std::string> classes;
  };
  std::optional<DivisionAside> division_aside;
  // The positions in `finalisations` by class; used while it indexes as many
  // finalisations as the list holds (see `set_finalisations`).
  struct FinalisationIndex {
    std::size_t count = 0;
    std::map<std::string, std::vector<std::size_t>> by_class;
  } finalisation_index;
  // Looked up by key only (a replay looks up one key per result field it
  // writes), so hashed.
  std::unordered_map<std::string, LastWriter> last_writers;
  std::optional<Stamp> last_stamp;
  std::vector<Conflict> conflicts;
  // Every start number a merge gave anew, in replay order.
  std::vector<Renumbered> renumbered;
  // The entries the log removed, each as it stood when removed, so that what
  // names an entry afterwards (a conflict's card, a result left for it) names
  // the rider and the horse; an entry added again under its id leaves it.
  std::map<std::uint64_t, RemovedEntry> removed_entries;
  // The number each class the log removed had when it was removed, so that
  // what names the class afterwards (a history line, a conflict's card, a
  // sync's notice) names it by its number; see `class_number_shown`.
  std::map<std::string, std::string> removed_class_numbers;
  // How many conflict records each operation has (the next record's number).
  std::map<std::string, std::uint32_t> conflict_record_counts;
};

// Stores the entry under its id in place of the one held, keeping
// `entries_by_published` and `entry_index`, with its texts derived
// (`derive_entry_texts`).
void store_entry(ShowState& state, std::uint64_t id, Entry entry);
// Takes the entry out, keeping `entries_by_published` and `entry_index`;
// nothing when none.
void erase_entry(ShowState& state, std::uint64_t id);
// Moves the entry's pair in `entries_by_published` after its published class
// changed in place from `from` to `to`.
void move_entry_index(ShowState& state, std::uint64_t id, std::uint64_t from, std::uint64_t to);

// The ids of the entries of the published class, ascending, from
// `entries_by_published`; none when it does not hold a pair for each entry
// (a state whose entries were put in by hand), and the caller walks them.
std::optional<std::vector<std::uint64_t>> entries_of_published(const ShowState& state,
                                                               std::uint64_t published);

// Stores the person under its id in place of the one held, keeping
// `person_index`.
void store_person(ShowState& state, std::uint64_t id, Person person);
// Adds the person unless the show holds one under its id, keeping
// `person_index`.
void add_person(ShowState& state, std::uint64_t id, Person person);
// Takes the person out, keeping `person_index`; nothing when none.
void erase_person(ShowState& state, std::uint64_t id);
// Stores the horse under its id in place of the one held, keeping
// `horse_index`.
void store_horse(ShowState& state, std::uint64_t id, Horse horse);
// Adds the horse unless the show holds one under its id, keeping
// `horse_index`.
void add_horse(ShowState& state, std::uint64_t id, Horse horse);
// Takes the horse out, keeping `horse_index`; nothing when none.
void erase_horse(ShowState& state, std::uint64_t id);
// Builds `entry_index`, `person_index`, `horse_index` and `result_index` anew
// from the maps, after a map was put back whole.
void rebuild_id_indexes(ShowState& state);

// The result of the entry in the class, added empty when the show holds
// none, keeping `result_index`.
std::map<ResultKey, ResultRecord>::iterator result_slot(ShowState& state,
                                                        const std::string& class_id,
                                                        std::uint64_t entry);
// Stores the result in place of the one held, keeping `result_index`.
void store_result(ShowState& state, const std::string& class_id, std::uint64_t entry,
                  ResultRecord record);
// Takes the result out, keeping `result_index`; nothing when none.
void erase_result(ShowState& state, const std::string& class_id, std::uint64_t entry);
void erase_result(ShowState& state, std::map<ResultKey, ResultRecord>::iterator result);

// The class's results as (entry, record) pairs in entry order: from
// `result_index` when it holds every result, else (a copy of a state,
// results put in by hand) from a walk of the map.
std::vector<ClassResultIndex::Pair> class_results(const ShowState& state,
                                                  const std::string& class_id);

// The entry of that id the show holds; none when it holds none. Readers of
// many entries (lists, rankings) find them through this: by `entry_index`
// when it holds every entry, else (a copy of a state, entries put in by
// hand) in the map.
inline const Entry* state_entry(const ShowState& state, std::uint64_t id) {
  if (state.entry_index.size() == state.entries.size()) return state.entry_index.find(id);
  const auto found = state.entries.find(id);
  return found == state.entries.end() ? nullptr : &found->second;
}

// The person of that id the show holds; none when it holds none. By
// `person_index` when it holds every person, else in the map.
inline const Person* state_person(const ShowState& state, std::uint64_t id) {
  if (state.person_index.size() == state.persons.size()) return state.person_index.find(id);
  const auto found = state.persons.find(id);
  return found == state.persons.end() ? nullptr : &found->second;
}

// The horse of that id the show holds; none when it holds none. By
// `horse_index` when it holds every horse, else in the map.
inline const Horse* state_horse(const ShowState& state, std::uint64_t id) {
  if (state.horse_index.size() == state.horses.size()) return state.horse_index.find(id);
  const auto found = state.horses.find(id);
  return found == state.horses.end() ? nullptr : &found->second;
}

// Asks for the index's slot that a find of the entry or the person reads
// first to be fetched ahead: readers that go through many ids call it some
// ids before they find them, so that the loads of the finds overlap.
inline void fetch_entry_ahead(const ShowState& state, std::uint64_t id) {
  if (const void* slot = state.entry_index.first_slot(id)) __builtin_prefetch(slot);
}
inline void fetch_person_ahead(const ShowState& state, std::uint64_t id) {
  if (const void* slot = state.person_index.first_slot(id)) __builtin_prefetch(slot);
}

// A result (values, or a judge's marks) that the show keeps for an entry
// it no longer holds: shown nowhere, as good as lost.
struct LostResult {
  std::string class_id;
  std::uint64_t entry = 0;
  bool marks = false;  // a judge's marks rather than result values
  friend auto operator<=>(const LostResult&, const LostResult&) = default;
};

// Whether the show still keeps that result or those marks while it holds no
// such entry: what a sync says was lost, and what an undo that brings the
// entry back (or a removal of the result) settles.
bool still_lost(const ShowState& state, const LostResult& lost);

// A start number given anew as this computer's lists show it: the entry
// now starts in `class_id` (a class the state holds) with `to`; before, it
// carried `from` there, or in the class it started in of the same published
// class (one divided, joined or made of phases since), none when it started
// in none of them or had no number there.
struct NumberShownAnew {
  std::string class_id;
  std::uint64_t entry = 0;
  std::optional<std::uint32_t> from;
  std::uint32_t to = 0;
};

// What operations added to a show did not apply, and the start numbers the
// merge gave anew, as against a mark of the state taken before they came:
// the one record that an archive import, a pull and a download tell.
struct ReplayNews {
  // Operations the replay refused: stored and kept as they stood, the state
  // unchanged by them.
  std::vector<Conflict> refused;
  // Results that now stand for an entry removed.
  std::vector<LostResult> lost;
  // Numbers the merge gave anew to entries this computer held before, that
  // its lists show changed; none for a change only another computer saw.
  std::vector<NumberShownAnew> renumbered;
  // The numbers the classes named by `refused` and `lost` had before, for
  // those the state no longer holds.
  std::map<std::string, std::string> classes_gone;
  // How many operations did not apply: the refused ones and the results
  // kept for an entry removed.
  std::size_t not_applied() const { return refused.size() + lost.size(); }
  bool empty() const { return refused.empty() && lost.empty() && renumbered.empty(); }
};

// What a state has refused, lost and numbered anew so far, with the start
// numbers its lists show. A mark of no state (a new show) holds nothing: it
// showed no number, so no number changed.
class ReplayMark {
 public:
  ReplayMark() = default;
  explicit ReplayMark(const ShowState& state);
  // What the state holds that the mark did not.
  ReplayNews news(const ShowState& state) const;
  // The numbers that the merge gives otherwise than at the mark (anew since,
  // or no longer anew: a row now given the number it came with) and that
  // the lists show changed since (`ReplayNews::renumbered`).
  std::vector<NumberShownAnew> numbers_shown_anew(const ShowState& state) const;

 private:
  struct ClassShown {
    std::uint64_t published = 0;
    std::string number;
  };
  std::set<std::string> refused_;
  std::set<LostResult> lost_;
  std::set<std::tuple<std::string, std::string, std::uint64_t, std::uint32_t, std::uint32_t>>
      renumbered_;
  // The entries held, the classes, and each entry's start numbers by class.
  std::set<std::uint64_t> entries_;
  std::map<std::string, ClassShown> classes_;
  std::map<std::uint64_t, std::map<std::string, std::optional<std::uint32_t>>> numbers_;
};

// Replays a log: sorts it stably by stamp, gathers its finalisations, and
// offers each operation in turn to `state_apply_operation`. Never fails.
ShowState rebuild_show_state(std::vector<Operation> operations);

// The finalisations of a log in stamp order (`operations` sorted by stamp).
std::vector<Finalisation> collect_finalisations(const std::vector<Operation>& operations);

// Puts the finalisations the rule consults (in stamp order) into the state.
void set_finalisations(ShowState& state, std::vector<Finalisation> finalisations);

// Sorts operations stably by stamp.
inline void sort_by_stamp(std::vector<Operation>& operations) {
  sort_operations(operations);
}

// Offers one operation: the rule for changes made before a finalisation, then
// the change itself. On refusal the show's records stay as they were, a
// `Conflict` of the operation's id and the message is appended to `conflicts`
// and the message is returned; none when the operation was applied. Either
// way `last_stamp` becomes the operation's stamp.
std::optional<std::string> state_apply_operation(ShowState& state, const Operation& operation);
// The same for an operation the caller gives up: the change's records are
// moved into the state, and the change may be left emptied.
std::optional<std::string> state_apply_operation(ShowState& state, Operation&& operation);

// The class's number when the show holds it, else the id itself.
std::string class_label(const std::map<std::string, Class>& classes, const std::string& class_id);

// How a class is shown where the show may no longer hold it: its number;
// else the number it had when the log removed it; else, for a class whose id
// is its published class's, that published class's number; none rather than
// the id, which no secretary knows.
std::optional<std::string> class_number_shown(const ShowState& state, const std::string& class_id);

// The class is held and it, or the parent class of its phase, is Final.
bool class_is_final(const std::map<std::string, Class>& classes, const std::string& class_id);

// Final when the parent class of the class's phase is held and Final, else the
// class's own status.
ClassStatus effective_class_status(const ShowState& state, const Class& cls);

// The ClassFinalised that covers every accepted result and start-list
// operation of the class (their ids in text order).
Change finalisation_change(const ShowState& state, const std::string& class_id);

// Appends a conflict record; its id is the operation's id, "#" and the number
// of records of that operation already present.
void record_conflict(ShowState& state, const Operation& operation, const std::string& class_id,
                     ConflictKind kind, std::string message, std::optional<std::string> other,
                     std::vector<std::string> items, nlohmann::json detail);

// Records the operation as the last writer of a piece key (the key is copied
// only for a piece not held yet).
void set_last_writer(ShowState& state, const std::string& key, const Operation& operation);

// The operation last recorded under a piece key.
std::optional<std::string> last_writer_operation(const ShowState& state, const std::string& key);

// The last writer of a class setting (its dotted path in the class's JSON
// form, as a class conflict names it) and of a result field of an entry;
// none when no operation wrote it.
const LastWriter* class_setting_writer(const ShowState& state, const std::string& class_id,
                                       std::string_view path);
const LastWriter* result_field_writer(const ShowState& state, const std::string& class_id,
                                      std::uint64_t entry, std::string_view field);

// Fills the `seen` parts of the ClassSet and StartsSet changes that lack them
// with the class or start list as the earlier changes of the list leave it.
// Never fails.
void fill_seen_values(const ShowState& state, std::vector<Change>& changes);

}  // namespace corvano::show
