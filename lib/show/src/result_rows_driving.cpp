/*
 * Turns the figures entered for marathon and cones entries into scored values, through helpers
 * that the phase row builders share. Figures are looked up by name in a flat map, gathered into
 * sections, obstacles or rounds, and handed to the scoring library with limits and factors from
 * the class's driving settings. An absent figure is kept apart from an entered zero where that
 * decides whether something was driven at all, and counts as zero elsewhere. Cones scoring stops
 * with a failure naming the starter when a needed allowed time is absent.
 */
#include "corvano/show/result_rows_driving.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/scoring/driving.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/driving_counts.hpp"

namespace corvano::show {

namespace {

using Values = std::map<std::string, Decimal>;

// Suits figures where absent and zero mean the same, such as penalties. Where a missing entry has
// to be noticed, as with times, result_value is called directly.
Decimal value_or_zero(const Values& values, const std::string& name) {
  return result_value(values, name).value_or(Decimal());
}

// Returns a reference, so the defaults are static: a local object would be gone before the caller
// read it. For a class with its own settings the reference is good only as long as the class is.
const DrivingSettings& settings_of(const Class& cls) {
  static const DrivingSettings kDefaults;
  return cls.options.driving ? *cls.options.driving : kDefaults;
}

scoring::ConesKind scoring_cones_kind(ConesKind kind) {
  switch (kind) {
    case ConesKind::a:
      return scoring::ConesKind::a;
    case ConesKind::b:
      return scoring::ConesKind::b;
    case ConesKind::junior_cup:
      return scoring::ConesKind::junior_cup;
  }
  // Reached only by a value outside the listed kinds; it keeps the function from ending without a
  // return.
  return scoring::ConesKind::a;
}

// The turnout the entry's federation record names under "fahren_gespann".
std::optional<std::string> turnout_of(const Entry& entry) {
  if (!entry.record.is_object()) return std::nullopt;
  const auto found = entry.record.find("fahren_gespann");
  if (found == entry.record.end()) return std::nullopt;
  if (found->is_string()) return found->get<std::string>();
  // The turnout serves as a text key into the bonus settings, so a number in the record has to
  // become text before it can match.
  if (found->is_number()) return base::json::json_value_to_text(*found);
  return std::nullopt;
}

// A round that needs an allowed time has none: the message names the class,
// the starter by start number and name, and the licence whose allowed time is
// missing, so that the secretary knows which cell of the settings to fill.
[[noreturn]] void fail_without_allowed_time(const ShowState& state, const Class& cls,
                                            const Entry& entry, std::uint32_t round,
                                            const std::optional<std::string>& licence) {
  const std::string name = rider_full_name(state, entry);
  const auto number = start_number_in(state, cls, entry.id);
  // Checked first because without a licence there is no cell of the settings to point to, so the
  // message says that instead of asking for an allowed time.
  if (!licence) {
    if (number) {
      base::fail(
          "class {} cones, start number {} {}: the driver holds none of the class's licences",
          cls.number, *number, name);
    }
    base::fail("class {} cones, {}: the driver holds none of the class's licences", cls.number,
               name);
  }
  if (number) {
    base::fail(
        "class {} cones, start number {} {}: no allowed time for round {} and licence {}; set it "
        "in the cones settings",
        cls.number, *number, name, round, *licence);
  }
  base::fail(
      "class {} cones, {}: no allowed time for round {} and licence {}; set it in the cones "
      "settings",
      cls.number, name, round, *licence);
}

}  // namespace

std::optional<Decimal> result_value(const Values& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// Stands in for both the marathon factor and the derby's time factor when the settings leave them
// open, so a change here moves the scores of both.
Decimal default_driving_factor() {
  return Decimal::from_parts(false, 25, 2);
}

// The letter is the prefix of the names: for "x" the figures are x_start, x_finish, x_penalties
// and x_neutralised. The time is set only when both clock readings exist, so start 100 and finish
// 460 give 360, while a start alone leaves it empty and callers can tell that the section is not
// finished.
scoring::MarathonSection read_marathon_section(const Values& values, std::string_view letter) {
  const std::string prefix(letter);
  scoring::MarathonSection section;
  const auto start = result_value(values, prefix + "_start");
  const auto finish = result_value(values, prefix + "_finish");
  if (start && finish) section.time = *finish - *start;
  section.penalties = value_or_zero(values, prefix + "_penalties");
  section.neutralised = value_or_zero(values, prefix + "_neutralised");
  return section;
}

// Obstacle 3 is read from h3_time, h3_penalties and h3_neutralised. The result is filled by
// position, so the order of the three must match the fields of ObstacleValues.
scoring::ObstacleValues obstacle_values(const Values& values, std::uint32_t number) {
  const std::string prefix = "h" + std::to_string(number);
  return {value_or_zero(values, prefix + "_time"), value_or_zero(values, prefix + "_penalties"),
          value_or_zero(values, prefix + "_neutralised")};
}

scoring::MarathonReadings read_finish_times(const DrivingSettings& settings, const Values& values) {
  return scoring::read_marathon_readings(values, result_marathon_obstacles(settings, values),
                                         read_marathon_section, obstacle_values);
}

scoring::SectionLimits section_a_limits(const DrivingSettings& settings) {
  return {settings.a_allowed, settings.a_minimum};
}

scoring::SectionLimits section_b_limits(const DrivingSettings& settings) {
  return {settings.b_allowed, settings.b_minimum};
}

Decimal marathon_factor(const DrivingSettings& settings) {
  return settings.factor.value_or(default_driving_factor());
}

// The scores come in a fixed order: section A, section B, then one share per obstacle from 1 up,
// so 3 obstacles give 5 values. The obstacle count is the caller's, and an obstacle without
// figures still takes its place, read as zeros, which keeps the positions steady.
std::optional<std::vector<Decimal>> marathon_phase_scores(const ShowState&, const Class& cls,
                                                          const Values& values,
                                                          std::uint32_t obstacles) {
  const DrivingSettings& settings = settings_of(cls);
  const scoring::MarathonReadings readings = read_finish_times(settings, values);
  if (!readings.section_a.time && !readings.section_b.time) return std::nullopt;
  const Decimal factor = marathon_factor(settings);
  const scoring::MarathonValues totals = scoring::compute_result_values(
      readings, section_a_limits(settings), section_b_limits(settings), factor);
  std::vector<Decimal> scores{totals.section_a_total, totals.section_b_total};
  for (std::uint32_t number = 1; number <= obstacles; ++number) {
    scores.push_back(scoring::obstacle_share(obstacle_values(values, number), factor));
  }
  return scores;
}

// A maximum set for the round and licence wins over the allowed time, which otherwise counts
// double: allowed 90 gives 180, but with a maximum of 150 the limit is 150. Without either there
// is no limit. Keys have the form round, colon, licence.
std::optional<Decimal> cones_round_limit(const DrivingSettings& settings, std::uint32_t round,
                                         const std::string& licence) {
  const std::string key = std::to_string(round) + ":" + licence;
  if (const auto maximum = result_value(settings.maximum, key)) return maximum;
  if (const auto allowed = result_value(settings.allowed, key)) return *allowed * Decimal(2);
  return std::nullopt;
}

// Rounds without any figure are left out, so the list can be shorter than the round count and a
// round must be identified by its number, not its position. The settings, licence and bonus are
// the same for all rounds and are worked out once before the loop.
std::vector<ConesRoundFigures> driving_round_results(const ShowState& state, const Class& cls,
                                                     const Entry& entry, const Values& values) {
  const DrivingSettings& settings = settings_of(cls);
  const scoring::ConesKind kind = scoring_cones_kind(class_cones_kind(state, cls));
  const bool international = class_cones_international(state, cls);
  const std::optional<std::string> licence = driving_licence_of_entry(state, cls, entry);
  Decimal bonus;
  if (const auto turnout = turnout_of(entry)) bonus = value_or_zero(settings.bonus, *turnout);

  std::vector<ConesRoundFigures> rounds;
  const std::uint32_t count = result_cones_rounds(settings, values);
  for (std::uint32_t round = 1; round <= count; ++round) {
    const std::string suffix = std::to_string(round);
    scoring::ConesRound entered{result_value(values, "zeit_" + suffix),
                                value_or_zero(values, "hindernis_" + suffix),
                                value_or_zero(values, "andere_" + suffix)};
    // Tests whether the names are present, not their values: a round with only a zero under
    // hindernis_2 has been entered and is scored, while a round with none of the three is skipped
    // before its allowed time is asked for.
    if (!entered.time && !values.contains("hindernis_" + suffix) &&
        !values.contains("andere_" + suffix)) {
      continue;
    }
    std::optional<Decimal> allowed;
    if (licence) allowed = result_value(settings.allowed, suffix + ":" + *licence);
    // Kind b is let through without an allowed time, and zero is passed on in its place below.
    if (!allowed && kind != scoring::ConesKind::b) {
      fail_without_allowed_time(state, cls, entry, round, licence);
    }
    // The turnout's bonus lengthens an allowed time that exists, so 90 with a bonus of 5 is scored
    // against 95.
    const scoring::ConesRoundValues figures = scoring::cones_round_values(
        kind, entered, allowed ? *allowed + bonus : Decimal(), international);
    ConesRoundFigures out{round, figures.total, entered.time, figures.gap, false};
    if (licence && entered.time) {
      const auto limit = cones_round_limit(settings, round, *licence);
      // Only a time over the limit puts the round out; one exactly on it still counts, and without
      // a limit the round stays in.
      out.out = limit && *entered.time > *limit;
    }
    rounds.push_back(std::move(out));
  }
  return rounds;
}

}  // namespace corvano::show
