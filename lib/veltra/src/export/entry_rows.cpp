// The entry rows: the federation's record of each entry with the show's own
// values over it, and in a private export the rider's address and the
// office's notes.

#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "common.hpp"
#include "corvano/fedapi/redaction.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

// Unicode default lower-casing of the whole text (full mapping, final sigma);
// a text that is not UTF-8 comes back unchanged.
std::string lower_case(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return text;
  std::u16string source(static_cast<std::size_t>(length), u'\0');
  status = U_ZERO_ERROR;
  u_strFromUTF8(source.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                &status);
  if (U_FAILURE(status)) return text;
  std::u16string lowered(source.size() * 3 + 1, u'\0');
  status = U_ZERO_ERROR;
  const int32_t lowered_length = u_strToLower(lowered.data(), static_cast<int32_t>(lowered.size()),
                                              source.data(), length, "", &status);
  if (U_FAILURE(status)) return text;
  std::string out(static_cast<std::size_t>(lowered_length) * 3 + 1, '\0');
  int32_t out_length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &out_length, lowered.data(),
              lowered_length, &status);
  if (U_FAILURE(status)) return text;
  out.resize(static_cast<std::size_t>(out_length));
  return out;
}

json decimal_or_null(const std::optional<base::Decimal>& value) {
  return value ? decimal_to_value(*value) : json(nullptr);
}

bool horse_changed(const show::ShowState& state, const show::Entry& entry) {
  const auto delivered = state.delivered_entries.find(entry.id);
  if (delivered == state.delivered_entries.end()) return false;
  return entry.horse != delivered->second.horse ||
         entry.guest_horse != delivered->second.guest_horse;
}

}  // namespace

json entry_row(const show::ShowState& state, const show::Entry& entry,
               std::optional<std::uint32_t> start_number, std::uint64_t event_id,
               bool private_export) {
  // A non-private export carries no private datum the stored record brings.
  json row = row_base(private_export ? entry.record : fedapi::redact_entry_record(entry.record));
  const auto person = state.persons.find(entry.rider);
  const show::Person* rider = person == state.persons.end() ? nullptr : &person->second;
  std::optional<show::RiderOnEntry> name = entry.rider_on_entry;
  if (!name && rider)
    name = show::RiderOnEntry{rider->first_name, rider->last_name, rider->town, rider->club};
  std::string horse_name;
  if (entry.guest_horse) {
    horse_name = *entry.guest_horse;
  } else if (entry.horse) {
    const auto horse = state.horses.find(*entry.horse);
    if (horse != state.horses.end()) horse_name = horse->second.name;
  }

  row["ausschreibung_pruefung_id"] = entry.published;
  row["equipe_id"] = entry.team ? id_value(*entry.team) : json(nullptr);
  row["gastpferd_name"] =
      entry.horse == show::kPlaceholderHorse ? json(nullptr) : or_null(entry.guest_horse);
  row["geaendert_am"] = or_null(entry.fed_changed_at);
  row["gwp_paar"] = decimal_or_null(entry.winning_points.pair);
  row["gwp_pferd"] = decimal_or_null(entry.winning_points.horse);
  row["gwp_reiter"] = decimal_or_null(entry.winning_points.rider);
  row["hors_concours"] = entry.hors_concours;
  row["id"] = entry.id;
  row["ist_vergebener_startplatz"] = entry.organiser_place;
  row["kein_start"] = entry.status == show::EntryStatus::NotStarting;
  if (rider) {
    row["lizenzen"] = rider->licences;
    row["nachwuchsreiter"] = rider->youth;
    row["reiter_land"] = rider->nationality;
  }
  row["nenner_id"] = or_null(entry.entered_by);
  row["nenngeld_bezahlt"] = decimal_or_null(entry.fee_paid);
  static constexpr const char* kOtherHorses[] = {"pferd2_id", "pferd3_id", "pferd4_id", "pferd5_id",
                                                 "pferd6_id"};
  for (std::size_t i = 0; i < std::size(kOtherHorses); ++i)
    row[kOtherHorses[i]] =
        i < entry.other_horses.size() ? json(entry.other_horses[i]) : json(nullptr);
  row["pferd_id"] = or_null(entry.horse);
  json horses = json::array();
  for (const json& horse : entry.horses_on_entry)
    horses.push_back(private_export ? horse : fedapi::redact_horse_record(horse));
  row["pferde"] = std::move(horses);
  row["pferdewechsel"] = horse_changed(state, entry);
  row["programm_id"] = or_null(entry.programme);
  row["reiter_id"] = entry.rider;
  if (name) {
    row["reiter_nachname"] = name->last_name;
    row["reiter_ort"] = name->town;
    row["reiter_vorname"] = name->first_name;
    row["vereinsname"] = name->club;
    row["sortable_name"] = lower_case(name->last_name + " " + name->first_name + " " + horse_name);
  }
  row["reiterwechsel"] = entry.rider_changed;
  row["startnummer"] = or_null(start_number);
  row["status"] = entry.fed_status;
  row["stufe"] = or_null(entry.stage);
  row["veranstaltung_id"] = event_id;

  if (private_export) {
    const auto note = state.notes.find(entry.id);
    const show::EntryNote* n = note == state.notes.end() ? nullptr : &note->second;
    row["begleit_person"] = n && !n->companion.empty() ? json(n->companion) : json(nullptr);
    row["bemerkungen"] = n ? n->remarks : std::string();
    if (!entry.comment.empty()) row["kommentar"] = entry.comment;
    const auto contact = state.contacts.find(entry.rider);
    if (contact != state.contacts.end()) {
      const show::Contact& c = contact->second;
      row["email"] = c.email;
      row["geboren_am"] = or_null(c.birth_date);
      row["reiter_plz"] = c.postcode;
      row["reiter_strasse"] = c.street;
      row["telefon_mobil"] = c.phone_mobile;
      row["telefon_privat"] = c.phone_private;
    }
  }
  return row;
}

}  // namespace corvano::veltra
