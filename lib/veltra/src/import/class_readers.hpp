#pragma once
// The readings of the classes chapter: a class of `pruefungen`, a phase row of
// `zwischenpruefungen`, their start-list setups and times, and the driving
// settings of a phase. None of them fails: a member that is missing or of
// another kind takes its default.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_class.hpp"

namespace corvano::veltra::import {

// A published class's limit of starters, by the text of its id: only where it
// has more entries than its limit.
using MaxStarters = std::unordered_map<std::string, std::uint32_t>;

MaxStarters build_max_starters_map(const nlohmann::json& tables);

// The class of a `pruefungen` record, with no phases.
show::Class read_veltra_class(const nlohmann::json& record, const MaxStarters& max_starters);

// The class of a phase row of the class `of`, with its phase link; none when
// the row's code names no phase kind.
std::optional<show::Class> read_veltra_phase(const nlohmann::json& record, const show::Class& of);

// A text of minutes and seconds ("2:30") or of minutes, seconds and
// hundredths ("2:30:50") in seconds, greater than 0; none for anything else.
std::optional<base::Decimal> read_max_time(const nlohmann::json& value);

show::StartListSetup read_start_list_setup(const nlohmann::json& record);

// The driving settings of a marathon, cones, derby, open or multitest phase;
// none for every other kind.
std::optional<show::DrivingSettings> read_driving_settings(const nlohmann::json& record,
                                                           show::PhaseKind kind);

// A text of minutes and seconds ("12:30") or of hours, minutes and seconds
// ("1:02:03.5") in seconds, greater than 0; none for anything else.
std::optional<base::Decimal> read_phase_time(const nlohmann::json& value);

// A text of an optional plus sign and digits that fits in 32 bits.
std::optional<std::uint32_t> unsigned32_text(std::string_view text);

}  // namespace corvano::veltra::import
