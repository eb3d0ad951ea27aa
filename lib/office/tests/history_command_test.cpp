// The history command through `Office::call` on a show file: newest line
// first, the language and limit arguments, the argument errors, and a file
// left as it was.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office {
namespace {

using nlohmann::json;
using show::testing_support::RowsShow;

class HistoryCommand : public testing::OfficeTest {
 protected:
  HistoryCommand() {
    RowsShow show;
    show.published(1, "12", "CS");
    show.entry(1, 1);
    show.add_class("c1", 1, "12");
    show.finalise("c1");
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }
};

TEST_F(HistoryCommand, AnswersTheLogNewestFirst) {
  const std::string bytes = testing::read_file(library() / "s.show");
  const json french = ok("history", {{"show", "s"}});
  ASSERT_GE(french.size(), 2u);
  EXPECT_EQ(french.at(0).at("kind"), "ClassFinalised");
  EXPECT_EQ(french.at(0).at("text"), "épreuve 12 clôturée");
  EXPECT_EQ(french.back().at("kind"), "EventImported");
  EXPECT_EQ(french.back().at("text"), "Concours importé");
  EXPECT_GE(french.at(0).at("millis").get<std::uint64_t>(), french.back().at("millis").get<std::uint64_t>());

  struct Case {
    json args;
    std::string first_text;
    std::size_t lines;
  };
  const std::vector<Case> cases = {
      {{{"language", "de"}}, "Prüfung 12 abgeschlossen", french.size()},
      {{{"language", "it"}}, "gara 12 chiusa", french.size()},
      {{{"language", "DE"}}, "épreuve 12 clôturée", french.size()},
      {{{"limit", 1}}, "épreuve 12 clôturée", 1},
      {{{"limit", 2.5}}, "épreuve 12 clôturée", french.size()},
      {{{"limit", -1}}, "épreuve 12 clôturée", french.size()},
      {{{"query", "CLÔTURÉE"}}, "épreuve 12 clôturée", 1},
  };
  for (Case c : cases) {
    c.args["show"] = "s";
    const json lines = ok("history", c.args);
    ASSERT_EQ(lines.size(), c.lines) << c.args.dump();
    EXPECT_EQ(lines.at(0).at("text"), c.first_text) << c.args.dump();
  }
  EXPECT_EQ(ok("history", {{"show", "s"}, {"limit", 0}}), json::array());
  EXPECT_EQ(ok("history", {{"show", "s"}, {"query", "nothing-like-this"}}), json::array());
  EXPECT_EQ(testing::read_file(library() / "s.show"), bytes);
}

TEST_F(HistoryCommand, ArgumentErrors) {
  EXPECT_EQ(error("history", json::object()), "missing argument show");
  EXPECT_EQ(error("history", {{"show", 3}}), "missing argument show");
  EXPECT_EQ(error("history", {{"show", "none"}}), "no show none in the library");
}

}  // namespace
}  // namespace corvano::office
