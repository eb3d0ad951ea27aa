/*
 * Builds the rows of the show's entry list and gives other views the rider, club, town and horse
 * texts of an entry. The row builder first gathers starts by entry, the classes that lock entries
 * and the entries with a result or a sheet; it then walks the entries once, fills each row from
 * these indexes and sorts the rows at the end. Names follow a fixed order of sources, from texts
 * held by the entry itself to the registered person or horse. Several helpers return views into
 * the entry, the state or a string of the caller, so these must outlive the returned text and stay
 * unchanged while it is used.
 */
#include "corvano/views/entry_rows.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "class_row_parts.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/startlist.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

using show::ShowState;

namespace {

// Made in the string given and trimmed in place: views ask it for every line
// they show, and a view that writes its lines one by one reuses the room.
void join_name_into(std::string& joined, const std::string& first, const std::string& last) {
  // Clearing keeps the capacity, so a string used again for the next line rarely needs new memory.
  joined.clear();
  joined.reserve(first.size() + 1 + last.size());
  joined += first;
  joined += ' ';
  joined += last;
  const std::string_view trimmed = base::trim_white_space(joined);
  if (trimmed.size() == joined.size()) return;
  // Blank names trim to an empty text that lies nowhere in `joined`.
  if (trimmed.empty()) {
    joined.clear();
    return;
  }
  // The offset is taken before anything is erased, because `trimmed` points into `joined`. The
  // tail goes first so that the offset still holds: an empty first name and "Muster" join to "
  // Muster", start is 1, nothing follows the name, and erasing one character from the front leaves
  // "Muster".
  const auto start = static_cast<std::size_t>(trimmed.data() - joined.data());
  joined.erase(start + trimmed.size());
  joined.erase(0, start);
}

// Gives null when the value is no object, the key is absent or its value is no text. The pointer
// leads into `value` and is good only as long as that value lives unchanged.
const std::string* string_member(const nlohmann::json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  if (found == value.end() || !found->is_string()) return nullptr;
  return &found->get_ref<const std::string&>();
}

// Position and start time of each rider line of a built start list.
struct BuiltPlace {
  std::uint32_t position = 0;
  std::optional<show::TimeOfDay> time;
};

// Builds the class's start list once and indexes it by entry, so the caller need not search the
// rows for each start.
std::map<std::uint64_t, BuiltPlace> built_places(const ShowState& state,
                                                 const std::string& class_id) {
  std::map<std::uint64_t, BuiltPlace> places;
  try {
    const show::StartListRows built = show::build_start_list(state, class_id);
    for (const show::StartListRow& row : built.rows) {
      if (const auto* starter = std::get_if<show::StartListRow::Starter>(&row.value)) {
        // Rows that are not riders are skipped. When an entry comes twice, `emplace` keeps its
        // first place.
        places.emplace(starter->entry, BuiltPlace{starter->position, starter->time});
      }
    }
  } catch (const base::Failure&) {
    // A list that cannot be built costs only the computed places: the caller then shows the
    // class's own time text and no position, and the remaining classes are not affected.
    places.clear();
  }
  return places;
}

// Each element of the entry's list gives one horse, even if it is no object or has no name, so
// order and number stay those of the entry. Phases that are not texts are left out.
std::vector<DrivingHorse> driving_horses(const show::Entry& entry) {
  std::vector<DrivingHorse> out;
  for (const nlohmann::json& horse : entry.horses_on_entry) {
    DrivingHorse driving;
    if (const std::string* name = string_member(horse, "pferdename")) driving.name = *name;
    if (horse.is_object()) {
      const auto phases = horse.find("einsaetze");
      if (phases != horse.end() && phases->is_array()) {
        for (const nlohmann::json& phase : *phases) {
          if (phase.is_string()) driving.phases.push_back(phase.get<std::string>());
        }
      }
    }
    out.push_back(std::move(driving));
  }
  return out;
}

}  // namespace

// Looks in the entry's derived texts, then the rider record on the entry, then the person given,
// and last makes a name from the rider's id. The views returned point into the entry, the person
// or `room`; using `room` again for another entry changes a name that was made in it.
RiderDisplayTexts rider_display_texts(const show::Entry& entry, const show::Person* person,
                                      std::string& room) {
  // The rider named on the entry, from the entry's texts when it holds
  // them: the same texts, without reading the entry's rider record.
  if (entry.texts.derived()) {
    using Item = show::EntryTexts::Item;
    // Derived texts without a rider name do not end the search; it goes on with the records below.
    if (const auto named = entry.texts.find(Item::RiderName)) {
      return {*named, entry.texts.find(Item::RiderClub).value_or(""),
              entry.texts.find(Item::RiderTown).value_or("")};
    }
  }
  const std::string* first = nullptr;
  const std::string* last = nullptr;
  const std::string* own_town = nullptr;
  const std::string* own_club = nullptr;
  // The rider written on the entry wins over the registered person, and all four texts come from
  // the same record, so a name is not mixed with another record's club or town.
  if (entry.rider_on_entry) {
    const show::RiderOnEntry& rider = *entry.rider_on_entry;
    first = &rider.first_name;
    last = &rider.last_name;
    own_town = &rider.town;
    own_club = &rider.club;
  } else if (person != nullptr) {
    first = &person->first_name;
    last = &person->last_name;
    own_town = &person->town;
    own_club = &person->club;
  }
  // Neither record is there, so the id stands in for the name: rider 4711 shows as "#4711", with
  // empty club and town.
  if (first == nullptr) {
    room.assign(1, '#');
    room += std::to_string(entry.rider);
    return {room, "", ""};
  }
  join_name_into(room, *first, *last);
  return {room, *own_club, *own_town};
}

void fill_rider_display(const show::Entry& entry, const show::Person* person, std::string& name,
                        std::string& club, std::string* town) {
  // `name` serves as the room, so a joined name is made directly in the caller's string.
  const RiderDisplayTexts texts = rider_display_texts(entry, person, name);
  // A name made in `name` is there already.
  if (texts.name.data() != name.data()) name = texts.name;
  club = texts.club;
  // A null `town` means that the caller does not want it.
  if (town != nullptr) *town = texts.town;
}

void fill_rider_display(const ShowState& state, const show::Entry& entry, std::string& name,
                        std::string& club, std::string* town) {
  // The person is not looked up when the entry carries its own rider record, since that record
  // would win anyway.
  const show::Person* person =
      entry.rider_on_entry ? nullptr : show::state_person(state, entry.rider);
  fill_rider_display(entry, person, name, club, town);
}

RiderDisplay rider_display(const ShowState& state, const show::Entry& entry) {
  RiderDisplay rider;
  fill_rider_display(state, entry, rider.name, rider.club, &rider.town);
  return rider;
}

// A guest horse comes before the name among the entry's own horses, and both come before the
// registered horse. The empty view at the end means that no source had a name.
std::string_view horse_name_text(const ShowState& state, const show::Entry& entry) {
  // A first horse record without a name text leaves the registered horse's.
  if (entry.texts.derived()) {
    if (const auto guest = entry.texts.find(show::EntryTexts::Item::GuestHorse)) return *guest;
    if (const auto name = entry.texts.find(show::EntryTexts::Item::HorseName)) return *name;
  } else if (entry.guest_horse) {
    return *entry.guest_horse;
  } else if (!entry.horses_on_entry.empty()) {
    // Only the first horse is read here; the further horses of a driving entry are listed by
    // `driving_horses`.
    const std::string* name = string_member(entry.horses_on_entry.front(), "pferdename");
    if (name != nullptr) return *name;
  }
  if (entry.horse) {
    if (const show::Horse* horse = show::state_horse(state, *entry.horse)) return horse->name;
  }
  return {};
}

std::string horse_name(const ShowState& state, const show::Entry& entry) {
  return std::string(horse_name_text(state, entry));
}

std::string_view without_removed_placeholder(std::string_view text) {
  constexpr std::string_view kEnding = " Zeichen entfernt]";
  const std::string_view trimmed = base::trim_white_space(text);
  // The ending has 18 characters, so with the bracket and one digit the shortest match has 20. In
  // "[345 Zeichen entfernt]", of 22 characters, the part between is 22 - 1 - 18 = 3 long: "345".
  if (trimmed.size() >= 20 && trimmed.front() == '[' && trimmed.ends_with(kEnding)) {
    const std::string_view digits = trimmed.substr(1, trimmed.size() - 1 - kEnding.size());
    if (!digits.empty() &&
        std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
      return {};
    }
  }
  // Any other text comes back as given, with its outer white space; the trimmed form serves only
  // for the test.
  return text;
}

std::string clear_removed_placeholder(std::string_view text) {
  return std::string(without_removed_placeholder(text));
}

std::vector<EntryRow> build_entry_rows(const ShowState& state) {
  std::map<std::uint64_t, std::vector<StartRef>> starts;
  for (const auto& [class_id, list] : state.start_lists) {
    // A start list whose class is not in the state adds no starts to any row.
    const auto cls = state.classes.find(class_id);
    if (cls == state.classes.end()) continue;
    const std::map<std::uint64_t, BuiltPlace> places = built_places(state, class_id);
    for (const show::Start& start : list) {
      StartRef ref;
      ref.class_id = class_id;
      ref.number = cls->second.number;
      ref.date = cls->second.date;
      const auto place = places.find(start.entry);
      // The computed time is preferred; without a place or a time in it, the text entered for the
      // class stands in, which need not be a clock time.
      if (place != places.end() && place->second.time) {
        ref.time = show::fmt_time_of_day(*place->second.time);
      } else {
        ref.time = std::string(base::trim_white_space(cls->second.time_text));
      }
      ref.start_number = start.start_number;
      if (place != places.end()) ref.position = place->second.position;
      ref.order = start.order;
      if (cls->second.phase) ref.phase = show::phase_kind_name(cls->second.phase->kind);
      starts[start.entry].push_back(std::move(ref));
    }
  }
  // The class the office would name in refusing an edit of the entry's
  // ranked lines: the page says so before it asks anything.
  const std::map<std::uint64_t, const show::Class*> finals = show::final_classes_listing(state);
  std::set<std::uint64_t> ridden;
  // The entry is the second part of a result's key and, below, of a sheet's key. Either record
  // alone makes an entry count as ridden.
  for (const auto& [key, result] : state.results) ridden.insert(key.second);
  for (const auto& [key, sheet] : state.sheets) ridden.insert(std::get<1>(key));

  std::vector<EntryRow> rows;
  rows.reserve(state.entries.size());
  for (const auto& [id, entry] : state.entries) {
    EntryRow row;
    row.id = id;
    row.rider_id = entry.rider;
    RiderDisplay rider = rider_display(state, entry);
    row.rider = std::move(rider.name);
    row.town = std::move(rider.town);
    row.club = std::move(rider.club);
    const auto person = state.persons.find(entry.rider);
    // Nationality, licences and youth come from the registered person only. For a rider not among
    // the persons they keep their defaults, though the name may still be known from the entry.
    if (person != state.persons.end()) {
      row.nationality = person->second.nationality;
      row.licences = person->second.licences;
      row.youth = person->second.youth;
    }
    // A guest horse has a name but leaves the id unset, so the row does not point to a registered
    // horse that is not the one shown.
    if (!entry.guest_horse) row.horse_id = entry.horse;
    row.horse = horse_name(state, entry);
    row.guest_horse = entry.guest_horse.has_value();
    row.published = entry.published;
    const auto published = state.published_classes.find(entry.published);
    const show::PublishedClass* pc =
        published == state.published_classes.end() ? nullptr : &published->second;
    if (pc != nullptr) {
      row.class_number = pc->number;
      row.category = pc->category_text;
      row.discipline = pc->discipline;
      row.levels = pc->levels;
    }
    if (entry.team) {
      const auto team = state.teams.find(*entry.team);
      // A team no longer in the state is shown by its key, so the entry does not look as if it had
      // no team.
      row.team = team == state.teams.end() ? *entry.team : team->second.name;
    }
    row.not_starting = entry.status == show::EntryStatus::NotStarting;
    row.hors_concours = entry.hors_concours;
    row.waiting_list = entry.waiting_list;
    row.organiser_place = entry.organiser_place;
    row.fed_status = entry.fed_status;
    row.fee_paid = entry.fee_paid;
    row.rider_changed = entry.rider_changed;
    row.comment = clear_removed_placeholder(entry.comment);
    const auto note = state.notes.find(id);
    if (note != state.notes.end()) row.remark = clear_removed_placeholder(note->second.remarks);
    row.stage = entry.stage;
    const auto own = starts.find(id);
    if (own != starts.end()) {
      // The list can be moved out because each entry id is met once in this walk. The stable sort
      // leaves starts that compare equal in the order they were gathered.
      row.starts = std::move(own->second);
      std::ranges::stable_sort(row.starts, show::compare_start_refs<StartRef>);
    }
    // Phases and horses of driving are filled only for a published class of the discipline "FA";
    // other rows leave both lists empty.
    if (pc != nullptr && pc->discipline == "FA") {
      for (const nlohmann::json& phase : pc->driving_phases) {
        if (phase.is_string()) row.driving_phases.push_back(phase.get<std::string>());
      }
      row.driving_horses = driving_horses(entry);
    }
    if (const auto final = finals.find(id); final != finals.end()) {
      row.locked = true;
      row.final_refusal = show::final_class_refusal(*final->second);
    }
    row.ridden = ridden.contains(id);
    rows.push_back(std::move(row));
  }
  // Entries that compare equal keep the order in which the state's entries were walked.
  std::ranges::stable_sort(rows, show::compare_entry_rows<EntryRow>);
  return rows;
}

}  // namespace corvano::views
