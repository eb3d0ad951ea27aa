// The Veltra commands through `Office::call`: the events of a fixture export
// listed, and the errors of a missing, unreadable or foreign file.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core_fixture.hpp"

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

}  // namespace
}  // namespace corvano::office::testing::veltra_commands
