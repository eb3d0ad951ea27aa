/*
 * Checks which requests opener_uri turns into an address to open and which it refuses with a
 * Failure. A request is a JSON object with a url, path or folder key, and the library folder is
 * passed beside it. The path and folder cases build a small library on disk, since they depend on
 * what really exists there and where links lead.
 */
#include "opener.hpp"
#include "test_support.hpp"

#include <corvano/base/failure.hpp>

#include <gtest/gtest.h>

namespace corvano::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempDir;
using testing::write_file;

TEST(Opener, OpensWebMailAndPhoneLinksOnly) {
  TempDir dir;
  for (const char* url : {"https://example.org/a", "http://example.org", "mailto:office@example.org",
                          "tel:+41791234567", "HTTPS://EXAMPLE.ORG"}) {
    // The address comes back exactly as given, even with its scheme in capitals.
    EXPECT_EQ(opener_uri(dir.path(), {{"url", url}}), url);
  }
  // Beside other schemes, this holds a bare path and an empty text, which have no scheme at all.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "ftp://x",
                          "/etc/passwd", "corvano://app/index.html", ""}) {
    EXPECT_THROW(opener_uri(dir.path(), {{"url", url}}), base::Failure) << url;
  }
}

TEST(Opener, OpensPrintedFilesInsideThePrintsFolderOnly) {
  TempDir dir;
  const fs::path library = dir.path() / "library";
  fs::create_directories(library / "prints" / "show-1");
  // The name starts with the same letters as prints, so a plain comparison of leading characters
  // would wrongly let it in.
  fs::create_directories(library / "printsecret");
  write_file(library / "prints" / "show-1" / "Start list 1.pdf", "%PDF");
  write_file(library / "printsecret" / "x.pdf", "%PDF");
  write_file(library / "settings.json", "{}");
  // The link lies inside prints but leads to a file outside it, so its own location must not
  // decide.
  fs::create_symlink(library / "settings.json", library / "prints" / "link.pdf");

  // The spaces in the file name become %20 while the slashes stay as they are.
  EXPECT_EQ(opener_uri(library, {{"path", (library / "prints" / "show-1" / "Start list 1.pdf").string()}}),
            "file://" + (library / "prints" / "show-1" / "Start%20list%201.pdf").string());

  // In order: outside prints, out through a parent step, the look-alike folder, the link, a folder
  // instead of a file, a missing file and a relative path.
  const std::string refused[] = {
      (library / "settings.json").string(),
      (library / "prints" / ".." / "settings.json").string(),
      (library / "printsecret" / "x.pdf").string(),
      (library / "prints" / "link.pdf").string(),
      (library / "prints" / "show-1").string(),
      (library / "prints" / "missing.pdf").string(),
      "prints/show-1/Start list 1.pdf",
  };
  for (const auto& path : refused) EXPECT_THROW(opener_uri(library, {{"path", path}}), base::Failure) << path;
  EXPECT_THROW(opener_uri(library, json::object()), base::Failure);
  // A number in place of the text must end in the same Failure type, not in an error of the JSON
  // library.
  EXPECT_THROW(opener_uri(library, {{"path", 3}}), base::Failure);
}

// The prints folder and the show folders inside it open as folders; no other.
TEST(Opener, OpensThePrintsFoldersAsFolders) {
  TempDir dir;
  const fs::path library = dir.path() / "library";
  fs::create_directories(library / "prints" / "show-1");
  fs::create_directories(library / "printsecret");
  write_file(library / "prints" / "show-1" / "a.pdf", "%PDF");
  // This link leads back to the library itself, the folder above prints.
  fs::create_symlink(library, library / "prints" / "up");

  EXPECT_EQ(opener_uri(library, {{"folder", (library / "prints" / "show-1").string()}}),
            "file://" + (library / "prints" / "show-1").string());
  EXPECT_EQ(opener_uri(library, {{"folder", (library / "prints").string()}}),
            "file://" + (library / "prints").string());
  // The fourth entry climbs step by step: show-1/.. is prints, the next .. is the library, and the
  // end is printsecret. The fifth exists inside prints but is a file.
  const std::string refused[] = {
      library.string(),
      (library / "printsecret").string(),
      (library / "prints" / "up").string(),
      (library / "prints" / "show-1" / "..").string() + "/../printsecret",
      (library / "prints" / "show-1" / "a.pdf").string(),
      (library / "prints" / "missing").string(),
      "prints/show-1",
  };
  for (const auto& folder : refused) EXPECT_THROW(opener_uri(library, {{"folder", folder}}), base::Failure) << folder;
  EXPECT_THROW(opener_uri(library, {{"folder", true}}), base::Failure);
}

}  // namespace
}  // namespace corvano::app
