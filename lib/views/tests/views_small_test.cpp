/*
 * Runs small view helpers and JSON views and compares their output with literal values: day lists,
 * number formatting, class facts, horse rows, the sending overview and name lookup. The view tests
 * fill a ShowState, by hand or through the RowsShow fixture, and pass it to the function under
 * test. Where expect_keys is used, only the keys it names are compared, so a size check or
 * whole-object comparison is what catches an added key. The sending tests also depend on the order
 * of the fixture calls, because recorded uploads get rising times.
 */
#include <gtest/gtest.h>

#include "corvano/views/small_views.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::column;
using testing::expect_keys;
using testing::RowsShow;
using testing::value_of;

TEST(ViewsSmall, ShowDays) {
  EXPECT_EQ(show_days("2025-06-27", "2025-07-02"),
            (std::vector<std::string>{"2025-06-27", "2025-06-28", "2025-06-29", "2025-06-30",
                                      "2025-07-01", "2025-07-02"}));
  // Real calendar lengths count: 2024 is a leap year and includes 29 February, while the same span
  // in 2023 goes straight from the 28th to 1 March.
  EXPECT_EQ(show_days("2024-02-28", "2024-03-01"),
            (std::vector<std::string>{"2024-02-28", "2024-02-29", "2024-03-01"}));
  EXPECT_EQ(show_days("2023-02-28", "2023-03-01"),
            (std::vector<std::string>{"2023-02-28", "2023-03-01"}));
  // A time after the date is ignored, whether "T" or a space separates it.
  EXPECT_EQ(show_days("2024-12-31T08:00", "2025-01-01 10:00"),
            (std::vector<std::string>{"2024-12-31", "2025-01-01"}));
  // The span covers 40 days, but the list is cut at 31, so it ends on 2025-01-31 instead of
  // 2025-02-09.
  const std::vector<std::string> long_show = show_days("2025-01-01", "2025-02-09");
  ASSERT_EQ(long_show.size(), 31u);
  EXPECT_EQ(long_show.back(), "2025-01-31");
  EXPECT_TRUE(show_days("2025-06-02", "2025-06-01").empty());
  // Month and day need two digits; a malformed date gives an empty list, just as a reversed or
  // blank range does.
  EXPECT_TRUE(show_days("2025-6-1", "2025-06-01").empty());
  EXPECT_TRUE(show_days("", "").empty());
}

TEST(ViewsSmall, FormatClassNumber) {
  // Seconds become minutes and two-digit seconds: 65.5 is 1 minute and 5.5 seconds, hence
  // "1:05.5". Trailing zeros go, so 120.00 reads "2:00", and minutes are not padded.
  const std::pair<const char*, const char*> cases[] = {
      {"75", "1:15"},     {"65.5", "1:05.5"}, {"59", "0:59"},
      {"120.00", "2:00"}, {"600", "10:00"},   {"70.25", "1:10.25"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(format_class_number(testing::dec(seconds)), text) << seconds;
  }
}

TEST(ViewsSmall, PublishedClassFacts) {
  RowsShow show;
  auto& dressage = show.published(1, "5", "CD");
  dressage.fee = testing::dec("25.00");
  dressage.category_text = "L";
  show.published(2, "6", "CS", 3);
  show.entry(1, 1).hors_concours = true;
  // The status text decides the count: this one is tallied under withdrawn and the next entry's
  // under wrong. Both still belong to the total of 4, as does the waiting entry.
  show.entry(2, 1).fed_status = "abgemeldet";
  show.entry(3, 1).fed_status = "falschnennung";
  show.entry(4, 1).waiting_list = true;
  const show::ShowState state = show.state();
  const nlohmann::json facts = published_class_facts(state, 1);
  // The twelve keys are all named below, so together the two checks pin the whole object. The fee
  // keeps its two decimals as "25.00".
  EXPECT_EQ(facts.size(), 12u);
  expect_keys(facts, R"({"id": 1, "number": "5", "discipline": "CD", "category": "",
      "category_text": "L", "levels": 0, "has_levels": false, "description": "",
      "fee": "25.00", "scoring_text": null, "team_size": null,
      "counts": {"total": 4, "hors_concours": 1, "not_starting": 0, "waiting_list": 1,
                 "organiser_places": 0, "withdrawn": 1, "wrong": 1}})");
  expect_keys(published_class_facts(state, 2), R"({"has_levels": true, "team_size": 3})");
  // An unknown published class yields a JSON null, not a failure.
  EXPECT_TRUE(published_class_facts(state, 9).is_null());
}

TEST(ViewsSmall, HorsesByNameThenId) {
  show::ShowState state;
  // Two horses share a name so that the id has to break the tie: 2 comes before 3, and Zorro is
  // last despite having the lowest id.
  state.horses[3] = show::Horse{3, "Bijou", "", "", "", nullptr};
  state.horses[1] = show::Horse{1, "Zorro", "braun", "Hof", "", nullptr};
  state.horses[2] = show::Horse{2, "Bijou", "", "", "", nullptr};
  const nlohmann::json rows = value_of(build_horse_rows(state));
  EXPECT_EQ(column(rows, "id"), (std::vector<nlohmann::json>{2, 3, 1}));
  EXPECT_EQ(rows[2], nlohmann::json::parse(
                         R"({"id": 1, "name": "Zorro", "signalement": "braun", "owner": "Hof"})"));
}

TEST(ViewsSmall, SendingView) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.published(2, "2", "CS");
  show.entry(1, 1);
  // Classes a and b both belong to published class 1, z to published class 2. The rows come out as
  // a, z, b: the two of 1 June first, then b on 2 June.
  show.add_class("b", 1, "1b").date = "2025-06-02";
  show.add_class("a", 1, "1a").date = "2025-06-01";
  show.add_class("z", 2, "2").date = "2025-06-01";
  show.result("a", 1, {{"zeit_initial_1", "60"}});
  show.change(show::Uploaded{show::Upload{show::Upload::Results{"a"}}});
  show.change(show::Uploaded{show::Upload{show::Upload::StartLists{1}}});
  // This result is recorded after both uploads, so a's results count as changed since sending
  // while its start lists do not.
  show.result("a", 1, {{"zeit_initial_1", "61"}});
  const nlohmann::json view = value_of(build_sending_view(show.state()));
  // The start lists went with the event's update: the event shows as sent then.
  EXPECT_EQ(view.at("event_sent"), nlohmann::json::parse(R"({"millis": 7, "author": "author"})"));
  const nlohmann::json& rows = view.at("rows");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("class").at("id"), "a");
  expect_keys(rows[0], R"({"results_sent": {"millis": 6, "author": "author"},
      "results_changed": true, "lists_here": true,
      "start_lists_sent": {"millis": 7, "author": "author"}, "start_lists_changed": false})");
  // This is z: nothing was sent for published class 2, so both sendings are null.
  expect_keys(rows[1], R"({"lists_here": true, "results_sent": null, "start_lists_sent": null})");
  // This is b: it shares the start list sending of published class 1, but lists_here is true only
  // on a, the earlier row of that published class.
  expect_keys(rows[2], R"({"lists_here": false, "start_lists_sent": {"millis": 7,
      "author": "author"}})");
}

// The event's row shows the latest sending that carried the event's update: its own, or one of
// start lists or of results; a withdrawal or a combined ranking carries none.
TEST(ViewsSmall, EventSentIsTheLatestSendingCarryingTheEventUpdate) {
  using show::Upload;
  const struct {
    const char* name;
    std::vector<Upload> sent;  // recorded at 2, 3, ... in this order, after the show's making
    nlohmann::json event_sent;
  } cases[] = {
      {"nothing sent", {}, nullptr},
      {"the event alone", {Upload{Upload::Event{}}}, 2},
      {"start lists after the event", {Upload{Upload::Event{}}, Upload{Upload::StartLists{1}}}, 3},
      {"the event after start lists", {Upload{Upload::StartLists{1}}, Upload{Upload::Event{}}}, 3},
      {"results alone", {Upload{Upload::Results{"a"}}}, 2},
      {"a withdrawal and a combined ranking",
       {Upload{Upload::StartListsWithdrawn{1}}, Upload{Upload::Combined{"k"}}},
       nullptr},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    // A fresh show for each case makes its first upload land at 2 again.
    RowsShow show;
    for (const Upload& upload : one.sent) show.change(show::Uploaded{upload});
    const nlohmann::json sent = value_of(build_sending_view(show.state())).at("event_sent");
    // The null case is compared by itself; the other branch would expect an object whose millis is
    // null.
    if (one.event_sent.is_null()) {
      EXPECT_EQ(sent, nullptr);
    } else {
      EXPECT_EQ(sent, (nlohmann::json{{"millis", one.event_sent}, {"author", "author"}}));
    }
  }
}

TEST(ViewsSmall, PersonsAndOfficialsByName) {
  show::ShowState state;
  state.persons[1] = show::Person{1, "Anna", "Muster", "Bern", "", "", "", ""};
  // Person 2 exists only among the officials, so the lookup has to go on there after the persons.
  show::Official official;
  official.person = 2;
  official.first_name = "Otto";
  official.last_name = "Richter";
  official.town = "Thun";
  state.officials[2] = official;
  EXPECT_EQ(find_person_and_official(state, 1),
            std::make_pair(std::string("Anna Muster"), std::string("Bern")));
  EXPECT_EQ(find_person_and_official(state, 2).first, "Otto Richter");
  // An id found in neither place shows as "#" and the number, with an empty town.
  EXPECT_EQ(find_person_and_official(state, 3), std::make_pair(std::string("#3"), std::string()));
  show::Assignment judge;
  judge.id = "j";
  judge.person = 2;
  EXPECT_EQ(value_of(judge_view(judge, state)),
            nlohmann::json::parse(R"({"assignment": "j", "letter": "", "name": "Otto Richter"})"));
}

}  // namespace
}  // namespace corvano::views
