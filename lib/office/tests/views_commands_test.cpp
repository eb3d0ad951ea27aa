// The view commands through `Office::call` on a show file: their answers,
// their argument errors, and that answering a view leaves the file as it was.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "corvano/views/show_view.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace {

using nlohmann::json;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// Every key given has that value in the row.
void expect_row(const json& row, const json& expected) {
  // Keys of the row that are not expected go unchecked, so a view may carry more than the test
  // names. A key missing from the row makes `at` throw, which ends the test as failed.
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(row.at(key), value) << key << " in " << row.dump();
  }
}

// Each test starts with a new `s.show` in the library, written straight through the store. The
// commands then reach it by the name `s`, as they would any show file.
class ViewsCommands : public testing::OfficeTest {
 protected:
  // The rows are gathered in memory first and recorded as operations at the end. Published class 1
  // gets the class `c1` with starts and results; published class 2 gets none, so that it can
  // appear among those not set up.
  ViewsCommands() {
    RowsShow show;
    auto& published = show.published(1, "12", "CS");
    published.date = "2025-06-01";
    published.scoring_table = 1;
    published.fee = show::testing_support::dec("25");
    // The number 9 is added after 12, on the same date, so that the order of the published list
    // shows whether numbers are compared as numbers: as text, "12" would come before "9".
    show.published(2, "9", "CD").date = "2025-06-01";
    show.table(1, "A", kOneRoundTable);
    show.programme(1, "GA 01", "100", R"({"zeit_de": "5 Min.", "titel_fr": "Test"})");
    show.entry(1, 1).comment = "late";
    show.entry(2, 1);
    auto& cls = show.add_class("c1", 1, "12");
    cls.date = "2025-06-01";
    cls.scoring_table = 1;
    // Entry 2 starts before entry 1, against the order of their ids, so a start list sorted by id
    // would be noticed.
    show.starts("c1", {2, 1});
    show.result("c1", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
    // Entry 2 is slower (65 against 60) but has no penalties, while entry 1 has 4. Penalties count
    // before time, so entry 2 must rank first.
    show.result("c1", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "65"}});
    // Person 77 has no entry. The address can be asked for, but the participants stay at two.
    show.change(show::PersonAdded{show::Person{77, "Ida", "Frei", "Biel", "", "", "", ""}});
    // The contact arrives as a change of its own, apart from the person. It holds street, postcode
    // and e-mail but no town; the town in the address answer is the person's "Biel".
    show.change(show::PrivateDataDelivered{
        {show::Contact{77, "", "Weg 2", "2500", "", "i@example.ch", "", "", "", std::nullopt}},
        {}});
    // The store is local to the constructor, so it is destroyed before a test body has the office
    // open the same file.
    show::ShowStore store = show::store_open(file());
    show::store_record(store, show.operations());
  }

  std::filesystem::path file() const { return library() / "s.show"; }

  // What sqlite3 reads from the file: every row of every table.
  std::string dump() {
    // This needs the `sqlite3` command line program. The status check matters for the comparison:
    // two failed runs could both give empty output and would then look like an unchanged file.
    const auto [output, status] = testing::shell("sqlite3 " + testing::quoted(file()) + " .dump");
    EXPECT_EQ(status, 0);
    return output;
  }
};

// The file is read before the first command and again after the last, so a write by any view in
// between fails the test, whichever view made it.
TEST_F(ViewsCommands, AnswersTheViewsOfTheShow) {
  const std::string before = dump();
  // The bytes are compared as well as the rows, since a write that stores the same rows again
  // leaves the dump equal but can still change the file.
  const std::string bytes = testing::read_file(file());

  const json view = ok("show", {{"show", "s"}});
  EXPECT_EQ(view.at("id"), "s");
  EXPECT_EQ(view.at("days").at(0).at("classes").at(0).at("id"), "c1");
  // Published class 2 has no class made from it, so it is listed here and not under a day.
  EXPECT_EQ(view.at("not_set_up").at(0).at("id"), 2);
  EXPECT_EQ(view.at("entries"), 2);

  const json start_list = ok("start_list", {{"class", "c1"}, {"show", "s"}});
  EXPECT_EQ(start_list.at("lines").at(0).at("entry"), 2);
  const json ranking = ok("ranking", {{"class", "c1"}, {"show", "s"}});
  // The ranking gives the entry's id as text, the start list as a number. JSON values of different
  // types are never equal here, so "2" and 2 cannot be swapped.
  EXPECT_EQ(ranking.at("lines").at(0).at("id"), "2");
  EXPECT_EQ(ranking.at("lines").at(0).at("rank"), 1);
  EXPECT_EQ(ok("participants", {{"show", "s"}}).size(), 2u);
  EXPECT_EQ(ok("horses", {{"show", "s"}}).size(), 2u);
  // "9" comes before "12": the dates are equal and the numbers are ordered by value.
  EXPECT_EQ(ok("published", {{"show", "s"}}).at(0).at("number"), "9");
  EXPECT_EQ(ok("class_details", {{"class", "c1"}, {"show", "s"}}).at("has_results"), true);
  EXPECT_EQ(ok("prizes", {{"published", 1}, {"show", "s"}}).at("prizes").at("minimum"), "14");
  EXPECT_EQ(ok("programmes", {{"show", "s"}}).at(0).at("title"), "Test");
  EXPECT_EQ(ok("reference_data", {{"show", "s"}}).at("scoring_tables").size(), 1u);
  EXPECT_EQ(ok("teams", {{"published", 1}, {"show", "s"}}).at("teams"), json::array());
  EXPECT_EQ(ok("sending", {{"show", "s"}}).at("rows").size(), 1u);
  EXPECT_EQ(ok("address", {{"person", 77}, {"show", "s"}}),
            json::parse(R"({"town": "Biel", "street": "Weg 2", "postcode": "2500",
                "email": "i@example.ch", "phone_mobile": "", "phone_private": ""})"));
  // The programme was stored as one line of JSON. The answer starts with a brace and a line break,
  // so the definition comes back laid out over several lines.
  EXPECT_TRUE(ok("definition", {{"id", 1}, {"kind", "programme"}, {"show", "s"}})
                  .at("definition")
                  .get<std::string>()
                  .starts_with("{\n"));

  EXPECT_EQ(dump(), before);
  EXPECT_EQ(testing::read_file(file()), bytes);
}

// The answers as text are the text of the values; the show view, kept as
// text with the show, shows every change made since (an edit, its undo and
// redo), and a view asked again is the same text.
TEST_F(ViewsCommands, TextAnswersFollowEveryChange) {
  // A failed call is reported here with its command and error, and gives an empty text, so the
  // empty optional is not dereferenced.
  const auto text = [&](std::string_view command, const json& args) {
    CommandTextAnswer answer = office().call_text(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.text.value_or("");
  };
  // The time is read back out of the text answer, so it shows what the kept text holds and not
  // what a newly built value would hold.
  const auto time_of_c1 = [&] {
    return json::parse(text("show", {{"show", "s"}})).at("days").at(0).at("classes").at(0).at("time");
  };
  for (const char* command : {"show", "participants", "sending"}) {
    // The comparison is of characters, not of parsed JSON: the text must have the key order and
    // the compact spacing that `dump` gives.
    EXPECT_EQ(text(command, {{"show", "s"}}), ok(command, {{"show", "s"}}).dump()) << command;
  }
  for (const char* command : {"start_list", "ranking"}) {
    EXPECT_EQ(text(command, {{"class", "c1"}, {"show", "s"}}),
              ok(command, {{"class", "c1"}, {"show", "s"}}).dump())
        << command;
    // No arguments, no show, and an unknown class: the text road must refuse each with the same
    // message as the value road.
    for (const json& args :
         {json::object(), json{{"class", "c1"}}, json{{"class", "zz"}, {"show", "s"}}}) {
      CommandTextAnswer failed = office().call_text(command, args);
      EXPECT_FALSE(failed.ok()) << command;
      EXPECT_EQ(failed.error, error(command, args)) << command;
    }
  }

  const std::string before = text("show", {{"show", "s"}});
  // Asking twice with no change in between must give the same text. This text is also what the
  // undo below has to bring back, character for character.
  EXPECT_EQ(text("show", {{"show", "s"}}), before);
  ok("edit_class", {{"show", "s"}, {"class", "c1"}, {"time", "09:30"}});
  EXPECT_EQ(time_of_c1(), "09:30");
  // The value road is asked too, so that both roads are seen to follow the edit.
  EXPECT_EQ(ok("show", {{"show", "s"}}).at("days").at(0).at("classes").at(0).at("time"), "09:30");
  ok("undo", {{"show", "s"}});
  EXPECT_EQ(text("show", {{"show", "s"}}), before);
  ok("redo", {{"show", "s"}});
  EXPECT_EQ(time_of_c1(), "09:30");

  CommandTextAnswer missing = office().call_text("show", {{"show", "other"}});
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "no show other in the library");
  // The arguments are empty as well, yet the error names the command: an unknown command is
  // refused before its arguments matter.
  EXPECT_EQ(office().call_text("nothing", json::object()).error, "unknown command nothing");
}

// The show view kept with the show follows every edit, undo and redo: after
// each command its text is the text of the view built
// afresh from the show's state.
class ViewsKeptShowView : public testing::OfficeTest {};

TEST_F(ViewsKeptShowView, FollowsEveryEditUndoAndRedo) {
  show::write_synthetic_show_file(library() / "big.show", 3000);
  const json show = {{"show", "big"}};
  // The expected text is built from the store's state by the view function itself, without
  // `call_text`, so a stale kept text cannot hide in both sides of the comparison.
  const auto fresh = [&] {
    return with_show(office(), "big", [](const show::ShowStore& store) {
      return base::json::to_value_text(views::build_show_view(store.state, "big"));
    });
  };
  const auto kept = [&] { return office().call_text("show", show).text.value_or(""); };
  // Asking before the first edit puts a text in place that the commands below must then bring up
  // to date. Without it the first comparison would only test a newly made view.
  ASSERT_EQ(kept(), fresh());
  const std::string cls = "class-1";
  std::uint64_t other = 0;
  std::vector<std::uint64_t> entries;
  // The ids are copied out inside the callback, because the store is handed over for the length of
  // that call.
  with_show(office(), "big", [&](const show::ShowStore& store) {
    for (const show::Start& start : store.state.start_lists.at(cls)) entries.push_back(start.entry);
    other = store.state.classes.at("class-2").published;
  });
  // `entries[3]` is the highest index used below, so with fewer than four starters the test must
  // stop before the commands are put together.
  ASSERT_GE(entries.size(), 4u);
  const auto with = [&](json args) {
    args["show"] = "big";
    return args;
  };
  // The order counts. `class-1` is reopened before it is edited, and `class-2` before an entry is
  // moved to its published class. Two undos in a row step back over more than one command, and the
  // single redo goes forward by just one, so the view is also checked between the two ends of the
  // history.
  const std::vector<std::pair<std::string, json>> commands = {
      {"reopen", with({{"class", cls}, {"reason", "again"}})},
      {"edit_class", with({{"class", cls}, {"time", "07:45"}})},
      {"edit_entry", with({{"entry", entries[1]}, {"not_starting", true}})},
      {"undo", show},
      {"redo", show},
      {"edit_entry", with({{"entry", entries[2]}, {"hors_concours", true}})},
      {"reopen", with({{"class", "class-2"}, {"reason", "again"}})},
      {"move_to_class", with({{"entry", entries[3]}, {"published", other}})},
      {"undo", show},
      {"undo", show},
      {"redo", show},
      // The synthetic show's classes do not rank (its tables and sheets are
      // sketches), and results that cannot be ranked are not finalised: the
      // class closes once its results are deleted.
      {"delete_results", with({{"class", cls}})},
      {"finalise", with({{"class", cls}})},
      {"undo", show},
      {"finalise", with({{"class", cls}})},
      {"reopen", with({{"class", cls}, {"reason", "again"}})},
  };
  for (const auto& [command, args] : commands) {
    const CommandAnswer answer = office().call(command, args);
    // A refused command is reported but does not end the loop; the view must match the state in
    // that case too.
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    // The first difference ends the test, since the commands that follow build on the same state
    // and would repeat it.
    ASSERT_EQ(kept(), fresh()) << "after " << command << " " << args.dump();
    // The second request has no change before it, so it checks the text that was left behind by
    // the first one.
    ASSERT_EQ(kept(), fresh()) << "asked again after " << command;
  }
}

// The start lists and rankings of every class of a synthetic show, as text
// for the window, are the dumps of the answers' values.
TEST_F(ViewsKeptShowView, ClassAnswersAsTextAreTheirValuesText) {
  show::write_synthetic_show_file(library() / "big.show", 3000);
  std::vector<std::string> classes;
  // The ids are collected first, so that the commands below run outside the callback that holds
  // the store.
  with_show(office(), "big", [&](const show::ShowStore& store) {
    for (const auto& [id, cls] : store.state.classes) classes.push_back(id);
  });
  // With no classes the loop would check nothing and the test would still pass.
  ASSERT_FALSE(classes.empty());
  for (const std::string& cls : classes) {
    for (const char* command : {"start_list", "ranking"}) {
      const json args = {{"class", cls}, {"show", "big"}};
      const CommandAnswer value = office().call(command, args);
      const CommandTextAnswer text = office().call_text(command, args);
      // The test asks that both roads agree, not that they succeed, so a ranking that is refused
      // is also a valid case. Stopping here when they differ keeps the reads of `text.text` and
      // `value.value` below from touching an empty optional.
      ASSERT_EQ(text.ok(), value.ok()) << command << " " << cls;
      if (value.ok()) {
        // The arguments ask for compact output and for bytes that are not valid UTF-8 to be
        // replaced. A plain `dump()` would throw on such bytes, so the text road is held to the
        // replacing form.
        EXPECT_EQ(*text.text, value.value->dump(-1, ' ', false, json::error_handler_t::replace))
            << command << " " << cls;
      } else {
        EXPECT_EQ(text.error, value.error) << command << " " << cls;
      }
    }
  }
}

// The messages are compared in full. Where several arguments are missing, the one named shows the
// order in which they are read: `class` before `show`, and `id` before `kind`.
TEST_F(ViewsCommands, ArgumentErrors) {
  EXPECT_EQ(error("start_list", json::object()), "missing argument class");
  EXPECT_EQ(error("start_list", {{"class", "c1"}}), "missing argument show");
  EXPECT_EQ(error("start_list", {{"class", "zz"}, {"show", "s"}}), "unknown class zz");
  EXPECT_EQ(error("definition", json::object()), "missing argument id");
  EXPECT_EQ(error("definition", {{"id", 1}, {"show", "s"}}), "missing argument kind");
  EXPECT_EQ(error("definition", {{"id", 1}, {"kind", "table"}, {"show", "s"}}),
            "no definitions of table");
  EXPECT_EQ(error("definition", {{"id", 7}, {"kind", "programme"}, {"show", "s"}}),
            "unknown programme 7");
  // An id past 32 bits would name another record: refused, not cut.
  EXPECT_EQ(error("definition", {{"id", 4294967297ULL}, {"kind", "programme"}, {"show", "s"}}),
            "id: 4294967297 is larger than 4294967295");
  // Only an unsigned JSON number counts as an id. 3.0 is stored as a floating-point value although
  // it is whole, -1 is signed and "3" is text, so all three are treated as if the argument were
  // not there.
  for (const json& published : {json(3.0), json(-1), json("3")}) {
    EXPECT_EQ(error("prizes", {{"published", published}, {"show", "s"}}),
              "missing argument published");
  }
  EXPECT_EQ(error("teams", {{"published", "5"}, {"show", "s"}}), "missing argument published");
  EXPECT_EQ(error("address", {{"person", 1.5}, {"show", "s"}}), "missing argument person");
  EXPECT_EQ(error("address", {{"person", 99}, {"show", "s"}}), "unknown person 99");
  // A name that holds a path is refused for its form. The next line has a well-formed name with no
  // file, which gives a different message.
  EXPECT_EQ(error("show", {{"show", "../s"}}), "not a show: ../s");
  EXPECT_EQ(error("show", {{"show", "other"}}), "no show other in the library");
}

TEST_F(ViewsCommands, AddressAnswersOnlyWhatThisShowHolds) {
  // Another show knows the person's contact; this one holds the person alone.
  RowsShow other;
  other.change(show::PersonAdded{show::Person{77, "Ida", "Frei", "Biel", "", "", "", ""}});
  show::ShowStore store = show::store_open(library() / "t.show");
  show::store_record(store, other.operations());
  EXPECT_EQ(ok("address", {{"person", 77}, {"show", "s"}}).at("street"), "Weg 2");
  // A known person without a contact gives an empty street and no error, unlike an unknown person,
  // who is refused.
  EXPECT_EQ(ok("address", {{"person", 77}, {"show", "t"}}).at("street"), "");
}

TEST_F(ViewsCommands, PrizeScale) {
  const auto amounts = [&](const json& args) { return ok("prize_scale", args); };
  // Without `ranks` the scale has ten places. With a first prize of 100 the amounts can be read as
  // percentages of it.
  EXPECT_EQ(amounts({{"first", "100"}}),
            json::parse(R"(["100", "80", "65", "55", "45", "40", "35", "30", "25", "20"])"));
  // The decimal comma is accepted, and the amount goes up to the next multiple of 5: 1000.50
  // becomes 1005, where rounding to the nearest would give 1000.
  EXPECT_EQ(amounts({{"first", "1000,50"}, {"ranks", 1}}), json::parse(R"(["1005"])"));
  // The scale alone would give 100, 80, 65, 55. The minimum of 70 lifts the last two. The first
  // prize may also be a JSON number instead of text.
  EXPECT_EQ(amounts({{"first", 100}, {"minimum", "70"}, {"ranks", 4}}),
            json::parse(R"(["100", "80", "70", "70"])"));
  EXPECT_EQ(amounts({{"first", "100"}, {"ranks", 0}}), json::array());
  // A larger number of ranks is cut to 30 without an error. The two lines that follow show that -1
  // and 2.5, not being unsigned numbers, fall back to the ten places.
  EXPECT_EQ(amounts({{"first", "100"}, {"ranks", 100}}).size(), 30u);
  EXPECT_EQ(amounts({{"first", "100"}, {"ranks", -1}}).size(), 10u);
  EXPECT_EQ(amounts({{"first", "100"}, {"ranks", 2.5}}).size(), 10u);
  // A blank first prize counts as zero, so both places are lifted to the minimum of 5.
  EXPECT_EQ(amounts({{"first", "  "}, {"minimum", "5"}, {"ranks", 2}}),
            json::parse(R"(["5", "5"])"));
  EXPECT_EQ(amounts({{"first", "1,5"}, {"ranks", 1}}), json::parse(R"(["5"])"));
  // The command needs no show: the malformed name is not looked at and causes no error. A missing
  // first prize counts as zero.
  EXPECT_EQ(amounts({{"show", "../ignored"}, {"ranks", 1}}), json::parse(R"(["0"])"));
  EXPECT_EQ(error("prize_scale", {{"first", true}}), "not a number");
  EXPECT_EQ(error("prize_scale", {{"first", "12a"}}), "12a is not a number");
}

// A show of 14 riders ("Rider 1001" ...) on 14 horses ("Horse 1" ...) in a
// 2024 event, and a registry copy whose persons and horses match the same
// words; two of each are already in the show, and the registry lists the
// placeholder horse 5.
class ViewsSearches : public testing::OfficeTest {
 protected:
  ViewsSearches() {
    RowsShow show;
    show.published(1, "1", "CS");
    for (std::uint64_t id = 1; id <= 14; ++id) {
      show.entry(id, 1, std::nullopt, 2000 + id);
      // The paid years mix a number and a text on purpose: 2024, the year of the event, is there
      // only as the text "2024", and the horse must still count as paid for that year.
      show.horse(2000 + id, "Horse " + std::to_string(id)).record =
          json::parse(R"({"bezahlte_sportjahre": [2023, "2024"]})");
    }
    // Entry 15 rides the placeholder horse 5, which makes it the guest entry. Its rider "R, gast"
    // does not match the query "rider".
    show.entry(15, 1, 1015, 5);
    show.horse(5, "Horse placeholder");
    show.person(1015, "R, gast");
    std::vector<show::Operation> ops = show.operations();
    // The event is the first operation, and its date is changed before anything is recorded.
    // `std::get` throws if another kind of change stands there.
    std::get<show::EventImported>(ops.front().change).event.from = "2024-05-30";
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, ops);

    std::vector<json> persons;
    std::vector<json> horses;
    // The placeholder is the first horse in the registry and matches "horse", so it would take the
    // first registry place in an answer if it were not passed over.
    horses.push_back({{"id", 5}, {"name", "Horse five"}});
    for (std::uint64_t i = 0; i < 40; ++i) {
      // The first two rows repeat ids of the show (1001 and 1002, horses 2001 and 2002). The
      // others start at 5002 and 6002, so an id tells which source a row came from.
      const std::uint64_t id = i < 2 ? 1001 + i : 5000 + i;
      persons.push_back({{"id", id}, {"nachname", "Rider"}, {"vorname", "R" + std::to_string(i)}});
      horses.push_back({{"id", i < 2 ? 2001 + i : 6000 + i},
                        {"name", "Horse r" + std::to_string(i)},
                        {"bezahlte_sportjahre", json::array({2023})}});
    }
    RegistryStore registry = registry_store(office());
    store_registry(registry, persons, horses, 1700, false, std::nullopt);
  }
};

TEST_F(ViewsSearches, RidersFromTheShowFirstThenTheRegistryUpToTwenty) {
  const json answer = ok("find_riders", {{"query", "rider"}, {"show", "s"}});
  const json& found = answer.at("found");
  ASSERT_EQ(found.size(), 20u);
  // Fourteen riders of the show match, but the show's part ends at twelve, which leaves eight of
  // the twenty places for the registry.
  for (std::size_t i = 0; i < 12; ++i) {
    expect_row(found.at(i), {{"person", 1001 + i}, {"in_show", true}});
  }
  // Registry rows in registry order, those already in the show passed over.
  for (std::size_t i = 12; i < 20; ++i) {
    // Position 12 holds person 5002 and position 19 person 5009: the registry's rows 0 and 1 are
    // riders of the show and take no place.
    expect_row(found.at(i), {{"person", 5000 + i - 10}, {"in_show", false}, {"town", ""}});
  }
  EXPECT_EQ(found.at(12).at("name"), "R2 Rider");
  EXPECT_EQ(answer.at("registry").at("persons"), 40);

  // A blank query finds nothing in the show nor in the registry.
  EXPECT_EQ(ok("find_riders", {{"query", "  "}, {"show", "s"}}).at("found"), json::array());
  // A query of one rider of the show finds it once, as a show row.
  const json one = ok("find_riders", {{"query", "1002"}, {"show", "s"}}).at("found");
  // Person 1002 is in the show and in the registry, so a search that did not compare ids would
  // give two rows.
  ASSERT_EQ(one.size(), 1u);
  expect_row(one.at(0), {{"person", 1002}, {"in_show", true}});
}

TEST_F(ViewsSearches, HorsesWithTheSportYearAndTheGuestFlag) {
  const json answer = ok("find_horses", {{"query", "horse"}, {"entry", 15}, {"show", "s"}});
  EXPECT_EQ(answer.at("year"), 2024);
  EXPECT_EQ(answer.at("guest"), true);
  const json& found = answer.at("found");
  ASSERT_EQ(found.size(), 20u);
  for (const json& row : found) EXPECT_NE(row.at("horse"), 5) << row.dump();
  // Show rows by name in byte order: Horse 1, Horse 10, Horse 11, ...
  expect_row(found.at(0), {{"horse", 2001}, {"in_show", true}, {"paid", true}});
  // By number "Horse 2" would be second; in byte order "Horse 10" comes before it, which is horse
  // 2010.
  expect_row(found.at(1), {{"horse", 2010}, {"in_show", true}});
  // Registry rows: paid only in 2023, so not in this 2024 show.
  expect_row(found.at(12), {{"horse", 6002}, {"in_show", false}, {"paid", false}});

  // `entry` not an unsigned number counts as none: no guest.
  EXPECT_EQ(ok("find_horses", {{"query", "horse"}, {"entry", "15"}, {"show", "s"}}).at("guest"),
            false);
  // An entry that does not exist is no error here; the search answers as if no entry had been
  // given.
  EXPECT_EQ(ok("find_horses", {{"query", "horse"}, {"entry", 99}, {"show", "s"}}).at("guest"),
            false);
}

TEST_F(ViewsSearches, RegistryAndItsAbsence) {
  // There is one horse more than there are persons, the placeholder. The count is of what the
  // registry holds, including the rows that searches pass over.
  expect_row(ok("registry", json::object()), {{"persons", 40}, {"horses", 41}, {"simulated", false}});
  RegistryStore registry = registry_store(office());
  reset_registry_store(registry);
  const json empty = ok("registry", json::object());
  expect_row(empty, {{"persons", 0}, {"horses", 0}, {"persons_at", nullptr}});
  // Without a registry copy the searches answer the show's rows alone.
  EXPECT_EQ(ok("find_riders", {{"query", "rider"}, {"show", "s"}}).at("found").size(), 12u);
  // The show is still checked when there is no registry copy to search.
  EXPECT_EQ(error("find_riders", {{"query", "rider"}, {"show", "x"}}), "no show x in the library");
}

// The views of the practice show, compared key by key with what its sample
// (lib/office/data/practice_sample.json) delivers, moved to 2026-03-10.
class ViewsOfThePracticeShow : public testing::PracticeShowTest {
 protected:
  json call(const char* command, json args = json::object()) {
    args["show"] = show_;
    return ok(command, args);
  }
};

TEST_F(ViewsOfThePracticeShow, ShowView) {
  const json view = call("show");
  EXPECT_EQ(view.at("id"), show_);
  expect_row(view.at("event"), json::parse(R"({"id": 1, "number": "EXERCICE",
      "place": "Avenches", "from": "2026-03-10", "to": "2026-03-12",
      "organiser": "Société Hippique d'Exercice", "disciplines": ["CS", "CD", "CA"],
      "fixed_numbers": false, "numbers_assigned": false})"));
  // 375 entries of 225 riders on 231 registered horses (two guest horses).
  expect_row(view, {{"entries", 375}, {"riders", 225}, {"horses", 231}, {"days", json::array()},
                    {"combined", json::array()}});
  // No class has been set up yet, so all 14 published classes stand here and the days are empty.
  const json& not_set_up = view.at("not_set_up");
  ASSERT_EQ(not_set_up.size(), 14u);
  // This compares the whole object, so an added key would fail it too, unlike the `expect_row`
  // checks around it.
  EXPECT_EQ(not_set_up.at(0), json::parse(R"({"id": 4001, "number": "1", "date": "2026-03-10",
      "discipline": "CS", "category": "B100", "scoring": "A", "entries": 35})"));
  expect_row(not_set_up.at(4), {{"id", 4005}, {"number", "5"}, {"entries", 72}});
  expect_row(not_set_up.at(13), {{"id", 4014}, {"date", "2026-03-12"}, {"entries", 18}});
}

TEST_F(ViewsOfThePracticeShow, PublishedByDateAndNumber) {
  const json rows = call("published");
  ASSERT_EQ(rows.size(), 14u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows.at(i).at("id"), 4001 + i);
  EXPECT_EQ(rows.at(4), json::parse(R"({"id": 4005, "number": "5", "discipline": "CS",
      "category": "R105", "date": "2026-03-10", "teams": true})"));
  expect_row(rows.at(5), {{"discipline", "CD"}, {"category", "FB"}, {"teams", false}});
}

TEST_F(ViewsOfThePracticeShow, ParticipantsAndHorses) {
  const json rows = call("participants");
  // There is one row for each entry, not for each rider: 375 rows for 225 riders.
  ASSERT_EQ(rows.size(), 375u);
  // Lower-cased rider names, then class numbers: Adrian Moser rides in 6
  // and 8, Étienne Vuilleumier comes last.
  expect_row(rows.at(0), json::parse(R"({"id": 800197, "rider": "Adrian Moser", "town": "Bern",
      "club": "Kavallerieverein Bern", "horse": "Dolce Vita CH", "class_number": "6",
      "discipline": "CD", "published": 4006, "team": null, "remark": "Startet gerne früh",
      "starts": [], "locked": false, "ridden": false, "guest_horse": false})"));
  expect_row(rows.at(1), {{"id", 800242}, {"class_number", "8"}, {"team", "Reitverein Sursee"}});
  // In UTF-8 the accented first letter starts with a byte above all ASCII letters, so a byte-wise
  // order puts this rider behind every name that starts with a plain letter.
  expect_row(rows.at(374), {{"id", 800249}, {"rider", "Étienne Vuilleumier"}});

  const json horses = call("horses");
  ASSERT_EQ(horses.size(), 331u);
  EXPECT_EQ(horses.at(0), json::parse(R"({"id": 300176, "name": "AMIGO DU JURA",
      "signalement": "HANN,dF,W,2020", "owner": "Monnier Nicolas, Martigny"})"));
  expect_row(horses.at(330), {{"id", 300001}, {"name", "Zorro III"}});
}

TEST_F(ViewsOfThePracticeShow, TeamsPrizesAndAddress) {
  const json teams = call("teams", {{"published", 4005}});
  EXPECT_EQ(teams.at("size"), 3);
  // 24 teams of three riders agree with the 72 entries that the show view counts for class 4005.
  ASSERT_EQ(teams.at("teams").size(), 24u);
  // Equal names keep the order of their ids.
  EXPECT_EQ(teams.at("teams").at(0),
            json::parse(R"({"id": "E010", "name": "Club Équestre de Payerne", "riders": 3})"));
  EXPECT_EQ(teams.at("teams").at(1).at("id"), "E011");

  // No prizes have been set for this class, so the answer has a minimum and empty lists, with
  // `set` false. The jumping class has a scale, while the dressage class 4006 below has none.
  EXPECT_EQ(call("prizes", {{"published", 4001}}),
            json::parse(R"({"prizes": {"minimum": "24.00", "amounts": [], "natural": []},
                "set": false, "fee": "30.00", "scale": true})"));
  expect_row(call("prizes", {{"published", 4006}}), {{"fee", "30.00"}, {"scale", false}});
  // An unknown published class is answered with a null fee, not refused.
  expect_row(call("prizes", {{"published", 9}}), {{"fee", nullptr}, {"scale", false}});

  EXPECT_EQ(call("address", {{"person", 100001}}),
            json::parse(R"({"town": "Payerne", "street": "Avenue de la Forêt 41",
                "postcode": "1530", "email": "manon.rochat1@example.ch",
                "phone_mobile": "079 919 25 72", "phone_private": "037 992 27 21"})"));
}

TEST_F(ViewsOfThePracticeShow, ProgrammesReferenceDataAndSearch) {
  const json programmes = call("programmes");
  ASSERT_EQ(programmes.size(), 142u);
  // This list is ordered by name, so 609 "AChoix" comes before 501 "FB 01". The reference data
  // further down starts with 501.
  expect_row(programmes.at(0), {{"id", 609}, {"name", "AChoix"}});
  expect_row(programmes.at(2), {{"id", 501}, {"name", "FB 01"}, {"title", "FB 01"}});
  const json reference = call("reference_data");
  EXPECT_EQ(reference.at("programmes").size(), 142u);
  EXPECT_EQ(reference.at("scoring_tables").size(), 44u);
  EXPECT_EQ(reference.at("programmes").at(0).at("id"), 501);

  // The query is the name of a town, and the first person found does not have it in the name, so
  // the search looks at more than names.
  const json found = call("find_riders", {{"query", "payerne"}}).at("found");
  ASSERT_EQ(found.size(), 4u);
  expect_row(found.at(0), {{"person", 100852}, {"name", "Yannick Chevalley"}, {"in_show", true}});
}

}  // namespace
}  // namespace corvano::office
