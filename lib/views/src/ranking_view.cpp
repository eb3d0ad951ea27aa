#include "corvano/views/ranking_view.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "class_row_parts.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/entry_rows.hpp"

namespace corvano::views {

using namespace std::string_view_literals;
using show::ShowState;

namespace {

// Per-judge values keyed by the letter of the judge's assignment (its id
// without one); of two with one letter the later assignment id stays.
std::map<std::string, base::Decimal> by_letter(const ShowState& state,
                                               const std::map<std::string, base::Decimal>& values) {
  std::map<std::string, base::Decimal> out;
  for (const auto& [assignment_id, value] : values) {
    const auto assignment = state.assignments.find(assignment_id);
    const bool lettered = assignment != state.assignments.end() && assignment->second.letter;
    out.insert_or_assign(lettered ? *assignment->second.letter : assignment_id, value);
  }
  return out;
}

bool is_team_kind(const show::RankingInput& input) {
  return std::holds_alternative<show::RankingInput::DressageTeams>(input.value) ||
         std::holds_alternative<show::RankingInput::JumpingTeams>(input.value) ||
         std::holds_alternative<show::RankingInput::ConesTeams>(input.value);
}

const show::Entry* entry_of_row(const ShowState& state, const show::RankedRow& row) {
  if (row.team) return nullptr;
  const auto id = show::entry_id_of_text(row.id);
  if (!id) return nullptr;
  return show::state_entry(state, *id);
}

// Each member's own penalties and time in a jumping team class, as the
// rider's round gives them: the team ranking shows them beside the team's
// rank, while the class ranking's member rows carry the rank alone.
using OwnResults =
    std::map<std::string, std::pair<std::optional<base::Decimal>, std::optional<base::Decimal>>>;
OwnResults jumping_members_own_results(const show::RankingInput& input) {
  OwnResults own;
  const auto* teams = std::get_if<show::RankingInput::JumpingTeams>(&input.value);
  if (teams == nullptr) return own;
  std::vector<scoring::JumpingEntry> riders;
  for (const scoring::JumpingTeam& team : teams->teams) {
    for (const scoring::JumpingEntry& member : team.members) {
      if (teams->member_teams.contains(member.id)) riders.push_back(member);
    }
  }
  for (scoring::JumpingResultRow& rider :
       scoring::jumping_rider_results(teams->table, riders, scoring::JumpingOptions{})) {
    own.insert_or_assign(std::move(rider.id), std::pair{rider.penalties, rider.time});
  }
  return own;
}

}  // namespace

std::optional<std::string> reason_name(const ShowState& state, std::optional<std::uint32_t> code) {
  const auto name = show::stored_reason_name(state, code);
  if (!name) return std::nullopt;
  return std::string(*name);
}

namespace {

// The show's records of a rider row: its entry, and its result record in the
// class when the caller looked it up (else `entry_is_done_in_class` looks);
// and, once `read_rider` read them, what its line shows of them.
struct RowRecords {
  const show::Entry* entry = nullptr;
  const show::ResultRecord* result = nullptr;
  bool result_known = false;
  // The result's reason, when the records the rows were read from hold it.
  bool out_known = false;
  std::optional<std::uint32_t> out;
  bool read = false;
  // The rider's person when the entry names none of its own.
  const show::Person* person = nullptr;
  std::string_view horse;
  std::optional<show::OutReason> done;

  // As made anew, for a row of its own: what `read_rider` reads it sets
  // itself once `read` is false.
  void clear() {
    entry = nullptr;
    result = nullptr;
    result_known = false;
    out_known = false;
    out.reset();
    read = false;
  }
};

// Reads what a rider line of the class `class_id` (`cls` when the show holds
// it) shows of its entry: the person, the horse's name and the reason it is
// out.
void read_rider(const ShowState& state, const std::string& class_id, const show::Class* cls,
                RowRecords& records) {
  const show::Entry& entry = *records.entry;
  records.read = true;
  records.person = entry.rider_on_entry ? nullptr : show::state_person(state, entry.rider);
  records.horse = horse_name_text(state, entry);
  if (cls == nullptr) {
    records.done = show::entry_out_reason(state, class_id, entry.id);
    return;
  }
  if (!records.result_known) {
    const auto result = state.results.find(show::ResultKey{cls->id, entry.id});
    records.result = result == state.results.end() ? nullptr : &result->second;
  }
  const std::optional<std::uint32_t> out =
      records.out_known || records.result == nullptr ? records.out : records.result->out;
  records.done = show::entry_out_reason(state, *cls, entry, records.result, out);
}

// A line's texts as views into the show's records and the ranked row; a
// name made for the line is made in the line's own `rider`.
struct LineTexts {
  std::string_view id;
  std::string_view rider;
  std::string_view horse;
  std::string_view club;
  std::optional<std::string_view> out;
};

// A line of the class `class_id`, which is `cls` when the show holds it: its
// texts in `texts`, the rest in `line`, so that the answer's text copies
// each text once, from where the show holds it.
void fill_line(RankingLine& line, LineTexts& texts, const show::RankedRow& row, RowRecords& records,
               const ShowState& state, const std::string& class_id, const show::Class* cls,
               bool ranks_hidden) {
  texts.id = row.id;
  line.team = row.team;
  texts.horse = ""sv;
  texts.club = ""sv;
  texts.out.reset();
  if (row.team) {
    const auto team = state.teams.find(row.id);
    texts.rider = team == state.teams.end() ? std::string_view(row.id) : team->second.name;
    const auto result = state.team_results.find(show::TeamResultKey{class_id, row.id});
    if (result != state.team_results.end()) {
      texts.out = show::stored_reason_name(state, result->second.out);
    }
  } else if (records.entry != nullptr) {
    if (!records.read) read_rider(state, class_id, cls, records);
    const RowRecords& read = records;
    const RiderDisplayTexts rider = rider_display_texts(*read.entry, read.person, line.rider);
    texts.rider = rider.name;
    texts.club = rider.club;
    texts.horse = read.horse;
    if (read.done && read.done->name) texts.out = *read.done->name;
    // A class made of phases names why a line it does not rank is out, as
    // its overall does.
    if (!texts.out && !row.rank && cls != nullptr && !cls->phases.empty()) {
      const auto out = show::overall_out_reason(state, *cls, read.entry->id);
      if (out && out->name) texts.out = *out->name;
    }
  } else {
    texts.rider = row.id;
  }
  const bool hidden = ranks_hidden && !row.team;
  line.rank = hidden ? std::nullopt : row.rank;
  line.placed = !hidden && row.placed;
  line.manual = row.manual;
  line.draw = row.draw;
  line.faults = row.faults;
  line.time = row.time;
  line.percentage = row.percentage;
  // Most classes mark no judges: their lines' maps stay empty, none made.
  if (row.judges.empty()) {
    line.judges.clear();
  } else {
    line.judges = by_letter(state, row.judges);
  }
  if (row.judge_percentages.empty()) {
    line.judge_percentages.clear();
  } else {
    line.judge_percentages = by_letter(state, row.judge_percentages);
  }
  line.part_a = row.part_a;
  line.part_b = row.part_b;
  line.rank_points = row.rank_points;
}

// The line's texts copied into the line, for a view that holds its lines.
void hold_texts(RankingLine& line, const LineTexts& texts) {
  line.id = texts.id;
  // A name made for the line is there already.
  if (texts.rider.data() != line.rider.data()) line.rider = texts.rider;
  line.horse = texts.horse;
  line.club = texts.club;
  if (texts.out) {
    line.out = std::string(*texts.out);
  } else {
    line.out.reset();
  }
}

}  // namespace

RankingLine ranking_line(const show::RankedRow& row, const ShowState& state,
                         const std::string& class_id, bool ranks_hidden) {
  RankingLine line;
  const auto cls = state.classes.find(class_id);
  RowRecords records;
  records.entry = entry_of_row(state, row);
  LineTexts texts;
  fill_line(line, texts, row, records, state, class_id,
            cls == state.classes.end() ? nullptr : &cls->second, ranks_hidden);
  hold_texts(line, texts);
  return line;
}

std::vector<std::string> collect_judge_order(const std::vector<const show::Assignment*>& judges) {
  std::vector<std::string> order;
  for (const show::Assignment* judge : judges) {
    if (judge->letter) order.push_back(*judge->letter);
  }
  return order;
}

namespace {

// A class's ranking as the view reads it: the ranked rows and the rows they
// were ranked from.
struct ClassRanking {
  const show::Class* cls = nullptr;
  show::RankedClassWithRows ranking;
};

ClassRanking rank_for_view(const ShowState& state, const std::string& id) {
  const auto found = state.classes.find(id);
  if (found == state.classes.end()) base::fail("unknown class {}", id);
  ClassRanking out{&found->second, show::rank_class_results_with_rows(state, id)};
  // The rows the class was ranked from are the view's own, but for a team
  // driving class ranked in its cones phase.
  if (show::team_ranking_phase(state, found->second)) {
    out.ranking.rows = show::class_result_rows(state, id);
    out.ranking.entries.reset();
  }
  return out;
}

// The entries of the class's own starts, ascending, sorted once for the
// class's row and its starters without a result.
std::vector<std::uint64_t> own_listed_entries(const ShowState& state, const show::Class& cls) {
  const auto list = state.start_lists.find(cls.id);
  if (list == state.start_lists.end()) return {};
  return detail::listed_entries(list->second);
}

// The class's row, counted from the entries its ranking read when it holds
// them.
ClassRow class_row_of_ranking(const ShowState& state, const ClassRanking& ranked,
                              const std::vector<std::uint64_t>& listed) {
  const show::Class& cls = *ranked.cls;
  if (!ranked.ranking.entries) return build_class_row(state, cls);
  return detail::build_class_row(
      state, cls, detail::count_class_row(state, cls, *ranked.ranking.entries, &listed));
}

// The class's entries the rows were read from, by entry id: the rows come
// in ranked order, each found in one probe.
show::IdIndex<show::ClassRowRecords> records_by_id(
    const std::vector<show::ClassRowRecords>& entries) {
  show::IdIndex<show::ClassRowRecords> by_id;
  by_id.reserve(entries.size());
  for (const show::ClassRowRecords& entry : entries) by_id.put(entry.id, &entry);
  return by_id;
}

// The entry id of a rider row; none for a team's.
std::optional<std::uint64_t> row_entry_id(const show::RankedRow& row) {
  if (row.team) return std::nullopt;
  return show::entry_id_of_text(row.id);
}

// The records of the row of that entry id (none: a team's row) from the
// class's entries the rows were read from: an entry not among them has no
// result.
void locate_records(const ShowState& state, const show::IdIndex<show::ClassRowRecords>& entries,
                    std::optional<std::uint64_t> id, RowRecords& records) {
  if (!id) return;
  records.result_known = true;
  if (const show::ClassRowRecords* read = entries.find(*id)) {
    records.entry = read->entry;
    records.result = read->result;
    records.out_known = true;
    records.out = read->out;
  } else if (const show::Entry* entry = show::state_entry(state, *id)) {
    records.entry = entry;
  } else {
    records.result_known = false;
  }
}

// The same for a ranked row.
void locate_records(const ShowState& state, const show::IdIndex<show::ClassRowRecords>& entries,
                    const show::RankedRow& row, RowRecords& records) {
  locate_records(state, entries, row_entry_id(row), records);
}

// The same found in the state: the rows' entry ids in ascending order walk
// the entries and the class's results once.
void records_of_rows(const ShowState& state, const show::Class& cls,
                     const std::vector<show::RankedRow>& rows, std::vector<RowRecords>& records) {
  std::vector<std::pair<std::uint64_t, std::size_t>> ids;
  ids.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].team) continue;
    if (const auto id = show::entry_id_of_text(rows[i].id)) ids.emplace_back(*id, i);
  }
  std::ranges::sort(ids);
  detail::ClassResultLookup results(state, cls);
  for (const auto& [id, i] : ids) {
    RowRecords& row = records[i];
    row.entry = show::state_entry(state, id);
    if (row.entry == nullptr) continue;
    row.result = results.result(id);
    row.result_known = true;
  }
}

// A line's records are fetched some lines ahead of their turn, so that the
// fetches of several lines overlap, in four steps, each on what the one
// before fetched: the slot of the index of the class's records; the entry
// and the result; the rider's person and the horse's name; the texts of the
// person's names.
constexpr std::size_t kNamesAhead = 2;
constexpr std::size_t kRiderAhead = 4;
constexpr std::size_t kEntryAhead = 8;
constexpr std::size_t kSlotAhead = 16;
// The lines whose records are held at once: those read ahead and the one
// being written.
constexpr std::size_t kRecordsRing = 32;

void prefetch_entry(const RowRecords& records) {
  const show::Entry* entry = records.entry;
  if (entry == nullptr) return;
  const auto last_byte = [](const auto& member) {
    return reinterpret_cast<const char*>(&member) + sizeof member - 1;
  };
  __builtin_prefetch(&entry->rider);
  __builtin_prefetch(&entry->status);
  __builtin_prefetch(last_byte(entry->rider_on_entry));
  __builtin_prefetch(&entry->texts);
  __builtin_prefetch(last_byte(entry->texts));
  if (records.result != nullptr && !records.out_known) __builtin_prefetch(&records.result->out);
}

// Reads the rider's records of a line to come and fetches what they lead to.
void read_rider_ahead(const ShowState& state, const std::string& class_id, const show::Class& cls,
                      RowRecords& records) {
  if (records.entry == nullptr || records.read) return;
  read_rider(state, class_id, &cls, records);
  if (const show::Person* person = records.person) {
    __builtin_prefetch(&person->first_name);
    __builtin_prefetch(&person->last_name);
    __builtin_prefetch(&person->club);
  }
  if (!records.horse.empty()) __builtin_prefetch(records.horse.data());
}

void prefetch_names(const RowRecords& records) {
  if (const show::Person* person = records.person) {
    __builtin_prefetch(person->first_name.data());
    __builtin_prefetch(person->last_name.data());
    __builtin_prefetch(person->club.data());
  }
}

// The view's lines in order, each filled into `line` and `texts` and handed
// to `take`, which may take the line's values: the next line fills every
// field anew.
template <class Take>
void walk_ranking_lines(const ShowState& state, const std::string& id, const show::Class& cls,
                        const show::RankedClassWithRows& ranking, RankingLine& line,
                        LineTexts& texts, Take&& take) {
  const show::RankedClass& ranked = ranking.ranked;
  const show::RankingInput& input = ranking.rows;
  const bool teams = std::ranges::any_of(ranked.rows, &show::RankedRow::team);
  const bool ranks_hidden = is_team_kind(input);
  const std::size_t count = ranked.rows.size();
  const show::IdIndex<show::ClassRowRecords> entries =
      ranking.entries ? records_by_id(*ranking.entries) : show::IdIndex<show::ClassRowRecords>();
  if (!teams && ranking.entries) {
    // Each row's records are found when they are first fetched, held in
    // rings for as long as lines ahead are read: the row's entry id and the
    // slot of the index it leads to first.
    static_assert(kSlotAhead < kRecordsRing && kEntryAhead < kSlotAhead);
    std::array<std::optional<std::uint64_t>, kRecordsRing> ids;
    std::array<RowRecords, kRecordsRing> ring;
    const auto records_of = [&](std::size_t i) -> RowRecords& { return ring[i % kRecordsRing]; };
    const auto fetch_slot = [&](std::size_t i) {
      std::optional<std::uint64_t>& id = ids[i % kRecordsRing];
      id = row_entry_id(ranked.rows[i]);
      if (id) {
        if (const void* slot = entries.first_slot(*id)) __builtin_prefetch(slot);
      }
    };
    const auto locate = [&](std::size_t i) {
      RowRecords& records = records_of(i);
      records.clear();
      locate_records(state, entries, ids[i % kRecordsRing], records);
      prefetch_entry(records);
    };
    for (std::size_t i = 0; i < kSlotAhead && i < count; ++i) fetch_slot(i);
    for (std::size_t i = 0; i < kEntryAhead && i < count; ++i) locate(i);
    for (std::size_t i = 0; i < kRiderAhead && i < count; ++i) {
      read_rider_ahead(state, id, cls, records_of(i));
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kSlotAhead < count) fetch_slot(i + kSlotAhead);
      if (i + kEntryAhead < count) locate(i + kEntryAhead);
      if (i + kRiderAhead < count) read_rider_ahead(state, id, cls, records_of(i + kRiderAhead));
      if (i + kNamesAhead < count) prefetch_names(records_of(i + kNamesAhead));
      fill_line(line, texts, ranked.rows[i], records_of(i), state, id, &cls, ranks_hidden);
      take(line, texts);
    }
    return;
  }
  std::vector<RowRecords> records(count);
  const auto fill = [&](const show::RankedRow& row) {
    fill_line(line, texts, row, records[static_cast<std::size_t>(&row - ranked.rows.data())], state,
              id, &cls, ranks_hidden);
  };
  if (ranking.entries) {
    for (std::size_t i = 0; i < count; ++i) {
      locate_records(state, entries, ranked.rows[i], records[i]);
    }
  } else {
    records_of_rows(state, cls, ranked.rows, records);
  }
  if (!teams) {
    for (std::size_t i = 0; i < count; ++i) {
      fill(ranked.rows[i]);
      take(line, texts);
    }
    return;
  }
  // A dressage team's member lines follow the team's own member order;
  // the other team kinds rank their members as rows that name the team.
  const auto* dressage_teams = std::get_if<show::RankingInput::DressageTeams>(&input.value);
  const OwnResults own = jumping_members_own_results(input);
  for (const show::RankedRow& team : ranked.rows) {
    if (!team.team) continue;
    fill(team);
    take(line, texts);
    if (dressage_teams != nullptr) {
      const auto members =
          std::ranges::find(dressage_teams->teams, team.id, &show::RankingTeam::id);
      const show::RankingTeam* known = members == dressage_teams->teams.end() ? nullptr : &*members;
      for (const show::TeamMemberEntry& member : show::team_member_entries(known, state.entries)) {
        const auto row = std::ranges::find_if(ranked.rows, [&](const show::RankedRow& r) {
          return !r.team && r.id == member.member;
        });
        if (row != ranked.rows.end()) {
          fill(*row);
          take(line, texts);
        }
      }
      continue;
    }
    for (const show::RankedRow& row : ranked.rows) {
      const show::Entry* entry = records[static_cast<std::size_t>(&row - ranked.rows.data())].entry;
      if (entry == nullptr || entry->team != team.id) continue;
      fill(row);
      if (const auto found = own.find(row.id); found != own.end()) {
        line.faults = found->second.first;
        line.time = found->second.second;
      }
      take(line, texts);
    }
  }
}

// Text pieces of the answer, as the value's dump writes them.
void append_text(std::string& out, std::string_view text) {
  if (base::is_valid_utf8(text)) {
    base::json::append_json_string(out, text);
  } else {
    const std::string held(text);
    base::json::TextWriter writer(out);
    base::json::form_of<std::string>().write_value_text(&held, writer);
  }
}

// Whether a text is written as it stands between quotation marks: it needs
// no escape (bytes beyond ASCII need none when the text is valid UTF-8).
bool writes_as_it_stands(std::string_view text) {
  if (base::json::is_plain_ascii(text)) return true;
  bool beyond_ascii = false;
  std::size_t pos = 0;
  while ((pos = base::json::plain_ascii_end(text, pos)) < text.size() &&
         static_cast<unsigned char>(text[pos]) >= 0x80) {
    beyond_ascii = true;
    ++pos;
  }
  return pos == text.size() && (!beyond_ascii || base::is_valid_utf8(text));
}

// The most a decimal takes as `write_decimal` writes it: quotation marks,
// sign, "0." and 28 places (a coefficient of 96 bits has at most 29 digits).
constexpr std::size_t kDecimalText = 4 + base::Decimal::kMaxScale + 1 + 1;

// The number of decimal digits of `value`.
std::size_t digit_count(base::uint128 value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// The same for a number of one word: its bit width tells the count but for
// one comparison.
std::size_t digit_count(std::uint64_t value) {
  static constexpr auto kPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& each : powers) {
      each = power;
      power *= 10;
    }
    return powers;
  }();
  // Zero has the one digit one has.
  const std::uint64_t whole = value | 1;
  const auto guess = static_cast<std::size_t>(std::bit_width(whole)) * 1233 >> 12;
  return guess + (whole >= kPowers[guess] ? 1 : 0);
}

// The coefficient's digits with the point `scale` places from the right, at
// least one digit before it, written backwards from `end` down to `begin`.
template <class Whole>
void write_digits(char* begin, char* end, Whole coefficient, std::uint32_t scale) {
  char* at = end;
  for (std::uint32_t i = 0; i < scale; ++i) {
    *--at = static_cast<char>('0' + static_cast<int>(coefficient % 10));
    coefficient /= 10;
  }
  if (scale != 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + static_cast<int>(coefficient % 10));
    coefficient /= 10;
  } while (at != begin);
}

// `value` in quotation marks, as `Decimal::to_string` writes it, at `at`,
// which has room for `kDecimalText` bytes; the end of what was written. The
// digits go straight to where they stand, so that no piece is copied.
char* write_decimal(char* at, const base::Decimal& value) {
  const base::uint128 coefficient = value.coefficient();
  const std::uint32_t scale = value.scale();
  const bool small = coefficient <= std::numeric_limits<std::uint64_t>::max();
  const std::size_t count =
      small ? digit_count(static_cast<std::uint64_t>(coefficient)) : digit_count(coefficient);
  // Digits before the point (at least a zero), the point, the places.
  const std::size_t size = (count > scale ? count - scale : 1) + (scale != 0 ? 1 + scale : 0);
  *at++ = '"';
  if (value.is_negative()) *at++ = '-';
  if (small) {
    write_digits(at, at + size, static_cast<std::uint64_t>(coefficient), scale);
  } else {
    write_digits(at, at + size, coefficient, scale);
  }
  at += size;
  *at++ = '"';
  return at;
}

// The most a rank or its points take.
constexpr std::size_t kNumberText = std::numeric_limits<std::uint32_t>::digits10 + 1;

char* write_number(char* at, std::uint32_t value) {
  return std::to_chars(at, at + kNumberText, value).ptr;
}

// The answer's lines as their values' dumps write them, gathered in a room
// of its own and added to the text a room at a time, so that the many short
// pieces of a line cost no call each. A piece that needs the text's writers
// (a text with escapes or beyond ASCII, marks per judge) is written to the
// text after what the room holds.
class LinesText {
 public:
  explicit LinesText(std::string& out) : out_(out) {}
  LinesText(const LinesText&) = delete;
  LinesText& operator=(const LinesText&) = delete;
  ~LinesText() { flush(); }

  static constexpr std::size_t kRoom = 2048;

  // Inlined, so that a piece of known size is copied without a call.
  [[gnu::always_inline]] void put(std::string_view piece) {
    if (piece.size() <= kRoom - used_) [[likely]] {
      std::memcpy(room_ + used_, piece.data(), piece.size());
      used_ += piece.size();
      return;
    }
    put_past_room(piece);
  }

  [[gnu::always_inline]] void put(char c) {
    if (used_ == kRoom) flush();
    room_[used_++] = c;
  }

  void text(std::string_view text) {
    // An empty view may point nowhere: nothing of it is copied.
    if (text.empty()) {
      put("\"\""sv);
      return;
    }
    if (writes_as_it_stands(text)) {
      put('"');
      put(text);
      put('"');
      return;
    }
    append_text(flushed(), text);
  }

  void decimal(const std::optional<base::Decimal>& value) {
    if (!value) {
      put("null"sv);
      return;
    }
    if (kRoom - used_ < kDecimalText) flush();
    used_ = static_cast<std::size_t>(write_decimal(room_ + used_, *value) - room_);
  }

  void number(const std::optional<std::uint32_t>& value) {
    if (!value) {
      put("null"sv);
      return;
    }
    if (kRoom - used_ < kNumberText) flush();
    used_ = static_cast<std::size_t>(write_number(room_ + used_, *value) - room_);
  }

  [[gnu::always_inline]] void boolean(bool value) {
    if (value) {
      put("true"sv);
    } else {
      put("false"sv);
    }
  }

  void values(const std::map<std::string, base::Decimal>& values) {
    if (values.empty()) {
      put("{}"sv);
      return;
    }
    base::json::TextWriter writer(flushed());
    base::json::form_of<std::map<std::string, base::Decimal>>().write_value_text(&values, writer);
  }

  // The text with all the room held, to be written to directly.
  std::string& flushed() {
    flush();
    return out_;
  }

  // Room for `size` bytes written straight into the room, when the room
  // can hold them at all; `written` then says where they end.
  char* room_for(std::size_t size) {
    if (size > kRoom) return nullptr;
    if (kRoom - used_ < size) flush();
    return room_ + used_;
  }
  void written(const char* end) { used_ = static_cast<std::size_t>(end - room_); }

 private:
  void flush() {
    out_.append(room_, used_);
    used_ = 0;
  }

  [[gnu::noinline]] void put_past_room(std::string_view piece) {
    flush();
    if (piece.size() > kRoom) {
      out_ += piece;
      return;
    }
    std::memcpy(room_, piece.data(), piece.size());
    used_ = piece.size();
  }

  std::string& out_;
  std::size_t used_ = 0;
  char room_[kRoom];
};

// A line written into room made for all of it at once: each piece is put
// where the cursor stands, with no check of the room and the cursor held
// in a register. Its texts are all written as they stand and it has no
// marks per judge (`fits_in_one_room` tells).
class LineCursor {
 public:
  explicit LineCursor(char* at) : at_(at) {}

  [[gnu::always_inline]] void put(std::string_view piece) {
    std::memcpy(at_, piece.data(), piece.size());
    at_ += piece.size();
  }
  [[gnu::always_inline]] void put(char c) { *at_++ = c; }
  [[gnu::always_inline]] void text(std::string_view text) {
    *at_++ = '"';
    // An empty view may point nowhere: nothing of it is copied.
    if (!text.empty()) put(text);
    *at_++ = '"';
  }
  [[gnu::always_inline]] void decimal(const std::optional<base::Decimal>& value) {
    if (value) {
      at_ = write_decimal(at_, *value);
    } else {
      put("null"sv);
    }
  }
  [[gnu::always_inline]] void number(const std::optional<std::uint32_t>& value) {
    if (value) {
      at_ = write_number(at_, *value);
    } else {
      put("null"sv);
    }
  }
  [[gnu::always_inline]] void boolean(bool value) {
    if (value) {
      put("true"sv);
    } else {
      put("false"sv);
    }
  }
  [[gnu::always_inline]] void values(const std::map<std::string, base::Decimal>&) { put("{}"sv); }

  char* end() const { return at_; }

 private:
  char* at_;
};

// One line as its value's dump writes it: the keys in byte order.
template <class Out>
[[gnu::always_inline]] inline void write_line(Out& out, const RankingLine& line,
                                              const LineTexts& texts) {
  out.put("{\"club\":"sv);
  out.text(texts.club);
  out.put(",\"draw\":"sv);
  out.boolean(line.draw);
  out.put(",\"faults\":"sv);
  out.decimal(line.faults);
  out.put(",\"horse\":"sv);
  out.text(texts.horse);
  out.put(",\"id\":"sv);
  out.text(texts.id);
  out.put(",\"judge_percentages\":"sv);
  out.values(line.judge_percentages);
  out.put(",\"judges\":"sv);
  out.values(line.judges);
  out.put(",\"manual\":"sv);
  out.boolean(line.manual);
  out.put(",\"out\":"sv);
  if (texts.out) {
    out.text(*texts.out);
  } else {
    out.put("null"sv);
  }
  out.put(",\"part_a\":"sv);
  out.decimal(line.part_a);
  out.put(",\"part_b\":"sv);
  out.decimal(line.part_b);
  out.put(",\"percentage\":"sv);
  out.decimal(line.percentage);
  out.put(",\"placed\":"sv);
  out.boolean(line.placed);
  out.put(",\"rank\":"sv);
  out.number(line.rank);
  out.put(",\"rank_points\":"sv);
  out.number(line.rank_points);
  out.put(",\"rider\":"sv);
  out.text(texts.rider);
  out.put(",\"team\":"sv);
  out.boolean(line.team);
  out.put(",\"time\":"sv);
  out.decimal(line.time);
  out.put('}');
}

// The most a line takes besides its texts: its keys and punctuation, five
// decimals, two numbers and four flags, with room to spare.
constexpr std::size_t kLineBesidesTexts = 256 + 5 * kDecimalText + 2 * kNumberText;

// The room a line takes at most when all of it can be written by a
// `LineCursor`; none when a piece needs the text's writers.
std::optional<std::size_t> fits_in_one_room(const RankingLine& line, const LineTexts& texts) {
  if (!line.judges.empty() || !line.judge_percentages.empty()) return std::nullopt;
  std::size_t size = kLineBesidesTexts;
  for (const std::string_view text : {texts.club, texts.horse, texts.id, texts.rider}) {
    if (!writes_as_it_stands(text)) return std::nullopt;
    size += text.size();
  }
  if (texts.out) {
    if (!writes_as_it_stands(*texts.out)) return std::nullopt;
    size += texts.out->size();
  }
  return size;
}

// One line, with a comma before it unless it is the first: nearly always
// written in one go into room made for it, else piece by piece.
void append_line(LinesText& out, const RankingLine& line, const LineTexts& texts, bool first) {
  if (const std::optional<std::size_t> size = fits_in_one_room(line, texts)) {
    if (char* at = out.room_for(*size + 1)) {
      LineCursor cursor(at);
      if (!first) cursor.put(',');
      write_line(cursor, line, texts);
      out.written(cursor.end());
      return;
    }
  }
  if (!first) out.put(',');
  write_line(out, line, texts);
}

// The entries of a class that have there what a ranking counts or sets out
// (a result with values or an out reason, a judge's sheet), and the teams
// with a team result or team sheet there, each found in one walk of the
// class's records: a starter is then asked in a search of ids, not in the
// show's maps.
class ResultsInClass {
 public:
  ResultsInClass(const ShowState& state, const show::Class& cls) {
    find_entries(state, cls);
    find_teams(state, cls);
  }

  // The same from the class's records its ranking read (every entry the
  // show holds with a result or a sheet there, by entry id): only a result
  // without values is asked further, whether it puts the entry out or the
  // entry has a sheet beside it.
  ResultsInClass(const ShowState& state, const show::Class& cls,
                 const std::vector<show::ClassRowRecords>& records) {
    entries_.reserve(records.size());
    for (const show::ClassRowRecords& record : records) {
      // A record without a result was read for the entry's sheets.
      if (record.result == nullptr || !record.result->values.empty() ||
          show::entry_is_done_in_class(state, cls, *record.entry, record.result, record.out) ||
          has_sheet(state, cls, record.id)) {
        entries_.push_back(record.id);
      }
    }
    find_teams(state, cls);
  }

  // Whether the entry of that id has in the class what a ranking counts,
  // her team's aside.
  bool has_own(std::uint64_t entry) const { return std::ranges::binary_search(entries_, entry); }

  // Whether every entry of those ascending ids has in the class what a
  // ranking counts, her team's aside.
  bool has_all_own(const std::vector<std::uint64_t>& ids) const {
    auto held = entries_.begin();
    for (const std::uint64_t id : ids) {
      while (held != entries_.end() && *held < id) ++held;
      if (held == entries_.end() || *held != id) return false;
    }
    return true;
  }

  // Whether the class holds team results or sheets at all.
  bool has_teams() const { return !teams_.empty(); }

  // Whether the entry, or her team, has in the class what a ranking counts.
  bool has(const show::Entry& entry) const {
    if (has_own(entry.id)) return true;
    return entry.team && std::ranges::binary_search(teams_, std::string_view(*entry.team));
  }

 private:
  static bool has_sheet(const ShowState& state, const show::Class& cls, std::uint64_t entry) {
    const auto it = state.sheets.lower_bound(show::SheetKey{cls.id, entry, std::string()});
    return it != state.sheets.end() && std::get<0>(it->first) == cls.id &&
           std::get<1>(it->first) == entry;
  }

  void find_entries(const ShowState& state, const show::Class& cls) {
    std::vector<std::uint64_t> results;
    for (const auto& [id, record] : show::class_results(state, cls.id)) {
      if (!record->values.empty()) {
        results.push_back(id);
        continue;
      }
      const show::Entry* entry = show::state_entry(state, id);
      if (entry != nullptr && show::entry_is_done_in_class(state, cls, *entry, record)) {
        results.push_back(id);
      }
    }
    std::vector<std::uint64_t> sheets;
    for (auto it = state.sheets.lower_bound(show::SheetKey{cls.id, 0, std::string()});
         it != state.sheets.end() && std::get<0>(it->first) == cls.id; ++it) {
      const std::uint64_t entry = std::get<1>(it->first);
      if (sheets.empty() || sheets.back() != entry) sheets.push_back(entry);
    }
    entries_.reserve(results.size() + sheets.size());
    std::ranges::set_union(results, sheets, std::back_inserter(entries_));
  }

  void find_teams(const ShowState& state, const show::Class& cls) {
    for (auto it = state.team_results.lower_bound(show::TeamResultKey{cls.id, std::string()});
         it != state.team_results.end() && it->first.first == cls.id; ++it) {
      teams_.push_back(it->first.second);
    }
    for (auto it = state.team_sheets.lower_bound(
             show::TeamSheetKey{cls.id, std::string(), std::string()});
         it != state.team_sheets.end() && std::get<0>(it->first) == cls.id; ++it) {
      teams_.push_back(std::get<1>(it->first));
    }
    std::ranges::sort(teams_);
  }

  std::vector<std::uint64_t> entries_;
  std::vector<std::string_view> teams_;
};

}  // namespace

namespace {

// With `own_listed`, the entries of the class's own starts as
// `detail::listed_entries` gives them, and with `records` the class's
// records its ranking read, when the caller has them.
std::vector<StarterWithoutResult> starters_without_result(
    const ShowState& state, const show::Class& cls, const std::vector<std::uint64_t>* own_listed,
    const std::vector<show::ClassRowRecords>* records) {
  std::vector<const show::Class*> classes{&cls};
  // A final phase puts out whoever it has no value of: its starters show as
  // out, never left out unseen.
  std::vector<std::uint64_t> out_of_final;
  for (const std::string& id : cls.phases) {
    const auto phase = state.classes.find(id);
    if (phase == state.classes.end()) continue;
    if (phase->second.status != show::ClassStatus::Final) {
      classes.push_back(&phase->second);
      continue;
    }
    const auto list = state.start_lists.find(id);
    if (list == state.start_lists.end()) continue;
    for (const show::Start& start : list->second) out_of_final.push_back(start.entry);
  }
  std::ranges::sort(out_of_final);
  std::vector<ResultsInClass> results;
  results.reserve(classes.size());
  for (const show::Class* one : classes) {
    if (one == &cls && records != nullptr) {
      results.emplace_back(state, *one, *records);
    } else {
      results.emplace_back(state, *one);
    }
  }
  // The class's own starts alone are those its caller sorted.
  const bool own_starts = own_listed != nullptr && classes.size() == 1 && out_of_final.empty();
  // Nearly always every starter has a result of her own: one walk along
  // both ascending runs of ids tells so, and no start is read.
  if (own_starts && results.front().has_all_own(*own_listed)) return {};
  // The starts of those lists in turn, each entry at her first start only.
  std::vector<const show::Start*> starts;
  for (const show::Class* listed : classes) {
    const auto list = state.start_lists.find(listed->id);
    if (list == state.start_lists.end()) continue;
    for (const show::Start& start : list->second) {
      if (!std::ranges::binary_search(out_of_final, start.entry)) starts.push_back(&start);
    }
  }
  // Nearly always every entry starts once: her entry ids sorted alone tell
  // so, and then every start is her first.
  std::vector<bool> first(starts.size(), true);
  std::vector<std::uint64_t> sorted;
  if (!own_starts) {
    sorted.reserve(starts.size());
    for (const show::Start* start : starts) sorted.push_back(start->entry);
    std::ranges::sort(sorted);
  }
  const std::vector<std::uint64_t>& listed = own_starts ? *own_listed : sorted;
  if (std::ranges::adjacent_find(listed) != listed.end()) {
    std::vector<std::pair<std::uint64_t, std::size_t>> firsts;
    firsts.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) firsts.emplace_back(starts[i]->entry, i);
    std::ranges::sort(firsts);
    for (std::size_t i = 0; i < firsts.size(); ++i) {
      first[firsts[i].second] = i == 0 || firsts[i - 1].first != firsts[i].first;
    }
  }
  const bool teams = std::ranges::any_of(results, &ResultsInClass::has_teams);
  std::vector<StarterWithoutResult> without;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!first[i]) continue;
    const show::Start& start = *starts[i];
    // Nearly every starter has a result of her own: her entry id tells so
    // before her entry is read.
    if (std::ranges::any_of(results,
                            [&](const ResultsInClass& one) { return one.has_own(start.entry); })) {
      continue;
    }
    const show::Entry* entry = show::state_entry(state, start.entry);
    if (entry == nullptr || entry->status != show::EntryStatus::Entered) continue;
    if (teams &&
        std::ranges::any_of(results, [&](const ResultsInClass& one) { return one.has(*entry); })) {
      continue;
    }
    without.push_back({entry->id, start.start_number, rider_display(state, *entry).name,
                       horse_name(state, *entry)});
  }
  return without;
}

}  // namespace

std::vector<StarterWithoutResult> starters_without_result(const ShowState& state,
                                                          const show::Class& cls) {
  return starters_without_result(state, cls, nullptr, nullptr);
}

RankingView build_ranking_view(const ShowState& state, std::string_view class_id) {
  const std::string id(class_id);
  const ClassRanking ranked = rank_for_view(state, id);
  const std::vector<std::uint64_t> listed = own_listed_entries(state, *ranked.cls);
  RankingView view;
  view.class_row = class_row_of_ranking(state, ranked, listed);
  RankingLine line;
  LineTexts texts;
  walk_ranking_lines(state, id, *ranked.cls, ranked.ranking, line, texts,
                     [&](RankingLine& filled, const LineTexts& filled_texts) {
                       hold_texts(filled, filled_texts);
                       view.lines.push_back(std::move(filled));
                     });
  view.placed_count = show::placed_line_count(view.lines);
  view.places = ranked.ranking.ranked.placed_count;
  view.judge_order = collect_judge_order(show::class_judge_positions(state, id));
  view.scales = show::class_value_scales(state, *ranked.cls);
  view.without_result = starters_without_result(
      state, *ranked.cls, &listed, ranked.ranking.entries ? &*ranked.ranking.entries : nullptr);
  // The class was ranked above: the question asks the same ranking.
  view.finalise_refusal = show::finalise_refusal(state, *ranked.cls, ranked.ranking.rows);
  return view;
}

std::string ranking_view_text(const ShowState& state, std::string_view class_id) {
  namespace json = base::json;
  const std::string id(class_id);
  const ClassRanking ranked = rank_for_view(state, id);
  const std::vector<std::uint64_t> listed = own_listed_entries(state, *ranked.cls);
  const ClassRow class_row = class_row_of_ranking(state, ranked, listed);
  const std::vector<std::string> judge_order =
      collect_judge_order(show::class_judge_positions(state, id));
  std::string text;
  // About what a rider's line takes, so that the text grows once or twice.
  text.reserve(1024 + 320 * ranked.ranking.ranked.rows.size());
  // The keys in byte order, as in every answer.
  text += "{\"class\":"sv;
  {
    json::TextWriter out(text);
    json::form_of<ClassRow>().write_value_text(&class_row, out);
  }
  text += ",\"finalise_refusal\":"sv;
  {
    const std::optional<std::string> refusal =
        show::finalise_refusal(state, *ranked.cls, ranked.ranking.rows);
    json::TextWriter out(text);
    json::form_of<std::optional<std::string>>().write_value_text(&refusal, out);
  }
  text += ",\"judge_order\":"sv;
  {
    json::TextWriter out(text);
    json::form_of<std::vector<std::string>>().write_value_text(&judge_order, out);
  }
  text += ",\"lines\":["sv;
  show::PlacedCount placed;
  {
    bool first = true;
    RankingLine line;
    LineTexts texts;
    LinesText lines(text);
    walk_ranking_lines(state, id, *ranked.cls, ranked.ranking, line, texts,
                       [&](const RankingLine& filled, const LineTexts& filled_texts) {
                         append_line(lines, filled, filled_texts, first);
                         first = false;
                         placed.add(filled);
                       });
  }
  text += "],\"placed_count\":"sv;
  text += std::to_string(placed.count());
  text += ",\"places\":"sv;
  text += std::to_string(ranked.ranking.ranked.placed_count);
  text += ",\"scales\":"sv;
  {
    const show::ValueScales scales = show::class_value_scales(state, *ranked.cls);
    json::TextWriter out(text);
    json::form_of<show::ValueScales>().write_value_text(&scales, out);
  }
  text += ",\"without_result\":"sv;
  {
    const std::vector<StarterWithoutResult> starters = starters_without_result(
        state, *ranked.cls, &listed, ranked.ranking.entries ? &*ranked.ranking.entries : nullptr);
    json::TextWriter out(text);
    json::form_of<std::vector<StarterWithoutResult>>().write_value_text(&starters, out);
  }
  text.push_back('}');
  return text;
}

}  // namespace corvano::views
