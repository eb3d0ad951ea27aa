// Writing a class's timekeeper file: the rows from the start list (withdrawn
// and unknown entries left out, team classes by order and team place), the
// text form byte for byte, the workbook as LibreOffice and openpyxl read it,
// sheet names and the choice of form by the file name.

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "libreoffice.hpp"

namespace corvano::timing::timekeeper_writing_test {
namespace {

using show::ShowState;

// Class "C" numbered "A/B:1": entry 1 (rider 101 with an empty first name,
// horse 501, hors concours), 2 (rider 102 "Őrs Kovács", the guest horse
// "Gäst<TAB>Pferd" and horse 501), 3 withdrawn, an unknown entry 99, and 4
// (rider 103 unknown, the guest horse "=cmd"). Team class "T" (its
// published class has a team size) with entries 1, 2 and 4.
ShowState state() {
  ShowState s;
  show::PublishedClass plain;
  plain.id = 10;
  s.published_classes[10] = plain;
  show::PublishedClass teams;
  teams.id = 20;
  teams.team_size = 3;
  s.published_classes[20] = teams;
  show::Class c;
  c.id = "C";
  c.number = "A/B:1";
  c.published = 10;
  s.classes["C"] = c;
  c.id = "T";
  c.number = "7";
  c.published = 20;
  s.classes["T"] = c;
  s.persons[101] = show::Person{101, "", "Leer", "", "", "", "", ""};
  s.persons[102] = show::Person{102, "Őrs", "Kovács", "", "", "", "", ""};
  s.horses[501] = show::Horse{501, "Alpha", "braun", "", "", nullptr};
  const auto entry = [&](std::uint64_t id, std::uint64_t rider, std::optional<std::uint64_t> horse,
                         std::optional<std::string> guest) {
    show::Entry e;
    e.id = id;
    e.rider = rider;
    e.horse = horse;
    e.guest_horse = std::move(guest);
    s.entries[id] = e;
  };
  entry(1, 101, 501, {});
  s.entries[1].hors_concours = true;
  entry(2, 102, 501, "Gäst\tPferd");
  entry(3, 101, 501, {});
  s.entries[3].status = show::EntryStatus::NotStarting;
  entry(4, 103, {}, "=cmd");
  s.start_lists["C"] = {
      {1, 1, {}, {}}, {2, 2, 22, {}}, {3, 3, 23, {}}, {99, 4, 9, {}}, {4, 5, 24, {}}};
  s.start_lists["T"] = {{4, 2, 34, {}}, {99, 1, 9, 1}, {2, 1, 32, 2}, {1, 1, 31, 1}};
  return s;
}

std::string joined(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i > 0 ? "\t" : "") + cells[i];
  return line;
}

// A row's 25 cells from its filled ones, by column number from 1.
std::string row_text(std::map<std::size_t, std::string> filled) {
  std::vector<std::string> cells(kTimingColumns);
  for (auto& [column, text] : filled) cells[column - 1] = std::move(text);
  return joined(cells);
}

std::string title_line() {
  return joined(std::vector<std::string>(kTimingTitles.begin(), kTimingTitles.end()));
}

TEST(TimekeeperWritingTest, TextFormByteForByte) {
  const std::string expected =
      title_line() + "\n" +
      row_text({{2, "Alpha"},
                {3, " Leer"},
                {4, "A/B:1"},
                {7, "101"},
                {8, "501"},
                {9, "braun"},
                {23, "hc"},
                {25, "1"}}) +
      "\n" +
      row_text({{1, "22"},
                {2, "G\xE4st Pferd"},
                {3,
                 "&#336;rs Kov\xE1"
                 "cs"},
                {4, "A/B:1"},
                {7, "102"},
                {8, "501"},
                {9, "braun"},
                {25, "2"}}) +
      "\n" + row_text({{1, "24"}, {2, " =cmd"}, {4, "A/B:1"}, {7, "103"}, {25, "5"}});
  EXPECT_EQ(write_timing_text(timing_start_list(state(), "C")), expected);
  ShowState empty = state();
  empty.start_lists.erase("C");
  EXPECT_EQ(write_timing_text(timing_start_list(empty, "C")), title_line());
  EXPECT_THROW(
      {
        try {
          timing_start_list(state(), "X");
        } catch (const base::Failure& failure) {
          EXPECT_EQ(failure.message(), "unknown class X");
          throw;
        }
      },
      base::Failure);
}

TEST(TimekeeperWritingTest, TeamClassesByOrderAndTeamPlace) {
  const std::vector<TimingRow> rows = timing_start_list(state(), "T");
  std::vector<std::pair<std::uint64_t, std::uint64_t>> numbers;
  for (const TimingRow& row : rows) {
    numbers.emplace_back(std::get<std::uint64_t>(row[0]), std::get<std::uint64_t>(row[24]));
  }
  EXPECT_EQ(numbers,
            (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{31, 1}, {32, 2}, {34, 3}}));
}

TEST(TimekeeperWritingTest, SheetNamesAndForms) {
  EXPECT_EQ(timing_sheet_name("Prüfung_A/B:1"), "Prüfung_AB1");
  EXPECT_EQ(timing_sheet_name("Prüfung_" + std::string(40, '9')),
            "Prüfung_" + std::string(23, '9'));
  EXPECT_EQ(timing_sheet_name("[a]*?\\b"), "ab");
  for (const char* path : {"/x/list.txt", "list.TXT", "a.b/list.Txt"})
    EXPECT_TRUE(is_text_path(path)) << path;
  for (const char* path :
       {"list.txt.xlsx", "list.text", "list", "txt", "/a.txt/list", "list.xls"}) {
    EXPECT_FALSE(is_text_path(path)) << path;
  }
}

TEST(TimekeeperWritingTest, WorkbookAsLibreOfficeAndOpenpyxlReadIt) {
  testing::ScratchFolder folder;
  const std::string bytes = write_timing_xlsx(timing_start_list(state(), "C"), "A/B:1");
  std::vector<std::string> titles;
  for (std::string_view title : kTimingTitles) titles.push_back("\"" + std::string(title) + "\"");
  const auto quoted = [](const char* text) { return "\"" + std::string(text) + "\""; };
  EXPECT_EQ(
      testing::libreoffice_lines(bytes, folder.path()),
      (std::vector<std::string>{
          joined(titles),
          row_text({{2, quoted("Alpha")},
                    {3, quoted(" Leer")},
                    {4, quoted("A/B:1")},
                    {7, "101"},
                    {8, "501"},
                    {9, quoted("braun")},
                    {23, quoted("hc")},
                    {25, "1"}}),
          row_text({{1, "22"},
                    {2, quoted("Gäst\tPferd")},
                    {3, quoted("Őrs Kovács")},
                    {4, quoted("A/B:1")},
                    {7, "102"},
                    {8, "501"},
                    {9, quoted("braun")},
                    {25, "2"}}),
          row_text({{1, "24"}, {2, quoted("=cmd")}, {4, quoted("A/B:1")}, {7, "103"}, {25, "5"}}),
      }));
  const std::string summary = testing::openpyxl_summary(bytes, folder.path());
  EXPECT_EQ(summary.find("Prüfung_AB1 None\nA1 s False\nB1 s False\n"), 0u) << summary;
  EXPECT_NE(summary.find("\nB2 s False\nC2 s False\nD2 s False\nG2 n False\n"), std::string::npos)
      << summary;
}

}  // namespace
}  // namespace corvano::timing::timekeeper_writing_test
