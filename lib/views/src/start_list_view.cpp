/*
 * Builds the start list of one class from the show's state, as a view object, as JSON text or as
 * the cells of a sheet row. `prepare_view` does the work for the list as a whole: it fetches the
 * built rows, puts them in start order where that applies, and gathers starts, carried results and
 * refusals. The rows are then turned into lines by `add_line` and `fill_starter`, which read those
 * gathered tables through a `LineContext`, so the prepared view must outlive the making of the
 * lines. A rider line's optional details go into a `StartLineDetails`, one text buffer with a span
 * for each key. The text form makes rider lines one after another in a single reused object.
 */
#include "corvano/views/start_list_view.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "class_row_parts.hpp"
#include "corvano/base/collate.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/final_lines.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/show/qualifier.hpp"
#include "corvano/show/startlist.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/views/entry_rows.hpp"

namespace corvano::views {

using show::ShowState;

namespace {

// Maps code point by code point with the simple case mapping, so one character gives exactly one:
// "é" becomes "É", while "ß" stays as it is. `decode_utf8` moves `pos` on past what it read, which
// is what ends the loop.
std::string upper_case(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    base::append_utf8(
        out, static_cast<char32_t>(u_toupper(static_cast<UChar32>(base::decode_utf8(text, pos)))));
  }
  return out;
}

using Key = StartLineDetails::Key;

// A whole number in decimal.
template <class Number>
void put_count(StartLineDetails& more, Key key, Number value) {
  // A 64-bit number needs at most 20 characters with its sign, so `to_chars` cannot run out of
  // room here and its error code is not looked at. A wider number type would need a larger buffer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  more.put_plain(key, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// The position of a name is the value of its `Key`, and `key_of` finds names by binary search. A
// new detail therefore goes in at its alphabetical place both here and in the enum, or the names
// and keys drift apart.
constexpr std::array<std::string_view, StartLineDetails::kKeys> kDetailNames = {
    "breeder",     "dam",     "dam_sire", "fee",          "horse_id",    "level",        "licence",
    "nationality", "note",    "owner",    "points_horse", "points_pair", "points_rider", "pony",
    "pony_permit", "remark",  "rider_id", "rider_sort",   "signalement", "sire",         "status",
    "team",        "turnout", "width",    "youth"};
// Checks the order alone, not the match with the enum. A name too few is caught as well, since the
// array would end in an empty view, which sorts before the others.
static_assert(std::ranges::is_sorted(kDetailNames));

using TextItem = show::EntryTexts::Item;

// The detail each of the entry's record texts gives, as it stands.
constexpr std::array<std::pair<TextItem, Key>, 9> kRecordDetails = {{
    {TextItem::PonyPermit, Key::PonyPermit},
    {TextItem::Signalement, Key::Signalement},
    {TextItem::Owner, Key::Owner},
    {TextItem::Breeder, Key::Breeder},
    {TextItem::Sire, Key::Sire},
    {TextItem::Dam, Key::Dam},
    {TextItem::DamSire, Key::DamSire},
    {TextItem::Turnout, Key::Turnout},
    {TextItem::Width, Key::Width},
}};

// The texts the entry's own fields give as they stand, and their details.
constexpr std::array<std::pair<TextItem, Key>, 4> kDecimalDetails = {{
    {TextItem::PointsPair, Key::PointsPair},
    {TextItem::PointsHorse, Key::PointsHorse},
    {TextItem::PointsRider, Key::PointsRider},
    {TextItem::Fee, Key::Fee},
}};

// Puts the details of `start_line_details` into `more`, `registered` the
// rider's person (`show::state_person`), `texts` the entry's texts
// (`show::entry_texts`).
void fill_details(const ShowState& state, const show::Entry& entry, const show::Person* registered,
                  const show::EntryTexts& texts, StartLineDetails& more) {
  // Keys without a source are left untouched from here on, so `more` must come in empty;
  // `fill_starter` clears it before each line.
  if (registered != nullptr) {
    more.put(Key::Licence, registered->licences);
    more.put(Key::Nationality, registered->nationality);
    more.put(Key::Youth, registered->youth);
  }
  // The rider named on the entry, else the person.
  if (const auto sort = texts.find(TextItem::RiderSort)) {
    more.put(Key::RiderSort, *sort);
  } else if (registered != nullptr) {
    // Last name first, to sort by: "Muster" and "Anna" give "Muster Anna". If one of the two is
    // empty, `put_joined` trims off the space left over.
    more.put_joined(Key::RiderSort, registered->last_name, registered->first_name);
  }
  put_count(more, Key::RiderId, entry.rider);
  // A guest horse named on the entry takes the place of a registered one, so no id is given then,
  // nor for the placeholder horse.
  if (!texts.has(TextItem::GuestHorse) && entry.horse && *entry.horse != show::kPlaceholderHorse) {
    put_count(more, Key::HorseId, *entry.horse);
  }
  if (const auto pony = texts.find(TextItem::Pony)) {
    more.put(Key::Pony, upper_case(base::trim_white_space(*pony)));
  }
  for (const auto& [item, key] : kRecordDetails) {
    if (const auto text = texts.find(item)) more.put(key, *text);
  }
  if (entry.stage) put_count(more, Key::Level, *entry.stage);
  for (const auto& [item, key] : kDecimalDetails) {
    // Put without trimming, unlike the record texts above.
    if (const auto text = texts.find(item)) more.put_plain(key, *text);
  }
  if (const auto status = texts.find(TextItem::Status)) more.put(Key::Status, *status);
  if (entry.team) {
    const auto team = state.teams.find(*entry.team);
    // A team id the show has no team for leaves the detail out.
    if (team != state.teams.end()) more.put(Key::Team, team->second.name);
  }
  const auto note = state.notes.find(entry.id);
  if (note != state.notes.end()) {
    more.put(Key::Remark, without_removed_placeholder(note->second.remarks));
  }
  if (const auto comment = texts.find(TextItem::Comment)) {
    more.put(Key::Note, without_removed_placeholder(*comment));
  }
}

// Of each team with an entry off the waiting list: whether every such entry
// of it does not start. One walk over the entries for all the team lines.
std::map<std::string_view, bool> teams_not_starting(const ShowState& state) {
  // The keys are views of team ids held by the entries, so the map may be used only while the
  // state stands unchanged.
  std::map<std::string_view, bool> teams;
  for (const auto& [id, entry] : state.entries) {
    // A team whose entries are all on the waiting list gets no key at all, which `add_line` reads
    // as a team that does start.
    if (!entry.team || entry.waiting_list) continue;
    const bool not_starting = entry.status == show::EntryStatus::NotStarting;
    const auto [team, first] = teams.try_emplace(*entry.team, not_starting);
    // One starting entry settles it: flags of true, false, true give true, then false, and false
    // stays.
    if (!first) team->second = team->second && not_starting;
  }
  return teams;
}

// What a line takes from its entry's start in the class.
struct StartOfEntry {
  std::uint64_t entry = 0;
  std::uint32_t order = 0;
  std::optional<std::uint32_t> start_number;
  // The refusal of an edit of the entry while a final class lists her
  // (`show::final_class_refusal`); null when none does.
  const std::string* final_refusal = nullptr;
};

// The class's starts by entry, ascending; of two starts of one entry the
// first.
std::vector<StartOfEntry> starts_by_entry(const std::vector<show::Start>& starts) {
  std::vector<StartOfEntry> by_entry;
  by_entry.reserve(starts.size());
  for (const show::Start& start : starts) {
    by_entry.push_back(StartOfEntry{start.entry, start.order, start.start_number});
  }
  // The sort must be stable: `start_of` takes the first of equal entries, which is then the first
  // in the class's own order.
  std::ranges::stable_sort(by_entry, std::less<>(), &StartOfEntry::entry);
  return by_entry;
}

// The start of the entry in those; none when it has none.
const StartOfEntry* start_of(const std::vector<StartOfEntry>& by_entry, std::uint64_t entry) {
  const auto found = std::ranges::lower_bound(by_entry, entry, std::less<>(), &StartOfEntry::entry);
  return found != by_entry.end() && found->entry == entry ? &*found : nullptr;
}

// What the lines of one list share. It holds references alone, so the tables must stay in place
// until the last line is made.
struct LineContext {
  const ShowState& state;
  // The class's starts by entry (`start_of`).
  const std::vector<StartOfEntry>& starts_by_entry;
  const std::map<std::uint64_t, CarriedValue>& carried;
  // Filled when the list has team lines.
  const std::map<std::string_view, bool>& teams_not_starting;
};

std::optional<std::string> time_text(const std::optional<show::TimeOfDay>& time) {
  if (!time) return std::nullopt;
  return show::fmt_time_of_day(*time);
}

// The entry of a rider line; none when the show no longer holds it.
const show::Entry* line_entry(const show::StartListRow::Starter& line, const ShowState& state) {
  // The list may already point at the entry, which spares the search by id.
  if (line.held != nullptr) return line.held;
  const auto found = state.entries.find(line.entry);
  return found == state.entries.end() ? nullptr : &found->second;
}

// Makes the rider line of the entry in `starter`, every field set anew, so
// that one line can be made again and again in the same room.
void fill_starter(const show::StartListRow::Starter& line, const show::Entry& entry,
                  const show::Person* registered, const LineContext& context,
                  StartLine::Starter& starter) {
  starter.entry = line.entry;
  starter.person = entry.rider;
  starter.position = line.position;
  // Reset before the search, as an entry without a start would otherwise keep the number of the
  // line made before.
  starter.start_number.reset();
  const StartOfEntry* start = start_of(context.starts_by_entry, line.entry);
  if (start != nullptr) starter.start_number = start->start_number;
  starter.time = time_text(line.time);
  show::EntryTexts fresh;
  const show::EntryTexts& texts = show::entry_texts(entry, fresh);
  if (const auto name = texts.find(show::EntryTexts::Item::RiderName)) {
    // The rider named on the entry, as `fill_rider_display` shows it.
    starter.rider = *name;
    // A missing club or town is written as empty text, again so that nothing of the line before
    // stays.
    starter.club = texts.find(show::EntryTexts::Item::RiderClub).value_or("");
    starter.town = texts.find(show::EntryTexts::Item::RiderTown).value_or("");
  } else {
    fill_rider_display(entry, registered, starter.rider, starter.club, &starter.town);
  }
  starter.not_starting = entry.status == show::EntryStatus::NotStarting;
  starter.hors_concours = entry.hors_concours;
  if (start == nullptr || start->final_refusal == nullptr) {
    starter.final_refusal.reset();
  } else if (starter.final_refusal) {
    // Into the room of the line made before.
    starter.final_refusal->assign(*start->final_refusal);
  } else {
    starter.final_refusal.emplace(*start->final_refusal);
  }
  starter.carried.reset();
  starter.carried_out = false;
  const auto carried = context.carried.find(line.entry);
  if (carried != context.carried.end()) {
    starter.carried = carried->second.carried;
    // A carried result that does not count, which `collect_class_start_rows` records for a result
    // without a rank, is still shown but marked as out.
    starter.carried_out = !carried->second.counts;
  }
  starter.more.clear();
  fill_details(context.state, entry, registered, texts, starter.more);
  // As `horse_name`: the guest horse, the first horse record's name text,
  // the registered horse.
  starter.horse.clear();
  if (const auto guest = texts.find(show::EntryTexts::Item::GuestHorse)) {
    starter.horse = *guest;
  } else if (const auto record_name = texts.find(show::EntryTexts::Item::HorseName)) {
    starter.horse = *record_name;
  } else if (entry.horse) {
    // A horse id the show does not know leaves the name empty, as cleared above.
    if (const show::Horse* horse = show::state_horse(context.state, *entry.horse)) {
      starter.horse = horse->name;
    }
  }
}

// Appends the line of a built line (none for a rider line whose entry the
// show no longer holds), made in its place at the end of the lines.
void add_line(const show::StartListRow& row, const LineContext& context,
              std::vector<StartLine>& lines) {
  struct Convert {
    const LineContext& context;
    std::vector<StartLine>& lines;
    void operator()(const show::StartListRow::Starter& line) const {
      const show::Entry* entry = line_entry(line, context.state);
      // Leaves before anything is appended, so a vanished entry gives no blank line.
      if (entry == nullptr) return;
      // The reference points into the vector and holds only because nothing else is appended while
      // this line is filled.
      StartLine::Starter& starter = lines.emplace_back().value.emplace<StartLine::Starter>();
      starter.more.reserve(128);
      fill_starter(line, *entry, show::state_person(context.state, entry->rider), context, starter);
    }
    void operator()(const show::StartListRow::TeamHeading& line) const {
      StartLine::Team& team = lines.emplace_back().value.emplace<StartLine::Team>();
      team.team = line.team;
      const auto found = context.state.teams.find(line.team);
      if (found != context.state.teams.end()) team.name = found->second.name;
      team.time = time_text(line.time);
      const auto not_starting = context.teams_not_starting.find(line.team);
      // A team missing from the map counts as starting.
      team.not_starting = not_starting != context.teams_not_starting.end() && not_starting->second;
    }
    void operator()(const show::StartListRow::BlockHeading& line) const {
      lines.push_back(StartLine{StartLine::Text{line.text, std::nullopt, std::nullopt}});
    }
    void operator()(const show::StartListRow::FreeLine& line) const {
      lines.push_back(StartLine{StartLine::Text{line.text, std::nullopt, std::nullopt}});
    }
    void operator()(const show::StartListRow::StageHeading& line) const {
      // The level is given twice: within the wording and on its own, so that a reader need not
      // take the wording apart. The pause below does the same with its two times.
      const std::string level = std::to_string(line.stage);
      lines.push_back(
          StartLine{StartLine::Text{base::fill("Level {}", level), level, std::nullopt}});
    }
    void operator()(const show::StartListRow::Pause& line) const {
      const std::string from = show::fmt_time_of_day(line.from);
      const std::string to = show::fmt_time_of_day(line.to);
      lines.push_back(StartLine{StartLine::Text{base::fill("Break {} \u2013 {}", from, to),
                                                std::nullopt, std::vector<std::string>{from, to}}});
    }
  };
  std::visit(Convert{context, lines}, row.value);
}

// Needs `pos` within the text. `next` is set past the character whether it is blank or not, so it
// is of use only on true. The no-break space counts as blank because it often stands between a
// number and its unit.
bool is_blank_char(std::string_view text, std::size_t pos, std::size_t& next) {
  next = pos;
  const char32_t cp = base::decode_utf8(text, next);
  return cp == U' ' || cp == U'\t' || cp == U'\u00a0';
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) {
  std::size_t next = pos;
  while (pos < text.size() && is_blank_char(text, pos, next)) pos = next;
  return pos;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A run of digits at `pos`; its value saturates (such a time is no time).
std::optional<std::uint64_t> read_number(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || !is_digit(text[pos])) return std::nullopt;
  std::uint64_t value = 0;
  while (pos < text.size() && is_digit(text[pos])) {
    // Further digits are passed over but no longer counted, so `pos` still ends behind the whole
    // run. "12345678901" gives 1234567890. The value stays below ten thousand million, so the
    // callers' `minutes * 60 + seconds` cannot overflow 64 bits.
    if (value < 1'000'000'000) value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    ++pos;
  }
  return value;
}

// The minute mark at `pos` ("'", "’" or "′"); its length, or 0.
std::size_t minute_mark(std::string_view text, std::size_t pos) {
  // The length is in bytes, 1 for the plain apostrophe and 3 for the other two in UTF-8, so that
  // the caller can step over the mark. `pos` may be the end of the text, which gives 0.
  for (const std::string_view mark : {"'", "\u2019", "\u2032"}) {
    if (text.substr(pos).starts_with(mark)) return mark.size();
  }
  return 0;
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// No programme, an unknown one, a definition that does not parse or is not an object, and one
// without a text under either key all give none, so a list can be shown without its programme
// time.
std::optional<std::string> programme_time_text(const ShowState& state, const show::Class& cls) {
  if (!cls.programme) return std::nullopt;
  const auto programme = state.programmes.find(*cls.programme);
  if (programme == state.programmes.end()) return std::nullopt;
  nlohmann::json definition;
  try {
    definition = base::json::parse_json_value(programme->second.definition);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
  if (!definition.is_object()) return std::nullopt;
  // The order is the preference: `zeit_fr` is read only when `zeit_de` is absent or not a string.
  // An empty string still counts as found.
  for (const char* key : {"zeit_de", "zeit_fr"}) {
    const auto found = definition.find(key);
    if (found != definition.end() && found->is_string()) return found->get<std::string>();
  }
  return std::nullopt;
}

}  // namespace

std::map<std::uint64_t, CarriedValue> collect_class_start_rows(const ShowState& state,
                                                               const std::string& class_id) {
  std::map<std::uint64_t, CarriedValue> out;
  try {
    for (const auto& [entry, result] : show::qualifier_results_by_entry(state, class_id)) {
      // Faults go before the percentage when the result has them. Having a rank is what makes a
      // carried result count.
      out[entry] =
          CarriedValue{result.faults ? result.faults : result.percentage, result.rank.has_value()};
    }
  } catch (const base::Failure&) {
    // A failure gives no carried values at all rather than some of them, and the list is still
    // made.
    out.clear();
  }
  return out;
}

std::string_view StartLineDetails::name(Key key) {
  return kDetailNames[static_cast<std::size_t>(key)];
}

// Binary search over the sorted names, whose index is the key: "dam" is found at index 1 and gives
// the key of value 1. An unknown name gives none.
std::optional<StartLineDetails::Key> StartLineDetails::key_of(std::string_view name) {
  const auto found = std::ranges::lower_bound(kDetailNames, name);
  if (found == kDetailNames.end() || *found != name) return std::nullopt;
  return static_cast<Key>(found - kDetailNames.begin());
}

// Stores the text without its outer white space. A text that is blank throughout takes away what
// the key held before, so a detail is either absent or has something to show.
void StartLineDetails::put(Key key, std::string_view text) {
  Span& span = spans_[static_cast<std::size_t>(key)];
  const std::string_view trimmed = base::trim_white_space(text);
  if (trimmed.empty()) {
    span = Span{};
    return;
  }
  // The span keeps an offset, not a pointer, since `text_` may move as it grows. Putting a key
  // again appends the new text and moves the span; the old characters stay in the buffer,
  // unreachable.
  span = Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(trimmed.size())};
  text_.append(trimmed);
}

// For texts that need no trimming, such as the digits from `put_count`. An empty text gives a span
// of size 0, which reads as absent.
void StartLineDetails::put_plain(Key key, std::string_view text) {
  spans_[static_cast<std::size_t>(key)] =
      Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())};
  text_.append(text);
}

// Joins directly in the buffer, sparing a temporary string, and then narrows the span to the
// trimmed part. If nothing is left, the buffer is cut back to where it began.
void StartLineDetails::put_joined(Key key, std::string_view first, std::string_view second) {
  const std::size_t begin = text_.size();
  text_.append(first).append(" ").append(second);
  const std::string_view joined = std::string_view(text_).substr(begin);
  const std::string_view trimmed = base::trim_white_space(joined);
  Span& span = spans_[static_cast<std::size_t>(key)];
  if (trimmed.empty()) {
    text_.resize(begin);
    span = Span{};
    return;
  }
  // With `begin` 10, an empty first part and "Anna" give " Anna", so the span is 11 and 4. Trimmed
  // spaces stay in the buffer outside the span.
  span = Span{
      static_cast<std::uint32_t>(begin + static_cast<std::size_t>(trimmed.data() - joined.data())),
      static_cast<std::uint32_t>(trimmed.size())};
}

// Asks the spans and not `text_`, which can hold replaced texts and trimmed spaces. `size` counts
// in the same way.
bool StartLineDetails::empty() const {
  return std::ranges::all_of(spans_, [](const Span& span) { return span.size == 0; });
}

std::size_t StartLineDetails::size() const {
  return static_cast<std::size_t>(
      std::ranges::count_if(spans_, [](const Span& span) { return span.size != 0; }));
}

// The result is a view into the buffer: a later put or clear can make it invalid.
std::optional<std::string_view> StartLineDetails::find(Key key) const {
  const Span& span = spans_[static_cast<std::size_t>(key)];
  if (span.size == 0) return std::nullopt;
  return std::string_view(text_).substr(span.begin, span.size);
}

std::optional<std::string_view> StartLineDetails::find(std::string_view name) const {
  const auto key = key_of(name);
  return key ? find(*key) : std::nullopt;
}

// Compares key by key what can be read. Two objects filled in a different order have different
// buffers and offsets and are still equal.
bool StartLineDetails::operator==(const StartLineDetails& other) const {
  for (std::size_t i = 0; i < kKeys; ++i) {
    if (find(static_cast<Key>(i)) != other.find(static_cast<Key>(i))) return false;
  }
  return true;
}

StartLineDetails start_line_details(const ShowState& state, const show::Entry& entry) {
  StartLineDetails more;
  more.reserve(128);
  show::EntryTexts fresh;
  fill_details(state, entry, show::state_person(state, entry.rider),
               show::entry_texts(entry, fresh), more);
  return more;
}

// Spans and text have to go together, as a span left behind would point past the emptied buffer.
void StartLineDetails::clear() {
  text_.clear();
  spans_.fill(Span{});
}

// Finds the longest time named in the text, in whole minutes rounded up. A number counts only with
// a minute mark or a word starting with "min" behind it, in either case of letters; other numbers
// are passed over. "5' / 7'" gives 7.
std::optional<std::uint64_t> parse_programme_minutes(std::string_view text) {
  std::uint64_t best = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!is_digit(text[pos]) || (pos > 0 && is_digit(text[pos - 1]))) {
      ++pos;
      continue;
    }
    // `read_number` moves `pos` behind the digits, so the loop goes on even when no unit follows.
    const std::uint64_t minutes = read_number(text, pos).value_or(0);
    std::size_t at = skip_blanks(text, pos);
    std::optional<std::uint64_t> candidate;
    if (const std::size_t mark = minute_mark(text, at)) {
      at += mark;
      std::size_t after = at;
      // Seconds must follow the mark directly and need no unit of their own: "6'30" gives 6 * 60 +
      // 30 = 390 seconds.
      const std::uint64_t seconds = read_number(text, after).value_or(0);
      candidate = minutes * 60 + seconds;
      pos = after;
    } else if (at + 3 <= text.size() && lower_ascii(text[at]) == 'm' &&
               lower_ascii(text[at + 1]) == 'i' && lower_ascii(text[at + 2]) == 'n') {
      // Steps over "min", then over the rest of the word and its dots, so "Min." and "Minuten" are
      // read alike.
      at += 3;
      while (at < text.size() && (is_ascii_letter(text[at]) || text[at] == '.')) ++at;
      at = skip_blanks(text, at);
      std::size_t after = at;
      std::uint64_t seconds = 0;
      if (const auto number = read_number(text, after)) {
        const std::size_t unit = skip_blanks(text, after);
        // After the word form a number is seconds only if an "s" follows: "5 Min. 20 Sek." gives
        // 320 seconds. Otherwise `at` stays in front of the number and the loop reads it afresh,
        // so in "5 min 7 min" the 7 becomes a time of its own.
        if (unit < text.size() && lower_ascii(text[unit]) == 's') {
          seconds = *number;
          at = unit + 1;
        }
      }
      candidate = minutes * 60 + seconds;
      pos = at;
    }
    if (candidate && *candidate > best) best = *candidate;
  }
  // No time found and a time of zero both give none.
  if (best == 0) return std::nullopt;
  // Rounds up: 390 seconds give 449 / 60 = 7 minutes, while 360 give 419 / 60 = 6.
  return (best + 59) / 60;
}

// The short row of an entry that has no place in the list. An unknown rider or horse leaves its
// text empty, and a guest horse goes before the registered one.
Unplaced build_unplaced_row(const show::Entry& entry, const ShowState& state) {
  Unplaced row;
  row.entry = entry.id;
  const auto person = state.persons.find(entry.rider);
  if (person != state.persons.end()) {
    row.rider = person->second.first_name + " " + person->second.last_name;
  }
  if (entry.guest_horse) {
    row.horse = *entry.guest_horse;
  } else if (entry.horse) {
    if (const show::Horse* horse = show::state_horse(state, *entry.horse)) row.horse = horse->name;
  }
  return row;
}

namespace {

// The entry of a rider line, when the list holds it; else none.
const show::Entry* held_entry(const std::vector<show::StartListRow>& rows, std::size_t i) {
  // An index past the end gives none, which lets `LinesAhead` look beyond the last row without
  // checks of its own.
  if (i >= rows.size()) return nullptr;
  const auto* line = std::get_if<show::StartListRow::Starter>(&rows[i].value);
  return line != nullptr ? line->held : nullptr;
}

// The lines are made in start order while their entries, texts and persons
// lie scattered in memory, and waiting for each in turn is much of a line's
// time. Before line `i` is made, the processor is asked to fetch the fields a
// line reads of the entry of a line further on, and, for a nearer line
// (whose entry it fetched before), the entry's texts and its rider's person,
// found then and kept until its line is made.
class LinesAhead {
 public:
  LinesAhead(const ShowState& state, const std::vector<show::StartListRow>& rows)
      : state_(state), rows_(rows) {
    // `advance(0)` starts with line `kPersonAhead`, so the lines before it are looked up here.
    for (std::size_t i = 0; i < kPersonAhead; ++i) look_up(i);
  }

  // Asks for the lines ahead of line `i`, before it is made.
  void advance(std::size_t i) {
    if (const show::Entry* ahead = held_entry(rows_, i + kEntryAhead)) {
      const char* begin = reinterpret_cast<const char*>(ahead);
      const char* end = reinterpret_cast<const char*>(&ahead->published);
      for (const char* at = begin; at < end; at += 64) __builtin_prefetch(at);
      // The strides start at the entry's own address, which need not lie on a cache line border;
      // the last byte is asked for so that the final cache line is not missed.
      __builtin_prefetch(end - 1);
    }
    look_up(i + kPersonAhead);
  }

  // The person of line `i`'s entry (`show::state_person` of its rider).
  const show::Person* person(std::size_t i, const show::Entry& entry) const {
    const Found& found = found_[i % kSlots];
    // The slot is trusted only if it was filled for this very entry. A line whose entry the list
    // did not hold comes through the search below, so the answer is the same either way and only
    // the speed differs.
    if (found.entry == &entry) return found.person;
    return show::state_person(state_, entry.rider);
  }

 private:
  // Must stay larger than `kPersonAhead`: `look_up` reads the entry itself and would wait for
  // memory if the entry had not been asked for some lines earlier.
  static constexpr std::size_t kEntryAhead = 4;
  static constexpr std::size_t kPersonAhead = 2;
  static constexpr std::size_t kSlots = 4;
  struct Found {
    const show::Entry* entry = nullptr;
    const show::Person* person = nullptr;
  };

  void look_up(std::size_t i) {
    Found& found = found_[i % kSlots];
    found = Found{};
    const show::Entry* entry = held_entry(rows_, i);
    if (entry == nullptr) return;
    const char* texts = entry->texts.storage();
    // A prefetch is a hint and does not fault, so asking past the end of short texts does no harm.
    __builtin_prefetch(texts);
    __builtin_prefetch(texts + 64);
    found = Found{entry, show::state_person(state_, entry->rider)};
    if (found.person != nullptr) {
      const char* bytes = reinterpret_cast<const char*>(found.person);
      for (std::size_t at = 0; at < sizeof(show::Person); at += 64) __builtin_prefetch(bytes + at);
    }
  }

  const ShowState& state_;
  const std::vector<show::StartListRow>& rows_;
  std::array<Found, kSlots> found_{};
};

// A start list's view with its lines still to be made, and what they are
// made from.
struct PreparedView {
  // `by_entry` points into `refusals`. Moving the struct keeps the map's nodes and so those
  // pointers; a copy would still point into the struct it was copied from.
  StartListView view;
  show::StartListRows built;
  std::vector<StartOfEntry> by_entry;
  std::map<std::uint64_t, CarriedValue> carried;
  std::map<std::string_view, bool> not_starting;
  // The refusals of the final classes that list the starts' entries
  // (`StartOfEntry::final_refusal`), each made once.
  std::map<const show::Class*, std::string> refusals;
};

PreparedView prepare_view(const ShowState& state, std::string_view class_id, bool as_built) {
  PreparedView prepared;
  const auto found = state.classes.find(std::string(class_id));
  // Fails for an unknown class before anything is built, so the code below can rely on `cls`.
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  prepared.built = show::build_start_list(state, class_id);
  show::StartListRows& built = prepared.built;
  StartListView& view = prepared.view;
  const std::vector<std::uint64_t> unplaced =
      detail::unplaced_of_starts(state, cls, built.starts_by_entry);
  view.class_row = detail::build_class_row(
      state, cls, detail::count_class_row(state, cls, built.starts_by_entry, unplaced.size()));
  // A class without start numbers and without teams. The flag does not depend on `as_built`, which
  // decides below only whether the rows are put in another order.
  view.published_by_name = !built.numbered && cls.teams.empty();
  view.start_numbers = built.numbered;
  view.start_times = built.timed;

  // An empty list that outlives the call, so that `starts` can be a reference in both cases and no
  // starts are copied.
  static const std::vector<show::Start> kNoStarts;
  const auto list = state.start_lists.find(cls.id);
  const std::vector<show::Start>& starts =
      list == state.start_lists.end() ? kNoStarts : list->second;
  prepared.by_entry = starts_by_entry(starts);
  const std::vector<StartOfEntry>& by_entry = prepared.by_entry;
  if (!built.numbered && cls.teams.empty() && !as_built) {
    // Each rider line with the order of its entry's start (none: last).
    std::vector<std::pair<std::uint32_t, show::StartListRow::Starter>> riders;
    for (const show::StartListRow& row : built.rows) {
      if (const auto* starter = std::get_if<show::StartListRow::Starter>(&row.value)) {
        const StartOfEntry* start = start_of(by_entry, starter->entry);
        // Copied out, because the rows are cleared before the riders are put back.
        riders.emplace_back(start != nullptr ? start->order : show::kNoNumber32, *starter);
      }
    }
    std::ranges::stable_sort(riders, std::less<>(),
                             &std::pair<std::uint32_t, show::StartListRow::Starter>::first);
    // From here the list holds rider lines alone: headings, pauses and free lines belonged to the
    // built order and are dropped. Riders with orders 3, 1 and none come out as second, first and
    // third, and their positions are counted anew from 1.
    built.rows.clear();
    std::uint32_t position = 0;
    for (auto& [order, rider] : riders) {
      rider.position = ++position;
      built.rows.push_back(show::StartListRow{std::move(rider)});
    }
  }
  prepared.carried = collect_class_start_rows(state, cls.id);
  // Asked of the rows as they now stand, since the walk over all entries pays only if a team line
  // will read its result.
  const bool team_lines = std::ranges::any_of(built.rows, [](const show::StartListRow& row) {
    return std::holds_alternative<show::StartListRow::TeamHeading>(row.value);
  });
  if (team_lines) prepared.not_starting = teams_not_starting(state);
  {
    std::vector<std::uint64_t> entries;
    entries.reserve(prepared.by_entry.size());
    // `finals` answers by index, so `by_entry` must keep its order until the loop below has
    // written the refusals back.
    for (const StartOfEntry& start : prepared.by_entry) entries.push_back(start.entry);
    const std::vector<const show::Class*> finals = show::final_classes_listing(state, entries);
    for (std::size_t i = 0; i < finals.size(); ++i) {
      if (finals[i] == nullptr) continue;
      auto refusal = prepared.refusals.find(finals[i]);
      if (refusal == prepared.refusals.end()) {
        refusal = prepared.refusals.emplace(finals[i], show::final_class_refusal(*finals[i])).first;
      }
      // The address of a value in a `std::map` holds while others are added, so entries of one
      // final class can share a single text.
      prepared.by_entry[i].final_refusal = &refusal->second;
    }
  }

  if (cls.options.qualifier) {
    const auto qualifier = state.classes.find(*cls.options.qualifier);
    if (qualifier != state.classes.end()) view.qualifier = qualifier->second.number;
  }
  view.setup = cls.start_list;
  for (const std::uint64_t entry : unplaced) {
    const auto held = state.entries.find(entry);
    if (held != state.entries.end())
      view.unplaced.push_back(build_unplaced_row(held->second, state));
  }
  // Entries whose rider names compare equal keep the order in which they were found.
  std::ranges::stable_sort(view.unplaced, [](const Unplaced& a, const Unplaced& b) {
    return base::collate_compare(a.rider, b.rider) < 0;
  });
  if (const auto text = programme_time_text(state, cls)) {
    // The shown time starts at the first digit, dropping words before it: "Dauer 6'30" becomes
    // "6'30". A text without digits leaves it unset.
    const auto digit = std::ranges::find_if(*text, is_digit);
    if (digit != text->end()) {
      view.programme_time = std::string(base::trim_white_space(
          std::string_view(*text).substr(static_cast<std::size_t>(digit - text->begin()))));
    }
    view.programme_minutes = parse_programme_minutes(*text);
  }
  return prepared;
}

}  // namespace

StartListView build_start_list_view(const ShowState& state, std::string_view class_id,
                                    bool as_built) {
  PreparedView prepared = prepare_view(state, class_id, as_built);
  const LineContext context{state, prepared.by_entry, prepared.carried, prepared.not_starting};
  StartListView& view = prepared.view;
  // A row gives at most one line, so the vector does not have to grow while lines are added.
  view.lines.reserve(prepared.built.rows.size());
  for (const show::StartListRow& row : prepared.built.rows) add_line(row, context, view.lines);
  // `view` is a reference to a member, which a plain return would copy, lines and all.
  return std::move(view);
}

// Writes the list as JSON without ever holding all its lines, in the order `build_start_list_view`
// gives when `as_built` is false.
std::string start_list_view_text(const ShowState& state, std::string_view class_id) {
  const PreparedView prepared = prepare_view(state, class_id, false);
  const LineContext context{state, prepared.by_entry, prepared.carried, prepared.not_starting};
  // The view's text with no lines, the lines' text written in their place:
  // keys never hold that text and string values hold it only escaped.
  const std::string bare = base::json::to_value_text(prepared.view);
  constexpr std::string_view kNoLines = R"("lines":[])";
  const std::size_t at = bare.find(kNoLines);
  if (at == std::string::npos) base::fail("start list text without lines");
  // The place of the closing bracket: `kNoLines` has 10 characters, so with `at` 20 this is 29.
  // What comes before ends in "[", the lines follow, and the rest starts with "]".
  const std::size_t lines_at = at + kNoLines.size() - 1;
  std::string out;
  // A rough 400 bytes a row, to spare regrowth; longer lines are still taken.
  out.reserve(bare.size() + 400 * prepared.built.rows.size());
  out.append(bare, 0, lines_at);
  // One rider line made again and again in the same room; other lines are
  // rare and made one by one.
  StartLine::Starter starter;
  std::vector<StartLine> other;
  bool first = true;
  // Writes the comma before a line, not after it, and is called only once a line is sure to come,
  // so skipped rows leave no stray comma.
  const auto separate = [&] {
    if (!first) out += ',';
    first = false;
  };
  const std::vector<show::StartListRow>& rows = prepared.built.rows;
  LinesAhead ahead(state, rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Must run for each row in turn, headings included, since it fills the slot that `person`
    // reads two rows later.
    ahead.advance(i);
    const show::StartListRow& row = rows[i];
    if (const auto* line = std::get_if<show::StartListRow::Starter>(&row.value)) {
      const show::Entry* entry = line_entry(*line, state);
      if (entry == nullptr) continue;
      fill_starter(*line, *entry, ahead.person(i, *entry), context, starter);
      separate();
      append_start_line_text(out, starter);
      continue;
    }
    // Emptied for each row, or the lines of earlier rows would be written again.
    other.clear();
    add_line(row, context, other);
    for (const StartLine& made : other) {
      separate();
      append_start_line_text(out, made);
    }
  }
  out.append(bare, lines_at, std::string::npos);
  return out;
}

// One row of eight cells for a rider line: time, start number, rider, town, club, horse, not
// starting, hors concours. Other lines give none. A missing value still takes up its cell, so the
// columns stay aligned.
std::optional<std::vector<SheetCell>> start_list_sheet_row(const StartLine& line) {
  const auto* starter = std::get_if<StartLine::Starter>(&line.value);
  if (starter == nullptr) return std::nullopt;
  // Empty text becomes an empty cell, not a cell holding an empty string.
  const auto text = [](const std::string& value) -> SheetCell {
    if (value.empty()) return std::monostate{};
    return value;
  };
  std::vector<SheetCell> cells;
  cells.push_back(starter->time ? text(*starter->time) : SheetCell{});
  // Kept as a number, not turned into text like the time.
  cells.push_back(starter->start_number ? SheetCell{*starter->start_number} : SheetCell{});
  cells.push_back(text(starter->rider));
  cells.push_back(text(starter->town));
  cells.push_back(text(starter->club));
  cells.push_back(text(starter->horse));
  cells.push_back(starter->not_starting ? SheetCell{std::string("x")} : SheetCell{});
  cells.push_back(starter->hors_concours ? SheetCell{std::string("x")} : SheetCell{});
  return cells;
}

}  // namespace corvano::views
