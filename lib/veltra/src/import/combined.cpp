// The last two chapters of the import of an ended show: the combined
// rankings of `finalpruefungen`, each over the classes of the show that its
// parts name, and the finalisation of the classes that Veltra marks final,
// each based on the start lists, results, sheets and ranks the import pushed
// for it.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corvano/fedapi/redaction.hpp"
#include "import_values.hpp"
#include "result_chapters.hpp"

namespace corvano::veltra {
namespace {

using namespace import;
using nlohmann::json;

// The parts in the order of their `sorter`, only those that name a class
// (not a phase class) of the show.
std::vector<json> known_parts(const json& record, const ImportContext& context) {
  const json& parts = member(record, "teilpruefungen");
  if (!parts.is_array()) return {};
  std::vector<json> ordered(parts.begin(), parts.end());
  sort_rows_by_sorter_b(ordered);
  std::erase_if(ordered, [&](const json& part) {
    const auto found = context.classes.find(value_as_text(member(part, "id")));
    return found == context.classes.end() || found->second.has_value();
  });
  return ordered;
}

std::optional<show::ExtraField> veltra_extra_field(const json& element) {
  show::ExtraField field{text_of(element, "key"), text_of(element, "value")};
  if (field.key.empty() && field.value.empty()) return std::nullopt;
  return field;
}

show::CombinedRanking read_ranking(const json& record, const std::vector<json>& parts) {
  show::CombinedRanking ranking;
  ranking.id = value_as_text(member(record, "id"));
  ranking.name = text_of(record, "titel");
  for (const json& part : parts) ranking.classes.push_back(value_as_text(member(part, "id")));

  const json* tie_break = &parts.front();
  bool all_dressage = true;
  for (const json& part : parts) all_dressage = all_dressage && yes_of(part, "istDressur");
  for (const json& part : parts)
    if (yes_of(part, "istDressur")) {
      tie_break = &part;
      break;
    }
  const json& by = member(record, "wertung_nach");
  if (by.is_string() && by.get_ref<const std::string&>() == "prozentpunkte" && all_dressage)
    ranking.method.value = show::CombinedMethod::Percentages{std::nullopt};
  else
    ranking.method.value = show::CombinedMethod::Ranks{value_as_text(member(*tie_break, "id"))};

  if (std::string number = text_of(record, "nummer"); !number.empty())
    ranking.number = std::move(number);
  const json& fields = member(record, "weitereFelder");
  if (fields.is_array())
    for (const json& element : fields)
      if (auto field = veltra_extra_field(element))
        ranking.extra_fields.push_back(std::move(*field));
  // The whole record is kept, without the contact data a record may carry.
  ranking.record = fedapi::redact_official_record(record);
  return ranking;
}

}  // namespace

void import_veltra_combined(const json& tables, ImportContext& context) {
  std::set<std::string> ids;
  for (const json& record : store(tables, "finalpruefungen")) {
    const std::vector<json> parts = known_parts(record, context);
    if (parts.empty()) continue;
    const std::string id = value_as_text(member(record, "id"));
    if (!ids.insert(id).second) {
      context.notes.push_back(
          base::fill("combined ranking {}: a second record with this id is left out", id));
      continue;
    }
    push_imported_change(context, show::CombinedSet{read_ranking(record, parts)});
  }
}

void finalise_veltra_classes(const json& tables, ImportContext& context) {
  // The first record of a class id made the class; a later one was left out.
  std::set<std::string> seen;
  for (const json& record : store(tables, "pruefungen")) {
    const std::string id = value_as_text(member(record, "id"));
    if (!seen.insert(id).second || !yes_of(record, "definitiv")) continue;
    const auto made = context.classes.find(id);
    if (made == context.classes.end() || made->second.has_value()) continue;
    const auto based_on = context.based_on.find(id);
    push_imported_change(context, show::ClassFinalised{id, based_on == context.based_on.end()
                                                               ? std::vector<std::string>{}
                                                               : based_on->second});
  }
}

}  // namespace corvano::veltra
