// The practice show: titles by language, today's Swiss date, the sample's
// counts on a show that replays without a conflict, and no private data in
// the shared part of its log.

#include "corvano/office/practice.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/store.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace {

using nlohmann::json;
using testing::failure_of;
using testing::kPracticeNow;
using testing::OfficeTest;
namespace fs = std::filesystem;

json parse_practice(const std::string& text) {
  return base::json::parse_json_value(text);
}

// The published classes' dates in class order.
std::vector<std::string> class_dates(const show::ShowState& state) {
  // Repeated days stay in the list, one date for one class, so comparing it with an expected list
  // checks the number of classes as well as their days.
  std::vector<std::string> dates;
  for (const auto& [id, published] : state.published_classes) dates.push_back(published.date);
  return dates;
}

class PracticeTest : public OfficeTest {
 protected:
  // The lambda returns by value, so the caller gets a copy of the state as it is at this call.
  // Read it again after a later command; the copy does not follow the show.
  show::ShowState state_of(const std::string& show) {
    return with_show(office(), show, [](const show::ShowStore& store) { return store.state; });
  }
};

TEST_F(PracticeTest, GermanOnTheTenthOfMarch) {
  now_ = kPracticeNow;
  const json answer = ok("create_practice", {{"language", "de"}});
  EXPECT_EQ(answer, json({{"show", "ÜBUNG"}}));
  const show::ShowState state = state_of("ÜBUNG");
  EXPECT_EQ(state.event->number, "ÜBUNG");
  ASSERT_FALSE(state.event->title.empty());
  EXPECT_EQ(state.event->title[0], "ÜBUNGSTURNIER CORVANO");
  // The event spans three days, first and last included: the fourteen classes below fall five on
  // the 10th, four on the 11th and five on the 12th.
  EXPECT_EQ(state.event->from, "2026-03-10");
  EXPECT_EQ(state.event->to, "2026-03-12");
  const std::vector<std::string> dates = class_dates(state);
  const std::vector<std::string> expected = {"2026-03-10", "2026-03-10", "2026-03-10", "2026-03-10",
                                             "2026-03-10", "2026-03-11", "2026-03-11", "2026-03-11",
                                             "2026-03-11", "2026-03-12", "2026-03-12", "2026-03-12",
                                             "2026-03-12", "2026-03-12"};
  EXPECT_EQ(dates, expected);
}

TEST_F(PracticeTest, TheSwissDayCounts) {
  // Times are in milliseconds since 1970, around Swiss midnights. The UTC date would give the 9th
  // for the first case. A fixed two-hour offset would turn the second, 22:59:59, into the 10th,
  // and a fixed one-hour offset would leave the third, 22:30, on 1 July.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {1'773'099'000'000, "2026-03-10"},  // 2026-03-09T23:30Z, 00:30 in winter time
      {1'773'097'199'000, "2026-03-09"},  // 2026-03-09T22:59:59Z, 23:59:59 in winter time
      {1'782'945'000'000, "2026-07-02"},  // 2026-07-01T22:30Z, 00:30 in summer time
      {1'782'941'400'000, "2026-07-01"},  // 2026-07-01T21:30Z, 23:30 in summer time
  };
  for (const auto& [now, first_day] : cases) {
    now_ = now;
    // The rounds share one library, where a taken name gets a number behind it, so the show must
    // be found by the returned name. The event's own number stays without that addition.
    const std::string show = create_practice_show(office(), "it");
    const show::ShowState state = state_of(show);
    EXPECT_EQ(state.event->from, first_day) << now;
    EXPECT_EQ(state.event->number, "ESERCIZIO");
    EXPECT_EQ(state.event->title[0], "CONCORSO DI ESERCITAZIONE CORVANO");
  }
}

TEST_F(PracticeTest, OtherLanguagesAreFrench) {
  now_ = kPracticeNow;
  // A code not offered, capitals, a number in place of text and a missing argument all lead to
  // French, and none is an error. The order matters: each call adds a show, and the number in
  // brackets counts up with it.
  EXPECT_EQ(ok("create_practice", {{"language", "en"}}), json({{"show", "EXERCICE"}}));
  EXPECT_EQ(ok("create_practice", {{"language", "DE"}}), json({{"show", "EXERCICE (2)"}}));
  EXPECT_EQ(ok("create_practice", {{"language", 2}}), json({{"show", "EXERCICE (3)"}}));
  EXPECT_EQ(ok("create_practice"), json({{"show", "EXERCICE (4)"}}));
  EXPECT_EQ(state_of("EXERCICE (2)").event->title[0], "CONCOURS D'EXERCICE CORVANO");
}

TEST_F(PracticeTest, TheShowHoldsTheSample) {
  now_ = kPracticeNow;
  const std::string show = create_practice_show(office(), "fr");
  const show::ShowState state = state_of(show);
  EXPECT_TRUE(state.conflicts.empty());
  // Labels and sizes pair by position with the numbers in `expected`: the fourth, persons, goes
  // with 324. The loop runs to the size of this array, so a new line here needs its number at the
  // same place there.
  const std::pair<const char*, std::size_t> counts[] = {
      {"classes", state.published_classes.size()},
      {"entries", state.entries.size()},
      {"teams", state.teams.size()},
      {"persons", state.persons.size()},
      {"horses", state.horses.size()},
      {"officials", state.officials.size()},
      {"assignments", state.assignments.size()},
      {"contacts", state.contacts.size()},
      {"roles", state.roles.size()},
      {"programmes", state.programmes.size()},
      {"scoring tables", state.scoring_tables.size()},
      {"reasons", state.reasons.size()},
      {"categories", state.categories.size()},
  };
  const std::size_t expected[] = {14, 375, 44, 324, 331, 35, 24, 324, 28, 142, 44, 35, 25};
  for (std::size_t i = 0; i < std::size(counts); ++i)
    EXPECT_EQ(counts[i].second, expected[i]) << counts[i].first;
  std::set<std::string> disciplines;
  for (const auto& [id, published] : state.published_classes)
    disciplines.insert(published.discipline);
  EXPECT_EQ(disciplines, (std::set<std::string>{"CA", "CD", "CS"}));
  // The assignment ids come from the new-record source: event 1, the time.
  for (const auto& [id, assignment] : state.assignments)
    EXPECT_EQ(id.rfind("1_" + std::to_string(kPracticeNow) + "_", 0), 0u) << id;

  // Every class can be scored: the jumping classes' tables read as jumping
  // tables (jump-offs and two-phase tables among them), the dressage and
  // driving classes' programmes as marked movements.
  std::size_t jump_offs = 0, two_phase = 0;
  // Counts are by class, so two classes on one table count twice. A "CA" class without phases is
  // passed over, and a class without a scoring table adds nothing.
  for (const auto& [id, published] : state.published_classes) {
    if (published.discipline == "CA" && published.driving_phases.empty()) continue;
    if (published.scoring_table) {
      const show::ScoringTableDef& table = state.scoring_tables.at(*published.scoring_table);
      const auto parsed =
          scoring::parse_field_definition(table.id, table.code, table.name, table.definition);
      // Must stop the test on another kind of result, because the `std::get` below would throw.
      ASSERT_TRUE(std::holds_alternative<scoring::JumpingTable>(parsed)) << table.code;
      const auto& jumping = std::get<scoring::JumpingTable>(parsed);
      if (jumping.two_phase != 0) ++two_phase;
      // A jump-off table has more than one block and is not a two-phase one; without the second
      // condition a two-phase table with two blocks would raise both counters.
      if (jumping.blocks.size() > 1 && jumping.two_phase == 0) ++jump_offs;
    }
  }
  EXPECT_GE(jump_offs, 3u);
  EXPECT_GE(two_phase, 1u);
  // This also covers the tables that no class uses. One without a definition is skipped only when
  // its code has no default definition either; with a default it must still read as a jumping
  // table.
  for (const auto& [id, table] : state.scoring_tables) {
    if (table.definition.empty() && scoring::default_field_definition(table.code, "").empty())
      continue;
    EXPECT_TRUE(std::holds_alternative<scoring::JumpingTable>(
        scoring::parse_field_definition(table.id, table.code, table.name, table.definition)))
        << table.code;
  }
  for (const auto& [id, programme] : state.programmes) {
    const show::ParsedProgramme parsed = show::master_programme_from_json(programme);
    EXPECT_GE(parsed.movements.size(), 8u) << programme.name;
    EXPECT_FALSE(programme.max_points.is_zero()) << programme.name;
    EXPECT_FALSE(show::programme_title(programme, "fr").empty()) << programme.name;
  }
  for (const auto& [id, entry] : state.entries) {
    const show::PublishedClass& published = state.published_classes.at(entry.published);
    if (published.discipline == "CD") {
      EXPECT_TRUE(entry.programme) << id;
    }
    // Only driving classes with three phases are looked at. Class 11 expects two horses in the
    // marathon and any other such class one.
    if (published.discipline == "CA" && published.driving_phases.size() == 3) {
      EXPECT_EQ(show::horses_on_entry_for_phase(entry, show::PhaseKind::Marathon).size(),
                published.number == "11" ? 2u : 1u)
          << id;
    }
  }

  const json listing = ok("library");
  // Without this flag the loop would pass when the listing is empty or lacks the show. The
  // defaults given to `value` below keep an entry without the key from throwing.
  bool listed = false;
  for (const json& entry : listing) {
    if (entry.value("id", "") != show) continue;
    listed = true;
    EXPECT_EQ(entry.value("training", false), true) << entry.dump();
  }
  EXPECT_TRUE(listed) << listing.dump();
}

TEST_F(PracticeTest, NoPrivateDataInTheSharedLog) {
  now_ = kPracticeNow;
  // The sample's answers, with the access key a real event answer carries.
  FederationAnswers answers = build_training_show("2026-03-10", "fr");
  const std::string access_key = "a9c3f0e1-practice-access-key";
  answers.event["data"]["veranstaltung"]["access_key"] = access_key;
  const std::string show = create_show_from_federation_answers(
      office(), kPracticeAuthor, answers.master_data, answers.officials, answers.event);
  const json sample = parse_practice(std::string(practice_sample_text()));
  std::vector<std::string> secrets;
  for (const json& person : sample["getVeranstaltung"]["data"]["personen"]) {
    // Five values a person, then one number a participation and the key. Each must be text that is
    // not empty: `get` throws on null, and `find` meets an empty string at position 0, which would
    // count as a leak below.
    for (const char* key : {"email", "telefon_privat", "telefon_mobil", "strasse", "geboren_am"})
      secrets.push_back(person[key].get<std::string>());
  }
  for (const json& participation :
       sample["getVeranstaltung"]["data"]["veranstaltung"]["beteiligungen"])
    secrets.push_back(participation["nummer"].get<std::string>());
  secrets.push_back(access_key);
  // Guards against a hollow pass: with few or no values collected, the searches below would prove
  // little or nothing.
  ASSERT_GT(secrets.size(), 1000u);

  // The operations are read back from the show's file rather than from the running office, so the
  // test sees what was written to disk.
  show::ShowStore reopened = show::store_open(show_file_path(office(), show));
  const std::vector<show::Operation> operations = show::store_load_operations(reopened.database);
  ASSERT_EQ(operations.size(), 28u);
  std::size_t private_operations = 0;
  for (const show::Operation& operation : operations) {
    EXPECT_EQ(operation.author, "training: Corvano' practice event");
    // The private data travels in its own change, which exports can leave out.
    if (std::holds_alternative<show::PrivateDataDelivered>(operation.change)) {
      ++private_operations;
      continue;
    }
    const std::string text = show::write_change_json(operation.change);
    EXPECT_EQ(text.find("access_key"), std::string::npos);
    EXPECT_EQ(text.find("@example.ch"), std::string::npos);
    for (const std::string& secret : secrets)
      ASSERT_EQ(text.find(secret), std::string::npos) << secret << " in " << operation.id;
  }
  // One and no more. The loop skips private operations without searching them, so their number is
  // checked here; a second one would otherwise go unnoticed.
  EXPECT_EQ(private_operations, 1u);

  // An archive exported without the private data holds none of it.
  const fs::path archive = dir_ / "practice.zip";
  ok("export_show", {{"show", show}, {"path", archive.string()}});
  const auto [lines, status] =
      testing::shell("unzip -p " + testing::quoted(archive) + " operations.jsonl");
  ASSERT_EQ(status, 0);
  // This text has to be there: with an empty or wrong output the searches for private values after
  // it would pass without testing anything.
  EXPECT_NE(lines.find("EventImported"), std::string::npos);
  EXPECT_EQ(lines.find("@example.ch"), std::string::npos);
  for (const std::string& secret : secrets)
    ASSERT_EQ(lines.find(secret), std::string::npos) << secret << " in the archive";
}

TEST_F(PracticeTest, AnswersMakeShowsOrNone) {
  const json master = parse_practice(R"({"data":{"stammdaten":{}}})");
  const json officials = parse_practice(R"({"data":{"offizielle":[]}})");
  EXPECT_EQ(failure_of([&] {
              create_show_from_federation_answers(office(), "training: x", json(), officials,
                                                  parse_practice(R"({"data":{"veranstaltung":{"id":3}}})"));
            }),
            "getStammdaten: no master data in the response");
  EXPECT_EQ(failure_of([&] {
              create_show_from_federation_answers(office(), "training: x", master, officials,
                                                  parse_practice(R"({"data":{"veranstaltung":{}}})"));
            }),
            "getVeranstaltung: no event in the response");
  // A sample answer with one id too wide for its field: refused, no show.
  FederationAnswers wide = build_training_show("2026-03-10", "fr");
  // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, an id that looks valid, so the
  // number is refused and the message repeats it in full.
  wide.event["data"]["veranstaltung"]["ausschreibung_pruefungen"][3]["wertung_id"] = 4294967297u;
  EXPECT_EQ(failure_of([&] {
              create_show_from_federation_answers(office(), kPracticeAuthor, wide.master_data,
                                                  wide.officials, wide.event);
            }),
            "getVeranstaltung: ausschreibung_pruefungen: wertung_id 4294967297 does not fit in 32 "
            "bits");
  // Checked before the call below adds a show: after three refusals the library lists nothing, so
  // a failed creation leaves no show behind.
  EXPECT_TRUE(ok("library").empty());
  // An event with an id and nothing else is enough. It carries no number to name the show by, and
  // the show is called "training".
  EXPECT_EQ(create_show_from_federation_answers(office(), "training: x", master, officials,
                                                parse_practice(R"({"data":{"veranstaltung":{"id":3}}})")),
            "training");
}

// The fixture's practice show is a copy of one built once per test program:
// the copy holds the operations that `create_practice_show` makes on a fresh
// office, and leaves the office's draw generator and clock where that call
// leaves them.
class PracticeCopy : public testing::PracticeShowTest {};

TEST_F(PracticeCopy, IsTheShowThatCreatePracticeShowMakes) {
  testing::TempDir other;
  std::unique_ptr<Office> made = testing::open_practice_office(other / "library");
  EXPECT_EQ(create_practice_show(*made, "fr"), show_);
  // Both offices hold a show of the same name, which the check above confirms, so one lambda reads
  // either. The logs are compared as whole JSON values.
  const auto operations = [&](Office& office) {
    json out;
    with_open_show(office, show_, [&](show::ShowStore& store) {
      out = show::operations_to_value(show::store_all_operations(store));
    });
    return out;
  };
  EXPECT_EQ(operations(office()), operations(*made));
  EXPECT_EQ(fs::exists(library() / std::string(kImportingFolder)),
            fs::exists(made->library_dir() / std::string(kImportingFolder)));
  EXPECT_EQ(office().next_draw_seed(), made->next_draw_seed());
  // The next stamp shows the clock's state: a copy that carried the operations but not the clock
  // could give another one here.
  const auto next_stamp = [](Office& office) { return office.clock().stamp_batch(std::nullopt, 1); };
  EXPECT_EQ(next_stamp(office()), next_stamp(*made));
}

}  // namespace
}  // namespace corvano::office
