// Every upload body over a realistic show: each class, published class and
// combined ranking gives its body or a failure with a text, never anything
// else, and the bodies that are built carry the credentials.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_every_body_test {

using nlohmann::json;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// Builds one body: true when it was built, false for a failure with a text.
template <typename Build>
bool built(Build&& build, const std::string& what) {
  try {
    const json body = build();
    EXPECT_EQ(body.at("access_key"), "key") << what;
    EXPECT_EQ(body.at("veltra_key"), "day") << what;
    return true;
  } catch (const base::Failure& failure) {
    EXPECT_FALSE(failure.message().empty()) << what;
    return false;
  }
}

using show::PhaseKind;
using show::testing_support::dec;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// A jumping class "j", a dressage class "d", a driving class "D" of a
// marathon and a cones phase, and a combined ranking over "j" and "d".
RowsShow small_show() {
  RowsShow show;
  show.published(10, "1", "CS");
  show.published(11, "2", "CD");
  show.published(12, "3", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  show.table(3, "A", kOneRoundTable);
  show.programme(8, "L4", "10", R"({"tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.add_class("j", 10, "1").scoring_table = 3;
  show.add_class("d", 11, "2").programme = 8;
  show.judge("d", "j1", "C");
  show.add_class("D", 12, "3");
  show::DrivingSettings marathon;
  marathon.a_allowed = dec("1200");
  marathon.b_allowed = dec("1800");
  marathon.obstacles = 1;
  show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving = marathon;
  show::DrivingSettings cones;
  cones.allowed = {{"1:FB", dec("200")}};
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cones;
  constexpr const char* kJumping[] = {"61", "62"};
  constexpr const char* kMarathon[] = {"39791", "39792"};
  constexpr const char* kCones[] = {"191", "192"};
  for (std::uint64_t i = 1; i <= 2; ++i) {
    show.entry(i, 10, 1000 + i, 2000 + i);
    show.result("j", i, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", kJumping[i - 1]}});
    show.entry(10 + i, 11, 1000 + i, 2000 + i);
    show.sheet("d", 10 + i, "j1", {{"1", "7"}});
    show.person(1020 + i, "FB");
    show.entry(20 + i, 12, 1020 + i, 2020 + i);
    show.result("Dm", 20 + i,
                {{"a_start", "36000"},
                 {"a_finish", "37200"},
                 {"b_start", "38000"},
                 {"b_finish", kMarathon[i - 1]},
                 {"h1_time", "50"}});
    show.result("Dc", 20 + i, {{"zeit_1", kCones[i - 1]}});
  }
  show.starts("j", {1, 2});
  show.starts("d", {11, 12});
  show.starts("Dm", {21, 22});
  show.starts("Dc", {21, 22});
  show::CombinedRanking cup;
  cup.id = "cup";
  cup.classes = {"j", "d"};
  cup.method = {show::CombinedMethod::Ranks{"j"}};
  show.combined(cup);
  show.finalise("j");
  return show;
}

TEST(FedEveryBody, AShowOfEachDiscipline) {
  const show::ShowState state = small_show().state();
  for (const auto& [id, cls] : state.classes) {
    EXPECT_TRUE(built(
        [&] {
          return cls.phase ? fed_build_intermediate_results(state, id, kContext)
                           : fed_build_results(state, id, kContext);
        },
        "results of " + id));
  }
  for (const auto& [id, published] : state.published_classes) {
    EXPECT_TRUE(
        built([&] { return fed_build_startlists_upload(state, id, kContext, FedLanguage::German); },
              "start lists of " + std::to_string(id)));
  }
  EXPECT_TRUE(built([&] { return fed_build_result_rows(state, "cup", kContext); }, "cup"));
  const json event = fed_build_event_update(state, kContext);
  EXPECT_EQ(event["ausschreibung_pruefungen"].size(), 3u);
}

// The synthetic show's classes need master data it does not carry, so most
// of its results fail; each must fail with a text, and its start lists and
// event update are built.
TEST(FedEveryBody, ASyntheticShow) {
  show::SyntheticShowSize size;
  size.entries = 300;
  size.classes = 16;
  size.operations = 6000;
  const show::ShowState state = show::rebuild_show_state(show::synthetic_show(size));
  ASSERT_FALSE(state.classes.empty());

  for (const auto& [id, cls] : state.classes) {
    built(
        [&] {
          return cls.phase ? fed_build_intermediate_results(state, id, kContext)
                           : fed_build_results(state, id, kContext);
        },
        "results of " + id);
  }

  std::size_t start_lists = 0;
  for (const auto& [id, published] : state.published_classes) {
    for (const FedLanguage language :
         {FedLanguage::German, FedLanguage::French, FedLanguage::Italian}) {
      start_lists +=
          built([&] { return fed_build_startlists_upload(state, id, kContext, language); },
                "start lists of " + std::to_string(id));
    }
  }
  EXPECT_GT(start_lists, 0u);

  for (const auto& [id, ranking] : state.combined) {
    built([&] { return fed_build_result_rows(state, id, kContext); }, "ranking " + id);
  }
  EXPECT_TRUE(built([&] { return fed_build_event_update(state, kContext); }, "event"));
}

}  // namespace uploads_every_body_test
}  // namespace corvano::fedapi
