// Taking over an ended Veltra event through `Office::call`: the new show and
// its name, the same operations on a second take-over, the access key kept
// in the token store, and no private datum in the stored operations.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing::veltra_import {
namespace {

using nlohmann::json;

// Gives the path of a fixture, not its content. When CORVANO_SOURCE_DIR is unset the path starts
// at ".", so the tests then find their files only when run from the source root.
std::string fixture(const char* name) {
  // ctest gives the source folder; the fixtures are the Veltra library's own.
  const char* source = std::getenv("CORVANO_SOURCE_DIR");
  // The null check must stay: building a std::string from a null pointer is undefined behaviour.
  return std::string(source ? source : ".") + "/lib/veltra/tests/data/" + name;
}

class VeltraImportTest : public OfficeTest {
 protected:
  // Imports event 7 as ended. Members of `extra` are merged last and win over the defaults, so
  // `{{"replace_key", true}}` adds a fourth argument, while a member named "event" would replace
  // the "7".
  json import_ended(json extra = json::object()) {
    json args = {{"mode", "ended"}, {"path", fixture("ended_event.txt")}, {"event", "7"}};
    args.update(extra);
    return ok("import_veltra", args);
  }

  // The show's operations as the file stores them, replayed once more.
  std::vector<show::Operation> stored(const std::string& name) {
    // Opens the show's file directly instead of asking the office, so the tests see what was
    // written to disk. The store is local to this call; the operations are returned by value.
    show::ShowStore store = show::store_open(show_file_path(office(), name));
    EXPECT_TRUE(store.state.conflicts.empty());
    return show::store_load_operations(store.database);
  }
};

// The second take-over makes a show of its own beside the first. Its operations must still be
// equal in number, and in id position by position, so the ids may depend only on the file, not on
// the show's name or the run.
TEST_F(VeltraImportTest, EndedShowTwiceWithTheSameOperations) {
  const json first = import_ended();
  EXPECT_EQ(first.at("show"), "4711");
  EXPECT_EQ(first.at("notes"),
            json::parse(R"(["entry 2: a second record with this id is left out"])"));
  const json second = import_ended();
  EXPECT_EQ(second.at("show"), "4711 (2)");

  const auto a = stored("4711");
  const auto b = stored("4711 (2)");
  // Equal sizes are required before the loop, which indexes `b` by the length of `a`; an empty log
  // would let the loop pass without checking anything.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Positions count from 1: the operation at index 0 has the id "veltra:4711:1".
    EXPECT_EQ(a[i].id, "veltra:4711:" + std::to_string(i + 1));
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].author, "Veltra import");
    // The stamp is a fixed zero and not the time of the import, which would differ between two
    // runs.
    EXPECT_EQ(a[i].stamp.millis, 0u);
  }
}

// The lines of a class's start list view as "entry time" texts.
std::vector<std::string> start_lines(const json& view) {
  std::vector<std::string> lines;
  // Lines of another kind than "starter" are skipped, and a time that is not a string becomes "-":
  // entry 2 at 09:00 gives "2 09:00", entry 3 without a time gives "3 -". The order of the view is
  // kept.
  for (const json& line : view.at("lines"))
    if (line.at("kind") == "starter")
      lines.push_back(std::to_string(line.at("entry").get<std::uint64_t>()) + " " +
                      (line.at("time").is_string() ? line.at("time").get<std::string>() : "-"));
  return lines;
}

TEST_F(VeltraImportTest, ClassesPhasesStartListsAndAssignments) {
  const json answer = ok(
      "import_veltra", {{"mode", "ended"}, {"path", fixture("ended_classes.txt")}, {"event", "9"}});
  EXPECT_EQ(answer.at("show"), "5120");
  EXPECT_EQ(answer.at("notes"),
            json({"phase 321: starters left out (1), its class 302 is not run in phases",
                  "assignment 4: its dressage phase 321 is not a class of the show, it stays "
                  "with class 302"}));

  // The order is compared too: entry 2 starts before entry 1, so a list sorted by entry number
  // would fail.
  const json jumping = ok("start_list", {{"show", "5120"}, {"class", "300"}});
  EXPECT_EQ(start_lines(jumping), (std::vector<std::string>{"2 09:00", "1 09:02"}));
  const json dressage = ok("start_list", {{"show", "5120"}, {"class", "311"}});
  EXPECT_EQ(start_lines(dressage), (std::vector<std::string>{"3 -", "2 -"}));

  // The map keeps the last value set for each assignment id, with "event" standing for one without
  // a class. The vector keeps log order and repeats, so a phase set twice would show up as a
  // difference.
  std::map<std::string, std::string> assigned;
  std::vector<std::string> phases;
  for (const auto& operation : stored("5120")) {
    if (const auto* set = std::get_if<show::AssignmentSet>(&operation.change))
      assigned[set->assignment.id] = set->assignment.class_id.value_or("event");
    if (const auto* set = std::get_if<show::ClassSet>(&operation.change); set && set->class_->phase)
      phases.push_back(set->class_->id);
  }
  EXPECT_EQ(phases, (std::vector<std::string>{"311", "312", "313"}));
  // Assignment 4 ends at class 302 because its phase 321 did not become a class, as the second
  // note above says.
  EXPECT_EQ(assigned, (std::map<std::string, std::string>{
                          {"1", "300"}, {"2", "311"}, {"3", "event"}, {"4", "302"}}));
}

// Operations of the kind PrivateDataDelivered are left out of the searched text; no other
// operation may carry one of the private texts.
TEST_F(VeltraImportTest, NoPrivateDatumReachesTheLog) {
  const json answer = import_ended();
  std::string log;
  for (const auto& operation : stored(answer.at("show")))
    if (!std::holds_alternative<show::PrivateDataDelivered>(operation.change))
      log += show::operation_to_text(operation) + "\n";
  for (const char* secret :
       {"k-4711-fictional", "access_key", "lea@example.invalid", "Rue du Lac 9", "079 000 00 01",
        "arrives late", "Hof 2", "odile@example.invalid", "Chemin des Vignes", "1970-02-03",
        "N-fictional-77", "021 000 00 02"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // A public name must be found, otherwise an empty log would satisfy every check above.
  EXPECT_NE(log.find("Zora"), std::string::npos);
}

// The steps build on each other, since all imports share the entry access_key:7: the first stores
// the file's key, the test then overwrites it, a plain import leaves the other key in place and
// says "kept", and only `replace_key` puts the file's key back.
TEST_F(VeltraImportTest, AccessKeyIsKeptUnlessTheUserReplacesIt) {
  EXPECT_EQ(import_ended().at("access_key"), "stored");
  EXPECT_EQ(office().token_store().get("access_key:7"), "k-4711-fictional");
  const json listed = {{"path", fixture("ended_event.txt")}};
  EXPECT_FALSE(ok("veltra_events", listed)[0].contains("key_differs"));
  office().token_store().set("access_key:7", std::string("k-other"));
  // The listing tells the page to ask whether the stored key is replaced.
  EXPECT_EQ(ok("veltra_events", listed)[0].at("key_differs"), true);
  EXPECT_EQ(import_ended().at("access_key"), "kept");
  EXPECT_EQ(office().token_store().get("access_key:7"), "k-other");
  EXPECT_EQ(import_ended({{"replace_key", true}}).at("access_key"), "stored");
  EXPECT_EQ(office().token_store().get("access_key:7"), "k-4711-fictional");
}

TEST_F(VeltraImportTest, DeliveredMakesAShowToRehearse) {
  const json answer =
      ok("import_veltra",
         {{"mode", "delivered"}, {"path", fixture("ended_event.txt")}, {"event", "7"}});
  // The whole answer is compared, so a rehearsal import returns neither notes nor an access_key
  // member.
  EXPECT_EQ(answer, json({{"show", "4711 rehearsal"}}));
  // No key is stored: the show talks only to the simulation.
  EXPECT_EQ(office().token_store().get("access_key:7"), std::nullopt);
  const auto operations = stored("4711 rehearsal");
  ASSERT_FALSE(operations.empty());
  std::string log;
  for (const auto& operation : operations) {
    EXPECT_EQ(operation.author, "import (as delivered, to rehearse)");
    if (!std::holds_alternative<show::PrivateDataDelivered>(operation.change))
      log += show::operation_to_text(operation) + "\n";
  }
  for (const char* secret :
       {"k-4711-fictional", "lea@example.invalid", "Rue du Lac 9", "079 000 00 01", "arrives late",
        "odile@example.invalid", "021 000 00 02"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  EXPECT_NE(log.find("Zora"), std::string::npos);

  const json listing = ok("library");
  // The size is asserted first because the next lines index the first element.
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].at("rehearsal"), true);
  EXPECT_EQ(listing[0].at("training"), false);
  EXPECT_EQ(listing[0].at("entries"), 2);
}

TEST_F(VeltraImportTest, ResultsRankingsAndFinalisedClasses) {
  const json answer =
      ok("import_veltra",
         {{"mode", "ended"}, {"path", fixture("ended_results.txt")}, {"event", "11"}});
  EXPECT_EQ(answer.at("notes"), json({"result 5: class 999 is not in the show"}));
  const std::string show = answer.at("show");
  // Unlike the tests above, no operation is skipped here: the private texts must be absent from
  // the entire log.
  std::string log;
  for (const auto& operation : stored(show)) log += show::operation_to_text(operation) + "\n";
  for (const char* secret : {"cup@example.invalid", "079 000 00 09"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;

  // The state checked below comes from opening the written file again, not from the import's
  // answer.
  const show::ShowStore store = show::store_open(show_file_path(office(), show));
  EXPECT_EQ(store.state.results.size(), 4u);
  EXPECT_EQ(store.state.sheets.size(), 2u);
  EXPECT_EQ(store.state.ranks.size(), 1u);
  // Asserted, not just expected, because the next line dereferences `begin()`.
  ASSERT_EQ(store.state.combined.size(), 1u);
  EXPECT_EQ(store.state.combined.begin()->second.name, "Coupe de Valfleur");
  EXPECT_EQ(store.state.classes.at("500").status, show::ClassStatus::Final);
  EXPECT_EQ(store.state.classes.at("501").status, show::ClassStatus::Final);
}

TEST_F(VeltraImportTest, Errors) {
  EXPECT_EQ(error("import_veltra",
                  {{"mode", "later"}, {"path", fixture("ended_event.txt")}, {"event", "7"}}),
            "unknown import mode later");
  // The mode is judged before the other arguments are read.
  EXPECT_EQ(error("import_veltra", {{"mode", "Delivered"}}), "unknown import mode Delivered");
  EXPECT_EQ(error("import_veltra", json::object()), "missing argument mode");
  // Event 9 exists in ended_classes.txt but not in this file, so the id is looked up in the file
  // that was given.
  EXPECT_EQ(error("import_veltra",
                  {{"mode", "ended"}, {"path", fixture("ended_event.txt")}, {"event", "9"}}),
            "event 9 is not in the file");
  // None of the refused imports may leave a show behind.
  EXPECT_TRUE(ok("library").dump().find("4711") == std::string::npos);
}

TEST_F(VeltraImportTest, CountsOutsideWhatAClassMayHaveAreRefusedAndNothingIsKept) {
  // The marathon of class 2 counts 8 obstacles; here as many as the file's
  // number can say, which every ranking of the class would once read, or
  // none, which left the marathon without its obstacles' fields; class 1
  // places nobody.
  const std::string source = read_file(fixture("ended_classes.txt"));
  // The fixture's text is percent-escaped, so search and replacement texts must be too: %22 is a
  // quote and %3A a colon, which makes this `anzahl_hindernisse":8`.
  const std::string eight = "anzahl_hindernisse%22%3A8";
  // The third case keeps this text and appends two members after it, with %2C as the comma, so the
  // class gets a custom count of 0 placed riders.
  const std::string springen = "name%22%3A%22Springen%22";
  const struct {
    std::string found, put, refusal;
  } cases[] = {
      {eight, "anzahl_hindernisse%22%3A4294967295",
       "class 2: 4294967295 obstacles: one or two rounds; 1 to 12 obstacles"},
      {eight, "anzahl_hindernisse%22%3A0",
       "class 2: 0 obstacles: one or two rounds; 1 to 12 obstacles"},
      {springen, springen + "%2C%22customKlassierte%22%3Atrue%2C%22anzahlKlassiert%22%3A0",
       "class 1: 0 placed riders: at least one placed rider"},
  };
  for (const auto& [found, put, refusal] : cases) {
    // Each case starts from a fresh copy, so exactly one count is wrong at a time and the refusal
    // can be traced to it.
    std::string text = source;
    // If the fixture no longer held the text, `find` would give npos and `replace` would throw;
    // the assertion stops with a clear failure instead.
    ASSERT_NE(text.find(found), std::string::npos);
    text.replace(text.find(found), found.size(), put);
    const fs::path file = dir_ / "counts.txt";
    write_file(file, text);
    EXPECT_EQ(error("import_veltra", {{"mode", "ended"}, {"path", file.string()}, {"event", "9"}}),
              refusal);
    EXPECT_EQ(ok("library"), json::array());
  }
  // The unchanged file is still accepted, so the refusals came from the altered counts. The plain
  // name "5120", without a " (2)", also shows that the refused attempts did not take the name.
  EXPECT_EQ(ok("import_veltra",
               {{"mode", "ended"}, {"path", fixture("ended_classes.txt")}, {"event", "9"}})
                .at("show"),
            "5120");
}

}  // namespace
}  // namespace corvano::office::testing::veltra_import
