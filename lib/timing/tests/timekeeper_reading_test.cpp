// Reading a timekeeper's file back: the same content as text in four
// encodings and three separators and as workbooks that LibreOffice wrote
// (xlsx, ods, xls, and an xlsb the script beside the fixtures assembles and
// LibreOffice reads) gives the same lines; cover sheets, tables that start
// elsewhere than A1, cell texts, and every error.

#include "corvano/timing/timekeeper_reading.hpp"

#include <gtest/gtest.h>
#include <iconv.h>
#include <zip.h>

#include "corvano/base/failure.hpp"
#include "libreoffice.hpp"
#include "corvano_test_paths.hpp"

namespace corvano::timing {

// Lines as messages show them: the number, then each title and cell.
void PrintTo(const TimekeeperLine& line, std::ostream* out) {
  *out << line.line << ":";
  // GoogleTest finds PrintTo through the namespace of the printed type, which is why it stands
  // beside TimekeeperLine and not in the test's own namespace. The brackets make blank cells
  // visible, as in "6: [Start-Nr= ]".
  for (const auto& [title, cell] : line.cells) *out << " [" << title << "=" << cell << "]";
}

}  // namespace corvano::timing

namespace corvano::timing::timekeeper_reading_test {
namespace {

using testing::read_bytes;
using Cells = std::map<std::string, std::string>;

// A fixture that can't be opened comes back as an empty string, so a wrong name shows up as the
// failure "empty file" and not as a missing file.
std::string fixture(const std::string& name) {
  return read_bytes(std::filesystem::path(corvano_test_data()) / name);
}

// Catches base::Failure alone. Any other exception leaves the function and fails the test, so an
// error of a library that was not turned into a Failure can't pass for an expected message.
std::string failure_of(std::string_view bytes) {
  try {
    read_timekeeper_file(bytes);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// iconv from UTF-8, an encoder that is not ours.
std::string encode(const std::string& text, const char* encoding) {
  // iconv_open takes the target first and the source second.
  iconv_t converter = iconv_open(encoding, "UTF-8");
  // Four bytes of room for each input byte is more than the encodings used here need; the 4 extra
  // keep the buffer from being empty for an empty text.
  std::string out(text.size() * 4 + 4, '\0');
  // iconv wants a pointer to non-const input though it does not write there.
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* to = out.data();
  std::size_t out_left = out.size();
  // Also fails when the target encoding lacks a character, so a text has to be made fit for
  // windows-1252 before it comes here.
  EXPECT_NE(iconv(converter, &in, &in_left, &to, &out_left), static_cast<std::size_t>(-1));
  iconv_close(converter);
  // iconv has lowered out_left by what it wrote. For "ab" in UTF-16LE the buffer has 12 bytes, 8
  // are left, and 4 remain as the result.
  out.resize(out.size() - out_left);
  return out;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement may contain what it replaces, as
  // "\n" to "\r\n" does. `from` must not be empty: that would match at each step and never end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

const std::vector<TimekeeperLine>& expected_lines() {
  // Static, so that the lambda below can use it without a capture.
  static const std::vector<std::string> titles = {"Start-Nr",       "Name Pferd",    "Reiter",
                                                  "Lizenz Nr",      "Pass Nr Pferd", "Aufgabe",
                                                  "Strafpunkte NP", "Zeit NP",       "Rang"};
  const auto line = [](std::uint64_t number, std::vector<std::string> cells) {
    TimekeeperLine result{number, {}};
    // Each line needs a cell for each of the nine titles; a shorter list would be read past its
    // end. Blank cells are kept as "" and not left out.
    for (std::size_t i = 0; i < titles.size(); ++i) result.cells[titles[i]] = cells[i];
    return result;
  };
  // The numbers are rows of the file with the titles in row 1. The step from 3 to 5 is intended: a
  // row that gives no line still counts.
  static const std::vector<TimekeeperLine> lines = {
      line(2, {"1", "Flöckchen", "Anna Müller", "101", "501", "OK", "4", "61.5", "2"}),
      line(3, {"2", "Bo", "Jean Dupont", "102", "502", "DNF", "", "", ""}),
      line(5, {"3", "Großer Hans", "Őrs Kovács", "103", "", "ok", "0", "1000000000000000", "1"}),
      line(6, {"7", "X", "Y", "104", "504", "RET", "7", "59", ""}),
  };
  return lines;
}

TEST(TimekeeperReadingTest, OneContentInEveryEncodingSeparatorAndWorkbook) {
  const std::string utf8 = fixture("timekeeper.csv");
  // Windows-1252 has no Ő, so it goes in as a character reference, which the reader has to turn
  // back into the letter.
  const std::string cp1252 = encode(replace_all(utf8, "Ő", "&#336;"), "WINDOWS-1252");
  const std::string bom = "\xEF\xBB\xBF";
  // In the semicolon case the reference "&#336;" itself ends in the separator, so it must not be
  // split there. The UTF-16 entries get their byte order mark by hand, since iconv adds none when
  // the byte order is named.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"UTF-8", utf8},
      {"UTF-8 with two marks", bom + bom + utf8},
      {"UTF-8 with CR LF", replace_all(utf8, "\n", "\r\n")},
      {"UTF-8 with CR", replace_all(utf8, "\n", "\r")},
      {"UTF-16LE", std::string("\xFF\xFE") + encode(utf8, "UTF-16LE")},
      {"UTF-16BE", std::string("\xFE\xFF") + encode(utf8, "UTF-16BE")},
      {"windows-1252", cp1252},
      {"commas", replace_all(utf8, "\t", ",")},
      {"semicolons", replace_all(cp1252, "\t", ";")},
      {"xlsx", fixture("timekeeper.xlsx")},
      {"ods", fixture("timekeeper.ods")},
      {"xls", fixture("timekeeper.xls")},
      {"xlsb", fixture("timekeeper.xlsb")},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // The reader gets bytes and no file name, so it has to tell all these formats apart by
    // content.
    EXPECT_EQ(read_timekeeper_file(bytes), expected_lines());
  }
}

// Line numbers count within a sheet, so 2 can follow 5. Columns belong to their own table too:
// Beta has its blank cells as "", while Gamma lacks those keys because its table has just two
// titles.
TEST(TimekeeperReadingTest, CoverSheetsAndTablesAwayFromA1) {
  // LibreOffice keeps the source's true as the number 1.
  const std::vector<TimekeeperLine> expected = {
      {4, Cells{{"Start-Nr", "12"},
                {"Name Pferd", "Alpha"},
                {"Zeit NP", "61.25"},
                {"Nichtstarter", "1"}}},
      {5, Cells{{"Start-Nr", "13"}, {"Name Pferd", "Beta"}, {"Zeit NP", ""}, {"Nichtstarter", ""}}},
      {2, Cells{{"Start-Nr", "14"}, {"Name Pferd", "Gamma"}}},
  };
  for (const char* name : {"sheets.xlsx", "sheets.ods", "sheets.xls"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_timekeeper_file(fixture(name)), expected);
  }
}

TEST(TimekeeperReadingTest, TextLinesAndTheirFields) {
  // An empty first line, a row with more fields than titles and one with
  // fewer, a row of empty fields, quotes kept, a character reference decoded.
  const std::string text = "\nStart-Nr;Name Pferd;Zeit NP\n1;\"A\";2;extra\n2;B&#337;\n;;\n \n";
  // The field "extra" has no title and is dropped. Row 4 is short, so "Zeit NP" is absent there,
  // not "". Row 5 with its empty fields gives no line, but row 6 does: a single blank is content.
  EXPECT_EQ(read_timekeeper_file(text),
            (std::vector<TimekeeperLine>{
                {3, Cells{{"Start-Nr", "1"}, {"Name Pferd", "\"A\""}, {"Zeit NP", "2"}}},
                {4, Cells{{"Start-Nr", "2"}, {"Name Pferd", "Bő"}}},
                {6, Cells{{"Start-Nr", " "}}},
            }));
  // Titles without any filled row are a valid file with no lines, not an error.
  EXPECT_TRUE(read_timekeeper_file("Start-Nr\tName Pferd\n\t\n").empty());
}

TEST(TimekeeperReadingTest, Failures) {
  const std::string expected =
      "not the expected file: the first columns must be Start-Nr and Name Pferd";
  // Three bytes "PK\x03" are not yet a zip signature and are judged as text; with the fourth byte
  // the file goes to the workbook reader and gets its message. Titles must match exactly: quotes
  // or a trailing blank spoil them. In "Start-Nr,Name Pferd;Zeit NP" neither separator works:
  // commas make the second title "Name Pferd;Zeit NP", semicolons make the first one
  // "Start-Nr,Name Pferd".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty file"},
      {"\r\n\n\r", "empty file"},
      {"PK\x03", expected},
      {"\"Start-Nr\"\t\"Name Pferd\"\n1\t2", expected},
      {"Start-Nr ,Name Pferd", expected},
      {"Start-Nr,Name Pferd;Zeit NP\n1,2;3", expected},
      {"Name Pferd\tStart-Nr\n", expected},
      {std::string("PK\x03\x04", 4) + "not a zip file at all", "Cannot detect file format"},
      {std::string("\xD0\xCF\x11\xE0", 4) + "not a compound file", "Cannot detect file format"},
  };
  for (const auto& [bytes, message] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(failure_of(bytes), message);
  }
}

// The xlsx fixture (or another) with one part replaced.
std::string with_part(const std::string& name,
                      const std::function<std::string(std::string)>& edit,
                      const std::string& workbook = fixture("timekeeper.xlsx")) {
  // The folder goes away when the function returns; by then the edited file has been read into the
  // returned string.
  testing::ScratchFolder folder;
  const std::filesystem::path path = folder.path() / "edited";
  testing::write_bytes(path, workbook);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
  std::string part;
  char buffer[4096];
  for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;) part.append(buffer, n);
  zip_fclose(file);
  const std::string edited = edit(part);
  // The last argument 0 means that libzip neither copies nor frees the bytes. `edited` must
  // therefore live until zip_close, which is when they are read.
  zip_source_t* source = zip_source_buffer(archive, edited.data(), edited.size(), 0);
  zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
  // Changes reach the disk only here, so the file has to be read back after this call and not
  // before.
  zip_close(archive);
  return read_bytes(path);
}

TEST(TimekeeperReadingTest, DocumentTypesRefusedAndFarCellsReadSparsely) {
  const std::string doctype = with_part("xl/workbook.xml", [](std::string xml) {
    // A document type has to stand between the XML declaration and the root element, hence the
    // insertion right behind "?>".
    return replace_all(xml, "?>", "?><!DOCTYPE x [<!ENTITY a \"aaaa\">]>");
  });
  EXPECT_NE(failure_of(doctype).find("a document type declaration is not accepted"),
            std::string::npos)
      << failure_of(doctype);
  // XFD1048576 is the last cell an xlsx sheet can have. A reader that filled the area up to it
  // would need 16,384 times 1,048,576 cells for one short text.
  const std::string far = with_part("xl/worksheets/sheet1.xml", [](std::string xml) {
    return replace_all(
        xml, "</sheetData>",
        "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far</t></is></c>"
        "</row></sheetData>");
  });
  const std::vector<TimekeeperLine> lines = read_timekeeper_file(far);
  // Four lines of the fixture and the far one. It has to stop the test, since back() on an empty
  // vector is undefined.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back().line, 1048576u);
  // The far cell lies under no title, so its text appears nowhere, yet its row still gives a line
  // with blank cells.
  EXPECT_EQ(lines.back().cells.at("Start-Nr"), "");
}

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Elements nested a million deep inside the texts and rows the readers walk:
// they add nothing, and the files read as the fixtures do.
TEST(TimekeeperReadingTest, DeeplyNestedXmlIsWalkedWithoutRecursion) {
  // A walk that called itself for each level would need a million stack frames and overflow the
  // stack.
  const std::size_t depth = 1'000'000;
  const std::string deep = repeat("<x>", depth) + repeat("</x>", depth);
  const std::string shared = with_part("xl/sharedStrings.xml", [&](std::string xml) {
    // Inside the first shared text, just before its end, as one more run that holds elements but
    // no characters.
    const std::size_t end = xml.find("</si>");
    return xml.insert(end, "<r><t>" + deep + "</t></r>");
  });
  EXPECT_EQ(read_timekeeper_file(shared), expected_lines());
  const std::string inline_string = with_part("xl/worksheets/sheet1.xml", [&](std::string xml) {
    // Row 9 has a single cell whose text comes out empty, so it must not add a line.
    return replace_all(xml, "</sheetData>",
                       "<row r=\"9\"><c r=\"A9\" t=\"inlineStr\"><is><t>" + deep +
                           "</t></is></c></row></sheetData>");
  });
  EXPECT_EQ(read_timekeeper_file(inline_string), expected_lines());
  const std::string spans = with_part(
      "content.xml",
      [&](std::string xml) {
        // 8 is the length of "<text:p>", so the spans land inside the paragraph, directly before
        // the title's letters.
        const std::size_t first_text = xml.find("<text:p>Start-Nr") + 8;
        return xml.insert(first_text,
                          repeat("<text:span>", depth) + repeat("</text:span>", depth));
      },
      fixture("timekeeper.ods"));
  EXPECT_EQ(read_timekeeper_file(spans), expected_lines());
  const std::string groups = with_part(
      "content.xml",
      [&](std::string xml) {
        // The blank in the search text keeps it from matching longer element names such as
        // table:table-row-group. The groups close again before the first row, so they contain
        // none.
        return xml.insert(xml.find("<table:table-row "), repeat("<table:table-row-group>", depth) +
                                                             repeat("</table:table-row-group>", depth));
      },
      fixture("timekeeper.ods"));
  EXPECT_EQ(read_timekeeper_file(groups), expected_lines());
}

// Small files that would build gigabytes: one long shared text behind many
// cells, a cell repeated over a whole sheet, a text file of separators, a
// cell's text grown past any sheet's.
TEST(TimekeeperReadingTest, WhatAReadBuildsIsBounded) {
  // 1,000,000 characters stay below the 1 MiB (1,048,576) a cell's text may have. The text
  // replaces a title, so the last check of this test compares the number of lines and not their
  // cells.
  const std::string long_text = with_part("xl/sharedStrings.xml", [](std::string xml) {
    return replace_all(xml, ">Reiter<", ">" + std::string(1'000'000, 'r') + "<");
  });
  const std::string pointing = with_part(
      "xl/worksheets/sheet1.xml",
      [](std::string xml) {
        std::string row = "<row r=\"20\">";
        // Index 2 is the third shared text, the long one. A hundred short cells stand for 100 MB
        // of text, over the 64 MiB allowed, although the text is stored once.
        for (int cell = 0; cell < 100; ++cell) row += "<c t=\"s\"><v>2</v></c>";
        return replace_all(xml, "</sheetData>", row + "</row></sheetData>");
      },
      long_text);
  // Twice the length, now above 1 MiB, so the text is refused for itself and not for the sum.
  const std::string too_long = with_part("xl/sharedStrings.xml", [](std::string xml) {
    return replace_all(xml, ">Reiter<", ">" + std::string(2'000'000, 'r') + "<");
  });
  const std::string repeated = with_part(
      "content.xml",
      [](std::string xml) {
        // One element that means 1,048,576 rows of 16,384 cells, over 17 billion; the bound has to
        // act while repeats are being expanded.
        return xml.insert(xml.find("<table:table-row "),
                          "<table:table-row table:number-rows-repeated=\"1048576\">"
                          "<table:table-cell table:number-columns-repeated=\"16384\" "
                          "office:value-type=\"float\" office:value=\"1\"/></table:table-row>");
      },
      fixture("timekeeper.ods"));
  // A sheet of more elements than its tree may take in memory (it would
  // build a gigabyte before the cells were counted).
  const std::string dense = with_part("xl/worksheets/sheet1.xml", [](std::string xml) {
    // 530,000 cells of 15 characters are about 8 MB of XML but over a million elements. The
    // message names the part and not the cells, because the refusal comes before cells are
    // counted.
    return replace_all(xml, "</sheetData>",
                       "<row r=\"30\">" + repeat("<c><v>1</v></c>", 530'000) + "</row></sheetData>");
  });
  // The two text files show that more than cell text counts. 9,437,184 commas make fields that are
  // all empty. In the last case 50,000 short rows take about 300 kB, but each line carries the
  // title of 1,000 characters as a key, some 50 MB together.
  const std::pair<std::string, std::string> cases[] = {
      {pointing, "xlsx: the file holds more than 64 MiB of cells"},
      {dense, "xlsx: the part xl/worksheets/sheet1.xml is too large"},
      {too_long, "xlsx: a cell's text is longer than 1 MiB"},
      {repeated, "ods: the file holds more than 64 MiB of cells"},
      {"Start-Nr,Name Pferd\n" + std::string(9u << 20, ','),
       "text file: the file holds more than 64 MiB of cells"},
      {"Start-Nr,Name Pferd," + std::string(1000, 't') + "\n" + repeat("1,x,y\n", 50'000),
       "text file: the file holds more than 64 MiB of cells"},
  };
  for (const auto& [bytes, message] : cases) EXPECT_EQ(failure_of(bytes), message);
  // The long text itself is read: the bound is on the whole.
  EXPECT_EQ(read_timekeeper_file(long_text).size(), expected_lines().size());
}

TEST(TimekeeperReadingTest, CellTexts) {
  using Kind = SpreadsheetCell::Kind;
  // Dates are held as a real number too, so the kind can be given along with the value.
  const auto real = [](double value, Kind kind = Kind::Real) {
    SpreadsheetCell cell;
    cell.kind = kind;
    cell.real = value;
    return cell;
  };
  SpreadsheetCell whole;
  whole.kind = Kind::Whole;
  whole.whole = -7;
  SpreadsheetCell boolean;
  boolean.kind = Kind::Boolean;
  SpreadsheetCell error;
  error.kind = Kind::Error;
  error.text = "#DIV/0!";
  // Whole values lose their decimals and get no exponent, even 1e15; others use the shortest
  // digits that give the same double, so 0.1 stays 0.1. A date remains its number: one minute is
  // 1/1440 of a day, 0.00069 and so on. An error shows its own text, and a cell left as
  // constructed gives "".
  const std::vector<std::pair<SpreadsheetCell, std::string>> cases = {
      {whole, "-7"},
      {real(7), "7"},
      {real(12.0), "12"},
      {real(61.5), "61.5"},
      {real(1e15), "1000000000000000"},
      {real(0.1), "0.1"},
      {real(1.0 / 1440, Kind::Date), "0.0006944444444444445"},
      {boolean, "false"},
      {error, "#DIV/0!"},
      {SpreadsheetCell{}, ""},
  };
  for (const auto& [cell, text] : cases) EXPECT_EQ(timekeeper_cell_text(cell), text);
}

}  // namespace
}  // namespace corvano::timing::timekeeper_reading_test
