// The driving settings of a phase: Veltra keeps the parameters of a marathon,
// cones, derby, open or multitest phase in the phase's own record, the
// marathon's sections in its objects `phase_a` and `phase_b`, the cones'
// course times per round in `umgang1` and `umgang2`.

#include <limits>

#include "class_readers.hpp"
#include "corvano/base/utf8.hpp"
#include "import_values.hpp"

namespace corvano::veltra::import {
namespace {

// 25 with two decimal places, so 0.25: the value used when a marathon's `faktor` or a derby's
// `zeitfaktor` gives no decimal.
const base::Decimal kQuarter = base::Decimal::from_parts(false, 25, 2);

std::optional<base::Decimal> section_time(const nlohmann::json& record, std::string_view section,
                                          std::string_view key) {
  // Section times go through read_phase_time, so only a text with a colon counts: "10:00" gives
  // 600 seconds, while the number 600 gives nothing.
  return read_phase_time(member(member(record, section), key));
}

std::optional<base::Decimal> time_piece(std::string_view piece) {
  if (auto plain = base::parse_decimal_plain(piece)) return plain;
  if (piece.find_first_of("eE") != std::string_view::npos)
    return base::parse_decimal_scientific(piece);
  return std::nullopt;
}

// The number of obstacles is a whole number of the value given, whatever
// its form: 8, "8" and 8.0 are all 8. Anything else counts as the usual 5.
std::uint32_t obstacle_count(const nlohmann::json& section) {
  constexpr std::uint32_t kUsual = 5;
  const auto count = decimal_of(section, "anzahl_hindernisse");
  // Comparing with the value cut to no decimal places lets 8.0 through and refuses 7.5; zero is
  // accepted. The range check below keeps the cast from wrapping: 4294967296 would otherwise
  // become 0 obstacles, but gives 5.
  if (!count || count->is_negative() || base::truncate_places(*count, 0) != *count) return kUsual;
  const auto whole = count->to_i64();
  if (!whole || *whole > std::numeric_limits<std::uint32_t>::max()) return kUsual;
  return static_cast<std::uint32_t>(*whole);
}

// The scoring id of a phase: an unsigned number, or a text of digits with
// an optional plus and blanks around it.
std::optional<std::uint64_t> read_scoring_id(const nlohmann::json& record) {
  const nlohmann::json& value = member(record, "wertung_id");
  // nlohmann stores a non-negative integer parsed from JSON text as unsigned; the signed branch
  // serves numbers that code has stored as signed. Negative and floating numbers are not strings
  // either and end as nullopt.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  if (!value.is_string()) return std::nullopt;
  return value_as_unsigned(
      nlohmann::json(std::string(base::trim_white_space(value.get_ref<const std::string&>()))));
}

// The members of an object whose names begin with the prefix, keyed by the
// round and the rest of the name.
void add_round_times(std::map<std::string, base::Decimal>& times, const nlohmann::json& round,
                     std::string_view round_key, std::string_view prefix) {
  if (!round.is_object()) return;
  for (const auto& [name, value] : round.items()) {
    if (!name.starts_with(prefix)) continue;
    // The value is read with decimal_of, not as a colon time like those of the marathon. With
    // round key 2 and prefix `max_zeit_`, a member `max_zeit_x` is stored under 2:x; a value that
    // gives no decimal leaves no key.
    if (const auto time = decimal_of(round, name))
      times.emplace(std::string(round_key) + ":" + name.substr(prefix.size()), *time);
  }
}

void read_marathon(const nlohmann::json& record, show::DrivingSettings& settings) {
  settings.a_allowed = section_time(record, "phase_a", "erlaubte_zeit");
  settings.a_minimum = section_time(record, "phase_a", "min_zeit");
  settings.b_allowed = section_time(record, "phase_b", "erlaubte_zeit");
  settings.b_minimum = section_time(record, "phase_b", "min_zeit");
  settings.a_maximum = section_time(record, "phase_a", "max_zeit");
  settings.b_maximum = section_time(record, "phase_b", "max_zeit");
  const nlohmann::json& b = member(record, "phase_b");
  settings.transfer = decimal_of(b, "ueberfuehrungszeit");
  settings.factor = decimal_of(b, "faktor").value_or(kQuarter);
  settings.obstacles = obstacle_count(b);
}

void read_cones(const nlohmann::json& record, show::DrivingSettings& settings) {
  struct Scoring {
    std::uint64_t id;
    show::ConesKind kind;
    std::uint32_t rounds;
  };
  static constexpr Scoring kScorings[] = {
      {2, show::ConesKind::a, 2}, {3, show::ConesKind::a, 1}, {4, show::ConesKind::a, 1},
      {5, show::ConesKind::b, 1}, {6, show::ConesKind::b, 2}, {7, show::ConesKind::junior_cup, 2},
  };
  // Kind a with one round is the starting point and stays for an absent, unreadable or unlisted
  // scoring id. Id 6, for example, changes it to kind b with two rounds.
  settings.cones = show::ConesKind::a;
  settings.rounds = 1;
  if (const auto id = read_scoring_id(record))
    for (const Scoring& scoring : kScorings)
      if (scoring.id == *id) {
        settings.cones = scoring.kind;
        settings.rounds = scoring.rounds;
      }
  // Both rounds are read whatever number the scoring gave, so the maps can hold times for round 2
  // while `rounds` is 1.
  for (const auto& [round, key] : {std::pair{"umgang1", "1"}, std::pair{"umgang2", "2"}}) {
    add_round_times(settings.allowed, member(record, round), key, "erlaubte_zeit_");
    add_round_times(settings.maximum, member(record, round), key, "max_zeit_");
  }
  if (const nlohmann::json& bonus = member(record, "bonus"); bonus.is_object())
    for (const auto& [name, value] : bonus.items())
      if (const auto seconds = decimal_of(bonus, name)) settings.bonus.emplace(name, *seconds);
  settings.international = yes_of(record, "mitInternationalerWertung");
}

show::OpenKind open_kind(const nlohmann::json& record) {
  // An id that cannot be read becomes 0, which falls to the default just like an unlisted id.
  switch (read_scoring_id(record).value_or(0)) {
    case 2:
      return show::OpenKind::points;
    case 3:
      return show::OpenKind::penalty_points;
    case 4:
      return show::OpenKind::points_then_time;
    default:
      return show::OpenKind::time;
  }
}

}  // namespace

std::optional<base::Decimal> read_phase_time(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  std::string_view text = base::trim_white_space(value.get_ref<const std::string&>());
  std::vector<base::Decimal> pieces;
  while (true) {
    const std::size_t colon = text.find(':');
    // With no colon left, substr takes the whole rest, so the last piece is handled before the
    // loop ends. One piece that is not a decimal rejects the entire text.
    const auto piece = time_piece(base::trim_white_space(text.substr(0, colon)));
    if (!piece) return std::nullopt;
    pieces.push_back(*piece);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  base::Decimal seconds;
  // Two pieces are minutes and seconds, three are hours, minutes and seconds: "12:30" gives 750
  // and "1:02:03" gives 3600 + 120 + 3 = 3723. Minutes are not held below 60, so "90:00" is 5400.
  // A single piece, or more than three, is refused.
  if (pieces.size() == 2) {
    seconds = pieces[0] * base::Decimal(60) + pieces[1];
  } else if (pieces.size() == 3) {
    seconds = pieces[0] * base::Decimal(3600) + pieces[1] * base::Decimal(60) + pieces[2];
  } else {
    return std::nullopt;
  }
  // Zero counts as no time given, so "0:00" yields nullopt and not a limit of zero seconds.
  if (seconds <= base::Decimal{}) return std::nullopt;
  return base::trim_trailing_zeros(seconds);
}

std::optional<show::DrivingSettings> read_driving_settings(const nlohmann::json& record,
                                                           show::PhaseKind kind) {
  // Only the members belonging to the given kind are filled; the others keep their defaults. A
  // kind without driving settings gives nullopt, so the caller can tell it from a phase with
  // default values.
  show::DrivingSettings settings;
  switch (kind) {
    case show::PhaseKind::Marathon:
      read_marathon(record, settings);
      break;
    case show::PhaseKind::Cones:
      read_cones(record, settings);
      break;
    case show::PhaseKind::Derby:
      settings.time_factor = decimal_of(record, "zeitfaktor").value_or(kQuarter);
      break;
    case show::PhaseKind::Open:
      settings.open = open_kind(record);
      break;
    case show::PhaseKind::Multitest: {
      const auto type = string_of(record, "multitest_typ");
      settings.multitest = type && !type->empty() ? *type : std::string("B4");
      break;
    }
    default:
      return std::nullopt;
  }
  return settings;
}

}  // namespace corvano::veltra::import
