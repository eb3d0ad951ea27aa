// Typesetting through the print helper: a start list becomes a PDF, an
// engine error comes back as its diagnostic, images leave the data, and a
// helper that died is started again for the next print.

#include "corvano/typeset/render.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "corvano/base/failure.hpp"
#include "corvano/typeset/base64.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {
namespace render_test {

using nlohmann::json;

// Each call builds the data afresh, so a test may take members out of it without changing what
// another test prints.
json small_start_list() {
  show::ShowState state;
  json data = print_event_head(state, Language::French, "Liste de départ 12", "14.12.2026 21:30");
  // The null time and carried go with the columns switched off below; number is the one column
  // shown, so it has a value.
  json line{{"kind", "starter"},     {"time", nullptr},   {"number", 3},          {"rider", "Anna"},
            {"rider_sub", ""},       {"horse", "Nora"},   {"horse_sub", "braun"}, {"mark", ""},
            {"not_starting", false}, {"carried", nullptr}};
  // The arrays are spelled out because braces around pairs that start with a string become a JSON
  // object, and empty braces would give null instead of an empty list.
  data["classes"] =
      json::array({json{{"number", "12"},
                        {"name", "Prix"},
                        {"details", json::array()},
                        {"columns", {{"time", false}, {"number", true}, {"carried", false}}},
                        {"lines", json::array({line})}}});
  return data;
}

TEST(Render, StartListBecomesAPdf) {
  const RenderedPdf pdf = render_pdf(0, small_start_list());
  EXPECT_TRUE(pdf.bytes.starts_with("%PDF-"));
  EXPECT_EQ(pdf.pages, 1u);
}

TEST(Render, DataTheTemplateCannotUseGivesTheDiagnostic) {
  json data = small_start_list();
  data.erase("labels");
  try {
    render_pdf(0, data);
    // FAIL returns from the test, so the last check below runs only after the Failure was caught.
    FAIL() << "rendered without labels";
  } catch (const base::Failure& failure) {
    EXPECT_TRUE(failure.message().starts_with("common.typ:")) << failure.message();
    EXPECT_NE(failure.message().find("labels"), std::string::npos) << failure.message();
  }
  EXPECT_THROW(render_pdf(13, data), base::Failure);
}

TEST(Render, DeadHelperIsStartedAgain) {
  render_pdf(0, small_start_list());
  const std::optional<int> first = print_helper_process_id();
  // Without an id the test has to stop here, since the next line dereferences it.
  ASSERT_TRUE(first);
  ::kill(*first, SIGKILL);
  // kill only sends the signal and nothing waits for the helper to end, so this print may meet it
  // still dying and must deliver its page all the same.
  const RenderedPdf pdf = render_pdf(0, small_start_list());
  EXPECT_EQ(pdf.pages, 1u);
  const std::optional<int> second = print_helper_process_id();
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
}

TEST(Render, ImagesLeaveTheData) {
  const std::string png = base64_encode("\x89PNG\r\n\x1a\nrest");
  // The line break after the fourth base64 character stands for wrapped data; the decoded bytes
  // must come out without it.
  json data{{"b", {{"logo", "data:image/png;base64," + png.substr(0, 4) + "\n" + png.substr(4)}}},
            {"a", "data:image/svg+xml;base64," + base64_encode("<svg/>")},
            {"c", json::array({"data:image", "DATA:IMAGE/png;base64," + png,
                               "data:image/jpeg;base64," + base64_encode("\xFF\xD8\xFF")})}};
  std::vector<PrintImage> images;
  extract_data_images(data, images);
  // Of five strings only the PNG under b and the JPEG are taken out; the SVG, the bare prefix and
  // the upper-case one stay and use up no number, so the JPEG becomes 1.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(data["b"]["logo"], "/images/0.png");
  EXPECT_EQ(images[0].bytes, "\x89PNG\r\n\x1a\nrest");
  EXPECT_EQ(data["c"][2], "/images/1.jpg");
  EXPECT_TRUE(data["a"].get<std::string>().starts_with("data:image/svg"));
  EXPECT_EQ(data["c"][0], "data:image");
}

}  // namespace render_test
}  // namespace corvano::typeset
