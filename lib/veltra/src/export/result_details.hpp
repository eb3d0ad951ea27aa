#pragma once
// The `details` object of a written result row, by the class's discipline and
// driving phase.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "corvano/show/state.hpp"

namespace corvano::veltra {

// The driving phase whose results have a structure of their own.
enum class DrivingPhase { none, marathon, cones, derby, open, multitest };

// The kind of a phase of kind marathon, cones, derby, open or multitest;
// `none` for every other class.
DrivingPhase driving_phase_of(const show::Class& cls);

// `aufgabe` (the reason the entry is out of the class, 0 when it is not),
// then the result's values: the driving phase's keys, or each value as text
// (times of a cross-country class as minutes and seconds).
nlohmann::json result_details(const show::ShowState& state, const show::Class& cls,
                              std::uint64_t entry, const show::ResultRecord* result,
                              DrivingPhase driving, bool cross_country);

}  // namespace corvano::veltra
