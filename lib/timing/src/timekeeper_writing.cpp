// Writing the timekeeper's file of a class: its 25 columns filled from the
// class's start list, as text or as a workbook.

#include <algorithm>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "encoding.hpp"
#include "workbook_writer.hpp"

namespace corvano::timing {

// Turns a class's start list into rows of 25 cells and writes them as tab-separated Windows-1252
// text or as a workbook. timing_start_list finds the class, orders and filters its starts and has
// starter_row fill each row; the rows then go to write_timing_text or write_timing_xlsx, which put
// the titles in front. A cell's index is its only link to its title: starter_row fills fixed
// positions, such as 22 for "hc" and 24 for "Reihenfolge-Nr", so a title that moves must take its
// index along.
const std::array<std::string_view, kTimingColumns> kTimingTitles = {"Start-Nr",
                                                                    "Name Pferd",
                                                                    "Reiter",
                                                                    "Pr Bezeichnung",
                                                                    "PSerie",
                                                                    "Rang",
                                                                    "Lizenz Nr",
                                                                    "Pass Nr Pferd",
                                                                    "Signalement",
                                                                    "Strafpunkte NP",
                                                                    "Zeit NP",
                                                                    "Aufgabe",
                                                                    "Strafpunkte NP 2 Umg",
                                                                    "Zeit NP 2 Umg",
                                                                    "Strafpunkte 1 St",
                                                                    "Zeit 1 St",
                                                                    "Strafpunkte 2 St",
                                                                    "Zeit 2 St",
                                                                    "Strafpunkte 3 St",
                                                                    "Zeit 3 St",
                                                                    "Strafpunkte 4 St",
                                                                    "Zeit 4 St",
                                                                    "hc",
                                                                    "Nichtstarter",
                                                                    "Reihenfolge-Nr"};

namespace {

TimingCell text_cell(std::string text) {
  return TimingCell{std::move(text)};
}

TimingRow starter_row(const show::ShowState& state, const show::Class& cls,
                      const show::Start& start, const show::Entry& entry) {
  // Only columns 0 to 3, 6 to 8, 22 and 24 can get a value here; the others stay
  // default-constructed cells.
  TimingRow row;
  if (start.start_number) row[0] = std::uint64_t{*start.start_number};
  const show::Horse* horse = nullptr;
  if (entry.horse) {
    const auto found = state.horses.find(*entry.horse);
    if (found != state.horses.end()) horse = &found->second;
  }
  // The guest horse's name goes before the registered horse's. The test is for presence, so even
  // an empty guest name is used.
  if (entry.guest_horse) {
    row[1] = text_cell(*entry.guest_horse);
  } else if (horse != nullptr) {
    row[1] = text_cell(horse->name);
  }
  if (const auto person = state.persons.find(entry.rider); person != state.persons.end()) {
    row[2] = text_cell(person->second.first_name + " " + person->second.last_name);
  }
  row[3] = text_cell(cls.number);
  // The ids of rider and horse are written even when the lookups above found no record, so a row
  // without names still carries its numbers.
  row[6] = std::uint64_t{entry.rider};
  if (entry.horse) row[7] = std::uint64_t{*entry.horse};
  if (horse != nullptr) row[8] = text_cell(horse->signalement);
  if (entry.hors_concours) row[22] = text_cell("hc");
  row[24] = std::uint64_t{start.order};
  return row;
}

}  // namespace

const show::ScoringTableDef& timekeeper_scoring_table(const show::ShowState& state,
                                                      const show::Class& cls) {
  // A driving phase's results are fields of its kind (cones rounds, marathon
  // sections, derby and open fields), not a scoring table's rounds.
  if (!show::results_by_scoring_table(cls)) {
    base::fail(
        "class {} {} has no timekeeper's file: its results are fields of its own, which the "
        "file has no columns for",
        cls.number, show::phase_kind_name(cls.phase->kind));
  }
  // Asked only after the check above, so a driving phase gets the message that names its kind and
  // not this general one.
  const show::ScoringTableDef* table = show::result_scoring_table(state, cls);
  if (table == nullptr) base::fail("the class has no scoring table");
  return *table;
}

std::vector<TimingRow> timing_start_list(const show::ShowState& state,
                                         const std::string& class_id) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  // A class whose published class is not found counts as an individual one, and its starts keep
  // their stored order.
  const auto published = state.published_classes.find(cls.published);
  const bool team_class =
      published != state.published_classes.end() && published->second.team_size.has_value();
  std::vector<TimingRow> rows;
  const auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return rows;
  // A copy, since the state is const and a team class needs its starts in another order.
  std::vector<show::Start> starts = list->second;
  // Sorts by order, then by place in the team; a start without a team place gets the largest value
  // and so comes last within its order. For example (2,1), (1,none), (1,2) becomes (1,2),
  // (1,none), (2,1). Full ties keep their stored order because the sort is stable.
  if (team_class) {
    std::stable_sort(starts.begin(), starts.end(), [](const show::Start& a, const show::Start& b) {
      constexpr auto kLast = std::numeric_limits<std::uint32_t>::max();
      return std::pair(a.order, a.team_order.value_or(kLast)) <
             std::pair(b.order, b.team_order.value_or(kLast));
    });
  }
  for (const show::Start& start : starts) {
    const auto entry = state.entries.find(start.entry);
    if (entry == state.entries.end() || entry->second.status != show::EntryStatus::Entered) {
      continue;
    }
    rows.push_back(starter_row(state, cls, start, entry->second));
  }
  // Starts of a team class can share an order, so column 24 gets the row's position instead. This
  // runs after the filter and leaves no gaps: orders 1, 1, 2 become 1, 2, 3. Other classes keep
  // start.order, so orders 1, 2, 3 without the second entry give 1 and 3.
  if (team_class) {
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i][24] = std::uint64_t{i + 1};
  }
  return rows;
}

std::string timing_text_cell(std::string_view text) {
  std::string out(text);
  // Tabs and line ends separate the cells and rows of the text file, so inside a cell each one
  // becomes a space and the columns stay aligned.
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  // Spreadsheet programs can take a cell that begins with one of these characters for a formula;
  // the space means the cell no longer begins with it. "=A1" becomes " =A1".
  if (!out.empty() && (out[0] == '=' || out[0] == '+' || out[0] == '-' || out[0] == '@')) {
    out.insert(out.begin(), ' ');
  }
  return out;
}

std::string write_timing_text(const std::vector<TimingRow>& rows) {
  std::string text;
  for (std::size_t i = 0; i < kTimingTitles.size(); ++i) {
    if (i > 0) text += '\t';
    text += kTimingTitles[i];
  }
  for (const TimingRow& row : rows) {
    // The line break comes before each row, so the text does not end in one, and without rows it
    // is the title line alone.
    text += '\n';
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      if (const auto* value = std::get_if<std::string>(&row[i])) {
        text += timing_text_cell(*value);
      } else if (const auto* number = std::get_if<std::uint64_t>(&row[i])) {
        text += std::to_string(*number);
      }
    }
  }
  // Encoded once at the end, so everything before this line works on UTF-8.
  return encode_windows_1252(text);
}

std::string timing_sheet_name(std::string_view text) {
  constexpr std::string_view kRefused = "[]:*?/\\";
  std::string name;
  std::size_t kept = 0;
  // The loop has no step of its own: decode_utf8 moves pos past the character it reads. The limit
  // of 31 counts characters kept, not bytes, and refused ones do not use it up. With "Prüfung_"
  // taking 8, a class number has 23 left, and class "3/4" gives "Prüfung_34".
  for (std::size_t pos = 0; pos < text.size() && kept < 31;) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (cp < 0x80 && kRefused.find(static_cast<char>(cp)) != std::string_view::npos) continue;
    base::append_utf8(name, cp);
    ++kept;
  }
  return name;
}

std::string write_timing_workbook(const std::array<std::string_view, kTimingColumns>& titles,
                                  const std::vector<TimingRow>& rows,
                                  std::string_view class_number) {
  WorkbookWriter writer(timing_sheet_name("Prüfung_" + std::string(class_number)));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    writer.text(0, static_cast<std::uint16_t>(i), std::string(titles[i]));
  }
  // Row 0 holds the titles, so each data row sits one further down.
  for (std::size_t r = 0; r < rows.size(); ++r)
    writer.row(static_cast<std::uint32_t>(r + 1), rows[r]);
  return writer.finish();
}

std::string write_timing_xlsx(const std::vector<TimingRow>& rows, std::string_view class_number) {
  return write_timing_workbook(kTimingTitles, rows, class_number);
}

bool is_text_path(std::string_view path) {
  // Only the part after the last slash is searched for a dot, so "lists.txt/times" is not a text
  // path. The last dot decides: "times.TXT" is one, "times.txt.xls" is not.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  if (extension.size() != 3) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return lower(extension[0]) == 't' && lower(extension[1]) == 'x' && lower(extension[2]) == 't';
}

}  // namespace corvano::timing
