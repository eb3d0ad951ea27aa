// Taking over a timekeeper's results: the class's scoring table decides
// which round columns are read, the outcome code decides the reason for not
// finishing, and each line is matched to one starter of the class.

#include "corvano/timing/take_over.hpp"

#include <array>
#include <optional>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/judging.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "corvano/views/entry_rows.hpp"
#include "encoding.hpp"

namespace corvano::timing {

namespace {

using base::Decimal;
using show::ShowState;

// One row of the table that ties a scoring-table field id to the column title the timekeeper's
// file uses for it. Both views point at string literals, so copies stay valid.
struct RoundField {
  std::string_view id;
  std::string_view title;
};

// Ids ending in "initial_n" belong to the NP columns, "stechen_n" to the n St columns. round_title
// searches here, and line_values passes over a visible field whose id has no row, so a new column
// needs its entry here first.
constexpr std::array<RoundField, 12> kRoundFields = {{
    {"strafpunkte_initial_1", "Strafpunkte NP"},
    {"zeit_initial_1", "Zeit NP"},
    {"strafpunkte_initial_2", "Strafpunkte NP 2 Umg"},
    {"zeit_initial_2", "Zeit NP 2 Umg"},
    {"strafpunkte_stechen_1", "Strafpunkte 1 St"},
    {"zeit_stechen_1", "Zeit 1 St"},
    {"strafpunkte_stechen_2", "Strafpunkte 2 St"},
    {"zeit_stechen_2", "Zeit 2 St"},
    {"strafpunkte_stechen_3", "Strafpunkte 3 St"},
    {"zeit_stechen_3", "Zeit 3 St"},
    {"strafpunkte_stechen_4", "Strafpunkte 4 St"},
    {"zeit_stechen_4", "Zeit 4 St"},
}};

struct OutcomeCode {
  std::string_view code;
  std::string_view reason;
};

// The outcome cell is trimmed and upper-cased before the comparison, so a code has to stand here
// in capitals. The reason must equal the name of one of the show's reasons letter for letter, or
// the row is not read.
constexpr std::array<OutcomeCode, 6> kOutcomeCodes = {{
    {"DISQUAL.", "ausgeschieden"},
    {"DISQUAL", "ausgeschieden"},
    {"DNF", "ausgeschieden"},
    {"RET", "aufgegeben"},
    {"DNS", "verzichtet"},
    {"DSQ", "andere"},
}};

std::optional<std::string_view> round_title(std::string_view id) {
  for (const RoundField& field : kRoundFields) {
    if (field.id == id) return field.title;
  }
  return std::nullopt;
}

std::string trimmed(std::string_view text) {
  return std::string(base::trim_white_space(text));
}

// Digits with an optional leading "+", no overflow.
template <typename Number>
std::optional<Number> read_unsigned(std::string_view text) {
  // One sign is dropped, so "+7" reads as 7, while a lone "+" leaves nothing and gives none.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  Number value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<Number>(c - '0');
    // Tested before multiplying, because an unsigned value would wrap silently. For 32 bits the
    // limit is 4294967295: after 429496729 a digit 5 still fits, but with a digit 6 the bound is
    // 429496728 and the text is refused.
    if (value > (std::numeric_limits<Number>::max() - digit) / 10) return std::nullopt;
    value = static_cast<Number>(value * 10 + digit);
  }
  return value;
}

// A column the file lacks and an empty cell both come back as empty text, so callers cannot tell
// them apart.
std::string cell(const TimekeeperLine& line, std::string_view title) {
  const auto found = line.cells.find(std::string(title));
  return found == line.cells.end() ? std::string() : found->second;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Both pointers lead into the ShowState given to prepare, so a starter may be used only while that
// state lives and its entries and start lists stay unchanged.
struct Starter {
  const show::Entry* entry;
  const show::Start* start;
};

// A starter as the office knows it in a note: the start number when it has
// one, and the rider's name (never the entry's internal id).
std::string starter_name(const ShowState& state, const Starter& starter) {
  std::string name = views::rider_display(state, *starter.entry).name;
  if (!starter.start->start_number) return name;
  return std::to_string(*starter.start->start_number) + " " + name;
}

// What the preparation of a take-over knows about the class.
struct ClassFacts {
  const show::Class* cls = nullptr;
  std::vector<std::string> visible;
  bool two_phase = false;
  std::vector<const show::ReasonDef*> reasons;
  std::vector<Starter> starters;
};

// Runs once per take-over, before the lines are read, and throws for an unknown class or a scoring
// table that cannot be parsed. The result holds pointers into the state.
ClassFacts prepare(const ShowState& state, const std::string& class_id) {
  ClassFacts facts;
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  facts.cls = &found->second;
  std::string discipline;
  if (const auto published = state.published_classes.find(facts.cls->published);
      published != state.published_classes.end()) {
    discipline = published->second.discipline;
  }
  // The file's columns are a scoring table's round fields: a driving phase,
  // whose results are fields of its own, has none of them. The writer of the
  // file refuses by the same rule.
  const show::ScoringTableDef* table = &timekeeper_scoring_table(state, *facts.cls);
  // The definition is read twice: here as plain JSON for the list of visible fields, and further
  // down as a parsed table for the two-phase flag.
  nlohmann::json definition;
  try {
    definition = scoring::parse_json_lenient(
        scoring::default_field_definition(table->code, table->definition));
  } catch (const base::Failure& failure) {
    base::fail("scoring table {}: {}", table->code, failure.message());
  }
  // A definition without such a list leaves no visible fields. Lines are then still taken over,
  // but with the stored values unchanged and just the outcome from the file.
  if (definition.is_object()) {
    const auto visible = definition.find("sichtbare_felder");
    if (visible != definition.end() && visible->is_array()) {
      for (const auto& id : *visible) {
        if (id.is_string()) facts.visible.push_back(id.get<std::string>());
      }
    }
  }
  const auto parsed =
      scoring::parse_field_definition(table->id, table->code, table->name, table->definition);
  // Other kinds of table leave the flag false and are read like ordinary rounds.
  if (const auto* jumping = std::get_if<scoring::JumpingTable>(&parsed)) {
    facts.two_phase = jumping->two_phase != 0;
  }
  for (const auto& [id, reason] : state.reasons) {
    if (reason.discipline && *reason.discipline == discipline) facts.reasons.push_back(&reason);
  }
  // General reasons, those without a discipline, step in only when the discipline has none of its
  // own; the two sets are never mixed.
  if (facts.reasons.empty()) {
    for (const auto& [id, reason] : state.reasons) {
      if (!reason.discipline) facts.reasons.push_back(&reason);
    }
  }
  // One starter per row of the start list, not per entry: an entry listed twice yields two
  // starters, which find_starter must tell apart by start number. Rows whose entry is not in the
  // state are left out.
  if (const auto list = state.start_lists.find(class_id); list != state.start_lists.end()) {
    for (const show::Start& start : list->second) {
      const auto entry = state.entries.find(start.entry);
      if (entry != state.entries.end()) facts.starters.push_back({&entry->second, &start});
    }
  }
  return facts;
}

// The guest horse's name wins over the name of the stored horse; with neither, the name is empty.
std::string entry_horse_name(const ShowState& state, const show::Entry& entry) {
  if (entry.guest_horse) return *entry.guest_horse;
  if (entry.horse) {
    const auto horse = state.horses.find(*entry.horse);
    if (horse != state.horses.end()) return horse->second.name;
  }
  return {};
}

// The name as the file carries it: as stored, or as the text form wrote it.
bool same_horse_name(const std::string& stored, const std::string& in_file) {
  return stored == in_file || timing_text_cell(stored) == in_file;
}

bool starter_matches(const ShowState& state, const show::Entry& entry,
                     std::optional<std::uint64_t> licence, std::optional<std::uint64_t> horse,
                     const std::string& horse_name) {
  // The licence must be readable and equal the entry's rider in every case; the horse then decides
  // by one of three rules.
  if (!licence || entry.rider != *licence) return false;
  // The placeholder number does not identify a horse by itself, so the name has to agree as well.
  if (horse && *horse == show::kPlaceholderHorse) {
    return entry.horse == show::kPlaceholderHorse &&
           same_horse_name(entry_horse_name(state, entry), horse_name);
  }
  if (horse) return entry.horse == *horse;
  // Without a readable horse number the line can mean only an entry that has a guest horse and no
  // stored one, and the name decides.
  return !entry.horse && entry.guest_horse && same_horse_name(*entry.guest_horse, horse_name);
}

// The one starter of a line, or the note why there is none.
std::variant<const Starter*, std::string> find_starter(const ShowState& state,
                                                       const ClassFacts& facts,
                                                       const TimekeeperLine& line) {
  // The raw cell texts are kept beside the parsed numbers so that the notes quote what the file
  // says, even where it is not a number.
  const std::string licence_text = cell(line, "Lizenz Nr");
  const std::string horse_text = cell(line, "Pass Nr Pferd");
  const auto licence = read_unsigned<std::uint64_t>(trimmed(licence_text));
  const auto horse = read_unsigned<std::uint64_t>(trimmed(horse_text));
  const std::string horse_name = cell(line, "Name Pferd");
  std::vector<const Starter*> candidates;
  for (const Starter& starter : facts.starters) {
    if (starter_matches(state, *starter.entry, licence, horse, horse_name)) {
      candidates.push_back(&starter);
    }
  }
  if (candidates.empty()) {
    return base::fill("no starter in class {} with licence {} and horse {}", facts.cls->number,
                      licence_text, horse_text);
  }
  // The start number is consulted only to break a tie. With a single candidate a differing number
  // in the file does not matter; with candidates 12 and 47, a cell "47" keeps the second.
  if (candidates.size() > 1) {
    const auto number = read_unsigned<std::uint32_t>(trimmed(cell(line, "Start-Nr")));
    std::vector<const Starter*> kept;
    for (const Starter* starter : candidates) {
      if (number && starter->start->start_number == *number) kept.push_back(starter);
    }
    // Zero left means the number is missing, unreadable or foreign; two or more means it is
    // shared. Either way the row is dropped rather than guessed.
    if (kept.size() != 1) {
      return base::fill(
          "rider {} with horse {} starts {} times in class {}, and the start number does not "
          "tell which — row not read",
          licence_text, horse_text, candidates.size(), facts.cls->number);
    }
    candidates = kept;
  }
  // Checked after the match, so that the note can name the starter. Entries that are not entered
  // any more therefore still count as candidates above.
  if (candidates.front()->entry->status != show::EntryStatus::Entered) {
    return base::fill("starter {} does not start (withdrawn from the entry list), row not read",
                      starter_name(state, *candidates.front()));
  }
  return candidates.front();
}

std::optional<Decimal> read_value(const std::string& text, std::string_view title,
                                  std::uint64_t number, std::vector<std::string>& notes) {
  // A text that cannot be parsed costs this one field: it becomes a note, and the caller keeps the
  // stored value and goes on with the line.
  try {
    return base::parse_decimal_input(text);
  } catch (const base::Failure& failure) {
    notes.push_back(base::fill("line {}: {}: {}", number, title, failure.message()));
    return std::nullopt;
  }
}

// The values of a line: the stored values of the entry first, then each
// visible round field that the line fills.
std::map<std::string, Decimal> line_values(const ClassFacts& facts, const TimekeeperLine& line,
                                           std::map<std::string, Decimal> values,
                                           std::vector<std::string>& notes) {
  for (const std::string& id : facts.visible) {
    const auto title = round_title(id);
    if (!title) continue;
    // In a two-phase class the jump-off columns are not fields of their own; they serve just as a
    // source for the second phase below.
    if (facts.two_phase && id.find("stechen") != std::string::npos) continue;
    std::string text = cell(line, *title);
    // The second phase may stand in the first jump-off's columns. When "Zeit NP 2 Umg" is empty,
    // "zeit_initial_2" loses its last nine characters and becomes "zeit_stechen_1", so the text
    // comes from "Zeit 1 St". A filled column of its own takes precedence.
    if (facts.two_phase && ends_with(id, "initial_2") && text.empty()) {
      std::string stand_in = id;
      stand_in.replace(stand_in.size() - std::string_view("initial_2").size(), std::string::npos,
                       "stechen_1");
      // The lookup cannot miss: both ids ending in "initial_2" have a "stechen_1" counterpart in
      // kRoundFields. Keep that so when changing the table.
      text = cell(line, *round_title(stand_in));
    }
    // Assigned only when a value was read, so a field the file leaves without one keeps what the
    // entry already had.
    if (const auto value = read_value(text, *title, line.line, notes)) values[id] = *value;
  }
  if (facts.two_phase) return values;
  // A round scored by time alone: its time already holds the penalty seconds.
  for (const std::string& id : facts.visible) {
    if (id.rfind("zeit_", 0) != 0) continue;
    // Dropping the five characters of "zeit_" gives the round, so "zeit_initial_1" leads to
    // "strafpunkte_initial_1". If that penalty field is visible, the loop above has already
    // handled it.
    const std::string penalty = "strafpunkte_" + id.substr(5);
    const auto title = round_title(penalty);
    if (!title ||
        std::find(facts.visible.begin(), facts.visible.end(), penalty) != facts.visible.end()) {
      continue;
    }
    const std::string text = cell(line, *title);
    std::optional<Decimal> value;
    // The penalty is parsed just to decide about the note and is not stored, so text that cannot
    // be read is passed over without a word.
    try {
      value = base::parse_decimal_input(text);
    } catch (const base::Failure&) {
    }
    // A penalty of zero changes nothing for the reader of the notes, so it is not mentioned.
    if (value && !(*value == Decimal())) {
      notes.push_back(base::fill(
          "line {}: {} {}: not read — in a Wertung C round the time includes the penalty seconds",
          line.line, *title, text));
    }
  }
  return values;
}

void take_rank(const ShowState& state, const std::string& class_id, const show::Entry& entry,
               const TimekeeperLine& line, TakeOver& taken) {
  // Trailing dots are cut for the number, "3." giving 3, while the text as given is kept for the
  // note.
  const std::string given = trimmed(cell(line, "Rang"));
  std::string text = given;
  while (!text.empty() && text.back() == '.') text.pop_back();
  show::Competitor competitor{show::Competitor::Entry{entry.id}};
  const auto earlier = state.ranks.find(show::RankKey{class_id, competitor});
  // Tells a rank set by an earlier take-over from one set for another reason; the recorded reason
  // is the only mark, so it must be written unchanged below.
  const bool from_file =
      earlier != state.ranks.end() && earlier->second.reason == kTimekeeperRankReason;
  // An empty cell withdraws a rank that came from a timekeeper's file, but leaves a rank set for
  // another reason alone.
  if (text.empty()) {
    if (from_file) {
      taken.changes.push_back(
          show::RankSet{class_id, competitor, std::nullopt, std::string(kTimekeeperRankReason)});
    }
    return;
  }
  const auto rank = read_unsigned<std::uint32_t>(text);
  if (!rank || *rank == 0) {
    taken.notes.push_back(
        base::fill("line {}: Rang {} is not a rank, not taken over", line.line, given));
    return;
  }
  // Repeating the same file's rank adds no change. A rank with another reason is replaced even
  // when the number is equal, since the reason differs.
  if (from_file && earlier->second.rank == *rank) return;
  taken.changes.push_back(
      show::RankSet{class_id, competitor, *rank, std::string(kTimekeeperRankReason)});
}

}  // namespace

// Collects changes and notes without touching the state. Most trouble with a line becomes a note
// and skips that line, while a failure in prepare or a class without reasons ends the whole
// take-over.
TakeOver take_over_timekeeper_results(const ShowState& state, const std::string& class_id,
                                      const std::vector<TimekeeperLine>& lines, bool adopt_ranks) {
  const ClassFacts facts = prepare(state, class_id);
  TakeOver taken;
  for (const TimekeeperLine& line : lines) {
    const std::string outcome = upper_case(trimmed(cell(line, "Aufgabe")));
    const std::string not_starting = upper_case(trimmed(cell(line, "Nichtstarter")));
    // Called at two places, for lines without an outcome and for lines matched to a starter; a
    // line dropped for another cause gets just that note.
    const auto note_not_starting = [&] {
      if (not_starting == "TRUE" || not_starting == "NS") {
        taken.notes.push_back(base::fill(
            "line {}: marked as not starting (Nichtstarter) — not changed; withdraw the entry in "
            "the office",
            line.line));
      }
    };
    // No outcome means the file has no result for this line, so a stored result is left as it is.
    if (outcome.empty()) {
      note_not_starting();
      continue;
    }
    // Stays none for "OK", which records a result without a reason for not finishing.
    std::optional<std::uint32_t> out;
    if (outcome != "OK") {
      const OutcomeCode* code = nullptr;
      for (const OutcomeCode& known : kOutcomeCodes) {
        if (known.code == outcome) code = &known;
      }
      if (code == nullptr) {
        taken.notes.push_back(
            base::fill("line {}: unknown code {} in Aufgabe, row not read", line.line, outcome));
        continue;
      }
      // Thrown only once a known code needs a reason, so a file in which everyone finished can be
      // taken over without any.
      if (facts.reasons.empty()) throw base::Failure("no reasons for the discipline");
      for (const show::ReasonDef* reason : facts.reasons) {
        if (reason->name == code->reason) {
          out = reason->id;
          break;
        }
      }
      // A code whose reason the show lacks would otherwise store another
      // reason without a word.
      if (!out) {
        taken.notes.push_back(
            base::fill("line {}: code {} in Aufgabe: the show has no reason {}, row not read",
                       line.line, outcome, code->reason));
        continue;
      }
    }
    // Looked up after the code is settled, so a row with an unusable code gets one note and not a
    // second one about its starter.
    const auto found = find_starter(state, facts, line);
    if (const auto* note = std::get_if<std::string>(&found)) {
      taken.notes.push_back(base::fill("line {}: {}", line.line, *note));
      continue;
    }
    const Starter& starter = *std::get<const Starter*>(found);
    const show::Entry& entry = *starter.entry;
    // Reported in one direction only: an entry that is hors concours without the mark in the file
    // raises no note.
    if (upper_case(trimmed(cell(line, "hc"))) == "HC" && !entry.hors_concours) {
      taken.notes.push_back(
          base::fill("line {}: marked hc, but starter {} is not hors concours — not changed",
                     line.line, starter_name(state, starter)));
    }
    note_not_starting();
    // Starting from the stored values keeps fields that the file does not carry or that could not
    // be read.
    std::map<std::string, Decimal> stored;
    if (const auto result = state.results.find({class_id, entry.id});
        result != state.results.end()) {
      stored = result->second.values;
    }
    taken.changes.push_back(show::ResultEntered{
        class_id, entry.id, line_values(facts, line, std::move(stored), taken.notes), out});
    ++taken.results;
    if (adopt_ranks) take_rank(state, class_id, entry, line, taken);
  }
  return taken;
}

// The failure is kept as text instead of thrown, so a file can be read before the class is known;
// prepare_import_results throws it later.
TimekeeperReading read_timekeeper_reading(std::string_view file) {
  TimekeeperReading reading;
  try {
    reading.lines = read_timekeeper_file(file);
  } catch (const base::Failure& failure) {
    reading.failure = failure.message();
  }
  return reading;
}

TakeOver prepare_import_results(const ShowState& state, const std::string& class_id,
                                std::string_view file, bool adopt_ranks) {
  // Checked before the file is read, so a class that may not be edited is refused without that
  // work and ahead of complaints about the file.
  edits::editable_result_class(state, class_id);
  return prepare_import_results(state, class_id, read_timekeeper_reading(file), adopt_ranks);
}

TakeOver prepare_import_results(const ShowState& state, const std::string& class_id,
                                const TimekeeperReading& reading, bool adopt_ranks) {
  // Repeated here because callers can come directly with a finished reading; the class is still
  // judged before the reading's failure.
  edits::editable_result_class(state, class_id);
  if (reading.failure) throw base::Failure(*reading.failure);
  TakeOver taken = take_over_timekeeper_results(state, class_id, reading.lines, adopt_ranks);
  // Rebuilt so that results already stored drop out and the count covers just the real changes.
  // Notes are all kept, and rank changes pass through, as take_rank has already left out repeats.
  TakeOver kept;
  kept.notes = std::move(taken.notes);
  for (show::Change& change : taken.changes) {
    if (const auto* result = std::get_if<show::ResultEntered>(&change)) {
      // Both the reason and the whole map of values must be equal. Once a file's results are
      // stored, reading it again therefore yields no result changes, while one differing time
      // keeps that entry's change.
      const auto stored = state.results.find({result->class_id, result->entry});
      if (stored != state.results.end() && stored->second.out == result->out &&
          stored->second.values == result->values) {
        continue;
      }
      ++kept.results;
    }
    kept.changes.push_back(std::move(change));
  }
  return kept;
}

}  // namespace corvano::timing
