// Label sheet formats and the label-sheet commands on a real settings file.

#include <cmath>
#include <limits>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/show/label_sheets.hpp"

namespace corvano::office::testing {
namespace {

// Turns the outcome of the check into text so that a test can compare it: the message of the
// `base::Failure` thrown, or "" when the sheet is accepted. Another type of exception is not
// caught here and fails the test.
std::string check_text(const show::Sheet& sheet) {
  try {
    show::check_label_sheet(sheet);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

TEST(LabelSheets, BuiltInFormats) {
  auto sheets = show::builtin_label_sheets();
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "Zweckform 3475 \u00b7 70\u00d736");
  EXPECT_EQ(sheets[1].name, "Zweckform 3484 \u00b7 105\u00d737");
  EXPECT_EQ(sheets[1].cols, 2u);
  EXPECT_EQ(sheets[1].top_mm, 0.5);
  // The built-in formats have to pass the rules set for a user's own sheets. Two columns of 105 mm
  // fill the 210 mm of the page exactly, so the width limit must include its bound.
  for (const auto& sheet : sheets) EXPECT_EQ(check_text(sheet), "");
  EXPECT_EQ(show::builtin_label_sheet("3484").id, "3484");
  // An empty or unknown id is no error: both fall back to 3475.
  EXPECT_EQ(show::builtin_label_sheet("").id, "3475");
  EXPECT_EQ(show::builtin_label_sheet("9999").id, "3475");
}

TEST(LabelSheets, CheckRulesInOrder) {
  using Change = void (*)(show::Sheet&);
  // One change to a valid sheet and the message it must lead to, "" standing for accepted.
  struct Case {
    Change change;
    std::string error;
  } cases[] = {
      {[](show::Sheet& s) { s.name = " \t "; }, "a sheet needs a name"},
      {[](show::Sheet& s) {
         // Breaks two rules at once: the message about the counts shows that they are checked
         // before the sizes.
         s.cols = 21;
         s.width_mm = -1;
       },
       "1 to 20 labels across, 1 to 30 down"},
      {[](show::Sheet& s) { s.rows = 0; }, "1 to 20 labels across, 1 to 30 down"},
      {[](show::Sheet& s) { s.gap_x_mm = -0.1; },
       "sizes in millimetres, labels at least 10 × 5 mm"},
      {[](show::Sheet& s) { s.gap_x_mm = -0.0; }, ""},
      {[](show::Sheet& s) { s.padding_mm = std::numeric_limits<double>::infinity(); },
       "sizes in millimetres, labels at least 10 × 5 mm"},
      {[](show::Sheet& s) {
         // With a single column the row stays far below the page width, so only the minimum label
         // width of 10 mm can fail.
         s.cols = 1;
         s.width_mm = 9.9;
       },
       "sizes in millimetres, labels at least 10 × 5 mm"},
      {[](show::Sheet& s) {
         // One column makes the label width the width of the whole row. 210.5 still passes and
         // 210.6 below does not, so the page limit leaves half a millimetre of tolerance; the
         // message rounds 210.6 to 211.
         s.cols = 1;
         s.width_mm = 210.5;
       },
       ""},
      {[](show::Sheet& s) {
         s.cols = 1;
         s.width_mm = 210.6;
       },
       "the labels take 211 × 293 mm: more than an A4 page (210 × 297)"},
      {[](show::Sheet& s) { s.gap_y_mm = 1; },
       "the labels take 210 × 300 mm: more than an A4 page (210 × 297)"},
      {[](show::Sheet& s) { s.font_pt = 30; }, ""},
      {[](show::Sheet& s) { s.font_pt = 30.5; }, "text of 5 to 30 points"},
      {[](show::Sheet& s) { s.font_pt = 4.9; }, "text of 5 to 30 points"},
      {[](show::Sheet& s) { s.align = "Left"; }, "aligned left, center or right"},
      {[](show::Sheet& s) { s.align = "center"; }, ""},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that no change carries over into the next.
    show::Sheet sheet = show::builtin_label_sheet("3475");
    c.change(sheet);
    EXPECT_EQ(check_text(sheet), c.error);
  }
}

// A valid sheet as a client sends it, without the fields that may be left out: id, left margin,
// gaps and alignment. It takes 2 × 80 = 160 mm across and 10 + 5 × 40 = 210 mm down.
json new_sheet(std::string name) {
  return {{"name", std::move(name)}, {"cols", 2},    {"rows", 5},       {"width_mm", 80},
          {"height_mm", 40},         {"top_mm", 10}, {"padding_mm", 3}, {"font_pt", 10}};
}

TEST_F(OfficeTest, LabelSheetCommands) {
  json list = ok("label_sheets");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["sheet"]["id"], "3475");
  EXPECT_EQ(list[1]["sheet"]["id"], "3484");
  EXPECT_EQ(list[0]["builtin"], true);

  // The name is stored trimmed, and the new id is "own-" followed by the clock's milliseconds.
  json stored = ok("save_label_sheet", {{"sheet", new_sheet("  Mine  ")}});
  EXPECT_EQ(stored["id"], "own-1700000000000");
  EXPECT_EQ(stored["name"], "Mine");
  EXPECT_EQ(stored["align"], "left");
  EXPECT_EQ(stored["left_mm"], 0.0);
  // A second new sheet in the same millisecond gets an id of its own.
  EXPECT_EQ(ok("save_label_sheet", {{"sheet", new_sheet("Other")}})["id"], "own-1700000000001");
  // A copy of a built-in sheet is saved under a new id.
  now_ += 5;
  json copy = ok("label_sheets")[0]["sheet"];
  copy["font_pt"] = 11;
  EXPECT_EQ(ok("save_label_sheet", {{"sheet", copy}})["id"], "own-1700000000005");
  // Saving under an id of its own replaces the sheet and puts it last.
  stored["name"] = "Mine again";
  ok("save_label_sheet", {{"sheet", stored}});
  list = ok("label_sheets");
  // Two built-in sheets and three of the user's: the second save of "Mine" added none.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1]["sheet"]["font_pt"], 9.5);  // the built-in stays
  EXPECT_EQ(list[4]["sheet"]["name"], "Mine again");
  EXPECT_EQ(list[4]["builtin"], false);

  // Taken before the refused saves: the comparison after them shows that none of them changed the
  // settings file.
  const std::string before = read_file(library() / "settings.json");
  EXPECT_EQ(error("save_label_sheet", {{"sheet", new_sheet(" ")}}), "a sheet needs a name");
  json wide = new_sheet("Wide");
  wide["cols"] = 21;
  EXPECT_EQ(error("save_label_sheet", {{"sheet", wide}}), "1 to 20 labels across, 1 to 30 down");
  // A missing sheet argument is read as null, hence the wording of the error.
  EXPECT_EQ(error("save_label_sheet", json::object()),
            "not a sheet: invalid type: null, expected struct Sheet");
  json unnamed = new_sheet("x");
  // Unlike the fields `new_sheet` leaves out, the text size has no default.
  unnamed.erase("font_pt");
  EXPECT_EQ(error("save_label_sheet", {{"sheet", unnamed}}),
            "not a sheet: missing field `font_pt`");
  EXPECT_EQ(read_file(library() / "settings.json"), before);

  EXPECT_EQ(ok("remove_label_sheet", {{"id", "own-1700000000001"}}), nullptr);
  // Removing an id that is not there succeeds and removes nothing, so four of the five sheets
  // remain.
  EXPECT_EQ(ok("remove_label_sheet", {{"id", "none"}}), nullptr);
  EXPECT_EQ(ok("label_sheets").size(), 4u);
  EXPECT_EQ(error("remove_label_sheet", {{"id", 3}}), "missing argument id");
}

TEST_F(OfficeTest, SheetDefaultsReadFromTheFile) {
  // Written straight to the file, so the sheet has not passed through the save command, which
  // would have given it an id.
  write_file(library() / "settings.json",
             R"({"label_sheets":[{"name":"n","cols":1,"rows":1,"width_mm":10,"height_mm":5,)"
             R"("top_mm":0,"padding_mm":1,"font_pt":8}]})");
  // The stored sheets follow the two built-in ones, so the first is at index 2.
  json sheet = ok("label_sheets")[2]["sheet"];
  EXPECT_EQ(sheet, json({{"id", ""},
                         {"name", "n"},
                         {"cols", 1},
                         {"rows", 1},
                         {"width_mm", 10.0},
                         {"height_mm", 5.0},
                         {"top_mm", 0.0},
                         {"left_mm", 0.0},
                         {"gap_x_mm", 0.0},
                         {"gap_y_mm", 0.0},
                         {"padding_mm", 1.0},
                         {"font_pt", 8.0},
                         {"align", "left"}}));
}

}  // namespace
}  // namespace corvano::office::testing
