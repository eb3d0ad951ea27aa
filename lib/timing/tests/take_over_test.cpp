// Taking a timekeeper's lines over into a class: matching by licence, horse
// and start number, the outcome codes and their reasons, the round values a
// table shows (time alone, two phases), the notes and the ranks.

#include "corvano/timing/take_over.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"

namespace corvano::timing::take_over_test {
namespace {

using show::ShowState;

// The definition goes in as raw text, unparsed and unchecked here, so a test can hand over broken
// JSON as easily as a good one. The fixed kind and the two empty texts play no part in the cases
// below.
show::ScoringTableDef table(std::uint32_t id, std::string code, std::string definition) {
  return show::ScoringTableDef{id, std::move(code), "table", "", "", std::move(definition)};
}

// A fragment, not JSON by itself: it has neither the opening nor the closing brace. The callers
// put "{" before it and the visible fields with "}" after it, so the tables share one block and
// differ in what they show.
constexpr const char* kBlocks =
    R"("bloecke":[{"definierte_felder":["zeit_initial_1"],"zeit":["zeit_initial_1"],"strafpunkte":[]}])";

// Class "J" (number "5", discipline CS) on table 1 (penalties and time of
// the first round). Entries: 1 rider 101 on horse 501; 2 rider 102 on the
// guest horse "Gast"; 3 and 4 rider 103 on horse 5 named "Fünf" and "Andere";
// 5 and 6 rider 104 on horse 504 with start numbers 51 and 52; 7 rider 107
// withdrawn; 8 rider 108 on horse 508.
ShowState state() {
  // Built anew on each call and returned by value, so a test may change its copy without touching
  // the state another test or case sees.
  ShowState s;
  // The discipline sits on the published class, not on class "J". "J" reaches it through published
  // = 10, and the entries carry the same id. Changing one of these ids alone breaks the link on
  // which the reasons depend.
  show::PublishedClass published;
  published.id = 10;
  published.discipline = "CS";
  s.published_classes[10] = published;
  show::Class cls;
  cls.id = "J";
  cls.number = "5";
  cls.published = 10;
  cls.scoring_table = 1;
  s.classes["J"] = cls;
  // The visible fields decide which values may be stored. The bare 7 is no field name; the cases
  // on this table still expect just the two named fields, so an element that is not text has to be
  // passed over.
  s.scoring_tables[1] =
      table(1, "T1",
            std::string("{") + kBlocks +
                R"(,"sichtbare_felder":["strafpunkte_initial_1","zeit_initial_1",7]})");
  // Only the time is visible, which makes this a round scored by time alone. A penalty of 4 then
  // gives a note and is not stored, while a penalty of 0 is dropped without a note.
  s.scoring_tables[2] =
      table(2, "T2", std::string("{") + kBlocks + R"(,"sichtbare_felder":["zeit_initial_1"]})");
  // With ist_phase set, the second phase is stored as zeit_initial_2. The table also shows
  // zeit_stechen_1, so the two-phase case proves that "Zeit 1 St" with 41,25 fills zeit_initial_2
  // and leaves the jump-off field alone.
  s.scoring_tables[3] = table(
      3, "T3",
      std::string("{") + kBlocks +
          R"(,"ist_phase":true,"sichtbare_felder":["zeit_initial_1","zeit_initial_2","zeit_stechen_1"]})");
  // Broken on purpose: the failure test points class "J" at this table to see the parser's
  // complaint arrive with the table's code in front.
  s.scoring_tables[4] = table(4, "T4", "{not json");
  // Reasons are found by text within a discipline. DNF and DISQUAL. lead to reason 1, RET to
  // reason 2. Reason 9 has the text "andere" but no discipline, and that does not count: DSQ asks
  // for "andere", gets the note that the show has none, and its row is not read.
  s.reasons[1] = {1, "CS", "ausgeschieden"};
  s.reasons[2] = {2, "CS", "aufgegeben"};
  s.reasons[3] = {3, "CS", "verzichtet"};
  s.reasons[9] = {9, std::nullopt, "andere"};
  const auto horse = [&](std::uint64_t id, std::string name) {
    s.horses[id] = show::Horse{id, std::move(name), "", "", "", nullptr};
  };
  horse(501, "Alpha");
  horse(5, "Fünf");
  horse(504, "Delta");
  horse(508, "Echo");
  // Stores an entry and puts it at the end of the start list of "J". The position is the list's
  // size before the push plus one, so the first call gives 1 and the eighth gives 8. Calls
  // therefore have to stay in starting order.
  const auto entry = [&](std::uint64_t id, std::uint64_t rider,
                         std::optional<std::uint64_t> horse_id, std::optional<std::string> guest,
                         std::optional<std::uint32_t> number) {
    show::Entry e;
    e.id = id;
    e.published = 10;
    e.rider = rider;
    e.horse = horse_id;
    e.guest_horse = std::move(guest);
    s.entries[id] = e;
    s.start_lists["J"].push_back(
        show::Start{id, static_cast<std::uint32_t>(s.start_lists["J"].size() + 1), number, {}});
  };
  entry(1, 101, 501, {}, 11);
  entry(2, 102, {}, "Gast", 12);
  entry(3, 103, 5, {}, 13);
  // Same rider and same horse id as entry 3, so licence and horse id together are not enough. The
  // horse name decides: "Andere" gives entry 4, "Fünf" gives entry 3.
  entry(4, 103, 5, "Andere", 14);
  // This entry and the next agree in rider, horse and name, which leaves the start number: " 52"
  // finds entry 6, while 53 fits neither and the row is refused.
  entry(5, 104, 504, {}, 51);
  entry(6, 104, 504, {}, 52);
  entry(7, 107, 501, {}, 17);
  s.entries[7].status = show::EntryStatus::NotStarting;
  entry(8, 108, 508, {}, 18);
  s.start_lists["J"].push_back(show::Start{99, 9, 99, {}});  // an unknown entry
  return s;
}

TimekeeperLine line(std::uint64_t number, std::map<std::string, std::string> cells) {
  return TimekeeperLine{number, std::move(cells)};
}

// The changes as short texts: "R<entry> <out> <key>=<value>..." and
// "K<entry> <rank or ->".
std::vector<std::string> changes_of(const TakeOver& taken) {
  // Keeps the order of the changes, so the comparisons also check that a line's result comes
  // before its rank. Line "1.." for entry 1 reads as "R1 -", then "K1 1".
  std::vector<std::string> texts;
  for (const show::Change& change : taken.changes) {
    // A change that is neither a result nor a rank adds no text, so the tests would not notice
    // one.
    if (const auto* result = std::get_if<show::ResultEntered>(&change)) {
      std::string text = "R" + std::to_string(result->entry) + " " +
                         (result->out ? std::to_string(*result->out) : std::string("-"));
      for (const auto& [key, value] : result->values) text += " " + key + "=" + value.to_string();
      texts.push_back(text);
    } else if (const auto* rank = std::get_if<show::RankSet>(&change)) {
      // Checked here so that each test comparing changes also proves that the ranks carry the
      // timekeeper's reason, which a later run needs to recognise them as its own.
      EXPECT_EQ(rank->reason, kTimekeeperRankReason);
      // std::get throws when the competitor is not an entry, so a rank set for another kind of
      // competitor fails the test instead of being printed wrongly.
      texts.push_back("K" +
                      std::to_string(std::get<show::Competitor::Entry>(rank->competitor.value).id) +
                      " " + (rank->rank ? std::to_string(*rank->rank) : std::string("-")));
    }
  }
  return texts;
}

// One run of the take-over: the table that class "J" gets, the input, and the exact changes and
// notes in their order. An unexpected extra note fails a case just as a missing one does.
struct Case {
  const char* name;
  std::uint32_t table;
  std::vector<TimekeeperLine> lines;
  bool adopt_ranks;
  std::vector<std::string> changes;
  std::vector<std::string> notes;
};

TEST(TakeOverTest, LinesBecomeResultsRanksAndNotes) {
  using L = std::map<std::string, std::string>;
  // Matching is lenient in places and strict in others: "+501" finds horse 501 and "61,5" becomes
  // 61.5, but licence "101.0" finds nobody. Three lines for one entry give three results in line
  // order, nothing merged. A refused cell costs only itself: the time "1:2" is noted while the 8
  // penalties of the same line are stored. For ranks, "1.." reads as 1, while "0" and "x." give
  // notes and the results still stand.
  const std::vector<Case> cases = {
      {"ok with values, any case and blanks",
       1,
       {line(2, L{{"Aufgabe", " ok "},
                  {"Lizenz Nr", "101"},
                  {"Pass Nr Pferd", "+501"},
                  {"Strafpunkte NP", "4"},
                  {"Zeit NP", "61,5"}})},
       false,
       {"R1 - strafpunkte_initial_1=4 zeit_initial_1=61.5"},
       {}},
      {"empty outcome gives nothing but the Nichtstarter note",
       1,
       {line(3, L{{"Aufgabe", " "},
                  {"Lizenz Nr", "101"},
                  {"Pass Nr Pferd", "501"},
                  {"Zeit NP", "60"},
                  {"Nichtstarter", "ns"}})},
       false,
       {},
       {"line 3: marked as not starting (Nichtstarter) — not changed; withdraw the entry in the "
        "office"}},
      {"codes name their reasons",
       1,
       {line(2, L{{"Aufgabe", "dnf"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}}),
        line(3, L{{"Aufgabe", "RET"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}}),
        line(4, L{{"Aufgabe", "DISQUAL."}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}})},
       false,
       {"R1 1", "R1 2", "R1 1"},
       {}},
      {"a code whose reason the discipline lacks is not stored as another reason",
       1,
       {line(2, L{{"Aufgabe", "DSQ"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}})},
       false,
       {},
       {"line 2: code DSQ in Aufgabe: the show has no reason andere, row not read"}},
      {"unknown code",
       1,
       {line(5, L{{"Aufgabe", "elim"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}})},
       false,
       {},
       {"line 5: unknown code ELIM in Aufgabe, row not read"}},
      {"guest horse by name only, horse 5 by id and name",
       1,
       {line(2, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "102"},
                  {"Pass Nr Pferd", ""},
                  {"Name Pferd", "Gast"}}),
        line(3, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "102"},
                  {"Pass Nr Pferd", "x"},
                  {"Name Pferd", "Gast "}}),
        line(4, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "103"},
                  {"Pass Nr Pferd", "5"},
                  {"Name Pferd", "Andere"}}),
        line(5, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "103"},
                  {"Pass Nr Pferd", "5"},
                  {"Name Pferd", "Fünf"}})},
       false,
       {"R2 -", "R4 -", "R3 -"},
       {"line 3: no starter in class 5 with licence 102 and horse x"}},
      {"one rider twice on one horse told apart by start number",
       1,
       {line(2, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "104"},
                  {"Pass Nr Pferd", "504"},
                  {"Start-Nr", " 52"}}),
        line(3, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "104"},
                  {"Pass Nr Pferd", "504"},
                  {"Start-Nr", "53"}})},
       false,
       {"R6 -"},
       {"line 3: rider 104 with horse 504 starts 2 times in class 5, and the start number does not "
        "tell which — row not read"}},
      {"withdrawn entry, licence with a decimal point, hc note, refused value",
       1,
       {line(2, L{{"Aufgabe", "OK"}, {"Lizenz Nr", "107"}, {"Pass Nr Pferd", "501"}}),
        line(3, L{{"Aufgabe", "OK"}, {"Lizenz Nr", "101.0"}, {"Pass Nr Pferd", "501"}}),
        line(4, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "108"},
                  {"Pass Nr Pferd", "508"},
                  {"hc", " hc"},
                  {"Zeit NP", "1:2"},
                  {"Strafpunkte NP", "8"}})},
       false,
       {"R8 - strafpunkte_initial_1=8"},
       {"line 2: starter 17 #107 does not start (withdrawn from the entry list), row not read",
        "line 3: no starter in class 5 with licence 101.0 and horse 501",
        "line 4: marked hc, but starter 18 #108 is not hors concours — not changed",
        "line 4: Zeit NP: not a number: \"1:2\""}},
      {"a round scored by time alone",
       2,
       {line(2, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "101"},
                  {"Pass Nr Pferd", "501"},
                  {"Zeit NP", "65"},
                  {"Strafpunkte NP", "4"}}),
        line(3, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "108"},
                  {"Pass Nr Pferd", "508"},
                  {"Zeit NP", "66"},
                  {"Strafpunkte NP", "0"}})},
       false,
       {"R1 - zeit_initial_1=65", "R8 - zeit_initial_1=66"},
       {"line 2: Strafpunkte NP 4: not read — in a Wertung C round the time includes the penalty "
        "seconds"}},
      {"two phases: the jump-off column stands in for the second round",
       3,
       {line(2, L{{"Aufgabe", "OK"},
                  {"Lizenz Nr", "101"},
                  {"Pass Nr Pferd", "501"},
                  {"Zeit NP", "50"},
                  {"Zeit NP 2 Umg", ""},
                  {"Zeit 1 St", "41,25"}})},
       false,
       {"R1 - zeit_initial_1=50 zeit_initial_2=41.25"},
       {}},
      {"ranks",
       1,
       {line(2,
             L{{"Aufgabe", "OK"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}, {"Rang", "1.."}}),
        line(3,
             L{{"Aufgabe", "OK"}, {"Lizenz Nr", "108"}, {"Pass Nr Pferd", "508"}, {"Rang", "0"}}),
        line(4,
             L{{"Aufgabe", "OK"}, {"Lizenz Nr", "102"}, {"Name Pferd", "Gast"}, {"Rang", "x."}})},
       true,
       {"R1 -", "K1 1", "R8 -", "R2 -"},
       {"line 3: Rang 0 is not a rank, not taken over",
        "line 4: Rang x. is not a rank, not taken over"}},
      {"ranks are not read without adopt_ranks",
       1,
       {line(2,
             L{{"Aufgabe", "OK"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}, {"Rang", "x"}})},
       false,
       {"R1 -"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowState s = state();
    // Swaps only the table of a fresh state; horses, entries and reasons are the same for all
    // cases.
    s.classes["J"].scoring_table = c.table;
    const TakeOver taken = take_over_timekeeper_results(s, "J", c.lines, c.adopt_ranks);
    EXPECT_EQ(changes_of(taken), c.changes);
    EXPECT_EQ(taken.notes, c.notes);
  }
}

TEST(TakeOverTest, EarlierRanksAndStoredValues) {
  ShowState s = state();
  using L = std::map<std::string, std::string>;
  const show::Competitor one{show::Competitor::Entry{1}};
  const show::Competitor eight{show::Competitor::Entry{8}};
  const show::Competitor two{show::Competitor::Entry{2}};
  // Rank 3 already stands with the timekeeper's reason and the file says 3 again, so no rank
  // change is expected for entry 1.
  s.ranks[show::RankKey{"J", one}] = show::HandRank{3, std::string(kTimekeeperRankReason)};
  // The file brings the same number, 2, but this rank was set by hand. It is set once more, as "K8
  // 2", so that it carries the timekeeper's reason.
  s.ranks[show::RankKey{"J", eight}] = show::HandRank{2, "set by hand"};
  // The file's Rang is empty for this entry. A rank set by hand is not cleared by that, so no "K2"
  // appears in the first run.
  s.ranks[show::RankKey{"J", two}] = show::HandRank{1, "set by hand"};
  // A stored value the file leaves empty, and one of a field it does not carry.
  s.results[{"J", 8}] = show::ResultRecord{1, {{"zeit_initial_1", 70}, {"note", 5}}};
  const TakeOver taken = take_over_timekeeper_results(
      s, "J",
      {line(2, L{{"Aufgabe", "OK"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}, {"Rang", "3"}}),
       line(3, L{{"Aufgabe", "OK"},
                 {"Lizenz Nr", "108"},
                 {"Pass Nr Pferd", "508"},
                 {"Rang", "2"},
                 {"Strafpunkte NP", "4"},
                 {"Zeit NP", " "}}),
       line(4, L{{"Aufgabe", "OK"}, {"Lizenz Nr", "102"}, {"Name Pferd", "Gast"}, {"Rang", ""}})},
      true);
  // Entry 8 shows the merge: note=5 and the time 70 stay, since the file has no column for the one
  // and a blank for the other, and the penalties 4 are added. The earlier outcome 1 gives way to
  // "-", because the line says OK.
  EXPECT_EQ(changes_of(taken),
            (std::vector<std::string>{
                "R1 -", "R8 - note=5 strafpunkte_initial_1=4 zeit_initial_1=70", "K8 2", "R2 -"}));
  s.ranks.erase(show::RankKey{"J", eight});
  // Now the rank counts as the timekeeper's own. The next file has no Rang cell for entry 2, and
  // this time the rank is withdrawn: "K2 -".
  s.ranks[show::RankKey{"J", two}].reason = kTimekeeperRankReason;
  const TakeOver cleared = take_over_timekeeper_results(
      s, "J", {line(2, L{{"Aufgabe", "OK"}, {"Lizenz Nr", "102"}, {"Name Pferd", "Gast"}})}, true);
  EXPECT_EQ(changes_of(cleared), (std::vector<std::string>{"R2 -", "K2 -"}));
}

TEST(TakeOverTest, FailuresOfTheWholeTakeOver) {
  // Takes the state by value, so callers can pass the same one again. The text "no failure" stands
  // for a normal return, which lets success and failure be compared in the same way.
  const auto failure = [](ShowState s, std::vector<TimekeeperLine> lines, const std::string& id) {
    try {
      take_over_timekeeper_results(s, id, lines, false);
    } catch (const base::Failure& f) {
      return f.message();
    }
    return std::string("no failure");
  };
  const TimekeeperLine coded{2,
                             {{"Aufgabe", "DNS"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}}};
  const TimekeeperLine ok{2, {{"Aufgabe", "OK"}, {"Lizenz Nr", "101"}, {"Pass Nr Pferd", "501"}}};
  // The lines are empty here and in the two table checks below: class and table are examined even
  // when there is nothing to take over.
  EXPECT_EQ(failure(state(), {}, "X"), "unknown class X");
  ShowState none = state();
  // The state has tables 1 to 4, so 77 points at none.
  none.classes["J"].scoring_table = 77;
  EXPECT_EQ(failure(none, {}, "J"), "the class has no scoring table");
  ShowState broken = state();
  broken.classes["J"].scoring_table = 4;
  // rfind from position 0 tests for a prefix only; what follows it is the parser's own wording,
  // which this test should not depend on.
  EXPECT_EQ(failure(broken, {}, "J").rfind("scoring table T4: ", 0), 0u);
  ShowState reasonless = state();
  reasonless.reasons.clear();
  // Missing reasons do no harm as long as no line has a code to look up. The next check adds one
  // coded line, and then the whole call fails, the good line before it included.
  EXPECT_EQ(failure(reasonless, {ok}, "J"), "no failure");
  EXPECT_EQ(failure(reasonless, {ok, coded}, "J"), "no reasons for the discipline");
}

TEST(TakeOverTest, ImportDropsResultsTheShowHolds) {
  ShowState s = state();
  // No line end after the last row, which must be read all the same: the first run counts two
  // results.
  const std::string file =
      "Start-Nr\tName Pferd\tLizenz Nr\tPass Nr Pferd\tAufgabe\tZeit NP\n"
      "11\tAlpha\t101\t501\tOK\t61.5\n"
      "18\tEcho\t108\t508\tOK\t62";
  const TakeOver first = prepare_import_results(s, "J", file, false);
  EXPECT_EQ(first.results, 2u);
  // 615 with one decimal place is 61.5, equal to what the file says for entry 1. The second run
  // leaves that result out and counts only the one for entry 8, which also shows that the first
  // run stored nothing itself.
  s.results[{"J", 1}] = show::ResultRecord{
      std::nullopt, {{"zeit_initial_1", base::Decimal::from_parts(false, 615, 1)}}};
  const TakeOver second = prepare_import_results(s, "J", file, false);
  EXPECT_EQ(changes_of(second), (std::vector<std::string>{"R8 - zeit_initial_1=62"}));
  EXPECT_EQ(second.results, 1u);
  s.classes["J"].status = show::ClassStatus::Final;
  EXPECT_THROW(prepare_import_results(s, "J", "", false), base::Failure);
}

}  // namespace
}  // namespace corvano::timing::take_over_test
