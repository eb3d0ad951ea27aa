#pragma once
// Taking over a show that was run in Veltra: the tables of one event of an
// export (see `veltra_event_tables`) become the ordered operations of a new
// show. The function is pure: it reads the tables and touches no file, no
// office state and no clock. Its operations carry the import's own stamps
// (device "veltra-import", millis 0, counters 1, 2, 3, ...), the ids
// "veltra:<event number>:<counter>" and the author "Veltra import", so the
// same export always gives the same operations and they sort before every
// later operation of the office.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/change.hpp"

namespace corvano::veltra {

inline constexpr std::string_view kVeltraImportAuthor = "Veltra import";

// A Veltra id: an unsigned number, or a text of digits with an optional
// leading plus that fits in 64 bits; none for anything else.
std::optional<std::uint64_t> value_as_id(const nlohmann::json& value);

struct VeltraImport {
  std::vector<show::Operation> operations;
  // What the import left out of the file, with the reason, one text each.
  std::vector<std::string> notes;
};

// Throws `Failure` with "no event" or "entry {} without rider". A result
// whose value is not a number is left out and noted as "result {}: {}: {}"
// (its id, the value's name and the reason), so the rest still comes in.
VeltraImport veltra_to_operations(const nlohmann::json& tables);
// The same of tables the caller gives up: each entry's record is moved into
// its entry instead of copied, each store is let go once the last chapter
// that reads it is done, and the tables are left null.
VeltraImport veltra_to_operations(nlohmann::json&& tables);

}  // namespace corvano::veltra
