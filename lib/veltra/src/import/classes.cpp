// The classes chapter's readings: the fields of a class of `pruefungen` and
// of a phase class of `zwischenpruefungen`, their options and start-list
// setups, the times Veltra writes as texts, and the published classes'
// limits of starters.

#include <limits>
#include <utility>

#include "class_readers.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/veltra/import_context.hpp"
#include "corvano/veltra/swiss_time.hpp"
#include "import_values.hpp"

namespace corvano::veltra {

namespace import {
namespace {

// A JSON integer that is not negative; none for every other value, a text of
// digits included.
std::optional<std::uint64_t> non_negative_integer(const nlohmann::json& value) {
  // The unsigned test comes first because nlohmann also counts unsigned values as integers: one
  // above the int64 range must be read here, since reading it as int64 would not keep its value. A
  // float such as 3.0 passes neither test and gives none.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// Keeps the low 32 bits and drops the rest without failing: 4294967301 becomes 5. None stays none,
// so callers can still tell a missing number from a zero.
std::optional<std::uint32_t> low32(std::optional<std::uint64_t> id) {
  if (!id) return std::nullopt;
  return static_cast<std::uint32_t>(*id);
}

// The common last step of the time readers: zero and negative values become none, so a time that
// is present is greater than 0. Trailing zeros go, so 90.50 and 90.5 end up in the same form.
std::optional<base::Decimal> positive(std::optional<base::Decimal> value) {
  if (!value || *value <= base::Decimal{}) return std::nullopt;
  return base::trim_trailing_zeros(*value);
}

std::string_view trimmed(std::string_view text) {
  return base::trim_white_space(text);
}

// The date of a `datum`: the Swiss local date of a date-time text.
std::optional<std::string> local_date(const nlohmann::json& record) {
  return swiss_local_date(text_of(record, "datum"));
}

std::optional<std::string> json_string(const nlohmann::json& record, std::string_view key) {
  return string_of(record, key);
}

// The text must parse as a UTC date-time before it is converted; a value of another kind or
// another form of text gives none.
std::optional<std::uint16_t> local_time_of(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (!parse_utc_date_time(text)) return std::nullopt;
  return swiss_local_time(text);
}

// A break needs both ends. With one of them unreadable the result is none, and the start-list
// reader leaves out that break but keeps the others.
std::optional<std::pair<std::uint16_t, std::uint16_t>> read_break(const nlohmann::json& element) {
  const auto start = local_time_of(member(element, "start"));
  const auto end = local_time_of(member(element, "end"));
  if (!start || !end) return std::nullopt;
  return std::pair{*start, *end};
}

// Every element gives one text, whatever its JSON kind, so the headings keep their number and
// order. Anything but an array gives an empty list.
std::vector<std::string> json_texts(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (list.is_array())
    for (const nlohmann::json& element : list) texts.push_back(value_as_json_text(element));
  return texts;
}

// The number counts only while its flag is set; without the flag a number in the record is
// ignored.
std::optional<std::uint32_t> placed_count(const nlohmann::json& record) {
  if (!yes_of(record, "customKlassierte")) return std::nullopt;
  return id32_of(record, "anzahlKlassiert");
}

show::ClassOptions class_options(const nlohmann::json& record, const MaxStarters& max_starters) {
  show::ClassOptions options;
  // For a class these settings are merely noted by name when switched on. A phase differs:
  // phase_options turns the two time flags among them into real options.
  for (const char* name : {"idealzeit_berechnen", "max_zeit_berechnen", "kombination", "fahren"})
    if (yes_of(record, name)) options.not_covered.emplace_back(name);
  options.placed_count = placed_count(record);
  options.totals_per_judge = yes_of(record, "manuelle_eingabe");
  options.team_3_2 = yes_of(record, "mannschaft");
  options.ideal_time = read_time_text(member(record, "idealzeit"));
  // The map is keyed by the text of the published class's id, so the reference is turned into text
  // the same way before the lookup. A class not in the map keeps the default, meaning no limit is
  // carried over.
  if (const auto limit =
          max_starters.find(value_as_text(member(record, "ausschreibung_pruefung_id")));
      limit != max_starters.end())
    options.max_starters = limit->second;
  const nlohmann::json& rank_by = member(record, "wertung_nach");
  // The kind is tested first because get_ref throws when the value is not a string. Any other
  // text, or none, leaves ranking by points off.
  options.rank_points =
      rank_by.is_string() && rank_by.get_ref<const std::string&>() == "rangpunkte";
  return options;
}

// Phases have no limit of starters, team flag or rank points read here; those stay at their
// defaults. The kind is passed on because it decides whether there are driving settings at all.
show::ClassOptions phase_options(const nlohmann::json& record, show::PhaseKind kind) {
  show::ClassOptions options;
  options.placed_count = placed_count(record);
  options.totals_per_judge = yes_of(record, "manuelle_eingabe");
  options.ideal_time = read_time_text(member(record, "idealzeit"));
  options.ideal_time_penalties = yes_of(record, "idealzeit_berechnen");
  options.max_time = read_max_time(member(record, "max_zeit"));
  options.max_time_penalties = yes_of(record, "max_zeit_berechnen");
  options.driving = read_driving_settings(record, kind);
  return options;
}

std::vector<std::string> team_ids(const nlohmann::json& record) {
  const nlohmann::json& teams = member(record, "equipen");
  if (!teams.is_array()) return {};
  // The rows are copied because sorting reorders them and the record is const.
  std::vector<nlohmann::json> rows(teams.begin(), teams.end());
  sort_rows_by_reihenfolge(rows);
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (const nlohmann::json& team : rows) ids.push_back(value_as_text(member(team, "id")));
  return ids;
}

std::optional<std::vector<show::ExtraField>> extra_fields(const nlohmann::json& record) {
  const nlohmann::json& fields = member(record, "weitere_felder");
  // No list gives none, while an empty array gives an empty list, so the two stay distinct.
  // Entries with an empty key and value are kept here, unlike those of the combined rankings.
  if (!fields.is_array()) return std::nullopt;
  std::vector<show::ExtraField> out;
  for (const nlohmann::json& field : fields)
    out.push_back(show::ExtraField{text_of(field, "key"), text_of(field, "value")});
  return out;
}

}  // namespace

std::optional<std::uint32_t> unsigned32_text(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Tested after the sign is removed, so a lone "+" is refused as well as an empty text. A second
  // plus sign fails the digit test below.
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Testing after every digit keeps n within 32 bits before the next step, so n * 10 + 9 cannot
    // overflow 64 bits however long the text is. "4294967295" is accepted, "4294967296" is not.
    if (n > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

std::optional<base::Decimal> read_max_time(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  std::string_view text = trimmed(value.get_ref<const std::string&>());
  std::vector<std::uint32_t> pieces;
  while (true) {
    const std::size_t colon = text.find(':');
    // For the last piece colon is npos, and substr then takes the whole rest. An empty piece, as
    // in "2::30", makes the whole text unreadable.
    const auto piece = unsigned32_text(trimmed(text.substr(0, colon)));
    if (!piece) return std::nullopt;
    pieces.push_back(*piece);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  // A single number such as "150" is refused here, whereas read_time_text takes it as seconds.
  if (pieces.size() < 2 || pieces.size() > 3) return std::nullopt;
  // "2:30:50" gives 2 * 60 + 30 + 50 / 100 = 150.5. The third piece is a count of hundredths, not
  // a decimal fraction, so "2:30:5" gives 150.05. Pieces are not held below 60: "1:90" gives 150.
  base::Decimal seconds = base::Decimal(std::int64_t{pieces[0]}) * base::Decimal(60) +
                          base::Decimal(std::int64_t{pieces[1]});
  if (pieces.size() == 3) seconds += base::Decimal(std::int64_t{pieces[2]}) / base::Decimal(100);
  return positive(seconds);
}

// The type picks the layout; a missing or unknown type leaves the default one. The line after a
// number of starters is read separately and applies to every type.
show::StartListSetup read_start_list_setup(const nlohmann::json& record) {
  show::StartListSetup setup;
  const bool move_up = yes_of(record, "nachruecken");
  const auto type = string_of(record, "type");
  if (type == "block") {
    show::StartListLayout::Blocks blocks;
    blocks.size = low32(non_negative_integer(member(record, "proBlock"))).value_or(0);
    blocks.headings = json_texts(member(record, "bloecke"));
    blocks.move_up = move_up;
    setup.layout.value = std::move(blocks);
  } else if (type == "time") {
    const auto first = local_time_of(member(record, "zeit"));
    const auto minutes = non_negative_integer(member(record, "programmDuration"));
    // Both the first start and the interval are needed. If either is missing, the layout stays at
    // its default and the breaks are not read.
    if (first && minutes) {
      show::StartListLayout::StartTimes times;
      times.first = show::TimeOfDay{*first};
      times.minutes = static_cast<std::uint32_t>(*minutes);
      if (const nlohmann::json& breaks = member(record, "pausen"); breaks.is_array())
        for (const nlohmann::json& element : breaks)
          if (auto pause = read_break(element)) times.breaks.push_back(*pause);
      times.move_up = move_up;
      setup.layout.value = std::move(times);
    }
  }
  // Zero means the same as a missing number: no line is set, and its text is not read.
  if (const auto after = low32(non_negative_integer(member(record, "platzpflege_nach")));
      after && *after != 0)
    setup.line_after = std::pair{*after, text_of(record, "platzpflege_text")};
  return setup;
}

// Entries are counted per published class first, because a limit is kept only where the count
// exceeds it. With a limit of 30, 30 entries leave the class out of the map and 31 put it in with
// 30. A missing or zero limit is skipped.
MaxStarters build_max_starters_map(const nlohmann::json& tables) {
  std::unordered_map<std::string, std::uint64_t> entry_counts;
  for (const nlohmann::json& entry : store(tables, "nennungen"))
    ++entry_counts[value_as_text(member(entry, "ausschreibung_pruefung_id"))];
  MaxStarters limits;
  for (const nlohmann::json& record : store(tables, "ausschreibung_pruefungen")) {
    const auto limit = id32_of(record, "max_startende");
    if (!limit || *limit == 0) continue;
    const std::string id = value_as_text(member(record, "id"));
    const auto count = entry_counts.find(id);
    if (count == entry_counts.end() || *limit >= count->second) continue;
    limits[id] = *limit;
  }
  return limits;
}

show::Class read_veltra_class(const nlohmann::json& record, const MaxStarters& max_starters) {
  show::Class cls;
  cls.id = value_as_text(member(record, "id"));
  cls.published = id_of(record, "ausschreibung_pruefung_id").value_or(0);
  cls.number = text_of(record, "nummer");
  cls.name = text_of(record, "name");
  // A date that cannot be converted is kept as the text the record has, so it is not lost.
  cls.date = local_date(record).value_or(text_of(record, "datum"));
  cls.scoring_table = id32_of(record, "wertung_id");
  cls.programme = id32_of(record, "programm_id");
  cls.options = class_options(record, max_starters);
  // Also set for a class that Veltra marks final: finalise_veltra_classes pushes the finalisation
  // later as a change of its own.
  cls.status = show::ClassStatus::Running;
  cls.extra_fields = extra_fields(record);
  cls.position = id32_of(record, "position");
  cls.time_text = text_of(record, "uhrzeit");
  cls.scoring_text = json_string(record, "wertung_text");
  // The test must come first, since at throws on a missing key.
  if (has_member(record, "logo")) cls.logo = record.at("logo");
  cls.start_numbers_assigned = yes_of(record, "startnummern_schon_vergeben");
  cls.teams = team_ids(record);
  cls.start_list = read_start_list_setup(record);
  cls.sponsor = text_of(record, "sponsor_etiketten");
  // A count the office's class settings would not take is refused before
  // anything of the file is stored.
  show::check_class_counts(cls);
  return cls;
}

// Number, name, published id, status, extra fields, logo, start-number flag and sponsor come from
// the class, so it must be read before its phases. Options, tables, position, times and start list
// come from the phase row itself. Teams are not copied and stay empty.
std::optional<show::Class> read_veltra_phase(const nlohmann::json& record, const show::Class& of) {
  const auto kind = show::phase_kind_from_code(text_of(record, "code"));
  if (!kind) return std::nullopt;
  show::Class phase;
  phase.id = value_as_text(member(record, "id"));
  phase.published = of.published;
  phase.number = of.number;
  phase.name = of.name;
  // Unlike a class, a phase without a readable date takes the class's date, not its own raw text.
  phase.date = local_date(record).value_or(of.date);
  phase.scoring_table = id32_of(record, "wertung_id");
  phase.programme = id32_of(record, "programm_id");
  phase.options = phase_options(record, *kind);
  phase.status = of.status;
  phase.extra_fields = of.extra_fields;
  phase.position = id32_of(record, "position");
  phase.time_text = text_of(record, "uhrzeit");
  phase.scoring_text = json_string(record, "wertung_text");
  phase.logo = of.logo;
  phase.start_numbers_assigned = of.start_numbers_assigned;
  phase.start_list = read_start_list_setup(record);
  phase.sponsor = of.sponsor;
  phase.phase = show::Phase{of.id, *kind};
  // A count the office's class settings would not take is refused before
  // anything of the file is stored.
  show::check_class_counts(phase);
  return phase;
}

}  // namespace import

std::optional<base::Decimal> read_time_text(const nlohmann::json& value) {
  using import::positive;
  using import::trimmed;
  if (value.is_number()) return positive(base::parse_decimal_plain(value_as_text(value)));
  if (!value.is_string()) return std::nullopt;
  const std::string_view text = trimmed(value.get_ref<const std::string&>());
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return positive(base::parse_decimal_plain(text));
  // The minutes must be whole, while the seconds may have a fraction. If either side is unreadable
  // the whole time is none, never just the readable half.
  const auto minutes = import::unsigned32_text(trimmed(text.substr(0, colon)));
  const auto seconds = base::parse_decimal_plain(trimmed(text.substr(colon + 1)));
  if (!minutes || !seconds) return std::nullopt;
  return positive(base::Decimal(std::int64_t{*minutes}) * base::Decimal(60) + *seconds);
}

}  // namespace corvano::veltra
