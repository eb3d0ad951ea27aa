// The event reader: one pass over each list of the getVeranstaltung answer,
// with the persons, horses, driving phases and officials looked up through
// hash tables built once per reading.

#include "corvano/fedapi/event.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/entry_horses.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/fedapi/redaction.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/show/placeholder_horse.hpp"

namespace corvano::fedapi {
namespace {

// Prefixes for the failure texts of the 32-bit checks. A `programm_id` of 4294967296 on an entry
// fails with "getVeranstaltung: nennungen: programm_id 4294967296 does not fit in 32 bits".
constexpr std::string_view kClassContext = "getVeranstaltung: ausschreibung_pruefungen";
constexpr std::string_view kEntryContext = "getVeranstaltung: nennungen";
constexpr std::string_view kParticipationContext = "getVeranstaltung: beteiligungen";

// An absent id and an id the map does not know both give the empty text, so an unknown code does
// not stop the reading.
std::string code_of(const CodeMap& codes, std::optional<std::uint64_t> id) {
  if (!id) return {};
  const auto found = codes.find(*id);
  return found == codes.end() ? std::string() : found->second;
}

// The first ten bytes, when there are ten and they end a character.
std::string date_part(const std::string& text) {
  if (text.size() < 10) return {};
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so a cut in front of one would leave
  // half a character behind. With exactly ten bytes there is no byte 10 to look at, hence the size
  // check first.
  if (text.size() > 10 && (static_cast<unsigned char>(text[10]) & 0xC0) == 0x80) return {};
  return text.substr(0, 10);
}

// A signed count kept in a 32-bit field: refused outside 0 to 4294967295.
std::optional<std::uint32_t> fit_u32_signed(std::optional<std::int64_t> value,
                                            std::string_view context, std::string_view key) {
  if (!value) return std::nullopt;
  // Checked before the cast, which would wrap silently: -1 would turn into 4294967295 and
  // 4294967296 into 0.
  if (*value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
    base::fail("{}: {} {} does not fit in 32 bits", context, key, *value);
  return static_cast<std::uint32_t>(*value);
}

// Unlike `value_text`, a number or null gives none instead of a text, while an empty text stays a
// present, empty value.
std::optional<std::string> text_if(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Lookups for one reading. The pointers lead into the answer's JSON, so the answer must outlive
// the tables and stay unchanged. `horses_by_id` holds its own records, because the pseudo horse
// added to it exists nowhere in the answer. `phases_by_class` leaves `build_tables` empty and is
// filled while the classes are read.
struct Tables {
  std::unordered_map<std::uint64_t, const nlohmann::json*> persons_by_id;
  std::vector<std::pair<std::uint64_t, const nlohmann::json*>> horse_list;
  HorseTable horses_by_id;
  std::unordered_map<std::uint64_t, std::vector<nlohmann::json>> phases_by_class;
};

Tables build_tables(const nlohmann::json& data) {
  Tables tables;
  for (const nlohmann::json& person : list_member(data, "personen")) {
    // Elements without a readable id are left out. When an id comes twice, the later record
    // replaces the earlier one here.
    if (const auto id = id_from_value(member(person, "id"))) tables.persons_by_id[*id] = &person;
  }
  for (const nlohmann::json& horse : list_member(data, "pferde")) {
    if (const auto id = id_from_value(member(horse, "id"))) {
      // The list keeps the delivered order and repeated ids, whereas the table keeps the last
      // record for an id.
      tables.horse_list.emplace_back(*id, &horse);
      tables.horses_by_id[*id] = horse;
    }
  }
  // Guest entries need the placeholder id to be found, since an id missing from the table yields
  // no horse at all. A record delivered under that id takes precedence over the built-in one.
  if (!tables.horses_by_id.contains(show::kPlaceholderHorse))
    tables.horses_by_id.emplace(show::kPlaceholderHorse, fed_pseudo_horse());
  return tables;
}

// Builds one entry and appends its remarks to `notes`. An entry without its own id or a rider id
// throws and so ends the whole event reading; other missing fields fall back to none, empty or 0.
// `tables.phases_by_class` must already be filled, or the horses get no driving phases.
show::Entry read_entry(const nlohmann::json& item, const Tables& tables,
                       std::vector<show::EntryNote>& notes) {
  show::Entry entry;
  const auto id = id_from_value(member(item, "id"));
  if (!id) base::fail("getVeranstaltung: an entry without id");
  const auto rider = id_from_value(member(item, "reiter_id"));
  if (!rider) base::fail("getVeranstaltung: entry {} without rider", *id);
  entry.id = *id;
  entry.rider = *rider;
  entry.published = id_from_value(member(item, "ausschreibung_pruefung_id")).value_or(0);

  // Static, because the conditional below passes a reference to it when the class has no phases on
  // record.
  static const std::vector<nlohmann::json> kNoPhases;
  const auto phases = tables.phases_by_class.find(entry.published);
  entry.horses_on_entry =
      fed_read_entry_horses(item, tables.horses_by_id,
                            phases == tables.phases_by_class.end() ? kNoPhases : phases->second);

  if (!entry.horses_on_entry.empty()) {
    const nlohmann::json& first = entry.horses_on_entry.front();
    // The first horse found is the main horse, which for a guest is the placeholder id. Without
    // any horse found, the entry's own `pferd_id` is still kept unless it is 0, so an id unknown
    // to the table is not lost.
    entry.horse = id_from_value(member(first, "pferd_id"));
  } else if (const auto horse = id_from_value(member(item, "pferd_id")); horse && *horse != 0) {
    entry.horse = horse;
  }
  // With the placeholder in front, the name comes from the horse object. The second branch matters
  // when no horse was found: had the list held another horse, `gastpferd_name` would have been
  // empty, as a guest name turns every listed horse into the placeholder form.
  if (!entry.horses_on_entry.empty() &&
      id_from_value(member(entry.horses_on_entry.front(), "pferd_id")) == show::kPlaceholderHorse) {
    entry.guest_horse = text_member(entry.horses_on_entry.front(), "pferdename");
  } else if (std::string guest = text_member(item, "gastpferd_name"); !guest.empty()) {
    entry.guest_horse = std::move(guest);
  }

  const std::string status = text_member(item, "status");
  entry.status =
      is_not_starting_status(status) ? show::EntryStatus::NotStarting : show::EntryStatus::Entered;
  const nlohmann::json& hors_concours = member(item, "hors_concours");
  entry.hors_concours = hors_concours.is_boolean() && hors_concours.get<bool>();
  if (std::string team = scalar_text(member(item, "equipe_id")); !team.empty())
    entry.team = std::move(team);
  // An id above 32 bits throws here, while a missing or unreadable one just leaves the programme
  // unset.
  entry.programme =
      fit_u32(id_from_value(member(item, "programm_id")), kEntryContext, "programm_id");

  // Zero is a real stage, yet `is_set` counts the number 0 as not set, so it has its own branch.
  // The number 0 gives 0 and "2.0" gives 2, while null and the empty text leave the stage as it
  // was.
  const nlohmann::json& stage = member(item, "stufe");
  if (is_set(stage)) {
    entry.stage = value_integer(stage);
  } else if (stage.is_number()) {
    entry.stage = 0;
  }
  // A rider who is not among the delivered persons is no failure: the id stays on the entry and
  // only the name details are left out.
  if (const auto person = tables.persons_by_id.find(entry.rider);
      person != tables.persons_by_id.end()) {
    const nlohmann::json& record = *person->second;
    entry.rider_on_entry =
        show::RiderOnEntry{text_member(record, "vorname"), text_member(record, "nachname"),
                           text_member(record, "ort"), text_member(record, "vereinsname")};
  }
  // This status is also one of the not-starting ones, so an entry on the waiting list has the
  // status `NotStarting` as well.
  entry.waiting_list = status == "zurueckgewiesen";
  entry.fee_paid = value_decimal(member(item, "nenngeld_bezahlt"));
  entry.organiser_place = false;
  entry.fed_status = status;
  entry.entered_by = id_from_value(member(item, "nenner_id"));
  // `pferd_id` is not repeated here. The ids are taken without asking the horse table, so this
  // list may name horses that `horses_on_entry` lacks.
  for (const char* key : {"pferd2_id", "pferd3_id", "pferd4_id", "pferd5_id", "pferd6_id"}) {
    const auto other = id_from_value(member(item, key));
    if (other && *other != 0) entry.other_horses.push_back(*other);
  }
  entry.winning_points = {value_decimal(member(item, "gwp_reiter")),
                          value_decimal(member(item, "gwp_pferd")),
                          value_decimal(member(item, "gwp_paar"))};
  entry.fed_changed_at = text_if(member(item, "geaendert_am"));
  entry.record = redact_entry_record(item);

  // Remarks and companion travel beside the entry, tied to it by its id, and end up in the private
  // data change. An entry with neither adds no note.
  std::string remarks = text_member(item, "bemerkungen");
  std::string companion = text_member(item, "begleit_person");
  if (!remarks.empty() || !companion.empty())
    notes.push_back({entry.id, std::move(remarks), std::move(companion)});
  return entry;
}

// Reads the event's own fields from `record`; the time of the last change alone comes from the top
// level of `answer`. Empty title lines are skipped, so the position in `title` does not tell which
// line it was.
show::Event read_event(const nlohmann::json& answer, const nlohmann::json& record,
                       std::uint64_t id) {
  show::Event event;
  event.id = id;
  event.number = text_member(record, "nr");
  for (const char* key : {"erste_titelzeile", "zweite_titelzeile", "dritte_titelzeile"}) {
    if (std::string line = text_member(record, key); !line.empty())
      event.title.push_back(std::move(line));
  }
  event.place = text_member(record, "ort");
  event.from = text_member(record, "von");
  event.to = text_member(record, "bis");
  event.organiser = text_member(record, "veranstalter");
  event.postcode = text_member(record, "postleitzahl");
  const nlohmann::json& disciplines = member(record, "disziplin_code");
  // A single code may come without an array around it and then becomes a list of one; null gives
  // an empty list.
  if (disciplines.is_array()) {
    for (const nlohmann::json& code : disciplines) event.disciplines.push_back(value_text(code));
  } else if (!disciplines.is_null()) {
    event.disciplines.push_back(value_text(disciplines));
  }
  event.fed_last_change = text_if(member(answer, "letzte_aenderung"));
  event.record = redact_event_record(record);
  // `erase` by key throws on JSON that is not an object, hence the check. Classes, entries and
  // teams are read into fields of their own and are not carried a second time inside the event
  // record.
  if (event.record.is_object()) {
    for (const char* key : {"ausschreibung_pruefungen", "nennungen", "nennungen_fa", "equipen"})
      event.record.erase(key);
  }
  return event;
}

show::Team read_team(const nlohmann::json& item) {
  show::Team team;
  // Read by the same rule as an entry's `equipe_id`, so that 12 and "12" both become "12" and the
  // two can be matched.
  team.id = scalar_text(member(item, "id"));
  team.published = id_from_value(member(item, "ausschreibung_pruefung_id")).value_or(0);
  team.name = text_member(item, "name");
  return team;
}

}  // namespace

// The comparison is exact, so any other status, the empty one included, counts as entered.
bool is_not_starting_status(std::string_view status) {
  return status == "abgemeldet" || status == "falschnennung" || status == "zurueckgewiesen";
}

show::PublishedClass fed_read_published_class(const nlohmann::json& item,
                                              const FedMasterData& master) {
  show::PublishedClass published;
  published.id = id_from_value(member(item, "id")).value_or(0);
  published.number = text_member(item, "nummer");
  const auto discipline = id_from_value(member(item, "disziplin_id"));
  const auto category = id_from_value(member(item, "kategorie_id"));
  // Codes are looked up with the full 64-bit ids. The checks further down then throw for an id
  // above 32 bits instead of shortening it.
  published.discipline = code_of(master.discipline_codes, discipline);
  published.category = code_of(master.category_codes, category);
  published.scoring_table =
      fit_u32(id_from_value(member(item, "wertung_id")), kClassContext, "wertung_id");
  published.team_size = fit_u32(id_from_value(member(item, "equipe_anzahl_nennungen")),
                                kClassContext, "equipe_anzahl_nennungen");
  // A team size of 0 means the same as none given; an unset size does not compare equal to 0 and
  // passes through untouched.
  if (published.team_size == 0u) published.team_size.reset();
  published.discipline_id = fit_u32(discipline, kClassContext, "disziplin_id").value_or(0);
  published.category_id = fit_u32(category, kClassContext, "kategorie_id");
  published.category_text = text_member(item, "kategorie_text");
  published.levels = fit_u32(id_from_value(member(item, "springen_anzahl_stufen")), kClassContext,
                             "springen_anzahl_stufen")
                         .value_or(0);
  // Keeps the day of a longer time stamp: "2024-05-03T08:00:00" gives "2024-05-03", and a text
  // shorter than ten bytes gives the empty text.
  published.date = date_part(text_member(item, "datum"));
  published.scoring_text = text_if(member(item, "wertung_text"));
  published.description = text_member(item, "bemerkungen");
  const nlohmann::json& phases = member(item, "fahren_zwischenpruefungen");
  if (phases.is_array()) published.driving_phases.assign(phases.begin(), phases.end());
  published.fee = value_decimal(member(item, "nenngeld1"));
  published.record = redact_official_record(item);
  return published;
}

// The order of the steps matters: the tables come first, then the classes, which fill in the
// driving phases, then the entries, which look them up. Any failure on the way throws, so the
// caller gets either the complete list of changes or none.
std::vector<show::Change> fed_read_event(const nlohmann::json& answer, const FedMasterData& master,
                                         const std::vector<show::Official>& officials,
                                         std::uint64_t loaded_at, const IdSource& id_source) {
  const nlohmann::json& data = member(answer, "data");
  const nlohmann::json& record = member(data, "veranstaltung");
  const auto event_id = id_from_value(member(record, "id"));
  if (!event_id) base::fail("getVeranstaltung: no event in the response");

  Tables tables = build_tables(data);

  show::EventImported imported;
  for (const nlohmann::json& item : list_member(record, "ausschreibung_pruefungen")) {
    imported.published_classes.push_back(fed_read_published_class(item, master));
    // The reference holds only until the next `push_back`, which may move the elements, so the
    // phases are copied into the table at once.
    const show::PublishedClass& published = imported.published_classes.back();
    tables.phases_by_class[published.id] = published.driving_phases;
  }

  show::PrivateDataDelivered private_data;
  // Both lists go through the same reader into one vector, those of `nennungen` first.
  for (const char* list : {"nennungen", "nennungen_fa"}) {
    for (const nlohmann::json& item : list_member(record, list))
      imported.entries.push_back(read_entry(item, tables, private_data.notes));
  }

  for (const auto& [id, person] : tables.persons_by_id) {
    auto [read, contact] = fed_read_person(id, *person);
    imported.persons.push_back(std::move(read));
    private_data.contacts.push_back(std::move(contact));
  }
  // A hash map has no dependable order, so sorting by id makes the result the same for the same
  // answer. Ids are unique as map keys, so no ties arise.
  std::sort(imported.persons.begin(), imported.persons.end(),
            [](const show::Person& a, const show::Person& b) { return a.id < b.id; });
  std::sort(private_data.contacts.begin(), private_data.contacts.end(),
            [](const show::Contact& a, const show::Contact& b) { return a.person < b.person; });

  for (const auto& [id, horse] : tables.horse_list) {
    // The placeholder stands in for guest horses and is not imported as a horse, even when the
    // answer delivers a record for it.
    if (id == show::kPlaceholderHorse) continue;
    show::Horse read = fed_read_horse(id, *horse);
    read.record = redact_horse_record(read.record);
    imported.horses.push_back(std::move(read));
  }
  // Repeated ids are possible in this list; the stable sort keeps them in the delivered order.
  std::stable_sort(imported.horses.begin(), imported.horses.end(),
                   [](const show::Horse& a, const show::Horse& b) { return a.id < b.id; });

  imported.event = read_event(answer, record, *event_id);
  for (const nlohmann::json& item : list_member(record, "equipen"))
    imported.teams.push_back(read_team(item));

  std::unordered_set<std::uint64_t> official_ids;
  for (const show::Official& official : officials) official_ids.insert(official.person);

  std::vector<show::Change> assignments;
  for (const nlohmann::json& item : list_member(record, "beteiligungen")) {
    const auto person = value_integer(member(item, "person_id"));
    // A negative number would become a huge unsigned id in the cast below.
    if (!person || *person < 0) continue;
    const auto person_id = static_cast<std::uint64_t>(*person);
    // Participations of persons the answer does not deliver are dropped, so each assignment points
    // to a person imported with it.
    if (!tables.persons_by_id.contains(person_id)) continue;
    show::Assignment assignment;
    assignment.role_id = fit_u32_signed(value_integer(member(item, "veranstaltungsfunktion_id")),
                                        kParticipationContext, "veranstaltungsfunktion_id");
    assignment.id = scalar_text(member(item, "veltra_id"));
    // `id_source` is called only when no `veltra_id` came. Such an assignment takes whatever id
    // the source hands out for this reading.
    if (assignment.id.empty()) assignment.id = id_source();
    if (assignment.role_id) assignment.role = code_of(master.event_role_codes, *assignment.role_id);
    assignment.person = person_id;
    assignment.event = *event_id;
    assignment.fed_id = id_from_value(member(item, "id"));
    assignment.on_event = true;
    assignment.responsible = is_set(member(item, "verantwortlicher"));
    // Only persons in the officials list passed in get an assignment that can be changed.
    assignment.readonly = !official_ids.contains(person_id);
    assignment.days = fit_u32_signed(value_integer(member(item, "anzahl_einsatztage")),
                                     kParticipationContext, "anzahl_einsatztage");
    // As with the team size, 0 days is stored as no value; a negative number has already been
    // refused above.
    if (assignment.days == 0u) assignment.days.reset();
    assignment.updated_at = loaded_at;
    assignment.looked_up = false;
    assignments.push_back(show::AssignmentSet{std::move(assignment)});
  }

  imported.scoring_tables = master.scoring_tables;
  imported.programmes = master.programmes;
  imported.reasons = master.reasons;
  imported.categories = master.categories;
  imported.master = master.master;

  std::vector<show::Change> changes;
  // Four fixed changes come first, followed by one per assignment, so three assignments make
  // seven. The import with its persons thus stands ahead of the assignments that refer to them.
  changes.reserve(4 + assignments.size());
  changes.push_back(std::move(imported));
  changes.push_back(std::move(private_data));
  changes.push_back(show::RolesDelivered{master.roles});
  changes.push_back(show::OfficialsDelivered{officials});
  for (show::Change& change : assignments) changes.push_back(std::move(change));
  return changes;
}

// Hands its arguments on unchanged, so the results and failures are those of `fed_read_event`.
std::vector<show::Change> fed_read_event_answer(const nlohmann::json& answer,
                                                const FedMasterData& master,
                                                const std::vector<show::Official>& officials,
                                                std::uint64_t loaded_at,
                                                const IdSource& id_source) {
  return fed_read_event(answer, master, officials, loaded_at, id_source);
}

}  // namespace corvano::fedapi
