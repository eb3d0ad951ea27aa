// The final class rows: the show's combined rankings with their part classes.

#include <vector>

#include "common.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

json part_class_rows(const show::ShowState& state, const std::vector<std::string>& ids) {
  json rows = json::array();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto cls = state.classes.find(ids[i]);
    bool dressage = false;
    std::string number;
    if (cls != state.classes.end()) {
      number = cls->second.number;
      const auto published = state.published_classes.find(cls->second.published);
      dressage = published != state.published_classes.end() && published->second.discipline == "CD";
    }
    rows.push_back({{"id", ids[i]}, {"istDressur", dressage}, {"nummer", number}, {"sorter", i}});
  }
  return rows;
}

// The stored part rows, put in order by their sorter, name the ranking's
// classes one for one.
bool stored_parts_match(const json& stored, const std::vector<std::string>& ids) {
  std::vector<json> rows(stored.begin(), stored.end());
  sort_rows_by_sorter_c(rows);
  if (rows.size() != ids.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const json& id = member(rows[i], "id");
    const std::string text =
        id.is_string() ? id.get<std::string>() : base::json::json_value_to_text(id);
    if (text != ids[i]) return false;
  }
  return true;
}

}  // namespace

json final_class_row(const show::ShowState& state, std::uint64_t event_id,
                     const show::CombinedRanking& ranking) {
  const show::Class* first = nullptr;
  if (!ranking.classes.empty()) {
    const auto cls = state.classes.find(ranking.classes.front());
    if (cls != state.classes.end()) first = &cls->second;
  }
  const bool with_record = ranking.record.is_object() && !ranking.record.empty();
  json row = row_base(ranking.record);
  row["id"] = id_value(ranking.id);
  row["titel"] = ranking.name;
  row["nummer"] = show::combined_ranking_number(state, ranking.id);
  row["wertung_nach"] =
      std::holds_alternative<show::CombinedMethod::Percentages>(ranking.method.value)
          ? "prozentpunkte"
          : "rangpunkte";
  const auto stored = row.find("teilpruefungen");
  if (stored == row.end() || !stored->is_array() || !stored_parts_match(*stored, ranking.classes))
    row["teilpruefungen"] = part_class_rows(state, ranking.classes);
  if (!ranking.extra_fields.empty()) {
    json fields = json::array();
    for (const show::ExtraField& field : ranking.extra_fields)
      fields.push_back({{"key", field.key}, {"value", field.value}});
    row["weitereFelder"] = std::move(fields);
  } else if (!row.contains("weitereFelder")) {
    row["weitereFelder"] = json::array({json::object()});
  }
  if (!with_record) {
    if (first) {
      row["ausschreibung_pruefung_id"] = first->published;
      row["datum"] = first->date + "T00:00:00.000Z";
      if (first->programme) row["programm_id"] = *first->programme;
    }
    row["veranstaltung_id"] = event_id;
    row["logo"] = nullptr;
  }
  return row;
}

}  // namespace corvano::veltra
