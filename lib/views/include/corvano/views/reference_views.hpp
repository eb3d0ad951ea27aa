#pragma once
// The lists the class settings and the prizes dialog read: the published
// classes by date and number, the programmes a class may use, the show's
// programmes and scoring tables, one stored definition, the prizes in force
// for a published class and the amounts of a prize scale.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

// {"id", "number", "discipline", "category", "date", "teams"} per published
// class, by date, then number (read as a number), then id.
nlohmann::json published_rows(const show::ShowState& state);

// The programmes a class may use (all without a held class), by name:
// {"id", "name", "title", "titel", "titolo"}.
nlohmann::json programme_rows(const show::ShowState& state,
                              const std::optional<std::string>& class_id);

// {"programmes": [{"id", "name", "title"}], "scoring_tables": [{"id", "code",
// "name"}]}, each in id order.
nlohmann::json reference_data(const show::ShowState& state);

// {"definition": text}: the stored definition of a "programme" or a
// "scoring_table", indented with sorted keys when it is JSON. Throws "no
// definitions of {}" or "unknown {} {}".
nlohmann::json definition_view(const show::ShowState& state, std::string_view kind,
                               std::uint32_t id);

// The prizes stored for the published class, else none with the minimum of
// a jumping class, twice the fee above 18.
show::Prizes published_class_prizes(const show::ShowState& state, std::uint64_t published);

// {"prizes", "set", "fee", "scale"} of a published class.
nlohmann::json prizes_view(const show::ShowState& state, std::uint64_t published);

// The most ranks a prize scale gives.
inline constexpr std::uint64_t kMostPrizeRanks = 30;

// One amount per rank: x rounded up to a multiple of 5 (at least the
// minimum), then x = 0.8 of that amount for the next rank.
std::vector<base::Decimal> prize_scale_amounts(const base::Decimal& first,
                                               const base::Decimal& minimum, std::uint64_t ranks);

// The id of the class set up from the published class that comes first by
// bytes; none when no class is set up from it.
std::optional<std::string> first_class_of_published(const show::ShowState& state,
                                                    std::uint64_t published);

}  // namespace corvano::views
