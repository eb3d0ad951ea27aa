// Late entries: one rider with one horse entered in one or more published
// classes by `add_entry`. Each class gets an entry of its own, with the team
// it joins or founds in a team class, the registry person or horse it brings
// into the show, and its row in a start list when a class is set up.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/show/pair_repeats.hpp"
#include "corvano/show/placeholder_horse.hpp"

namespace corvano::edits {

using show::ShowState;

namespace {

// The horse of a new entry: its id, its guest name and its horse object.
struct NewHorse {
  std::uint64_t id = 0;
  std::optional<std::string> guest;
  nlohmann::json object;
};

// Turns the horse a command names into what the new entry stores. Only a registry horse the show
// does not hold yet adds a change, its `HorseAdded`; a horse of the show or a guest adds none.
NewHorse resolve_new_horse(const ShowState& state, const fedapi::HorseArg& horse,
                           const show::Person& rider, EntryChanges& changes) {
  if (const auto* registry = std::get_if<fedapi::RegistryHorse>(&horse)) {
    const show::Horse& candidate = registry->horse;
    // The placeholder id is what every guest entry carries, so a registry horse under it could not
    // be told from a guest. A guest comes in by name, through the last branch.
    if (candidate.id == show::kPlaceholderHorse) base::fail("not a horse of the registry");
    // A horse the show already holds is used as held, not as the registry delivers it, and is not
    // asked for its paid sport year again.
    if (const auto held = state.horses.find(candidate.id); held != state.horses.end()) {
      return {candidate.id, std::nullopt, entry_horse_object(held->second)};
    }
    const auto year = show_sport_year(state);
    // Without a year the rule returns true, so `*year` in the message is read only when there is
    // one.
    if (!paid_sport_year_rule(candidate.record, year)) {
      base::fail("{} is not registered with Redaz Ozaruzevez for {}", candidate.name, *year);
    }
    changes.push_back(show::HorseAdded{candidate});
    return {candidate.id, std::nullopt, entry_horse_object(candidate)};
  }
  if (const auto* own = std::get_if<fedapi::ShowHorse>(&horse)) {
    const auto held = state.horses.find(own->id);
    if (held == state.horses.end()) base::fail("unknown horse {}", own->id);
    return {own->id, std::nullopt, entry_horse_object(held->second)};
  }
  // Whether a guest horse is allowed depends on the rider, so the rider has to be resolved before
  // this function is called.
  if (!guest_licence_rule(rider.licences)) {
    base::fail("{} {} has no guest licence: a guest horse is only for riders with one",
               rider.first_name, rider.last_name);
  }
  std::string name = guest_horse_name(std::get<fedapi::Guest>(horse).name);
  // A guest has no registry data, so its object leaves out the description, owner and breeder that
  // `entry_horse_object` writes.
  nlohmann::json object = {{"pferd_id", show::kPlaceholderHorse},
                           {"pferdename", name},
                           {"einsaetze", nlohmann::json::array()}};
  return {show::kPlaceholderHorse, std::move(name), std::move(object)};
}

}  // namespace

// Pairs each team of the published class with its number of riders. The teams are listed at 0
// first, so one without riders still appears and can be joined. Entries on the waiting list do not
// count; the status is not looked at, so a rider marked as not starting still fills a place.
std::vector<std::pair<std::string, std::uint64_t>> collect_published_teams(
    const ShowState& state, std::uint64_t published) {
  std::vector<std::pair<std::string, std::uint64_t>> teams;
  for (const auto& [id, team] : state.teams) {
    if (team.published == published) teams.emplace_back(id, 0);
  }
  for (const auto& [id, entry] : state.entries) {
    if (entry.published != published || entry.waiting_list || !entry.team) continue;
    for (auto& [team, riders] : teams) {
      if (team == *entry.team) ++riders;
    }
  }
  return teams;
}

// Builds the changes for one late entry under the id `entry`, which the caller must have chosen as
// a free one. The state itself is not touched: a refusal at any step leaves nothing behind.
EntryChanges prepare_add_entry(const ShowState& state, std::uint64_t published,
                               const fedapi::RiderArg& rider, const fedapi::HorseArg& horse,
                               const std::optional<TeamChoice>& team, std::uint64_t entry) {
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end()) base::fail("unknown published class {}", published);
  const show::PublishedClass& cls = found->second;

  std::optional<std::string> team_id;
  std::optional<show::Team> founded;
  // In a class without a team size a team choice is ignored and the entry gets no team.
  if (cls.team_size) {
    if (!team) base::fail("a team class: the entry joins a team or makes a new one");
    if (const auto* found_team = std::get_if<FoundTeam>(&*team)) {
      const std::string_view name = base::trim_white_space(found_team->name);
      if (name.empty()) base::fail("a new team needs a name");
      // The team's id is the entry's id as text, so entry 7042 founds team "7042" and a free entry
      // id serves for both.
      founded = show::Team{std::to_string(entry), published, std::string(name), std::nullopt};
      team_id = founded->id;
    } else {
      const std::string& id = std::get<JoinTeam>(*team).id;
      // Only teams of this published class are searched, so the id of another class's team is
      // refused here as unknown.
      const auto teams = collect_published_teams(state, published);
      const auto joined =
          std::ranges::find(teams, id, &std::pair<std::string, std::uint64_t>::first);
      if (joined == teams.end()) base::fail("no team {} in class {}", id, cls.number);
      // With a team size of 4, a team of 3 takes the entry and a team of 4 is refused.
      if (joined->second >= *cls.team_size) {
        base::fail("the team {} is full ({} riders)", state.teams.at(id).name, *cls.team_size);
      }
      team_id = id;
    }
  }

  refuse_final_classes(state, published);

  // The order of the changes matters: team, person and horse come before the `EntryAdded` that
  // refers to them by id, and the start list rows come last.
  EntryChanges changes;
  if (founded) changes.push_back(show::TeamSet{*founded});
  const ResolvedRider resolved = resolve_rider(state.persons, rider, changes);
  NewHorse new_horse = resolve_new_horse(state, horse, resolved.person, changes);

  // The guest name belongs to the pair because all guest horses share one id; without it, two
  // guests of one rider would look like the same horse.
  show::refuse_repeated_pair(
      state, {published, {resolved.person.id, new_horse.id, new_horse.guest}}, entry);

  show::Entry added;
  added.id = entry;
  added.published = published;
  added.rider = resolved.person.id;
  added.horse = new_horse.id;
  added.guest_horse = new_horse.guest;
  added.team = team_id;
  added.horses_on_entry.push_back(std::move(new_horse.object));
  added.rider_on_entry = resolved.on_entry;
  // `prepare_remove_entry` takes back only entries with this flag, so a late entry without it
  // could not be removed again.
  added.organiser_place = true;
  added.record = nullptr;
  changes.push_back(show::EntryAdded{std::move(added)});

  // Gives no changes when no class is found for the entry; it then stays without a row until it is
  // placed.
  for (show::Change& change : place_in_published(state, published, entry, team_id)) {
    changes.push_back(std::move(change));
  }
  return changes;
}

// The first id a device tries for a late entry: the time picks a block of `kLateEntryIdStep` ids
// and the device hash a fixed place in it. Were the step 1000, millisecond 7 and a hash remainder
// of 42 would give 7042. Two devices meet in the same millisecond only if their remainders are
// equal.
std::uint64_t late_entry_first_id(std::uint64_t millis, std::string_view device) {
  // FNV-1a over the device id's bytes: a stable part for each device.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : device) {
    // Plain `char` may be signed; without the cast a byte above 127 would be sign-extended, and
    // one device could hash differently on different platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return millis * kLateEntryIdStep + hash % kLateEntryIdStep;
}

// Enters the pair in each class by its own `prepare_add_entry` call, all against the same
// unchanged state. The id given to each class is appended to `ids` in the order of `published`.
EntryChanges prepare_add_entries(const ShowState& state,
                                 const std::vector<std::uint64_t>& published,
                                 const fedapi::RiderArg& rider, const fedapi::HorseArg& horse,
                                 const std::optional<TeamChoice>& team, std::uint64_t first,
                                 std::vector<std::uint64_t>& ids) {
  // One team choice cannot serve several classes, so a team class is accepted only on its own. An
  // unknown class id passes here and is refused by `prepare_add_entry`.
  if (published.size() >= 2) {
    for (const std::uint64_t id : published) {
      const auto found = state.published_classes.find(id);
      if (found != state.published_classes.end() && found->second.team_size) {
        base::fail("team classes: one at a time (each its team)");
      }
    }
  }
  EntryChanges gathered;
  std::uint64_t candidate = first;
  for (const std::uint64_t id : published) {
    // The state does not know the ids given out earlier in this call, so `ids` is searched too.
    // Moving on by a whole step keeps the device's place in the block: after 7042 comes 8042, with
    // a step of 1000.
    while (state.entries.contains(candidate) || std::ranges::count(ids, candidate) > 0) {
      candidate += kLateEntryIdStep;
    }
    ids.push_back(candidate);
    for (show::Change& change : prepare_add_entry(state, id, rider, horse, team, candidate)) {
      // As every call sees the same state, a rider or horse new to the show would be added once
      // per class; equal changes are kept once. The entries themselves differ by id and all stay.
      const bool listed = std::ranges::any_of(
          gathered, [&](const show::Change& other) { return show::change_eq(other, change); });
      if (!listed) gathered.push_back(std::move(change));
    }
  }
  // A class given twice would enter the pair twice.
  show::refuse_repeated_pairs(state, gathered);
  return gathered;
}

}  // namespace corvano::edits
