/*
 * Collects records in maps by id and later changes in a list, then turns both into one stamped
 * operation list. Setters that return a reference edit a record that is read only when
 * operations() runs, so such edits count until then, whatever the order of calls. Changes such as
 * starts, results and finalisations keep their call order, which is the order in which the replay
 * meets them. The free functions at the end flatten rankings and failures to plain text, so that a
 * test can compare strings.
 */
#pragma once
// A small show for the row and ranking tests, written as the operations an
// office would record (an event import, class set-ups, start lists, judges,
// results, sheets) and replayed through `rebuild_show_state`.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show::testing_support {

inline Decimal dec(std::string_view text) {
  // A text that does not parse fails the running test but does not stop it; the caller goes on
  // with a default Decimal.
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

using Values = std::initializer_list<std::pair<const char*, const char*>>;

inline std::map<std::string, Decimal> values_of(Values values) {
  std::map<std::string, Decimal> out;
  // A name given twice keeps its first value, as emplace does not overwrite.
  for (const auto& [name, value] : values) out.emplace(name, dec(value));
  return out;
}

// A jumping table of one round: penalties and time of "initial_1".
inline constexpr std::string_view kOneRoundTable =
    R"({"bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
    R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})";

// Building only records data: nothing is replayed or checked against the show's rules until
// state() runs. The two const methods at the end of the public part leave the builder as it was,
// so a test can take a state, add more and take another.
class RowsShow {
 public:
  // --- What the event import delivers

  PublishedClass& published(std::uint64_t id, std::string number, std::string discipline,
                            std::optional<std::uint32_t> team_size = std::nullopt) {
    PublishedClass& published = add(published_, id);
    published.number = std::move(number);
    published.discipline = std::move(discipline);
    published.team_size = team_size;
    return published;
  }

  // Calling this again for the same id sets the name and licences anew and keeps the other fields.
  // It may come after entry() has already created the rider.
  Person& person(std::uint64_t id, std::string licences = "") {
    Person& person = add(persons_, id);
    person.last_name = "Rider " + std::to_string(id);
    person.licences = std::move(licences);
    return person;
  }

  Horse& horse(std::uint64_t id, std::string name) {
    Horse& horse = add(horses_, id);
    horse.name = std::move(name);
    return horse;
  }

  // An entry of rider 1000 + id on horse 2000 + id (named "H<id>"), unless
  // other ids are given.
  Entry& entry(std::uint64_t id, std::uint64_t published,
               std::optional<std::uint64_t> rider = std::nullopt,
               std::optional<std::uint64_t> horse_id = std::nullopt) {
    // With the defaults, entry(11, 20) gives rider 1011 on horse 2011, named "H11".
    const std::uint64_t rider_id = rider.value_or(1000 + id);
    // Riders and horses that exist already are left alone, so licences or names set beforehand
    // survive, and several entries can share one rider or horse.
    if (!persons_.contains(rider_id)) person(rider_id);
    const std::uint64_t horse = horse_id.value_or(2000 + id);
    if (!horses_.contains(horse)) this->horse(horse, "H" + std::to_string(id));
    // A second call for the same id returns the same entry with published class, rider and horse
    // set again; other fields, such as the team, stay.
    Entry& entry = add(entries_, id);
    entry.published = published;
    entry.rider = rider_id;
    entry.horse = horse;
    return entry;
  }

  void team(const std::string& id, std::string name) {
    teams_[id] = Team{id, 0, std::move(name), std::nullopt};
  }

  void table(std::uint32_t id, std::string code, std::string_view definition) {
    tables_[id] = ScoringTableDef{id, code, code, "", "", std::string(definition)};
  }

  // The maximum is parsed by dec(), so a malformed number fails the test here rather than in the
  // ranking.
  void programme(std::uint32_t id, std::string name, std::string_view max_points,
                 std::string_view definition) {
    programmes_[id] =
        ProgrammeDef{id, std::move(name), dec(max_points), std::string(definition), std::nullopt};
  }

  void reason(std::uint32_t id, std::string name, std::optional<std::string> discipline = {}) {
    reasons_[id] = ReasonDef{id, std::move(discipline), std::move(name)};
  }

  // --- What the office sets up

  Class& add_class(const std::string& id, std::uint64_t published, std::string number = "") {
    Class& cls = classes_[id];
    cls.id = id;
    cls.published = published;
    // Without a number of its own the class goes by its id.
    cls.number = number.empty() ? id : std::move(number);
    return cls;
  }

  // A phase of a parent class, added to the parent's phases.
  Class& add_phase(const std::string& parent, const std::string& id, PhaseKind kind) {
    // The parent must have been added before, otherwise at() throws std::out_of_range. The phase
    // takes over the parent's published class as it is now; a later change to the parent's does
    // not reach it.
    Class& phase = add_class(id, classes_.at(parent).published);
    phase.phase = Phase{parent, kind};
    std::vector<std::string>& phases = classes_.at(parent).phases;
    // Adding the same phase again must not list it twice under its parent.
    if (std::find(phases.begin(), phases.end(), id) == phases.end()) phases.push_back(id);
    return phase;
  }

  // Starts in the order given; `team_orders` gives each start's team order,
  // `numbers` its start number.
  void starts(const std::string& class_id, std::vector<std::uint64_t> entries,
              std::vector<std::optional<std::uint32_t>> team_orders = {},
              std::vector<std::optional<std::uint32_t>> numbers = {}) {
    StartsSet change;
    change.class_id = class_id;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Places count from 1 in the order of the entries.
      Start start{entries[i], static_cast<std::uint32_t>(i + 1), std::nullopt, std::nullopt};
      // The optional lists may be shorter than the entries: starts("t", {11, 12}, {1}) gives entry
      // 11 team order 1 and leaves entry 12 without one.
      if (i < team_orders.size()) start.team_order = team_orders[i];
      if (i < numbers.size()) start.start_number = numbers[i];
      change.starts.push_back(start);
    }
    later_.push_back(std::move(change));
  }

  void judge(const std::string& class_id, const std::string& id, std::optional<std::string> letter,
             std::string role = "DRI") {
    Assignment assignment;
    assignment.id = id;
    assignment.class_id = class_id;
    assignment.role = std::move(role);
    assignment.letter = std::move(letter);
    later_.push_back(AssignmentSet{std::move(assignment)});
  }

  void result(const std::string& class_id, std::uint64_t entry, Values values,
              std::optional<std::uint32_t> out = std::nullopt) {
    later_.push_back(ResultEntered{class_id, entry, values_of(values), out});
  }

  void sheet(const std::string& class_id, std::uint64_t entry, const std::string& judge,
             Values marks) {
    JudgeSheet sheet;
    sheet.marks = values_of(marks);
    later_.push_back(JudgeSheetEntered{class_id, entry, judge, std::move(sheet)});
  }

  void team_sheet(const std::string& class_id, const std::string& team, const std::string& judge,
                  Values marks) {
    TeamSheetEdited change{class_id, team, judge, {}, std::nullopt};
    // Marks are parsed by values_of() like those of a single entry's sheet, then copied one by one
    // into the change's own map.
    for (const auto& [name, mark] : values_of(marks)) change.marks.emplace(name, mark);
    later_.push_back(std::move(change));
  }

  void team_result(const std::string& class_id, const std::string& team, Values values,
                   std::optional<std::uint32_t> out = std::nullopt) {
    later_.push_back(TeamResultEntered{class_id, team, values_of(values), out});
  }

  void jury(const std::string& class_id, std::uint64_t entry, std::string_view points) {
    later_.push_back(JuryPenaltySet{class_id, entry, dec(points)});
  }

  void rank(const std::string& class_id, std::uint64_t entry, std::uint32_t rank) {
    later_.push_back(RankSet{class_id, Competitor{Competitor::Entry{entry}}, rank, "jury"});
  }

  // The list of known operations stays empty here, because operation ids exist only once
  // operations() numbers them.
  void finalise(const std::string& class_id) { later_.push_back(ClassFinalised{class_id, {}}); }

  void combined(CombinedRanking ranking) { later_.push_back(CombinedSet{std::move(ranking)}); }

  // Takes any change that has no method of its own here; it joins the others in call order.
  void change(Change change) { later_.push_back(std::move(change)); }

  // The operations in stamp order: the import, the classes, then the rest in
  // the order they were added.
  std::vector<Operation> operations() const {
    std::vector<Operation> ops;
    std::uint64_t millis = 0;
    // One counter gives both id and stamp, so they rise together from 1. With two classes and
    // three later changes, the import is "d:1", the classes are "d:2" and "d:3", and the changes
    // "d:4" to "d:6".
    const auto append = [&](Change change) {
      ++millis;
      ops.push_back(Operation{"d:" + std::to_string(millis), Stamp{millis, 0, "d"}, "author",
                              std::move(change)});
    };
    EventImported import;
    import.published_classes = records(published_);
    import.persons = records(persons_);
    import.horses = records(horses_);
    import.entries = records(entries_);
    import.teams = records(teams_);
    import.scoring_tables = records(tables_);
    import.programmes = records(programmes_);
    import.reasons = records(reasons_);
    append(std::move(import));
    // Classes go out in the order of their ids, not of the calls, each with its final fields. A
    // phase whose id sorts before its parent's is therefore set first.
    for (const auto& [id, cls] : classes_) append(ClassSet{cls, std::nullopt});
    // Each change is copied, since the loop fills in and moves from it; later_ must stay untouched
    // for the next call.
    for (Change change : later_) {
      // A finalisation knows every operation before it.
      if (auto* finalised = std::get_if<ClassFinalised>(&change)) {
        // The finalisation itself is not yet in the list, so as "d:6" it names "d:1" to "d:5".
        for (const Operation& op : ops) finalised->based_on.push_back(op.id);
      }
      append(std::move(change));
    }
    return ops;
  }

  // The replayed state; every operation must apply.
  ShowState state() const {
    ShowState state = rebuild_show_state(operations());
    // A conflict fails the test without ending it, and the state is still returned. A test that
    // expects a refused operation has to replay operations() itself.
    for (const Conflict& conflict : state.conflicts) {
      ADD_FAILURE() << conflict.operation << ": " << conflict.message;
    }
    return state;
  }

 private:
  template <typename Id, typename Record>
  static Record& add(std::map<Id, Record>& records, Id id) {
    // Finds the record or creates it, which is what makes repeated calls edit instead of
    // duplicate. The reference stays valid while more records are added, because std::map does not
    // move its elements.
    Record& record = records[id];
    record.id = id;
    return record;
  }
  template <typename Id, typename Record>
  static std::vector<Record> records(const std::map<Id, Record>& map) {
    // The map's order makes the import list ascend by id, however the test added the records.
    std::vector<Record> out;
    for (const auto& [id, record] : map) out.push_back(record);
    return out;
  }

  std::map<std::uint64_t, PublishedClass> published_;
  std::map<std::uint64_t, Person> persons_;
  std::map<std::uint64_t, Horse> horses_;
  std::map<std::uint64_t, Entry> entries_;
  std::map<std::string, Team> teams_;
  std::map<std::uint32_t, ScoringTableDef> tables_;
  std::map<std::uint32_t, ProgrammeDef> programmes_;
  std::map<std::uint32_t, ReasonDef> reasons_;
  std::map<std::string, Class> classes_;
  // The order of this list is the order of replay after the import and the classes, so a result
  // meant to precede a finalisation must be added before it.
  std::vector<Change> later_;
};

// A ranked row as "id rank" with " f<faults>", " t<time>", " g<gap>",
// " p<percentage>" where present and " T" for a team's row.
inline std::string ranked_text(const RankedRow& row) {
  // A row without a rank shows "-": id 11 with nothing else set reads "11 -", and as a team's row
  // "11 - T".
  std::string out = row.id + " " + (row.rank ? std::to_string(*row.rank) : "-");
  if (row.faults) out += " f" + row.faults->to_string();
  if (row.time) out += " t" + row.time->to_string();
  if (row.ideal_time_gap) out += " g" + row.ideal_time_gap->to_string();
  if (row.percentage) out += " p" + row.percentage->to_string();
  if (row.team) out += " T";
  return out;
}

// Keeps the order of the rows, so comparing the whole list checks their sequence as well as their
// contents.
inline std::vector<std::string> ranked_texts(const RankedClass& ranked) {
  std::vector<std::string> out;
  for (const RankedRow& row : ranked.rows) out.push_back(ranked_text(row));
  return out;
}

// The message of the failure a call throws, or "" when it throws none.
template <typename Call>
std::string failure_of(Call&& call) {
  // Only base::Failure is caught; any other exception passes through to the test. A failure with
  // an empty message reads the same as no failure.
  try {
    call();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

// Team class of team size 3: entries 11 and 12 in team T1 ("Alpha"), 13 in
// T2 (a team the show does not hold), 14 without a team.
inline RowsShow jumping_team_show(std::optional<std::uint32_t> team_size = 3) {
  RowsShow show;
  show.published(20, "8", "CS", team_size);
  show.table(3, "A", kOneRoundTable);
  show.team("T1", "Alpha");
  for (std::uint64_t id = 11; id <= 14; ++id) show.entry(id, 20);
  // These calls fetch the entries made by the loop above and only add the team; the ids are the
  // same, so the riders and horses do not change.
  show.entry(11, 20).team = "T1";
  show.entry(12, 20).team = "T1";
  show.entry(13, 20).team = "T2";
  show.add_class("t", 20, "8").scoring_table = 3;
  // Entries 11, 13 and 14 all have 0 penalties and differ only in time, with 14 fastest at 58,
  // then 13 at 59 and 11 at 60. Entry 12 has both the most penalties and the longest time, so the
  // two measures never disagree.
  show.result("t", 11, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}});
  show.result("t", 12, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  show.result("t", 13, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59"}});
  show.result("t", 14, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "58"}});
  return show;
}

// The error text of a failed ranking input, or "" for any other kind.
inline std::string failed_text(const RankingInput& input) {
  // get_if gives a null pointer when the input holds another kind, which the next line turns into
  // the empty text.
  const auto* failed = std::get_if<RankingInput::Failed>(&input.value);
  return failed == nullptr ? std::string() : failed->error;
}

}  // namespace corvano::show::testing_support
