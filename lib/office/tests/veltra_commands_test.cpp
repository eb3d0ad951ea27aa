// The Veltra commands through `Office::call`: the events of a fixture export
// listed, and the errors of a missing, unreadable or foreign file.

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

}  // namespace
}  // namespace corvano::office::testing::veltra_commands
