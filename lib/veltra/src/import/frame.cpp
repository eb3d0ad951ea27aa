// The frame of the import of an ended show: the set-up, the code maps, the
// order of the chapters and the stamping of each change.

#include <string>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/show/operation.hpp"
#include "corvano/veltra/import.hpp"
#include "corvano/veltra/import_context.hpp"
#include "corvano/veltra/values.hpp"
#include "result_chapters.hpp"

namespace corvano::veltra {
namespace {

const nlohmann::json kEmptyList = nlohmann::json::array();

CodeMap code_map(const nlohmann::json& tables, std::string_view name) {
  CodeMap codes;
  for (const nlohmann::json& record : store(tables, name))
    codes[value_as_text(member(record, "id"))] = value_as_json_text(member(record, "code"));
  return codes;
}

// The class whose finalisation rests on the change; none for other kinds.
const std::string* based_on_class(const show::Change& change) {
  if (const auto* starts = std::get_if<show::StartsSet>(&change)) return &starts->class_id;
  if (const auto* result = std::get_if<show::ResultEntered>(&change)) return &result->class_id;
  if (const auto* sheet = std::get_if<show::JudgeSheetEntered>(&change)) return &sheet->class_id;
  if (const auto* rank = std::get_if<show::RankSet>(&change)) return &rank->class_id;
  return nullptr;
}

}  // namespace

std::optional<std::uint64_t> value_as_id(const nlohmann::json& value) {
  return value_as_unsigned(value);
}

const nlohmann::json& store(const nlohmann::json& tables, std::string_view name) {
  const nlohmann::json& found = member(tables, name);
  return found.is_array() ? found : kEmptyList;
}

std::optional<std::string> date_part(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() < 10) return std::nullopt;
  // A continuation byte after the tenth would cut a character in two.
  if (text.size() > 10 && (static_cast<unsigned char>(text[10]) & 0xC0) == 0x80)
    return std::nullopt;
  return text.substr(0, 10);
}

void push_imported_change(ImportContext& context, show::Change change) {
  show::Operation operation = show::make_veltra_operation(
      context.clock, context.event_number, std::string(kVeltraImportAuthor), std::move(change));
  if (const std::string* class_id = based_on_class(operation.change))
    context.based_on[*class_id].push_back(operation.id);
  context.operations.push_back(std::move(operation));
}

namespace {

// The store of that name of tables the caller gave up, when it is an array;
// none otherwise.
nlohmann::json* owned_store(nlohmann::json* owned, std::string_view name) {
  if (owned == nullptr || !owned->is_object()) return nullptr;
  const auto found = owned->find(name);
  return found != owned->end() && found->is_array() ? &*found : nullptr;
}

// Lets the records of a store go once no later chapter reads them (it then
// reads as empty), so that their memory serves the operations still to come.
void let_go(nlohmann::json* owned, std::string_view name) {
  if (nlohmann::json* records = owned_store(owned, name)) *records = nlohmann::json::array();
}

// The import. Given `owned`, the tables themselves, which the caller gave
// up: the entries' records are moved out of `nennungen` into the entries,
// and each store is let go after the last chapter that reads it.
VeltraImport import_tables(const nlohmann::json& tables, nlohmann::json* owned) {
  const nlohmann::json& events = store(tables, "veranstaltungen");
  if (events.empty()) base::fail("no event");
  const nlohmann::json& event_record = events.front();

  CodeMaps codes;
  codes.discipline_codes = code_map(tables, "disziplinen");
  codes.class_function_codes = code_map(tables, "pruefungsfunktionen");
  codes.event_function_codes = code_map(tables, "veranstaltungsfunktionen");
  codes.category_codes = code_map(tables, "pruefungskategorien");

  ImportContext context;
  context.event_number = value_as_json_text(member(event_record, "nr"));
  // Room for the operations that the stores surely give (four of the event,
  // a class and its start list, an assignment, a result and its sheet or
  // rank, a finalisation), so that the list is seldom moved as it grows.
  context.operations.reserve(4 + store(tables, "ausschreibung_pruefungen").size() +
                             3 * store(tables, "pruefungen").size() +
                             2 * store(tables, "zwischenpruefungen").size() +
                             store(tables, "offizielle_zuweisungen").size() +
                             2 * store(tables, "resultate").size() +
                             store(tables, "finalpruefungen").size());

  EntryCollections collections =
      read_veltra_entries(tables, context, owned_store(owned, "nennungen"));
  push_veltra_event(tables, event_record, codes, std::move(collections), context);
  push_veltra_roles(tables, context);
  context.starters = build_starter_index(tables);
  push_veltra_classes(tables, context);
  let_go(owned, "nennungen");
  let_go(owned, "starter");
  push_veltra_assignments(tables, codes, context);
  import_veltra_results(tables, context, owned_store(owned, "resultate"));
  let_go(owned, "resultate");
  import_veltra_combined(tables, context);
  finalise_veltra_classes(tables, context);

  return VeltraImport{std::move(context.operations), std::move(context.notes)};
}

}  // namespace

VeltraImport veltra_to_operations(const nlohmann::json& tables) {
  return import_tables(tables, nullptr);
}

VeltraImport veltra_to_operations(nlohmann::json&& tables) {
  VeltraImport imported = import_tables(tables, &tables);
  // What is left of the tables goes before the show is made of the
  // operations.
  tables = nlohmann::json();
  return imported;
}

}  // namespace corvano::veltra
