// The combined results upload: a ranking over several classes sent as one
// class, with competitor and team rows and the members of each team.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_combined_results_test {

using nlohmann::json;
using show::testing_support::dec;
using show::testing_support::failure_of;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// One table with a single field, so a judge's single mark fixes the percentage: the tests below
// expect a mark of 7 to give 70%.
constexpr std::string_view kProgramme = R"({"tabellen": [{"felder": [{"nummer": 1}]}]})";

// Builds a ranking with the fixed name "Cup", which the body must carry as its "bezeichnung". The
// record and the extra fields stay unset, so a test that needs them fills them in on the returned
// value.
show::CombinedRanking ranking(std::string id, std::vector<std::string> classes,
                              show::CombinedMethod method) {
  show::CombinedRanking out;
  out.id = std::move(id);
  out.name = "Cup";
  out.classes = std::move(classes);
  out.method = std::move(method);
  return out;
}

// Jumping class "j" (published 10) and dressage class "d" (published 11),
// ridden by the pairs of riders 1001 to 1003 on horses 2001 to 2003; the
// third pair is eliminated in the jumping and missing from the dressage.
RowsShow two_disciplines() {
  RowsShow show;
  show::PublishedClass& jumping = show.published(10, "1", "CS");
  jumping.discipline_id = 1;
  jumping.category_id = 7;
  show.published(11, "3", "CD").discipline_id = 2;
  show.table(3, "A", kOneRoundTable);
  show.programme(8, "L4", "10", kProgramme);
  show.reason(27, "ausgeschieden");
  show::Class& j = show.add_class("j", 10, "1");
  j.scoring_table = 3;
  // Class "d" gets no date, so the ranking's expected "datum" can come from this one alone.
  j.date = "2024-05-01";
  show.add_class("d", 11, "3").programme = 8;
  show.judge("d", "j1", "C");
  for (std::uint64_t i = 1; i <= 3; ++i) show.entry(i, 10, 1000 + i, 2000 + i);
  // Naming entry 1 again changes the entry made by the loop. Its horse list and its stage fill
  // "pferde", "pferd_name" and "stufe" in the first row, while the second pair, without them,
  // gives an empty list and null.
  show.entry(1, 10).horses_on_entry = {json{{"pferd_id", 2001}, {"pferdename", "Alpha"}}};
  show.entry(1, 10).stage = 1;
  show.result("j", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  show.result("j", 2, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  // No penalties and no time, just the reason 27: the row must carry it as "aufgabegrund_id", with
  // rank 99 and "-" for both classes.
  show.result("j", 3, {}, 27);
  show.starts("j", {1, 2, 3});
  // The numbers are offset to meet the same riders and horses under other entry ids: i = 11 gives
  // rider 1001 and horse 2001, i = 12 gives 1002 and 2002. A ranking over both classes therefore
  // has to join by the pair, not by the entry id.
  for (std::uint64_t i = 11; i <= 12; ++i) show.entry(i, 11, 990 + i, 1990 + i);
  // The marks reverse the jumping order, so rider 1001 has ranks 1 and 2 and rider 1002 has ranks
  // 2 and 1.
  show.sheet("d", 11, "j1", {{"1", "6"}});
  show.sheet("d", 12, "j1", {{"1", "7"}});
  return show;
}

TEST(FedCombinedResults, TwoDisciplines) {
  RowsShow show = two_disciplines();
  // Both complete pairs sum to 3, as 1 + 2 and 2 + 1. The expected order puts rider 1001 first,
  // the winner of "j", which is the class named in Ranks. Of three entries two count as finished
  // and one as placed.
  show.combined(ranking("r", {"j", "d"}, {show::CombinedMethod::Ranks{"j"}}));
  const show::ShowState state = show.state();
  EXPECT_EQ(text_of(fed_build_result_rows(state, "r", kContext)), expected(R"({
    "access_key": "key", "veltra_key": "day", "veltra_version": "v1",
    "pruefungen": [{
      "anzahl_gemeldete_reiter": 3, "anzahl_gestartete_reiter": 3,
      "anzahl_klassierte_reiter": 1, "anzahl_vollendete_reiter": 2,
      "ausschreibung_pruefung_id": 10, "bezeichnung": "Cup",
      "datum": "2024-05-01T00:00:00.000Z", "disziplin_id": 4, "kategorie_id": 462,
      "nummer": "3.1"}],
    "resultate": [
      {"klassiert": true, "pferd_id": 2001, "pferd_name": "Alpha",
       "pferde": [{"pferd_id": 2001, "pferdename": "Alpha"}],
       "pro_disziplin": [{"pruefungs_nummer": "1", "punkte": 1},
                         {"pruefungs_nummer": "3", "punkte": 2}],
       "pruefungs_nummer": "3.1", "punkte_prozent": null, "punkte_total": 3, "rang": 1,
       "reiter_id": 1001, "reiter_name": "Rider 1001 ", "reiter_ort": "",
       "resultat_layout": "1 + 2 = <b>3</b>", "stufe": 1},
      {"klassiert": false, "pferde": [],
       "pro_disziplin": [{"pruefungs_nummer": "1", "punkte": 2},
                         {"pruefungs_nummer": "3", "punkte": 1}],
       "pruefungs_nummer": "3.1", "punkte_prozent": null, "punkte_total": 3, "rang": 2,
       "reiter_id": 1002, "reiter_name": "Rider 1002 ", "reiter_ort": "",
       "resultat_layout": "2 + 1 = <b>3</b>", "stufe": null},
      {"aufgabegrund_id": 27, "klassiert": false, "pferde": [],
       "pro_disziplin": [{"pruefungs_nummer": "1", "punkte": "-"},
                         {"pruefungs_nummer": "3", "punkte": "-"}],
       "pruefungs_nummer": "3.1", "punkte_prozent": null, "punkte_total": 0, "rang": 99,
       "reiter_id": 1003, "reiter_name": "Rider 1003 ", "reiter_ort": "",
       "resultat_layout": "-", "stufe": null}]})"));
}

TEST(FedCombinedResults, RankingRecordAndExtraFields) {
  RowsShow show = two_disciplines();
  show::CombinedRanking cup = ranking("r", {"j", "d"}, {show::CombinedMethod::Ranks{"j"}});
  // Values in the ranking's own record take precedence over those derived from its classes: 4711
  // replaces the published id 10, and the date goes out as written, without the time part that a
  // class date gets.
  cup.record = json{{"datum", "2024-06-01"}, {"ausschreibung_pruefung_id", 4711}};
  cup.extra_fields = {{"Sponsor", "Acme"}};
  show.combined(cup);
  const json body = fed_build_result_rows(show.state(), "r", kContext);
  // A reference into the body, which therefore has to stay a named variable for as long as cls is
  // read.
  const json& cls = body["pruefungen"][0];
  EXPECT_EQ(cls["datum"], "2024-06-01");
  EXPECT_EQ(cls["ausschreibung_pruefung_id"], 4711);
  EXPECT_EQ(text_of(cls["weitere_felder"]), R"([{"key":"Sponsor","value":"Acme"}])");
}

// Two dressage classes by percentages: the mean percentage, the dressage
// sum of the judges' means, and the percentage layout.
TEST(FedCombinedResults, DressageByPercentages) {
  RowsShow show = two_disciplines();
  // With both published classes now in discipline 2, the upload carries 2 as its discipline, where
  // the mixed ranking above expects 4.
  show.published(10, "1", "CD").discipline_id = 2;
  show.add_class("j", 10, "1").programme = 8;
  show.judge("j", "j2", "C");
  // A mark of 6.55 gives 65.5%. With the 60% from "d" the mean is (65.5 + 60) / 2 = 62.75, and the
  // sum of marks is 6.55 + 6 = 12.55. Rider 1002 reaches (80 + 70) / 2 = 75 and 8 + 7 = 15, and so
  // leads.
  show.sheet("j", 1, "j2", {{"1", "6.55"}});
  show.sheet("j", 2, "j2", {{"1", "8"}});
  show.entry(11, 11, 1001, 2001);
  show.entry(12, 11, 1002, 2002);
  show.combined(ranking("p", {"j", "d"}, {show::CombinedMethod::Percentages{}}));
  const json body = fed_build_result_rows(show.state(), "p", kContext);
  const json& cls = body["pruefungen"][0];
  EXPECT_EQ(cls["disziplin_id"], 2);
  EXPECT_FALSE(body["resultate"][0].contains("pro_disziplin"));
  const json& rows = body["resultate"];
  // Stops the test before the rows are read by index, since indexing a const json array past its
  // end is undefined.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["resultat_layout"], "(80 + 70) / 2 = <b>75%</b>");
  EXPECT_EQ(rows[0]["punkte_prozent"], 75);
  EXPECT_EQ(rows[0]["punkte_total"], 15);
  EXPECT_EQ(rows[1]["resultat_layout"], "(65.5 + 60) / 2 = <b>62.75%</b>");
  // Comparing the dumped text also catches a stray binary fraction such as 62.7500000001, so the
  // value has to be the plain decimal.
  EXPECT_EQ(rows[1]["punkte_prozent"].dump(), "62.75");
  EXPECT_EQ(rows[1]["punkte_total"].dump(), "12.55");
  // The third pair has no sheet in either class. Its row is kept, with dashes in place of the
  // percentages and a null mean rather than 0.
  EXPECT_EQ(rows[2]["resultat_layout"], "( -  +  - ) / 2 = <b> - </b>");
  EXPECT_TRUE(rows[2]["punkte_prozent"].is_null());
}

TEST(FedCombinedResults, Failures) {
  RowsShow show = two_disciplines();
  // An empty class list and a list that opens with the unknown class "x" must fail with the same
  // text, even though "gone" also names the existing class "j".
  show.combined(ranking("none", {}, {show::CombinedMethod::Ranks{""}}));
  show.combined(ranking("gone", {"x", "j"}, {show::CombinedMethod::Ranks{"j"}}));
  show.combined(ranking("r", {"j", "d"}, {show::CombinedMethod::Ranks{"j"}}));
  const show::ShowState state = show.state();
  // A copy without published class 10, to which "j" belongs. The ranking and its classes are still
  // there, so the failure comes from the missing published class and not from an earlier check.
  show::ShowState unpublished = state;
  unpublished.published_classes.erase(10);
  const std::tuple<const show::ShowState*, const char*, const char*> cases[] = {
      {&state, "nope", "unknown ranking nope"},
      {&state, "none", "the ranking has no class"},
      {&state, "gone", "the ranking has no class"},
      {&unpublished, "r", "unknown published class"},
  };
  for (const auto& [at, id, text] : cases) {
    EXPECT_EQ(failure_of([&] { fed_build_result_rows(*at, id, kContext); }), text);
  }
}

}  // namespace uploads_combined_results_test
}  // namespace corvano::fedapi
