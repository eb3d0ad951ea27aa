#pragma once
// The class-details form of `set_class_details`: the settings it may keep,
// clear or set, their builder, the edit of the published class's category
// text and levels, and the readers of typed durations and times of day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

// The settings of the form; an absent setting keeps the class's value.
struct ClassDetailsArgs {
  std::optional<std::string> sponsor{};
  ThreeWay<std::uint32_t> placed_count{};
  std::optional<std::vector<show::ExtraField>> extra_fields{};
  ThreeWay<std::string> logo{};
  ThreeWay<std::uint32_t> max_starters{};
  ThreeWay<std::string> ideal_time{};
  std::optional<std::uint32_t> scoring_table{};
  std::optional<bool> totals_per_judge{};
  std::optional<bool> team_3_2{};
  std::optional<bool> team_count_all{};
  std::optional<bool> youth_final{};
  std::optional<bool> ideal_time_penalties{};
  ThreeWay<std::string> max_time{};
  std::optional<bool> max_time_penalties{};
  std::optional<bool> rank_points{};
  std::optional<show::DrivingSettings> driving{};
  std::optional<std::string> category_text{};
  std::optional<std::uint32_t> levels{};
};

// The largest logo text.
inline constexpr std::size_t kMaxLogoBytes = 1'500'000;

// A logo the office takes: an image data URI in base64 ("data:image/",
// then ";base64," somewhere) whose bytes are a PNG or a JPEG, whatever media
// type it names. Fails with "the logo is not an image" or "the logo is too
// large (at most 400 px)".
void check_logo(std::string_view text);

// The class's own settings: a `ClassSet` when the class changes, then a
// `StartsSet` when a lower maximum of starters trims its start list.
Changes prepare_class_details(const show::ShowState& state, const std::string& class_id,
                              const ClassDetailsArgs& args);

// The published class's category text and levels; an `EntryEdited` for each
// entry whose level is gone.
Changes prepare_published_class_edit(const show::ShowState& state, std::uint64_t published,
                                     const std::optional<std::string>& category_text,
                                     std::optional<std::uint32_t> levels);

// The whole `set_class_details`: the class must exist; then both builders.
Changes prepare_set_class_details(const show::ShowState& state, const std::string& class_id,
                                  const ClassDetailsArgs& args);

// Seconds above zero from "75", "1:15" or "1:15,5". Fails with "{} is not a
// time (75 or 1:15)".
base::Decimal parse_duration(std::string_view text);

// Seconds since midnight from "10:12" or "10:12:30". Fails with "{} is not a
// time of day (10:12:30)".
base::Decimal parse_time_of_day(std::string_view text);

}  // namespace corvano::edits
