#pragma once
// The head of a class on a print: number, name, labelled facts (date, time,
// category, scoring, ideal time, programme), the class's own extra fields,
// its judges by position and all its officials grouped by role. Reads the
// replayed state only and never fails.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// A [label, value] pair, written as a JSON array of two strings.
using Fact = std::pair<std::string, std::string>;

// {"number", "name", "details", "extra", "info", "officials",
// "all_officials", "logo"} of the class in the language.
nlohmann::json print_class_facts(const show::ShowState& state, const show::Class& cls,
                                 Language language);

// One fact per role group (labels in byte order, names joined by ", "), with
// `judges_only` none; then the judges line "Juges" of the judges with a
// position letter, in the order E, H, C, M, B, other letters last.
std::vector<Fact> class_officials_lines(const show::ShowState& state, const show::Class& cls,
                                        Language language, bool judges_only);

// "first last" of the person, else of the official, else "#" and the id.
std::string official_name_for_print(const show::ShowState& state, std::uint64_t person);

// The facts as a JSON array of [label, value] arrays.
nlohmann::json fact_pairs(const std::vector<Fact>& facts);

}  // namespace corvano::typeset
