// The overall, combined and officials view commands through `Office::call`
// on a show file: their answers, the numbers a combined ranking would get,
// their argument errors, and that answering leaves the file as it was.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/show/store.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace ranking_views_commands_test {
namespace {

using nlohmann::json;
using show::testing_support::dec;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// An eventing class "E" of cross "Ex" and jumping "Ej"; jumping classes "c3"
// (number 3), "c5" (5), "c12" (12) and "c12a" (12a) with a ranking "k" over
// c3 and c5; a judge in c3 and an official at the event.
RowsShow ranking_show() {
  RowsShow show;
  show.published(70, "4", "CC");
  show.table(3, "A", kOneRoundTable);
  show.add_class("E", 70, "4");
  auto& cross = show.add_phase("E", "Ex", show::PhaseKind::Cross);
  cross.options.ideal_time = dec("300");
  show.add_phase("E", "Ej", show::PhaseKind::Jumping).scoring_table = 3;
  const std::pair<const char*, const char*> classes[] = {
      {"c3", "3"}, {"c5", "5"}, {"c12", "12"}, {"c12a", "12a"}};
  std::uint64_t published = 10;
  for (const auto& [id, number] : classes) {
    show.published(published, number, "CS");
    show.add_class(id, published++, number).scoring_table = 3;
  }
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show.entry(id, 70);
    show.entry(10 + id, 10, 1000 + id, 2000 + id);
    show.entry(20 + id, 11, 1000 + id, 2000 + id);
    const char* faults = id == 1 ? "0" : "4";
    const std::pair<const char*, std::uint64_t> results[] = {
        {"Ex", id}, {"Ej", id}, {"c3", 10 + id}, {"c5", 20 + id}};
    for (const auto& [class_id, entry] : results) {
      show.result(class_id, entry, {{"strafpunkte_initial_1", faults}, {"zeit_initial_1", "300"}});
    }
  }
  show::CombinedRanking final_ranking;
  final_ranking.id = "k";
  final_ranking.name = "Final";
  final_ranking.classes = {"c3", "c5"};
  show.combined(final_ranking);
  show::Person& judge = show.person(501);
  judge.first_name = "Anna";
  judge.last_name = "Mueller";
  judge.town = "Bern";
  show::Assignment in_class;
  in_class.id = "1";
  in_class.class_id = "c3";
  in_class.person = 501;
  in_class.role = "P";
  show.change(show::AssignmentSet{in_class});
  show::Assignment at_event;
  at_event.id = "2";
  at_event.person = 501;
  at_event.role = "TD";
  show.change(show::AssignmentSet{at_event});
  show.change(
      show::RolesDelivered{{{7, "TD", false, "Technischer Delegierter", "Délégué technique", ""}}});
  return show;
}

class RankingViewsCommands : public testing::OfficeTest {
 protected:
  RankingViewsCommands() {
    show::ShowStore store = show::store_open(file());
    show::store_record(store, ranking_show().operations());
  }

  std::filesystem::path file() const { return library() / "s.show"; }

  std::string dump() {
    const auto [output, status] = testing::shell("sqlite3 " + testing::quoted(file()) + " .dump");
    EXPECT_EQ(status, 0);
    return output;
  }

  json number(json args) {
    args["show"] = "s";
    return ok("combined_number", args);
  }
};

TEST_F(RankingViewsCommands, AnswersTheViewsAndLeavesTheFile) {
  const std::string before = dump();
  const std::string bytes = testing::read_file(file());

  const json overall = ok("overall", {{"class", "E"}, {"show", "s"}});
  EXPECT_EQ(overall.at("phases").size(), 2u);
  EXPECT_EQ(overall.at("lines").at(0).at("entry"), 1);
  // The cross's time in minutes and seconds, the jumping's in seconds with
  // two decimals, as each phase's ranking writes them.
  EXPECT_EQ(overall.at("lines").at(0).at("cells").at(0).at("text"), "5:00");
  EXPECT_EQ(overall.at("lines").at(0).at("cells").at(1).at("text"), "300.00");

  const json combined = ok("combined", {{"id", "k"}, {"show", "s"}});
  EXPECT_EQ(combined.at("ranking").at("number"), "5.1");
  EXPECT_EQ(combined.at("lines").at(0).at("total"), "0");
  EXPECT_EQ(combined.at("sent"), nullptr);

  const json officials = ok("officials", {{"show", "s"}});
  EXPECT_EQ(officials.at("days").at(0).at("rows").at(0).at("cells").at("c3").at("role"), "P");
  EXPECT_EQ(officials.at("roles").back().at("code"), "co-style");

  const json event = ok("event_officials", {{"show", "s"}});
  EXPECT_EQ(event.at("rows").at(0).at("role_name"), "Délégué technique");
  EXPECT_EQ(event.at("roles"), json::parse(R"([[7, "Délégué technique"]])"));

  const json found = ok("find_officials", {{"query", "MUELLER bern"}, {"show", "s"}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.at(0), json::parse(R"({"person": 501, "name": "Anna Mueller",
      "town": "Bern", "titles": []})"));

  EXPECT_EQ(dump(), before);
  EXPECT_EQ(testing::read_file(file()), bytes);
}

// Cross results typed before the ideal time: the cross cannot be ranked, so
// the overall standings leave it out. They are shown, with the cross's
// reason, but neither printed nor finalised until the ideal time is set.
TEST_F(RankingViewsCommands, AnOverallWithoutItsCrossIsNotPrintedOrFinalised) {
  RowsShow show = ranking_show();
  show.add_phase("E", "Ex", show::PhaseKind::Cross).options.ideal_time.reset();
  {
    show::ShowStore store = show::store_open(library() / "t.show");
    show::store_record(store, show.operations());
  }
  const json overall = ok("overall", {{"class", "E"}, {"show", "t"}});
  EXPECT_EQ(overall.at("lines").size(), 2u);
  EXPECT_EQ(overall.at("lines").at(0).at("rank"), 1);
  const std::string cross_error =
      "temps id\xC3\xA9"
      "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
      "(Details\xE2\x80\xA6)";
  EXPECT_EQ(overall.at("phases").at(0).at("error"), cross_error);

  const std::string refused =
      "the overall result is not printed, sent or finalised while class Ex cross does not "
      "count: " +
      cross_error;
  EXPECT_EQ(error("print", {{"what", "ranking"}, {"class", "E"}, {"show", "t"}}), refused);
  EXPECT_EQ(error("finalise", {{"class", "E"}, {"show", "t"}}), refused);
  // A phase closes as it is.
  ok("finalise", {{"class", "Ej"}, {"show", "t"}});

  ok("set_class_details", {{"class", "Ex"}, {"ideal_time", "300"}, {"show", "t"}});
  ok("finalise", {{"class", "E"}, {"show", "t"}});
  EXPECT_EQ(ok("overall", {{"class", "E"}, {"show", "t"}}).at("class").at("status"), "final");
}

// The same cross: its results, and those of its eventing class, are refused
// before anything is sent or printed, the cross's refusal naming the class
// and its phase; `send_check` refuses them in the send's own words, so that
// the page refuses before it asks whether to send a class that is not final.
TEST_F(RankingViewsCommands, ResultsOfAnUnrankedCrossAreRefusedNamingItsClassAndPhase) {
  RowsShow show = ranking_show();
  show.add_phase("E", "Ex", show::PhaseKind::Cross).options.ideal_time.reset();
  {
    show::ShowStore store = show::store_open(library() / "t.show");
    show::store_record(store, show.operations());
  }
  const std::string cross_error =
      "temps id\xC3\xA9"
      "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
      "(Details\xE2\x80\xA6)";
  const std::string cross_refused =
      "the results of class Ex cross are not printed, sent or finalised while it cannot be "
      "ranked: " +
      cross_error;
  const std::string overall_refused =
      "the overall result is not printed, sent or finalised while class Ex cross does not "
      "count: " +
      cross_error;
  const auto send = [](const char* class_id) {
    return json{{"class", class_id}, {"language", "de"}, {"show", "t"}, {"what", "results"}};
  };
  EXPECT_EQ(error("send_check", send("Ex")), cross_refused);
  ok("set_connection", {{"access_key", "k-1"}, {"show", "t"}});
  EXPECT_EQ(error("send", send("Ex")), cross_refused);
  EXPECT_EQ(error("send_check", send("E")), overall_refused);
  EXPECT_EQ(error("send", send("E")), overall_refused);
  // A print of several classes names the one that cannot be ranked.
  EXPECT_EQ(error("print", {{"what", "ranking"}, {"classes", {"Ej", "Ex"}}, {"show", "t"}}),
            cross_refused);
  // What ranks may go; only results are checked.
  EXPECT_EQ(ok("send_check", send("Ej")), json());
  EXPECT_EQ(ok("send_check", {{"show", "t"}, {"what", "event"}}), json());
  ok("set_class_details", {{"class", "Ex"}, {"ideal_time", "300"}, {"show", "t"}});
  EXPECT_EQ(ok("send_check", send("Ex")), json());
  EXPECT_EQ(ok("send_check", send("E")), json());
}

// A jumping class of a jumping and a cross phase, whose cross holds results
// it cannot rank without its ideal time: a combined ranking over the class
// is refused on every road, as its overall is, instead of adding the class
// up as if the cross did not exist.
TEST_F(RankingViewsCommands, ACombinedRankingOverAnOverallThatDoesNotCountIsRefused) {
  RowsShow show = ranking_show();
  show.published(80, "8", "CS");
  show.add_class("P", 80, "8").scoring_table = 3;
  show.add_phase("P", "P1", show::PhaseKind::Jumping).scoring_table = 3;
  show.add_phase("P", "P2", show::PhaseKind::Cross);
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show.entry(30 + id, 80, 1000 + id, 2000 + id);
    for (const char* phase : {"P1", "P2"}) {
      show.result(phase, 30 + id,
                  {{"strafpunkte_initial_1", id == 1 ? "0" : "4"}, {"zeit_initial_1", "70"}});
    }
  }
  {
    show::ShowStore store = show::store_open(library() / "t.show");
    show::store_record(store, show.operations());
  }
  const std::string combined_id = ok("set_combined", {{"show", "t"},
                                                      {"name", "Cup"},
                                                      {"method", "ranks"},
                                                      {"tie_break", "c3"},
                                                      {"classes", {"P", "c3"}}})
                                      .at("id");
  const std::string overall_refused = error("finalise", {{"class", "P"}, {"show", "t"}});
  ASSERT_TRUE(overall_refused.starts_with("the overall result is not printed, sent or finalised "
                                          "while class P2 cross does not count"))
      << overall_refused;
  const std::string refused = "class 8: " + overall_refused;
  const json sent{{"id", combined_id}, {"language", "de"}, {"show", "t"}, {"what", "combined"}};
  EXPECT_EQ(error("combined", {{"id", combined_id}, {"show", "t"}}), refused);
  EXPECT_EQ(error("print", {{"what", "combined"}, {"id", combined_id}, {"show", "t"}}), refused);
  EXPECT_EQ(error("send_check", sent), refused);
  ok("set_connection", {{"access_key", "k-1"}, {"show", "t"}});
  EXPECT_EQ(error("send", sent), refused);

  ok("set_class_details", {{"class", "P2"}, {"ideal_time", "300"}, {"show", "t"}});
  EXPECT_EQ(ok("send_check", sent), json());
  EXPECT_EQ(ok("combined", {{"id", combined_id}, {"show", "t"}}).at("lines").size(), 2u);
}

// A cross ridden without its ideal time is not declared final: its results
// cannot be ranked, and once final the ideal time that mends them would be
// refused too ("class Ex is final; reopen it first"). The finalisation is
// refused in the words of the print and the send, naming the class and its
// phase; nothing is stored, so the ideal time can still be set, and then the
// cross closes. A class that cannot be ranked but holds no results closes as
// it is.
TEST_F(RankingViewsCommands, AnUnrankedCrossIsNotFinalisedNamingItsClassAndPhase) {
  RowsShow show = ranking_show();
  show.add_phase("E", "Ex", show::PhaseKind::Cross).options.ideal_time.reset();
  // A second cross, without an ideal time and without results.
  show.add_phase("E", "Ey", show::PhaseKind::Cross);
  {
    show::ShowStore store = show::store_open(library() / "t.show");
    show::store_record(store, show.operations());
  }
  const std::string cross_refused =
      "the results of class Ex cross are not printed, sent or finalised while it cannot be "
      "ranked: temps id\xC3\xA9"
      "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
      "(Details\xE2\x80\xA6)";
  const json cross = {{"class", "Ex"}, {"show", "t"}};
  const std::string printed = error("print", {{"what", "ranking"}, {"class", "Ex"}, {"show", "t"}});
  EXPECT_EQ(printed, cross_refused);
  EXPECT_EQ(error("finalise", cross), printed);
  EXPECT_EQ(ok("class_details", cross).at("ideal_time"), nullptr);
  EXPECT_NE(ok("results", cross).at("class").at("status"), "final");

  ok("finalise", {{"class", "Ey"}, {"show", "t"}});
  ok("set_class_details", {{"class", "Ex"}, {"ideal_time", "300"}, {"show", "t"}});
  ok("finalise", cross);
  EXPECT_EQ(ok("results", cross).at("class").at("status"), "final");
  EXPECT_EQ(error("set_class_details", {{"class", "Ex"}, {"ideal_time", "320"}, {"show", "t"}}),
            "class Ex is final; reopen it first");
}

TEST_F(RankingViewsCommands, LanguageAndQueryDefaults) {
  for (const json& language : {json(), json(5), json("DE"), json("it")}) {
    json args = {{"show", "s"}};
    if (!language.is_null()) args["language"] = language;
    EXPECT_EQ(ok("event_officials", args).at("rows").at(0).at("role_name"), "Délégué technique")
        << language;
  }
  EXPECT_EQ(
      ok("event_officials", {{"language", "de"}, {"show", "s"}}).at("rows").at(0).at("role_name"),
      "Technischer Delegierter");
  // Without a query every person of the show is a candidate.
  EXPECT_EQ(ok("find_officials", {{"show", "s"}}).size(), 3u);
  EXPECT_EQ(ok("find_officials", {{"query", 3}, {"show", "s"}}).size(), 3u);
}

TEST_F(RankingViewsCommands, CombinedNumbers) {
  struct Case {
    json args;
    const char* number;
  };
  const Case cases[] = {
      // The ranking's own classes keep its number; for "k" in another order
      // the number is worked out afresh and comes out the same, while
      // without the id 5.1 is taken by "k".
      {{{"id", "k"}, {"classes", {"c3", "c5"}}}, "5.1"},
      {{{"id", "k"}, {"classes", {"c5", "c3"}}}, "5.1"},
      {{{"classes", {"c3", "c5"}}}, "5.2"},
      {{{"id", 4}, {"classes", {"c3", "c5"}}}, "5.2"},
      {{{"classes", {"c12", "c12a"}}}, "12a.1"},
      {{{"classes", {"c12a", 7, "c3"}}}, "12a.1"},
      {{{"classes", {"x", "y"}}}, ".1"},
      {{{"classes", json::array()}}, ".1"},
  };
  for (const Case& c : cases) EXPECT_EQ(number(c.args), c.number) << c.args.dump();
}

TEST_F(RankingViewsCommands, ArgumentErrors) {
  struct Case {
    const char* command;
    json args;
    const char* error;
  };
  const Case cases[] = {
      {"overall", json::object(), "missing argument class"},
      {"overall", {{"class", "E"}}, "missing argument show"},
      {"overall", {{"class", "zz"}, {"show", "s"}}, "unknown class zz"},
      {"overall", {{"class", "c3"}, {"show", "s"}}, "class 3 has no phases"},
      {"combined", {{"show", "s"}}, "missing argument id"},
      {"combined", {{"id", 5}, {"show", "s"}}, "missing argument id"},
      {"combined", {{"id", "k"}}, "missing argument show"},
      {"combined", {{"id", "zz"}, {"show", "s"}}, "unknown ranking zz"},
      {"combined_number", {{"show", "s"}}, "missing argument classes"},
      {"combined_number", {{"classes", "c3"}, {"show", "s"}}, "missing argument classes"},
      {"combined_number", {{"classes", json::array()}}, "missing argument show"},
      {"officials", json::object(), "missing argument show"},
      {"event_officials", {{"language", "de"}}, "missing argument show"},
      {"find_officials", {{"show", 1}}, "missing argument show"},
      {"officials", {{"show", "../s"}}, "not a show: ../s"},
      {"officials", {{"show", "other"}}, "no show other in the library"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error(c.command, c.args), c.error) << c.command << " " << c.args.dump();
  }
}

// The practice show's officials: at most twenty candidates, those with
// titles first.
class RankingViewsPractice : public testing::PracticeShowTest {};

TEST_F(RankingViewsPractice, OfficialsOfThePracticeShow) {
  const json officials = ok("officials", {{"show", show_}});
  EXPECT_EQ(officials.at("roles").back().at("code"), "co-style");
  const json found = ok("find_officials", {{"show", show_}});
  ASSERT_EQ(found.size(), 20u);
  EXPECT_FALSE(found.at(0).at("titles").empty());
  for (std::size_t i = 1; i < found.size(); ++i) {
    const bool titled = !found.at(i).at("titles").empty();
    const bool titled_before = !found.at(i - 1).at("titles").empty();
    EXPECT_TRUE(titled_before || !titled) << i;
    if (titled == titled_before) {
      EXPECT_LE(found.at(i - 1).at("name").get<std::string>(),
                found.at(i).at("name").get<std::string>());
    }
  }
}

}  // namespace
}  // namespace ranking_views_commands_test
}  // namespace corvano::office
