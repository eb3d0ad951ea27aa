// The published class rows, with their prize money and starter limits.

#include <algorithm>

#include "common.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

using nlohmann::json;

// Starts from what row_base makes of the record and sets the fields below over it, so a value set
// here replaces one already in the row under the same key.
json published_class_row(const show::ShowState& state, std::uint64_t event_id,
                         const show::PublishedClass& published) {
  json row = row_base(published.record);
  row["id"] = published.id;
  row["veranstaltung_id"] = event_id;
  row["nummer"] = published.number;
  row["disziplin_id"] = published.discipline_id;
  row["disziplin_code"] = published.discipline;
  row["kategorie_id"] = or_null(published.category_id);
  row["kategorie_code"] = published.category;
  row["kategorie_text"] = published.category_text;
  row["wertung_id"] = or_null(published.scoring_table);
  row["wertung_text"] = or_null(published.scoring_text);
  // A class without a team size is written with 0 here, not null.
  row["equipe_anzahl_nennungen"] = published.team_size.value_or(0);
  row["springen_anzahl_stufen"] = published.levels;
  // A date already in the row wins; the published date only fills the gap.
  if (!row.contains("datum")) row["datum"] = published.date;
  row["bemerkungen"] = published.description;
  row["fahren_zwischenpruefungen"] = json(published.driving_phases);
  // An empty value is written as an empty array, whatever the conversion above made of it.
  if (published.driving_phases.empty()) row["fahren_zwischenpruefungen"] = json::array();
  row["nenngeld1"] = published.fee ? decimal_to_value(*published.fee) : json(nullptr);
  // Several classes can name the same published class. The first one in map order that has a
  // starter limit supplies it, and classes without a limit are passed over.
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published.id && cls.options.max_starters) {
      row["max_startende"] = *cls.options.max_starters;
      break;
    }
  }
  // Without prizes for this class the prize keys are not touched.
  const auto prizes = state.prizes.find(published.id);
  if (prizes != state.prizes.end()) {
    const show::Prizes& p = prizes->second;
    row["min_preisgeld"] = decimal_to_value(p.minimum);
    json amounts = json::array();
    for (const base::Decimal& amount : p.amounts) amounts.push_back(decimal_to_value(amount));
    row["preisgelder"] = std::move(amounts);
    json natural = json::array();
    for (const std::string& prize : p.natural) natural.push_back(prize);
    row["naturalpreise"] = std::move(natural);
    // The longer list decides: three amounts and five natural prizes give 5.
    row["anzahl_klassiert_fuer_preise"] = std::max(p.amounts.size(), p.natural.size());
  }
  return row;
}

}  // namespace corvano::veltra
