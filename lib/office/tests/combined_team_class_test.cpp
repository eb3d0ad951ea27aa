// A combined ranking over an individual jumping class and a jumping team
// class on the practice show, through `Office::call`: in the team class each
// rider counts with the team's rank and without results of its own, so a
// ranking by ranks adds the rider's rank and the team's, and a ranking by
// penalties, which finds no penalties there and could never rank anyone, is
// refused. Judged on the combined view, its print (pdftotext) and the upload
// the simulated federation receives; the team class's own ranking still
// shows each rider's penalties and time.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvano/base/decimal.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing {
namespace combined_team_class_test {

struct Pair {
  std::uint64_t team_entry = 0;  // the rider's entry in the team class
  std::uint64_t entry = 0;       // the same rider and horse in the individual class
  std::string rider;
  std::string horse;
  std::uint32_t rank = 0;       // in the individual class
  std::uint32_t team_rank = 0;  // of the rider's team
  std::string team_time;        // the rider's own time in the team class
  std::string time;             // the rider's time in the individual class
};

class CombinedTeamClass : public PrintTest {
 protected:
  // The published class of the discipline with the most entries, teams or not.
  std::uint64_t published_class(bool teams) {
    std::uint64_t best = 0;
    std::size_t most = 0;
    const show::ShowState now = state();
    for (const auto& [id, row] : now.published_classes) {
      if (row.discipline != "CS" || row.team_size.has_value() != teams) continue;
      const auto count = static_cast<std::size_t>(std::ranges::count_if(
          now.entries, [&](const auto& entry) { return entry.second.published == id; }));
      if (count > most) {
        most = count;
        best = id;
      }
    }
    EXPECT_NE(best, 0u) << teams;
    return best;
  }

  std::string set_up_with_table(std::uint64_t published) {
    const std::string class_id = ok("set_up_class", args({{"published", published}})).at("class");
    if (ok("results", args({{"class", class_id}})).at("fields").empty()) {
      const json details = ok("class_details", args({{"class", class_id}}));
      ok("edit_class", args({{"class", class_id},
                             {"scoring_table", details.at("scoring_tables").at(0).at("id")}}));
    }
    return class_id;
  }

  void enter(const std::string& class_id, std::uint64_t entry, std::size_t faults,
             const std::string& time) {
    ok("edit_result",
       args({{"class", class_id},
             {"entry", entry},
             {"values",
              {{"strafpunkte_initial_1", std::to_string(faults)}, {"zeit_initial_1", time}}}}));
  }

  // The entry of the rider and horse in the published class, entered late
  // when the show has none.
  std::uint64_t same_pair_in(std::uint64_t published, const show::Entry& member) {
    for (const auto& [id, entry] : state().entries) {
      if (entry.published == published && entry.rider == member.rider &&
          entry.horse == member.horse && entry.guest_horse == member.guest_horse) {
        return id;
      }
    }
    const json horse = member.guest_horse ? json{{"guest", *member.guest_horse}}
                                          : json{{"horse", member.horse.value_or(0)}};
    return ok("add_entry", args({{"published", published},
                                 {"rider", {{"person", member.rider}}},
                                 {"horse", horse}}))
        .at("entry");
  }

  // Six riders of the team class with their own results, each also in the
  // individual class with another result; ranks read from the classes'
  // ranking views.
  void judge() {
    const std::uint64_t individual_published = published_class(false);
    team_class_ = set_up_with_table(published_class(true));
    individual_ = set_up_with_table(individual_published);
    const show::ShowState before = state();
    const json results = ok("results", args({{"class", team_class_}}));
    for (const json& line : results.at("lines")) {
      if (pairs_.size() == 6) break;
      if (line.at("not_starting") == true) continue;
      const show::Entry& member = before.entries.at(line.at("entry").get<std::uint64_t>());
      if (!member.team || (!member.horse && !member.guest_horse)) continue;
      Pair pair;
      pair.team_entry = member.id;
      pair.entry = same_pair_in(individual_published, member);
      pairs_.push_back(pair);
    }
    ASSERT_EQ(pairs_.size(), 6u);
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
      Pair& pair = pairs_[k];
      pair.team_time = fmt::format("{}.37", 80 + k);
      enter(team_class_, pair.team_entry, 4 * k, pair.team_time);
      pair.time = fmt::format("{}.25", 70 + k);
      enter(individual_, pair.entry, 4 * (5 - k), pair.time);
    }

    std::map<std::string, std::uint32_t> team_ranks;
    std::map<std::string, json> team_lines;
    const json team_ranking = ok("ranking", args({{"class", team_class_}}));
    for (const json& line : team_ranking.at("lines")) {
      if (line.at("team") == true) {
        team_ranks[line.at("id")] = line.at("rank").get<std::uint32_t>();
      } else {
        team_lines[line.at("id")] = line;
      }
    }
    std::map<std::string, json> lines;
    const json ranking = ok("ranking", args({{"class", individual_}}));
    for (const json& line : ranking.at("lines")) {
      lines[line.at("id")] = line;
    }
    const show::ShowState now = state();
    for (Pair& pair : pairs_) {
      const json& line = lines.at(std::to_string(pair.entry));
      pair.rider = line.at("rider");
      pair.horse = line.at("horse");
      pair.rank = line.at("rank").get<std::uint32_t>();
      pair.team_rank = team_ranks.at(*now.entries.at(pair.team_entry).team);
      // The team ranking itself shows the rider's own result.
      const json& own = team_lines.at(std::to_string(pair.team_entry));
      EXPECT_EQ(base::parse_decimal_plain(own.at("time").get<std::string>()),
                base::parse_decimal_plain(pair.team_time))
          << own.dump();
    }
  }

  // The view's line of the pair.
  static const json& line_of(const json& view, const Pair& pair) {
    for (const json& line : view.at("lines")) {
      if (line.at("rider") == pair.rider && line.at("horse") == pair.horse) return line;
    }
    ADD_FAILURE() << pair.rider << " · " << pair.horse << " not in " << view.dump();
    static const json none;
    return none;
  }

  // The body of the last putResultate the simulated federation received.
  json uploaded() {
    const json log = ok("simulation_log", args({}));
    for (const json& request : log) {
      if (request.at("path") == "putResultate") return request.at("body");
    }
    ADD_FAILURE() << "no putResultate";
    return json();
  }

  std::string individual_;
  std::string team_class_;
  std::vector<Pair> pairs_;
};

TEST_F(CombinedTeamClass, RidersCountWithTheirTeamsRankAndNoResultsOfTheirOwn) {
  judge();
  ASSERT_FALSE(HasFatalFailure());
  const show::ShowState judged = state();
  // Penalties added over a team class and a class of single riders: the
  // team class gives no rider penalties of their own, so no line could ever
  // have a total.
  for (const json& tie : {json("none"), json("faults"), json("result")}) {
    EXPECT_EQ(
        error("set_combined", args({{"classes", {individual_, team_class_}},
                                    {"method", "penalties"},
                                    {"tie", tie},
                                    {"tie_break", individual_},
                                    {"name", "Finale"}})),
        fmt::format("class {} is a team class and class {} is not: add ranks",
                    judged.classes.at(team_class_).number, judged.classes.at(individual_).number))
        << tie;
  }
  EXPECT_TRUE(state().combined.empty());

  const json definition{{"classes", {individual_, team_class_}},
                        {"method", "ranks"},
                        {"tie_break", team_class_},
                        {"name", "Finale ranks"}};
  const std::string id = ok("set_combined", args(definition)).at("id");

  const json view = ok("combined", args({{"id", id}}));
  for (const Pair& pair : pairs_) {
    const json& line = line_of(view, pair);
    ASSERT_EQ(line.at("cells").size(), 2u) << line.dump();
    const json& team_cell = line.at("cells").at(1);
    EXPECT_EQ(team_cell.at("rank"), pair.team_rank) << line.dump();
    EXPECT_TRUE(team_cell.at("faults").is_null()) << line.dump();
    EXPECT_TRUE(team_cell.at("time").is_null()) << line.dump();
    EXPECT_EQ(line.at("cells").at(0).at("rank"), pair.rank) << line.dump();
    EXPECT_EQ(base::parse_decimal_plain(line.at("total").get<std::string>()),
              base::Decimal(static_cast<std::int64_t>(pair.rank + pair.team_rank)))
        << line.dump();
  }

  const std::string text =
      pdf_text(ok("print", args({{"what", "combined"}, {"id", id}, {"language", "fr"}})));
  for (const Pair& pair : pairs_) {
    EXPECT_EQ(text.find(pair.team_time), std::string::npos) << pair.team_time << "\n" << text;
  }

  ok("send", args({{"what", "combined"}, {"id", id}, {"language", "fr"}}));
  const json body = uploaded();
  ASSERT_TRUE(body.is_object());
  EXPECT_EQ(body.at("pruefungen").at(0).at("bezeichnung"), definition.at("name"));
  // The rows of riders ranked in both classes, by rider.
  std::multimap<std::uint64_t, const json*> complete;
  for (const json& row : body.at("resultate")) {
    if (row.contains("reiter_id") && row.value("resultat_layout", "-") != "-") {
      complete.emplace(row.at("reiter_id").get<std::uint64_t>(), &row);
    }
  }
  const show::ShowState now = state();
  std::size_t found = 0;
  for (const Pair& pair : pairs_) {
    const std::string layout =
        fmt::format("{} + {} = <b>{}</b>", pair.rank, pair.team_rank, pair.rank + pair.team_rank);
    const auto [first, last] = complete.equal_range(now.entries.at(pair.entry).rider);
    for (auto at = first; at != last; ++at) {
      const json& row = *at->second;
      if (row.at("resultat_layout") != layout) continue;
      ++found;
      EXPECT_TRUE(row.at("rang").is_number()) << row.dump();
      break;
    }
  }
  EXPECT_EQ(found, pairs_.size()) << body.dump();
}

}  // namespace combined_team_class_test
}  // namespace corvano::office::testing
