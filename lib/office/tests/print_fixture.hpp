#pragma once
// Prints of the practice show judged by the real tools: the text of a printed
// PDF as `pdftotext -layout` (or `-bbox`) reads it, the Italian of a print's French and
// German text, and page images kept to look at when CORVANO_KEEP_PRINTS names
// a folder.
//
//   class MyPrints : public testing::PrintTest {};
//   TEST_F(MyPrints, Ranking) {
//     const json answer = ok("print", args({{"what", "ranking"}, {"class", id}}));
//     EXPECT_NE(pdf_text(answer).find("Classement"), std::string::npos);
//     keep(answer, "ranking-fr");
//   }

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/views/italian.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {

// The text of the file a `print` answer names, as pdftotext reads it with
// the option given: "-layout" keeps the layout, "-bbox" gives each word
// with its box.
inline std::string printed_text(const json& answer, const std::string& option = "-layout") {
  const auto [text, status] = shell("pdftotext " + option + " " +
                                    quoted(fs::path(answer.at("path").get<std::string>())) + " -");
  EXPECT_EQ(status, 0) << answer.dump();
  return text;
}

// The print's line of the rider: the line of the text that holds the name,
// cut into its words.
inline std::vector<std::string> words_of_line(const std::string& text, const std::string& rider) {
  const std::size_t at = text.find(rider);
  if (at == std::string::npos) return {};
  const std::size_t begin = text.rfind('\n', at) + 1;
  std::istringstream in(text.substr(begin, text.find('\n', at) - begin));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class PrintTest : public PracticeShowTest {
 protected:
  // The printed file's text, its layout kept.
  std::string pdf_text(const json& answer) { return printed_text(answer); }

  // Page images of the printed file, at `dpi`, in CORVANO_KEEP_PRINTS.
  void keep(const json& answer, const std::string& name, int dpi = 50) {
    if (const char* folder = std::getenv("CORVANO_KEEP_PRINTS")) {
      shell("pdftoppm -r " + std::to_string(dpi) + " -png " +
            quoted(fs::path(answer.at("path").get<std::string>())) + " " +
            quoted(fs::path(folder) / name));
    }
  }

  static std::string italian(std::string_view french, std::string_view german) {
    return std::string(views::translate_to_italian(french, german));
  }
};

}  // namespace corvano::office::testing
