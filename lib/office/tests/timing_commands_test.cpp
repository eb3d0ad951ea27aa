// The spreadsheet commands end to end through `Office::call` on the
// practice show: a class's timekeeper file written, filled in and saved by
// LibreOffice, and taken back with its ranks, undone to the same results;
// the Excel exports; the argument order and every error; files replaced
// whole or not at all. On an eventing and a driving class of their own:
// every tab that offers the timekeeper's file takes it back as typed, and
// the driving phases, whose results are fields the file has no columns for,
// neither offer it nor take one.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/edits/judging.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/timing/timekeeper_file.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing::timing_commands {
namespace {

using nlohmann::json;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// LibreOffice, in a profile of its own under `dir`.
fs::path convert(const fs::path& dir, const fs::path& input, const std::string& filter,
                 const std::string& extension, const std::string& import_filter = "") {
  std::string command =
      "soffice -env:UserInstallation=file://" + (dir / "profile").string() + " --headless";
  if (!import_filter.empty()) command += " --infilter='" + import_filter + "'";
  command += " --convert-to '" + filter + "' --outdir " + quoted(dir / "converted") + " " +
             quoted(input) + " 2>&1";
  shell(command);
  fs::path made = dir / "converted" / input.stem().string();
  made += "." + extension;
  return made;
}

// The timekeeper at work: LibreOffice saves the written workbook's sheet as
// text, the cells are typed into its data rows (row 1 the first starter;
// columns counted from 1), and LibreOffice makes a workbook of it again.
// Answers the workbook's path ("" when LibreOffice made none).
fs::path filled_by_libreoffice(
    const fs::path& dir, const fs::path& workbook,
    const std::map<std::size_t, std::map<std::size_t, std::string>>& typed) {
  std::string sheet =
      read_file(convert(dir, workbook, "csv:Text - txt - csv (StarCalc):9,34,76,1", "csv"));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < sheet.size();) {
    std::size_t end = sheet.find('\n', start);
    if (end == std::string::npos) end = sheet.size();
    lines.push_back(sheet.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& [row, cells] : typed) {
    if (row >= lines.size()) return {};
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      const std::size_t tab = lines[row].find('\t', start);
      fields.push_back(
          lines[row].substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    fields.resize(timing::kTimingColumns);
    for (const auto& [column, text] : cells) fields[column - 1] = text;
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "\t" : "") + fields[i];
    lines[row] = line;
  }
  std::string filled;
  for (const std::string& line : lines) filled += line + "\n";
  const fs::path source = dir / (workbook.stem().string() + "-filled.csv");
  std::ofstream(source, std::ios::binary) << filled;
  const fs::path returned = convert(dir, source, "xlsx", "xlsx", "CSV:9,34,76,1");
  return fs::exists(returned) ? returned : fs::path();
}

class TimingCommandsTest : public PracticeShowTest {
 protected:
  // A plain jumping class of the practice show whose table shows the
  // penalties and time of the first round, set up with its start list.
  std::string jumping_class() {
    const show::ShowState s = state();
    for (const auto& [published, record] : s.published_classes) {
      if (record.team_size || !record.scoring_table) continue;
      const std::string id =
          ok("set_up_class", {{"published", published}, {"show", show_}}).at("class");
      const show::ShowState now = state();
      const std::vector<std::string> fields = edits::result_fields(now, now.classes.at(id));
      const auto shows = [&](const char* field) {
        return std::find(fields.begin(), fields.end(), field) != fields.end();
      };
      if (!shows("zeit_initial_1") || !shows("strafpunkte_initial_1")) continue;
      if (!now.start_lists.contains(id)) ok("draw", {{"class", id}, {"show", show_}});
      return id;
    }
    return {};
  }
};

TEST_F(TimingCommandsTest, TimekeeperFileFilledInByLibreOfficeAndTakenBack) {
  const std::string id = jumping_class();
  ASSERT_FALSE(id.empty());
  const show::ShowState before = state();
  const fs::path text = dir_ / "class.TXT";
  EXPECT_EQ(ok("timekeeper_file", {{"class", id}, {"path", text.string()}, {"show", show_}}),
            json({{"path", text.string()}}));
  EXPECT_EQ(read_file(text), timing::write_timing_text(timing::timing_start_list(before, id)));
  const fs::path workbook = dir_ / "class.xlsx";
  ok("timekeeper_file", {{"class", id}, {"path", workbook.string()}, {"show", show_}});
  EXPECT_EQ(read_file(workbook).substr(0, 2), "PK");

  // The timekeeper: LibreOffice saves the sheet as text, two rows get
  // results and ranks, and LibreOffice makes a workbook of it again.
  const fs::path returned =
      filled_by_libreoffice(dir_.path(), workbook,
                            {{1, {{6, "2."}, {10, "4"}, {11, "61,5"}, {12, "OK"}}},
                             {2, {{6, "1"}, {10, "0"}, {11, "59.25"}, {12, " ok"}}}});
  ASSERT_FALSE(returned.empty());

  const json args = {
      {"class", id}, {"path", returned.string()}, {"adopt_ranks", true}, {"show", show_}};
  const json first = ok("import_results", args);
  EXPECT_EQ(first.at("undo"), "import_results");
  EXPECT_EQ(first.at("results"), 2);
  EXPECT_EQ(first.at("notes"), json::array());
  const show::ShowState after = state();
  const std::vector<show::Start>& starts = after.start_lists.at(id);
  std::vector<std::uint64_t> entries;
  for (const show::Start& start : starts) {
    const auto entry = after.entries.find(start.entry);
    if (entry != after.entries.end() && entry->second.status == show::EntryStatus::Entered) {
      entries.push_back(start.entry);
    }
  }
  const show::ResultRecord& one = after.results.at({id, entries[0]});
  EXPECT_EQ(one.values.at("zeit_initial_1").to_string(), "61.5");
  EXPECT_EQ(one.values.at("strafpunkte_initial_1").to_string(), "4");
  EXPECT_EQ(after.results.at({id, entries[1]}).values.at("zeit_initial_1").to_string(), "59.25");
  EXPECT_EQ(
      after.ranks.at(show::RankKey{id, show::Competitor{show::Competitor::Entry{entries[0]}}}).rank,
      2u);

  // Taken over twice: nothing is left to store.
  const json second = ok("import_results", args);
  EXPECT_EQ(second.at("unchanged"), true);
  EXPECT_EQ(second.at("results"), 0);

  ok("undo", {{"show", show_}});
  const show::ShowState undone = state();
  EXPECT_EQ(undone.results.size(), before.results.size());
  EXPECT_FALSE(undone.results.contains({id, entries[0]}));
  EXPECT_EQ(undone.ranks.size(), before.ranks.size());
}

TEST_F(TimingCommandsTest, ExportsAndErrors) {
  const std::string id = jumping_class();
  const fs::path entries = dir_ / "entries.xlsx";
  EXPECT_EQ(
      ok("export_excel",
         {{"language", "it"}, {"path", entries.string()}, {"show", show_}, {"what", "entries"}}),
      json({{"path", entries.string()}}));
  for (const char* what : {"participants", "start_list", "ranking"}) {
    const fs::path path = dir_ / (std::string(what) + ".xlsx");
    ok("export_excel", {{"path", path.string()}, {"show", show_}, {"what", what}, {"class", id}});
    EXPECT_EQ(read_file(path).substr(0, 2), "PK") << what;
  }
  // A failed export leaves the file that was there.
  const std::string kept = read_file(entries);
  EXPECT_EQ(
      error(
          "export_excel",
          {{"path", entries.string()}, {"show", show_}, {"what", "start_list"}, {"class", "none"}}),
      "unknown class none");
  EXPECT_EQ(
      error("timekeeper_file", {{"class", "none"}, {"path", entries.string()}, {"show", show_}}),
      "unknown class none");
  EXPECT_EQ(read_file(entries), kept);

  const std::string missing_folder = (dir_ / "nowhere" / "x.xlsx").string();
  const std::vector<std::pair<std::pair<const char*, json>, std::string>> cases = {
      {{"export_excel", {{"path", "x.xlsx"}, {"show", "absent"}}}, "no show absent in the library"},
      {{"export_excel", {{"path", "x.xlsx"}, {"show", show_}, {"what", "Entries"}}},
       "nothing to export called Entries"},
      {{"export_excel", {{"path", "x.xlsx"}, {"show", show_}, {"what", "ranking"}}},
       "missing argument class"},
      {{"export_excel", {{"show", show_}}}, "missing argument path"},
      {{"export_excel", {{"path", missing_folder}, {"show", show_}, {"what", "entries"}}},
       missing_folder + ": No such file or directory"},
      {{"timekeeper_file", {{"path", "x.txt"}, {"show", show_}}}, "missing argument class"},
      {{"import_results", {{"path", "x"}, {"show", show_}}}, "missing argument class"},
      {{"import_results", {{"class", id}, {"show", show_}}}, "missing argument path"},
      {{"import_results", {{"class", id}, {"path", missing_folder}, {"show", show_}}},
       missing_folder + ": No such file or directory"},
      {{"import_results", {{"class", "none"}, {"path", entries.string()}, {"show", show_}}},
       "unknown class none"},
      {{"import_results", {{"class", id}, {"path", dir_.path().string()}, {"show", show_}}},
       dir_.path().string() + ": Is a directory"},
  };
  for (const auto& [call, message] : cases) {
    SCOPED_TRACE(call.second.dump());
    EXPECT_EQ(error(call.first, call.second), message);
  }
  const fs::path empty = dir_ / "empty.txt";
  std::ofstream(empty).close();
  EXPECT_EQ(error("import_results", {{"class", id}, {"path", empty.string()}, {"show", show_}}),
            "empty file");
  EXPECT_FALSE(fs::exists(dir_ / "x.xlsx"));
}

// An eventing class 1 (a cross and a jumping phase, each with its table)
// and a driving class 5 (cones, marathon, derby, open) on a show of their
// own, three starters in each phase. The cones phase holds a jumping table
// too, as a show taken over from elsewhere may: its results are still the
// cones' own fields.
class TimekeeperTabsTest : public OfficeTest {
 protected:
  TimekeeperTabsTest() {
    show::testing_support::RowsShow show;
    show.published(70, "1", "CC");
    show.published(80, "5", "CA");
    show.table(35, "CC_CROSS",
               R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"], "bloecke": [)"
               R"({"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
               R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],)"
               R"( "prog": false, "idealzeit": true, "resultate": []}]})");
    show.table(14, "CC_SPRINGEN",
               R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
               R"( "bloecke": [{"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],)"
               R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})");
    show.reason(5, "ausgeschieden", "CC");
    show.add_class("E", 70, "1");
    show.add_class("P", 80, "5");
    const auto phase = [&](const char* parent, const char* id, show::PhaseKind kind,
                           std::optional<std::uint32_t> table, std::uint64_t first_entry) {
      show::Class& cls = show.add_phase(parent, id, kind);
      cls.number = parent == std::string("E") ? "1" : "5";
      cls.scoring_table = table;
      show.starts(id, {first_entry, first_entry + 1, first_entry + 2}, {},
                  {first_entry, first_entry + 1, first_entry + 2});
    };
    for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 70);
    for (std::uint64_t id = 4; id <= 6; ++id) show.entry(id, 80);
    phase("E", "cross", show::PhaseKind::Cross, 35, 1);
    phase("E", "jumping", show::PhaseKind::Jumping, 14, 1);
    phase("P", "cones", show::PhaseKind::Cones, 14, 4);
    phase("P", "marathon", show::PhaseKind::Marathon, std::nullopt, 4);
    phase("P", "derby", show::PhaseKind::Derby, std::nullopt, 4);
    phase("P", "open", show::PhaseKind::Open, std::nullopt, 4);
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }

  // The file written for the class, filled in by the timekeeper as `typed`.
  fs::path filled(const std::string& class_id,
                  const std::map<std::size_t, std::map<std::size_t, std::string>>& typed) {
    const fs::path workbook = dir_ / (class_id + ".xlsx");
    ok("timekeeper_file", {{"class", class_id}, {"path", workbook.string()}, {"show", "s"}});
    return filled_by_libreoffice(dir_.path(), workbook, typed);
  }
};

TEST_F(TimekeeperTabsTest, EveryTabThatOffersTheFileTakesItBackAsTyped) {
  // Columns 10 to 12: "Strafpunkte NP", "Zeit NP", "Aufgabe".
  for (const char* id : {"cross", "jumping"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ok("results", {{"class", id}, {"show", "s"}}).at("timekeeper_file"), true);
    const fs::path returned = filled(id, {{1, {{10, "20"}, {11, "331,5"}, {12, "OK"}}},
                                          {2, {{10, "0"}, {11, "59.25"}, {12, "ok"}}},
                                          {3, {{11, "12"}, {12, "DNF"}}}});
    ASSERT_FALSE(returned.empty());
    const json taken =
        ok("import_results", {{"class", id}, {"path", returned.string()}, {"show", "s"}});
    EXPECT_EQ(taken.at("results"), 3);
    EXPECT_EQ(taken.at("notes"), json::array());
    const json lines = ok("results", {{"class", id}, {"show", "s"}}).at("lines");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("values"),
              json({{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "331.5"}}));
    EXPECT_EQ(lines[0].at("out"), nullptr);
    EXPECT_EQ(lines[1].at("values"),
              json({{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59.25"}}));
    EXPECT_EQ(lines[2].at("values"), json({{"zeit_initial_1", "12"}}));
    EXPECT_EQ(lines[2].at("out"), 5);
  }
  // The driving phases' results are fields of their own (cones rounds,
  // marathon sections, derby and open fields): the file has no column for
  // them, so their tabs don't offer it, the office writes none (it would not
  // read back), and a file given anyway is refused in the same words, also
  // by the cones with a jumping table, whose fields it would not be.
  const fs::path jumping_file = filled("jumping", {{1, {{10, "4"}, {11, "70"}, {12, "OK"}}}});
  ASSERT_FALSE(jumping_file.empty());
  for (const char* id : {"cones", "marathon", "derby", "open"}) {
    SCOPED_TRACE(id);
    const std::string refused =
        std::string("class 5 ") + id +
        " has no timekeeper's file: its results are fields of its own, which the file has no "
        "columns for";
    EXPECT_EQ(ok("results", {{"class", id}, {"show", "s"}}).at("timekeeper_file"), false);
    for (const char* name : {"x.xlsx", "x.txt"}) {
      const fs::path path = dir_ / (std::string(id) + "-" + name);
      EXPECT_EQ(error("timekeeper_file", {{"class", id}, {"path", path.string()}, {"show", "s"}}),
                refused);
      EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(
        error("import_results", {{"class", id}, {"path", jumping_file.string()}, {"show", "s"}}),
        refused);
  }
  const json cones = ok("results", {{"class", "cones"}, {"show", "s"}});
  for (const json& line : cones.at("lines")) EXPECT_EQ(line.at("has_result"), false);
}

// The class's ranking exported as a workbook and read back by LibreOffice:
// one row of cells a line, the titles first.
class RankingSheetTest : public TimekeeperTabsTest {
 protected:
  RankingSheetTest() {
    const auto result = [&](const char* class_id, std::uint64_t entry, json values) {
      ok("edit_result", {{"class", class_id}, {"entry", entry}, {"show", "s"}, {"values", values}});
    };
    result("cross", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "307,5"}});
    result("cross", 2, {{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "295"}});
    result("cross", 3, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "320"}});
    result("open", 4, {{"sekunden", "40,5"}});
    result("open", 5, {{"sekunden", "52"}});
    result("open", 6, {{"sekunden", "40.5"}});
  }

  std::vector<std::vector<std::string>> sheet(const std::string& class_id,
                                              const std::string& language) {
    const fs::path path = dir_ / (class_id + "-" + language + ".xlsx");
    ok("export_excel", {{"class", class_id},
                        {"language", language},
                        {"path", path.string()},
                        {"show", "s"},
                        {"what", "ranking"}});
    const std::string text = read_file(
        convert(dir_.path(), path, "csv:Text - txt - csv (StarCalc):9,34,76,1", "csv"));
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::vector<std::string>& cells = rows.emplace_back();
      // Text cells come quoted, numbers as they are.
      const auto add = [&cells](std::string cell) {
        if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
          cell = cell.substr(1, cell.size() - 2);
        cells.push_back(std::move(cell));
      };
      for (std::size_t cell = start;;) {
        const std::size_t tab = text.find('\t', cell);
        if (tab == std::string::npos || tab > end) {
          add(text.substr(cell, end - cell));
          break;
        }
        add(text.substr(cell, tab - cell));
        cell = tab + 1;
      }
      start = end + 1;
    }
    return rows;
  }
};

// A cross that cannot be ranked (no ideal time yet), and its eventing
// class, are refused as their print and send refuse them, naming the class
// and its phase: `export_check`, which the page asks before it offers a file
// to save, and the export itself, which then writes nothing.
TEST_F(RankingSheetTest, AnUnrankedCrossIsRefusedNamingItsClassAndPhaseBeforeAnyFile) {
  const std::string cross_error =
      "temps id\xC3\xA9"
      "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
      "(Details\xE2\x80\xA6)";
  const std::pair<const char*, std::string> refused[] = {
      {"cross",
       "the results of class 1 cross are not printed, sent or finalised while it cannot be ranked: " +
           cross_error},
      {"E", "the overall result is not printed, sent or finalised while class 1 cross does not "
            "count: " +
                cross_error},
  };
  for (const auto& [class_id, refusal] : refused) {
    SCOPED_TRACE(class_id);
    const json asked = {{"class", class_id}, {"show", "s"}, {"what", "ranking"}};
    EXPECT_EQ(error("export_check", asked), refusal);
    EXPECT_EQ(error("print", asked), refusal);
    const fs::path path = dir_ / "refused.xlsx";
    json exported = asked;
    exported["path"] = path.string();
    EXPECT_EQ(error("export_excel", exported), refusal);
    EXPECT_FALSE(fs::exists(path));
  }
  // What can be ranked, and what is no ranking, may go.
  EXPECT_EQ(ok("export_check", {{"class", "open"}, {"show", "s"}, {"what", "ranking"}}), json());
  EXPECT_EQ(ok("export_check", {{"show", "s"}, {"what", "participants"}}), json());
  EXPECT_EQ(error("export_check", {{"show", "s"}, {"what", "ranking"}}), "missing argument class");

  ok("set_class_details", {{"class", "cross"}, {"ideal_time", "300"}, {"show", "s"}});
  EXPECT_EQ(ok("export_check", {{"class", "cross"}, {"show", "s"}, {"what", "ranking"}}), json());
  EXPECT_EQ(ok("export_check", {{"class", "E"}, {"show", "s"}, {"what", "ranking"}}), json());
}

// The columns of the tab and the print, in their words and scales: an open
// test ranked by time heads its total with the seconds it counts and writes
// them once, with no empty percentage; a cross writes its penalties as
// ranked and its times in minutes and seconds.
TEST_F(RankingSheetTest, TheColumnsAreTheRankingTabsInItsWordsAndScales) {
  ok("set_class_details", {{"class", "cross"}, {"ideal_time", "300"}, {"show", "s"}});
  struct Case {
    const char* language;
    std::vector<std::string> heads;  // Rank, placed, rider, club, horse
    std::string seconds;
    std::string penalties;
    std::string time;
  };
  const Case cases[] = {
      {"fr", {"Rang", "Classé", "Cavalier", "Société", "Cheval"}, "Secondes", "Pénalités", "Temps"},
      {"de", {"Rang", "Klassiert", "Reiter", "Verein", "Pferd"}, "Sekunden", "Strafpunkte", "Zeit"},
      {"it",
       {"Rango", "Classificato", "Cavaliere", "Società", "Cavallo"},
       "Secondi",
       "Penalità",
       "Tempo"},
  };
  const std::map<std::uint64_t, std::string> clock = {
      {1, "5:07.5"}, {2, "4:55"}, {3, "5:20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const auto open = sheet("open", c.language);
    std::vector<std::string> heads = c.heads;
    heads.push_back(c.seconds);
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0], heads);
    // Two tied at the one place the class gives: both are placed.
    for (std::size_t row = 1; row <= 2; ++row) {
      ASSERT_EQ(open[row].size(), 6u);
      EXPECT_EQ(open[row][0], "1");
      EXPECT_EQ(open[row][1], "x");
      EXPECT_EQ(open[row][5], "40.5");
    }
    EXPECT_EQ(open[3], (std::vector<std::string>{"3", "", "Rider 1005", "", "H5", "52"}));

    const auto cross = sheet("cross", c.language);
    heads = c.heads;
    heads.push_back(c.penalties);
    heads.push_back(c.time);
    ASSERT_EQ(cross.size(), 4u);
    EXPECT_EQ(cross[0], heads);
    const json lines = ok("ranking", {{"class", "cross"}, {"show", "s"}}).at("lines");
    for (std::size_t i = 0; i < 3; ++i) {
      const json& line = lines.at(i);
      const std::uint64_t entry = std::stoull(line.at("id").get<std::string>());
      ASSERT_EQ(cross[i + 1].size(), 7u);
      EXPECT_EQ(cross[i + 1][2], line.at("rider").get<std::string>());
      std::string faults = line.at("faults");
      if (faults.find('.') != std::string::npos) {
        faults.erase(faults.find_last_not_of('0') + 1);
        if (faults.back() == '.') faults.pop_back();
      }
      EXPECT_EQ(cross[i + 1][5], faults);
      EXPECT_EQ(cross[i + 1][6], clock.at(entry));
    }
  }
}

// A rider over twice the ideal time is out of the cross by its time: the
// sheet writes what put the line out where its total stands, in the
// sheet's language, as the ranking tab and the print do.
TEST_F(RankingSheetTest, ALineOutByItsTimeReadsOverTheTimeLimitInPlaceOfItsTotal) {
  ok("set_class_details", {{"class", "cross"}, {"ideal_time", "300"}, {"show", "s"}});
  ok("edit_result", {{"class", "cross"},
                     {"entry", 3},
                     {"show", "s"},
                     {"values", {{"zeit_initial_1", "11:00.01"}}}});
  const std::array<std::pair<const char*, const char*>, 3> cases = {{
      {"fr", "Temps maximum dépassé"},
      {"de", "Maximalzeit überschritten"},
      {"it", "Tempo massimo superato"}}};
  for (const auto& [language, word] : cases) {
    SCOPED_TRACE(language);
    const auto cross = sheet("cross", language);
    const auto out = std::ranges::find_if(
        cross, [](const std::vector<std::string>& row) { return row.at(4) == "H3"; });
    ASSERT_NE(out, cross.end());
    EXPECT_EQ(out->at(0), "");
    EXPECT_EQ(out->at(5), word);
  }
}

}  // namespace
}  // namespace corvano::office::testing::timing_commands
