// The library listing on a real folder: names and order, the summary cache
// judged with the sqlite3 tool, the practice marks, the online state, and
// the unreadable shows that no longer sink the whole listing.

#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "library_fixture.hpp"

namespace corvano::office::testing {
namespace {

// Keeps the order of the listing, so comparing the result checks order and names at once.
std::vector<std::string> ids_of(const json& listing) {
  std::vector<std::string> ids;
  for (const auto& entry : listing) ids.push_back(entry["id"]);
  return ids;
}

TEST(LibraryNames, ShowFileStems) {
  // Just the last ".show" is taken off, in lower case only, and something must stand before it. A
  // name that is not valid UTF-8 gives none. ".x.show" does have a stem, although the listing
  // reports that show as an error.
  struct Case {
    std::string file;
    std::optional<std::string> show;
  } cases[] = {
      {"a.show", "a"},          {"a.b.show", "a.b"},         {".x.show", ".x"},
      {"x.SHOW", std::nullopt}, {".show", std::nullopt},     {"notes.txt", std::nullopt},
      {"show", std::nullopt},   {"\xff.show", std::nullopt}, {"x.show.bak", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(show_file_stem(c.file), c.show) << c.file;
}

TEST_F(OfficeTest, ListingOrderAndNames) {
  EXPECT_EQ(ok("library"), json::array());
  // Opening a store on an absent file creates it, which gives shows without any operation. They
  // are made out of order so that the listing has to sort.
  for (const char* name : {"b.show", "A.show", "a.show", "a.b.show"})
    show::store_open(library() / name);
  for (const char* name : {"notes.txt", "x.SHOW", ".show"}) write_file(library() / name, "");
  json listing = ok("library");
  // The order is by character code: capital "A" comes before "a", and "a" before the longer "a.b".
  EXPECT_EQ(ids_of(listing), (std::vector<std::string>{"A", "a", "a.b", "b"}));
  EXPECT_EQ(listing[0], json({{"id", "A"},
                              {"event", nullptr},
                              {"entries", 0},
                              {"classes", 0},
                              {"results", 0},
                              {"rehearsal", false},
                              {"training", false},
                              {"online", false},
                              {"role", nullptr},
                              {"archived", false}}));
}

TEST_F(OfficeTest, MissingLibraryFolderIsTheSystemsText) {
  fs::remove_all(library());
  // The bare system text, without the path that a failed import puts in front.
  EXPECT_EQ(error("library"), "No such file or directory");
}

TEST_F(OfficeTest, SummaryCacheFollowsTheOperationCount) {
  create_show_with_operations(office(), "Bern", event_show(7, "E-7"));
  const fs::path file = library() / "Bern.show";
  const std::string query = "SELECT value FROM meta WHERE key='library_summary_2'";
  // Making a show writes no summary; the first listing does.
  EXPECT_EQ(sqlite3_cli(file, query), "");
  json first = ok("library");
  EXPECT_EQ(first[0]["event"]["number"], "E-7");
  std::string cached = sqlite3_cli(file, query);
  // The summary is stored beside the operation count it was made from, here 1, and that count
  // decides later whether it still holds.
  EXPECT_EQ(cached.rfind("{\"operations\":1,\"summary\":{", 0), 0u) << cached;
  EXPECT_EQ(sqlite3_cli(file, "SELECT count(*) FROM meta"), "1\n");

  // A fresh office uses the cache while the count holds.
  reopen();
  // A false number is planted in the cache: 77 entries can come from there alone, since the show
  // has none. The replacement runs over the whole table, which holds just this one row.
  sqlite3_cli(file, "UPDATE meta SET value=replace(value,'\"entries\":0','\"entries\":77')");
  EXPECT_EQ(ok("library")[0]["entries"], 77);
  // With a cache that holds, the listing answers without opening the show.
  EXPECT_TRUE(office().open_shows().names().empty());

  // A count that moved makes a fresh summary, the show stays open and the
  // cache is rewritten.
  sqlite3_cli(file, "UPDATE meta SET value=replace(value,'\"operations\":1','\"operations\":41')");
  json listing = ok("library");
  EXPECT_EQ(listing[0]["entries"], 0);
  EXPECT_EQ(office().open_shows().names(), std::vector<std::string>{"Bern"});
  // The rewritten text equals the first one exactly, so both planted values, 77 and 41, are gone.
  EXPECT_EQ(sqlite3_cli(file, query), cached);

  // A show file copied to another name lists under that name.
  fs::copy_file(file, library() / "Copy.show");
  reopen();
  EXPECT_EQ(ids_of(ok("library")), (std::vector<std::string>{"Bern", "Copy"}));
}

TEST_F(OfficeTest, PracticeMarksAndOnlineState) {
  // The marks come from the author of the operations: one text stands for a rehearsal, the one
  // starting with "training:" for training.
  create_show_with_operations(office(), "r",
                              event_show(1, "1", "import (as delivered, to rehearse)"));
  create_show_with_operations(office(), "t", event_show(2, "2", "training: anna"));
  show::ShowStore linked = show::store_open(library() / "u.show");
  // A value set in the surrounding shell could change which server counts as the office's own, so
  // it is removed before listing.
  unsetenv("CORVANO_SERVER");
  const std::string server = "https://corvano.app";
  for (auto [key, value] :
       {std::pair{"server", server}, {"remote", "r-1"}, {"role", "owner"}, {"archived", "1"}}) {
    show::store_meta_set(linked, key, value);
  }
  show::ShowStore other = show::store_open(library() / "v.show");
  // This show is linked as well, but to another server, so the listing gives it no online state
  // and no role, although "owner" is stored.
  for (auto [key, value] : {std::pair{"server", std::string("https://other.test")},
                            {"remote", "r-2"},
                            {"role", "owner"},
                            {"archived", "1 "}}) {
    show::store_meta_set(other, key, value);
  }
  json listing = ok("library");
  // The rows are read by position below, in the order r, t, u, v, so a wrong count has to stop the
  // test here.
  ASSERT_EQ(listing.size(), 4u);
  EXPECT_EQ(listing[0]["rehearsal"], true);
  EXPECT_EQ(listing[0]["training"], false);
  EXPECT_EQ(listing[1]["training"], true);
  EXPECT_EQ(listing[2]["online"], true);
  EXPECT_EQ(listing[2]["role"], "owner");
  EXPECT_EQ(listing[2]["archived"], true);
  EXPECT_EQ(listing[3]["online"], false);
  EXPECT_EQ(listing[3]["role"], nullptr);
  EXPECT_EQ(listing[3]["archived"], false);
}

TEST_F(OfficeTest, UnreadableShowsAreListedWithTheirFailure) {
  create_show_with_operations(office(), "good", event_show(1, "1"));
  // Three ways to fail: a folder with a show's name, a file that is no database, and a real show
  // whose name starts with a dot.
  fs::create_directory(library() / "folder.show");
  write_file(library() / "text.show", "not a database, just some text that is long enough");
  show::store_open(library() / ".x.show");
  json listing = ok("library");
  EXPECT_EQ(ids_of(listing), (std::vector<std::string>{".x", "folder", "good", "text"}));
  EXPECT_EQ(listing[0]["error"], "not a show: .x");
  // Only the presence of a text is checked for the folder, not its wording.
  EXPECT_TRUE(listing[1]["error"].is_string());
  EXPECT_EQ(listing[1]["event"], nullptr);
  // A readable show has no "error" key at all, so its presence alone marks a failed row.
  EXPECT_FALSE(listing[2].contains("error"));
  EXPECT_EQ(listing[3]["error"], "file is not a database");
}

}  // namespace
}  // namespace corvano::office::testing
