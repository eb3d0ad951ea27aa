// Show files as a whole through `Office::call`: names, creation, export and
// import judged with unzip, deletion into "deleted", and the date text.

#include "corvano/office/show_road.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "library_fixture.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing {
namespace {

// The cases pin the edges: the epoch itself, the leap day of a century year divisible by 400, and
// a year of five digits. Milliseconds are cut, not rounded: 1'735'689'599'999 ends in 999 and
// still reads 23:59:59 of the old year.
TEST(ShowFiles, CivilDateTimeText) {
  struct Case {
    std::uint64_t millis;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951'782'400'000, "2000-02-29T00:00:00Z"},
      {1'735'689'599'999, "2024-12-31T23:59:59Z"},
      {1'767'225'600'000, "2026-01-01T00:00:00Z"},
      {253'402'300'800'000, "10000-01-01T00:00:00Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(civil_date_time_text(c.millis), c.text) << c.millis;
}

TEST_F(OfficeTest, UniqueShowNames) {
  // Two names are taken beforehand, so the base "1234" has to pass over the plain name and " (2)"
  // and land on "1234 (3)".
  write_file(library() / "1234.show", "");
  write_file(library() / "1234 (2).show", "");
  // Slash, backslash, colon and quote each become an underscore, while accented letters stay. Of
  // leading dots just the first is replaced, so ".." gives "_.". An empty base falls back to
  // "show", and 300 letters are cut to 215.
  struct Case {
    std::string base;
    std::string name;
  } cases[] = {
      {"CSI 1/2: Tag 1", "CSI 1_2_ Tag 1"},
      {"été 2024", "été 2024"},
      {"1234", "1234 (3)"},
      {"a\\b_c'd", "a_b_c_d"},
      {"", "show"},
      {".hidden", "_hidden"},
      {"..", "_."},
      {std::string(300, 'x'), std::string(215, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unique_show_name(office(), c.base), c.name) << c.base;
    // This checks the expected text, which the line above ties to the returned one: a name made
    // here must also pass the check for show names.
    EXPECT_TRUE(is_show_name(c.name));
  }
}

TEST_F(OfficeTest, NewShowsStayOpenAndBadOnesLeaveNoFile) {
  // The caller has to go on with the returned name, not the one it asked for: "E/1" is stored and
  // held open as "E_1".
  std::string name = create_show_with_operations(office(), "E/1", event_show(1, "E/1"));
  EXPECT_EQ(name, "E_1");
  EXPECT_EQ(office().open_shows().names(), std::vector<std::string>{"E_1"});

  auto inconsistent = event_show(2, "E2");
  // The refused operation is stamped 2, after the event import at 1, so the show is valid up to
  // its last operation and the failure has to name exactly that one.
  inconsistent.push_back(operation("desk-0:2:0", 2, refused_change()));
  // The message matters here, not just the throw, so the failure is caught by hand, and reaching
  // the line after the call counts as a failed test.
  try {
    create_show_with_operations(office(), "E2", inconsistent);
    ADD_FAILURE() << "made";
  } catch (const base::Failure& failure) {
    // A search from the end limited to position 0 is a prefix test. The reason after the
    // operation's id is left open.
    EXPECT_EQ(failure.message().rfind("the import is inconsistent (operation desk-0:2:0: ", 0), 0u)
        << failure.message();
  }
  // The bad operation comes after a good one, so this also shows that nothing of the good part is
  // left behind under that name.
  EXPECT_FALSE(fs::exists(library() / "E2.show"));
}

TEST_F(OfficeTest, ExportThenImportAppendsToTheSameShow) {
  // The show's name differs from its event's number on purpose: an import that lands in "Bern"
  // must have found it by its content, not by a name.
  create_show_with_operations(office(), "Bern", event_show(5, "E-5"));
  const fs::path archive = dir_ / "bern.zip";
  EXPECT_EQ(ok("export_show", {{"show", "Bern"}, {"path", archive.string()}, {"private", "true"}}),
            nullptr);
  // An outside tool reads the archive, so a mistake shared by the office's own writer and reader
  // can't hide.
  auto [listing, status] = shell("unzip -l " + quoted(archive));
  ASSERT_EQ(status, 0);
  EXPECT_NE(listing.find("manifest.json"), std::string::npos);
  EXPECT_NE(listing.find("operations.jsonl"), std::string::npos);
  auto [manifest, manifest_status] = shell("unzip -p " + quoted(archive) + " manifest.json");
  ASSERT_EQ(manifest_status, 0);
  // The expected text is 1'700'000'000'000 milliseconds after the epoch, so it holds as long as
  // the fixture's clock starts there.
  EXPECT_EQ(json::parse(manifest)["exported_at"], "2023-11-14T22:13:20Z");

  // The answer says where the file went and what it added: nothing new to
  // the show it came from.
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", 0}, {"merged", true}, {"show", "Bern"}}));
  EXPECT_FALSE(fs::exists(library() / "E-5.show"));
  // Into a library without that show it makes a new show named after the
  // event, and a second import appends to that one.
  ok("delete_show", {{"show", "Bern"}});
  // The new show counts each operation of the archive as added. Taking the number from the same
  // builder keeps the two in step if the builder grows.
  const std::size_t operations = event_show(5, "E-5").size();
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", operations}, {"merged", false}, {"show", "E-5"}}));
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", 0}, {"merged", true}, {"show", "E-5"}}));
  // One row is left: the deleted "Bern" is no longer listed, and the second import made no further
  // show.
  EXPECT_EQ(ok("library").size(), 1u);
}

// What an import leaves open in the office is what opening its file gives:
// a new show made from an archive, and an archive merged into its show with
// an operation the show refuses, which stays stored and stands in the
// conflicts.
TEST_F(OfficeTest, ImportedShowsHoldTheStateOfOpeningTheirFile) {
  // Compares the state the office holds in memory with the one a second store builds from the same
  // file. Entries, results and classes are compared by count, start lists and conflicts by
  // content.
  const auto same_as_file = [&](const std::string& name) {
    SCOPED_TRACE(name);
    with_open_show(office(), name, [&](show::ShowStore& held) {
      const show::ShowStore opened = show::store_open(show_file_path(office(), name));
      EXPECT_EQ(held.state.last_stamp, opened.state.last_stamp);
      EXPECT_EQ(held.state.entries.size(), opened.state.entries.size());
      EXPECT_EQ(held.state.results.size(), opened.state.results.size());
      // Writes each class as one line, such as "c: 3 1 2", so that a different starting order
      // shows up as well as a missing entry, and a failure prints both lists.
      const auto listed = [](const show::ShowState& state) {
        std::string text;
        for (const auto& [class_id, starts] : state.start_lists) {
          text += class_id + ":";
          for (const show::Start& start : starts) text += " " + std::to_string(start.entry);
          text += "\n";
        }
        return text;
      };
      EXPECT_EQ(listed(held.state), listed(opened.state));
      EXPECT_EQ(held.state.classes.size(), opened.state.classes.size());
      // The loop below indexes both lists by the length of the first, so unequal lengths must end
      // the comparison here.
      ASSERT_EQ(held.state.conflicts.size(), opened.state.conflicts.size());
      for (std::size_t i = 0; i < held.state.conflicts.size(); ++i) {
        EXPECT_EQ(held.state.conflicts[i].operation, opened.state.conflicts[i].operation);
        EXPECT_EQ(held.state.conflicts[i].message, opened.state.conflicts[i].message);
      }
    });
  };
  std::vector<show::Operation> log =
      show::synthetic_show({.entries = 40, .classes = 3, .operations = 500});
  const fs::path archive = dir_ / "show.zip";
  // The archive is written straight from the log, without an export by an office, so the test
  // knows exactly which operations go in.
  write_file(archive, show::write_show_archive(log, false, "0.1.0", "2024-05-01T00:00:00Z"));
  const json made = ok("import_show", {{"path", archive.string()}});
  ASSERT_EQ(made["merged"], false);
  // The office chooses the name of a new show, so the later steps use the one it answered.
  const std::string name = made["show"].get<std::string>();
  same_as_file(name);

  // The id is new and the stamp one millisecond after the last, so the refused operation is the
  // single addition and belongs at the end of the log.
  log.push_back(operation("refused-1", log.back().stamp.millis + 1, refused_change()));
  // The archive again holds the whole log, now one operation longer. Operations the show already
  // has are not counted, hence "added" is 1 below.
  write_file(archive, show::write_show_archive(log, false, "0.1.0", "2024-05-01T00:00:00Z"));
  // Named as well as it can be: a change of nothing the show names.
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", 1},
                  {"lost",
                   {{{"class", nullptr},
                     {"horse", nullptr},
                     {"rider", nullptr},
                     {"start_number", nullptr},
                     {"what", "change"},
                     {"why", "other"},
                     {"operations", {"refused-1"}}}}},
                  {"merged", true},
                  {"not_applied",
                   "operations that did not apply: 1; they are kept as they were stored and "
                   "change nothing"},
                  {"show", name}}));
  with_open_show(office(), name, [&](show::ShowStore& held) {
    ASSERT_FALSE(held.state.conflicts.empty());
    EXPECT_EQ(held.state.conflicts.back().operation, "refused-1");
  });
  // The first comparison covered a show made in one go; this one covers an append to an open show,
  // including the text of the conflict.
  same_as_file(name);
  expect_travels_as_itself(office(), name);
}

// Two offices of one show both remove the same late entry (the rider
// withdrew; each secretary removed him) and take each other's archive in:
// the later removal does not apply, and stays stored. The show's own
// archive then imports into an empty office as that show, saying that one
// operation did not apply; the merges said so too.
TEST_F(OfficeTest, AShowHoldingAnOperationThatDidNotApplyTravelsInItsOwnArchive) {
  std::vector<show::Operation> log = base_operations();
  show::Horse horse;
  horse.id = 71;
  horse.name = "ALPHA";
  // The horse must be in the log before the show is made from it: the late entry refers to it by
  // id 71, and the answers name it "ALPHA". The std::get throws if the first operation is not an
  // event import.
  std::get<show::EventImported>(log.front().change).horses.push_back(horse);
  create_show_with_operations(office(), "E9", log);
  OfficeOptions options;
  // This clock runs one second ahead of the fixture's and follows it, which makes the second
  // office's removal the later one wherever the two logs meet.
  options.now = [this] { return now_ + 1000; };
  options.author = "bert";
  std::unique_ptr<Office> other =
      Office::open(dir_ / "other", "desk-2", std::make_unique<MemoryTokenStore>(), options);
  const fs::path here = dir_ / "here.corvano";
  const fs::path there = dir_ / "there.corvano";
  // Runs a command on either office. A failed command is reported but doesn't stop the test; it
  // then yields null.
  const auto call = [](Office& on, std::string_view command, const json& args) {
    const CommandAnswer answer = on.call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  };
  const json late = ok("add_entry", {{"show", "E9"},
                                     {"published", {100}},
                                     {"rider", {{"person", 1}}},
                                     {"horse", {{"horse", 71}}}});
  // The export comes after the late entry and before its removal, so both offices hold the same
  // entry under the same id.
  ok("export_show", {{"show", "E9"}, {"path", here.string()}});
  EXPECT_EQ(call(*other, "import_show", {{"path", here.string()}})["show"], "E9");
  // Both removals happen before any exchange. Each office still has the entry at that point, so
  // each command succeeds on its own.
  ok("remove_entry", {{"show", "E9"}, {"entry", late.at("entry")}});
  call(*other, "remove_entry", {{"show", "E9"}, {"entry", late.at("entry")}});
  const std::string not_applied =
      "operations that did not apply: 1; they are kept as they were stored and change nothing";
  // The removal that did not apply, named: the entry's rider and horse, and
  // where the entry was removed first.
  // With the refused removal it is about, as the office holds it.
  const auto removal = [](Office& on, const char* why) {
    // Read from the conflicts at the time of the call, so the helper is of use only after the
    // import it describes. Without a conflict the id stays empty and the comparison fails.
    std::string refused;
    with_open_show(on, "E9", [&](show::ShowStore& store) {
      if (!store.state.conflicts.empty()) refused = store.state.conflicts.back().operation;
    });
    return json::array({{{"class", nullptr},
                         {"horse", "ALPHA"},
                         {"rider", "Rider 1"},
                         {"start_number", nullptr},
                         {"what", "removal"},
                         {"why", why},
                         {"operations", {refused}}}});
  };
  // Written over the first archive, which did not yet hold this office's removal.
  ok("export_show", {{"show", "E9"}, {"path", here.string()}});
  const json into_other = call(*other, "import_show", {{"path", here.string()}});
  // The one added operation is this office's removal, but the one reported as lost is the other
  // office's own, because it is the later of the two.
  EXPECT_EQ(into_other, json({{"added", 1},
                              {"lost", removal(*other, "entry_removed")},
                              {"merged", true},
                              {"not_applied", not_applied},
                              {"show", "E9"}}));
  call(*other, "export_show", {{"show", "E9"}, {"path", there.string()}});
  const json into_this = ok("import_show", {{"path", there.string()}});
  // Here the added operation and the lost one are the same: the other office's removal arrives
  // after the entry was removed in this office, hence the different "why".
  EXPECT_EQ(into_this, json({{"added", 1},
                             {"lost", removal(office(), "entry_removed_here")},
                             {"merged", true},
                             {"not_applied", not_applied},
                             {"show", "E9"}}));
  // Nothing new: nothing more said.
  EXPECT_EQ(ok("import_show", {{"path", there.string()}}),
            json({{"added", 0}, {"merged", true}, {"show", "E9"}}));

  for (Office* office : {&this->office(), other.get()}) {
    const json imported = expect_travels_as_itself(*office, "E9");
    // A missing key reads as empty text, so an import that says nothing fails the comparison
    // instead of throwing.
    EXPECT_EQ(imported.value("not_applied", ""), not_applied);
  }
  with_open_show(*other, "E9", [&](show::ShowStore& store) {
    ASSERT_EQ(store.state.conflicts.size(), 1u);
    EXPECT_EQ(store.state.conflicts[0].message,
              "unknown entry " + std::to_string(late.at("entry").get<std::uint64_t>()));
    EXPECT_FALSE(store.state.entries.contains(late.at("entry").get<std::uint64_t>()));
  });
}

TEST_F(OfficeTest, ImportPassesOverAnotherShowOfTheSameEvent) {
  // Both shows have event 5 with number "E-5" and differ in the id of their first operation:
  // "desk-9:1:0" here, "desk-0:1:0" in the second. The event alone therefore can't decide where
  // the archive goes.
  create_show_with_operations(office(), "first", event_show(5, "E-5", "anna", "desk-9:1:0"));
  create_show_with_operations(office(), "second", event_show(5, "E-5"));
  const fs::path archive = dir_ / "a.zip";
  ok("export_show", {{"show", "second"}, {"path", archive.string()}});
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}),
            json({{"added", 0}, {"merged", true}, {"show", "second"}}));
}

TEST_F(OfficeTest, ImportAndExportFailures) {
  const fs::path missing = dir_ / "none.zip";
  EXPECT_EQ(error("import_show", {{"path", missing.string()}}),
            missing.string() + ": No such file or directory");
  // The text starts with the letters of a zip file but is none. Just the presence of an error is
  // checked, not its wording.
  write_file(dir_ / "bad.zip", "PK not really");
  EXPECT_FALSE(error("import_show", {{"path", (dir_ / "bad.zip").string()}}).empty());
  EXPECT_EQ(error("import_show", json::object()), "missing argument path");
  EXPECT_EQ(error("export_show", {{"path", "x"}}), "missing argument show");
  create_show_with_operations(office(), "Bern", event_show(5, "E-5"));
  const fs::path nowhere = dir_ / "no" / "such" / "a.zip";
  EXPECT_EQ(error("export_show", {{"show", "Bern"}, {"path", nowhere.string()}}),
            nowhere.string() + ": No such file or directory");
  // A failed export must not leave a file or make the absent folders.
  EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(OfficeTest, DeleteMovesTheFileAndForgetsTheHistory) {
  // The name of a deleted file carries the clock's milliseconds, so the time is set here and stays
  // the same for both deletions.
  now_ = 1'767'225'600'000;
  create_show_with_operations(office(), "x", event_show(5, "E-5"));
  // Steps are put on both lists by hand; without them the checks for an empty history would hold
  // even if the deletion forgot nothing.
  push_undo_step(office().undo_lists(), "x", "add_entry", {});
  push_undo_step(office().redo_lists(), "x", "add_entry", {});
  EXPECT_EQ(ok("delete_show", {{"show", "x"}}), nullptr);
  EXPECT_TRUE(fs::exists(library() / "deleted" / "x 1767225600000.show"));
  EXPECT_FALSE(fs::exists(library() / "x.show"));
  EXPECT_TRUE(office().open_shows().names().empty());
  EXPECT_FALSE(office().undo_lists().top_label("x"));
  EXPECT_FALSE(office().redo_lists().top_label("x"));

  // The same name deleted again in the same millisecond keeps both files.
  create_show_with_operations(office(), "x", event_show(5, "E-5"));
  ok("delete_show", {{"show", "x"}});
  EXPECT_TRUE(fs::exists(library() / "deleted" / "x 1767225600000 (2).show"));

  EXPECT_EQ(error("delete_show", {{"show", "x"}}), "No such file or directory");
  // A name with a path in it is refused as a name, with another text than a well-formed name whose
  // file is absent.
  EXPECT_EQ(error("delete_show", {{"show", "../x"}}), "not a show: ../x");
}

TEST_F(OfficeTest, AcknowledgedConflicts) {
  auto ops = event_show(5, "E-5");
  create_show_with_operations(office(), "s", ops);
  // A conflict record can only come from a replay; the show without any keeps "[]".
  EXPECT_EQ(error("acknowledge_conflicts", {{"ids", "a"}}), "missing argument ids");
  EXPECT_EQ(error("acknowledge_conflicts", json::object()), "missing argument ids");
  // Entries that are not text don't make the command fail, and "a", which is no conflict of this
  // show, is not stored either: the list read below stays empty.
  EXPECT_EQ(ok("acknowledge_conflicts", {{"ids", {3, "a", nullptr}}, {"show", "s"}}),
            json({{"ok", true}}));
  EXPECT_EQ(sqlite3_cli(library() / "s.show", "SELECT value FROM meta WHERE key='conflicts_seen'"),
            "[]\n");
  // An empty list counts as given, so the failure is about the show and not about the argument.
  EXPECT_EQ(error("acknowledge_conflicts", {{"ids", json::array()}, {"show", "t"}}),
            "no show t in the library");
}

TEST(ConflictsSeen, StrictReading) {
  // White space around the list is allowed. The texts below fail for an element that is no string,
  // a value that is no list, text after the list, and text that is no JSON.
  EXPECT_EQ(parse_conflicts_seen(" \n[\"a\",\"b\"]\t"), (std::vector<std::string>{"a", "b"}));
  for (const char* text : {"[1]", "{}", "[\"a\"] x", "nope"}) {
    EXPECT_THROW(parse_conflicts_seen(text), base::Failure) << text;
  }
}

}  // namespace
}  // namespace corvano::office::testing
