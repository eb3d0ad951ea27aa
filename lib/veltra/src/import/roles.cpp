// The roles chapter: the prize money of the published classes, the officials'
// roles and the officials with the names of their roles.

#include <set>
#include <utility>

#include "corvano/veltra/import_context.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using namespace import;

// A decimal as the show keeps prize money: trailing zeros and a negative
// zero's sign dropped.
base::Decimal normalised(const base::Decimal& value) {
  base::Decimal trimmed = base::trim_trailing_zeros(value);
  return trimmed == base::Decimal{} ? base::Decimal{} : trimmed;
}

// Gives no value for an amount that can't be read. value_as_decimal fails on a boolean, an array
// or an object, and the base::Failure is caught here so that one bad amount doesn't end the whole
// import.
std::optional<base::Decimal> decimal_or_none(const nlohmann::json& value) {
  try {
    return value_as_decimal(value);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

std::optional<show::Prizes> read_prizes(const nlohmann::json& record) {
  show::Prizes prizes;
  // An unreadable amount becomes zero instead of being dropped, so the amounts after it keep their
  // places: [100, null, 50] is read as 100, 0, 50.
  if (const nlohmann::json& amounts = member(record, "preisgelder"); amounts.is_array())
    for (const nlohmann::json& amount : amounts)
      prizes.amounts.push_back(normalised(decimal_or_none(amount).value_or(base::Decimal{})));
  if (const nlohmann::json& natural = member(record, "naturalpreise"); natural.is_array())
    for (const nlohmann::json& prize : natural) prizes.natural.push_back(value_as_json_text(prize));
  const auto minimum = decimal_or_none(member(record, "min_preisgeld"));
  // No value is returned only when all three parts are missing. A readable minimum of 0 counts as
  // present, so such a record still yields prizes.
  if (!minimum && prizes.amounts.empty() && prizes.natural.empty()) return std::nullopt;
  prizes.minimum = normalised(minimum.value_or(base::Decimal{}));
  return prizes;
}

std::optional<show::RoleDef> read_veltra_role(const nlohmann::json& record, bool in_class) {
  const auto id = id32_of(record, "id");
  if (!id) return std::nullopt;
  return show::RoleDef{*id,
                       text_of(record, "code"),
                       in_class,
                       text_of(record, "bezeichnung_de"),
                       text_of(record, "bezeichnung_fr"),
                       text_of(record, "bezeichnung_it")};
}

// Called once per language over the same array. Each role adds exactly one name per call, so index
// i means the same role in all three lists of an official. Anything but an array gives an empty
// list.
std::vector<std::string> official_role_names(const nlohmann::json& roles, std::string_view key) {
  std::vector<std::string> names;
  if (roles.is_array())
    for (const nlohmann::json& role : roles) names.push_back(text_of(role, key));
  return names;
}

std::optional<show::Official> read_veltra_official(const nlohmann::json& record) {
  const auto id = id_of(record, "id");
  if (!id) return std::nullopt;
  // member returns a reference into the record, or to a shared null when there is no such key, so
  // nothing is copied and an official without roles gets three empty lists.
  const nlohmann::json& roles = member(record, "rollen");
  return show::Official{*id,
                        text_of(record, "vorname"),
                        text_of(record, "nachname"),
                        text_of(record, "ort"),
                        text_of(record, "kanton"),
                        official_role_names(roles, "rolle_bezeichnung_de"),
                        official_role_names(roles, "rolle_bezeichnung_fr"),
                        official_role_names(roles, "rolle_bezeichnung_it")};
}

}  // namespace

// Pushes one PrizesSet per class record that has prizes, then a single RolesDelivered and a single
// OfficialsDelivered. The last two are pushed even when their lists are empty.
void push_veltra_roles(const nlohmann::json& tables, ImportContext& context) {
  for (const nlohmann::json& record : store(tables, "ausschreibung_pruefungen"))
    if (auto prizes = read_prizes(record))
      push_imported_change(context,
                           show::PrizesSet{id_of(record, "id").value_or(0), std::move(*prizes)});

  // One id names one role and one official: later records of it are noted.
  show::RolesDelivered roles;
  // The key pairs the table with the id, since the two role tables number their records
  // separately: id 5 in both gives two roles, while id 5 twice in one table gives one role and a
  // note.
  std::set<std::pair<bool, std::uint32_t>> role_ids;
  for (const auto& [name, in_class] :
       {std::pair{"pruefungsfunktionen", true}, std::pair{"veranstaltungsfunktionen", false}}) {
    for (const nlohmann::json& record : store(tables, name)) {
      auto role = read_veltra_role(record, in_class);
      // A record without a readable id is skipped with no note, unlike a repeated id.
      if (!role) continue;
      // The id is registered before the role is moved into the list, so the first record wins and
      // role->id can still be read for the note.
      if (!role_ids.emplace(in_class, role->id).second) {
        context.notes.push_back(
            base::fill("role {}: a second record with this id is left out", role->id));
        continue;
      }
      roles.roles.push_back(std::move(*role));
    }
  }
  push_imported_change(context, std::move(roles));

  show::OfficialsDelivered officials;
  std::set<std::uint64_t> official_ids;
  for (const nlohmann::json& record : store(tables, "offizielle")) {
    auto official = read_veltra_official(record);
    if (!official) continue;
    // Officials come from one table, so the id alone is the key here.
    if (!official_ids.insert(official->person).second) {
      context.notes.push_back(
          base::fill("official {}: a second record with this id is left out", official->person));
      continue;
    }
    officials.officials.push_back(std::move(*official));
  }
  push_imported_change(context, std::move(officials));
}

}  // namespace corvano::veltra
