// The entry and team commands end to end through `Office::call` on a show
// file of the library: every command edits, is undone back to the same state
// and redone; the argument blocks with their exact messages; the unchanged
// answers; registry riders and horses looked up from the registry files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "corvano/base/json_form.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/start_numbers.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::uint64_t kNow = 1'773'135'000'000;

show::Operation op(std::uint64_t millis, show::Change change) {
  show::Stamp stamp{millis, 0, "base"};
  return show::Operation{show::office_operation_id("base", stamp), stamp, "someone",
                         std::move(change)};
}

show::Entry entry(std::uint64_t id, std::uint64_t published, std::uint64_t rider,
                  std::uint64_t horse) {
  show::Entry e;
  e.id = id;
  e.published = published;
  e.rider = rider;
  e.horse = horse;
  return e;
}

show::Class cls(const std::string& id, const std::string& number, std::uint64_t published) {
  show::Class c;
  c.id = id;
  c.number = number;
  c.published = published;
  c.status = show::ClassStatus::Running;
  return c;
}

// Published classes 10 (sections "10a", "10b"), 20 (class "20"), team class
// 40 (class "40", teams A and B), driving class 50 and eventing class 60
// (entry 61); riders 1 ("Gast"), 2 and 3; horses 7 and 8; entries placed but
// 5, 51 and 61.
std::vector<show::Operation> show_operations() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  import.event.from = "2026-03-10";
  const auto published = [&](std::uint64_t id, std::string number, std::string discipline) {
    show::PublishedClass& p = import.published_classes.emplace_back();
    p.id = id;
    p.number = std::move(number);
    p.discipline = std::move(discipline);
    return &p;
  };
  published(10, "1", "CS");
  published(20, "2", "CS");
  published(40, "4", "CS")->team_size = 3;
  published(50, "5", "CA")->driving_phases = {"dressur", "hindernis"};
  published(60, "6", "CC");
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show::Person& person = import.persons.emplace_back();
    person.id = id;
    person.first_name = "Rider";
    person.last_name = std::to_string(id);
    person.licences = id == 1 ? "Gast" : "R";
  }
  for (std::uint64_t id : {7, 8}) {
    show::Horse& horse = import.horses.emplace_back();
    horse.id = id;
    horse.name = "Horse " + std::to_string(id);
    horse.record = {{"name", horse.name}};
  }
  import.entries = {entry(1, 10, 1, 7),  entry(2, 10, 2, 7),  entry(3, 10, 1, 8),
                    entry(4, 20, 3, 8),  entry(5, 10, 3, 7),  entry(41, 40, 1, 7),
                    entry(42, 40, 2, 8), entry(51, 50, 3, 7), entry(61, 60, 2, 7)};
  for (show::Entry& e : import.entries) e.organiser_place = e.id != 2;
  import.entries[5].team = "A";
  import.entries[6].team = "B";
  import.entries[7].horses_on_entry = {json { {"pferd_id", 7}, { "einsaetze", json::array() } }};
  import.teams = {show::Team{"A", 40, "Alpha", std::nullopt}, show::Team {
                    "B",
                    40,
                    "Beta",
                    std::nullopt
                  }};
  show::Class team_class = cls("40", "4", 40);
  team_class.teams = {"A", "B"};
  const auto starts = [](std::string id, std::vector<show::Start> rows) {
    return show::StartsSet{std::move(id), std::move(rows), std::nullopt, {}, false};
  };
  std::uint64_t millis = 0;
  std::vector<show::Operation> log;
  for (show::Change change : std::vector<show::Change>{
           import,
           show::ClassSet{cls("10a", "1a", 10), std::nullopt},
           show::ClassSet{cls("10b", "1b", 10), std::nullopt},
           show::ClassSet{cls("20", "2", 20), std::nullopt},
           show::ClassSet{team_class, std::nullopt},
           starts("10a", {{1, 1, 1, {}}, {3, 2, 2, {}}}),
           starts("10b", {{2, 1, 2, {}}}),
           starts("20", {{4, 1, {}, {}}}),
           starts("40", {{41, 1, {}, 1}, {42, 1, {}, 2}}),
           show::ResultEntered{"20", 4, {}, std::nullopt},
       }) {
    log.push_back(op(++millis, std::move(change)));
  }
  return log;
}

// The show above with published class 7 (id 70, not set up): entries 71
// (rider 1, horse 7), 72 (rider 2, horse 7), 73 (rider 1, guest horse AMI)
// and 74 (rider 3, horse 8).
std::vector<show::Operation> show_with_class_7() {
  std::vector<show::Operation> log = show_operations();
  auto& import = std::get<show::EventImported>(log.front().change);
  show::PublishedClass& p = import.published_classes.emplace_back();
  p.id = 70;
  p.number = "7";
  p.discipline = "CS";
  show::Entry guest = entry(73, 70, 1, 5);
  guest.guest_horse = "AMI";
  for (show::Entry e : {entry(71, 70, 1, 7), entry(72, 70, 2, 7), guest, entry(74, 70, 3, 8)}) {
    e.organiser_place = true;
    import.entries.push_back(std::move(e));
  }
  return log;
}

class EntriesCommands : public ::testing::Test {
 protected:
  EntriesCommands() {
    std::string pattern = (fs::temp_directory_path() / "corvano-entries-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    OfficeOptions options;
    options.now = [this] { return now_.load(); };
    options.draw_state = 1;
    options.author = "anna";
    office_ = Office::open(dir_ / "library", "desk-1", std::make_unique<MemoryTokenStore>(),
                           std::move(options));
    show::ShowStore store = show::store_open(dir_ / "library" / "s.show");
    show::store_record(store, show_operations());
    RegistryStore registry = registry_store(*office_);
    store_registry(registry, std::vector<json>{json::parse(R"({"id": 500, "vorname": "Chris",
                     "nachname": "Meier", "ort": "Bern", "email": "c@example.ch"})")},
                   std::vector<json>{json::parse(R"({"id": 600, "name": "Nova",
                     "bezahlte_sportjahre": [2025, 2026]})"),
                                     json::parse(R"({"id": 601, "name": "Late",
                     "bezahlte_sportjahre": [2025]})")},
                   1, false, std::nullopt);
  }
  ~EntriesCommands() override {
    office_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  show::ShowState state() {
    show::ShowState out;
    with_open_show(*office_, show_, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  // The records the entry commands touch, as JSON. Persons, horses and
  // contacts that a command brings from the registry stay in the show when
  // it is undone (no change takes them away), so they are left out here.
  json state_json() {
    return with_show(*office_, show_,
                     [](const show::ShowStore& store) { return touched_records(store.state); });
  }

  static json touched_records(const show::ShowState& s) {
    json out = json::object();
    for (const auto& [id, e] : s.entries)
      out["entries"][std::to_string(id)] = base::json::to_value(e);
    for (const auto& [id, t] : s.teams) out["teams"][id] = base::json::to_value(t);
    for (const auto& [id, c] : s.classes) out["teams_of"][id] = c.teams;
    for (const auto& [id, rows] : s.start_lists) {
      json& list = out["starts"][id];
      list = json::array();
      for (const show::Start& row : rows) list.push_back(base::json::to_value(row));
    }
    for (const auto& [key, result] : s.results) out["results"].push_back({key.first, key.second});
    out["conflicts"] = s.conflicts.size();
    return out;
  }

  CommandAnswer call(const std::string& command, json args) {
    if (!args.contains("show")) args["show"] = show_;
    return office_->call(command, args);
  }

  json ok(const std::string& command, const json& args) {
    const CommandAnswer answer = call(command, args);
    EXPECT_TRUE(answer.ok()) << command << " " << args.dump() << ": " << answer.error;
    return answer.value.value_or(json());
  }

  // The edit, its undo back to the state before, and its redo.
  json round_trip(const std::string& command, const json& args) {
    const json before = state_json();
    const json answer = ok(command, args);
    EXPECT_EQ(answer.value("undo", json()), command) << args.dump();
    EXPECT_FALSE(answer.contains("unchanged")) << command << " " << args.dump();
    const json after = state_json();
    EXPECT_NE(after, before) << command;
    EXPECT_EQ(after.at("conflicts"), 0) << command;
    now_ += 1000;
    ok("undo", json::object());
    EXPECT_EQ(state_json(), before) << command << " undone";
    now_ += 1000;
    // A redo that takes an entry holding results asks first, as the removal
    // did; confirmed, it goes through.
    if (const json redone = ok("redo", json::object()); redone.contains("confirm")) {
      EXPECT_EQ(redone.value("label", ""), command) << redone.dump();
      ok("redo", {{"confirmed", true}});
    }
    EXPECT_EQ(state_json(), after) << command << " redone";
    now_ += 1000;
    ok("undo", json::object());
    now_ += 1000;
    return answer;
  }

  // Another office's changes, after this show's operations, merged here
  // from its archive as `import_show` merges one.
  void merge_theirs(const std::vector<show::Change>& changes) {
    std::vector<show::Operation> theirs;
    with_open_show(*office_, show_,
                   [&](show::ShowStore& store) { theirs = show::store_all_operations(store); });
    show::Stamp stamp{theirs.back().stamp.millis, 0, "desk-2"};
    for (const show::Change& change : changes) {
      ++stamp.millis;
      theirs.push_back(
          show::Operation{show::office_operation_id("desk-2", stamp), stamp, "beat", change});
    }
    const fs::path archive = dir_ / "theirs.zip";
    {
      std::ofstream out(archive, std::ios::binary);
      out << show::write_show_archive(theirs, false, "0.1.0", "2026-03-10T00:00:00Z");
    }
    EXPECT_EQ(ok("import_show", {{"path", archive.string()}}).at("added"), changes.size());
  }

  // Makes a show of the library from the operations and works on it.
  void use_show(const std::string& name, const std::vector<show::Operation>& log) {
    show::ShowStore store = show::store_open(dir_ / "library" / (name + ".show"));
    show::store_record(store, log);
    show_ = name;
  }

  using Numbers = std::set<std::optional<std::uint32_t>>;

  // The numbers of the entry's rows in all lists.
  Numbers numbers_of(std::uint64_t entry) {
    Numbers numbers;
    for (const auto& [id, rows] : state().start_lists) {
      for (const show::Start& row : rows) {
        if (row.entry == entry) numbers.insert(row.start_number);
      }
    }
    return numbers;
  }

  // Under fixed numbers: no number on two pairs, no pair under two numbers.
  void expect_one_number_per_pair(const std::string& after) {
    const show::ShowState s = state();
    std::map<show::StartNumberPair, Numbers> of_pair;
    std::map<std::uint32_t, std::set<show::StartNumberPair>> of_number;
    for (const auto& [id, rows] : s.start_lists) {
      for (const show::Start& row : rows) {
        const show::StartNumberPair pair = show::start_number_pair(s.entries.at(row.entry));
        of_pair[pair].insert(row.start_number);
        if (row.start_number) of_number[*row.start_number].insert(pair);
      }
    }
    for (const auto& [pair, numbers] : of_pair) {
      EXPECT_EQ(numbers.size(), 1u) << after << ": rider " << pair.rider << " horse "
                                    << pair.horse.value_or(0) << " under several numbers";
    }
    for (const auto& [number, pairs] : of_number) {
      EXPECT_EQ(pairs.size(), 1u) << after << ": " << number << " on several pairs";
    }
  }

  // The first word (the start number) of the line of the rider and horse in
  // the class's printed start list.
  std::string printed_number(const std::string& class_id, const char* language,
                             const std::string& rider, const std::string& horse) {
    const json answer =
        ok("print", {{"what", "start_list"}, {"class", class_id}, {"language", language}});
    const std::string text = printed_text(answer);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(rider) == std::string::npos || line.find(horse) == std::string::npos) continue;
      std::istringstream words(line);
      std::string number;
      words >> number;
      return number;
    }
    ADD_FAILURE() << class_id << " " << language << ": no " << rider << "\n" << text;
    return std::string();
  }

  std::string show_ = "s";
  fs::path dir_;
  std::atomic<std::uint64_t> now_{kNow};
  std::unique_ptr<Office> office_;
};

TEST_F(EntriesCommands, EveryCommandEditsAndIsUndone) {
  const std::vector<std::pair<std::string, json>> cases = {
      {"place_entry", {{"entry", 5}, {"class", "10b"}}},
      {"add_entry", {{"published", 10}, {"rider", {{"person", 1}}}, {"horse", {{"guest", "Ami"}}}}},
      {"add_entry",
       {{"published", 40},
        {"rider", {{"person", 3}}},
        {"horse", {{"horse", 8}}},
        {"team", "A"},
        {"new_team", "ignored"}}},
      {"edit_entry", {{"entry", 1}, {"not_starting", true}}},
      {"edit_entry", {{"entry", 1}, {"hors_concours", true}}},
      {"change_horse", {{"entries", {1, 2}}, {"horse", 600}}},
      {"change_horse", {{"entry", 1}, {"guest", "bijou"}, {"horse", 8}}},
      {"set_horse_phases", {{"entry", 51}, {"horse", 0}, {"phases", {"hindernis", 3}}}},
      {"remove_entry", {{"entry", 4}}},
      {"change_rider", {{"entry", 2}, {"rider", {{"person", 500}}}}},
      // Rider 2 with horse 8 in classes 1 and 2 (rider 3 rides horse 7 in
      // class 1 already: entry 5).
      {"change_rider", {{"entries", {3, 4}}, {"rider", {{"person", 2}}}}},
      {"move_to_class", {{"entry", 2}, {"published", 20}}},
      {"edit_entry_details", {{"entry", 1}, {"stage", 2}, {"comment", " note "}}},
      {"move_entry", {{"entry", 1}, {"from", "10a"}, {"to", "10b"}}},
      {"move_team", {{"class", "40"}, {"team", "A"}, {"to", 1}}},
      {"move_team", {{"class", "40"}, {"team", "B"}, {"to", -1}, {"step", -1}}},
      {"team_not_starting", {{"team", "A"}, {"not_starting", true}}},
      {"rename_team", {{"team", "A"}, {"name", " Red "}}},
      {"rearrange_rider", {{"class", "10a"}, {"entries", {3, 1}}, {"numbers_follow", true}}},
      {"rearrange_rider", {{"class", "10a"}, {"entries", {3, 1}}}},
  };
  for (const auto& [command, args] : cases) round_trip(command, args);
}

// A team's edit names the team and its class for the page's toast (the
// name a renaming gives it), as an entry's edit names the rider and horse.
TEST_F(EntriesCommands, TeamEditsNameTheTeamAndItsClass) {
  const auto touched = [](const char* team) {
    return json({{"classes", {"4"}}, {"horses", json::array()}, {"riders", json::array()},
                 {"teams", {team}}});
  };
  const struct {
    const char* command;
    json args;
    json touched;
  } cases[] = {
      {"move_team", {{"class", "40"}, {"team", "B"}, {"step", -1}}, touched("Beta")},
      {"team_not_starting", {{"team", "A"}, {"not_starting", true}}, touched("Alpha")},
      {"rename_team", {{"team", "A"}, {"name", " Red "}}, touched("Red")},
  };
  for (const auto& c : cases) {
    const json answer = round_trip(c.command, c.args);
    EXPECT_EQ(answer.value("touched", json()), c.touched) << c.command << " " << answer.dump();
  }
}

TEST_F(EntriesCommands, AddEntryWithRegistryRiderAndHorseAnswersItsIds) {
  const json answer = round_trip(
      "add_entry",
      {{"published", {10, 20}}, {"rider", {{"person", 500}}}, {"horse", {{"horse", 600}}}});
  const std::uint64_t first = answer.at("entry").get<std::uint64_t>();
  // The millisecond of the edit, then the device's part of the number; the
  // second class's id one whole step further.
  EXPECT_EQ(first, edits::late_entry_first_id(kNow, "desk-1"));
  EXPECT_EQ(answer.at("entries"), json({first, first + edits::kLateEntryIdStep}));
  ok("redo", json::object());
  // Where the new entries start, as the participants view shows them: the
  // page tells it in its toast.
  json starts = json::array();
  const json rows = ok("participants", json::object());
  for (const json& id : answer.at("entries")) {
    for (const json& row : rows) {
      if (row.at("id") != id) continue;
      for (const json& start : row.at("starts")) {
        starts.push_back({{"class", start.at("number")},
                          {"phase", start.at("phase")},
                          {"position", start.at("position")},
                          {"start_number", start.at("start_number")}});
      }
    }
  }
  EXPECT_EQ(answer.at("starts"), starts);
  ASSERT_EQ(answer.at("starts").size(), 2u);
  EXPECT_EQ(answer.at("starts").at(0).at("class"), "1b");
  EXPECT_EQ(answer.at("starts").at(0).at("position"), 2);
  EXPECT_EQ(answer.at("starts").at(1).at("class"), "2");
  const show::ShowState s = state();
  EXPECT_EQ(s.persons.at(500).town, "Bern");
  EXPECT_EQ(s.contacts.at(500).email, "c@example.ch");
  EXPECT_EQ(s.horses.at(600).name, "Nova");
  EXPECT_EQ(s.entries.at(first).published, 10u);
  EXPECT_EQ(s.entries.at(first + edits::kLateEntryIdStep).published, 20u);
  // Placed in the last section of class 1 and in class 2, numbered past the
  // greatest.
  EXPECT_EQ(s.start_lists.at("10b").back().entry, first);
  EXPECT_EQ(s.start_lists.at("10b").back().order, 2u);
  EXPECT_EQ(s.start_lists.at("20").back().entry, first + edits::kLateEntryIdStep);
}

// A class made of phases starts a late entry in each of its phases, under
// one start number, and the answer names each phase for the page's toast.
TEST_F(EntriesCommands, AddEntryStartsInEveryPhaseOfItsClass) {
  ok("set_up_class", {{"published", 50}});
  const std::vector<std::string> phases = state().classes.at("50").phases;
  ASSERT_EQ(phases.size(), 2u);
  const json answer =
      ok("add_entry", {{"published", 50}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 8}}}});
  const std::uint64_t added = answer.at("entry").get<std::uint64_t>();
  const show::ShowState s = state();
  EXPECT_FALSE(s.start_lists.contains("50"));
  std::vector<std::string> told;
  for (const json& start : answer.at("starts")) told.push_back(start.at("phase"));
  EXPECT_EQ(told, (std::vector<std::string>{"dressage", "cones"}));
  std::set<std::optional<std::uint32_t>> numbers;
  for (const std::string& phase : phases) {
    const std::vector<show::Start>& list = s.start_lists.at(phase);
    ASSERT_EQ(list.size(), 2u) << phase;
    EXPECT_EQ(list.back().entry, added) << phase;
    EXPECT_EQ(list.back().order, 2u) << phase;
    numbers.insert(list.back().start_number);
  }
  EXPECT_EQ(numbers.size(), 1u);
}

// A rider with a horse starts under one number in all its classes and
// phases. Under fixed numbers `number_show` gives the pair's entries of
// several classes one number; an entry moved or placed, and a late entry in
// every phase of a class made of phases, take the number the pair carries,
// or one new number; a redo keeps it. Numbered class by class, the phases of
// a class share their numbers. The answer for the page's toast and the
// phases' printed start lists in French, German and Italian say the same.
TEST_F(EntriesCommands, ARiderWithAHorseKeepsOneStartNumber) {
  ok("set_up_class", {{"published", 60}});
  const std::vector<std::string> phases = state().classes.at("60").phases;
  ASSERT_EQ(phases.size(), 3u);
  using Numbers = std::set<std::optional<std::uint32_t>>;
  const auto numbers_of = [this](std::uint64_t entry) {
    Numbers numbers;
    for (const auto& [id, rows] : state().start_lists) {
      for (const show::Start& row : rows) {
        if (row.entry == entry) numbers.insert(row.start_number);
      }
    }
    return numbers;
  };
  const auto late = [this](std::uint64_t rider, std::uint64_t horse) {
    now_ += 1000;
    return ok("add_entry",
              {{"published", 60}, {"rider", {{"person", rider}}}, {"horse", {{"horse", horse}}}});
  };
  const auto told = [](const json& answer) {
    Numbers numbers;
    for (const json& start : answer.at("starts")) {
      const json& number = start.at("start_number");
      numbers.insert(number.is_null() ? std::nullopt
                                      : std::optional<std::uint32_t>(number.get<std::uint32_t>()));
    }
    EXPECT_EQ(answer.at("starts").size(), 3u) << answer.dump();
    return numbers;
  };
  // The line of the rider and horse in a phase's printed start list.
  const auto printed_line = [this](const std::string& phase, const char* language,
                                   const std::string& rider, const std::string& horse) {
    const json answer =
        ok("print", {{"what", "start_list"}, {"class", phase}, {"language", language}});
    const std::string text = printed_text(answer);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find(rider) != std::string::npos && line.find(horse) != std::string::npos) {
        return line;
      }
    }
    ADD_FAILURE() << phase << " " << language << ": no " << rider << "\n" << text;
    return std::string();
  };

  ok("set_fixed_numbers", {{"fixed", true}});
  ok("number_show", {{"order", "name"}});
  // By rider and horse: rider 1 with horse 7 (entries 1 and 41) 1, with
  // horse 8 2; rider 2 with horse 7 (entries 2 and 61) 3, with horse 8 4;
  // rider 3 with horse 8 (entry 4) 5.
  const std::pair<std::uint64_t, std::uint32_t> shown[] = {{1, 1},  {41, 1}, {3, 2}, {2, 3},
                                                           {61, 3}, {42, 4}, {4, 5}};
  for (const auto& [entry, number] : shown) EXPECT_EQ(numbers_of(entry), Numbers{number}) << entry;

  // Moved to class 2, entry 3 keeps its number.
  ok("move_to_class", {{"entry", 3}, {"published", 20}});
  EXPECT_EQ(numbers_of(3), Numbers{2u});

  // Rider 3 with horse 8 (entry 4) carries 5; with horse 7 the pair is new and takes 6,
  // in all three phases.
  for (const auto& [horse, number] : {std::pair<std::uint64_t, std::uint32_t>{8, 5}, {7, 6}}) {
    const json answer = late(3, horse);
    const std::uint64_t id = answer.at("entry").get<std::uint64_t>();
    EXPECT_EQ(numbers_of(id), Numbers{number}) << horse;
    EXPECT_EQ(told(answer), Numbers{number}) << horse;
    now_ += 1000;
    ok("undo", json::object());
    now_ += 1000;
    ok("redo", json::object());
    EXPECT_EQ(numbers_of(id), Numbers{number}) << horse << " redone";
  }
  // Entry 5, rider 3 with horse 7 in class 1, placed, takes that pair's 6.
  ok("place_entry", {{"entry", 5}, {"class", "10a"}});
  EXPECT_EQ(numbers_of(5), Numbers{6u});
  for (const std::string& phase : phases) {
    for (const char* language : {"fr", "de", "it"}) {
      std::istringstream words(printed_line(phase, language, "Rider 3", "Horse 7"));
      std::string number;
      words >> number;
      EXPECT_EQ(number, "6") << phase << " " << language;
    }
  }

  // Class by class: numbering a phase numbers them all, and a late entry
  // takes one new number in the three.
  ok("set_fixed_numbers", {{"fixed", false}});
  ok("number", {{"class", phases.front()}, {"first", 1}});
  const json answer = late(1, 8);
  EXPECT_EQ(told(answer), Numbers{4u});
  EXPECT_EQ(numbers_of(answer.at("entry").get<std::uint64_t>()), Numbers{4u});
}

// Under fixed numbers given for the show, a class set up later, alone, made
// of phases or following another, brings its riders in under the numbers
// their pairs carry and the new pairs under new numbers, one past the
// greatest; the numbers given stay as they are. The printed start lists say
// the same in French, German and Italian.
TEST_F(EntriesCommands, AClassSetUpAfterTheShowIsNumberedTakesThePairsNumbers) {
  use_show("t", show_with_class_7());
  ok("set_fixed_numbers", {{"fixed", true}});
  ok("number_show", {{"order", "name"}});
  // Rider 1 with horse 7 (entries 1 and 41) 1, with horse 8 (3) 2; rider 2
  // with horse 7 (2) 3, with horse 8 (42) 4; rider 3 with horse 8 (4) 5.
  const json given = state_json().at("starts");

  // Entry 61 (rider 2, horse 7) carries 3 in all three phases; entry 51
  // (rider 3, horse 7) is a new pair and takes 6 in both phases.
  ok("set_up_class", {{"published", 60}});
  EXPECT_EQ(state().classes.at("60").phases.size(), 3u);
  EXPECT_EQ(numbers_of(61), Numbers{3u});
  ok("set_up_class", {{"published", 50}});
  EXPECT_EQ(numbers_of(51), Numbers{6u});
  // Class 7 follows class 1 (sections 1a and 1b): 7a holds entry 71 with
  // 1; 7b entry 72 with 3, then the new pair of rider 1 with AMI with 7 and
  // entry 74 with rider 3's horse 8 carrying 5.
  round_trip("set_up_following", {{"published", 70}, {"model", 10}});
  ok("redo", json::object());
  const show::ShowState s = state();
  const auto listed = [&s](const std::string& id) {
    std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> rows;
    for (const show::Start& row : s.start_lists.at(id))
      rows.emplace_back(row.entry, row.start_number);
    return rows;
  };
  using Rows = std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>;
  EXPECT_EQ(listed("70a"), (Rows{{71, 1}}));
  EXPECT_EQ(listed("70b"), (Rows{{72, 3}, {73, 7}, {74, 5}}));
  const json now = state_json().at("starts");
  for (const std::string id : {"10a", "10b", "20", "40"}) EXPECT_EQ(now.at(id), given.at(id)) << id;
  expect_one_number_per_pair("set up");
  EXPECT_EQ(s.conflicts.size(), 0u);

  for (const char* language : {"fr", "de", "it"}) {
    // A driving start list names the driver; the horses stand under them.
    EXPECT_EQ(printed_number("50_cd", language, "Rider 3", ""), "6") << language;
    EXPECT_EQ(printed_number("70b", language, "Rider 1", "AMI"), "7") << language;
    EXPECT_EQ(printed_number("70b", language, "Rider 3", "Horse 8"), "5") << language;
  }
}

// Under fixed numbers a draw, or a rider's horses rearranged with their
// numbers following the places, orders a class anew and leaves every pair
// its number, which no class gives again.
TEST_F(EntriesCommands, ReorderingUnderFixedNumbersKeepsThePairsNumbers) {
  ok("set_fixed_numbers", {{"fixed", true}});
  ok("number_show", {{"order", "name"}});
  for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
           {"draw", {{"class", "10a"}}},
           {"rearrange_rider", {{"class", "10a"}, {"entries", {3, 1}}, {"numbers_follow", true}}},
       }) {
    ok(command, args);
    EXPECT_EQ(numbers_of(1), Numbers{1u}) << command;
    EXPECT_EQ(numbers_of(3), Numbers{2u}) << command;
    expect_one_number_per_pair(command);
    now_ += 1000;
    ok("undo", json::object());
    now_ += 1000;
  }
}

// Under fixed numbers an entry whose horse or rider changes takes its new
// pair's number in every list: the number the pair carries, else its own
// when no other entry keeps it for the old pair, else a new one; entries of
// one pair changed together keep theirs. Undone, all numbers are back.
TEST_F(EntriesCommands, AnEntryWhosePairChangesTakesThePairsNumber) {
  ok("set_fixed_numbers", {{"fixed", true}});
  ok("number_show", {{"order", "name"}});
  // 1 and 41: rider 1 with horse 7, 1; 3: rider 1 with horse 8, 2; 2: rider
  // 2 with horse 7, 3; 42: rider 2 with horse 8, 4; 4: rider 3 with horse 8, 5.
  struct Case {
    const char* command;
    json args;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> numbers;
    const char* printed_class;  // with the rider and horse of the first entry
    const char* rider;
    const char* horse;
  };
  const std::vector<Case> cases = {
      // Rider 2 with horse 8 carries 4 in the team class.
      {"change_horse", {{"entry", 2}, {"horse", 8}}, {{2, 4}}, "10b", "Rider 2", "Horse 8"},
      // Rider 3 with horse 7 carries no number; entry 4 keeps its 5.
      {"change_horse", {{"entry", 4}, {"horse", 7}}, {{4, 5}}, nullptr, "", ""},
      // Entry 41 keeps 1 for rider 1 with horse 7; the new pair takes 6.
      {"change_horse", {{"entry", 1}, {"horse", 600}}, {{1, 6}, {41, 1}}, "10a", "Rider 1", "Nova"},
      {"change_horse", {{"entry", 1}, {"guest", "bijou"}}, {{1, 6}, {41, 1}}, nullptr, "", ""},
      // Both entries of the pair move to the new horse and keep 1.
      {"change_horse", {{"entries", {1, 41}}, {"horse", 600}}, {{1, 1}, {41, 1}}, nullptr, "", ""},
      // Rider 1 with horse 8 carries 2.
      {"change_rider",
       {{"entry", 42}, {"rider", {{"person", 1}}}},
       {{42, 2}},
       "40",
       "Rider 1",
       "Horse 8"},
      // Rider 3 with horse 7 is new; entry 1 keeps 1 for rider 1 with horse 7.
      {"change_rider",
       {{"entry", 41}, {"rider", {{"person", 3}}}},
       {{41, 6}, {1, 1}},
       nullptr,
       "",
       ""},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.command) + " " + c.args.dump();
    round_trip(c.command, c.args);
    ok("redo", json::object());
    for (const auto& [entry, number] : c.numbers) {
      EXPECT_EQ(numbers_of(entry), Numbers{number}) << name << " entry " << entry;
    }
    expect_one_number_per_pair(name);
    if (c.printed_class != nullptr) {
      for (const char* language : {"fr", "de", "it"}) {
        EXPECT_EQ(printed_number(c.printed_class, language, c.rider, c.horse),
                  std::to_string(c.numbers.front().second))
            << name << " " << language;
      }
    }
    now_ += 1000;
    ok("undo", json::object());
    now_ += 1000;
  }

  // Numbered class by class, a changed horse keeps the row's number (rider
  // 1 rides horse 8 in class 1 already: entry 3).
  ok("set_fixed_numbers", {{"fixed", false}});
  ok("number", {{"class", "10a"}, {"first", 1}});
  ok("change_horse", {{"entry", 1}, {"horse", 600}});
  EXPECT_EQ(numbers_of(1), Numbers{1u});
}

// Under fixed numbers, a federation delivery merged from an archive that
// puts horse 8 on entry 2 (rider 2 with horse 7) gives it the 4 that rider 2
// with horse 8 carries; one that puts rider 3 on entry 41 (rider 1 with
// horse 7, whose 1 stays with entry 1) gives it a new number, 6. The printed
// start lists say so in French, German and Italian.
TEST_F(EntriesCommands, ADeliveryThatChangesAPairPrintsThePairsNumber) {
  ok("set_fixed_numbers", {{"fixed", true}});
  ok("number_show", {{"order", "name"}});
  std::vector<show::Operation> log;
  with_open_show(*office_, show_, [&](show::ShowStore& store) {
    log = show::store_all_operations(store);
    show::Entry new_horse = store.state.entries.at(2);
    new_horse.horse = 8;
    show::Entry new_rider = store.state.entries.at(41);
    new_rider.rider = 3;
    const show::Stamp stamp{kNow + 500, 0, "federation-desk"};
    for (show::Entry* delivered : {&new_horse, &new_rider}) {
      show::Stamp next = stamp;
      next.counter = delivered == &new_horse ? 0 : 1;
      log.push_back(show::Operation{show::office_operation_id("federation-desk", next), next,
                                    "someone", show::EntryDelivered{*delivered}});
    }
  });
  const fs::path archive = dir_ / "delivered.zip";
  {
    std::ofstream out(archive, std::ios::binary);
    out << show::write_show_archive(log, false, "0.1.0", "2026-03-10T00:00:00Z");
  }
  EXPECT_EQ(ok("import_show", {{"path", archive.string()}}).at("added"), 2);
  EXPECT_EQ(numbers_of(2), Numbers{4u});
  EXPECT_EQ(numbers_of(41), Numbers{6u});
  EXPECT_EQ(numbers_of(1), Numbers{1u});
  expect_one_number_per_pair("delivered");
  for (const char* language : {"fr", "de", "it"}) {
    EXPECT_EQ(printed_number("10b", language, "Rider 2", "Horse 8"), "4") << language;
    EXPECT_EQ(printed_number("40", language, "Rider 3", "Horse 7"), "6") << language;
    EXPECT_EQ(printed_number("10a", language, "Rider 1", "Horse 7"), "1") << language;
  }
}

// Under fixed numbers a row moved to another section keeps its number; where
// that number stands on another rider there, it takes the next number by
// the rule of incoming rows, never none.
TEST_F(EntriesCommands, AMovedRowWhoseNumberIsTakenTakesTheNextNumber) {
  std::vector<show::Operation> log = show_operations();
  // Numbers from before: rider 2 with horse 7 in section 1b under the 1 of
  // rider 1 with horse 7.
  const auto starts = [](std::string id, std::vector<show::Start> rows) {
    return show::StartsSet{std::move(id), std::move(rows), std::nullopt, {}, false};
  };
  std::uint64_t millis = 100;
  for (show::Change change : std::vector<show::Change>{
           show::EventNumbersSet{true, true},
           starts("10a", {{1, 1, 1, {}}, {3, 2, 2, {}}}),
           starts("10b", {{2, 1, 1, {}}}),
           starts("20", {{4, 1, 5, {}}}),
           starts("40", {{41, 1, 1, 1}, {42, 1, 4, 2}}),
       }) {
    log.push_back(op(++millis, std::move(change)));
  }
  use_show("t", log);
  round_trip("move_entry", {{"entry", 3}, {"from", "10a"}, {"to", "10b"}});
  ok("redo", json::object());
  EXPECT_EQ(numbers_of(3), Numbers{2u});
  now_ += 1000;
  ok("undo", json::object());
  now_ += 1000;
  round_trip("move_entry", {{"entry", 1}, {"from", "10a"}, {"to", "10b"}});
  ok("redo", json::object());
  EXPECT_EQ(numbers_of(1), Numbers{6u});
  for (const char* language : {"fr", "de", "it"}) {
    EXPECT_EQ(printed_number("10b", language, "Rider 1", "Horse 7"), "6") << language;
    EXPECT_EQ(printed_number("10b", language, "Rider 2", "Horse 7"), "1") << language;
  }
}

TEST_F(EntriesCommands, ChangeHorseStoresTheGuestHorseAsAddEntryDoes) {
  ok("change_horse", {{"entry", 1}, {"guest", " bijou "}});
  EXPECT_EQ(state().entries.at(1).guest_horse, "BIJOU");
  const json added =
      ok("add_entry",
         {{"published", 20}, {"rider", {{"person", 1}}}, {"horse", {{"guest", "bijou"}}}});
  EXPECT_EQ(state().entries.at(added.at("entry").get<std::uint64_t>()).guest_horse, "BIJOU");
}

TEST_F(EntriesCommands, UnchangedAnswers) {
  ok("edit_entry", {{"entry", 3}, {"hors_concours", false}});
  for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
           {"move_to_class", {{"entry", 2}, {"published", 10}}},
           {"rename_team", {{"team", "A"}, {"name", "Alpha "}}},
           {"set_horse_phases", {{"entry", 51}, {"horse", 0}, {"phases", json::array()}}},
           {"team_not_starting", {{"team", "A"}, {"not_starting", false}}},
           {"edit_entry_details", {{"entry", 1}, {"stage", 0}, {"comment", ""}}},
           {"change_rider", {{"entries", {1, 3}}, {"rider", {{"person", 1}}}}},
           {"move_team", {{"class", "40"}, {"team", "A"}, {"step", 0}}},
           {"rearrange_rider", {{"class", "10a"}, {"entries", {1, 3}}}},
       }) {
    const json answer = ok(command, args);
    EXPECT_EQ(answer, json({{"undo", "edit_entry"}, {"unchanged", true}})) << command;
  }
}

TEST_F(EntriesCommands, ArgumentAndBuilderMessages) {
  struct Case {
    const char* command;
    json args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"place_entry", {{"entry", "5"}, {"class", "10a"}}, "missing argument entry"},
      {"place_entry", {{"entry", 5.0}, {"class", "10a"}}, "missing argument entry"},
      {"place_entry", {{"entry", 5}}, "missing argument class"},
      {"place_entry", {{"entry", 1}, {"class", "10b"}}, "the entry is on a start list already"},
      {"add_entry", {{"published", json::array()}}, "no class to enter"},
      {"add_entry", {{"published", {10, "x"}}}, "published: numbers"},
      {"add_entry", {{"published", "10"}}, "missing argument published"},
      {"add_entry", {{"published", 10}}, "a rider of the show or of Redaz Ozaruzevez's registry"},
      {"add_entry",
       {{"published", 10}, {"rider", {{"person", 1}}}, {"horse", {{"horse", "7"}}}},
       "a horse of the show or of Redaz Ozaruzevez's registry, or a guest horse"},
      {"add_entry",
       {{"published", 10}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 7}}}, {"show", 3}},
       "missing argument show"},
      {"add_entry",
       {{"published", {10, 40}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 7}}}},
       "team classes: one at a time (each its team)"},
      {"add_entry",
       {{"published", 10}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 601}}}},
       "Late is not registered with Redaz Ozaruzevez for 2026"},
      {"add_entry",
       {{"published", 10}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 7}}}},
       "this rider is entered with this horse in class 1 already"},
      {"change_horse",
       {{"entries", json::array()}, {"entry", 1}, {"horse", 7}},
       "no entry to change"},
      {"change_horse", {{"entries", {1, "2"}}, {"horse", 7}}, "entries: numbers"},
      {"change_horse", {{"horse", 7}}, "missing argument entry"},
      {"change_horse",
       {{"entry", 2}, {"guest", "X"}},
       "Rider 2 has no guest licence: a guest horse is only for riders with one"},
      {"set_horse_phases", {{"entry", 51}, {"phases", json::array()}}, "missing argument horse"},
      {"set_horse_phases", {{"entry", 51}, {"horse", 0}}, "missing argument phases"},
      {"set_horse_phases",
       {{"entry", 51}, {"horse", 0}, {"phases", {"derby"}}},
       "derby is not a phase of the class"},
      {"remove_entry",
       {{"entry", 2}},
       "only entries made by the office can be taken back; this one: does not start"},
      {"change_rider",
       {{"entry", 2}, {"rider", 500}},
       "a rider of the show or of Redaz Ozaruzevez's registry"},
      {"change_rider", {{"entry", 2}, {"rider", {{"person", 9}}}}, "unknown rider 9"},
      {"move_to_class", {{"entry", 2}}, "missing argument published"},
      {"move_to_class",
       {{"entry", 41}, {"published", 10}},
       "team classes: entries move with their team (not yet in the app)"},
      {"edit_entry_details", {{"entry", 99}, {"stage", 2.5}}, "unknown entry 99"},
      {"move_entry",
       {{"entry", 1}, {"from", "10a"}, {"to", "10a"}},
       "the entry is in this class already"},
      {"move_entry",
       {{"entry", 1}, {"from", "10a"}, {"to", "20"}},
       "only to another section of the same class"},
      {"move_team", {{"class", "40"}, {"team", "A"}, {"step", 1.5}}, "missing argument step"},
      {"move_team", {{"class", "40"}, {"team", "A"}}, "missing argument step"},
      {"move_team",
       {{"class", "40"}, {"team", "A"}, {"step", 4294967297LL}},
       "step: 4294967297 does not fit in 32 bits"},
      {"move_team",
       {{"class", "40"}, {"team", "C"}, {"to", 0}},
       "team C does not start in class 4"},
      {"team_not_starting",
       {{"team", "A"}, {"not_starting", "true"}},
       "missing argument not_starting"},
      {"team_not_starting", {{"team", "A"}, {"not_starting", 1}}, "missing argument not_starting"},
      {"team_not_starting", {{"team", "Z"}, {"not_starting", true}}, "unknown team Z"},
      {"rename_team", {{"team", "A"}, {"name", " \t "}}, "a team needs a name"},
      {"rename_team", {{"team", "Z"}, {"name", ""}}, "unknown team Z"},
      {"rename_team", {{"team", "A"}}, "missing argument name"},
      {"rearrange_rider", {{"class", "10a"}}, "missing argument entries"},
      {"rearrange_rider", {{"class", "10a"}, {"entries", {1, "3"}}}, "an entry is a number"},
      {"rearrange_rider",
       {{"class", "40"}, {"entries", {41}}},
       "team classes: the order is set by teams"},
  };
  const json before = state_json();
  for (const Case& c : cases) {
    const CommandAnswer answer = call(c.command, c.args);
    EXPECT_FALSE(answer.ok()) << c.command << " " << c.args.dump();
    EXPECT_EQ(answer.error, c.message) << c.command << " " << c.args.dump();
  }
  EXPECT_EQ(state_json(), before);
}

// A rider with one horse starts once in a class: a horse or rider change,
// a late entry given one class twice, a move to a class, an entry or a team
// that starts again, and the placing of a pair that a delivery brought twice
// are refused with the late entry's words, naming the class, before
// anything is stored; a change over several entries is refused whole.
TEST_F(EntriesCommands, APairStartsOnceInAClass) {
  const std::string repeat_1 = "this rider is entered with this horse in class 1 already";
  const std::vector<std::tuple<std::string, json, std::string>> refused = {
      // Rider 1 rides horses 7 (entry 1) and 8 (entry 3) in class 1.
      {"change_horse", {{"entry", 1}, {"horse", 8}}, repeat_1},
      {"change_horse", {{"entries", {41, 1}}, {"horse", 8}}, repeat_1},
      // Both of rider 1's entries of class 1 on one new horse.
      {"change_horse", {{"entries", {1, 3}}, {"horse", 600}}, repeat_1},
      // Rider 2 rides horse 7 in class 1 (entry 2).
      {"change_rider", {{"entry", 5}, {"rider", {{"person", 2}}}}, repeat_1},
      {"change_rider", {{"entries", {4, 5}}, {"rider", {{"person", 2}}}}, repeat_1},
      {"add_entry",
       {{"published", {20, 20}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 7}}}},
       "this rider is entered with this horse in class 2 already"},
  };
  const json before = state_json();
  for (const auto& [command, args, message] : refused) {
    const CommandAnswer answer = call(command, args);
    EXPECT_EQ(answer.error, message) << command << " " << args.dump();
  }
  EXPECT_EQ(state_json(), before);
  EXPECT_FALSE(state().horses.contains(600));

  // Entry 5 (rider 3, horse 7) does not start: the pair is entered again
  // beside it, and entry 5 cannot start again.
  ok("edit_entry", {{"entry", 5}, {"not_starting", true}});
  ok("add_entry", {{"published", 10}, {"rider", {{"person", 3}}}, {"horse", {{"horse", 7}}}});
  EXPECT_EQ(call("edit_entry", {{"entry", 5}, {"not_starting", false}}).error, repeat_1);
  // The same for a team: rider 1 with horse 7 (entry 41, team A) entered in
  // team B while team A does not start.
  ok("team_not_starting", {{"team", "A"}, {"not_starting", true}});
  ok("add_entry",
     {{"published", 40}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 7}}}, {"team", "B"}});
  EXPECT_EQ(call("team_not_starting", {{"team", "A"}, {"not_starting", false}}).error,
            "this rider is entered with this horse in class 4 already");

  // Class 7 holds rider 1 with horse 7 (entry 71): entry 1 does not move there.
  use_show("t", show_with_class_7());
  EXPECT_EQ(call("move_to_class", {{"entry", 1}, {"published", 70}}).error,
            "this rider is entered with this horse in class 7 already");

  // A delivery that entered rider 3 with horse 7 twice in class 1 (entries
  // 5 and 6, neither placed): the show keeps both and says so in its
  // conflicts; neither is placed beside the other.
  std::vector<show::Operation> log = show_operations();
  std::get<show::EventImported>(log.front().change).entries.push_back(entry(6, 10, 3, 7));
  use_show("u", log);
  EXPECT_EQ(call("place_entry", {{"entry", 5}, {"class", "10a"}}).error, repeat_1);
  const json conflicts = ok("conflicts", json::object()).at("conflicts");
  ASSERT_EQ(conflicts.size(), 1u) << conflicts.dump();
  EXPECT_EQ(conflicts[0].at("kind"), "pair_twice");
  EXPECT_EQ(conflicts[0].at("class_label"), "1");
  EXPECT_EQ(conflicts[0].at("restorable"), false);
  std::vector<std::string> riders;
  for (const json& item : conflicts[0].at("items")) riders.push_back(item.at("rider"));
  EXPECT_EQ(riders, (std::vector<std::string>{"Rider 3 · Horse 7", "Rider 3 · Horse 7"}));
  // Edits that leave the pair as it is go on; the secretary puts the other
  // horse on one, and the other is placed.
  ok("edit_entry", {{"entry", 5}, {"hors_concours", true}});
  ok("change_horse", {{"entry", 6}, {"horse", 8}});
  ok("number", {{"class", "10a"}, {"first", 1}});
  ok("place_entry", {{"entry", 5}, {"class", "10a"}});
  const json placed = ok("conflicts", json::object()).at("conflicts");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].at("items")[0].at("kept"), "3");
}

// An undo that would bring a pair into a class twice, because another
// office entered the pair there since, is refused as the edit itself would
// be, and stays on the list.
TEST_F(EntriesCommands, AnUndoDoesNotBringAPairInTwice) {
  // Rider 1 rides the registry horse 600 in class 1 in place of horse 8.
  ok("change_horse", {{"entry", 3}, {"horse", 600}});
  // Another office enters rider 1 with horse 8 in class 1.
  show::Entry late = entry(77, 10, 1, 8);
  late.organiser_place = true;
  late.rider_on_entry = show::RiderOnEntry{"Rider", "1", "", ""};
  merge_theirs({show::EntryAdded{late}});

  now_ += 10000;
  EXPECT_EQ(call("undo", json::object()).error,
            "this rider is entered with this horse in class 1 already");
  EXPECT_EQ(state().entries.at(3).horse, 600u);
  EXPECT_TRUE(state().conflict_records.empty());
  // Once the other office has taken its entry back, the undo goes through.
  merge_theirs({show::EntryRemoved{77}});
  ok("undo", json::object());
  EXPECT_EQ(state().entries.at(3).horse, 8u);
}

// A delivery of Redaz Ozaruzevez that gives entry 5 (rider 3 with horse 7
// in class 1) rider 2, who rides horse 7 in class 1 already (entry 2, Nr 2
// in section 1b): the show takes the delivery as it came and says, in its
// conflicts, that the pair is entered twice in class 1.
TEST_F(EntriesCommands, ADeliveryThatEntersAPairTwiceIsAConflict) {
  merge_theirs({show::EntryDelivered{entry(5, 10, 2, 7)}});
  EXPECT_EQ(state().entries.at(5).rider, 2u);
  const json conflicts = ok("conflicts", json::object()).at("conflicts");
  ASSERT_EQ(conflicts.size(), 1u) << conflicts.dump();
  EXPECT_EQ(conflicts[0].at("kind"), "pair_twice");
  EXPECT_EQ(conflicts[0].at("class_label"), "1");
  EXPECT_EQ(conflicts[0].at("items"),
            json::parse(R"([{"field": "", "kept": "2", "number": "2", "removed": false,
                             "replaced": "", "rider": "Rider 2 · Horse 7"},
                            {"field": "", "kept": "", "number": "", "removed": false,
                             "replaced": "", "rider": "Rider 2 · Horse 7"}])"));
}

TEST_F(EntriesCommands, NoCommandLeavesDuplicateOrdersOrNumbers) {
  // A gap left by a removed entry: the late entry comes after the last row.
  ok("remove_entry", {{"entry", 1}});
  ok("place_entry", {{"entry", 5}, {"class", "10a"}});
  ok("move_entry", {{"entry", 2}, {"from", "10b"}, {"to", "10a"}});
  const std::vector<show::Start> rows = state().start_lists.at("10a");
  std::set<std::uint32_t> orders;
  std::set<std::uint32_t> numbers;
  for (const show::Start& row : rows) {
    EXPECT_TRUE(orders.insert(row.order).second) << row.order;
    if (row.start_number) {
      EXPECT_TRUE(numbers.insert(*row.start_number).second);
    }
  }
  EXPECT_EQ(rows.size(), 3u);
  // Entry 2's number 2 is entry 3's in this list: it came in without one.
  EXPECT_EQ(rows.back().entry, 2u);
  EXPECT_EQ(rows.back().start_number, std::nullopt);
}

// A late entry into an eventing class whose class runs while some of its
// phases are final is refused, naming the final phases to reopen (in the
// order of the class's phases), and stores nothing; reopened, it is taken.
TEST_F(EntriesCommands, ALateEntryIntoFinalPhasesNamesThePhasesToReopen) {
  ok("set_up_class", {{"published", 60}});
  const show::ShowState set_up = state();
  std::map<std::string, std::string> phase_of_kind;
  for (const std::string& id : set_up.classes.at("60").phases) {
    phase_of_kind[show::phase_kind_name(set_up.classes.at(id).phase->kind)] = id;
  }
  ASSERT_TRUE(phase_of_kind.contains("jumping") && phase_of_kind.contains("cross"));
  // The class's one starter does not start: its phases hold no line waiting for a value.
  ok("edit_entry", {{"entry", 61}, {"not_starting", true}});
  const json late = {{"published", 60}, {"rider", {{"person", 3}}}, {"horse", {{"horse", 8}}}};
  struct Case {
    std::vector<const char*> final;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{
           {{"cross"}, "class 6 cross is final; reopen this phase first"},
           {{"cross", "jumping"},
            "class 6 jumping is final; class 6 cross is final; reopen these phases first"},
       }) {
    for (const char* kind : c.final) ok("finalise", {{"class", phase_of_kind.at(kind)}});
    EXPECT_NE(state().classes.at("60").status, show::ClassStatus::Final);
    const json before = state_json();
    const CommandAnswer answer = call("add_entry", late);
    EXPECT_FALSE(answer.ok());
    EXPECT_EQ(answer.error, c.message);
    EXPECT_EQ(state_json(), before);
  }
  for (const char* kind : {"jumping", "cross"}) {
    ok("reopen", {{"class", phase_of_kind.at(kind)}, {"reason", "late entry"}});
  }
  ok("add_entry", late);
}

TEST_F(EntriesCommands, ThePracticeShowTakesLateEntriesAndEdits) {
  show_ = create_practice_show(*office_, "fr");
  const show::ShowState s = state();
  std::vector<std::uint64_t> jumping;
  for (const auto& [id, published] : s.published_classes) {
    if (published.discipline == "CS" && !published.team_size) jumping.push_back(id);
  }
  ASSERT_GE(jumping.size(), 2u);
  const show::Entry* entry = nullptr;
  const show::Entry* other = nullptr;
  for (const auto& [id, e] : s.entries) {
    if (e.published == jumping[0] && !e.team && !entry) entry = &e;
    if (entry && e.rider != entry->rider && !other) other = &e;
  }
  ASSERT_TRUE(entry && other);
  const std::uint64_t id = entry->id;

  // A registry horse new to the show, paid for the show's year, in two classes.
  const json added = round_trip("add_entry", {{"published", {jumping[0], jumping[1]}},
                                              {"rider", {{"person", entry->rider}}},
                                              {"horse", {{"horse", 600}}}});
  EXPECT_EQ(added.at("entries").size(), 2u);
  round_trip("change_horse", {{"entries", {id}}, {"horse", other->horse.value_or(0)}});
  round_trip("change_rider", {{"entry", id}, {"rider", {{"person", other->rider}}}});
  round_trip("edit_entry", {{"entry", id}, {"not_starting", true}});
  round_trip("edit_entry_details", {{"entry", id}, {"stage", 3}, {"comment", "Box 12"}});
  round_trip("move_to_class", {{"entry", id}, {"published", jumping[1]}});

  const show::Team& team = s.teams.begin()->second;
  round_trip("rename_team", {{"team", team.id}, {"name", team.name + " II"}});
  round_trip("team_not_starting", {{"team", team.id}, {"not_starting", true}});

  for (const auto& [entry_id, e] : s.entries) {
    const show::PublishedClass& published = s.published_classes.at(e.published);
    if (published.discipline != "CA" || e.horses_on_entry.empty() ||
        published.driving_phases.empty()) {
      continue;
    }
    const json& present = e.horses_on_entry.front().value("einsaetze", json::array());
    const json phases =
        present.empty() ? json::array({published.driving_phases.front()}) : json::array();
    round_trip("set_horse_phases", {{"entry", entry_id}, {"horse", 0}, {"phases", phases}});
    break;
  }

  // An entry the office made can be taken back.
  const json late = ok("add_entry", {{"published", jumping[0]},
                                     {"rider", {{"person", other->rider}}},
                                     {"horse", {{"horse", 600}}}});
  round_trip("remove_entry", {{"entry", late.at("entry")}});
}

}  // namespace
}  // namespace corvano::office::testing
