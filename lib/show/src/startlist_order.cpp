/*
 * Gives the sort orders for starts and judge assignments, each as a less-than test that leaves the
 * sorting to its caller. The team and name orders look the entry up in the state by the id a start
 * carries, and the name and judge orders first reduce each side to a key and then compare the keys
 * field by field. Nothing here changes the state. Missing records and unlisted values get a
 * fallback place or key rather than an error.
 */
#include "corvano/show/startlist_order.hpp"

#include <algorithm>

#include "corvano/base/collate.hpp"

namespace corvano::show {

namespace {

// The place of the entry's team in the class's team list; the list's length
// for an entry without a listed team.
std::size_t team_place(const ShowState& state, const Class& cls, std::uint64_t entry_id) {
  const Entry* entry = state_entry(state, entry_id);
  if (entry == nullptr || !entry->team) return cls.teams.size();
  // A team that is not listed gives the end iterator, so the difference is again the list's
  // length.
  const auto it = std::ranges::find(cls.teams, *entry->team);
  return static_cast<std::size_t>(it - cls.teams.begin());
}

// The horse name of the start list's name order.
std::string start_horse_name(const Entry& entry, const ShowState& state) {
  if (entry.guest_horse) return *entry.guest_horse;
  if (!entry.horses_on_entry.empty()) {
    // Only the first horse is looked at; when it has no text name, the horse the entry refers to
    // is tried next.
    const nlohmann::json& first = entry.horses_on_entry.front();
    if (first.is_object()) {
      const auto name = first.find("pferdename");
      if (name != first.end() && name->is_string()) return name->get<std::string>();
    }
  }
  if (entry.horse) {
    if (const Horse* horse = state_horse(state, *entry.horse)) return horse->name;
  }
  return {};
}

}  // namespace

// Reads decimal digits after at most one plus sign; empty text, a lone sign or any other character
// gives nothing. Leading zeros are accepted, so "007" reads as 7.
std::optional<std::uint64_t> read_unsigned_text(std::string_view text, std::uint64_t limit) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so the value cannot pass the limit or wrap. With limit 255, "255"
    // passes as 25 <= (255 - 5) / 10 = 25, while "256" fails as 25 > (255 - 6) / 10 = 24.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool compare_by_order(const Start& a, const Start& b) {
  return a.order < b.order;
}

// With teams 7 and 3 listed in that order, starts of team 7 get place 0, of team 3 place 1, and
// those without a listed team place 2, at the end. Within one place the start order decides.
bool compare_by_team(const Start& a, const Start& b, const ShowState& state, const Class& cls) {
  const std::size_t place_a = team_place(state, cls, a.entry);
  const std::size_t place_b = team_place(state, cls, b.entry);
  if (place_a != place_b) return place_a < place_b;
  return a.order < b.order;
}

StartNameKey start_name_key(std::uint64_t entry_id, const ShowState& state) {
  const Entry* entry = state_entry(state, entry_id);
  // Entries the state does not hold share the default key, so they tie with each other.
  if (entry == nullptr) return StartNameKey{};
  return start_name_key(*entry, state);
}

StartNameKey start_name_key(const Entry& held, const ShowState& state) {
  StartNameKey key;
  const Entry* entry = &held;
  key.stage = entry->stage.value_or(0);
  // The rider's name kept on the entry wins over the person record; with neither, both names stay
  // as the key was made.
  if (entry->rider_on_entry) {
    key.last_name = entry->rider_on_entry->last_name;
    key.first_name = entry->rider_on_entry->first_name;
  } else if (const Person* person = state_person(state, entry->rider)) {
    key.last_name = person->last_name;
    key.first_name = person->first_name;
  }
  key.horse = start_horse_name(*entry, state);
  return key;
}

std::strong_ordering compare_start_name_keys(const StartNameKey& a, const StartNameKey& b) {
  if (const auto c = a.stage <=> b.stage; c != 0) return c;
  if (const auto c = base::collate_compare(a.last_name, b.last_name); c != 0) return c;
  if (const auto c = base::collate_compare(a.first_name, b.first_name); c != 0) return c;
  return base::collate_compare(a.horse, b.horse);
}

// Builds both keys anew on each call.
bool compare_by_name(const Start& a, const Start& b, const ShowState& state) {
  return compare_start_name_keys(start_name_key(a.entry, state), start_name_key(b.entry, state)) <
         0;
}

JudgePositionKey judge_position_key(const Assignment& assignment, std::string_view positions) {
  JudgePositionKey key;
  // One past the last position, so an assignment without a single known letter sorts after those
  // with one.
  key.place = positions.size();
  if (assignment.letter && assignment.letter->size() == 1) {
    const std::size_t found = positions.find((*assignment.letter)[0]);
    if (found != std::string_view::npos) key.place = found;
  }
  if (const auto number = read_unsigned_text(assignment.id)) {
    key.id = *number;
  } else {
    key.id = assignment.id;
  }
  return key;
}

bool compare_by_judge_position(const Assignment& a, const Assignment& b,
                               std::string_view positions) {
  const JudgePositionKey key_a = judge_position_key(a, positions);
  const JudgePositionKey key_b = judge_position_key(b, positions);
  if (key_a.place != key_b.place) return key_a.place < key_b.place;
  // Ids of different kinds are ordered by kind, which also ensures that the std::get calls below
  // find the same kind in both keys.
  if (key_a.id.index() != key_b.id.index()) return key_a.id.index() < key_b.id.index();
  if (const auto* number_a = std::get_if<std::uint64_t>(&key_a.id)) {
    return *number_a < std::get<std::uint64_t>(key_b.id);
  }
  return base::byte_compare(std::get<std::string>(key_a.id), std::get<std::string>(key_b.id)) < 0;
}

}  // namespace corvano::show
