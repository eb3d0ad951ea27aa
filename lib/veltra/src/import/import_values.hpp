#pragma once
// The readings of Veltra members shared by the chapters of the import.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/fedapi/entry_horses.hpp"
#include "corvano/veltra/import.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra::import {

inline std::string text_of(const nlohmann::json& record, std::string_view key) {
  return value_as_json_text(member(record, key));
}

inline std::optional<std::uint64_t> id_of(const nlohmann::json& record, std::string_view key) {
  return value_as_id(member(record, key));
}

// The low 32 bits of a Veltra id.
inline std::optional<std::uint32_t> id32_of(const nlohmann::json& record, std::string_view key) {
  const auto id = id_of(record, key);
  if (!id) return std::nullopt;
  return static_cast<std::uint32_t>(*id);
}

inline bool yes_of(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json& value = member(record, key);
  return value.is_boolean() && value.get<bool>();
}

// A decimal, none for a value that is missing or not a number.
inline std::optional<base::Decimal> decimal_of(const nlohmann::json& record, std::string_view key) {
  try {
    return value_as_decimal(member(record, key));
  } catch (const base::Failure&) {
    return std::nullopt;
  }
}

inline std::optional<std::string> string_of(const nlohmann::json& record, std::string_view key) {
  const nlohmann::json& value = member(record, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

inline bool has_member(const nlohmann::json& record, std::string_view key) {
  return record.is_object() && record.contains(key);
}

// Copies the horse members of an element of an entry's `pferde` list, which
// come under the delivered horse object's keys, into a horse record under the
// federation's record keys, each only when the element has it.
inline void copy_horse_members(const nlohmann::json& element, nlohmann::json& out) {
  for (const auto& [target, source] : fedapi::kDeliveredHorseKeys)
    if (has_member(element, source)) out[target] = element.at(source);
}

}  // namespace corvano::veltra::import
