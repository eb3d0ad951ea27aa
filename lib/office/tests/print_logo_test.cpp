// A class logo as the page's details form sends it (a PNG whose data URL names
// "image/octet-stream") is saved with the other details and printed: the
// start list's PDF holds the image, as pdfimages lists it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace print_logo_test {

// A PNG of 3 × 2 pixels, as the page keeps it.
constexpr const char* kPageLogo =
    "data:image/octet-stream;base64,"
    "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAASFvFNAAAAEUlEQVR4nGM4IScnB8YMcBYAPQQGGfjy0mgAAAAASUVORK"
    "5CYII=";

class PrintLogoTest : public PracticeShowTest {};

TEST_F(PrintLogoTest, ThePagesLogoIsSavedAndPrinted) {
  const json published = ok("published", {{"show", show_}});
  ASSERT_FALSE(published.empty());
  ok("set_up_class", {{"show", show_}, {"published", published[0]["id"]}});
  const json view = ok("show", {{"show", show_}});
  ASSERT_FALSE(view["days"].empty());
  const std::string class_id = view["days"][0]["classes"][0]["id"];

  const json saved = ok("set_class_details", {{"show", show_},
                                              {"class", class_id},
                                              {"placed_count", 4},
                                              {"sponsor", "Bank"},
                                              {"logo", kPageLogo}});
  EXPECT_EQ(saved["undo"], "set_class_details");
  const json details = ok("class_details", {{"show", show_}, {"class", class_id}});
  EXPECT_EQ(details["logo"], kPageLogo);
  EXPECT_EQ(details["sponsor"], "Bank");

  const json answer = ok("print", {{"show", show_}, {"what", "start_list"}, {"class", class_id}});
  const auto [images, status] =
      shell("pdfimages -list " + quoted(fs::path(answer["path"].get<std::string>())));
  ASSERT_EQ(status, 0) << images;
  // The header line, the rule, then one line per image: page, number, type,
  // width and height.
  std::istringstream lines(images);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  ASSERT_GE(rows.size(), 3u) << images;
  std::istringstream first(rows[2]);
  std::string page, number, type;
  int width = 0, height = 0;
  first >> page >> number >> type >> width >> height;
  EXPECT_EQ(type, "image") << images;
  EXPECT_EQ(width, 3) << images;
  EXPECT_EQ(height, 2) << images;
}

}  // namespace print_logo_test
}  // namespace corvano::office::testing
