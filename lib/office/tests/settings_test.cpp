// The settings file byte for byte (Python's json.dumps is the oracle of the
// layout), its lenient reading, the safe saving and the author of edits.

#include "corvano/office/settings.hpp"

#include <cstdlib>
#include <thread>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/show/label_sheets.hpp"

namespace corvano::office::testing {
namespace {

// Python's layout of the same JSON text: indent 2, UTF-8 kept, no final line
// feed.
std::string python_layout(const fs::path& file) {
  // The expected text is made from the file itself, so equality proves the layout and not the
  // values. `sys.stdout.write` is used because `print` would add a line feed.
  auto [out, status] = shell(
      "python3 -c \"import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1], "
      "encoding='utf-8')), indent=2, ensure_ascii=False))\" " +
      quoted(file));
  EXPECT_EQ(status, 0);
  return out;
}

// The tests put text at this path by hand or through `save_settings`, and read it back through
// `load_settings` or byte by byte.
class SettingsTest : public OfficeTest {
 protected:
  fs::path file() const { return library() / "settings.json"; }
};

TEST_F(SettingsTest, DefaultsAreThreeLines) {
  // No file exists yet: loading answers defaults instead of failing, and the author falls back to
  // the one used without an account.
  EXPECT_FALSE(load_settings(office()).account);
  EXPECT_EQ(current_author(office()), "anna");
  save_settings(office(), Settings{});
  // Only the version is written when unset, as null; the other empty members are left out.
  EXPECT_EQ(read_file(file()), "{\n  \"veltra_version\": null\n}");
  EXPECT_EQ(python_layout(file()), read_file(file()));
}

TEST_F(SettingsTest, FullFileMatchesPythonsLayout) {
  Settings settings;
  // The quotes force escapes in the file, as the umlauts below test that UTF-8 is kept.
  settings.veltra_version = "3.\"1\"";
  settings.server_url = "https://example.test/";
  settings.account = Account{"https://example.test", -3, "Zoë Müller", "z@example.test", ""};
  settings.label_sheets = show::builtin_label_sheets();
  settings.label_sheets[1].gap_x_mm = 0.25;
  save_settings(office(), settings);
  std::string text = read_file(file());
  EXPECT_EQ(python_layout(file()), text);
  // Python would repeat a plain 70 just as it stands, so the comparison above can't show that
  // whole millimetres are written as 70.0.
  EXPECT_NE(text.find("\"width_mm\": 70.0,"), std::string::npos);
  EXPECT_NE(text.find("\n    \"id\": -3,"), std::string::npos);
  EXPECT_NE(text.find("\n      \"name\": \"Zweckform 3475 \u00b7 70\u00d736\","),
            std::string::npos);
  Settings back = load_settings(office());
  EXPECT_EQ(back.account->name, "Zoë Müller");
  EXPECT_EQ(back.label_sheets.size(), 2u);
  // Writing the loaded settings again gives the same bytes, so nothing was lost in reading.
  EXPECT_EQ(settings_text(back), text);
}

TEST_F(SettingsTest, ReadingRules) {
  struct Case {
    const char* text;
    // True means the whole file is given up. Each text names a server, so its absence after
    // loading shows that even valid members were dropped. Unknown members, a null account and
    // outer white space are accepted; null label sheets, an incomplete sheet, a repeated member or
    // trailing text are not.
    bool defaults;
  } cases[] = {
      {R"({"server_url":"https://a","colour":[1,{"x":2}]})", false},
      {R"({"label_sheets":null,"server_url":"https://a"})", true},
      {R"({"server_url":"https://a","label_sheets":[{"name":"n","cols":1,"rows":1,"width_mm":10,)"
       R"("height_mm":5,"top_mm":0,"padding_mm":1}]})",
       true},  // a sheet without font_pt
      {R"({"server_url":"https://a"} {})", true},
      {R"({"server_url":"https://a"} x)", true},
      {R"({"server_url":"https://a","server_url":"https://b"})", true},
      {R"({"server_url":"https://a","account":null})", false},
      {R"(["https://a"])", true},
      {"  {\"server_url\":\"https://a\"}\r\n\t", false},
  };
  for (const auto& c : cases) {
    write_file(file(), c.text);
    Settings settings = load_settings(office());
    EXPECT_EQ(!settings.server_url.has_value(), c.defaults) << c.text;
    EXPECT_FALSE(settings.account) << c.text;
  }
  write_file(
      file(),
      R"({"veltra_version":null,"account":{"server":"s","id":4,"name":"n","email":"e","x":1}})");
  Settings settings = load_settings(office());
  ASSERT_TRUE(settings.account);
  // An account without a language still loads, and the empty language is then written out.
  EXPECT_EQ(settings.account->language, "");
  save_settings(office(), settings);
  EXPECT_NE(read_file(file()).find("\"language\": \"\""), std::string::npos);
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideBeforeASave) {
  // The repeated "account" makes the file unreadable, though each member alone is well-formed
  // JSON.
  const std::string broken =
      R"({"account":{"server":"s","id":1,"name":"n","email":"e"},"account":1})";
  write_file(file(), broken);
  update_settings(office(), [](Settings& settings) { settings.veltra_version = "2"; });
  EXPECT_EQ(read_file(library() / "settings.json.unreadable-1700000000000"), broken);
  EXPECT_EQ(load_settings(office()).veltra_version, "2");
  // A readable file is simply replaced; a second bad file gets a name of its own.
  write_file(file(), broken);
  save_settings(office(), Settings{});
  // The clock hasn't moved, so the name with the millis is taken and "-2" is added; otherwise the
  // first kept file would be lost.
  EXPECT_EQ(read_file(library() / "settings.json.unreadable-1700000000000-2"), broken);
  save_settings(office(), Settings{});
  int files = 0;
  for (const auto& entry : fs::directory_iterator(library())) {
    files += entry.path().filename().string().starts_with("settings.json") ? 1 : 0;
  }
  // The current file and the two kept aside; the save over a readable file added none.
  EXPECT_EQ(files, 3);  // no temporary file left behind
}

TEST_F(SettingsTest, FailedSaveNamesThePathAndKeepsTheFile) {
  save_settings(office(), Settings{});
  // The directory loses its write permission, not the file, because the save has to create its new
  // file there.
  fs::permissions(library(), fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(library().c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights past the mode";
  try {
    save_settings(office(), Settings{{"1"}, {}, {}, {}, {}, {}});
    ADD_FAILURE() << "saved";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), file().string() + ": Permission denied");
  }
  // The rights come back so that the temporary library can be written and removed again.
  fs::permissions(library(), fs::perms::owner_all);
  EXPECT_EQ(read_file(file()), "{\n  \"veltra_version\": null\n}");
}

TEST_F(SettingsTest, OverlappingChangesKeepEachOther) {
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([this, t] {
      for (int i = 0; i < 10; ++i) {
        // Loading, changing and saving must be one step for other threads. If two of them started
        // from the same list, the later save would drop the other's sheet and fewer than 4 × 10
        // would remain.
        update_settings(office(), [&](Settings& settings) {
          show::Sheet sheet = show::builtin_label_sheet("3475");
          // The ids run 0 to 9, 100 to 109 and so on, so no two threads add the same one.
          sheet.id = "own-" + std::to_string(t * 100 + i);
          settings.label_sheets.push_back(sheet);
        });
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(load_settings(office()).label_sheets.size(), 40u);
}

TEST_F(SettingsTest, ServerAddressAndAuthor) {
  // A value from the surrounding environment would otherwise decide the first expectation.
  unsetenv("CORVANO_SERVER");
  Settings settings;
  EXPECT_EQ(server_base_url(settings), std::string(kDefaultServerUrl));
  // A blank variable counts as unset.
  setenv("CORVANO_SERVER", " \t ", 1);
  EXPECT_EQ(server_base_url(settings), std::string(kDefaultServerUrl));
  setenv("CORVANO_SERVER", "http://local:8080/", 1);
  EXPECT_EQ(server_base_url(settings), "http://local:8080");
  // The address in the settings goes before the variable, and all slashes at its end are removed.
  settings.server_url = "https://a.test//";
  EXPECT_EQ(server_base_url(settings), "https://a.test");
  unsetenv("CORVANO_SERVER");

  struct Case {
    std::string server;
    std::string name;
    std::string author;
  } cases[] = {
      {"https://a.test", "Ben", "Ben"},
      {"https://a.test", " Ben", " Ben"},
      {"https://a.test", " \t", "anna"},
      {"https://b.test", "Ben", "anna"},  // the account of another web service
  };
  for (const auto& c : cases) {
    settings.account = Account{c.server, 1, c.name, "e", "de"};
    save_settings(office(), settings);
    EXPECT_EQ(current_author(office()), c.author) << c.server << c.name;
  }
}

}  // namespace
}  // namespace corvano::office::testing
