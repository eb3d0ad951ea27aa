// The ranking prints' lines and documents by tables: the column heads, the
// cells of driving phases, of dressage and jumping classes, of classes made
// of phases and of combined rankings, the documents' titles, columns,
// summaries and rule sentences, and both templates typeset.

#include "corvano/typeset/ranking_print.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/render.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::typeset {
namespace ranking_print_test {

using base::Decimal;
using nlohmann::json;
using show::testing_support::dec;

// A null pointer stands for an absent value, so a test row can leave a value out with nullptr.
// That differs from "0", which gives a value that is present and zero; the combined ranking test
// needs both, as a zero prints "0" and an absent value prints an empty cell.
std::optional<Decimal> opt_dec(const char* text) {
  if (text == nullptr) return std::nullopt;
  return dec(text);
}

// Builds the smallest line a print accepts. The placed flag follows the rank, so a line without a
// rank is also unplaced. The rider and horse texts differ on purpose from the names held in the
// show state (Anna Muster, Bijou): an expected "View rider" therefore proves that the name was
// taken from the view and not looked up in the state.
views::RankingLine view_line(std::string id, std::optional<std::uint32_t> rank = std::nullopt) {
  views::RankingLine line;
  line.id = std::move(id);
  line.rank = rank;
  line.placed = rank.has_value();
  line.rider = "View rider";
  line.horse = "View horse";
  return line;
}

// Rider 7 (Anna Muster of Bern, club RC, youth J) on horse 9 in entry 17;
// entry 18 of rider 8, with three turnout horses for the marathon; reason 3
// "aufgegeben".
show::ShowState state_with_entries() {
  show::ShowState state;
  show::Person& rider = state.persons[7];
  rider.id = 7;
  rider.first_name = "Anna";
  rider.last_name = "Muster";
  rider.town = "Bern";
  rider.club = "RC";
  rider.youth = "J";
  state.horses[9].name = "Bijou";
  state.horses[9].owner = "Owner";
  state.entries[17].id = 17;
  state.entries[17].rider = 7;
  state.entries[17].horse = 9;
  // No person is stored for rider 8, so this entry has horses and results to print but no town,
  // club or youth mark of its own.
  show::Entry& pair = state.entries[18];
  pair.id = 18;
  pair.rider = 8;
  for (const char* name : {"Aria", "Bela", "Cara"}) {
    pair.horses_on_entry.push_back(json{{"pferdename", name}, {"einsaetze", {"gelaende"}}});
  }
  // A fourth horse whose name is a number and not a text. The marathon test expects "Aria · Bela ·
  // Cara" for this entry, so such a horse must be left out of the printed names without failing
  // the print.
  pair.horses_on_entry.push_back(json{{"pferdename", 5}, {"einsaetze", {"gelaende"}}});
  state.reasons[3].id = 3;
  state.reasons[3].name = "aufgegeben";
  // The tests share this one phase class and overwrite its kind before they print; Derby is just
  // the starting value, so that the phase is engaged and its kind can be assigned through the
  // arrow.
  show::Class& phase = state.classes["p"];
  phase.id = "p";
  phase.phase = show::Phase{"parent", show::PhaseKind::Derby};
  return state;
}

// Gathers the column settings for one phase print. The multitest view is held as a bare pointer,
// so the view passed in must outlive the columns; null means the print has no judges' totals to
// show.
DrivingPhaseColumns phase_columns(show::PhaseKind kind, std::vector<std::string> letters = {},
                                  std::uint32_t obstacles = 5, std::uint32_t rounds = 1,
                                  const views::MultitestView* multitest = nullptr) {
  DrivingPhaseColumns columns;
  columns.kind = kind;
  columns.judge_letters = std::move(letters);
  columns.obstacles = obstacles;
  columns.rounds = rounds;
  columns.multitest = multitest;
  return columns;
}

// Throws when a line has no cells or when a cell is not a text, so a wrong shape fails the test at
// once. The lines of combined rankings hold pairs of texts in their cells and are read with their
// own type instead.
std::vector<std::string> cells_of(const json& line) {
  return line.at("cells").get<std::vector<std::string>>();
}

TEST(RankingPrint, ColumnHeadsAndNumberForms) {
  using Heads = std::pair<std::string, std::string>;
  EXPECT_EQ(short_result_heads(1, Language::French), Heads("Pén. 1", "Temps 1"));
  EXPECT_EQ(short_result_heads(12, Language::German), Heads("Strafp. 12", "Zeit 12"));
  EXPECT_EQ(mark_column_heads(1, 3, Language::German),
            (std::vector<std::string>{"Note 1", "Note 2", "Note 3"}));
  // The first number lies above the last, so the range is empty and gives no heads, not a single
  // or reversed one.
  EXPECT_TRUE(mark_column_heads(2, 1, Language::French).empty());
  EXPECT_EQ(obstacle_column_heads(3, 4, Language::French),
            (std::vector<std::string>{"Obst. 3", "Obst. 4"}));
  EXPECT_EQ(obstacle_column_heads(1, 1, Language::German), std::vector<std::string>{"Hind. 1"});
  // The leading words for penalties and time are stripped repeatedly, not once:
  // "strafpunkte_strafpunkte_zeit_y" loses three of them and leaves "y". A field without such a
  // word, like "abwuerfe", stays whole.
  EXPECT_EQ(result_field_suffixes({"strafpunkte_initial_1", "zeit_stechen_2", "zeit_zeit_x",
                                   "strafpunkte_strafpunkte_zeit_y", "abwuerfe"}),
            (std::vector<std::string>{"initial_1", "stechen_2", "x", "y", "abwuerfe"}));
  // Two places are cut, not rounded: 68.456 gives 68.45 where rounding would give 68.46. The cut
  // goes toward zero, as -1.239 gives -1.23 and not -1.24, and missing places are filled with
  // zeros.
  const std::pair<const char*, const char*> forms[] = {
      {"68.456", "68.45"}, {"12", "12.00"},   {"4.5", "4.50"},   {"-1.239", "-1.23"},
      {"0", "0.00"},       {"0.001", "0.00"}, {"61.50", "61.50"}};
  for (const auto& [value, expected] : forms) EXPECT_EQ(two_places(dec(value)), expected) << value;
  // An absent value prints as nothing; "0.00" would claim a result that does not exist.
  EXPECT_EQ(two_places(std::nullopt), "");
  // The second argument sets the order. The repeated E is printed once, and X, which the order
  // does not contain, goes to the end.
  EXPECT_EQ(sorted_judge_positions({"X", "E", "C", "E"}, "EHCMB"),
            (std::vector<std::string>{"E", "C", "X"}));
  // The same letters under another order: C now comes before E, which shows that the sequence is
  // taken from the argument and not from the alphabet or the input.
  EXPECT_EQ(sorted_judge_positions({"X", "E", "C"}, "HCMEB"),
            (std::vector<std::string>{"C", "E", "X"}));
  // Positions need not be single letters. "HC" still finds its place ahead of B, while Z and
  // "judge-2", unknown to the order, follow the known ones.
  EXPECT_EQ(sorted_judge_positions({"Z", "judge-2", "B", "HC"}, "EHCMB"),
            (std::vector<std::string>{"HC", "B", "Z", "judge-2"}));
}

TEST(RankingPrint, DrivingPhaseLinesNameTheirEntry) {
  show::ShowState state = state_with_entries();
  views::RankingView view;
  // Six spellings of a line id. The first two are read as the number 17 and find the entry; a
  // negative number, trailing letters, a team id and an empty id must find none, or a line would
  // carry a stranger's club and owner.
  for (const char* id : {"+17", "017", "-17", "17a", "team-1", ""})
    view.lines.push_back(view_line(id));
  // Just the first line gets faults, so the others also show that an absent total prints as an
  // empty cell.
  view.lines[0].faults = dec("3.5");
  const json lines =
      driving_phase_ranking_lines(state, state.classes.at("p"), view,
                                  phase_columns(show::PhaseKind::Jumping), Language::French);
  // Stops the test here when the count is wrong, since indexing a constant json array past its end
  // is undefined.
  ASSERT_EQ(lines.size(), 6u);
  // The line mixes two sources: rider and horse names come from the view, while the youth mark
  // "(J)", the town and club below the rider and the owner below the horse come from entry 17 in
  // the state.
  EXPECT_EQ(lines[0], json({{"rank", nullptr},
                            {"placed", false},
                            {"team", false},
                            {"rider", "View rider (J)"},
                            {"rider_sub", "Bern · RC"},
                            {"horse", "View horse"},
                            {"horse_sub", "Owner"},
                            {"cells", {"3.50"}}}));
  EXPECT_EQ(lines[1]["rider"], "View rider (J)");
  // Lines that match no entry still print, with the view's names alone and blank second lines; the
  // unresolved id is no failure.
  for (std::size_t i = 2; i < 6; ++i) {
    EXPECT_EQ(lines[i]["rider"], "View rider") << i;
    EXPECT_EQ(lines[i]["rider_sub"], "") << i;
    EXPECT_EQ(lines[i]["horse_sub"], "") << i;
    EXPECT_EQ(cells_of(lines[i]), std::vector<std::string>{""}) << i;
  }
}

TEST(RankingPrint, DrivingPhaseCellsByKind) {
  show::ShowState state = state_with_entries();
  // The stored values are written unevenly so that the formats show: time 95.1 prints as "95.10",
  // 2.0 knock-downs as "2", and a stored zero as "0", not as an empty cell. Reason 3 puts this
  // entry out.
  state.results[{"p", 17}] = show::ResultRecord{
      3, {{"zeit", dec("95.1")}, {"abwuerfe", dec("2.0")}, {"uebrige", dec("0")}}};
  // One record serves several kinds, each picking its own fields: the open test takes the seconds
  // and points, the presentation takes the second mark, and the derby finds none of its fields and
  // prints three blanks.
  state.results[{"p", 18}] = show::ResultRecord{
      std::nullopt, {{"sekunden", dec("61.456")}, {"punkte", dec("7.50")}, {"note_2", dec("8.0")}}};
  // Two judges but a total from the second one only, so entry 18 prints a blank and then 151.20. A
  // cell must stay under its judge; skipping the missing total would shift it into the wrong
  // column. Entry 17 has no line here and prints blanks for both judges.
  views::MultitestView multitest;
  multitest.judges = {{"j1", "C", "Carla"}, {"j2", "", "Emil"}};
  multitest.lines.emplace_back();
  multitest.lines.back().entry = 18;
  multitest.lines.back().totals["j2"] = dec("151.2");

  // One row of the table: the line's id and the column settings go in, the expected cells of the
  // single printed line come out.
  struct Case {
    show::PhaseKind kind;
    std::string id;
    std::vector<std::string> letters;
    const views::MultitestView* multitest;
    std::uint32_t obstacles;
    std::uint32_t rounds;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      // An out entry: its stored values, then the reason instead of the total.
      {show::PhaseKind::Derby, "17", {}, nullptr, 5, 1, {"95.10", "2", "0", "abandon"}},
      {show::PhaseKind::Derby, "18", {}, nullptr, 5, 1, {"", "", "", "4.00"}},
      {show::PhaseKind::Open, "18", {}, nullptr, 5, 1, {"61.45", "7.5", "4.00"}},
      {show::PhaseKind::Presentation, "18", {}, nullptr, 5, 1, {"", "8", "", "4.00"}},
      {show::PhaseKind::Multitest, "18", {}, &multitest, 5, 1, {"", "151.20", "4.00"}},
      {show::PhaseKind::Multitest, "17", {}, &multitest, 5, 1, {"", "", "abandon"}},
      {show::PhaseKind::Multitest, "18", {}, nullptr, 5, 1, {"4.00"}},
      // No entry and no time: two empty cells a round, the time, the faults.
      {show::PhaseKind::Cones, "x", {}, nullptr, 5, 2, {"", "", "", "", "", "4.00"}},
      // One round has its pair of cells too.
      {show::PhaseKind::Cones, "x", {}, nullptr, 5, 1, {"", "", "", "4.00"}},
      // No section time: the marathon's cells stay empty.
      {show::PhaseKind::Marathon,
       "18",
       {},
       nullptr,
       7,
       1,
       {"", "", "", "", "", "", "", "", "", "4.00"}},
      {show::PhaseKind::Cross, "18", {}, nullptr, 5, 1, {"4.00"}},
  };
  for (const Case& c : cases) {
    // The kind is set both in the state's class and in the columns, so the two agree for the row
    // under test. The state is shared by the rows, hence the new value on each pass.
    state.classes.at("p").phase->kind = c.kind;
    views::RankingView view;
    view.lines.push_back(view_line(c.id, 1));
    // The out entry gets these faults too. Its expected last cell is "abandon", which shows that
    // the reason wins over a total the view still carries.
    view.lines.back().faults = dec("4");
    const json lines = driving_phase_ranking_lines(
        state, state.classes.at("p"), view,
        phase_columns(c.kind, c.letters, c.obstacles, c.rounds, c.multitest), Language::French);
    // The kind and id are printed on a mismatch, because the rows share this one expectation and
    // could not be told apart otherwise.
    EXPECT_EQ(cells_of(lines.at(0)), c.cells) << static_cast<int>(c.kind) << " " << c.id;
  }
  // An open test ranked by its time prints no points: they count nothing.
  state.classes.at("p").phase->kind = show::PhaseKind::Open;
  views::RankingView view;
  view.lines.push_back(view_line("18", 1));
  // The total is the time itself here, so both cells read 61.45: one from the stored seconds, one
  // from the faults, both cut from 61.456. The stored 7.50 points must not appear between them.
  view.lines.back().faults = dec("61.456");
  DrivingPhaseColumns by_time = phase_columns(show::PhaseKind::Open, {}, 5, 1, nullptr);
  by_time.open_points = false;
  EXPECT_EQ(cells_of(driving_phase_ranking_lines(state, state.classes.at("p"), view, by_time,
                                                 Language::French)
                         .at(0)),
            (std::vector<std::string>{"61.45", "61.45"}));
}

TEST(RankingPrint, MarathonScoresAndTurnouts) {
  show::ShowState state = state_with_entries();
  show::Class& phase = state.classes.at("p");
  phase.phase->kind = show::PhaseKind::Marathon;
  phase.options.driving = show::DrivingSettings{};
  // The obstacle count stands in the phase's settings and again in the columns below. Both say 2,
  // which gives five cells: A, B, two obstacles and the total.
  phase.options.driving->obstacles = 2;
  // The first obstacle costs 5 + 41.3 / 4 = 15.325 and the second 30 / 4 = 7.5. With 5 from
  // section A the sum is 27.825. No values are stored for section B.
  state.results[{"p", 18}] = show::ResultRecord{std::nullopt,
                                                {{"a_start", dec("0")},
                                                 {"a_finish", dec("600")},
                                                 {"a_penalties", dec("5")},
                                                 {"h1_time", dec("41.3")},
                                                 {"h1_penalties", dec("5")},
                                                 {"h2_time", dec("30")}}};
  views::RankingView view;
  view.lines.push_back(view_line("18", 1));
  view.lines.back().faults = dec("27.83");
  // This entry has neither a result nor faults, so its row is blank throughout. The line above
  // prints "0" for section B, because there a result exists that merely costs nothing.
  view.lines.push_back(view_line("17", 2));
  const json lines = driving_phase_ranking_lines(
      state, phase, view, phase_columns(show::PhaseKind::Marathon, {}, 2), Language::German);
  // A: its penalties alone (no limits set); B: nothing; each obstacle its
  // penalties plus a quarter of its time, unrounded as it enters the total
  // (27.825, which rounds to the total).
  EXPECT_EQ(cells_of(lines.at(0)), (std::vector<std::string>{"5", "0", "15.325", "7.5", "27.83"}));
  // A marathon line names the turnout's horses below the horse; an entry without such a list falls
  // back to the owner, as the next expectation shows.
  EXPECT_EQ(lines[0]["horse_sub"], "Aria · Bela · Cara");
  EXPECT_EQ(lines[1]["horse_sub"], "Owner");
  EXPECT_EQ(cells_of(lines.at(1)), (std::vector<std::string>{"", "", "", "", ""}));
}

TEST(RankingPrint, DrivenDressageMarksRankedAmongRankedLines) {
  show::ShowState state = state_with_entries();
  state.classes.at("p").phase->kind = show::PhaseKind::Dressage;
  views::RankingView view;
  // Lower marks rank better here: 61.5 is first and the equal 63.25 marks share second. The last
  // line, 60, has no rank in the class.
  const std::pair<const char*, std::optional<std::uint32_t>> marks[] = {
      {"61.5", 1}, {"63.25", 2}, {"63.25", 2}, {"60", std::nullopt}};
  for (const auto& [mark, rank] : marks) {
    view.lines.push_back(view_line("x", rank));
    view.lines.back().judges["C"] = dec(mark);
  }
  // The sole mark of judge H, on one line: it is ranked first among the marks of its own judge,
  // independent of the marks at C.
  view.lines[0].judges["H"] = dec("70.456");
  const json lines = driving_phase_ranking_lines(
      state, state.classes.at("p"), view, phase_columns(show::PhaseKind::Dressage, {"E", "H", "C"}),
      Language::French);
  // The cells follow the order of the letters handed in, E, H, C, and then the total. E gave no
  // mark and the line has no faults, so the first and last cells are blank.
  EXPECT_EQ(cells_of(lines[0]), (std::vector<std::string>{"", "70.45 (1)", "61.50 (1)", ""}));
  EXPECT_EQ(cells_of(lines[1])[2], "63.25 (2)");
  EXPECT_EQ(cells_of(lines[2])[2], "63.25 (2)");
  // The unranked line is compared with the ranked ones and would be first with 60.00, yet it does
  // not push them down: 61.50 keeps its (1) above.
  EXPECT_EQ(cells_of(lines[3])[2], "60.00 (1)");
}

ClassRankingColumns dressage_columns(bool by_judge, bool team_lines = false) {
  ClassRankingColumns columns;
  columns.dressage = true;
  columns.judge_letters = {"C"};
  columns.by_judge = by_judge;
  columns.team_lines = team_lines;
  return columns;
}

// The points are 215.5 on every line built here and only the percentage varies, so a judge rank in
// an expected cell can come from nothing but the percentages. The same percentage also serves as
// the line's total.
views::RankingLine dressage_line(std::string id, std::optional<std::uint32_t> rank,
                                 const char* percentage, bool team = false) {
  views::RankingLine line = view_line(std::move(id), rank);
  line.team = team;
  line.judges["C"] = dec("215.5");
  line.judge_percentages["C"] = dec(percentage);
  line.percentage = dec(percentage);
  return line;
}

TEST(RankingPrint, DressageJudgeCells) {
  const show::ShowState state = state_with_entries();
  std::vector<views::RankingLine> lines = {dressage_line("a", 1, "70.1"),
                                           dressage_line("b", 2, "68.4126"),
                                           dressage_line("c", 2, "68.4126")};
  json printed = class_ranking_lines(state, "k", lines, dressage_columns(false), Language::French);
  // Without ranks by judge, the cell holds the points and, below them, the percentage cut to two
  // places: 68.4126 becomes 68.41.
  EXPECT_EQ(cells_of(printed[1]), (std::vector<std::string>{"215.5\n68.41 %", "68.41"}));
  printed = class_ranking_lines(state, "k", lines, dressage_columns(true), Language::French);
  EXPECT_EQ(cells_of(printed[0])[0], "215.5\n70.10 % (1)");
  // Lines two and three are equal at 68.4126 and share rank 2.
  EXPECT_EQ(cells_of(printed[1])[0], "215.5\n68.41 % (2)");
  // An out line gets no judge rank and does not count for the others.
  lines.push_back(dressage_line("d", std::nullopt, "99"));
  // With 99 % this line would lead the judge's ranking if it counted. The first line must stay (1)
  // with 70.10 %, and the out line shows its percentage without a rank.
  lines.back().out = "ausgeschieden";
  printed = class_ranking_lines(state, "k", lines, dressage_columns(true), Language::French);
  EXPECT_EQ(cells_of(printed[0])[0], "215.5\n70.10 % (1)");
  EXPECT_EQ(cells_of(printed[3])[0], "215.5\n99.00 %");

  // In a team class the unranked riders are ranked among the riders; the
  // teams among the ranked teams.
  std::vector<views::RankingLine> teams = {
      dressage_line("t1", 1, "65", true), dressage_line("r1", std::nullopt, "60"),
      dressage_line("r2", std::nullopt, "66"), dressage_line("t2", std::nullopt, "80", true)};
  printed = class_ranking_lines(state, "k", teams, dressage_columns(true, true), Language::French);
  EXPECT_EQ(cells_of(printed[0])[0], "215.5\n65.00 % (1)");
  EXPECT_EQ(cells_of(printed[1])[0], "215.5\n60.00 % (2)");
  EXPECT_EQ(cells_of(printed[2])[0], "215.5\n66.00 % (1)");
  EXPECT_EQ(cells_of(printed[3])[0], "215.5\n80.00 %");
}

TEST(RankingPrint, DressagePartsAndOutReason) {
  show::ShowState state = state_with_entries();
  // Reason 3 alone, with no stored values: the marks come from the ranking line, and the result is
  // needed just for the reason.
  state.results[{"k", 17}] = show::ResultRecord{3, {}};
  ClassRankingColumns columns = dressage_columns(false);
  columns.judge_letters = {"E", "C"};
  columns.show_parts = true;
  std::vector<views::RankingLine> lines = {dressage_line("18", 1, "64.5"),
                                           dressage_line("17", std::nullopt, "61")};
  // With the judge's percentage gone, the cell shrinks to the points, with no empty second line.
  lines[0].judge_percentages.erase("C");
  lines[0].part_a = dec("66.254");
  const json printed = class_ranking_lines(state, "k", lines, columns, Language::German);
  // Five cells: judges E and C, the two parts, the total. E has no mark and the second part no
  // value, so both stay blank; 66.254 is cut to 66.25.
  EXPECT_EQ(cells_of(printed[0]), (std::vector<std::string>{"", "215.5", "66.25", "", "64.50"}));
  // The out rider keeps the judge's mark, and only the total gives way to the reason. In German
  // the stored reason is printed as it stands, where French prints "abandon".
  EXPECT_EQ(cells_of(printed[1]),
            (std::vector<std::string>{"", "215.5\n61.00 %", "", "", "aufgegeben"}));
}

TEST(RankingPrint, JumpingCells) {
  show::ShowState state = state_with_entries();
  state.results[{"k", 17}] = show::ResultRecord{std::nullopt,
                                                {{"strafpunkte_initial_1", dec("4.00")},
                                                 {"zeit_stechen_1", dec("41.3")},
                                                 {"zeit", dec("7.5")}}};
  // The record holds penalties as well as a reason. The expected row shows the reason in the first
  // cell and nothing else, so the stored 4 must not be printed.
  state.results[{"k", 18}] = show::ResultRecord{3, {{"strafpunkte_initial_1", dec("4")}}};
  // A team has no stored fields; its faults and time come from the ranking line and fill the last
  // two cells, whatever number of fields stands before them.
  views::RankingLine team = view_line("t", 1);
  team.team = true;
  team.faults = dec("8.0");
  team.time = dec("150.2");
  const std::vector<views::RankingLine> lines = {view_line("17", 1), view_line("18"), team,
                                                 view_line("99", 2)};
  struct Case {
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> cells;
  };
  // The first case has four visible fields: penalties print short (4.00 as "4"), times with two
  // places (41.3 as "41.30"), and a field that was not stored stays blank. The second has none,
  // yet the reason and the team's two values are still written, so a row may be longer than the
  // list of fields.
  const Case cases[] = {
      {{"strafpunkte_initial_1", "zeit_initial_1", "zeit_stechen_1", "zeit"},
       {{"4", "", "41.30", "7.50"},
        {"abandon", "", "", ""},
        {"", "", "8", "150.20"},
        {"", "", "", ""}}},
      {{}, {{}, {"abandon"}, {"8", "150.20"}, {}}},
  };
  for (const Case& c : cases) {
    ClassRankingColumns columns;
    columns.visible_fields = c.fields;
    columns.team_lines = true;
    const json printed = class_ranking_lines(state, "k", lines, columns, Language::French);
    ASSERT_EQ(printed.size(), c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(cells_of(printed[i]), c.cells[i]) << i << " of " << c.fields.size();
    }
  }
}

TEST(RankingPrint, OverallLines) {
  views::OverallLine line;
  line.rank = 2;
  line.placed = true;
  line.start_number = 12;
  line.rider = "Anna";
  line.horse = "Bijou";
  line.club = "RC";
  // Four phases, one for each form of cell: value with text and rank, value with rank alone, out
  // without a reason, out with a reason.
  line.cells.resize(4);
  line.cells[0].value = dec("31.50");
  line.cells[0].text = "68.5 %";
  line.cells[0].rank = 3;
  line.cells[1].value = dec("4.0");
  line.cells[1].rank = 1;
  line.cells[2].out = true;
  line.cells[3].out = true;
  // Upper case on purpose: the reason is recognised whatever its case, printed as "retiré" in
  // French and as "verzichtet" in German.
  line.cells[3].reason = "VERZICHTET";
  line.total = dec("45.678");
  // A copy that keeps the total of 45.678. Its expected last cell is the word for being out, so
  // the flag takes precedence over a total that is present.
  views::OverallLine out = line;
  out.start_number.reset();
  out.rank.reset();
  out.out = true;
  // Neither ranked nor out: such a line still prints its total, here 40 as "40.00".
  views::OverallLine plain = out;
  plain.out = false;
  plain.total = dec("40");
  // Penalties with two decimals, rank points whole: the class's scales.
  const show::ValueScales penalties{.fixed = true};
  const show::ValueScales rank_points{.fixed = false};
  // With no scales given for the phases, the class's scales apply to the phase cells too, which is
  // why 4.0 prints as "4.00".
  const json fr = ranking_print_lines({line, out, plain}, {}, penalties, Language::French);
  EXPECT_EQ(
      fr[0],
      json({{"rank", 2},
            {"placed", true},
            {"team", false},
            {"rider", "12 · Anna"},
            {"rider_sub", "RC"},
            {"horse", "Bijou"},
            {"horse_sub", ""},
            {"cells",
             {"31.50\n68.5 % · Rang 3", "4.00\nRang 1", "éliminé / abandon", "retiré", "45.67"}}}));
  EXPECT_EQ(fr[1]["rider"], "Anna");
  EXPECT_EQ(fr[1]["rank"], nullptr);
  EXPECT_EQ(cells_of(fr[1]).back(), "éliminé / abandon");
  EXPECT_EQ(cells_of(fr[2]).back(), "40.00");
  const json de = ranking_print_lines({line, out}, {}, penalties, Language::German);
  EXPECT_EQ(cells_of(de[0])[0], "31.50\n68.5 % · Rang 3");
  EXPECT_EQ(cells_of(de[1])[2], "ausgeschieden / aufgegeben");
  EXPECT_EQ(cells_of(de[1])[3], "verzichtet");
  // The expected word is asked of the translation itself, so this checks that the cell goes
  // through it without fixing the Italian wording here.
  EXPECT_EQ(cells_of(ranking_print_lines({line}, {}, penalties, Language::Italian)[0])[0],
            "31.50\n68.5 % · " + std::string(views::translate_to_italian("Rang", "Rang")) + " 3");

  // Counted in rank points, a phase's value is its rank and the total their
  // sum: whole numbers.
  views::OverallLine by_rank = plain;
  by_rank.cells = {line.cells[0], line.cells[1]};
  by_rank.cells[0].value = dec("3");
  by_rank.cells[1].value = dec("2");
  by_rank.total = dec("5.00");
  EXPECT_EQ(cells_of(ranking_print_lines({by_rank}, {}, rank_points, Language::French)[0]),
            (std::vector<std::string>{"3\n68.5 % · Rang 3", "2\nRang 1", "5"}));

  // Each phase's cell in the scales of the phase's own ranking (here short
  // forms), the total in the class's.
  EXPECT_EQ(cells_of(ranking_print_lines({line}, {show::ValueScales{}, show::ValueScales{}},
                                         penalties, Language::French)[0]),
            (std::vector<std::string>{"31.5\n68.5 % · Rang 3", "4\nRang 1", "éliminé / abandon",
                                      "retiré", "45.67"}));

  // A jury penalty is named on a line of its own below what the phase
  // counts, also in a phase the competitor is out of.
  views::OverallLine jury = plain;
  jury.cells = {line.cells[1], line.cells[2]};
  jury.cells[0].value = dec("9.00");
  jury.cells[0].text = "69.9";
  jury.cells[0].rank = 8;
  // The penalty prints in short form, "+5", even though the phase's value beside it is fixed to
  // two decimals as "9.00".
  jury.cells[0].jury = dec("5.0");
  jury.cells[1].jury = dec("2.50");
  const std::string italian_rank(views::translate_to_italian("Rang", "Rang"));
  const std::tuple<Language, std::string, std::string, std::string> juries[] = {
      {Language::French, "Rang", "pénalité du jury", "éliminé / abandon"},
      {Language::German, "Rang", "Strafpunkte der Jury", "ausgeschieden / aufgegeben"},
      {Language::Italian, italian_rank, "penalità della giuria",
       std::string(views::translate_to_italian("éliminé / abandon", "ausgeschieden / aufgegeben"))},
  };
  // The same line in three languages; the numbers and the breaks inside a cell must not change,
  // just the words.
  for (const auto& [language, rank, word, out_word] : juries) {
    EXPECT_EQ(cells_of(ranking_print_lines({jury}, {}, penalties, language)[0]),
              (std::vector<std::string>{"9.00\n69.9 · " + rank + " 8\n+5 " + word,
                                        out_word + "\n+2.5 " + word, "40.00"}))
        << static_cast<int>(language);
  }
}

// A cell of a class the competitor finished. The three values are optional, since the print
// chooses what to show from those present.
views::CombinedCell ranked_cell(std::uint32_t rank, const char* faults, const char* time,
                                const char* percentage) {
  views::CombinedCell cell;
  cell.rank = rank;
  cell.faults = opt_dec(faults);
  cell.time = opt_dec(time);
  cell.percentage = opt_dec(percentage);
  return cell;
}

TEST(RankingPrint, CombinedLines) {
  // Three ways to have no rank, kept apart in print: not started in the class gives a dash, out
  // without a known reason the general short word, and out with a reason that reason.
  views::CombinedCell missing;
  missing.missing = true;
  views::CombinedCell out;
  views::CombinedCell retired;
  retired.out = "aufgegeben";
  views::CombinedLineView line;
  line.rank = 1;
  line.placed = true;
  line.rider = "Anna";
  line.club = "RC";
  line.horse = "Bijou";
  // The percentages sit on exact halves and are rounded here, not cut: 67.125 gives 67.12 and
  // 67.135 gives 67.14, so a half goes to the even digit. The second cell's faults of "0" must
  // print as a zero, and the third has no percentage, so it shows what is printed in its place.
  line.cells = {ranked_cell(3, "4.00", "61.5", "67.125"),
                ranked_cell(2, "0", nullptr, "67.135"),
                ranked_cell(1, "4.00", nullptr, nullptr),
                missing,
                out,
                retired};
  line.total = dec("12.500");
  line.tie_break = dec("3.0");
  using Pairs = std::vector<std::vector<std::string>>;
  struct Case {
    CombinedColumns columns;
    Language language;
    Pairs cells;
    std::string total;
    std::string tie_break;
  };
  // The position is an index into the line's cells and names the class that breaks ties; without a
  // value no such class is in the ranking.
  const auto columns = [](bool percentages, bool penalties, std::string tie,
                          std::optional<std::size_t> position) {
    CombinedColumns out;
    out.percentages = percentages;
    out.penalties = penalties;
    out.tie = std::move(tie);
    out.tie_break_position = position;
    return out;
  };
  // The first three rows cover the cell forms: percentage then rank, rank then result, faults then
  // time. In the second row the third cell lacks a percentage and falls back to its faults, "4".
  // The later rows vary the tie-break alone: index 1 gives the faults "0", index 4 hits an out
  // cell, index 9 lies past the six cells, and these last two print nothing, as do no index and
  // the rule "none".
  const Case cases[] = {
      {columns(true, false, "percentage", 0),
       Language::French,
       {{"67.12 %", "3."},
        {"67.14 %", "2."},
        {"", "1."},
        {"–", ""},
        {"élim.", ""},
        {"abandon", ""}},
       "12.50 %",
       "3."},
      {columns(false, false, "rank", 0),
       Language::German,
       {{"3.", "67.12 %"},
        {"2.", "67.14 %"},
        {"1.", "4"},
        {"–", ""},
        {"ausg.", ""},
        {"aufgegeben", ""}},
       "12.5",
       "3."},
      {columns(false, true, "result", 0),
       Language::French,
       {{"4", "61.50"}, {"0", ""}, {"4", ""}, {"–", ""}, {"élim.", ""}, {"abandon", ""}},
       "12.5",
       "4 / 61.50"},
      {columns(false, true, "faults", 1), Language::French, {}, "12.5", "0"},
      {columns(false, true, "result", 4), Language::French, {}, "12.5", ""},
      {columns(false, true, "result", 9), Language::French, {}, "12.5", ""},
      {columns(false, true, "result", std::nullopt), Language::French, {}, "12.5", ""},
      {columns(false, true, "none", 0), Language::French, {}, "12.5", ""},
  };
  for (const Case& c : cases) {
    const json printed = combined_ranking_lines({line}, c.columns, c.language).at(0);
    // An empty list of expected cells means that the row tests the total and the tie-break only.
    if (!c.cells.empty()) EXPECT_EQ(printed["cells"].get<Pairs>(), c.cells) << c.columns.tie;
    EXPECT_EQ(printed["total"], c.total) << c.columns.tie;
    EXPECT_EQ(printed["tie_break"], c.tie_break) << c.columns.tie;
    EXPECT_EQ(printed["rank"], 1);
    EXPECT_EQ(printed["rider_sub"], "RC");
  }
  // A class whose times are on a clock (a cross-country class) writes its
  // time and its tie-break so.
  CombinedColumns clock = columns(false, true, "result", 0);
  // Scales go by position and there is just one, so it covers the first class. Its 307.5 seconds
  // read 5:07.5 (5 × 60 + 7.5), while the second class, without a scale, keeps 61.50. The
  // tie-break looks at index 0 and must use the same clock.
  clock.scales = {show::ValueScales{.clock = true}};
  views::CombinedLineView timed = line;
  timed.cells = {ranked_cell(1, "20.0", "307.5", nullptr), ranked_cell(2, "4.00", "61.5", nullptr)};
  const json on_clock = combined_ranking_lines({timed}, clock, Language::French).at(0);
  EXPECT_EQ(on_clock["cells"].get<Pairs>(), (Pairs{{"20", "5:07.5"}, {"4", "61.50"}}));
  EXPECT_EQ(on_clock["tie_break"], "20 / 5:07.5");

  // No rank, total or tie-break value: the rank becomes null and the two texts empty, so the
  // template finds the keys in either case.
  views::CombinedLineView bare;
  bare.cells = {out};
  const json printed =
      combined_ranking_lines({bare}, columns(true, false, "percentage", 0), Language::French).at(0);
  EXPECT_EQ(printed["rank"], nullptr);
  EXPECT_EQ(printed["total"], "");
  EXPECT_EQ(printed["tie_break"], "");
}

// Jumping classes 12 and 14 (three riders each; 14 shows a jump-off), a
// driving class 20 with marathon and cones phases, an eventing class 30 of
// dressage and cross, and the combined rankings "k" (ranks, tie-break class
// not in the ranking), "p" (penalties, no tie rule) and "f" (penalties, tie
// by faults in 14).
show::ShowState document_show() {
  show::testing_support::RowsShow show;
  show.published(10, "12", "CS");
  show.published(11, "14", "CS");
  show.published(20, "20", "CA");
  show.published(30, "30", "CC");
  // The visible fields list the time first, the block lists the penalties first. The document test
  // expects "Pén." before "Temps", so this mismatch is what makes the order of the columns
  // testable.
  show.table(3, "A",
             R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
             R"( "bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
             R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})");
  // The jump-off fields are visible but no result below fills them, so class 14 gets four columns,
  // two of them without values.
  show.table(4, "B",
             R"({"sichtbare_felder": ["strafpunkte_initial_1", "zeit_initial_1",)"
             R"( "strafpunkte_stechen_1", "zeit_stechen_1"], "bloecke": [)"
             R"({"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
             R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})");
  show.add_class("c12", 10, "12").scoring_table = 3;
  show.add_class("c14", 11, "14").scoring_table = 4;
  show.add_class("d", 20, "20");
  show.add_phase("d", "dm", show::PhaseKind::Marathon);
  show.add_phase("d", "dc", show::PhaseKind::Cones);
  show.add_class("e", 30, "30");
  show.add_phase("e", "ed", show::PhaseKind::Dressage);
  show.add_phase("e", "ex", show::PhaseKind::Cross).options.ideal_time = dec("300");
  // Class 12 gets entries 1 to 3 and class 14 entries 11 to 13, with rider and horse numbers of
  // their own from 1001 and 2001. Faults are 0, 4 and 8 at equal times, so the order within a
  // class is decided by the faults.
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show.entry(id, 10);
    show.entry(10 + id, 11, 1000 + id, 2000 + id);
    // Kept in a named string because the calls below take a pointer into it; a temporary would be
    // gone before they ran.
    const std::string faults = std::to_string(4 * (id - 1));
    show.result("c12", id, {{"strafpunkte_initial_1", faults.c_str()}, {"zeit_initial_1", "61.5"}});
    show.result("c14", 10 + id,
                {{"strafpunkte_initial_1", faults.c_str()}, {"zeit_initial_1", "70"}});
  }
  const auto combined = [&show](std::string id, show::CombinedMethod method) {
    show::CombinedRanking ranking;
    ranking.id = id;
    ranking.name = "Final " + id;
    ranking.classes = {"c12", "c14"};
    ranking.method = std::move(method);
    show.combined(std::move(ranking));
  };
  combined("k", show::CombinedMethod{show::CombinedMethod::Ranks{"zz"}});
  combined("p", show::CombinedMethod{show::CombinedMethod::Penalties{}});
  combined("f", show::CombinedMethod{show::CombinedMethod::Penalties{
                    show::PenaltiesTie{show::PenaltiesTie::Faults{"c14"}}}});
  return show.state();
}

// A count's word as the page's plural rules choose it: the word for one
// after 1, and in French after 0 too.
TEST(RankingPrint, CountsTakeTheWordOfTheirNumber) {
  // The words come in the order French one, French many, German one, German many. There is no
  // Italian pair: the Italian cases expect "classificato" and "classificati" from the translation
  // of these.
  const CountWords placed{"classé", "classés", "klassiert", "klassiert"};
  // Zero is where the languages part: French takes the word for one, German and Italian the word
  // for many.
  const std::tuple<std::uint64_t, Language, const char*> cases[] = {
      {0, Language::French, "0 classé"},        {1, Language::French, "1 classé"},
      {2, Language::French, "2 classés"},       {0, Language::German, "0 klassiert"},
      {1, Language::German, "1 klassiert"},     {0, Language::Italian, "0 classificati"},
      {1, Language::Italian, "1 classificato"}, {12, Language::Italian, "12 classificati"},
  };
  for (const auto& [count, language, text] : cases) {
    EXPECT_EQ(counted_print_word(count, placed, language), text) << count;
  }
}

TEST(RankingPrint, RankingDocuments) {
  const show::ShowState state = document_show();
  // Ridden and driven classes, phases and an eventing class in one print, in the order they are to
  // appear; the title and the class list below must both keep that order.
  const PrintDocument doc = build_ranking_print(state, {"c12", "c14", "d", "dm", "dc", "e"}, false,
                                                Language::French, "10.03.2026 10:30");
  // A phase is named after its number: its print never shares a title with
  // its class's.
  EXPECT_EQ(doc.title, "Classement 12, 14, 20, dm " +
                           discipline_name(show::PhaseKind::Marathon, Language::French) + ", dc " +
                           discipline_name(show::PhaseKind::Cones, Language::French) + ", 30");
  EXPECT_EQ(doc.template_number, 1);
  EXPECT_EQ(doc.data["title"], doc.title);
  const json& classes = doc.data["classes"];
  // The checks below index up to the sixth class, so a shorter list has to end the test here.
  ASSERT_EQ(classes.size(), 6u);
  using Texts = std::vector<std::string>;
  // The table's order of the visible fields, not the list's; one round.
  EXPECT_EQ(classes[0]["columns"].get<Texts>(), (Texts{"Pén.", "Temps"}));
  EXPECT_EQ(classes[0]["number"], "12");
  EXPECT_EQ(classes[0]["lines"].size(), 3u);
  EXPECT_EQ(cells_of(classes[0]["lines"][0]), (Texts{"0", "61.50"}));
  // One placed, in the singular.
  ASSERT_EQ(views::build_ranking_view(state, "c12").placed_count, 1u);
  EXPECT_EQ(classes[0]["summary"], "3 partants · 1 classé");
  EXPECT_EQ(classes[1]["columns"].get<Texts>(),
            (Texts{"Pén. P1", "Temps P1", "Pén. B1", "Temps B1"}));
  EXPECT_EQ(classes[2]["columns"].get<Texts>(), (Texts{"Terrain", "Maniabilité", "Total"}));
  // The marathon phase was added without driving settings, and the print still heads five
  // obstacles, the number used when none is set.
  EXPECT_EQ(classes[3]["columns"].get<Texts>(),
            (Texts{"A", "B", "Obst. 1", "Obst. 2", "Obst. 3", "Obst. 4", "Obst. 5", "Total"}));
  // A single cones round prints its penalties and time, then the phase's.
  EXPECT_EQ(classes[4]["columns"].get<Texts>(), (Texts{"Pén. 1", "Temps 1", "Temps", "Total"}));
  EXPECT_EQ(classes[5]["columns"].get<Texts>(), (Texts{"Dressage", "Cross", "Total"}));
  // French counts zero in the singular, as the page does.
  EXPECT_EQ(classes[2]["summary"], "0 partant · 0 classé");
  // A print of ridden classes heads riders, one of driven classes only drivers.
  EXPECT_EQ(doc.data["labels"]["rider"], "Cavalier");
  // The first pair is spelled out so that the loop's list has an element type to deduce; the
  // braces after it then convert to that type.
  for (const auto& [language, driver] : {std::pair{Language::French, "Meneur"},
                                         {Language::German, "Fahrer"},
                                         {Language::Italian, "Driver"}}) {
    const PrintDocument driven = build_ranking_print(state, {"d", "dm", "dc"}, false, language, "");
    EXPECT_EQ(driven.data["labels"]["rider"], driver);
  }

  const PrintDocument german = build_ranking_print(state, {"c14"}, true, Language::German, "");
  EXPECT_EQ(german.title, "Rangliste mit Richterdetails 14");
  EXPECT_EQ(german.data["classes"][0]["columns"].get<Texts>(),
            (Texts{"Strafp. U1", "Zeit U1", "Strafp. St1", "Zeit St1"}));
  // Ten characters cover "3 Starter " and stop before the number of placed competitors, which this
  // check leaves open.
  EXPECT_EQ(german.data["classes"][0]["summary"].get<std::string>().substr(0, 10), "3 Starter ");
  // No classes at all is a valid request: the title is the heading with its trailing space, and
  // the list is empty.
  const PrintDocument italian = build_ranking_print(state, {}, false, Language::Italian, "");
  EXPECT_EQ(italian.title,
            std::string(views::translate_to_italian("Classement", "Rangliste")) + " ");
  EXPECT_TRUE(italian.data["classes"].empty());
  try {
    // One unknown id fails the whole print although "c12" before it is valid. The line after it
    // turns a call that does not throw into a failed test; without it, the missing exception would
    // pass unnoticed.
    build_ranking_print(state, {"c12", "zz"}, false, Language::French, "");
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "unknown class zz");
  }
}

TEST(RankingPrint, CombinedDocuments) {
  const show::ShowState state = document_show();
  struct Case {
    std::string id;
    Language language;
    std::string rule;
  };
  // The rule sentence has two halves, how the classes are added up and how a tie is settled. "p"
  // has no tie rule and says "ex aequo"; "f" names the deciding class by its printed number, 14,
  // not by its id "c14".
  const Case cases[] = {
      {"k", Language::French,
       "Rangs additionnés ; égalité : le rang dans l\u2019épreuve  départage."},
      {"p", Language::German, "Strafpunkte addiert; Gleichstand: ex aequo."},
      {"f", Language::German,
       "Strafpunkte addiert; Gleichstand: die Strafpunkte der Prüfung 14 entscheiden."},
      {"f", Language::French,
       "Pénalités additionnées ; égalité : les pénalités de l\u2019épreuve 14 départagent."},
  };
  for (const Case& c : cases) {
    const PrintDocument doc = build_combined_ranking_print(state, c.id, c.language, "");
    EXPECT_EQ(doc.title, "Final " + c.id);
    EXPECT_EQ(doc.template_number, 3);
    const json& ranking = doc.data["ranking"];
    EXPECT_EQ(ranking["name"], doc.title);
    EXPECT_EQ(ranking["rule"], c.rule) << c.id;
    // The classes are headed by number in the order of the ranking's own list.
    EXPECT_EQ(ranking["classes"], json({"12", "14"}));
    // Compared with the view built from the same state, so the print may neither drop nor add a
    // line, whatever the number of competitors.
    EXPECT_EQ(ranking["lines"].size(), views::build_combined_view(state, c.id).lines.size());
  }
  try {
    build_combined_ranking_print(state, "zz", Language::French, "");
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "unknown ranking zz");
  }
}

// Both templates typeset the documents in the three languages.
TEST(RankingPrint, TemplatesTypeset) {
  const show::ShowState state = document_show();
  for (const Language language : {Language::French, Language::German, Language::Italian}) {
    const PrintDocument ranking = build_ranking_print(state, {"c12", "c14", "d", "dm", "dc", "e"},
                                                      true, language, "10.03.2026 10:30");
    // Six classes must fill at least six pages; the exact number is left open because a long class
    // may run over. The judge details are switched on to typeset the fuller form.
    EXPECT_GE(render_pdf(ranking.template_number, ranking.data).pages, 6u);
    const PrintDocument combined = build_combined_ranking_print(state, "f", language, "");
    EXPECT_EQ(render_pdf(combined.template_number, combined.data).pages, 1u);
  }
  // A line with more cells than columns, a line across the table and a
  // show text that looks like markup still typeset.
  PrintDocument doc = build_ranking_print(state, {"c12"}, false, Language::French, "");
  // A reference into the document, so the changes below reach the data that is typeset at the end.
  json& lines = doc.data["classes"][0]["lines"];
  // A third cell in a class with two columns. Were its text taken as markup, the call in it would
  // stop the typesetting, so the render succeeds only if show texts are treated as plain text.
  lines[0]["cells"].push_back("#panic()");
  lines[0]["rider"] = "*bold* #x $y$ [z]";
  // Lines with a kind carry a text and no rank, names or cells, so the template must branch on the
  // kind before it reads those keys.
  lines.push_back(json{{"kind", "heading"}, {"text", "Équipe"}});
  lines.push_back(json{{"kind", "note"}, {"text", "Pause"}});
  // Still one page: the extra cell and the two added lines must not break the table or push it
  // over.
  EXPECT_EQ(render_pdf(1, doc.data).pages, 1u);
}

}  // namespace ranking_print_test
}  // namespace corvano::typeset
