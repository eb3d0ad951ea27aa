// The print command on the practice show: start lists typeset into PDFs in
// the prints folder, judged by pdftotext, in the three languages; the
// argument and show failures, which write nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "corvano/office/print.hpp"
#include "corvano/typeset/base64.hpp"
#include "corvano/typeset/render.hpp"
#include "corvano/views/italian.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing {
namespace prints_commands_test {

class PrintCommandTest : public PracticeShowTest {
 protected:
  // Sets up the practice show's first two published classes and answers
  // the show's classes (id, number) in the show view's day order.
  std::vector<std::pair<std::string, std::string>> classes() {
    const json published = ok("published", {{"show", show_}});
    for (std::size_t i = 0; i < 2 && i < published.size(); ++i) {
      ok("set_up_class", {{"show", show_}, {"published", published[i]["id"]}});
    }
    std::vector<std::pair<std::string, std::string>> out;
    const json view = ok("show", {{"show", show_}});
    for (const json& day : view["days"]) {
      for (const json& row : day["classes"]) {
        out.emplace_back(row["id"].get<std::string>(), row["number"].get<std::string>());
      }
    }
    return out;
  }

  std::string pdf_text(const std::string& path) {
    const auto [text, status] = shell("pdftotext -layout " + quoted(fs::path(path)) + " -");
    EXPECT_EQ(status, 0) << path;
    return text;
  }

  fs::path prints_folder() const { return library() / "prints" / show_; }
};

// The process's time zone for one test, put back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* now = std::getenv("TZ")) kept_ = now;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (kept_) {
      ::setenv("TZ", kept_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> kept_;
};

TEST_F(PrintCommandTest, StartListInThreeLanguages) {
  // The print time is the computer's local time, as its screen shows it:
  // here a computer in Swiss time.
  const TimeZone swiss("Europe/Zurich");
  const auto all = classes();
  ASSERT_GE(all.size(), 2u);
  const auto& [id, number] = all.front();
  struct Case {
    const char* language;
    const char* variant;
    std::string title;
    std::string printed;
    std::string page;
  };
  const Case cases[] = {
      {"fr", "full", "Liste de départ", "Imprimé le", "Page"},
      {"de", "judges", "Startliste Richter", "Gedruckt am", "Seite"},
      {"it", "lite", std::string(views::translate_to_italian("Liste de départ courte", "")),
       std::string(views::translate_to_italian("Imprimé le", "Gedruckt am")),
       std::string(views::translate_to_italian("Page", "Seite"))},
  };
  for (const Case& c : cases) {
    const json answer = ok("print", {{"show", show_},
                                     {"what", "start_list"},
                                     {"class", id},
                                     {"variant", c.variant},
                                     {"language", c.language}});
    const std::string name = c.title + " " + number + ".pdf";
    EXPECT_EQ(answer["name"], name) << c.language;
    EXPECT_EQ(answer["path"], (prints_folder() / name).string());
    EXPECT_FALSE(answer.contains("pdf"));
    const std::string text = pdf_text(answer["path"]);
    const std::uint64_t pages = answer["pages"];
    ASSERT_GE(pages, 1u);
    EXPECT_NE(text.find(c.printed + " 10.03.2026 10:30"), std::string::npos) << text;
    EXPECT_NE(text.find(c.page + " 1 / " + std::to_string(pages)), std::string::npos) << text;
    EXPECT_NE(text.find(number), std::string::npos);
    const auto [info, status] =
        shell("pdfinfo " + quoted(fs::path(answer["path"].get<std::string>())));
    const std::size_t pages_line = info.find("Pages:");
    ASSERT_NE(pages_line, std::string::npos) << info;
    EXPECT_EQ(std::stoul(info.substr(pages_line + 6)), pages) << info;
    // Liberation Sans stands in for Arial.
    const auto [fonts, fonts_status] =
        shell("pdffonts " + quoted(fs::path(answer["path"].get<std::string>())));
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  }
  if (const char* keep = std::getenv("CORVANO_KEEP_PRINTS")) {
    shell("pdftoppm -r 50 -png " +
          quoted(prints_folder() / ("Liste de départ " + number + ".pdf")) + " " +
          quoted(fs::path(keep) / "start-list"));
  }
}

TEST_F(PrintCommandTest, SeveralClassesInlineAndReplaced) {
  const auto all = classes();
  ASSERT_GE(all.size(), 2u);
  const json args{{"show", show_},
                  {"what", "start_list"},
                  {"classes", json::array({all[1].first, 7, all[0].first})},
                  {"inline", true}};
  const json first = ok("print", args);
  EXPECT_EQ(first["name"], "Liste de départ " + all[1].second + ", " + all[0].second + ".pdf");
  const std::string bytes = read_file(first["path"].get<std::string>());
  EXPECT_EQ(first["pdf"], typeset::base64_encode(bytes));
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
  const json second = ok("print", args);
  EXPECT_EQ(second["path"], first["path"]);
  // Nothing but the PDF in the folder: the temporary file was renamed.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(prints_folder())) {
    EXPECT_EQ(entry.path().extension(), ".pdf") << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 1u);
  json not_inline = args;
  not_inline["inline"] = "true";
  EXPECT_FALSE(ok("print", not_inline).contains("pdf"));
}

// A start list's data is written as text straight away, never held as a
// tree: its text is the very text its tree would be written as (members in
// key order, the same forms), for every kind of line the practice show
// has (teams, driving phases, pauses), every variant, one class or several.
TEST_F(PrintCommandTest, StartListDataIsWrittenAsItsTreeWould) {
  for (const json& row : ok("published", {{"show", show_}})) {
    office().call("set_up_class", {{"show", show_}, {"published", row["id"]}});
  }
  std::vector<std::string> ids;
  for (const auto& [id, cls] : state().classes) ids.push_back(id);
  ASSERT_GE(ids.size(), 3u);
  std::vector<json> what;
  for (const std::string& id : ids) what.push_back(id);
  what.push_back(json(ids));
  constexpr auto kReplace = json::error_handler_t::replace;
  std::size_t lines = 0;
  for (const json& classes : what) {
    for (const json& variant : {json{{"variant", "full"}}, json{{"pedigree", true}},
                                json{{"variant", "lite"}}, json{{"variant", "judges"}}}) {
      json values = variant;
      values.update({{"show", show_}, {"what", "start_list"}, {"language", "de"}});
      values[classes.is_array() ? "classes" : "class"] = classes;
      const typeset::PrintDocument document = print_document(office(), values);
      std::vector<typeset::PrintImage> images;
      const std::string text = typeset::print_document_text(document, images);
      const json data = json::parse(text);
      EXPECT_EQ(data.dump(-1, ' ', false, kReplace), text) << values.dump();
      for (const json& cls : data.at("classes")) lines += cls.at("lines").size();
    }
  }
  EXPECT_GT(lines, 100u);
}

TEST_F(PrintCommandTest, FailuresWriteNothing) {
  const auto id = classes().front().first;
  struct Case {
    json args;
    std::string error;
  };
  const Case cases[] = {
      {{{"show", "nope"}, {"what", "nothing"}}, "no show nope in the library"},
      {{{"show", "../x"}, {"what", "start_list"}}, "not a show: ../x"},
      {{{"show", show_}}, "missing argument what"},
      {{{"show", show_}, {"what", 3}}, "missing argument what"},
      {{{"show", show_}, {"what", "Start_list"}}, "nothing to print called Start_list"},
      {{{"show", show_}, {"what", "start_list"}, {"classes", "x"}}, "missing argument class"},
      {{{"show", show_}, {"what", "start_list"}, {"class", "zz"}}, "unknown class zz"},
      {{{"show", show_}, {"what", "labels"}, {"kind", "judges"}}, "missing argument class"},
      {{{"show", show_}, {"what", "labels"}, {"kind", "Judges"}}, "no labels called Judges"},
      {{{"show", show_}, {"what", "ranking"}, {"classes", {id, "zz"}}}, "unknown class zz"},
      {{{"show", show_}, {"what", "combined"}}, "missing argument id"},
      {{{"show", show_}, {"what", "combined"}, {"id", "zz"}}, "unknown ranking zz"},
  };
  for (const Case& c : cases) EXPECT_EQ(error("print", c.args), c.error) << c.args.dump();
  EXPECT_FALSE(fs::exists(library() / "prints"));
}

}  // namespace prints_commands_test
}  // namespace corvano::office::testing
