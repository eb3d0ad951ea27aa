#pragma once
// The participants list: one row per entry with rider, horse, published
// class, the flags of the federation and the office, the private note, the
// entry's starts in the start lists and whether it can still be removed; and
// the names under which every view shows an entry's rider and horse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

// One start of an entry in a class's start list.
struct StartRef {
  std::string class_id;  // "class"
  std::string number;
  std::string date;
  std::string time;
  std::optional<std::uint32_t> start_number;
  std::optional<std::uint32_t> position;
  std::uint32_t order = 0;
  std::optional<std::string> phase;
};

struct DrivingHorse {
  std::string name;
  std::vector<std::string> phases;
};

struct EntryRow {
  std::uint64_t id = 0;
  std::uint64_t rider_id = 0;
  std::string rider;
  std::string town;
  std::string club;
  std::string nationality;
  std::string licences;
  std::string youth;
  std::optional<std::uint64_t> horse_id;
  std::string horse;
  bool guest_horse = false;
  std::uint64_t published = 0;
  std::string class_number;
  std::string category;
  std::string discipline;
  std::optional<std::string> team;
  bool not_starting = false;
  bool hors_concours = false;
  bool waiting_list = false;
  bool organiser_place = false;
  std::string fed_status;
  std::optional<base::Decimal> fee_paid;
  bool rider_changed = false;
  std::string comment;
  std::string remark;
  std::optional<std::int64_t> stage;
  std::uint32_t levels = 1;
  std::vector<StartRef> starts;
  std::vector<std::string> driving_phases;
  std::vector<DrivingHorse> driving_horses;
  // On the start list of a final class (a phase of a final class too): the
  // office refuses what its ranking reads of the entry until it is reopened.
  bool locked = false;
  // That refusal, as the office words it ("class 1 is final; reopen it
  // first"); none when the entry is in no final class.
  std::optional<std::string> final_refusal;
  bool ridden = false;
};

struct RiderDisplay {
  std::string name;
  std::string town;
  std::string club;
};

// The rider as views show it: the rider named on the entry, else the show's
// person, else "#" and the rider id.
RiderDisplay rider_display(const show::ShowState& state, const show::Entry& entry);

// The same written into the strings given, whose room is reused; the town
// only when `town` is given.
void fill_rider_display(const show::ShowState& state, const show::Entry& entry, std::string& name,
                        std::string& club, std::string* town = nullptr);
// The same with the rider's person already found (`show::state_person` of
// the entry's rider, none when the show holds none).
void fill_rider_display(const show::Entry& entry, const show::Person* person, std::string& name,
                        std::string& club, std::string* town = nullptr);

// The same texts as views into the entry's or the person's records; a name
// that is made (joined of its parts, or "#" and the rider id) is made in
// `room`, which the name then views. Valid while those and `room` are.
struct RiderDisplayTexts {
  std::string_view name;
  std::string_view club;
  std::string_view town;
};
RiderDisplayTexts rider_display_texts(const show::Entry& entry, const show::Person* person,
                                      std::string& room);

// The guest horse, else the first horse object's "pferdename" when it is a
// text (even an empty one), else the show's horse, else empty.
std::string horse_name(const show::ShowState& state, const show::Entry& entry);
// The same as a view into the state.
std::string_view horse_name_text(const show::ShowState& state, const show::Entry& entry);

// Empty for the federation's placeholder of a withheld text ("[12 Zeichen
// entfernt]"), else the text as it came.
std::string clear_removed_placeholder(std::string_view text);
// The same as a view into the text.
std::string_view without_removed_placeholder(std::string_view text);

// The rows of every entry, by lower-cased rider name, class number and id.
std::vector<EntryRow> build_entry_rows(const show::ShowState& state);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::StartRef);
CORVANO_JSON_TYPE(corvano::views::DrivingHorse);
CORVANO_JSON_TYPE(corvano::views::EntryRow);
