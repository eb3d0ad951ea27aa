// The envelope of a written Veltra file, its name and the value forms.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_file.hpp"
#include "corvano/veltra/export_writer.hpp"

namespace corvano::veltra {
namespace export_envelope_test {

using nlohmann::json;

// The file is a version line, one newline and the percent-encoded JSON; %7B%7D is the empty
// object.
TEST(VeltraExportEnvelope, EmptyObject) {
  EXPECT_EQ(write_veltra_export(json::object()), "Veltra: 3.3.15\n%7B%7D");
}

TEST(VeltraExportEnvelope, EscapesEveryByteOutsideTheKeptSet) {
  const json value = {{"a", "\xC3\xA9 b"}};
  EXPECT_EQ(write_veltra_export(value), "Veltra: 3.3.15\n%7B%22a%22%3A%22%C3%A9%20b%22%7D");
  // The text mixes kept characters with ones that must be escaped: a percent sign, a plus, a
  // newline and a two-byte UTF-8 letter.
  const std::string text = write_veltra_export(
      {{"t", "~%+\nZ\xC3\xBCrich!'()*-._"}, {"n", 12.5}, {"u", json::array({1, -2, true})}});
  const std::string body = text.substr(text.find('\n') + 1);
  // The percent sign is in the allowed set because it starts each escape.
  EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789!'()*-._~%"),
            std::string::npos);
  // The newline is escaped twice: JSON first makes it a backslash and an n, then the backslash
  // becomes %5C and the n stays.
  EXPECT_NE(body.find("~%25%2B%5CnZ%C3%BCrich!'()*-._"), std::string::npos);
  // The one raw newline is the one that ends the version line, which is what lets a reader split
  // the file there.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  // Our own reader takes the written file back.
  const VeltraExport back = read_veltra_export(text);
  EXPECT_EQ(back.version, "3.3.15");
  EXPECT_EQ(back.stores["t"], "~%+\nZ\xC3\xBCrich!'()*-._");
}

// Checks the body with a decoder that shares no code with the writer. It needs python3 on the
// path.
TEST(VeltraExportEnvelope, PythonDecodesTheBody) {
  const json tables = {{"ort", "Z\xC3\xBCrich"}, {"x", json::array({1, 2.5, nullptr, "a\"b"})}};
  const std::string text = write_veltra_export(tables);
  const auto dir = std::filesystem::temp_directory_path() / "veltra_export_envelope_test";
  std::filesystem::create_directories(dir);
  {
    // The inner scope closes the stream, so the body is fully on disk before Python opens it.
    std::ofstream out(dir / "body.txt", std::ios::binary);
    out << text.substr(text.find('\n') + 1);
  }
  // The script passes through C++ and then the shell's double quotes, hence the doubled escapes.
  // It exits with 3 when the decoded value differs, and an exception also gives a nonzero status.
  const std::string command =
      "python3 -c \"import json,sys,urllib.parse;"
      "d=json.loads(urllib.parse.unquote(open(sys.argv[1],encoding='ascii').read()));"
      "sys.exit(0 if d=={'ort':'Z\\u00fcrich','x':[1,2.5,None,'a\\\"b']} else 3)\" " +
      (dir / "body.txt").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The expectation above doesn't abort the test, so the directory is removed after a mismatch
  // too.
  std::filesystem::remove_all(dir);
}

// Without an event the name starts with "show", otherwise with the event's number. Hyphens are
// dropped from the date but kept in the number, as "12-34" shows.
TEST(VeltraExportEnvelope, FileName) {
  show::ShowState state;
  EXPECT_EQ(veltra_export_file_name(state, "2025-03-14"), "show_export_20250314.txt");
  state.event = show::Event{};
  state.event->number = "1234";
  EXPECT_EQ(veltra_export_file_name(state, "2025-03-14"), "1234_export_20250314.txt");
  state.event->number = "12-34";
  EXPECT_EQ(veltra_export_file_name(state, "2025-03-14"), "12-34_export_20250314.txt");
}

TEST(VeltraExportValues, DecimalToValue) {
  struct Case {
    const char* decimal;
    const char* json;
  };
  // Trailing zeros and the sign of a negative zero disappear. The last two rows sit on either side
  // of the signed 64-bit maximum, past which the value becomes a double and loses digits.
  const Case cases[] = {
      {"12.50", "12.5"},
      {"12.00", "12"},
      {"-3", "-3"},
      {"0.000", "0"},
      {"-0.0", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", "9.223372036854776e18"},
  };
  for (const Case& c : cases) {
    const json value = decimal_to_value(*base::parse_decimal_input(c.decimal));
    EXPECT_EQ(base::json::json_value_to_text(value), c.json) << c.decimal;
  }
  // Checks the JSON type itself, which the text comparison above does not look at.
  EXPECT_TRUE(decimal_to_value(*base::parse_decimal_input("12.00")).is_number_integer());
  EXPECT_TRUE(
      decimal_to_value(*base::parse_decimal_input("9223372036854775808")).is_number_float());
}

TEST(VeltraExportValues, IdValueKeepsNonCanonicalIdsAsTexts) {
  struct Case {
    const char* text;
    const char* json;
  };
  // The third and fourth rows are the unsigned 64-bit maximum and the number after it, which no
  // longer fits and so stays text.
  const Case cases[] = {
      {"123", "123"},
      {"0", "0"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "\"18446744073709551616\""},
      // Only the canonical text is a number, so these stay distinct ids.
      {"+7", "\"+7\""},
      {"007", "\"007\""},
      {"", "\"\""},
      {"+", "\"+\""},
      {"-", "\"-\""},
      {"-5", "\"-5\""},
      {"12a", "\"12a\""},
      {" 1", "\" 1\""},
      {"1.5", "\"1.5\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(base::json::json_value_to_text(id_value(c.text)), c.json) << c.text;
}

TEST(VeltraExportValues, DaysAndTimes) {
  // A day is written as midnight UTC with no shift to Swiss time. Anything after the date is
  // dropped, and an unpadded date passes through as it stands.
  EXPECT_EQ(veltra_day_text("2025-06-14"), "2025-06-14T00:00:00.000Z");
  EXPECT_EQ(veltra_day_text("2025-06-14 morning"), "2025-06-14T00:00:00.000Z");
  EXPECT_EQ(veltra_day_text("2025-6-1"), "2025-6-1T00:00:00.000Z");
  // Times are minutes of the Swiss day, written one hour earlier as UTC: 450 is 07:30 and becomes
  // 06:30.
  EXPECT_EQ(veltra_time_text(450), "1970-01-01T06:30:00.000Z");
  // 00:30 wraps to 23:30, yet the day stays 1970-01-01 instead of moving back to 1969. Minute 60
  // below is the first that doesn't wrap.
  EXPECT_EQ(veltra_time_text(30), "1970-01-01T23:30:00.000Z");
  EXPECT_EQ(veltra_time_text(510), "1970-01-01T07:30:00.000Z");
  EXPECT_EQ(veltra_time_text(20), "1970-01-01T23:20:00.000Z");
  EXPECT_EQ(veltra_time_text(60), "1970-01-01T00:00:00.000Z");
}

TEST(VeltraExportValues, RowHasTeamId) {
  struct Case {
    const char* row;
    const char* team;
    bool matches;
  };
  // The rows follow the forms id_value gives: team "17" is the number 17, so a row holding the
  // text "17" doesn't match, while "T17", "-17" and "+17" are texts and match as texts. A row
  // without the key, or one that is no object, doesn't match team 17.
  const Case cases[] = {
      {R"({"equipe_id":17})", "17", true},
      {R"({"equipe_id":"17"})", "17", false},
      {R"({"equipe_id":17.0})", "17", false},
      {R"({"equipe_id":"T17"})", "T17", true},
      {R"({"equipe_id":"-17"})", "-17", true},
      {R"({"equipe_id":""})", "", true},
      {R"({"equipe_id":"+17"})", "+17", true},
      {R"({"equipe_id":17})", "+17", false},
      {R"({})", "17", false},
      {R"(5)", "17", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(row_has_team_id(base::json::parse_json_value(c.row), c.team), c.matches)
        << c.row << " " << c.team;
}

}  // namespace export_envelope_test
}  // namespace corvano::veltra
