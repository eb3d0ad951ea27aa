#pragma once
// Entries, the persons and horses they name, teams, the rows of a start list,
// the private data delivered apart, and the small records of an entry edit.

#include <array>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"

namespace corvano::show {

using base::Decimal;

enum class EntryStatus { Entered, NotStarting };

struct WinningPoints {
  std::optional<Decimal> rider;
  std::optional<Decimal> horse;
  std::optional<Decimal> pair;
};

// The rider's names carried with the entry itself.
struct RiderOnEntry {
  std::string first_name;
  std::string last_name;
  std::string town;
  std::string club;
};

struct Entry;

// Texts that lists show of an entry and take from the entry alone: members
// of its first horse record and of `record`, the rider named on it, its
// status and comment, and its fee and points as texts. Read through
// `entry_texts`, which derives them afresh when the entry holds none; the
// show's state keeps them with each entry it stores or changes, so that a
// line reads one block of text instead of the entry's scattered fields and
// the records' JSON objects.
class EntryTexts {
 public:
  enum class Item : std::uint8_t {
    Pony,         // "pony_groessenkategorie" as it stands
    PonyPermit,   // "hat_pony_startbewilligung" when true: "\u2713"
    Signalement,  // "pferd_signalement"
    Owner,        // "pferd_besitzer"
    Breeder,      // "pferd_zuechter"
    Sire,         // "vater_name"
    Dam,          // "mutter_name"
    DamSire,      // "vater_der_mutter_name"
    HorseName,    // "pferdename", even an empty text
    Turnout,      // the record's "fahren_gespann": a text, or a whole number >= 0
    Width,        // the record's "wagenbreite", the same
    // Of the rider named on the entry (none when it names none): first and
    // last name joined by a blank and trimmed, club, town, and last and
    // first name joined by a blank.
    RiderName,
    RiderClub,
    RiderTown,
    RiderSort,
    Status,      // `fed_status`
    Comment,     // `comment`
    Fee,         // `fee_paid` without trailing zeros
    PointsPair,  // the winning points, the same
    PointsHorse,
    PointsRider,
    GuestHorse,  // `guest_horse`
  };
  static constexpr std::size_t kItems = 22;
  static_assert(static_cast<std::size_t>(Item::GuestHorse) + 1 == kItems);

  // Derives the texts of the entry's records.
  static EntryTexts of(const Entry& entry);
  // Whether these were derived (an entry made by hand holds none).
  bool derived() const { return derived_; }
  // The item; none when the record holds no such text.
  std::optional<std::string_view> find(Item item) const {
    const auto i = static_cast<std::size_t>(item);
    if ((present_ & (1u << i)) == 0) return std::nullopt;
    const std::size_t begin = begin_of(i);
    return std::string_view(text_).substr(begin, begin_of(i + 1) - begin);
  }
  // Whether the item is there.
  bool has(Item item) const { return (present_ & (1u << static_cast<std::size_t>(item))) != 0; }
  // Where the texts lie, for a reader that asks for them ahead.
  const char* storage() const { return text_.data(); }
  friend bool operator==(const EntryTexts&, const EntryTexts&) = default;

 private:
  // Where the item `i` begins in `text_`; its end is where the next begins.
  std::size_t begin_of(std::size_t i) const {
    if (!wide_) return begins_[i];
    std::uint32_t begin = 0;
    std::memcpy(&begin, text_.data() + i * sizeof begin, sizeof begin);
    return begin;
  }

  // The flags first, then the short offsets and the text, so that a line
  // reads them from the few cache lines it reads of the entry.
  std::uint32_t present_ = 0;
  bool derived_ = false;
  // Texts too long for 16-bit offsets hold their offsets, 32 bits each, at
  // the start of `text_`.
  bool wide_ = false;
  std::array<std::uint16_t, kItems + 1> begins_{};
  std::string text_;
};

// The fields a list's line reads come first, beside the derived texts, so
// that a line finds them in few cache lines of the entry.
struct Entry {
  std::uint64_t id = 0;
  std::uint64_t rider = 0;
  EntryStatus status = EntryStatus::Entered;
  bool hors_concours = false;
  bool waiting_list = false;
  bool organiser_place = false;
  bool rider_changed = false;
  std::optional<std::uint64_t> horse;
  std::optional<std::int64_t> stage;
  // Derived from the entry's other fields by the state that holds the entry
  // (`derive_entry_texts`); not part of the entry's JSON form.
  EntryTexts texts;
  std::optional<std::string> team;
  std::optional<std::string> guest_horse;
  std::uint64_t published = 0;
  std::optional<std::uint32_t> programme;
  std::optional<RiderOnEntry> rider_on_entry;
  std::string fed_status;
  std::string comment;
  std::optional<Decimal> fee_paid;
  WinningPoints winning_points;
  // One raw federation object per horse named on the entry.
  std::vector<nlohmann::json> horses_on_entry;
  std::optional<std::uint64_t> entered_by;
  std::vector<std::uint64_t> other_horses;
  std::optional<std::string> fed_changed_at;
  nlohmann::json record;
};

// Derives the entry's `texts` from its fields anew.
void derive_entry_texts(Entry& entry);

// The entry's texts: those it holds when derived, else derived into `fresh`.
inline const EntryTexts& entry_texts(const Entry& entry, EntryTexts& fresh) {
  if (entry.texts.derived()) return entry.texts;
  fresh = EntryTexts::of(entry);
  return fresh;
}

// The horse part of an entry, moved as one piece by an edit.
struct HorseOnEntry {
  std::optional<std::uint64_t> horse;
  std::optional<std::string> guest_horse;
  std::vector<nlohmann::json> horses_on_entry;
};

// The rider part of an entry, moved as one piece by an edit.
struct RiderChange {
  std::uint64_t rider = 0;
  std::optional<RiderOnEntry> rider_on_entry;
  bool changed = false;
};

// The fields of one entry changed at once; an absent field is left as it is.
struct EntryEdit {
  std::optional<EntryStatus> status;
  std::optional<bool> hors_concours;
  std::optional<HorseOnEntry> horse;
  std::optional<RiderChange> rider;
  std::optional<std::uint64_t> published;
  std::optional<std::int64_t> stage;  // 0 removes the level
  std::optional<std::string> comment;
  // Per horse of the entry, the federation codes of the phases it goes in.
  std::optional<std::vector<std::vector<std::string>>> horse_phases;
};

// Applies an edit: status, hors_concours, rider, published, stage, comment and
// horse in that order, then horse_phases into the horse objects now in place
// (under "einsaetze"; horses that are not objects and lists beyond the
// entry's horses are passed over).
void apply_entry_edit(Entry& entry, const EntryEdit& edit);

struct Person {
  std::uint64_t id = 0;
  std::string first_name;
  std::string last_name;
  std::string town;
  std::string nationality;
  std::string club;
  std::string licences;
  std::string youth;
};

struct Horse {
  std::uint64_t id = 0;
  std::string name;
  std::string signalement;
  std::string owner;
  std::string breeder;
  nlohmann::json record;
};

struct Team {
  std::string id;
  std::uint64_t published = 0;
  std::string name;
  std::optional<std::uint32_t> start_number;
};

// Private contact data of one person.
struct Contact {
  std::uint64_t person = 0;
  std::string salutation;
  std::string street;
  std::string postcode;
  std::string country;
  std::string email;
  std::string phone_private;
  std::string phone_mobile;
  std::string language;
  std::optional<std::string> birth_date;
};

// Private note on one entry.
struct EntryNote {
  std::uint64_t entry = 0;
  std::string remarks;
  std::string companion;
};

// One row of a start list.
struct Start {
  std::uint64_t entry = 0;
  std::uint32_t order = 0;
  std::optional<std::uint32_t> start_number;
  std::optional<std::uint32_t> team_order;  // the team's place, from 1
};

// The variants of Competitor.
struct CompetitorEntry {
  std::uint64_t id = 0;
};

struct CompetitorTeam {
  std::string id;
};

// The entry or team whose rank is set.
struct Competitor {
  using Entry = CompetitorEntry;
  using Team = CompetitorTeam;
  std::variant<Entry, Team> value;
};

}  // namespace corvano::show

// JSON forms (declared in the matching *_json.cpp).
CORVANO_JSON_TYPE(corvano::show::EntryStatus);
CORVANO_JSON_TYPE(corvano::show::WinningPoints);
CORVANO_JSON_TYPE(corvano::show::RiderOnEntry);
CORVANO_JSON_TYPE(corvano::show::Entry);
CORVANO_JSON_TYPE(corvano::show::HorseOnEntry);
CORVANO_JSON_TYPE(corvano::show::RiderChange);
CORVANO_JSON_TYPE(corvano::show::EntryEdit);
CORVANO_JSON_TYPE(corvano::show::Person);
CORVANO_JSON_TYPE(corvano::show::Horse);
CORVANO_JSON_TYPE(corvano::show::Team);
CORVANO_JSON_TYPE(corvano::show::Contact);
CORVANO_JSON_TYPE(corvano::show::EntryNote);
CORVANO_JSON_TYPE(corvano::show::Start);
CORVANO_JSON_TYPE(corvano::show::Competitor);
