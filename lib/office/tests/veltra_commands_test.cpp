// The Veltra commands through `Office::call`: the events of a fixture export
// listed, and the errors of a missing, unreadable or foreign file.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core_fixture.hpp"
#include "corvano/office/token_store.hpp"

namespace corvano::office::testing::veltra_commands {
namespace {

using nlohmann::json;

class VeltraCommandsTest : public OfficeTest {};

TEST_F(VeltraCommandsTest, ListsTheEventsOfAFile) {
  // ctest gives the source folder; the fixture is the Veltra library's own.
  const char* source = std::getenv("CORVANO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string path = std::string(source) + "/lib/veltra/tests/data/two_events.txt";
  const json events = ok("veltra_events", {{"path", path}});
  EXPECT_EQ(events, json::parse(R"([
    {"id":"7","number":"4711","title":"Concours de Sautherin","from":"2024-05-01",
     "to":"2024-05-03","entries":2,"results":1},
    {"id":"8","number":"4712","title":"Springtage Wolfenau","from":"2024-06-07",
     "to":"2024-06-09","entries":1,"results":0}])"));
}

TEST_F(VeltraCommandsTest, Errors) {
  EXPECT_EQ(error("veltra_events"), "missing argument path");
  const fs::path missing = dir_ / "missing.txt";
  EXPECT_TRUE(
      error("veltra_events", {{"path", missing.string()}}).starts_with(missing.string() + ": "));
  const fs::path foreign = dir_ / "foreign.txt";
  write_file(foreign, "Name;Horse\n");
  EXPECT_EQ(error("veltra_events", {{"path", foreign.string()}}),
            "not a Veltra export (no \"Veltra: <version>\" line)");
}

// Every byte of the text as a percent escape.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
  return out;
}

// A file of a few MiB is read in pieces: its escapes, characters and
// records stand across them.
TEST_F(VeltraCommandsTest, ALargeFileIsListedWhole) {
  std::string stores = "{\"veranstaltungen\":[";
  for (int id = 1; id <= 12'000; ++id) {
    stores += fmt::format("{}{{\"id\":{},\"nr\":\"{}\",\"erste_titelzeile\":\"Épreuve {}\"}}",
                          id == 1 ? "" : ",", id, 100'000 + id, id);
  }
  stores += "]}";
  const fs::path path = dir_ / "large.txt";
  write_file(path, "Veltra: 3.3.15\n" + escaped(stores) + "\n");
  ASSERT_GT(fs::file_size(path), std::size_t{2} << 20);
  const json events = ok("veltra_events", {{"path", path.string()}});
  ASSERT_EQ(events.size(), 12'000u);
  EXPECT_EQ(events[11'999].at("title"), "Épreuve 12000");
  EXPECT_EQ(events[11'999].at("number"), "112000");
}

// A text longer than any federation record holds, in a file of several
// MiB, refuses the file with the reason, for listing and import alike.
TEST_F(VeltraCommandsTest, AnOverlongTextInALargeFileIsRefused) {
  const fs::path path = dir_ / "long.txt";
  write_file(path, "Veltra: 3.3.15\n{\"veranstaltungen\":[{\"id\":1,\"erste_titelzeile\":\"" +
                       std::string(std::size_t{8} << 20, 'T') + "\"}]}");
  const std::string refusal =
      "not a Veltra export: a text in veranstaltungen is longer than 64 KiB";
  EXPECT_EQ(error("veltra_events", {{"path", path.string()}}), refusal);
  EXPECT_EQ(error("import_veltra", {{"path", path.string()}, {"event", "1"}, {"mode", "ended"}}),
            refusal);
  EXPECT_TRUE(ok("library").empty());
}

// A memory store that counts the requests made to it.
class CountingTokenStore final : public TokenStore {
 public:
  explicit CountingTokenStore(int& requests) : requests_(requests) {}
  std::optional<std::string> get(std::string_view name) override {
    ++requests_;
    return entries_.get(name);
  }
  void set(std::string_view name, const std::optional<std::string>& value) override {
    ++requests_;
    entries_.set(name, value);
  }
  std::map<std::string, std::string> entries_starting_with(std::string_view prefix) override {
    ++requests_;
    return entries_.entries_starting_with(prefix);
  }

 private:
  int& requests_;
  MemoryTokenStore entries_;
};

// The listing marks the events whose file key differs from the key stored
// on this computer, asking the store once for the whole file, and not at
// all when no event has a key to compare.
TEST_F(VeltraCommandsTest, KeysThatDifferFromTheStoredOnesAreMarked) {
  int requests = 0;
  auto office =
      Office::open(dir_ / "counted", "desk-1", std::make_unique<CountingTokenStore>(requests));
  for (const auto& [name, key] : std::map<std::string, std::string>{{"access_key:1", "k-1"},
                                                                    {"access_key:2", "k-2"},
                                                                    {"access_key:3", "k-other"},
                                                                    {"access_key:5", "k-5"},
                                                                    {"access_key:6", "k-6"},
                                                                    {"access_key:8", "k-other"},
                                                                    {"access_key:90", "k-9"}})
    office->token_store().set(name, key);
  const struct {
    const char* event;
    bool differs;
  } cases[] = {
      {R"({"id":1,"access_key":"k-1"})", false},         // the same key
      {R"({"id":2,"access_key":" k-2 "})", false},       // the same once trimmed
      {R"({"id":3,"access_key":"k-3"})", true},          // another key
      {R"({"id":"3","access_key":"k-other"})", true},    // same id: the first record's key
      {R"({"id":4,"access_key":"k-4"})", false},         // nothing stored
      {R"({"id":5})", false},                            // no key in the file
      {R"({"id":6,"access_key":"REDACTED"})", false},    // a withheld key
      {R"({"id":"x7","access_key":"k-other"})", false},  // no number, no entry
      {R"({"id":"08","access_key":"k-8"})", true},       // entry access_key:8
      {R"({"id":9,"access_key":"k-9"})", false},         // access_key:90 is another event
  };
  std::string stores = R"({"veranstaltungen":[)";
  json expected = json::array();
  for (const auto& each : cases) {
    stores += std::string(expected.empty() ? "" : ",") + each.event;
    const json id = json::parse(each.event).at("id");
    json event = {{"id", id.is_string() ? id.get<std::string>() : id.dump()},
                  {"number", ""},
                  {"title", ""},
                  {"from", ""},
                  {"to", ""},
                  {"entries", 0},
                  {"results", 0}};
    if (each.differs) event["key_differs"] = true;
    expected.push_back(std::move(event));
  }
  const fs::path path = dir_ / "keys.txt";
  write_file(path, "Veltra: 3.3.15\n" + stores + "]}");
  requests = 0;
  const CommandAnswer answer = office->call("veltra_events", {{"path", path.string()}});
  ASSERT_TRUE(answer.ok()) << answer.error;
  EXPECT_EQ(*answer.value, expected);
  EXPECT_EQ(requests, 1);

  write_file(path,
             "Veltra: 3.3.15\n"
             R"({"veranstaltungen":[{"id":5},{"id":"x7","access_key":"k"}]})");
  requests = 0;
  EXPECT_TRUE(office->call("veltra_events", {{"path", path.string()}}).ok());
  EXPECT_EQ(requests, 0);
}

}  // namespace
}  // namespace corvano::office::testing::veltra_commands
