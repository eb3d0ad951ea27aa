// The office state, the show road, the undo lists and the command entry with
// its error log, end to end through `Office::call` where a command exists.

#include <stdexcept>
#include <thread>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/record_ids.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing {
namespace {

TEST(OfficeAuthor, EnvironmentRule) {
  struct Case {
    const char* user;
    const char* username;
    std::string author;
  } cases[] = {
      {nullptr, "anna", "anna"}, {nullptr, nullptr, "office"},
      {"ben", "anna", "ben"},    {"\xff\xfe", "anna", "anna"},  // not UTF-8: the next source
      {"", "anna", ""},                                         // set and valid, though empty
  };
  // The first source is asked before the second, and "office" stands in when neither is set.
  for (const auto& c : cases) EXPECT_EQ(author_from(c.user, c.username), c.author);
}

// The fixture starts the generator at 1, so the sequence is fixed. The third seed comes through
// the free function and continues where the member left off, so both draw on one state.
TEST_F(OfficeTest, DrawSeedsFromStateOne) {
  EXPECT_EQ(office().next_draw_seed(), 1'082'269'761u);
  EXPECT_EQ(office().next_draw_seed(), 100'019'368'095'716'417u);
  EXPECT_EQ(next_draw_seed(office()), 121'293'541'682'325'033u);
}

TEST_F(OfficeTest, RecordIdsTakeTurnsWithTheDrawSeeds) {
  // Each id uses up one value of the generator that also gives the draw seeds. Two ids take the
  // first two values, and the seed drawn next has to be the third.
  auto make_id = new_record_id(office(), 0, 1'700'000'000'123);
  std::vector<std::string> ids = {make_id(), make_id()};
  EXPECT_EQ(office().next_draw_seed(), 121'293'541'682'325'033u);  // the third value
  // The time in the id is the one passed in, ending in 123, not the office's clock, which stands
  // at 1700000000000.
  EXPECT_EQ(ids[0].rfind("0_1700000000123_", 0), 0u);
  // Python reads the third part of each id back from base 36, as a check that doesn't rest on the
  // office's own conversion. The script uses single quotes only, because the shell command wraps
  // it in double quotes.
  std::string script = "print(' '.join(str(int(s.split('_')[2], 36)) for s in ['" + ids[0] +
                       "', '" + ids[1] + "']))";
  auto [out, status] = shell("python3 -c \"" + script + "\"");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out, "1082269761 100019368095716417\n");
  struct Case {
    // The last value is 36 to the power of 11, less 1, and so the largest with eleven digits.
    std::uint64_t value;
    const char* text;
  } cases[] = {{0, "0"}, {35, "z"}, {36, "10"}, {131'621'703'842'267'135u, "zzzzzzzzzzz"}};
  for (const auto& c : cases) EXPECT_EQ(base36_text(c.value), c.text);
}

TEST_F(OfficeTest, OpenFailsWithThePathWhenTheFolderCantBeMade) {
  // A plain file stands where the parent folder of the library would have to be, so making the
  // folder must fail.
  write_file(dir_ / "file", "x");
  try {
    Office::open(dir_ / "file" / "library", "d", std::make_unique<MemoryTokenStore>());
    FAIL() << "opened";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), (dir_ / "file" / "library").string() + ": Not a directory");
  }
}

TEST(ShowNames, Rule) {
  // The names are measured with the ending their file gets, so 250 bytes pass and 251 don't. A
  // name may itself end in ".show". The name with a zero byte needs its length of 3 given, or the
  // text would end after the "a".
  const std::string longest(250, 'a');  // 250 + ".show" = 255 bytes
  struct Case {
    std::string name;
    bool show;
  } cases[] = {
      {"Bern 2024", true}, {"x.show", true},
      {longest, true},     {longest + "a", false},
      {"a/b", false},      {"a\\b", false},
      {"../x", false},     {".hidden", false},
      {"", false},         {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_show_name(c.name), c.show) << c.name;
    if (!c.show) {
      // The check has to refuse just the names that the rule above turns down, and to quote the
      // name unchanged.
      try {
        check_show_name(c.name);
        ADD_FAILURE() << c.name;
      } catch (const base::Failure& failure) {
        EXPECT_EQ(failure.message(), "not a show: " + c.name);
      }
    }
  }
}

// The body does nothing, so a text can only come from the way to the show: its name, its file or
// the lock. An empty text means the show was opened.
std::string road_error(Office& office, std::string_view name) {
  try {
    with_show(office, name, [](const show::ShowStore&) {});
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

TEST_F(OfficeTest, ShowRoadOpensOnceAndKeepsTheShowOpen) {
  EXPECT_EQ(road_error(office(), "../x"), "not a show: ../x");
  EXPECT_EQ(road_error(office(), "Bern"), "no show Bern in the library");
  // Asking for a show that doesn't exist must not create its file.
  EXPECT_FALSE(fs::exists(library() / "Bern.show"));

  // The ending is added to the name as it stands, so the show "x.show" lives in "x.show.show".
  show::store_open(library() / "x.show.show");
  const show::ShowStore* first = nullptr;
  with_show(office(), "x.show", [&](const show::ShowStore& store) { first = &store; });
  const show::ShowStore* second =
      with_show(office(), "x.show", [&](const show::ShowStore& store) { return &store; });
  // The same address both times shows that the second call found the store still open and didn't
  // open the file again.
  EXPECT_EQ(first, second);
}

TEST_F(OfficeTest, FaultInAShowBodyDropsOnlyThatShow) {
  show::store_open(library() / "a.show");
  show::store_open(library() / "b.show");
  auto address = [&](std::string_view name) {
    return with_show(office(), name, [](const show::ShowStore& store) { return &store; });
  };
  // The address of b is kept from before the fault in a. Finding it unchanged afterwards proves
  // that b stayed open all along and wasn't merely opened again.
  const show::ShowStore* b = address("b");
  address("a");
  // A logic_error isn't a base::Failure, so it counts as a fault: the store it left behind may be
  // half changed and is dropped. The exception still reaches the caller.
  EXPECT_THROW(with_open_show(office(), "a", [](show::ShowStore&) { throw std::logic_error("x"); }),
               std::logic_error);
  EXPECT_EQ(office().open_shows().names(), std::vector<std::string>{"b"});
  EXPECT_EQ(road_error(office(), "a"), "");  // opened anew from its file
  EXPECT_EQ(address("b"), b);
  // A `Failure` is an answer, not a fault: the show stays open.
  EXPECT_THROW(with_open_show(office(), "b", [](show::ShowStore&) { base::fail("no"); }),
               base::Failure);
  EXPECT_EQ(address("b"), b);
}

TEST_F(OfficeTest, FaultOverTheWholeLibraryMakesItBusy) {
  show::store_open(library() / "a.show");
  // The fault happens while the lock covers all open shows, so there is no single show to drop.
  // From then on the library answers as busy.
  EXPECT_THROW(with_library_lock(office(), [](OpenShows&) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(road_error(office(), "a"), "the library is busy");
  EXPECT_EQ(road_error(office(), ".a"), "not a show: .a");  // the name check comes first
}

TEST(UndoLists, HoldAtMostOneHundredStepsPerShow) {
  UndoLists lists;
  // With 101 steps pushed, the oldest goes and 100 stay. The step pushed for b afterwards takes
  // nothing from the list of a, as the bound holds for each show.
  for (int i = 1; i <= 101; ++i) push_undo_step(lists, "a", "edit " + std::to_string(i), {});
  push_undo_step(lists, "b", "other", {});
  EXPECT_EQ(lists.size("a"), 100u);
  EXPECT_EQ(lists.top_label("a"), "edit 101");
  std::optional<UndoStep> last;
  // Steps come off newest first, from "edit 101" down to "edit 2", which empties the list.
  for (int i = 0; i < 100; ++i) last = lists.pop("a");
  EXPECT_EQ(last->label, "edit 2");  // the first step was dropped
  EXPECT_FALSE(lists.pop("a"));
  EXPECT_FALSE(lists.pop("A"));  // names are exact
  lists.drop("b");
  EXPECT_FALSE(lists.top_label("b"));
}

TEST_F(OfficeTest, UnknownNamesAreRecordedFailures) {
  // Command names are compared exactly: a capital letter or a leading space makes another name,
  // and the empty name is refused like any unknown one.
  EXPECT_EQ(error("Sync"), "unknown command Sync");
  EXPECT_EQ(error(""), "unknown command ");
  EXPECT_EQ(error(" error_log"), "unknown command  error_log");
  json ring = ok("error_log");
  // Three records for three failures, oldest first. Reading the log succeeds and adds none.
  ASSERT_EQ(ring.size(), 3u);
  EXPECT_EQ(ring[0], json({{"args", json::object()},
                           {"command", "Sync"},
                           {"error", "unknown command Sync"},
                           {"millis", 1'700'000'000'000u},
                           {"show", nullptr}}));
}

TEST(ErrorRecords, SecretsMaskedAtEveryDepth) {
  const std::string mask(kMask);
  // A value under access_key, token or password is masked whatever its type, null and 5 included,
  // also inside nested objects and lists. Other keys such as "name" keep their value.
  json args = {
      {"show", "Bern"}, {"access_key", "k-123456"},
      {"name", "anna"}, {"token", nullptr},
      {"password", 5},  {"account", {{"password", "pw"}, {"list", {{{"token", "t"}}, 3}}}}};
  // The access key also stands in the error text, so masking the arguments alone would still let
  // it into the record.
  json record = error_record("send", args, "refused key k-123456 twice", 7, {});
  EXPECT_EQ(record["args"],
            json({{"show", "Bern"},
                  {"access_key", mask},
                  {"name", "anna"},
                  {"token", mask},
                  {"password", mask},
                  {"account", {{"password", mask}, {"list", {{{"token", mask}}, 3}}}}}));
  EXPECT_EQ(record["show"], "Bern");
  EXPECT_EQ(record["error"], "refused key " + mask + " twice");
  // A key the office met elsewhere is masked too; short texts are left alone.
  EXPECT_EQ(
      error_record("x", json::array({1}), "key SECRET-9 or ab", 0, {"SECRET-9", "ab"})["error"],
      "key " + mask + " or ab");
  // Arguments that are a list or a plain text have no "show" to read, so the record's show is
  // null.
  json listed = error_record("x", json::array({1, "a"}), "e", 0, {});
  EXPECT_EQ(listed["args"], json::array({1, "a"}));
  EXPECT_EQ(listed["show"], nullptr);
  EXPECT_EQ(error_record("x", "text", "e", 0, {})["args"], "text");
}

// Nested `depth` lists around the value, built without recursion.
json nested(std::size_t depth, json inner) {
  json root = json::array();
  json* at = &root;
  for (std::size_t i = 1; i < depth; ++i) {
    at->push_back(json::array());
    at = &at->back();
  }
  at->push_back(std::move(inner));
  return root;
}

TEST_F(OfficeTest, DeepArgumentsAreRefusedAndRecordedShort) {
  json deep = json::object();  // moved in, never copied: a copy would recurse
  deep["show"] = nested(30'000, 1);
  EXPECT_EQ(error("nope", deep), "the arguments of nope nest deeper than 127 levels");
  // 127 levels are read as ever.
  json fits = json::object();
  // The arguments object is a level too: with 126 lists inside it reaches 127, the deepest that is
  // accepted.
  fits["x"] = nested(126, 1);
  EXPECT_EQ(error("nope", fits), "unknown command nope");
  const json ring = ok("error_log");
  // The refused call is recorded as well, so the record has to bound the depth on its own. Its
  // text stays short although the input had 30,000 levels.
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_LT(base::json::json_value_to_text(ring[0]).size(), 2'000u);
  // The copy stops at 32 levels with the cut mark.
  const json* at = &ring[0]["show"];
  std::size_t depth = 0;
  while (at->is_array()) at = &(*at)[0], ++depth;
  EXPECT_EQ(depth, kRecordDepth);
  EXPECT_EQ(*at, std::string(kCutMark));
  // Masking goes as deep as the record does, at any depth of the input.
  const json masked = error_record("x", nested(100'000, {{"token", "abcdef"}}), "e", 0, {});
  // Five levels lie within the bound, so the nesting comes back whole with just the token masked.
  EXPECT_EQ(mask_arguments(nested(5, {{"token", "abcdef"}})),
            nested(5, {{"token", std::string(kMask)}}));
  EXPECT_LT(base::json::json_value_to_text(masked).size(), 1'000u);
}

TEST_F(OfficeTest, HugeArgumentsAreCutInTheRingAndTheFile) {
  // 16 MiB of text, given as the show and twice more in a list, so each call carries about 48 MiB.
  const std::string name(16u << 20, 'x');
  for (int i = 0; i < 3; ++i) {
    office().call("delete_show", {{"show", name}, {"list", json::array({name, name})}});
  }
  const json ring = ok("error_log");
  ASSERT_EQ(ring.size(), 3u);
  const std::string show = ring[0]["show"].get<std::string>();
  EXPECT_EQ(show, std::string(kRecordTextBytes, 'x') + std::string(kCutMark));
  // The error text has its own bound, and the cut mark comes on top of it.
  EXPECT_LE(ring[0]["error"].get<std::string>().size(), kRecordErrorBytes + kCutMark.size());
  std::ifstream in(library() / "errors.log");
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    EXPECT_LT(line.size(), 2 * kRecordArgumentBytes);
    // Every line must still parse, so the cut has to be made in the values before they are
    // written. Cutting the finished line would leave broken JSON.
    EXPECT_NO_THROW(base::json::parse_json_value(line));
  }
  EXPECT_EQ(lines, 3);
}

// An error answer quotes a long argument as the record keeps it, with the
// cut mark, and says the rest of what it says; what it quotes of a file is
// bounded too.
TEST_F(OfficeTest, AnErrorAnswerCutsTheLongArgumentsItQuotes) {
  const std::string long_text(16u << 20, 'x');
  const std::string cut = std::string(kRecordTextBytes, 'x') + std::string(kCutMark);
  const fs::path file = dir_ / "export.txt";
  // The file holds event 1, so asking for the long id gets as far as the search for the event and
  // fails there.
  write_file(file, "Veltra: 3.3.15\n{\"veranstaltungen\":[{\"id\":1}]}");
  const fs::path header = dir_ / "header.txt";
  write_file(header, "Veltra: 1." + long_text + "\n{}");
  const std::pair<std::pair<std::string, json>, std::string> cases[] = {
      {{"delete_show", {{"show", long_text}}}, "not a show: " + cut},
      {{"import_veltra", {{"path", file.string()}, {"event", long_text}, {"mode", "ended"}}},
       "event " + cut + " is not in the file"},
      {{"veltra_events", {{"path", "/" + long_text}}},
       "/" + cut.substr(1) + ": File name too long"},
      {{"nope", {{"a", long_text}}}, "unknown command nope"},
  };
  for (const auto& [call, answer] : cases) {
    SCOPED_TRACE(call.first);
    EXPECT_EQ(error(call.first, call.second), answer);
  }
  // The long text comes out of the file's first line here, not from an argument, so the bound on
  // the whole error text applies.
  const std::string quoted = error("veltra_events", {{"path", header.string()}});
  EXPECT_TRUE(quoted.starts_with("exports of Veltra 1.xxx")) << quoted.substr(0, 40);
  EXPECT_TRUE(quoted.ends_with(kCutMark));
  EXPECT_LE(quoted.size(), kRecordErrorBytes + kCutMark.size());
}

TEST_F(OfficeTest, KnownSecretsAreMaskedWhereverTheyAreTyped) {
  // The secret is typed under keys that give no hint of it, so it can be masked only by its value,
  // also in the middle of a longer text.
  office().remember_secret("KEY-4711-abcd");
  error("nope", {{"name", "my key is KEY-4711-abcd"}, {"list", {{{"note", "KEY-4711-abcd"}}}}});
  const json args = ok("error_log")[0]["args"];
  const std::string mask(kMask);
  EXPECT_EQ(args, (json{{"name", "my key is " + mask}, {"list", {{{"note", mask}}}}}));
  // The log file is checked apart from the ring, since it is written as a copy of its own.
  EXPECT_EQ(read_file(library() / "errors.log").find("KEY-4711"), std::string::npos);
  // A secret cut in two by the bound is masked whole before the cut.
  const std::string text = std::string(kRecordTextBytes - 4, 'a') + "KEY-4711-abcd";
  EXPECT_EQ(error_record("x", {{"t", text}}, "e", 0, {"KEY-4711-abcd"})["args"]["t"],
            std::string(kRecordTextBytes - 4, 'a') + "\u2022" + std::string(kCutMark));
}

TEST_F(OfficeTest, RingKeepsTheLast200) {
  // The calls number 0 to 200, one more than the ring holds, so the record of 0 falls out and 1
  // becomes the oldest.
  for (int i = 0; i < 201; ++i) error("nope", {{"i", i}});
  json ring = ok("error_log");
  ASSERT_EQ(ring.size(), 200u);
  EXPECT_EQ(ring[0]["args"]["i"], 1);
  EXPECT_EQ(ring[199]["args"]["i"], 200);
}

TEST_F(OfficeTest, LogFileLinesAndSizeBound) {
  const fs::path log = library() / "errors.log";
  ok("error_log");
  EXPECT_FALSE(fs::exists(log));  // a success writes nothing
  // The line break in the name must be written as an escape, because the file keeps one record to
  // a line.
  error("bad\nname", {{"token", "abcd"}});
  std::string text = read_file(log);
  EXPECT_EQ(text,
            "{\"args\":{\"token\":\"\u2022\u2022\u2022\"},\"command\":\"bad\\nname\","
            "\"error\":\"unknown command bad\\nname\",\"millis\":1700000000000,\"show\":null}\n");

  // The size is looked at before a record is added. A file of exactly 1,000,000 bytes still takes
  // one more record, and a single byte beyond that starts the file anew.
  for (std::size_t size : {std::size_t{1'000'000}, std::size_t{1'000'001}}) {
    write_file(log, std::string(size - 1, 'x') + "\n");
    error("x");
    std::string after = read_file(log);
    if (size == 1'000'000) {
      EXPECT_EQ(after.substr(0, size), std::string(size - 1, 'x') + "\n");  // appended
      // One line end belongs to the filler and one to the new record. In the other case the filler
      // is gone and a single line remains.
      EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2);
    } else {
      EXPECT_EQ(after.rfind("{\"args\"", 0), 0u) << "a new file starts";
      EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1);
    }
  }
}

TEST_F(OfficeTest, ConcurrentFailuresKeepWholeLines) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([this, t] {
      // The threads call the office directly and leave the expectations to the main thread.
      for (int i = 0; i < 50; ++i) office().call("nope", {{"t", t}, {"i", i}});
    });
  }
  // All threads have to end before the file is read, or records could still be on their way.
  for (auto& worker : workers) worker.join();
  std::ifstream in(library() / "errors.log");
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    EXPECT_NO_THROW(base::json::parse_json_value(line)) << line;
  }
  // Four threads with 50 failures each make 200 records, which is also just what the ring can
  // hold, so a lost record would show in either count.
  EXPECT_EQ(lines, 200);
  EXPECT_EQ(ok("error_log").size(), 200u);
}

}  // namespace
}  // namespace corvano::office::testing
