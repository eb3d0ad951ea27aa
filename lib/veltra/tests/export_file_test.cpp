// Reading Veltra export files, listing their events and cutting out the
// tables of one event.

#include "corvano/veltra/export_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "corvano/base/failure.hpp"
#include "corvano_test_paths.hpp"

namespace corvano::veltra {
namespace export_file_test {

std::string fixture(const char* name) {
  std::ifstream in(std::string(corvano_test_data()) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string error_of(std::string_view bytes) {
  try {
    read_veltra_export(bytes);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "read";
}

// What reading the bytes in pieces of `piece` bytes gives: the version and
// the stores' compact text, or the error.
std::string reading_in_pieces(std::string_view bytes, std::size_t piece) {
  try {
    ExportBytesInMemory pieces(bytes, piece);
    const VeltraExport file = read_veltra_export(pieces);
    return file.version + "|" +
           file.stores.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

const std::pair<std::string, std::string> kErrorCases[] = {
    {"Veltra: 3.3.15\n\xff", "not a Veltra export (not text)"},
    {"Veltra: 3.3.15", "not a Veltra export (no header line)"},
    {"veltra: 3.3.15\n{}", "not a Veltra export (no \"Veltra: <version>\" line)"},
    {"\xef\xbb\xbfVeltra: 3.3.15\n{}", "not a Veltra export (no \"Veltra: <version>\" line)"},
    {"Veltra: 3.3\n{}", "exports of Veltra 3.3 cannot be read (from 3.3.0 on)"},
    {"Veltra: 3.2.99\n{}", "exports of Veltra 3.2.99 cannot be read (from 3.3.0 on)"},
    {"Veltra: x\n{}", "exports of Veltra x cannot be read (from 3.3.0 on)"},
    {"Veltra: 3.3.15\n{}%4", "not a Veltra export: bad escape at 2"},
    {"Veltra: 3.3.15\n{%G1}", "not a Veltra export: bad escape at 1"},
    {"Veltra: 3.3.15\n{\"a\":\"%FF\"}", "not a Veltra export: bad UTF-8 in an escape"},
    {"Veltra: 3.3.15\n", "not a Veltra export: EOF while parsing a value at line 1 column 0"},
    {"Veltra: 3.3.15\n[1]", "not a Veltra export (no stores)"},
    {"Veltra: 3.3.15\n" + std::string(200, '[') + std::string(200, ']'),
     "not a Veltra export: recursion limit exceeded at line 1 column 128"},
    // The first error of the file in the order of the checks, wherever it
    // stands: text before header, header before escapes, escapes before the
    // decoded text, the decoded text before its JSON.
    {"veltra: 3.3.15\n{%G1}\xff", "not a Veltra export (not text)"},
    {"veltra: 3.3.15\n{%G1}", "not a Veltra export (no \"Veltra: <version>\" line)"},
    {"Veltra: 3.3.15\n{\"a\":\"%FF\"}%4", "not a Veltra export: bad escape at 11"},
    {"Veltra: 3.3.15\n[x]{\"a\":\"%FF\"}", "not a Veltra export: bad UTF-8 in an escape"},
    {"Veltra: 3.3.15\n%7B%22a%22:1,%0A%22b%22:x%7D",
     "not a Veltra export: expected value at line 2 column 5"},
    {"Veltra: 3.3.15\n{} %C2%A0", "not a Veltra export: trailing characters at line 1 column 4"},
    {"Veltra: 3.3.15\n{}\xC2\xA0 \r\n", "read"},
    {"Veltra: 3.3.15\n{}%4 \n", "not a Veltra export: bad escape at 2"},
    {"Veltra: 3.3.15\n{\"a\":\"\xC3", "not a Veltra export (not text)"},
    // Escapes after long runs without one, and escapes of bytes beyond
    // ASCII after characters beyond it that stand as they are.
    {"Veltra: 3.3.15\n{\"abcdefghijkl%G1\":1}", "not a Veltra export: bad escape at 14"},
    {"Veltra: 3.3.15\n{\"abcdefghijklmnop\":1}%4", "not a Veltra export: bad escape at 22"},
    {"Veltra: 3.3.15\n{\"a\xC3\xA9"
     "bcdefghijklmno%22:%22%C3%A9%41\"}",
     "read"},
    {"Veltra: 3.3.15\n{\"\xC3\xA9\":\"%C3A\"}", "not a Veltra export: bad UTF-8 in an escape"},
    {"Veltra: 3.3.15\n{\"\xC3\xA9\":\"\xC3\xA9%A9\"}",
     "not a Veltra export: bad UTF-8 in an escape"},
};

TEST(VeltraExportFile, Errors) {
  for (const auto& [bytes, message] : kErrorCases)
    EXPECT_EQ(error_of(bytes), message) << bytes.substr(0, 40);
}

// The file is read in pieces: any size of piece gives what one piece gives,
// even where an escape, a character, a number or a text stands across two.
TEST(VeltraExportFile, PiecesReadAsTheWholeFile) {
  std::vector<std::string> files;
  for (const auto& [bytes, message] : kErrorCases) files.push_back(bytes);
  files.push_back(fixture("two_events.txt"));
  files.push_back(
      " Veltra: 3.3.15 \r\n %7b%22a%22:%22%c3%a9%25+%22,\"n\":[1.5e3,-7,"
      "123456789012345678901234],\n\"t\":\"Z\xC3\xA9lie \\u00e9\"%7D \n\t\xE2\x80\x83");
  for (const std::string& file : files) {
    const std::string whole = reading_in_pieces(file, file.size() + 1);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}})
      EXPECT_EQ(reading_in_pieces(file, piece), whole) << file.substr(0, 40) << " by " << piece;
  }
}

// The event list as the office answers it (summaries and access keys), or
// the error: through the whole reading, or through the reading that keeps
// only what the list needs.
std::string listing(std::string_view bytes, std::size_t piece, bool whole) {
  try {
    ExportBytesInMemory pieces(bytes, piece);
    std::vector<VeltraEventSummary> list;
    std::map<std::string, std::string> keys;
    std::string version;
    if (whole) {
      const VeltraExport file = read_veltra_export(pieces);
      list = list_veltra_events(file);
      keys = veltra_event_keys(file);
      version = file.version;
    } else {
      const VeltraEventsOfFile events = read_veltra_events(pieces);
      list = list_veltra_events(events);
      keys = veltra_event_keys(events.file);
      version = events.file.version;
    }
    nlohmann::json answer = nlohmann::json::array();
    for (const VeltraEventSummary& summary : list) answer.push_back(summary_to_json(summary));
    return version + "|" + answer.dump() + "|" + nlohmann::json(keys).dump();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// The files of the error cases and the fixtures of the ended show.
std::vector<std::string> error_cases_and_fixtures() {
  std::vector<std::string> files;
  for (const auto& [bytes, message] : kErrorCases) files.push_back(bytes);
  for (const char* name :
       {"two_events.txt", "ended_event.txt", "ended_classes.txt", "ended_results.txt"})
    files.push_back(fixture(name));
  return files;
}

// Listing the events keeps only the events and their counts, yet gives what
// the whole reading gives: the same list and keys, or the same first error.
TEST(VeltraExportFile, TheListingGivesWhatTheWholeReadingGives) {
  const std::string longer(kMaxVeltraTextBytes + 1, 't');
  const std::string head = "Veltra: 3.3.15\n";
  std::vector<std::string> files = error_cases_and_fixtures();
  for (
      const std::string& stores : {
          // Counted stores given twice, or of another kind, or not records.
          std::string(
              R"({"veranstaltungen":[{"id":1},{"id":"2"}],"nennungen":[{"veranstaltung_id":1}],)"
              R"("nennungen":[{"veranstaltung_id":"1"},{"veranstaltung_id":2},3,[]]})"),
          std::string(
              R"({"nennungen":[{"veranstaltung_id":1}],"veranstaltungen":[{"id":1}],"nennungen":{}})"),
          std::string(R"({"veranstaltungen":{"id":1},"resultate":[{"veranstaltung_id":1}]})"),
          std::string(
              R"({"veranstaltungen":[{"id":1,"access_key":" k "}],"veranstaltungen":[{"id":2}]})"),
          // Overlong texts: the error names the last store holding one,
          // a replaced store's or member's text is none.
          "{\"resultate\":[\"" + longer + "\"],\"nennungen\":[{\"" + longer + "\":1}]}",
          "{\"starter\":[1,\"" + longer + "\"],\"nennungen\":[{\"x\":1}]}",
          "{\"starter\":[\"" + longer + "\"],\"starter\":[1]}",
          "{\"starter\":[{\"a\":\"" + longer + "\",\"a\":1}]}",
          "{\"starter\":\"" + longer + "\",\"localstore\":{\"1\":\"" + longer + "\"}}",
          "{\"veranstaltungen\":[{\"erste_titelzeile\":\"" + longer + "\"}],\"zz\":[]}",
          // Syntax errors inside a store that is let go, and at its end.
          std::string(R"({"starter":[{"a":1},{"a":tru}]})"),
          std::string(R"({"starter":[{"a":1},]})"),
          std::string(R"({"starter":[{"a":1} {"a":2}]})"),
          std::string(R"({"localstore":{"1":[}})"),
          std::string(R"({"nennungen":[)"),
          "{\"starter\":" + std::string(200, '[') + std::string(200, ']') + "}",
          std::string(R"([{"veranstaltungen":[]}])"),
      })
    files.push_back(head + stores);
  for (const std::string& file : files) {
    const std::string whole = listing(file, file.size() + 1, true);
    for (const std::size_t piece : {file.size() + 1, std::size_t{1}, std::size_t{7}})
      EXPECT_EQ(listing(file, piece, false), whole) << file.substr(0, 60) << " by " << piece;
  }
  EXPECT_EQ(listing(fixture("two_events.txt"), 64, false),
            R"(3.3.15|[{"entries":2,"from":"2024-05-01","id":"7","number":"4711","results":1,)"
            R"("title":"Concours de Sautherin","to":"2024-05-03"},{"entries":1,"from":)"
            R"("2024-06-07","id":"8","number":"4712","results":0,"title":"Springtage Wolfenau",)"
            R"("to":"2024-06-09"}]|{"8":"k-4712-fictional"})");
}

// The members of the records of `resultate` and `starter` that the import
// of an ended show reads.
const std::set<std::string> kResultMembers = {
    "customRang", "details",          "equipe_id",          "gestrichen",
    "id",         "pruefung_id",      "starter_id",         "strafpunkte",
    "typ",        "veranstaltung_id", "zwischenpruefung_id"};
const std::set<std::string> kStarterMembers = {
    "equipe_reihenfolge", "id", "nennung_id", "pruefung_id", "reihenfolge", "veranstaltung_id",
    "zwischenpruefung_id"};

// What the reading for the import of an ended show gives, or its error:
// through it, or through the whole reading with the members of the results
// and starters that the import does not read (the entries that the results
// repeat among them) taken out afterwards.
std::string reading_for_the_import(std::string_view bytes, std::size_t piece, bool whole) {
  try {
    ExportBytesInMemory pieces(bytes, piece);
    VeltraExport file =
        whole ? read_veltra_export(pieces) : read_veltra_export_for_ended_import(pieces);
    for (const auto& [store, kept] :
         {std::pair{"resultate", &kResultMembers}, std::pair{"starter", &kStarterMembers}}) {
      if (!whole || !file.stores.contains(store) || !file.stores[store].is_array()) continue;
      for (nlohmann::json& row : file.stores[store]) {
        if (!row.is_object()) continue;
        for (auto member = row.begin(); member != row.end();)
          member = kept->contains(member.key()) ? std::next(member) : row.erase(member);
      }
    }
    return file.version + "|" +
           file.stores.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// The import of an ended show never reads the entry a result repeats, nor
// the other members of results and starters it has no use for: its reading
// passes them over, and otherwise gives what the whole reading gives, the
// same stores or the same first error, wherever in them an error stands.
TEST(VeltraExportFile, TheReadingForTheImportPassesOverTheResultsEntries) {
  const std::string longer(kMaxVeltraTextBytes + 1, 't');
  const std::string head = "Veltra: 3.3.15\n";
  std::vector<std::string> files = error_cases_and_fixtures();
  for (const std::string& stores : {
           std::string(R"({"resultate":[{"id":1,"nennung":{"id":2,"pferde":[{"pferd_id":3}]},)"
                       R"("details":{"zeit":"61.5"},"nennung":null,"rang":1},7,[{"nennung":1}]]})"),
           std::string(R"({"resultate":{"nennung":1},"nennungen":[{"nennung":1}]})"),
           std::string(R"({"resultate":[{"id":1,"nennung":{"id":tru}}]})"),
           std::string(R"({"resultate":[{"id":1,"nennung":{"id":1},}]})"),
           std::string(R"({"resultate":[{"id":1 "nennung":1}]})"),
           std::string(R"({"resultate":[{"id":1,"nennung":[}])"),
           "{\"resultate\":[{\"nennung\":" + std::string(200, '[') + std::string(200, ']') + "}]}",
           "{\"resultate\":[{\"id\":1,\"nennung\":{\"name\":\"" + longer + "\"}}]}",
           "{\"resultate\":[{\"nennung\":{\"name\":\"" + longer + "\"}}],\"zz\":[\"" + longer +
               "\"]}",
           // The other members passed over: kept ones around them, given
           // twice, out of order, and errors inside them and after them.
           std::string(R"({"resultate":[{"typ":"springen","stufe":{"a":[1,2]},"rang":3,)"
                       R"("id":"r1","details":{"zeit_1":"61.5"},"id":"r2"}],)"
                       R"("starter":[{"startnummer":7,"reihenfolge":2,"id":"s1",)"
                       R"("ausschreibung_pruefung_id":1000,"nennung_id":5,"nennung_id":6}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":tru}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":{"a":1,}}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":[1 2]}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":"%G1"}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":"%FF"}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":"a\qb"}]})"),
           std::string(R"({"starter":[{"id":1,"startnummer":1,}]})"),
           std::string(R"({"resultate":[{"id":1,"stufe":-}]})"),
           std::string(R"({"resultate":[{"id":1,"stufe":01}]})"),
           std::string(R"({"resultate":[{"stufe":1}],"starter":[{"id":1,"reihenfolge":tru}]})"),
           "{\"starter\":[{\"startnummer\":" + std::string(200, '[') + std::string(200, ']') +
               "}]}",
           "{\"starter\":[{\"id\":1,\"startnummer\":\"" + longer + "\"}]}",
           "{\"resultate\":[{\"stufe\":\"" + longer + "\"}],\"starter\":[{\"" + longer + "\":1}]}",
       })
    files.push_back(head + stores);
  for (const std::string& file : files) {
    const std::string whole = reading_for_the_import(file, file.size() + 1, true);
    for (const std::size_t piece : {file.size() + 1, std::size_t{1}, std::size_t{7}})
      EXPECT_EQ(reading_for_the_import(file, piece, false), whole)
          << file.substr(0, 60) << " by " << piece;
  }
  EXPECT_EQ(reading_for_the_import(
                head + R"({"resultate":[{"id":1,"nennung":{"id":2},"rang":1,"typ":"springen"}]})",
                64, false),
            R"(3.3.15|{"resultate":[{"id":1,"typ":"springen"}]})");
  EXPECT_EQ(reading_for_the_import(
                head + "{\"resultate\":[{\"nennung\":{\"name\":\"" + longer + "\"}}]}", 64, false),
            "not a Veltra export: a text in resultate is longer than 64 KiB");
  EXPECT_EQ(
      reading_for_the_import(head + R"({"starter":[{"ausschreibung_pruefung_id":1000,"id":"s",)"
                                    R"("nennung_id":5,"reihenfolge":1,"startnummer":7}],)"
                                    R"("nennungen":[{"id":5,"startnummer":7}]})",
                             64, false),
      R"(3.3.15|{"nennungen":[{"id":5,"startnummer":7}],)"
      R"("starter":[{"id":"s","nennung_id":5,"reihenfolge":1}]})");
  EXPECT_EQ(reading_for_the_import(head + "{\"starter\":[{\"startnummer\":\"" + longer + "\"}]}",
                                   64, false),
            "not a Veltra export: a text in starter is longer than 64 KiB");
}

// A text longer than any federation record holds refuses the file, wherever
// it stands in the stores that are read; the unread `localstore` may hold
// what it likes.
TEST(VeltraExportFile, TextsAreBounded) {
  const std::string longest(kMaxVeltraTextBytes, 't');
  const std::string longer = longest + "t";
  const auto file = [](const std::string& stores) { return "Veltra: 3.3.15\n" + stores; };
  EXPECT_EQ(
      error_of(file("{\"veranstaltungen\":[{\"id\":1,\"erste_titelzeile\":\"" + longer + "\"}]}")),
      "not a Veltra export: a text in veranstaltungen is longer than 64 KiB");
  EXPECT_EQ(error_of(file("{\"nennungen\":[{\"x\":[{\"" + longer + "\":1}]}]}")),
            "not a Veltra export: a text in nennungen is longer than 64 KiB");
  // A text of escaped quotation marks is as long as the marks it decodes
  // to; a long stretch of the JSON that holds no text is no text.
  std::string quotes;
  for (std::size_t n = 0; n <= kMaxVeltraTextBytes; ++n) quotes += "\\\"";
  EXPECT_EQ(error_of(file("{\"nennungen\":[{\"x\":\"" + quotes + "\"}]}")),
            "not a Veltra export: a text in nennungen is longer than 64 KiB");
  std::string numbers;
  for (std::size_t n = 0; n < kMaxVeltraTextBytes; ++n) numbers += "1,";
  EXPECT_EQ(error_of(file("{\"starter\":[" + numbers + "1],\"x\":\"" + longest + "\"}")),
            "read");
  EXPECT_EQ(error_of(file("{\"veranstaltungen\":[{\"id\":1,\"erste_titelzeile\":\"" + longest +
                          "\"}],\"localstore\":{\"1\":\"" + longer + longer + "\"}}")),
            "read");
}

// A text far longer than the bound, in a file of several MiB, is refused
// as it arrives: the reading keeps a piece of it, never the whole text.
TEST(VeltraExportFile, AnOverlongTextInALargeFileIsRefused) {
  const std::string title(std::size_t{6} << 20, 'T');
  const std::string field = "%22" + std::string(std::size_t{3} << 20, 'f') + "%22";
  const std::string file =
      "Veltra: 3.3.15\n{\"localstore\":{},\"nennungen\":[{\"id\":1,\"name\":" + field +
      "}],\"veranstaltungen\":[{\"id\":1,\"erste_titelzeile\":\"" + title + "\"}]}";
  EXPECT_EQ(error_of(file), "not a Veltra export: a text in veranstaltungen is longer than 64 KiB");
  // A key given twice keeps its later value: a long text it replaced is no
  // text of the file.
  EXPECT_EQ(error_of("Veltra: 3.3.15\n{\"veranstaltungen\":[{\"id\":1,\"t\":\"" + title +
                     "\",\"t\":\"x\"}],\"nennungen\":\"" + title + "\",\"nennungen\":[]}"),
            "read");
}

// Many events, each with its entries and results: counted in one pass.
TEST(VeltraExportFile, ManyEventsAreListedWithTheirCounts) {
  std::string stores = "{\"veranstaltungen\":[";
  std::string entries = "\"nennungen\":[";
  for (int id = 1; id <= 20'000; ++id) {
    const std::string comma = id == 1 ? "" : ",";
    stores += comma + "{\"id\":" + std::to_string(id) + ",\"access_key\":\"k" + std::to_string(id) +
              "\"}";
    entries += comma + "{\"veranstaltung_id\":\"" + std::to_string(id) +
               "\"},{\"veranstaltung_id\":" + std::to_string(id) + "}";
  }
  const VeltraExport file = read_veltra_export("Veltra: 3.3.15\n" + stores + "]," + entries + "]}");
  const std::vector<VeltraEventSummary> list = list_veltra_events(file);
  ASSERT_EQ(list.size(), 20'000u);
  EXPECT_EQ(list.back().id, "20000");
  EXPECT_EQ(list.back().entries, 2u);
  EXPECT_EQ(list.back().results, 0u);
  const std::map<std::string, std::string> keys = veltra_event_keys(file);
  EXPECT_EQ(keys.size(), 20'000u);
  EXPECT_EQ(keys.at("7"), "k7");
  EXPECT_EQ(find_veltra_event(file, "7"), "k7");
}

TEST(VeltraExportFile, SizeCap) {
  const std::string bytes(kMaxExportBytes + 1, ' ');
  EXPECT_EQ(error_of(bytes), "not a Veltra export (larger than 256 MiB)");
}

TEST(VeltraExportFile, HeaderVersionsAndEscapes) {
  for (const char* version : {"3.3.0", "3.3.15", "3.4", "4", "3.3.0.1", "3.3.0-beta"})
    EXPECT_EQ(read_veltra_export(std::string("Veltra: ") + version + "\r\n%7B%7D").version,
              version);
  const VeltraExport file =
      read_veltra_export(" Veltra: 3.3.15 \r\n %7b%22a%22:%22%c3%a9%25+%22%7D \n\t");
  EXPECT_EQ(file.version, "3.3.15");
  EXPECT_EQ(file.stores, nlohmann::json({{"a", "é%+"}}));
}

TEST(VeltraExportFile, EventsTablesAndKeys) {
  const VeltraExport file = read_veltra_export(fixture("two_events.txt"));
  const auto events = list_veltra_events(file);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(summary_to_json(events[0]), nlohmann::json::parse(R"({"id":"7","number":"4711",
    "title":"Concours de Sautherin","from":"2024-05-01","to":"2024-05-03","entries":2,"results":1})"));
  EXPECT_EQ(events[1].id, "8");
  EXPECT_EQ(events[1].entries, 1u);
  EXPECT_EQ(events[1].results, 0u);

  const nlohmann::json tables = veltra_event_tables(file, "7");
  EXPECT_EQ(tables["veranstaltungen"].size(), 1u);
  EXPECT_EQ(tables["nennungen"].size(), 2u);
  EXPECT_EQ(tables["pruefungen"], nlohmann::json::array());
  EXPECT_EQ(tables["disziplinen"].size(), 1u);
  EXPECT_EQ(tables["offizielle"], nlohmann::json::array());
  EXPECT_EQ(tables["localstore"], nlohmann::json({{"7", {{"note", "Zélie"}}}}));
  EXPECT_FALSE(tables.contains("unused_store"));
  EXPECT_EQ(tables.size(), 21u);
  EXPECT_EQ(veltra_event_tables(file, "8")["localstore"], nlohmann::json::object());

  EXPECT_EQ(find_veltra_event(file, "7"), std::nullopt);  // withheld as " REDACTED "
  EXPECT_EQ(find_veltra_event(file, "8"), "k-4712-fictional");
  EXPECT_EQ(find_veltra_event(file, "9"), std::nullopt);
  try {
    veltra_event_tables(file, "9");
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "event 9 is not in the file");
  }
}

// Taking an event's tables gives what copying them gives, for each event
// and for one not in the file, and leaves the events' store whole.
TEST(VeltraExportFile, TakenTablesAreTheCopiedOnes) {
  const VeltraExport read = read_veltra_export(fixture("two_events.txt"));
  for (const std::string event : {"7", "8"}) {
    VeltraExport file = read;
    EXPECT_EQ(take_veltra_event_tables(file, event), veltra_event_tables(read, event)) << event;
    EXPECT_EQ(file.stores["veranstaltungen"], read.stores["veranstaltungen"]);
    EXPECT_EQ(find_veltra_event(file, "8"), "k-4712-fictional");
  }
  VeltraExport file = read;
  try {
    take_veltra_event_tables(file, "9");
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "event 9 is not in the file");
  }
}

TEST(VeltraExportFile, FirstOfTwoEventsWithOneId) {
  const VeltraExport file = read_veltra_export(
      "Veltra: 3.3.15\n"
      R"({"veranstaltungen":[{"id":5,"nr":1,"access_key":7},{"id":"5","nr":2,"access_key":"k"}]})");
  EXPECT_EQ(list_veltra_events(file).size(), 2u);
  EXPECT_EQ(veltra_event_tables(file, "5")["veranstaltungen"][0]["nr"], 1);
  EXPECT_EQ(find_veltra_event(file, "5"), std::nullopt);
  EXPECT_TRUE(list_veltra_events(read_veltra_export("Veltra: 3.3.15\n{}")).empty());
}

}  // namespace export_file_test
}  // namespace corvano::veltra
