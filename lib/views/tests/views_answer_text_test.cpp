// The start-list and ranking answers go out as text written straight from
// their views or line by line (no view held): byte for byte the
// dump of the views' JSON values, the road they took before, on synthetic
// shows of several sizes and on small shows with teams, breaks, rider
// details and texts that are not UTF-8.

#include <gtest/gtest.h>

#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/start_list_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using testing::RowsShow;

std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text of the view `build` makes, or its failure's message, and the same
// by the view's value.
template <class Build>
std::pair<std::string, std::string> both_roads(Build&& build) {
  std::string text;
  std::string value;
  try {
    const auto view = build();
    text = base::json::to_value_text(view);
    value = dump(base::json::to_value(view));
  } catch (const base::Failure& failure) {
    text = value = "failure: " + failure.message();
  }
  return {text, value};
}

// The text `write` gives, or its failure's message.
template <class Write>
std::string text_or_failure(Write&& write) {
  try {
    return write();
  } catch (const base::Failure& failure) {
    return "failure: " + failure.message();
  }
}

void expect_answers_as_their_values(const show::ShowState& state, const std::string& what) {
  for (const auto& [class_id, cls] : state.classes) {
    for (const bool as_built : {false, true}) {
      const auto [text, value] =
          both_roads([&] { return build_start_list_view(state, class_id, as_built); });
      EXPECT_EQ(text, value) << what << ", start list of " << class_id;
      if (as_built) continue;
      // The office's road: the lines made one after the other, not held.
      EXPECT_EQ(text_or_failure([&] { return start_list_view_text(state, class_id); }), value)
          << what << ", start list text of " << class_id;
    }
    const auto [text, value] = both_roads([&] { return build_ranking_view(state, class_id); });
    EXPECT_EQ(text, value) << what << ", ranking of " << class_id;
    // The office's road: each line written as the ranking is walked.
    std::string walked;
    try {
      walked = ranking_view_text(state, class_id);
    } catch (const base::Failure& failure) {
      walked = "failure: " + failure.message();
    }
    EXPECT_EQ(walked, value) << what << ", ranking text of " << class_id;
  }
}

// The synthetic show's scoring tables name their blocks' fields only; with
// their rounds' fields defined its jumping classes can be ranked.
void define_result_fields(show::ShowState& state) {
  for (auto& [id, table] : state.scoring_tables) {
    table.definition =
        R"({"sichtbare_felder":["zeit_initial_1","strafpunkte_initial_1"],)"
        R"("bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
        R"("zeit":["zeit_initial_1"],"strafpunkte":["strafpunkte_initial_1"]}]})";
  }
}

TEST(ViewsAnswerText, SyntheticShowsAnswerTheTextOfTheirValues) {
  const std::vector<show::SyntheticShowSize> sizes = {
      {.entries = 90, .classes = 9, .operations = 2000, .seed = 1},
      {.entries = 210, .classes = 3, .operations = 1500, .seed = 2},
      {.entries = 600, .classes = 30, .operations = 6000, .seed = 3}};
  for (const show::SyntheticShowSize& size : sizes) {
    show::ShowState state = show::rebuild_show_state(show::synthetic_show(size));
    const std::string what = std::to_string(size.operations) + " operations";
    expect_answers_as_their_values(state, what);
    define_result_fields(state);
    expect_answers_as_their_values(state, what + ", ranked");
  }
}

TEST(ViewsAnswerText, TeamsBreaksDetailsAndBrokenTexts) {
  RowsShow show;
  show.published(1, "1", "CS", 2);
  show.team("t1", "Bern \xc3(");
  show.team("t2", "Thun \"Nord\"");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 1).team = id <= 2 ? "t1" : "t2";
  show.entry(3, 1).status = show::EntryStatus::NotStarting;
  show.entry(1, 1).comment = "bring \xe2\x82 papers\t";
  show.entry(2, 1).horses_on_entry = {nlohmann::json{{"pferdename", "Bijou\x01"},
                                                     {"pony_groessenkategorie", " b "},
                                                     {"hat_pony_startbewilligung", true}}};
  show.entry(2, 1).fee_paid = testing::dec("12.50");
  show.entry(5, 1);
  show.person(1005).first_name = "Zo\xc3\xab";
  auto& teams = show.add_class("c", 1);
  teams.teams = {"t1", "t2"};
  teams.start_list.layout.value = show::StartListLayout::StartTimes{{720}, 10, {{730, 750}}, false};
  show.starts("c", {1, 2, 3, 4}, {1, 1, 2, 2});
  auto& plain = show.add_class("d", 1);
  plain.start_numbers_assigned = true;
  show.starts("d", {4, 2});
  // Without numbers and teams the page lists the riders alone in drawn order.
  show.add_class("e", 1);
  show.starts("e", {5, 3, 1});
  expect_answers_as_their_values(show.state(), "small show");
}

// The texts the state derives from each entry's records, and the same texts
// read from the records themselves (entries put in by hand hold none).
TEST(ViewsAnswerText, DerivedEntryTextsAnswerAsTheRecords) {
  RowsShow show;
  show.published(1, "1", "CS", 2);
  show.entry(1, 1).horses_on_entry = {nlohmann::json{{"pferdename", " Alba "},
                                                     {"pony_groessenkategorie", " b "},
                                                     {"hat_pony_startbewilligung", true},
                                                     {"pferd_signalement", "Fuchs"},
                                                     {"pferd_besitzer", "Owner "},
                                                     {"pferd_zuechter", "Breeder"},
                                                     {"vater_name", "Sire"},
                                                     {"mutter_name", "Dam"},
                                                     {"vater_der_mutter_name", "  "}},
                                      nlohmann::json{{"pferdename", "Second"}}};
  show.entry(1, 1).record =
      nlohmann::json{{"fahren_gespann", "Zweisp\xc3\xa4nner"}, {"wagenbreite", 140}};
  show.entry(2, 1).horses_on_entry = {
      nlohmann::json{{"pferdename", ""}, {"hat_pony_startbewilligung", false}, {"vater_name", 7}}};
  show.entry(2, 1).record = nlohmann::json{{"fahren_gespann", -1}, {"wagenbreite", "1,40 m"}};
  show.entry(3, 1).horses_on_entry = {nlohmann::json("not an object")};
  show.entry(3, 1).record = nlohmann::json::array();
  show.entry(4, 1).guest_horse = "Guest";
  show.entry(4, 1).horses_on_entry = {nlohmann::json{{"pferdename", "Record"}}};
  show.add_class("c", 1);
  show.starts("c", {1, 2, 3, 4});
  const show::ShowState derived = show.state();
  show::ShowState by_hand = derived;
  for (auto& [id, entry] : by_hand.entries) {
    EXPECT_TRUE(entry.texts.derived()) << id;
    entry.texts = show::EntryTexts{};
  }
  expect_answers_as_their_values(derived, "derived texts");
  expect_answers_as_their_values(by_hand, "texts of the records");
  EXPECT_EQ(start_list_view_text(derived, "c"), start_list_view_text(by_hand, "c"));
  EXPECT_EQ(text_or_failure([&] { return ranking_view_text(derived, "c"); }),
            text_or_failure([&] { return ranking_view_text(by_hand, "c"); }));
  for (const auto& [id, entry] : derived.entries) {
    EXPECT_EQ(horse_name_text(derived, entry), horse_name_text(by_hand, by_hand.entries.at(id)))
        << id;
    EXPECT_EQ(start_line_details(derived, entry),
              start_line_details(by_hand, by_hand.entries.at(id)))
        << id;
  }
  const StartLineDetails first = start_line_details(derived, derived.entries.at(1));
  EXPECT_EQ(first.find(StartLineDetails::Key::Pony), "B");
  EXPECT_EQ(first.find(StartLineDetails::Key::Width), "140");
  EXPECT_EQ(first.find(StartLineDetails::Key::DamSire), std::nullopt);
  EXPECT_EQ(horse_name_text(derived, derived.entries.at(1)), " Alba ");
  EXPECT_EQ(horse_name_text(derived, derived.entries.at(2)), "");
  EXPECT_EQ(horse_name_text(derived, derived.entries.at(3)), "H3");
}

// A ranked class whose row counts its starts from the records the ranking
// read: an entry listed twice, one that does not start with a result, one
// with a judge's sheet only, one without a result, and one the show no
// longer holds with a result; values written with and without places,
// below one and beyond one word; names beyond ASCII, not UTF-8 and with
// escapes; entries of the published class placed in its other class or
// in none.
TEST(ViewsAnswerText, RankedClassRowAndValues) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.table(3, "A", show::testing_support::kOneRoundTable);
  for (std::uint64_t id = 1; id <= 7; ++id) show.entry(id, 1);
  show.entry(3, 1).status = show::EntryStatus::NotStarting;
  show.entry(8, 1).waiting_list = true;
  show.person(1001).first_name = "Zo\xc3\xab";
  show.person(1002).first_name = "Bijou \xc3(";
  show.person(1006).club = "Thun \"Nord\"\t";
  show.add_class("c", 1).scoring_table = 3;
  show.starts("c", {5, 2, 1, 3, 2, 4, 7, 6});
  // Entry 9 stands in the list of another class of the published class,
  // entry 10 in none.
  show.entry(9, 1);
  show.entry(10, 1);
  show.add_class("c2", 1).scoring_table = 3;
  show.starts("c2", {9, 1});
  const std::tuple<std::uint64_t, const char*, const char*> results[] = {
      {1, "4", "0.05"},
      {2, "0", "65.00"},
      {3, "12.25", "61"},
      {6, "0", "123456789012345678901.5"},
      {7, "0.5", "70.125"}};
  for (const auto& [id, faults, time] : results) {
    show.result("c", id, {{"strafpunkte_initial_1", faults}, {"zeit_initial_1", time}});
  }
  show.sheet("c", 4, "j1", {{"1", "7"}});
  show::ShowState state = show.state();
  expect_answers_as_their_values(state, "ranked class");
  state.entries.erase(7);
  expect_answers_as_their_values(state, "ranked class without entry 7");
}

// A ranking's lines read each rider's records some lines ahead of their
// turn: each line shows what the show holds of its entry, as the one-entry
// readers give it, whether the rider is named on the entry, is a person the
// show no longer holds or rides a guest horse, and whatever puts it out.
TEST(ViewsAnswerText, RankedLinesShowEachEntrysRecords) {
  RowsShow show;
  show.published(1, "1", "CS");
  show.table(3, "A", show::testing_support::kOneRoundTable);
  show.reason(5, "retired");
  show.reason(6, "");
  std::vector<std::uint64_t> ids;
  for (std::uint64_t id = 1; id <= 14; ++id) {
    show.entry(id, 1);
    ids.push_back(id);
  }
  show.entry(2, 1).rider_on_entry = show::RiderOnEntry{" Eva", "Frei ", "Thun", "RC Thun"};
  show.entry(3, 1).guest_horse = "Gast";
  show.entry(4, 1).rider = 999;  // a person the show does not hold
  show.person(1005).club = "Reitverein Oberland und Umgebung";
  show.add_class("c", 1).scoring_table = 3;
  show.starts("c", ids);
  for (const std::uint64_t id : ids) {
    const std::string faults = std::to_string(id % 3 * 4);
    const std::optional<std::uint32_t> out =
        id == 7 ? std::optional<std::uint32_t>(5)
                : (id == 8 ? std::optional<std::uint32_t>(6) : std::nullopt);
    show.result("c", id, {{"strafpunkte_initial_1", faults.c_str()}, {"zeit_initial_1", "61.5"}},
                out);
  }
  const show::ShowState state = show.state();
  expect_answers_as_their_values(state, "ranked lines");
  const RankingView view = build_ranking_view(state, "c");
  ASSERT_EQ(view.lines.size(), ids.size());
  for (const RankingLine& line : view.lines) {
    const show::Entry& entry = state.entries.at(std::stoull(line.id));
    const RiderDisplay rider = rider_display(state, entry);
    EXPECT_EQ(line.rider, rider.name) << line.id;
    EXPECT_EQ(line.club, rider.club) << line.id;
    EXPECT_EQ(line.horse, horse_name(state, entry)) << line.id;
    EXPECT_EQ(line.out, reason_name(state, show::entry_is_done_in_class(state, "c", entry.id)))
        << line.id;
  }
  const auto line_of = [&](std::string_view id) {
    return *std::ranges::find(view.lines, id, &RankingLine::id);
  };
  EXPECT_EQ(line_of("2").rider, "Eva Frei");
  EXPECT_EQ(line_of("3").horse, "Gast");
  EXPECT_EQ(line_of("4").rider, "#999");
  EXPECT_EQ(line_of("5").club, "Reitverein Oberland und Umgebung");
  EXPECT_EQ(line_of("7").out, "retired");
  EXPECT_EQ(line_of("8").out, std::nullopt);
}

// The FNV-1a digest of a text: a big answer held by a few bytes.
std::uint64_t digest_of(std::string_view text) {
  std::uint64_t digest = 0xcbf29ce484222325u;
  for (const char c : text) {
    digest ^= static_cast<unsigned char>(c);
    digest *= 0x100000001b3u;
  }
  return digest;
}

// The ranking of a class of 700 starters, each ranked line written in one
// walk: byte for byte the answer it gave when each line's texts were first
// copied into the line (the digest and the size of that answer), by both
// roads.
TEST(ViewsAnswerText, BigRankingAnswersTheSameBytes) {
  constexpr std::size_t kStarters = 700;
  show::ShowState state = show::rebuild_show_state(show::synthetic_show(
      {.entries = kStarters * 3, .classes = 3, .operations = kStarters * 3 * 3 + 100}));
  define_result_fields(state);
  const std::string walked = ranking_view_text(state, "class-1");
  EXPECT_EQ(walked.size(), 191574u);
  EXPECT_EQ(digest_of(walked), 0x371557b5946812b8u);
  EXPECT_EQ(base::json::to_value_text(build_ranking_view(state, "class-1")), walked);
}

}  // namespace
}  // namespace corvano::views
