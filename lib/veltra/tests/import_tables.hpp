#pragma once
// The tables of a small event for the tests of the import's chapters.

#include <string_view>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::veltra::import_tables {

inline nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// The import of the event 4711 with the given stores (a JSON object's text).
inline VeltraImport import_stores(std::string_view stores) {
  nlohmann::json tables = parse(stores);
  tables["veranstaltungen"] = parse(R"([{"id": 7, "nr": 4711}])");
  return veltra_to_operations(tables);
}

}  // namespace corvano::veltra::import_tables
