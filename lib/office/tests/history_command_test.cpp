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

// Each test gets a fresh library whose show file is filled straight through the store, so the log
// has known content before a command runs. The tests then see it only through the history command:
// the first compares texts, line counts and order, the second the refusals.
class HistoryCommand : public testing::OfficeTest {
 protected:
  HistoryCommand() {
    RowsShow show;
    show.published(1, "12", "CS");
    show.entry(1, 1);
    show.add_class("c1", 1, "12");
    // Finalising comes last because the test expects this change as the newest line, at index 0.
    show.finalise("c1");
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }
};

TEST_F(HistoryCommand, AnswersTheLogNewestFirst) {
  // Read before the first command, so that the comparison at the end covers each history call in
  // between.
  const std::string bytes = testing::read_file(library() / "s.show");
  const json french = ok("history", {{"show", "s"}});
  // With a single line, front and back would be the same element and the order would go untested.
  ASSERT_GE(french.size(), 2u);
  EXPECT_EQ(french.at(0).at("kind"), "ClassFinalised");
  EXPECT_EQ(french.at(0).at("text"), "épreuve 12 clôturée");
  EXPECT_EQ(french.back().at("kind"), "EventImported");
  EXPECT_EQ(french.back().at("text"), "Concours importé");
  // Not strictly greater: two changes may carry the same millisecond.
  EXPECT_GE(french.at(0).at("millis").get<std::uint64_t>(), french.back().at("millis").get<std::uint64_t>());

  struct Case {
    json args;
    std::string first_text;
    std::size_t lines;
  };
  // An unknown language such as "DE" falls back to French, so codes are case-sensitive. The limits
  // 2.5 and -1 are ignored, neither rounded nor refused, and the full log comes back. The query
  // does ignore case, accented letters included.
  const std::vector<Case> cases = {
      {{{"language", "de"}}, "Prüfung 12 abgeschlossen", french.size()},
      {{{"language", "it"}}, "gara 12 chiusa", french.size()},
      {{{"language", "DE"}}, "épreuve 12 clôturée", french.size()},
      {{{"limit", 1}}, "épreuve 12 clôturée", 1},
      {{{"limit", 2.5}}, "épreuve 12 clôturée", french.size()},
      {{{"limit", -1}}, "épreuve 12 clôturée", french.size()},
      {{{"query", "CLÔTURÉE"}}, "épreuve 12 clôturée", 1},
  };
  // Taken by value, since the show's name is added to the arguments of each case.
  for (Case c : cases) {
    c.args["show"] = "s";
    const json lines = ok("history", c.args);
    ASSERT_EQ(lines.size(), c.lines) << c.args.dump();
    EXPECT_EQ(lines.at(0).at("text"), c.first_text) << c.args.dump();
  }
  // Zero is a real limit, unlike -1 above, and the answer is an empty array, not null.
  EXPECT_EQ(ok("history", {{"show", "s"}, {"limit", 0}}), json::array());
  EXPECT_EQ(ok("history", {{"show", "s"}, {"query", "nothing-like-this"}}), json::array());
  EXPECT_EQ(testing::read_file(library() / "s.show"), bytes);
}

// A show of the wrong type is answered like an absent one; only a string reaches the lookup in the
// library.
TEST_F(HistoryCommand, ArgumentErrors) {
  EXPECT_EQ(error("history", json::object()), "missing argument show");
  EXPECT_EQ(error("history", {{"show", 3}}), "missing argument show");
  EXPECT_EQ(error("history", {{"show", "none"}}), "no show none in the library");
}

// A class and an entry removed through the office's commands: the history
// names them by the class's number and the entry's rider and horse, as they
// stood when removed, in each language; never by their ids.
class HistoryOfRemoved : public testing::OfficeTest {
 protected:
  // Class "c2" is numbered "20A" while its published class is "20", so the expected texts tell
  // which of the two numbers the history uses.
  HistoryOfRemoved() {
    RowsShow show;
    show.published(1, "12", "CS");
    show.published(2, "20", "CS");
    show.entry(1, 1);
    show.person(1002).first_name = "Anna";
    show.entry(2, 2);
    show.add_class("c1", 1, "12");
    show.add_class("c2", 2, "20A");
    show.starts("c2", {2});
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }
};

TEST_F(HistoryOfRemoved, NamesTheClassByItsNumberAndTheEntryByItsPair) {
  ok("remove_start_lists", {{"show", "s"}, {"published", 2}});
  // The new entry has the same rider and horse as entry 2. Its id is known only from the answer,
  // which the removal needs.
  const json late = ok("add_entry", {{"show", "s"},
                                     {"published", {1}},
                                     {"rider", {{"person", 1002}}},
                                     {"horse", {{"horse", 2002}}}});
  ok("remove_entry", {{"show", "s"}, {"entry", late.at("entry")}});
  struct Case {
    std::string kind;
    std::string french;
    std::string german;
    std::string italian;
  };
  const std::vector<Case> cases = {
      {"ClassRemoved", "Épreuve supprimée 20A", "Prüfung gelöscht 20A", "Gara eliminata 20A"},
      {"StartsSet", "Liste de départ : épreuve 20A", "Startliste: Prüfung 20A",
       "Lista di partenza: gara 20A"},
      {"EntryRemoved", "Inscription retirée Anna Rider 1002 / H2", "Nennung zurückgenommen Anna Rider 1002 / H2",
       "Iscrizione rimossa Anna Rider 1002 / H2"},
  };
  const json french = ok("history", {{"show", "s"}, {"language", "fr"}});
  const json german = ok("history", {{"show", "s"}, {"language", "de"}});
  const json italian = ok("history", {{"show", "s"}, {"language", "it"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The oldest line of the kind: the history answers the newest first.
    const auto line = [&](const json& lines) {
      for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
        if (l->at("kind") == c.kind) return l->at("text").get<std::string>();
      }
      // A missing kind shows up as a readable mismatch in each language, not as an exception.
      return std::string("no line");
    };
    EXPECT_EQ(line(french), c.french);
    EXPECT_EQ(line(german), c.german);
    EXPECT_EQ(line(italian), c.italian);
  }
}

}  // namespace
}  // namespace corvano::office
