/*
 * Gives the undo tests a fixed state to start from, a way to run changes through
 * state_apply_operation() and a text by which two states are compared. A test builds
 * small_state(), may alter it, takes records_text(), applies lists with apply_changes() and takes
 * the text again. Between calls on one state the caller keeps the same `millis` counter, from
 * which operation ids and stamps are made. The gaps in small_state() matter as much as its
 * records, because tests use them for edits that create something.
 */
#pragma once
// A small show state for the undo capture tests: two classes with start
// lists, entries, persons, a team, an assignment, results, sheets and the
// other records a restorer reads; the records of a state as one text; and
// the application of changes as operations.

#include <cstdint>
#include <string>
#include <vector>

#include "corvano/base/json_record.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits::testing {

using namespace corvano::show;

// The text must be a valid plain decimal, as the parse result is dereferenced directly.
inline Decimal dec(const char* text) {
  return *base::parse_decimal_plain(text);
}

// Applies the changes one by one as operations of one device; answers the
// refusals' messages joined by "; " (empty when all applied).
inline std::string apply_changes(ShowState& state, const std::vector<Change>& changes,
                                 std::uint64_t& millis) {
  std::string refusals;
  for (const Change& change : changes) {
    // Raised before use, so a counter starting at 0 gives the first operation the id "t:1:0".
    ++millis;
    Stamp stamp{millis, 0, "t"};
    Operation operation{"t:" + std::to_string(millis) + ":0", stamp, "tester", change};
    // A refusal does not end the loop: later changes are still applied, so a non-empty answer can
    // go with a partly changed state.
    if (auto refusal = state_apply_operation(state, operation)) {
      if (!refusals.empty()) refusals += "; ";
      refusals += *refusal;
    }
  }
  return refusals;
}

inline Class make_class(const std::string& id, const std::string& number) {
  Class cls;
  cls.id = id;
  cls.number = number;
  cls.name = "Class " + number;
  cls.published = 100;
  // Running, so that finalising changes the records; a test of reopening has to set Final itself.
  cls.status = ClassStatus::Running;
  return cls;
}

inline Entry make_entry(std::uint64_t id, std::uint64_t rider) {
  Entry entry;
  entry.id = id;
  entry.published = 100;
  entry.rider = rider;
  entry.horse = 70 + id;
  entry.stage = 2;
  entry.comment = "note";
  entry.record = nlohmann::json{{"nennung_id", id}};
  return entry;
}

// Entry 11 has a result, a sheet, a rank and a jury penalty while entry 12 has none of them, and
// only person 1 has a contact. The same kind of change can so be tried over an existing record and
// without one.
inline ShowState small_state() {
  ShowState s;
  Event event;
  event.id = 9;
  event.number = "E9";
  event.fixed_start_numbers = true;
  s.event = event;
  PublishedClass published;
  published.id = 100;
  published.number = "1";
  published.category_text = "R1";
  published.levels = 2;
  s.published_classes[100] = published;
  s.prizes[100] = Prizes{};
  s.prizes[100].amounts = {dec("100"), dec("50")};
  for (std::uint64_t p : {1, 2}) {
    Person person;
    person.id = p;
    person.first_name = "Rider";
    person.last_name = std::to_string(p);
    person.town = "Town" + std::to_string(p);
    s.persons[p] = person;
  }
  Contact contact;
  contact.person = 1;
  contact.street = "Street 1";
  s.contacts[1] = contact;
  s.entries[11] = make_entry(11, 1);
  s.entries[12] = make_entry(12, 2);
  s.entries[13] = make_entry(13, 2);
  s.teams["t1"] = Team{"t1", 100, "Team One", 4};
  s.classes["k1"] = make_class("k1", "1");
  s.classes["k2"] = make_class("k2", "2");
  // Entry 12 stands in both lists, so removing it touches two classes. The third value is filled
  // in k1 and empty in k2, so both forms have to survive a restore.
  s.start_lists["k1"] = {{11, 1, 5, {}}, {12, 2, 6, {}}};
  s.start_lists["k2"] = {{12, 1, {}, {}}, {13, 2, {}, {}}};
  Assignment judge;
  judge.id = "a1";
  judge.class_id = "k1";
  judge.person = 2;
  judge.role = "DRI";
  s.assignments["a1"] = judge;
  s.results[{"k1", 11}] = ResultRecord{std::nullopt, {{"faults", dec("4")}, {"time", dec("61.2")}}};
  JudgeSheet sheet;
  sheet.marks = {{"1", dec("7")}, {"2", dec("6.5")}};
  sheet.penalty_points = {dec("2")};
  sheet.total = dec("13.5");
  s.sheets[{"k1", 11, "a1"}] = sheet;
  // Only aside number 1 is taken, which leaves 2 free as the target of a move.
  s.aside_sheets[{"k1", 1}] = sheet;
  // The reverse of entry 11's result: `out` is filled and the values are empty.
  s.team_results[{"k1", "t1"}] = ResultRecord{3, {}};
  s.team_sheets[{"k1", "t1", "a1"}] = sheet;
  s.ranks[RankKey{"k1", Competitor{Competitor::Entry{11}}}] = HandRank{1, "hand"};
  s.jury_penalties[{"k1", 11}] = dec("2");
  CombinedRanking combined;
  combined.id = "c1";
  combined.name = "Cup";
  combined.classes = {"k1", "k2"};
  s.combined["c1"] = combined;
  s.programmes[5] = ProgrammeDef{5, "Test 5", dec("200"), "{}", std::nullopt};
  s.scoring_tables[6] = ScoringTableDef{6, "A", "Table A", "", "", "{}"};
  return s;
}

// Every record of the state as one text (bookkeeping such as stamps, last
// writers and conflicts left out). An empty start list counts as none.
inline std::string records_text(const ShowState& s) {
  using base::json::to_text;
  std::string out = "event " + (s.event ? to_text(*s.event) : std::string("-")) + "\n";
  const auto line = [&out](const std::string& key, const std::string& value) {
    out += key + " " + value + "\n";
  };
  for (const auto& [k, v] : s.published_classes) line("published " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.persons) line("person " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.contacts) line("contact " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.horses) line("horse " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.entries) line("entry " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.teams) line("team " + k, to_text(v));
  for (const auto& [k, v] : s.scoring_tables) line("table " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.programmes) line("programme " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.classes) line("class " + k, to_text(v));
  for (const auto& [k, v] : s.start_lists) {
    // An undo may put back an empty list where there was none; skipping it keeps the two texts
    // equal.
    if (!v.empty()) line("starts " + k, to_text(v));
  }
  for (const auto& [k, v] : s.assignments) line("assignment " + k, to_text(v));
  const auto result = [](const ResultRecord& r) {
    return (r.out ? std::to_string(*r.out) : "-") + " " + to_text(r.values);
  };
  for (const auto& [k, v] : s.results)
    line("result " + k.first + "/" + std::to_string(k.second), result(v));
  for (const auto& [k, v] : s.team_results)
    line("team_result " + k.first + "/" + k.second, result(v));
  // An empty record is printed here, as for results and contacts, so a sheet that exists but holds
  // nothing differs from no sheet.
  for (const auto& [k, v] : s.sheets) {
    line("sheet " + std::get<0>(k) + "/" + std::to_string(std::get<1>(k)) + "/" + std::get<2>(k),
         to_text(v));
  }
  for (const auto& [k, v] : s.aside_sheets) {
    line("aside " + k.first + "/" + std::to_string(k.second), to_text(v));
  }
  for (const auto& [k, v] : s.team_sheets) {
    line("team_sheet " + std::get<0>(k) + "/" + std::get<1>(k) + "/" + std::get<2>(k), to_text(v));
  }
  for (const auto& [k, v] : s.combined) line("combined " + k, to_text(v));
  for (const auto& [k, v] : s.prizes) line("prizes " + std::to_string(k), to_text(v));
  for (const auto& [k, v] : s.ranks) {
    line("rank " + k.class_id + "/" + to_text(k.competitor),
         std::to_string(v.rank) + " " + v.reason);
  }
  for (const auto& [k, v] : s.jury_penalties) {
    line("jury " + k.first + "/" + std::to_string(k.second), v.to_string());
  }
  return out;
}

}  // namespace corvano::edits::testing
