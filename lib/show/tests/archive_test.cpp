// The show archive on real ZIP files: writing (judged by unzip), reading with
// every check and its message, and importing into a show file.

#include "corvano/show/archive.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <optional>

#include "corvano/base/failure.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "written_change.hpp"

namespace corvano::show {
namespace {

using namespace store_testing;

using Entries = std::vector<std::pair<std::string, std::string>>;

// A ZIP archive made straight with libzip: entries in this order, stored or
// deflated.
std::string zip_of(const Entries& entries, bool stored = false) {
  // The archive is built in memory: libzip writes it into a buffer source, and the bytes are read
  // back from that source once the archive is closed.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. The extra reference taken here keeps
  // the finished bytes readable after that, and zip_source_free below gives it back.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : entries) {
    // The last argument 0 leaves ownership of the content with the caller. libzip reads it when
    // zip_close packs the entry, so the strings in entries have to stay alive and unchanged until
    // then.
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // Packing and writing happen in this call, so target can be read for the finished archive only
  // after it.
  zip_close(archive);
  zip_source_open(target);
  std::string bytes;
  char buffer[4096];
  zip_int64_t n = 0;
  // Reads at most 4096 bytes at a time until a return of 0 marks the end. The last piece is
  // usually shorter, which is why n and not the buffer size is appended.
  while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

// Turns an expected refusal into text a test can compare. An action that finishes gives "(read)",
// which matches none of the expected messages, so a missing refusal fails the comparison.
// Exceptions other than base::Failure pass through to the test framework.
std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "(read)";
}

// version and format go in as they stand, without escaping. The count is stated by the caller and
// not taken from real lines, so it can disagree with them: manifest_json(10) beside nine lines
// makes an incomplete file. The event is null in each manifest made here.
std::string manifest_json(std::uint64_t operations, bool private_data = false,
                          const std::string& version = "1",
                          const std::string& format = "Corvano show") {
  return R"({"format":")" + format + R"(","version":)" + version +
         R"(,"app_version":"0.1.0","exported_at":"2024-05-01T08:30:00Z","event":null,)"
         R"("operations":)" +
         std::to_string(operations) + R"(,"private_data":)" + (private_data ? "true" : "false") +
         "}";
}

// Operation lines o1, o2, ... (each with its line feed).
std::vector<std::string> lines(int count) {
  // Line n holds operation "o" + n with stamp millis 10 * n, so the lines are already in stamp
  // order: lines(2) gives o1 at 10 and o2 at 20. In the returned vector, line n sits at index n -
  // 1.
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(operation_to_text(op("o" + std::to_string(i), 10 * i, 0, "d", refused("x"))) +
                  "\n");
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

// Puts the manifest first, the order the export also uses, and deflates both entries. Neither text
// is checked, so broken content reaches the import unchanged.
std::string archive_of(const std::string& manifest, const std::string& operations) {
  return zip_of({{"manifest.json", manifest}, {"operations.jsonl", operations}});
}

// A driving phase, class 7, with the counts given.
Change driving_class(std::optional<std::uint32_t> obstacles, std::optional<std::uint32_t> rounds) {
  Change change = class_set("c7", "7");
  // emplace starts from default driving settings, and both counts are then assigned. A nullopt
  // therefore means the count is absent, which is different from 0.
  DrivingSettings& driving = std::get<ClassSet>(change).class_->options.driving.emplace();
  driving.obstacles = obstacles;
  driving.rounds = rounds;
  return change;
}

// One operation with both a contact and a note. It serves as the change that an export without
// private data must drop, and that a file claiming to have none must not contain.
Change private_data() {
  PrivateDataDelivered change;
  change.contacts.push_back(
      Contact{5, "Frau", "Weg 1", "3600", "SUI", "anna@example.ch", "", "", "de", std::nullopt});
  change.notes.push_back(EntryNote{7, "late", ""});
  return change;
}

// The person is named both in the change and in its contact, and the two have to agree. This
// change counts as contact data too: the export without private data drops it along with the
// delivered data.
Change address_set() {
  AddressSet change;
  change.person = 5;
  change.town = "Thun";
  change.contact.person = 5;
  change.contact.street = "Gasse 2";
  return change;
}

// A show as the export command sees it: out of stamp order, with private
// data, an office address and an operation the replay refuses.
std::vector<Operation> show_log() {
  // "class" at millis 20 stands before "event" at 10, so an export that kept the log's order would
  // fail. Sorted, the ids run event, class, private, address, refused.
  return {op("class", 20, 0, "d", class_set("c1", "1")),
          op("event", 10, 0, "d", event_imported(123, "E123")),
          op("private", 30, 0, "d", private_data()), op("address", 40, 0, "d", address_set()),
          op("refused", 50, 0, "d", refused("nobody"))};
}

// Compared byte for byte, so the two-space indent, the key order and the lack of a line feed at
// the end all matter. The 5 is the length of show_log(), with the private operations counted.
constexpr const char* kManifestText = R"({
  "format": "Corvano show",
  "version": 1,
  "app_version": "0.1.0",
  "exported_at": "2024-05-01T08:30:00Z",
  "event": {
    "id": 123,
    "number": "E123",
    "title": [
      "Springen",
      "Dressur"
    ],
    "place": "Bern",
    "from": "2024-05-01",
    "to": "2024-05-02"
  },
  "operations": 5,
  "private_data": true
})";

TEST(ArchiveWrite, UnzipAcceptsTheFileAndItRoundTrips) {
  TempDir dir;
  const std::vector<Operation> log = show_log();
  const std::string bytes = write_show_archive(log, false, "0.1.0", "2024-05-01T08:30:00Z");
  const fs::path file = dir / "show.zip";
  // The archive goes to disk so that unzip and zipinfo, which share no code with the importer, can
  // judge it.
  write_file(file, bytes);

  const auto [test, status] = shell("unzip -t " + quoted(file));
  EXPECT_EQ(status, 0) << test;
  EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
  EXPECT_EQ(shell("unzip -Z1 " + quoted(file)).first, "manifest.json\noperations.jsonl\n");
  const std::string details = shell("zipinfo -v " + quoted(file)).first;
  for (const char* expected :
       {"compression method:                             deflated",
        "file last modified on (DOS date/time):          1980 Jan 1 00:00:00",
        "Unix file attributes (100644 octal):            -rw-r--r--"}) {
    // Each property has to hold for both entries, so its text must occur exactly twice in the
    // listing. The fixed date of 1980 keeps the time of writing out of the entries.
    std::size_t found = 0;
    for (std::size_t at = details.find(expected); at != std::string::npos;
         at = details.find(expected, at + 1)) {
      ++found;
    }
    EXPECT_EQ(found, 2u) << expected << "\n" << details;
  }
  EXPECT_EQ(shell("unzip -p " + quoted(file) + " manifest.json").first, kManifestText);

  const std::string jsonl = shell("unzip -p " + quoted(file) + " operations.jsonl").first;
  const std::vector<std::string> order = {"event", "class", "private", "address", "refused"};
  std::string expected;
  // Builds the expected entry from the log itself: for each id in stamp order, the operation's
  // text and one line feed, including after the last.
  for (const std::string& id : order) {
    for (const Operation& operation : log) {
      if (operation.id == id) expected += operation_to_text(operation) + "\n";
    }
  }
  EXPECT_EQ(jsonl, expected);

  const ImportedArchive imported = import_show_archive(bytes);
  EXPECT_EQ(base::json::to_indented_text(imported.manifest), kManifestText);
  // Stops the test if the number or order of operations is wrong, because the loop below uses
  // positions in order as indexes into the imported operations.
  ASSERT_EQ(ids_of(imported.operations), order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(operation_to_text(imported.operations[i]),
              operation_to_text(*std::find_if(
                  log.begin(), log.end(), [&](const Operation& o) { return o.id == order[i]; })));
  }
}

TEST(ArchiveWrite, WithoutPrivateDataLeavesOutContactData) {
  // The second argument asks for private data to be left out. "private" and "address" go, so the
  // manifest has to count the 3 operations that remain and not the 5 in the log; otherwise the
  // import would refuse the file as incomplete.
  const ImportedArchive imported =
      import_show_archive(write_show_archive(show_log(), true, "0.1.0", "t"));
  EXPECT_FALSE(imported.manifest.private_data);
  EXPECT_EQ(imported.manifest.operations, 3u);
  EXPECT_EQ(ids_of(imported.operations), (std::vector<std::string>{"event", "class", "refused"}));
  // The event still comes from the whole log.
  ASSERT_TRUE(imported.manifest.event);
  EXPECT_EQ(imported.manifest.event->id, 123u);

  const ImportedArchive plain = import_show_archive(
      write_show_archive({op("a", 1, 0, "d", refused("x"))}, false, "0.1.0", "t"));
  EXPECT_TRUE(plain.manifest.private_data) << "true even without such operations";
}

TEST(ArchiveWrite, StampOrderWithDevicesAndStableTies) {
  // Stamps compare by millis, then counter, then device. "first" wins by counter 4 although its
  // device "zz" is the highest, and "d" comes before "d1" because a prefix sorts lower. The three
  // operations with the stamp 1, 5, "d" are equal and keep their order in the log.
  const std::vector<Operation> log = {
      op("late", 2, 0, "a", refused("x")),   op("d1", 1, 5, "d1", refused("x")),
      op("tie1", 1, 5, "d", refused("x")),   op("prefix", 1, 5, "d", refused("x")),
      op("first", 1, 4, "zz", refused("x")), op("tie2", 1, 5, "d", refused("x"))};
  const ImportedArchive imported = import_show_archive(write_show_archive(log, false, "v", "t"));
  EXPECT_EQ(ids_of(imported.operations),
            (std::vector<std::string>{"first", "tie1", "prefix", "tie2", "d1", "late"}));
}

TEST(ArchiveWrite, EventSummaryAndEmptyShow) {
  const ImportedArchive empty = import_show_archive(write_show_archive({}, false, "v", "t"));
  EXPECT_FALSE(empty.manifest.event);
  EXPECT_EQ(empty.manifest.operations, 0u);
  EXPECT_TRUE(empty.operations.empty());
  const std::string bytes = write_show_archive({}, false, "v", "t");
  ArchiveReader reader = ArchiveReader::open(bytes);
  // The operations entry is written even when it is empty. A file that lacks it is refused, so an
  // empty show could not be read back without it.
  EXPECT_EQ(read_archive_entry(reader, kOperationsEntry), "");
  EXPECT_NE(read_archive_entry(reader, kManifestEntry).find(R"("event": null,)"),
            std::string::npos);

  // Two imports of event 123 with different numbers: the manifest has to describe the event as the
  // later one leaves it, here E123b. The cleared title must appear as an empty list and not be
  // dropped.
  Event renamed = event(123, "E123b");
  renamed.title.clear();
  const std::string renamed_bytes = write_show_archive(
      {op("a", 1, 0, "d", event_imported(123, "E123")),
       op("b", 2, 0, "d", EventImported{renamed, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}})},
      false, "v", "t");
  ArchiveReader renamed_reader = ArchiveReader::open(renamed_bytes);
  EXPECT_NE(read_archive_entry(renamed_reader, kManifestEntry).find("\"title\": [],\n"),
            std::string::npos);
  const ImportedArchive twice = import_show_archive(renamed_bytes);
  ASSERT_TRUE(twice.manifest.event);
  EXPECT_EQ(twice.manifest.event->number, "E123b");
  EXPECT_TRUE(twice.manifest.event->title.empty());
}

TEST(ArchiveWrite, ExportTime) {
  using namespace std::chrono;
  // 1714552200 is 19844 whole days plus 30600 seconds after the epoch, and 30600 seconds are 8
  // hours 30 minutes. The text is in UTC whatever the time zone of the machine.
  EXPECT_EQ(export_time_text(system_clock::time_point(seconds(1714552200))),
            "2024-05-01T08:30:00Z");
  EXPECT_EQ(export_time_text(system_clock::time_point(seconds(0))), "1970-01-01T00:00:00Z");
}

TEST(ArchiveRead, Refusals) {
  const std::vector<std::string> nine = lines(9);
  std::vector<std::string> twice = lines(8);
  twice[7] = twice[2];
  std::vector<std::string> bad8 = lines(9);
  // This object ends after the stamp, without author or change. The line feed is a separate
  // literal because a raw string would keep \n as two characters.
  bad8[7] = R"({"id":"o8","stamp":{"millis":1,"counter":0,"device":"d"}})"
            "\n";
  const std::string line1 = lines(1)[0];
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // the whole message, or its beginning when it ends in "..."
  };
  const std::vector<Case> cases = {
      {"not a ZIP file", "Veltra export\r\n1;2;3\r\n", "not an Corvano show file"},
      {"no bytes", "", "not an Corvano show file"},
      {"no manifest", zip_of({{"operations.jsonl", ""}}),
       "not an Corvano show file (no manifest.json)"},
      {"no operations", zip_of({{"manifest.json", manifest_json(0)}}),
       "not an Corvano show file (no operations.jsonl)"},
      {"format first", archive_of(manifest_json(0, false, "5", "Other show"), ""),
       "not an Corvano show file (Other show)"},
      {"whole manifest read first",
       archive_of(R"({"format":"Other","version":5,"app_version":"","exported_at":"",)"
                  R"("operations":0})",
                  ""),
       "manifest.json: missing field `private_data`..."},
      {"a key twice", archive_of(R"({"format":"Corvano show","format":"Corvano show"})", ""),
       "manifest.json: duplicate field `format`..."},
      {"text after the manifest", archive_of(manifest_json(0) + " x", ""),
       "manifest.json: trailing characters..."},
      {"newer version", archive_of(manifest_json(0, false, "2"), ""),
       "written by a newer version of Corvano (format 2, this app reads up to 1); update the app"},
      {"fewer lines", archive_of(manifest_json(10), joined(nine)),
       "incomplete file: 9 operations, the manifest says 10"},
      {"more lines", archive_of(manifest_json(10), joined(lines(11))),
       "incomplete file: 11 operations, the manifest says 10"},
      {"an id twice", archive_of(manifest_json(8), joined(twice)),
       "operations.jsonl, line 8: operation o3 twice"},
      {"a bad line 8", archive_of(manifest_json(9), joined(bad8)),
       "operations.jsonl, line 8: missing field `author`..."},
      {"blank line 2, broken line 3", archive_of(manifest_json(2), line1 + "\n{\"id\":\n"),
       "operations.jsonl, line 3: EOF while parsing a value..."},
      {"text after a line",
       archive_of(manifest_json(1), line1.substr(0, line1.size() - 1) + " ,\n"),
       "operations.jsonl, line 1: trailing characters..."},
      {"private data where none",
       archive_of(manifest_json(2),
                  line1 + operation_to_text(op("p", 5, 0, "d", private_data())) + "\n"),
       "operations.jsonl, line 2: private data in a file that says it has none"},
      {"millis beyond a show file",
       archive_of(manifest_json(1),
                  operation_to_text(op("m", 9223372036854775808u, 0, "d", refused("x"))) + "\n"),
       "operations.jsonl, line 1: stamp millis 9223372036854775808 is too large for a show file "
       "(at most 9223372036854775807)"},
      {"not UTF-8", archive_of(manifest_json(0), "\xFF\n"),
       "operations.jsonl: the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = failure_of([&] { import_show_archive(c.bytes); });
    const bool prefix = c.message.ends_with("...");
    if (prefix) {
      // Cuts off the three dots and compares just that many characters, so the rest of the JSON
      // reader's message may vary. A message shorter than head is not cut and simply compares
      // unequal.
      const std::string head = c.message.substr(0, c.message.size() - 3);
      EXPECT_EQ(message.substr(0, head.size()), head) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
  }
}

TEST(ArchiveRead, LenientForms) {
  const std::vector<std::string> two = lines(2);
  // Removes the line feed that lines() adds, so that a case can put another ending, or none, in
  // its place.
  const auto strip = [](std::string line) {
    line.pop_back();
    return line;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Forms the export does not write but the import must accept: CRLF, blank lines, spaces before
  // an object, a last line without its end, stored entries in any order, extra entries, unknown
  // keys and a missing event key. Version 0 passes because just versions above 1 are refused.
  const std::vector<Case> cases = {
      {"bare line feeds", archive_of(manifest_json(2), joined(two))},
      {"CRLF and blank lines", archive_of(manifest_json(2), "\r\n" + strip(two[0]) + "\r\n\r\n \t" +
                                                                strip(two[1]) + "\r\n")},
      {"no line feed at the end", archive_of(manifest_json(2), two[0] + strip(two[1]))},
      {"stored, reversed, with more entries", zip_of({{"readme.txt", "hello"},
                                                      {"operations.jsonl", joined(two)},
                                                      {"manifest.json", manifest_json(2)}},
                                                     true)},
      {"version 0, other keys, other order, no event",
       archive_of(R"({"private_data":false,"operations":2,"extra":[1,{"a":null}],)"
                  R"("exported_at":"x","app_version":"y","version":0,"format":"Corvano show"})",
                  joined(two))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedArchive imported = import_show_archive(c.bytes);
    EXPECT_EQ(ids_of(imported.operations), (std::vector<std::string>{"o1", "o2"}));
    EXPECT_FALSE(imported.manifest.event);
  }
}

// The lines this program writes are read in one pass; every other line by
// the JSON reader. Both must read each line alike, or refuse it with the
// same text: the lines of a synthetic show, and lines made from them with
// free texts, escapes, numbers at their bounds, blanks and other key orders.
TEST(ArchiveRead, WrittenLinesReadAsTheJsonReaderReadsThem) {
  std::vector<std::string> cases;
  // The synthetic operations supply lines in the form the program writes them. The hand-made lines
  // that follow each depart from that form in some respect or sit at a bound.
  for (const Operation& operation :
       synthetic_show({.entries = 40, .classes = 3, .operations = 600})) {
    cases.push_back(operation_to_text(operation));
  }
  const std::string change = write_change_json(Change(ClassFinalised{"c1", {}}));
  const auto line = [&](std::string_view id, std::string_view millis, std::string_view counter,
                        std::string_view device, std::string_view author) {
    // Doubled braces stand for single ones in the result. The values go in as raw JSON, quotes
    // included, so that a case can also pass null, a bare number or an escape where a string
    // belongs.
    return base::fill(R"({{"id":{},"stamp":{{"millis":{},"counter":{},"device":{}}},)"
                      R"("author":{},"change":{}}})",
                      id, millis, counter, device, author, change);
  };
  // The quote, line feed, tab and control character must be escaped in the text, while the
  // accented letters are several bytes of UTF-8. Together they test that unescaping gives back the
  // same strings.
  Operation written = op("w\"1\n", 7, 3, "dé\tv", ClassFinalised{"c1", {}}, "Zoë \"Z\"\x01");
  cases.push_back(operation_to_text(written));
  cases.push_back(line(R"("a")", "0", "0", R"("d")", R"("Anna")"));
  // These are the largest values allowed: 2^63 - 1 for millis in a show file and 2^32 - 1 for the
  // counter. The next three lines go past a bound, with millis at 2^64 - 1 and 2^64, and the
  // counter at 2^32.
  cases.push_back(line(R"("a")", "9223372036854775807", "4294967295", R"("d")", R"("")"));
  cases.push_back(line(R"("a")", "18446744073709551615", "1", R"("d")", R"("x")"));
  cases.push_back(line(R"("a")", "18446744073709551616", "1", R"("d")", R"("x")"));
  cases.push_back(line(R"("a")", "1", "4294967296", R"("d")", R"("x")"));
  // JSON allows no leading zero, so 01 is malformed, while 1.0 and -1 are well-formed numbers that
  // are not unsigned integers. The one-pass reader must not take the digits it knows and overlook
  // the rest.
  cases.push_back(line(R"("a")", "01", "1", R"("d")", R"("x")"));
  cases.push_back(line(R"("a")", "1.0", "1", R"("d")", R"("x")"));
  cases.push_back(line(R"("a")", "-1", "1", R"("d")", R"("x")"));
  cases.push_back(line(R"("a")", "1", "1", R"("d")", R"("\/x")"));
  cases.push_back(line(R"("a")", "1", "1", R"("d")", "\"\xff\""));
  cases.push_back(line(R"("a")", "1", "1", R"("d")", "null"));
  cases.push_back(line("1", "1", "1", R"("d")", R"("x")"));
  cases.push_back(" " + line(R"("a")", "1", "1", R"("d")", R"("x")") + "\t\r");
  cases.push_back(line(R"("a")", "1", "1", R"("d")", R"("x")") + ",");
  cases.push_back(R"({"stamp":{"millis":1,"counter":1,"device":"d"},"id":"a","author":"x",)"
                  R"("change":)" + change + "}");
  cases.push_back(R"({"id":"a","stamp":{"millis":1,"counter":1,"device":"d"},"author":"x",)"
                  R"("change":)" + change + R"(,"id":"b"})");
  // The closing brace of the operation is missing, so the text ends where a comma or brace should
  // follow.
  cases.push_back(R"({"id":"a","stamp":{"millis":1,"counter":1,"device":"d"},"author":"x",)"
                  R"("change":)" + change);
  // The quick road takes what this program writes, escapes and all.
  Operation taken;
  // Comparing results alone would not show a quick reader that turns down every line, since the
  // JSON reader would then do all the work. These checks require it to accept written lines
  // itself.
  EXPECT_TRUE(detail::read_written_operation(cases.front(), taken));
  EXPECT_TRUE(detail::read_written_operation(operation_to_text(written), taken));
  EXPECT_EQ(operation_to_text(taken), operation_to_text(written));
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    std::string expected;
    try {
      expected = operation_to_text(read_operation_json<Change>(text));
    } catch (const base::Failure& failure) {
      expected = "operations.jsonl, line 1: " + failure.message();
    }
    std::string read;
    try {
      // at(0) throws std::out_of_range when no operation was read. That is not a base::Failure, so
      // the test fails instead of comparing an empty text.
      read = operation_to_text(read_archive_operations(text, true).at(0));
    } catch (const base::Failure& failure) {
      read = failure.message();
    }
    // The bound on millis belongs to show files and has its own message, so a line refused for it
    // is not compared. 18446744073709551615 is such a line, being above 9223372036854775807.
    if (read.find("is too large for a show file") != std::string::npos) continue;
    EXPECT_EQ(read, expected);
  }
  // An id spelled plainly and the same id spelled with an escape are one id.
  const std::string plain = line(R"("ab")", "1", "1", R"("d")", R"("x")");
  const std::string escaped = line(R"("a\u0062")", "2", "1", R"("d")", R"("x")");
  for (const auto& [first, second] : {std::pair{plain, escaped}, std::pair{escaped, plain}}) {
    try {
      read_archive_operations(first + "\n" + second + "\n", true);
      ADD_FAILURE() << "read";
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(), "operations.jsonl, line 2: operation ab twice");
    }
  }
}

TEST(ArchiveRead, CountsPastWhatAClassMayHaveAreReadBounded) {
  // A show holds such counts from before they were checked where they come
  // in, bounded on both sides; its own archive reads as the show holds them.
  Change seen_wide = driving_class(20'000'000u, 3u);
  // Gives the class held in seen its own count of 13 obstacles, one above the bound, to test that
  // seen is bounded as well as class_.
  std::get<ClassSet>(seen_wide).seen = std::get<ClassSet>(driving_class(13u, {})).class_;
  const std::string operations =
      operation_to_text(op("c1", 5, 0, "d", driving_class(4294967295u, {}))) + "\n" +
      operation_to_text(op("c2", 6, 0, "d", driving_class({}, 10000000u))) + "\n" +
      operation_to_text(op("c3", 7, 0, "d", seen_wide)) + "\n" +
      operation_to_text(op("c4", 8, 0, "d", driving_class(0u, 0u))) + "\n";
  const ImportedArchive imported = import_show_archive(archive_of(manifest_json(4), operations));
  ASSERT_EQ(imported.operations.size(), 4u);
  const auto driving = [&](std::size_t at) {
    return *std::get<ClassSet>(imported.operations[at].change).class_->options.driving;
  };
  // Obstacles are brought into the range 1 to 12 and rounds into 1 to 2: 4294967295 and 20000000
  // become 12, 10000000 and 3 become 2, and 0 becomes 1. A count that was absent stays absent and
  // is not raised to 1.
  EXPECT_EQ(driving(0).obstacles, 12u);
  EXPECT_EQ(driving(0).rounds, std::nullopt);
  EXPECT_EQ(driving(1).obstacles, std::nullopt);
  EXPECT_EQ(driving(1).rounds, 2u);
  EXPECT_EQ(driving(2).obstacles, 12u);
  EXPECT_EQ(driving(2).rounds, 2u);
  const ClassSet& seen = std::get<ClassSet>(imported.operations[2].change);
  EXPECT_EQ((*seen.seen)->options.driving->obstacles, 12u);
  // No obstacle and no round: the fewest a class may have.
  EXPECT_EQ(driving(3).obstacles, 1u);
  EXPECT_EQ(driving(3).rounds, 1u);
}

TEST(ArchiveRead, DamagedEntryFailsItsChecksum) {
  std::string bytes =
      zip_of({{"manifest.json", manifest_json(1)}, {"operations.jsonl", lines(1)[0]}}, true);
  const std::size_t at = bytes.find("\"id\":\"o1\"");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 7] = '2';  // o1 becomes o2 in the stored data, not in its CRC
  EXPECT_EQ(failure_of([&] { import_show_archive(bytes); }), "operations.jsonl: CRC error");
}

TEST(ArchiveRead, TooManyLinesAreRefused) {
  // The line feeds alone make 4000000 blank lines, and the operation stands on the one after.
  // Blank lines count towards the limit although they hold no operation; the manifest's count of 1
  // is right, so the limit is what refuses the file.
  const std::string text = std::string(kArchiveLineLimit, '\n') + lines(1)[0];
  EXPECT_EQ(failure_of([&] { import_show_archive(archive_of(manifest_json(1), text)); }),
            "operations.jsonl: more than 4000000 lines, more than any show holds");
}

TEST(ArchiveRead, TooLargeEntryIsRefusedBeforeItIsRead) {
  // Written by Python's zipfile, streamed: 257 MiB of line feeds.
  TempDir dir;
  const fs::path file = dir / "big.zip";
  // The four backslashes become two in the C++ string and one inside the shell's double quotes, so
  // Python writes real line feeds. 257 blocks of 1048576 bytes make 269484032, one block over the
  // limit of 256. Python's errors are sent to output for the assertion below.
  const auto [output, status] = shell(
      "python3 -c \"import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as z:\n"
      "  z.writestr('manifest.json', '{}')\n"
      "  with z.open('operations.jsonl', 'w') as f:\n"
      "    for _ in range(257): f.write(b'\\\\n' * (1 << 20))\n\" " +
      quoted(file) + " 2>&1");
  ASSERT_EQ(status, 0) << output;
  const std::string bytes = read_file(file);
  ArchiveReader reader = ArchiveReader::open(bytes);
  // Reads the entry directly because an import would look at the manifest first and refuse {} for
  // its missing fields.
  EXPECT_EQ(failure_of([&] { read_archive_entry(reader, kOperationsEntry); }),
            "operations.jsonl: unpacks to more than 256 MB, more than any show holds");
}

// Each test starts with a show of event 124 that holds two operations, at millis 10 and 20, and
// the one class c1. The counts in the tests build on these two.
class ImportIntoShow : public testing::Test {
 protected:
  void SetUp() override {
    store_.emplace(store_open(dir_ / "show.show"));
    store_record(*store_, {op("e", 10, 0, "d", event_imported(124, "E124")),
                           op("c", 20, 0, "d", class_set("c1", "1"))});
  }
  // The file holds f1 and f2, and with an id also an event import. That one is appended last but
  // has the lowest stamp, 5, so the export puts it first. f1 is a change the replay refuses.
  std::string file_of_event(std::optional<std::uint64_t> id, const std::string& number) {
    std::vector<Operation> log = {op("f1", 30, 0, "x", refused("f1")),
                                  op("f2", 40, 0, "x", class_set("c2", "2"))};
    if (id) log.push_back(op("fe", 5, 0, "x", event_imported(*id, number)));
    return write_show_archive(log, false, "0.1.0", "t");
  }

  // Members are destroyed in reverse order, so the store has to be declared after the directory
  // that holds its file.
  TempDir dir_;
  std::optional<ShowStore> store_;
};

TEST_F(ImportIntoShow, ItsOwnExportAddsNothing) {
  const std::string bytes = write_show_archive(store_all_operations(*store_), false, "0.1.0", "t");
  // Operations whose ids the show already has are not added again, so repeating the import leaves
  // 2. The manifest returned still gives the file's own count, not the number added.
  for (int round = 0; round < 2; ++round) {
    const Manifest manifest = import_archive_into_show(*store_, bytes);
    EXPECT_EQ(manifest.operations, 2u);
    EXPECT_EQ(store_count_operations(*store_), 2);
  }
}

TEST_F(ImportIntoShow, AnotherEventIsRefusedAndNothingChanges) {
  EXPECT_EQ(failure_of([&] { import_archive_into_show(*store_, file_of_event(123, "E123")); }),
            "the file holds event E123 (123), this show is E124 (124)");
  // The event does not stand in the way here; the file is one line short of its manifest. Its
  // single operation must not be recorded before the count is checked.
  EXPECT_EQ(failure_of([&] {
              import_archive_into_show(*store_, archive_of(manifest_json(2), joined(lines(1))));
            }),
            "incomplete file: 1 operations, the manifest says 2");
  // Looks at both the stored operations and the state in memory: neither class c2 nor a later
  // stamp from the refused files may have reached them.
  EXPECT_EQ(store_count_operations(*store_), 2);
  EXPECT_EQ(store_->state.classes.size(), 1u);
  EXPECT_EQ(store_->state.last_stamp, (Stamp{20, 0, "d"}));
}

TEST_F(ImportIntoShow, MatchingOrMissingEventsAreImportedAsUnsynced) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> id;
  };
  for (const Case& c : {Case{"same id, other number", 124}, Case{"file without event", {}}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ShowStore store = store_open(dir / "s.show");
    // The show's own operation is recorded as synced, so the unsynced count below covers exactly
    // the imported ones: 3 from a file with an event, 2 from one without. Events match by id
    // alone, as the differing number shows.
    store_record_synced(store, {op("e", 10, 0, "d", event_imported(124, "E124"))});
    import_archive_into_show(store, file_of_event(c.id, "other number"));
    EXPECT_EQ(store_count_operations(store), c.id ? 4 : 3);
    EXPECT_EQ(store_count_unsynced(store), c.id ? 3 : 2);
    EXPECT_TRUE(store.state.classes.contains("c2"));
    // An operation the replay refuses is still imported and counted; it appears as a conflict and
    // does not make the import fail.
    EXPECT_EQ(store.state.conflicts.back().operation, "f1");
  }
  TempDir dir;
  // A show without an event has nothing to disagree with, so it accepts the file and takes over
  // its event.
  ShowStore without = store_open(dir / "s.show");
  import_archive_into_show(without, file_of_event(123, "E123"));
  ASSERT_TRUE(without.state.event);
  EXPECT_EQ(without.state.event->id, 123u);
}

}  // namespace
}  // namespace corvano::show
