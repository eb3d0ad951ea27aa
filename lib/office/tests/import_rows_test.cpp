// The import of an archive into a new show stores the change texts that its
// reader certifies as this program's own as they stand: the rows must be the
// ones an append writes. The practice show, a real show's changes with their
// federation records, private data and texts beyond ASCII, exported with its
// private data and imported into a library without it: read by the sqlite3
// tool, the new file holds the practice show's rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "corvano/office/library.hpp"
#include "library_fixture.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ImportRowsTest : public testing::PracticeShowTest {};

TEST_F(ImportRowsTest, AnImportedPracticeShowHoldsTheRowsOfItsFile) {
  const fs::path archive = dir_ / "practice.zip";
  ok("export_show", args({{"path", archive.string()}, {"private", true}}));
  const std::string rows =
      "SELECT id, millis, counter, device, author, change, synced FROM operations "
      "ORDER BY millis, counter, device";
  const std::string held = testing::sqlite3_cli(show_file_path(office(), show_), rows);
  ASSERT_NE(held.find("EventImported"), std::string::npos);
  ASSERT_NE(held.find("PrivateDataDelivered"), std::string::npos);
  ok("delete_show", args({}));
  const json imported = ok("import_show", {{"path", archive.string()}});
  ASSERT_EQ(imported["merged"], false);
  const std::string name = imported["show"].get<std::string>();
  const std::string made = testing::sqlite3_cli(show_file_path(office(), name), rows);
  // The first row that differs, shortened: the rows are long.
  const auto [held_at, made_at] = std::mismatch(held.begin(), held.end(), made.begin(), made.end());
  const std::size_t row = static_cast<std::size_t>(std::count(held.begin(), held_at, '\n'));
  EXPECT_TRUE(held_at == held.end() && made_at == made.end())
      << "row " << row << " differs: "
      << std::string(made_at, made_at + std::min<std::ptrdiff_t>(200, made.end() - made_at));
  EXPECT_EQ(testing::sqlite3_cli(show_file_path(office(), name), "PRAGMA integrity_check"), "ok\n");
}

}  // namespace
}  // namespace corvano::office
