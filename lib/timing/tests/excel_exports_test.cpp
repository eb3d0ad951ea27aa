// The Excel exports as LibreOffice and openpyxl read them: row orders and
// cells of the participants and entries, the start list's starters only,
// titles and sheet names in three languages, the bold frozen title row, and
// the errors.

#include "corvano/timing/excel_exports.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "libreoffice.hpp"

namespace corvano::timing::excel_exports_test {
namespace {

using show::ShowState;

// Published classes 9, 10 and "10A"; persons 1 "Zoé Meier", 2 "anna MEIER",
// 3 "Anna Meier" (no person 4); contact of 1; entries in classes 5 ("5") and
// 6 ("6") with start lists.
ShowState state() {
  ShowState s;
  const auto published = [&](std::uint64_t id, std::string number) {
    show::PublishedClass p;
    p.id = id;
    p.number = std::move(number);
    p.date = "2026-03-10";
    s.published_classes[id] = p;
  };
  published(9, "9");
  published(10, "10");
  published(11, "10A");
  s.persons[1] = show::Person{1, "Zoé", "Meier", "Bern", "", "RV Bern", "R1", ""};
  s.persons[2] = show::Person{2, "anna", "MEIER", "", "", "", "", ""};
  s.persons[3] = show::Person{3, "Anna", "Meier", "", "", "", "", ""};
  s.contacts[1] = show::Contact{1, "Frau", "Weg 1", "3000", "CH", "z@m.ch", "", "079", "de", {}};
  s.horses[7] = show::Horse{7, "Sultan", "", "", "", nullptr};
  const auto entry = [&](std::uint64_t id, std::uint64_t published_id,
                         std::uint64_t rider) -> show::Entry& {
    // Creates the entry on first use and returns a reference, so each call below can set the one
    // field its case needs.
    show::Entry& e = s.entries[id];
    e.id = id;
    e.published = published_id;
    e.rider = rider;
    return e;
  };
  entry(1, 11, 1).horse = 7;
  entry(2, 10, 3);
  // Has both a registered horse and an empty guest name, for the check that the guest name wins
  // even when empty.
  entry(3, 10, 2).guest_horse = "";
  s.entries[3].horse = 7;
  // 455 with one decimal place, the 45.5 looked for in the entries sheet.
  entry(4, 9, 4).fee_paid = base::Decimal::from_parts(false, 455, 1);
  entry(5, 10, 1).status = show::EntryStatus::NotStarting;
  show::Class c;
  c.id = "5";
  c.number = "5";
  s.classes["5"] = c;
  s.start_lists["5"] = {{2, 1, 11, {}}};
  // Class "6" has a start list without a start number and no record in s.classes; the entries
  // sheet must still name it.
  s.start_lists["6"] = {{2, 2, {}, {}}};
  return s;
}

std::vector<std::string> first_cells(const std::vector<std::string>& lines, std::size_t count) {
  std::vector<std::string> cells;
  for (const std::string& line : lines) {
    std::string row;
    std::size_t start = 0;
    // Joins the first `count` cells of each line with "|", so "a", "b", "c" with a count of 2
    // gives "a|b". An empty cell leaves nothing between its bars, and a line with fewer cells ends
    // early.
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t tab = line.find('\t', start);
      row += (i > 0 ? "|" : "") +
             line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    cells.push_back(row);
  }
  return cells;
}

TEST(ExcelExportsTest, EntriesInClassAndNameOrder) {
  testing::ScratchFolder folder;
  const std::vector<std::string> lines = testing::libreoffice_lines(
      export_entries_sheet(state(), ExportLanguage::German), folder.path());
  // The title row and all five entries: the one that is not starting is listed too.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(first_cells(lines, 3)[0], "\"Prüfung\"|\"Datum\"|\"Lizenz\"");
  // 000009, then 000010 (anna MEIER and Anna Meier equal: entry order;
  // Zoé), then 00010A.
  EXPECT_EQ(first_cells({lines.begin() + 1, lines.end()}, 4),
            (std::vector<std::string>{
                "\"9\"|\"2026-03-10\"|4|", "\"10\"|\"2026-03-10\"|3|\"Anna Meier\"",
                "\"10\"|\"2026-03-10\"|2|\"anna MEIER\"", "\"10\"|\"2026-03-10\"|1|\"Zoé Meier\"",
                "\"10A\"|\"2026-03-10\"|1|\"Zoé Meier\""}));
  // Entry 2 is in both start lists: class 5 with start number 11 at place 1, class 6 without a
  // number at place 2, where a dash stands for the number.
  EXPECT_NE(lines[2].find("\"5 #11 (1) · 6 #– (2)\""), std::string::npos) << lines[2];
  // This is entry 3, whose empty guest name must keep the registered horse's name out.
  EXPECT_EQ(lines[3].find("Sultan"), std::string::npos) << lines[3];
  EXPECT_NE(lines[1].find("\t45.5\t"), std::string::npos) << lines[1];
}

TEST(ExcelExportsTest, ParticipantsOnceEachWithContactsBoldAndFrozen) {
  testing::ScratchFolder folder;
  const std::string bytes = export_participants_sheet(state(), ExportLanguage::French);
  // Zoé has two entries but appears once, and rider 4 has no person and does not appear. The two
  // Meiers of equal name come as 2, 3 here, while the entries sheet has 3 before 2 because it
  // follows the entries.
  EXPECT_EQ(first_cells(testing::libreoffice_lines(bytes, folder.path()), 5),
            (std::vector<std::string>{"\"Licence\"|\"Titre\"|\"Prénom\"|\"Nom\"|\"Rue\"",
                                      "2||\"anna\"|\"MEIER\"|", "3||\"Anna\"|\"Meier\"|",
                                      "1|\"Frau\"|\"Zoé\"|\"Meier\"|\"Weg 1\""}));
  const std::string summary = testing::openpyxl_summary(bytes, folder.path());
  // The summary begins with the sheet name and the first cell below the frozen row, then gives
  // each cell's type and whether it is bold.
  EXPECT_EQ(summary.find("Participants A2\nA1 s True\nB1 s True\n"), 0u) << summary;
  // B2 is absent between A2 and C2 because the empty title of person 2 is not written as a cell.
  EXPECT_NE(summary.find("\nA2 n False\nC2 s False\n"), std::string::npos) << summary;
}

TEST(ExcelExportsTest, LanguagesAndSheetNames) {
  testing::ScratchFolder folder;
  ShowState s = state();
  // A slash is not allowed in a sheet name, so "3/4" must come out as "34" in "Partenza 34".
  s.classes["5"].number = "3/4";
  const std::string italian = export_start_list_sheet(s, "5", ExportLanguage::Italian);
  const std::string summary = testing::openpyxl_summary(italian, folder.path());
  EXPECT_EQ(summary.find("Partenza 34 A2\n"), 0u) << summary;
  EXPECT_EQ(first_cells(testing::libreoffice_lines(italian, folder.path()), 3),
            (std::vector<std::string>{"\"Ora\"|\"N.\"|\"Cavaliere\"", "|11|\"Anna Meier\""}));
  EXPECT_EQ(export_language("de"), ExportLanguage::German);
  EXPECT_EQ(export_language("it"), ExportLanguage::Italian);
  // The codes are matched by case, and one that does not match gives French.
  EXPECT_EQ(export_language("DE"), ExportLanguage::French);
  // 10 + 40 = 50 characters are cut to the 31 a sheet name may have.
  EXPECT_EQ(clean_sheet_name("Rangliste " + std::string(40, 'x')).size(), 31u);
}

TEST(ExcelExportsTest, Failures) {
  // Returns the message of a base::Failure, or "no failure" when the call simply returns. The
  // checks against "no failure" below thus ask only that it throws, whatever the wording.
  const auto failure = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const base::Failure& f) {
      return f.message();
    }
    return std::string("no failure");
  };
  EXPECT_EQ(failure([] { export_start_list_sheet(state(), "X", ExportLanguage::French); }),
            "unknown class X");
  EXPECT_EQ(failure([] { export_ranking_sheet(state(), "X", ExportLanguage::French); }),
            "unknown class X");
  EXPECT_NE(failure([] { write_sheet_workbook("'quoted'", {"a"}, {}); }), "no failure");
  EXPECT_NE(failure([] { write_sheet_workbook("", {"a"}, {}); }), "no failure");
  // 40,000 characters are more than the 32,767 an Excel cell can hold, so the export must fail and
  // not cut the text.
  EXPECT_NE(failure([] { write_sheet_workbook("s", {"a"}, {{std::string(40000, 'x')}}); }),
            "no failure");
}

}  // namespace
}  // namespace corvano::timing::excel_exports_test
