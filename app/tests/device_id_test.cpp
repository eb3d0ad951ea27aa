/*
 * Exercises how the device identifier is built, stored and read back, and which folder holds it.
 * Each file case works in its own TempDir, puts a device-id file there or leaves it out, calls
 * read_or_create_device_id and compares the answer with what is then on disk. The pure functions
 * are fed fixed numbers and paths, so they depend on neither clock nor environment.
 */
#include "device_id.hpp"
#include "test_support.hpp"

#include <corvano/base/failure.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

namespace corvano::app {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

const std::regex kNewId("desktop-[0-9a-f]+");

TEST(DeviceId, NewIdentifierIsHexNanosThenHexProcessId) {
  // The two numbers are joined with no separator: 0x1a2b gives 1a2b and 0x3c gives 3c.
  EXPECT_EQ(new_device_id(0x1a2b, 0x3c), "desktop-1a2b3c");
  // Nothing is padded: zero becomes a single 0 and 255 becomes ff, hence 0ff.
  EXPECT_EQ(new_device_id(0, 255), "desktop-0ff");
}

TEST(DeviceId, DataFolderFollowsXdgDataHome) {
  EXPECT_EQ(data_folder("/x/share", "/home/u", "ch.corvano.office"), fs::path("/x/share/ch.corvano.office"));
  EXPECT_EQ(data_folder("", "/home/u", "ch.corvano.office"), fs::path("/home/u/.local/share/ch.corvano.office"));
  // An unset variable arrives as null and has to act like the empty one above.
  EXPECT_EQ(data_folder(nullptr, "/home/u", "id"), fs::path("/home/u/.local/share/id"));
  EXPECT_THROW(data_folder(nullptr, nullptr, "id"), base::Failure);
}

TEST(DeviceId, TrimmedTextIsKeptAndTheFileLeftAlone) {
  TempDir dir;
  write_file(dir.path() / "device-id", "  abc \n");
  EXPECT_EQ(read_or_create_device_id(dir.path()), "abc");
  EXPECT_EQ(read_file(dir.path() / "device-id"), "  abc \n");
}

TEST(DeviceId, BlankOrMissingFilesGetANewIdentifier) {
  // The null entry stands for the missing file: the write below is skipped for it.
  for (const char* content : std::initializer_list<const char*>{"", "   \n\t ", nullptr}) {
    TempDir dir;
    if (content) write_file(dir.path() / "device-id", content);
    std::string id = read_or_create_device_id(dir.path());
    EXPECT_TRUE(std::regex_match(id, kNewId)) << id;
    // The identifier is made inside this very process, so its tail must be our own process id in
    // hex.
    std::string pid = fmt::format("{:x}", ::getpid());
    EXPECT_TRUE(id.ends_with(pid)) << id;
    EXPECT_EQ(read_file(dir.path() / "device-id"), id);
    // Read back on the next start, unchanged.
    EXPECT_EQ(read_or_create_device_id(dir.path()), id);
  }
}

TEST(DeviceId, FirstStartCreatesTheDataFolder) {
  TempDir dir;
  const fs::path data = dir.path() / "share" / "ch.corvano.office";
  std::string id = read_or_create_device_id(data);
  EXPECT_TRUE(std::regex_match(id, kNewId));
  EXPECT_EQ(read_file(data / "device-id"), id);
}

TEST(DeviceId, UnreadableFileIsKeptAsideBeforeTheNewOneIsWritten) {
  TempDir dir;
  // The bytes ff and fe occur in no valid UTF-8 text.
  const std::string broken = "desk\xff\xfetop";
  write_file(dir.path() / "device-id", broken);
  std::string id = read_or_create_device_id(dir.path());
  EXPECT_TRUE(std::regex_match(id, kNewId));
  EXPECT_EQ(read_file(dir.path() / "device-id"), id);
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("device-id.unreadable-")) aside.push_back(entry.path());
  }
  // Stops the test here on a wrong count, because the next line reads aside[0].
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), broken);
}

TEST(DeviceId, FolderThatCannotBeMadeFailsWithTheSystemText) {
  TempDir dir;
  // A plain file in the place of a parent folder makes creating the folder below it fail.
  write_file(dir.path() / "plain-file", "");
  try {
    read_or_create_device_id(dir.path() / "plain-file" / "data");
    FAIL() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_NE(std::string(failure.message()).find("Not a directory"), std::string::npos) << failure.message();
  }
}

}  // namespace
}  // namespace corvano::app
