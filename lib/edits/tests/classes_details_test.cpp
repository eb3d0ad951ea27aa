// The class-details form: its settings over keep, clear and set, the logo,
// the trimming of a start list to a lower maximum, the published class's
// category text and levels, and typed durations and times of day.

#include "corvano/edits/classes_details.hpp"

#include <gtest/gtest.h>

#include <string>

#include "classes_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// An argument left out leaves its field empty, and so does a setting not named here, such as the
// factor. The case on whole replacement below relies on that.
DrivingSettings rounds(std::optional<std::uint32_t> rounds,
                       std::optional<std::uint32_t> obstacles = std::nullopt) {
  DrivingSettings settings;
  settings.rounds = rounds;
  settings.obstacles = obstacles;
  return settings;
}

// A PNG data URI padded with base64 digits to `size` bytes.
std::string png_logo(std::size_t size) {
  std::string logo = "data:image/png;base64,iVBORw0KGgo";
  // The size must be at least the 33 characters of the prefix: the subtraction is unsigned and
  // would wrap round for less. For 1,500,000 it appends 1,499,967 digits, so the text has the
  // asked length with its prefix included.
  logo.append(size - logo.size(), 'A');
  return logo;
}

// Class "j" is a jumping class with table 7 on a published class with a team size of 3; "d" is a
// dressage class with programme 6 and no team size given. Neither has starters or results.
ClassesShow details_show() {
  ClassesShow show;
  show.published(1, "1", "CS").team_size = 3;
  show.published(2, "2", "CD");
  show.published(3, "3", "CA");
  show.table(7);
  show.table(8);
  show.programme(5, "TdJ EinRei");
  show.programme(6, "Plain test");
  Class jumping = plain_class("j", "1", 1);
  jumping.scoring_table = 7;
  show.set_class(jumping);
  Class dressage = plain_class("d", "2", 2);
  dressage.programme = 6;
  show.set_class(dressage);
  // The builder reads the state recorded so far, and its changes are then added to the same show
  // in their order. This gives the parent class "3" and phases such as "3_hi" and "3_ge", which
  // the driving and rank-point cases need.
  for (const Change& change : prepare_set_up_class(ClassesShow(show).state(), 3, 0)) {
    show.then(change);
  }
  return show;
}

TEST(ClassesDetails, SettingsOverKeepClearAndSet) {
  ClassesShow show = details_show();
  const ShowState state = show.state();
  using Args = ClassDetailsArgs;
  // An empty failure means the call must succeed. An empty check on a successful case then means
  // that no change may come back, so a case that expects a change needs a check.
  struct Case {
    std::string label;
    std::string class_id;
    Args args;
    std::string failure;
    std::function<void(const Class&)> check;
  };
  // Deduction collapses the nested optional, so this yields one std::optional holding the value,
  // and the field it is given to takes that as a value to set. A field left out keeps the stored
  // value; an empty std::optional in the same place clears it, as the next test shows.
  const auto set = [](auto value) { return std::optional(std::optional(value)); };
  std::vector<Case> cases;
  cases.push_back({"nothing given", "j", Args{}, "", nullptr});
  cases.push_back({"sponsor trimmed", "j", Args{.sponsor = "  Bank "}, "",
                   [](const Class& c) { EXPECT_EQ(c.sponsor, "Bank"); }});
  cases.push_back(
      {"placed 0", "j", Args{.placed_count = set(0u)}, "at least one placed rider", {}});
  cases.push_back({"placed 8", "j", Args{.placed_count = set(8u)}, "",
                   [](const Class& c) { EXPECT_EQ(c.options.placed_count, 8u); }});
  {
    Args lines;
    lines.extra_fields = std::vector<ExtraField>(12, ExtraField{" k ", "v "});
    // This line is blank after trimming and is dropped before the limit is checked, so 13 lines
    // sent become 12 stored.
    lines.extra_fields->push_back(ExtraField{"  ", ""});
    cases.push_back({"13 lines, one blank", "j", lines, "", [](const Class& c) {
                       ASSERT_EQ(c.extra_fields->size(), 12u);
                       EXPECT_EQ(c.extra_fields->front().key, "k");
                       EXPECT_EQ(c.extra_fields->front().value, "v");
                     }});
    // A value without a key still counts as a line, so this is the thirteenth and is refused. The
    // case above holds its own copy of the arguments and keeps the blank line.
    lines.extra_fields->back() = ExtraField{"", "x"};
    cases.push_back({"13 lines", "j", lines, "at most 12 extra lines", {}});
  }
  // The limit applies to the length of the whole data URI text, not of the decoded picture, and is
  // inclusive.
  cases.push_back({"logo of 1,500,000 bytes", "j", Args{.logo = set(png_logo(kMaxLogoBytes))}, "",
                   [](const Class& c) {
                     EXPECT_EQ(c.logo->get_ref<const std::string&>().size(), kMaxLogoBytes);
                   }});
  cases.push_back({"logo of 1,500,001 bytes",
                   "j",
                   Args{.logo = set(png_logo(kMaxLogoBytes + 1))},
                   "the logo is too large (at most 400 px)",
                   {}});
  // Besides a payload that is not an accepted picture, a missing base64 marker, an upper-case
  // prefix, an empty payload and characters outside base64 are refused. The last text has the same
  // payload as accepted logos, so its type outside image/ is what refuses it.
  for (const char* bad : {"data:image/png,iVBORw0KGgo", "DATA:IMAGE/PNG;base64,iVBORw0KGgo",
                          "data:image/svg+xml;base64,PHN2Zz4=",
                          "data:image/octet-stream;base64,R0lGODlh",  // GIF bytes
                          "data:image/png;base64,", "data:image/jpeg;base64,not base64!",
                          "data:text/plain;base64,iVBORw0KGgo"}) {
    cases.push_back(
        {bad, "j", Args{.logo = set(std::string(bad))}, "the logo is not an image", {}});
  }
  // The bytes decide, whatever type the text names: the page's PNG comes as
  // "image/octet-stream".
  for (const char* good : {"data:image/jpeg;base64,/9j/4AAQ", "data:image/png;base64,/9j/4AAQ",
                           "data:image/octet-stream;base64,iVBORw0KGgo=",
                           "data:image/octet-stream;name=logo.png;base64,iVBORw0KGgo"}) {
    // The text is stored exactly as sent, even where the type it names does not match its bytes.
    // The pointer is captured by value because the check runs after this loop has ended.
    cases.push_back({good, "j", Args{.logo = set(std::string(good))}, "",
                     [good](const Class& c) { EXPECT_EQ(c.logo, nlohmann::json(good)); }});
  }
  cases.push_back(
      {"unknown table", "j", Args{.scoring_table = 99}, "unknown scoring table 99", {}});
  cases.push_back({"new table", "j", Args{.scoring_table = 8}, "",
                   [](const Class& c) { EXPECT_EQ(c.scoring_table, 8u); }});
  cases.push_back({"totals on jumping",
                   "j",
                   Args{.totals_per_judge = true},
                   "class 1 is not a dressage class",
                   {}});
  // Sending the value a setting already has is no change, so the rule on the kind of class does
  // not refuse it. The same holds for youth_final below.
  cases.push_back({"totals off on jumping", "j", Args{.totals_per_judge = false}, "", nullptr});
  cases.push_back({"totals on dressage", "d", Args{.totals_per_judge = true}, "",
                   [](const Class& c) { EXPECT_TRUE(c.options.totals_per_judge); }});
  cases.push_back({"3-2 on a single dressage",
                   "d",
                   Args{.team_3_2 = true},
                   "class 2 is not a team dressage class",
                   {}});
  cases.push_back({"count all on team jumping", "j", Args{.team_count_all = true}, "",
                   [](const Class& c) { EXPECT_TRUE(c.options.team_count_all); }});
  cases.push_back({"count all on dressage",
                   "d",
                   Args{.team_count_all = true},
                   "class 2 is not a team jumping class",
                   {}});
  cases.push_back({"youth final without youth test",
                   "d",
                   Args{.youth_final = true},
                   "class 2 has no Tag der Jugend programme",
                   {}});
  cases.push_back({"youth final off", "d", Args{.youth_final = false}, "", nullptr});
  // Minutes and seconds become plain seconds: 1 * 60 + 20 = 80.
  cases.push_back({"max time 1:20", "j", Args{.max_time = set(std::string("1:20"))}, "",
                   [](const Class& c) { EXPECT_EQ(c.options.max_time, Decimal(80)); }});
  cases.push_back({"max time 0",
                   "j",
                   Args{.max_time = set(std::string("0"))},
                   "0 is not a time (75 or 1:15)",
                   {}});
  cases.push_back(
      {"ideal time blank", "j", Args{.ideal_time = set(std::string("  "))}, "", nullptr});
  cases.push_back({"driving on dressage",
                   "d",
                   Args{.driving = rounds(3)},
                   "class 2 is not a driving phase",
                   {}});
  cases.push_back({"three rounds",
                   "3_hi",
                   Args{.driving = rounds(3)},
                   "one or two rounds; 1 to 12 obstacles",
                   {}});
  cases.push_back({"13 obstacles",
                   "3_ge",
                   Args{.driving = rounds(std::nullopt, 13)},
                   "one or two rounds; 1 to 12 obstacles",
                   {}});
  // The settings sent replace the stored driving settings as one value and are not merged field by
  // field: the factor is left out here and is empty afterwards. A caller that wants to keep it
  // must send it back.
  cases.push_back({"driving replaced whole", "3_ge", Args{.driving = rounds(std::nullopt, 8)}, "",
                   [](const Class& c) {
                     EXPECT_EQ(c.options.driving->obstacles, 8u);
                     EXPECT_FALSE(c.options.driving->factor);
                   }});
  // Unlike the totals and youth switches, this one is refused on the wrong kind of class even when
  // it is sent as false.
  cases.push_back(
      {"rank points without phases", "j", Args{.rank_points = false}, "class 1 has no phases", {}});
  cases.push_back({"rank points on a parent", "3", Args{.rank_points = true}, "",
                   [](const Class& c) { EXPECT_TRUE(c.options.rank_points); }});
  cases.push_back({"a late failure fails it all",
                   "j",
                   Args{.sponsor = "X", .max_starters = set(0u)},
                   "at least one starter",
                   {}});
  cases.push_back({"unknown", "nope", Args{}, "unknown class nope", {}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Changes changes;
    const std::string failure =
        failure_of([&] { changes = prepare_set_class_details(state, c.class_id, c.args); });
    EXPECT_EQ(failure, c.failure);
    if (!c.failure.empty()) continue;
    if (!c.check) {
      EXPECT_TRUE(changes.empty());
      continue;
    }
    // However many settings are sent, they must come back in one ClassSet. ASSERT leaves the test
    // at once, which keeps changes[0] from being read on an empty list.
    ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ClassSet"}));
    c.check(set_class_of(changes[0]));
  }
}

TEST(ClassesDetails, ClearsAndRefusalsOfClassesWithResults) {
  ClassesShow show = details_show();
  Class with_values = plain_class("v", "9", 1);
  with_values.scoring_table = 7;
  with_values.options.placed_count = 3;
  with_values.options.max_time = Decimal(80);
  with_values.logo = nlohmann::json("data:image/png;base64,iVBORw0KGgo");
  show.entry(11, 1, 1);
  show.set_class(with_values, {11});
  // This one result is what locks the scoring table in the refusals below; the other settings of
  // the class can still be cleared.
  show.then(ResultEntered{"v", 11, {{"zeit_initial_1", Decimal(60)}}, std::nullopt});
  const ShowState state = show.state();
  ClassDetailsArgs clear;
  clear.placed_count = std::optional<std::uint32_t>();
  clear.max_time = std::optional<std::string>();
  clear.logo = std::optional<std::string>();
  const Changes changes = prepare_class_details(state, "v", clear);
  ASSERT_EQ(changes.size(), 1u);
  const Class& cleared = set_class_of(changes[0]);
  EXPECT_FALSE(cleared.options.placed_count || cleared.options.max_time || cleared.logo);

  // Sending the table the class already has passes in spite of the result, because nothing would
  // change.
  EXPECT_TRUE(prepare_class_details(state, "v", ClassDetailsArgs{.scoring_table = 7}).empty());
  EXPECT_EQ(
      failure_of([&] { prepare_class_details(state, "v", ClassDetailsArgs{.scoring_table = 8}); }),
      "class 9 has results: delete them before changing its scoring table");
  // The table must exist before the results are looked at: the class has results here too, yet the
  // failure names the unknown table.
  EXPECT_EQ(
      failure_of([&] { prepare_class_details(state, "v", ClassDetailsArgs{.scoring_table = 98}); }),
      "unknown scoring table 98");
}

TEST(ClassesDetails, LowerMaximumTrimsByCreation) {
  ClassesShow show = details_show();
  // Creation order differs from start order: entry 21 starts first but was created last, on
  // 2024-01-03, so it is the one to go when two places remain.
  show.entry(21, 1, 1).record = nlohmann::json{{"erstellt_am", "2024-01-03"}};
  show.entry(22, 1, 2).record = nlohmann::json{{"erstellt_am", "2024-01-01"}};
  show.entry(23, 1, 3).record = nlohmann::json{{"erstellt_am", "2024-01-02"}};
  show.set_class(plain_class("m", "4", 1));
  StartsSet starts;
  starts.class_id = "m";
  starts.starts = {Start{21, 1, 7, std::nullopt}, Start{22, 2, 8, std::nullopt},
                   Start{23, 3, 9, std::nullopt}};
  show.then(starts);
  const ShowState state = show.state();
  const auto maximum = [](std::uint32_t m) {
    return ClassDetailsArgs{.max_starters = std::optional(std::optional(m))};
  };

  const Changes two = prepare_class_details(state, "m", maximum(2));
  ASSERT_EQ(kinds_of(two), (std::vector<std::string>{"ClassSet", "StartsSet"}));
  EXPECT_EQ(set_class_of(two[0]).options.max_starters, 2u);
  // The rows read entry/order/number/team. Entries 22 and 23 move up to orders 1 and 2 while
  // keeping their start numbers 8 and 9.
  EXPECT_EQ(rows_of(starts_of(two[1]).starts), (std::vector<std::string>{"22/1/8/-", "23/2/9/-"}));
  EXPECT_EQ(kinds_of(prepare_class_details(state, "m", maximum(3))),
            (std::vector<std::string>{"ClassSet"}));

  // Applying the ClassSet without its StartsSet leaves a class with a maximum of 2 and three
  // starters. Sending 2 again must still trim the list although the setting itself is unchanged.
  ShowState at_two = state;
  apply_changes(at_two, {two[0]});
  EXPECT_EQ(kinds_of(prepare_class_details(at_two, "m", maximum(2))),
            (std::vector<std::string>{"StartsSet"}));
  // A result without values is enough to fix the start list, so the same call is now refused
  // instead of dropping a starter.
  apply_changes(at_two, {ResultEntered{"m", 21, {}, std::nullopt}});
  EXPECT_EQ(failure_of([&] { prepare_class_details(at_two, "m", maximum(2)); }),
            "class 4 has results: its starters stay");
}

TEST(ClassesDetails, PublishedClassCategoryAndLevels) {
  ClassesShow show;
  // The reference points into the vector of published classes, so it is written to before the next
  // call to published(), which may move the elements.
  PublishedClass& levels = show.published(1, "1", "CS");
  levels.levels = 3;
  levels.category = "R1";
  levels.category_text = "R1";
  show.published(2, "2", "CD").levels = 0;
  show.published(3, "3", "CS").levels = 2;
  show.entry(11, 1, 1).stage = 1;
  show.entry(12, 1, 2).stage = 3;
  show.entry(13, 1, 3).stage = 0;
  show.entry(14, 1, 4);
  show.entry(15, 1, 5).stage = 2;
  Class final_class = plain_class("3", "3", 3);
  show.set_class(final_class);
  show.then(ClassFinalised{"3", {}});
  const ShowState state = show.state();

  struct Case {
    std::uint64_t published;
    std::optional<std::string> text;
    std::optional<std::uint32_t> levels;
    std::string failure;
    // From 3 levels to 2, entry 12 at stage 3 is reset. Down to 1 level, the entries with a stage
    // are all reset, 11 at stage 1 and 13 at stage 0 included; entry 14 has no stage and is left
    // out. Raising to 5 resets none.
    std::vector<std::uint64_t> edited;  // entries set to level 0
    std::optional<std::string> new_text;
    std::optional<std::uint32_t> new_levels;
    // True where the call succeeds without a change: blank text or " R1 " on class 1, whose text
    // is already "R1", and 1 level on class 2, which is stored with 0.
    bool unchanged = false;
  } cases[] = {
      {1, "  ", std::nullopt, "", {}, std::nullopt, std::nullopt, true},
      {1, " R1 ", std::nullopt, "", {}, std::nullopt, std::nullopt, true},
      {1, " Young ", 2, "", {12}, "Young", 2},
      {1, std::nullopt, 1, "", {11, 12, 13, 15}, std::nullopt, 1},
      {1, std::nullopt, 5, "", {}, std::nullopt, 5},
      {1, std::nullopt, 10, "at most 9 levels", {}, std::nullopt, std::nullopt},
      {2, std::nullopt, 1, "", {}, std::nullopt, std::nullopt, true},
      {2, std::nullopt, 2, "a dressage class has no levels", {}, std::nullopt, std::nullopt},
      {3,
       std::nullopt,
       4,
       "class 3 is final: reopen it to change the levels",
       {},
       std::nullopt,
       std::nullopt},
      {9, std::nullopt, std::nullopt, "unknown published class 9", {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    Changes changes;
    EXPECT_EQ(failure_of([&] {
                changes = prepare_published_class_edit(state, c.published, c.text, c.levels);
              }),
              c.failure);
    if (!c.failure.empty()) continue;
    if (c.unchanged) {
      EXPECT_TRUE(changes.empty());
      continue;
    }
    // The edit of the published class comes first, followed by one EntryEdited for each reset
    // entry. The size is asserted because the loop below reads changes[i + 1].
    ASSERT_EQ(changes.size(), 1 + c.edited.size());
    const auto& edit = std::get<PublishedClassEdited>(changes[0]);
    EXPECT_EQ(edit.category_text, c.new_text);
    EXPECT_EQ(edit.levels, c.new_levels);
    for (std::size_t i = 0; i < c.edited.size(); ++i) {
      const auto& entry = std::get<EntryEdited>(changes[i + 1]);
      EXPECT_EQ(entry.entry, c.edited[i]);
      EXPECT_EQ(entry.edit.stage, 0);
    }
  }
}

TEST(ClassesDurations, DurationsAndTimesOfDay) {
  struct Case {
    std::string text;
    std::string value;  // empty: the failure
    std::string failure;
  } durations[] = {
      {"75", "75", ""},
      {"1:15", "75", ""},
      {"1:15,5", "75.5", ""},
      {" 0,50 ", "0.5", ""},
      {"1:59.9", "119.9", ""},
      {"90.000", "90", ""},
      {"0", "", "0 is not a time (75 or 1:15)"},
      {"0:00", "", "0:00 is not a time (75 or 1:15)"},
      {"1:60", "", "1:60 is not a time (75 or 1:15)"},
      {":30", "", ":30 is not a time (75 or 1:15)"},
      {"1:", "", "1: is not a time (75 or 1:15)"},
      {"-5", "", "-5 is not a time (75 or 1:15)"},
      {"1:-5", "", "1:-5 is not a time (75 or 1:15)"},
      {"soon", "", "soon is not a time (75 or 1:15)"},
      {" 2,x ", "", "2.x is not a time (75 or 1:15)"},
  };
  // A refused text leaves value empty because the throw comes before the assignment. "1:15,5"
  // gives 60 + 15.5 = 75.5; after a colon the seconds must stay below 60, though a bare 75 is
  // fine. The failure for " 2,x " quotes the text trimmed and with its comma turned into a point.
  for (const Case& c : durations) {
    std::string value;
    EXPECT_EQ(failure_of([&] { value = parse_duration(c.text).to_string(); }), c.failure) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  Case times[] = {
      {"10:12:30", "36750", ""},
      {"10:12", "36720", ""},
      {"0:00", "0", ""},
      {"23:59:59,5", "86399.5", ""},
      {" 7 : 05 ", "25500", ""},
      {"24:00", "", "24:00 is not a time of day (10:12:30)"},
      {"10:60", "", "10:60 is not a time of day (10:12:30)"},
      {"10:12:60", "", "10:12:60 is not a time of day (10:12:30)"},
      {"10", "", "10 is not a time of day (10:12:30)"},
      {"1:2:3:4", "", "1:2:3:4 is not a time of day (10:12:30)"},
      {" 25:00 ", "", " 25:00  is not a time of day (10:12:30)"},
  };
  // The result is seconds since midnight: 10 * 3600 + 12 * 60 + 30 = 36750. Midnight itself is a
  // valid 0, unlike a zero duration, while 24:00 is refused. Two or three parts are needed, and a
  // failure quotes the text as typed, spaces included.
  for (const Case& c : times) {
    std::string value;
    EXPECT_EQ(failure_of([&] { value = parse_time_of_day(c.text).to_string(); }), c.failure)
        << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
}  // namespace corvano::edits
