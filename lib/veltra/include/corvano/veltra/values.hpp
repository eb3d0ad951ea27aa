#pragma once
// Reading Veltra records. Veltra writes its records loosely: a member that is
// a number in one file is a string of digits in another, null, or missing.
// Every reader of Veltra records turns values into texts, decimals and sort
// keys through these functions, and puts records in order with the orders
// below (all stable: records with equal keys keep their order).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"

namespace corvano::veltra {

// The member `key` of a record; null when it is missing or the record is not
// an object.
const nlohmann::json& member(const nlohmann::json& record, std::string_view key);

// A number's text or a string itself; empty for every other kind.
std::string value_as_text(const nlohmann::json& value);
// Empty for null, a string itself, every other value its compact JSON text.
std::string value_as_json_text(const nlohmann::json& value);
// None for null or a blank text; the decimal of a number's or a string's text;
// throws "not a number: {}" for what is neither.
std::optional<base::Decimal> value_as_decimal(const nlohmann::json& value);
// An unsigned 64-bit number, or a text of digits (a leading plus allowed) that
// fits in 64 bits; none for anything else.
std::optional<std::uint64_t> value_as_unsigned(const nlohmann::json& value);

// By `sorter`, unreadable keys last.
void sort_rows_by_sorter_a(std::vector<nlohmann::json>& rows);
// By `sorter`, unreadable keys as 0.
void sort_rows_by_sorter_b(std::vector<nlohmann::json>& rows);
// By `sorter` read only when it is an unsigned number, else 0.
void sort_rows_by_sorter_c(std::vector<nlohmann::json>& rows);
// By `reihenfolge`, unreadable keys last.
void sort_rows_by_reihenfolge(std::vector<nlohmann::json>& rows);
// By `id` as a double (anything but a number as 0.0), in IEEE total order.
void sort_rows_by_id(std::vector<nlohmann::json>& rows);
// Latest `geaendert_am` text first, records without one last.
void sort_rows_by_geaendert_am(std::vector<nlohmann::json>& rows);
bool newer_change_first(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace corvano::veltra
