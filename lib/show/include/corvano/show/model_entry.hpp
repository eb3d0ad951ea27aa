#pragma once
// Entries, the persons and horses they name, teams, the rows of a start list,
// the private data delivered apart, and the small records of an entry edit.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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

struct Entry {
  std::uint64_t id = 0;
  std::uint64_t published = 0;
  std::uint64_t rider = 0;
  std::optional<std::uint64_t> horse;
  std::optional<std::string> guest_horse;
  EntryStatus status = EntryStatus::Entered;
  bool hors_concours = false;
  std::optional<std::string> team;
  std::optional<std::uint32_t> programme;
  // One raw federation object per horse named on the entry.
  std::vector<nlohmann::json> horses_on_entry;
  std::optional<std::int64_t> stage;
  std::optional<RiderOnEntry> rider_on_entry;
  bool waiting_list = false;
  std::optional<Decimal> fee_paid;
  bool organiser_place = false;
  std::string fed_status;
  std::optional<std::uint64_t> entered_by;
  std::vector<std::uint64_t> other_horses;
  WinningPoints winning_points;
  std::optional<std::string> fed_changed_at;
  bool rider_changed = false;
  std::string comment;
  nlohmann::json record;
};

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
