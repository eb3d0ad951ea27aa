// The officials' assignments: one per record of `offizielle_zuweisungen`,
// in a class or, without a class, at the event. Veltra names a dressage
// judge ("DRI") of a class run in phases with the class itself; the show
// assigns such a judge to the class's dressage phase, whose sheets they
// judge.

#include <set>

#include "corvano/show/model_class.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using namespace import;

// The role code of a class's dressage judge.
constexpr std::string_view kDressageJudge = "DRI";

// Each class's dressage phase, from every phase row (a later row of the same
// class replaces an earlier one).
std::unordered_map<std::string, std::string> dressage_phases(const nlohmann::json& tables) {
  std::unordered_map<std::string, std::string> phases;
  for (const nlohmann::json& record : store(tables, "zwischenpruefungen"))
    if (show::phase_kind_from_code(text_of(record, "code")) == show::PhaseKind::Dressage)
      phases.insert_or_assign(value_as_text(member(record, "parent_pruefung_id")),
                              value_as_text(member(record, "id")));
  return phases;
}

std::optional<bool> flag_of(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json& value = member(record, key);
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::string role_code(const CodeMap& codes, const std::string& role) {
  const auto found = codes.find(role);
  return found == codes.end() ? std::string() : found->second;
}

}  // namespace

void push_veltra_assignments(const nlohmann::json& tables, const CodeMaps& codes,
                             ImportContext& context) {
  const auto dressage = dressage_phases(tables);
  std::set<std::string> ids;
  for (const nlohmann::json& record : store(tables, "offizielle_zuweisungen")) {
    show::Assignment assignment;
    assignment.id = value_as_text(member(record, "id"));
    if (!ids.insert(assignment.id).second) {
      context.notes.push_back(
          base::fill("assignment {}: a second record with this id is left out", assignment.id));
      continue;
    }
    const std::string class_id = value_as_text(member(record, "pruefung_id"));
    const std::string role = value_as_text(member(record, "rolle_id"));
    assignment.role =
        role_code(class_id.empty() ? codes.event_function_codes : codes.class_function_codes, role);
    if (!class_id.empty()) {
      assignment.class_id = class_id;
      const auto phase = dressage.find(class_id);
      if (assignment.role == kDressageJudge && phase != dressage.end()) {
        // A phase that the show did not make a class of would leave the
        // judge assigned to nothing: the judge stays with the class.
        if (context.classes.contains(phase->second))
          assignment.class_id = phase->second;
        else
          context.notes.push_back(base::fill(
              "assignment {}: its dressage phase {} is not a class of the show, it stays with "
              "class {}",
              assignment.id, phase->second, class_id));
      }
    }
    assignment.person = id_of(record, "person_id").value_or(0);
    const auto letter = text_of(record, "buchstabe");
    if (!letter.empty()) assignment.letter = letter;
    assignment.role_id = id32_of(record, "rolle_id");
    assignment.event = id_of(record, "veranstaltung_id");
    assignment.fed_id = id_of(record, "equis_id");
    assignment.on_event = flag_of(record, "auf_veranstaltung");
    assignment.responsible = flag_of(record, "verantwortlicher");
    assignment.readonly = flag_of(record, "readonly");
    assignment.days = id32_of(record, "anzahl_einsatztage");
    assignment.updated_at = id_of(record, "updated_at");
    push_imported_change(context, show::AssignmentSet{std::move(assignment)});
  }
}

}  // namespace corvano::veltra
