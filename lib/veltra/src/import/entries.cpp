// The entries chapter: one entry per record of `nennungen`, with the riders
// as persons, their private contacts, the horses named in the entries' horse
// lists and the entries' private notes.

#include <set>
#include <utility>

#include "corvano/fedapi/redaction.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using namespace import;

void make_rider_person(std::map<std::uint64_t, show::Person>& persons, std::uint64_t rider,
                       const nlohmann::json& record) {
  // The first record of a rider in store order gives the person, unlike in veltra_to_delivered,
  // which goes by the order of change. Later records are ignored even where the first left fields
  // empty.
  if (persons.contains(rider)) return;
  persons.emplace(rider,
                  show::Person{rider, text_of(record, "reiter_vorname"),
                               text_of(record, "reiter_nachname"), text_of(record, "reiter_ort"),
                               text_of(record, "reiter_land"), text_of(record, "vereinsname"),
                               text_of(record, "lizenzen"), text_of(record, "nachwuchsreiter")});
}

// Contact data is kept out of show::Person and gathered in a map of its own, which
// push_veltra_event sends as part of a separate private change.
void make_rider_contact(std::map<std::uint64_t, show::Contact>& contacts, std::uint64_t rider,
                        const nlohmann::json& record) {
  if (contacts.contains(rider)) return;
  contacts.emplace(
      rider,
      show::Contact{rider, "", text_of(record, "reiter_strasse"), text_of(record, "reiter_plz"),
                    text_of(record, "reiter_land"), text_of(record, "email"),
                    text_of(record, "telefon_privat"), text_of(record, "telefon_mobil"), "",
                    date_part(member(record, "geboren_am"))});
}

nlohmann::json horse_record_json(const nlohmann::json& element, std::uint64_t horse) {
  nlohmann::json record = nlohmann::json::object();
  // The id written is the parsed number, not the element's own value, so the record agrees with
  // the key the horse is kept under.
  record["id"] = horse;
  copy_horse_members(element, record);
  return record;
}

void make_entry_horse(std::map<std::uint64_t, show::Horse>& horses, std::uint64_t horse,
                      const nlohmann::json& element) {
  if (horses.contains(horse)) return;
  horses.emplace(
      horse, show::Horse{horse, text_of(element, "pferdename"),
                         text_of(element, "pferd_signalement"), text_of(element, "pferd_besitzer"),
                         text_of(element, "pferd_zuechter"), horse_record_json(element, horse)});
}

// Reads the record's own keys, not its `pferde` list. Ids that are unreadable or 0 are skipped
// without leaving a gap: with only `pferd4_id` set, the result has one element.
std::vector<std::uint64_t> other_horse_ids(const nlohmann::json& record) {
  std::vector<std::uint64_t> ids;
  for (const char* key : {"pferd2_id", "pferd3_id", "pferd4_id", "pferd5_id", "pferd6_id"})
    if (const auto id = id_of(record, key); id && *id != 0) ids.push_back(*id);
  return ids;
}

bool not_starting(const nlohmann::json& record, const std::string& status) {
  if (yes_of(record, "kein_start")) return true;
  // `zurueckgewiesen` also sets waiting_list in read_entry, so such an entry is both not starting
  // and on the waiting list.
  return status == "zurueckgewiesen" || status == "falschnennung" || status == "abgemeldet";
}

void fill_entry_horse(show::Entry& entry, const nlohmann::json& record) {
  const nlohmann::json& horses = member(record, "pferde");
  const nlohmann::json* first = nullptr;
  // A first horse whose `pferd_id` is null counts as no first horse, which lets the record's own
  // `pferd_id` step in below. In that fallback 0 means no horse.
  if (horses.is_array() && !horses.empty() && !member(horses.front(), "pferd_id").is_null())
    first = &horses.front();
  const auto first_id = first ? id_of(*first, "pferd_id") : std::nullopt;
  if (first_id) {
    entry.horse = first_id;
  } else if (const auto own = id_of(record, "pferd_id"); own && *own != 0) {
    entry.horse = own;
  }
  // `first` can be dereferenced here because first_id has a value only when `first` is set, and an
  // empty optional never equals the placeholder. For a placeholder horse the list's name is taken
  // even if empty; `gastpferd_name` is consulted only in the other case.
  if (first_id == show::kPlaceholderHorse) {
    entry.guest_horse = text_of(*first, "pferdename");
  } else if (std::string guest = text_of(record, "gastpferd_name"); !guest.empty()) {
    entry.guest_horse = std::move(guest);
  }
}

show::Entry read_entry(const nlohmann::json& record, std::uint64_t rider) {
  show::Entry entry;
  entry.id = id_of(record, "id").value_or(0);
  entry.published = id_of(record, "ausschreibung_pruefung_id").value_or(0);
  entry.rider = rider;
  fill_entry_horse(entry, record);
  const std::string status = text_of(record, "status");
  entry.status =
      not_starting(record, status) ? show::EntryStatus::NotStarting : show::EntryStatus::Entered;
  entry.hors_concours = yes_of(record, "hors_concours");
  // The team's id is kept as text, made the same way as the id in read_veltra_team, so that entry
  // and team can be matched.
  if (std::string team = value_as_text(member(record, "equipe_id")); !team.empty())
    entry.team = std::move(team);
  entry.programme = id32_of(record, "programm_id");
  // A horse's copy of the federation record, without a person's contact keys.
  if (const nlohmann::json& horses = member(record, "pferde"); horses.is_array())
    for (const nlohmann::json& horse : horses)
      entry.horses_on_entry.push_back(fedapi::redact_horse_record(horse));
  if (const nlohmann::json& stage = member(record, "stufe"); stage.is_number_integer()) {
    // The stage is signed: an unsigned value above INT64_MAX does not fit and leaves it unset.
    // Negative integers pass.
    if (!stage.is_number_unsigned() ||
        stage.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
      entry.stage = stage.get<std::int64_t>();
  }
  if (has_member(record, "reiter_nachname"))
    entry.rider_on_entry =
        show::RiderOnEntry{text_of(record, "reiter_vorname"), text_of(record, "reiter_nachname"),
                           text_of(record, "reiter_ort"), text_of(record, "vereinsname")};
  entry.waiting_list = status == "zurueckgewiesen";
  entry.fee_paid = decimal_of(record, "nenngeld_bezahlt");
  entry.organiser_place = yes_of(record, "ist_vergebener_startplatz");
  entry.fed_status = status;
  entry.entered_by = id_of(record, "nenner_id");
  entry.other_horses = other_horse_ids(record);
  entry.winning_points = {decimal_of(record, "gwp_reiter"), decimal_of(record, "gwp_pferd"),
                          decimal_of(record, "gwp_paar")};
  entry.fed_changed_at = string_of(record, "geaendert_am");
  entry.rider_changed = yes_of(record, "reiterwechsel");
  entry.comment = text_of(record, "kommentar");
  return entry;
}

// The record moved into its entry, redacted. Left behind are the members
// that the later chapters read of an entry's record: its id and start
// number (the start lists) and its published class (the count of entries).
nlohmann::json take_entry_record(nlohmann::json& record) {
  // The members that stay are copied before the record is moved, since afterwards it can no longer
  // be relied on to hold them. has_member guards the non-const operator[], which would add a null
  // member for an absent key.
  nlohmann::json behind = nlohmann::json::object();
  for (const char* key : {"ausschreibung_pruefung_id", "id", "startnummer"})
    if (has_member(record, key)) behind[key] = record[key];
  nlohmann::json taken = fedapi::redact_entry_record(std::move(record));
  record = std::move(behind);
  return taken;
}

}  // namespace

EntryCollections read_veltra_entries(const nlohmann::json& tables, ImportContext& context,
                                     nlohmann::json* taken_records) {
  EntryCollections out;
  std::set<std::uint64_t> taken;
  const nlohmann::json& records = store(tables, "nennungen");
  // The loop counts by index because `at` also selects the record in taken_records, so that list
  // must run parallel to the store's.
  for (std::size_t at = 0; at < records.size(); ++at) {
    const nlohmann::json& record = records[at];
    const auto rider = id_of(record, "reiter_id");
    // The uses of *rider below rely on fail not returning. The check comes before the one for
    // duplicates, so even a repeated record needs a rider.
    if (!rider) base::fail("entry {} without rider", value_as_text(member(record, "id")));
    // One id names one entry of the show: a second record of it is left out.
    const std::uint64_t id = id_of(record, "id").value_or(0);
    // A record without a readable id counts as 0, so of several such records only the first is
    // kept. The loop moves on before person, contact, note and horses are made, so a left-out
    // record contributes none of them.
    if (!taken.insert(id).second) {
      context.notes.push_back(base::fill("entry {}: a second record with this id is left out", id));
      continue;
    }
    make_rider_person(out.persons, *rider, record);
    if (has_member(record, "reiter_nachname")) make_rider_contact(out.contacts, *rider, record);
    std::string remarks = text_of(record, "bemerkungen");
    std::string companion = text_of(record, "begleit_person");
    if (!remarks.empty() || !companion.empty())
      out.notes.push_back(show::EntryNote{id, std::move(remarks), std::move(companion)});
    if (const nlohmann::json& horses = member(record, "pferde"); horses.is_array()) {
      for (const nlohmann::json& element : horses) {
        const auto horse = id_of(element, "pferd_id");
        if (horse && *horse != show::kPlaceholderHorse)
          make_entry_horse(out.horses, *horse, element);
      }
    }
    // All that needs the full record has to happen before take_entry_record: where taken_records
    // points at the very list read here, that call reduces `record` itself to at most three
    // members.
    show::Entry entry = read_entry(record, *rider);
    entry.record = taken_records != nullptr ? take_entry_record((*taken_records)[at])
                                            : fedapi::redact_entry_record(record);
    out.entries.push_back(std::move(entry));
  }
  return out;
}

}  // namespace corvano::veltra
