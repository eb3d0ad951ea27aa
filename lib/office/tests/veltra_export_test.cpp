// The practice show written as a Veltra export file through `Office::call`:
// the file our own reader takes back with every start list, entry and class
// of the show, no private datum and no access key unless asked for, its
// default name, and the errors.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/veltra/export_file.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing::veltra_export {
namespace {

class VeltraExportCommand : public PracticeShowTest {
 protected:
  std::string exported(json args) {
    const std::string path = (dir_ / "export.txt").string();
    args["show"] = show_;
    args["path"] = path;
    EXPECT_TRUE(ok("export_veltra", args).is_null());
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(VeltraExportCommand, OurReaderTakesTheShowBack) {
  const show::ShowState show = state();
  ASSERT_TRUE(show.event);
  const veltra::VeltraExport file = veltra::read_veltra_export(exported(json::object()));
  EXPECT_EQ(file.version, "3.3.15");
  const json& tables = file.stores;
  EXPECT_EQ(tables.size(), 21u);
  EXPECT_EQ(tables["nennungen"].size(), show.entries.size());
  EXPECT_EQ(tables["equipen"].size(), show.teams.size());
  EXPECT_EQ(tables["ausschreibung_pruefungen"].size(), show.published_classes.size());
  std::size_t starts = 0;
  std::size_t classes = 0;
  for (const auto& [id, cls] : show.classes) {
    if (cls.phase && cls.phase->kind == show::PhaseKind::Presentation) continue;
    ++classes;
    const auto list = show.start_lists.find(id);
    if (list != show.start_lists.end()) starts += list->second.size();
  }
  EXPECT_EQ(tables["starter"].size(), starts);
  EXPECT_EQ(tables["pruefungen"].size() + tables["zwischenpruefungen"].size(), classes);
  EXPECT_EQ(tables["veranstaltungen"][0]["id"], std::to_string(show.event->id));
  // The event's summary as the import lists it.
  const auto events = veltra::list_veltra_events(file);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entries, show.entries.size());
}

TEST_F(VeltraExportCommand, PrivateDataAndAccessKeyOnlyWhenAskedFor) {
  const show::ShowState show = state();
  office().token_store().set("access_key:" + std::to_string(show.event->id),
                             std::string("secret-key-1"));
  // Neither a plain export nor one that asks for the key without `private`
  // carries the key; "true" as a text is not the flag.
  for (const json& args : {json::object(), json{{"access_key", true}},
                           json{{"private", "true"}, {"access_key", true}}}) {
    const std::string text = exported(args);
    EXPECT_EQ(text.find("secret-key-1"), std::string::npos) << args.dump();
    EXPECT_EQ(text.find("access_key"), std::string::npos) << args.dump();
    EXPECT_EQ(text.find("telefon_privat"), std::string::npos) << args.dump();
  }
  const json tables = veltra::read_veltra_export(exported({{"private", true}})).stores;
  EXPECT_FALSE(tables["veranstaltungen"][0].contains("access_key"));
  EXPECT_TRUE(tables["nennungen"][0].contains("bemerkungen"));
  const json with_key =
      veltra::read_veltra_export(exported({{"private", true}, {"access_key", true}})).stores;
  EXPECT_EQ(with_key["veranstaltungen"][0]["access_key"], "secret-key-1");
}

TEST_F(VeltraExportCommand, TheConesOfAFullEventAreWrittenWithTheRuleTheyAreScoredBy) {
  // Class 10 drives dressage, marathon and cones: a full event, whose cones
  // run table A under the international rule. The show stored table B over
  // two rounds and the national rule, as a show of before may hold them.
  const std::string cones = phase_of(set_up_class_ten(), show::PhaseKind::Cones);
  ok("set_class_details",
     args({{"class", cones},
           {"driving", {{"cones", "b"}, {"rounds", 2}, {"international", false}}}}));
  const json tables = veltra::read_veltra_export(exported(json::object())).stores;
  const json* row = nullptr;
  for (const json& phase : tables["zwischenpruefungen"]) {
    if (phase["id"] == cones) row = &phase;
  }
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((*row)["code"], "hi");
  EXPECT_EQ((*row)["mitInternationalerWertung"], true);
  EXPECT_EQ((*row)["wertung_id"], 2);  // table A over two rounds
}

TEST_F(VeltraExportCommand, FileNameAndErrors) {
  const show::ShowState show = state();
  EXPECT_EQ(ok("veltra_file_name", {{"show", show_}}), show.event->number + "_export_20260310.txt");
  const std::string bad = (dir_ / "missing" / "x.txt").string();
  EXPECT_EQ(error("export_veltra", {{"show", show_}, {"path", bad}}).rfind(bad + ": ", 0), 0u);
  EXPECT_EQ(error("export_veltra", {{"show", show_}}), "missing argument path");
}

}  // namespace
}  // namespace corvano::office::testing::veltra_export
