// Two offices of one show add late entries in the same millisecond, each on
// its own copy of the log; the logs merged (as the synchronisation merges
// them) keep both entries and the teams they founded, without a refusal.
// Two offices whose ids share the device part of the number may still give
// one id twice: the entry left out is then a conflict, put back under an id
// of its own. Late entries of two offices in a class made of phases keep one
// start number each through its phases. Under fixed numbers two offices
// never give one number to two pairs, whichever road made them (a late
// entry, a class set up, a horse or rider changed, an entry put back), and a
// delivery merged from an archive gives a changed pair its number.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core_fixture.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/start_numbers.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::late_ids {
namespace {

// The event with a plain class (published 100, class "k1"), a team class
// (published 200, class "t1") and an eventing class not yet set up
// (published 300); riders 1 and 2, horses 71 "ALPHA" and 72 "BETA".
std::vector<show::Operation> late_show() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  import.event.from = "2026-03-10";
  for (const std::uint64_t id : {100, 200, 300}) {
    show::PublishedClass& published = import.published_classes.emplace_back();
    published.id = id;
    published.number = std::to_string(id / 100);
    published.discipline = id == 300 ? "CC" : "CS";
    if (id == 200) published.team_size = 3;
  }
  for (const std::uint64_t id : {1, 2}) {
    show::Person& person = import.persons.emplace_back();
    person.id = id;
    person.first_name = "Rider";
    person.last_name = std::to_string(id);
    show::Horse& horse = import.horses.emplace_back();
    horse.id = 70 + id;
    horse.name = id == 1 ? "ALPHA" : "BETA";
  }
  show::Class plain = road_class("k1", "1");
  show::Class teams = road_class("t1", "2");
  teams.published = 200;
  return {op("base", 1, 0, import), op("base", 2, 0, show::ClassSet{plain, std::nullopt}),
          op("base", 3, 0, show::ClassSet{teams, std::nullopt})};
}

class LateEntryIds : public ::testing::Test {
 protected:
  std::unique_ptr<Office> open_office(const std::string& device) {
    const fs::path library = dir_ / device;
    fs::create_directories(library);
    show::ShowStore store = show::store_open(library / "s.show");
    show::store_record(store, late_show());
    return office_on(device);
  }

  // The office of the device's library as it stands.
  std::unique_ptr<Office> office_on(const std::string& device) {
    const fs::path library = dir_ / device;
    OfficeOptions options;
    options.now = [] { return std::uint64_t{1'773'135'000'000}; };
    options.author = device;
    return Office::open(library, device, std::make_unique<MemoryTokenStore>(), std::move(options));
  }

  static json added(Office& office, const json& args) {
    json call = args;
    call["show"] = "s";
    const CommandAnswer answer = office.call("add_entry", call);
    EXPECT_TRUE(answer.ok()) << answer.error;
    return answer.value.value_or(json());
  }

  // The second office's operations stored in the first one's file.
  void merge_into(const std::string& into, const std::string& from) {
    std::vector<show::Operation> theirs;
    {
      show::ShowStore store = show::store_open(dir_ / from / "s.show");
      theirs = show::store_load_operations(store.database);
    }
    show::ShowStore merged = show::store_open(dir_ / into / "s.show");
    show::store_record_synced(merged, theirs);
  }

  show::ShowState state_of(const std::string& device) {
    return show::store_open(dir_ / device / "s.show").state;
  }

  // The office of the device's library, its clock standing at `now`.
  std::unique_ptr<Office> office_at(const std::string& device, std::uint64_t now) {
    OfficeOptions options;
    options.now = [now] { return now; };
    options.author = device;
    return Office::open(dir_ / device, device, std::make_unique<MemoryTokenStore>(),
                        std::move(options));
  }

  static json called(Office& office, const char* command, json args) {
    args["show"] = "s";
    const CommandAnswer answer = office.call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  }

  // Each of the two offices exports the show, then takes in the other's
  // archive.
  void exchange(Office& first, const std::string& first_device, Office& second,
                const std::string& second_device) {
    const fs::path from_first = dir_ / (first_device + ".zip");
    const fs::path from_second = dir_ / (second_device + ".zip");
    called(first, "export_show", {{"path", from_first.string()}});
    called(second, "export_show", {{"path", from_second.string()}});
    for (const auto& [office, archive] :
         {std::pair<Office*, fs::path>{&second, from_first}, {&first, from_second}}) {
      const CommandAnswer imported = office->call("import_show", {{"path", archive.string()}});
      ASSERT_TRUE(imported.ok()) << imported.error;
      EXPECT_EQ(imported.value->at("merged"), true);
    }
  }

  // The numbers each pair carries over all lists, and the pairs that carry
  // each number.
  struct PairNumbersSeen {
    std::map<show::StartNumberPair, std::set<std::optional<std::uint32_t>>> of_pair;
    std::map<std::optional<std::uint32_t>, std::set<show::StartNumberPair>> pairs_of;
  };
  static PairNumbersSeen pair_numbers(const show::ShowState& state) {
    PairNumbersSeen seen;
    for (const auto& [id, rows] : state.start_lists) {
      for (const show::Start& row : rows) {
        const show::StartNumberPair pair = show::start_number_pair(state.entries.at(row.entry));
        seen.of_pair[pair].insert(row.start_number);
        seen.pairs_of[row.start_number].insert(pair);
      }
    }
    return seen;
  }

  // Each class's rows as entry and start number.
  static std::map<std::string, std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>>
  numbered_lists(const show::ShowState& state) {
    std::map<std::string, std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>> out;
    for (const auto& [id, rows] : state.start_lists) {
      for (const show::Start& row : rows) out[id].emplace_back(row.entry, row.start_number);
    }
    return out;
  }

  // The device's show, merged, imports into an empty office as that show.
  void expect_travels(const std::string& device) {
    expect_travels_as_itself(*office_on(device), "s");
  }

  // Each office takes in the other's archive, as two offices exchanging
  // them by hand do.
  void exchange_archives(Office& first, const std::string& one, Office& second,
                         const std::string& two) {
    const auto exported = [this](Office& office, const std::string& device) {
      const fs::path archive = dir_ / (device + ".zip");
      const CommandAnswer answer =
          office.call("export_show", {{"show", "s"}, {"path", archive.string()}});
      EXPECT_TRUE(answer.ok()) << answer.error;
      return archive;
    };
    const fs::path from_first = exported(first, one);
    const fs::path from_second = exported(second, two);
    for (const auto& [office, archive] :
         {std::pair<Office*, fs::path>{&first, from_second}, {&second, from_first}}) {
      const CommandAnswer imported = office->call("import_show", {{"path", archive.string()}});
      ASSERT_TRUE(imported.ok()) << imported.error;
      EXPECT_EQ(imported.value->at("merged"), true);
    }
  }

  // The first rider's pair entered late on each office, then the archives
  // exchanged; answers the two entries, the first office's first.
  std::pair<std::uint64_t, std::uint64_t> entered_on_both(Office& first, const std::string& one,
                                                          Office& second, const std::string& two);

  TempDir dir_;
};

// Rider 1 on ALPHA in the plain class; rider 2 on BETA founding a team.
const json kFirstRider = {
    {"published", {100}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}};
const json kSecondRider = {{"published", {200}},
                           {"rider", {{"person", 2}}},
                           {"horse", {{"horse", 72}}},
                           {"new_team", "Team Two"}};

std::pair<std::uint64_t, std::uint64_t> LateEntryIds::entered_on_both(Office& first,
                                                                      const std::string& one,
                                                                      Office& second,
                                                                      const std::string& two) {
  const std::uint64_t a = added(first, kFirstRider).at("entry");
  const std::uint64_t b = added(second, kFirstRider).at("entry");
  EXPECT_NE(a, b);
  exchange_archives(first, one, second, two);
  return {a, b};
}

TEST_F(LateEntryIds, TwoOfficesInOneMillisecondKeepBothEntriesWhenMerged) {
  std::unique_ptr<Office> first = open_office("desktop-1-100");
  std::unique_ptr<Office> second = open_office("desktop-2-200");
  const std::uint64_t a = added(*first, kFirstRider).at("entry");
  const std::uint64_t b = added(*second, kSecondRider).at("entry");
  EXPECT_NE(a, b);
  // Both ids still tell the millisecond of the edit.
  EXPECT_EQ(a / edits::kLateEntryIdStep, 1'773'135'000'000u);
  EXPECT_EQ(b / edits::kLateEntryIdStep, 1'773'135'000'000u);
  first.reset();
  second.reset();

  merge_into("desktop-1-100", "desktop-2-200");
  const show::ShowState state = state_of("desktop-1-100");
  EXPECT_TRUE(state.conflicts.empty())
      << (state.conflicts.empty() ? "" : state.conflicts.front().message);
  ASSERT_TRUE(state.entries.contains(a));
  ASSERT_TRUE(state.entries.contains(b));
  EXPECT_EQ(state.entries.at(a).horse, 71u);
  EXPECT_EQ(state.entries.at(b).horse, 72u);
  EXPECT_EQ(state.entries.at(b).team, std::to_string(b));
  ASSERT_TRUE(state.teams.contains(std::to_string(b)));
  EXPECT_EQ(state.teams.at(std::to_string(b)).name, "Team Two");
  expect_travels("desktop-1-100");
}

// Under fixed numbers, late entries that two offices make at once in a class
// made of phases each keep one number through the three phases when the
// logs are merged, and the two numbers differ.
TEST_F(LateEntryIds, LateEntriesOfTwoOfficesKeepOneNumberThroughThePhases) {
  const std::string one = "desktop-1-100";
  const std::string two = "desktop-2-200";
  {
    std::unique_ptr<Office> first = open_office(one);
    for (const auto& [command, args] :
         {std::pair<const char*, json>{"set_fixed_numbers", {{"fixed", true}}},
          {"set_up_class", {{"published", 300}}},
          {"number_show", {{"order", "name"}}}}) {
      json call = args;
      call["show"] = "s";
      const CommandAnswer answer = first->call(command, call);
      ASSERT_TRUE(answer.ok()) << command << ": " << answer.error;
    }
  }
  fs::create_directories(dir_ / two);
  fs::copy_file(dir_ / one / "s.show", dir_ / two / "s.show");
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  {
    std::unique_ptr<Office> first = office_on(one);
    std::unique_ptr<Office> second = office_on(two);
    a = added(*first,
              {{"published", {300}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}})
            .at("entry");
    b = added(*second,
              {{"published", {300}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}})
            .at("entry");
  }
  merge_into(one, two);
  const show::ShowState state = state_of(one);
  const std::vector<std::string> phases = state.classes.at("300").phases;
  ASSERT_EQ(phases.size(), 3u);
  std::map<std::uint64_t, std::set<std::optional<std::uint32_t>>> numbers;
  for (const std::string& phase : phases) {
    for (const show::Start& start : state.start_lists.at(phase)) {
      numbers[start.entry].insert(start.start_number);
    }
  }
  using Numbers = std::set<std::optional<std::uint32_t>>;
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers.at(a).size(), 1u);
  EXPECT_EQ(numbers.at(b).size(), 1u);
  Numbers both = numbers.at(a);
  both.insert(numbers.at(b).begin(), numbers.at(b).end());
  EXPECT_EQ(both, (Numbers{1u, 2u}));
  expect_travels(one);
}

// Under fixed numbers given, one office sets up a class whose new pair takes
// a new number while another enters a new pair late, each the next past the
// greatest on its own copy: merged either way, the two pairs carry two
// numbers, each one number through the phases, and both replays agree.
TEST_F(LateEntryIds, AClassSetUpOnOneOfficeAndALateEntryOnAnotherGiveTwoNumbers) {
  const std::string one = "desktop-1-100";
  const std::string two = "desktop-2-200";
  const auto call = [](Office& office, const char* command, json args) {
    args["show"] = "s";
    const CommandAnswer answer = office.call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  };
  {
    std::unique_ptr<Office> first = open_office(one);
    call(*first, "set_fixed_numbers", {{"fixed", true}});
    // Rider 1 on ALPHA starts in class 1; rider 1 on ALPHA and rider 2 on
    // BETA are entered in the eventing class, not yet set up.
    for (const std::uint64_t published : {100, 300}) {
      added(*first,
            {{"published", {published}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}});
    }
    added(*first, {{"published", {300}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}});
    call(*first, "number_show", {{"order", "name"}});
  }
  fs::create_directories(dir_ / two);
  fs::copy_file(dir_ / one / "s.show", dir_ / two / "s.show");
  {
    std::unique_ptr<Office> first = office_on(one);
    std::unique_ptr<Office> second = office_on(two);
    // Rider 2 on ALPHA, a new pair, late in class 1 on the first office.
    added(*first, {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 71}}}});
    call(*second, "set_up_class", {{"published", 300}});
  }
  merge_into(one, two);
  merge_into(two, one);
  const show::ShowState state = state_of(one);
  EXPECT_TRUE(state.conflicts.empty());
  using Numbers = std::set<std::optional<std::uint32_t>>;
  std::map<show::StartNumberPair, Numbers> of_pair;
  for (const auto& [id, rows] : state.start_lists) {
    for (const show::Start& row : rows) {
      of_pair[show::start_number_pair(state.entries.at(row.entry))].insert(row.start_number);
    }
  }
  const auto pair = [](std::uint64_t rider, std::uint64_t horse) {
    return show::StartNumberPair{rider, horse, std::nullopt};
  };
  ASSERT_EQ(of_pair.size(), 3u);
  EXPECT_EQ(of_pair.at(pair(1, 71)), Numbers{1u});
  Numbers fresh = of_pair.at(pair(2, 71));
  EXPECT_EQ(fresh.size(), 1u);
  EXPECT_EQ(of_pair.at(pair(2, 72)).size(), 1u);
  fresh.insert(of_pair.at(pair(2, 72)).begin(), of_pair.at(pair(2, 72)).end());
  EXPECT_EQ(fresh, (Numbers{2u, 3u}));
  const auto numbered = [](const show::ShowState& s) {
    std::map<std::string, std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>> out;
    for (const auto& [id, rows] : s.start_lists) {
      for (const show::Start& row : rows) out[id].emplace_back(row.entry, row.start_number);
    }
    return out;
  };
  EXPECT_EQ(numbered(state_of(two)), numbered(state));
  expect_travels(one);
  expect_travels(two);
}

// A rider who called both offices is entered late with the same horse in
// the same class by each. Once their archives are exchanged, each office
// keeps both entries as they were stored and says, in its conflicts, that
// the pair is entered twice in the class, naming both; the replays agree.
TEST_F(LateEntryIds, OnePairEnteredOnTwoOfficesIsAConflictNamingThePairAndTheClass) {
  const std::string one = "desktop-1-100";
  const std::string two = "desktop-2-200";
  std::unique_ptr<Office> first = open_office(one);
  std::unique_ptr<Office> second = open_office(two);
  const auto [a, b] = entered_on_both(*first, one, *second, two);
  std::vector<json> seen;
  for (Office* office : {first.get(), second.get()}) {
    const CommandAnswer listed = office->call("conflicts", {{"show", "s"}});
    ASSERT_TRUE(listed.ok()) << listed.error;
    const json& conflicts = listed.value->at("conflicts");
    ASSERT_EQ(conflicts.size(), 1u) << conflicts.dump();
    const json& conflict = conflicts[0];
    EXPECT_EQ(conflict.at("kind"), "pair_twice");
    EXPECT_EQ(conflict.at("class"), "k1");
    EXPECT_EQ(conflict.at("class_label"), "1");
    EXPECT_FALSE(conflict.at("restorable").get<bool>());
    EXPECT_FALSE(conflict.at("seen").get<bool>());
    ASSERT_EQ(conflict.at("items").size(), 2u);
    for (const json& item : conflict.at("items")) EXPECT_EQ(item.at("rider"), "Rider 1 · ALPHA");
    seen.push_back(conflict.at("id"));
  }
  EXPECT_EQ(seen[0], seen[1]);
  first.reset();
  second.reset();
  for (const std::string& device : {one, two}) {
    const show::ShowState state = state_of(device);
    EXPECT_TRUE(state.conflicts.empty()) << device;
    std::set<std::uint64_t> listed;
    for (const show::Start& start : state.start_lists.at("k1")) listed.insert(start.entry);
    EXPECT_EQ(listed, (std::set<std::uint64_t>{a, b})) << device;
  }
}

// The pair entered on both offices, then one entry removed on the first and
// the archives exchanged again: on both offices the conflict is settled and
// no longer to review, and its card names the entry that starts by its
// number, rider and horse and the removed one as removed, never by an id.
TEST_F(LateEntryIds, APairEnteredTwiceIsSettledOnceOneOfItsEntriesIsRemoved) {
  const std::string one = "desktop-1-100";
  const std::string two = "desktop-2-200";
  std::unique_ptr<Office> first = open_office(one);
  std::unique_ptr<Office> second = open_office(two);
  const auto [removed, kept] = entered_on_both(*first, one, *second, two);
  const auto listed = [](Office& office) {
    const CommandAnswer answer = office.call("conflicts", {{"show", "s"}});
    EXPECT_TRUE(answer.ok()) << answer.error;
    return answer.value.value_or(json::object());
  };
  EXPECT_EQ(listed(*first).at("unseen"), 1);
  EXPECT_EQ(listed(*first).at("conflicts").at(0).at("settled"), false);

  const CommandAnswer numbered = first->call("number", {{"show", "s"}, {"class", "k1"}});
  ASSERT_TRUE(numbered.ok()) << numbered.error;
  const CommandAnswer taken = first->call("remove_entry", {{"show", "s"}, {"entry", removed}});
  ASSERT_TRUE(taken.ok()) << taken.error;
  exchange_archives(*first, one, *second, two);
  for (Office* office : {first.get(), second.get()}) {
    const json answer = listed(*office);
    EXPECT_EQ(answer.at("unseen"), 0) << answer.dump();
    ASSERT_EQ(answer.at("conflicts").size(), 1u) << answer.dump();
    const json& conflict = answer.at("conflicts").at(0);
    EXPECT_EQ(conflict.at("kind"), "pair_twice");
    EXPECT_EQ(conflict.at("settled"), true);
    EXPECT_EQ(conflict.at("items").dump().find('#'), std::string::npos) << conflict.dump();
    const CommandAnswer list = office->call("start_list", {{"show", "s"}, {"class", "k1"}});
    ASSERT_TRUE(list.ok()) << list.error;
    std::string number;
    for (const json& line : list.value->at("lines")) {
      if (line.value("entry", json()) == kept) number = line.at("start_number").dump();
    }
    ASSERT_EQ(conflict.at("items").size(), 2u);
    std::map<bool, json> by_removed;
    for (const json& item : conflict.at("items")) {
      EXPECT_EQ(item.at("rider"), "Rider 1 · ALPHA");
      by_removed[item.at("removed").get<bool>()] = item;
    }
    ASSERT_EQ(by_removed.size(), 2u);
    // The removed one by the number it had when it was removed.
    EXPECT_FALSE(by_removed[true].at("number").get<std::string>().empty());
    EXPECT_NE(by_removed[true].at("number"), by_removed[false].at("number"));
    EXPECT_FALSE(by_removed[false].at("number").get<std::string>().empty());
    EXPECT_EQ(by_removed[false].at("number"), number);
  }
  first.reset();
  second.reset();
  expect_travels(one);
  expect_travels(two);
}

// Under fixed numbers given, one office changes the horse or the rider of an
// entry, which makes a new pair, while another enters a new pair late: each
// new pair takes the next number past the greatest on its own copy. Once the
// offices have taken in each other's archives, the two pairs carry two
// numbers, each one number in all its lists, with no conflict, and both
// offices show the same lists.
TEST_F(LateEntryIds, APairChangedOnOneOfficeAndALateEntryOnAnotherGiveTwoNumbers) {
  struct Case {
    const char* command;
    json args;                      // the entry added below
    show::StartNumberPair changed;  // the pair it makes
    show::StartNumberPair late;     // the other office's late pair
  };
  const std::vector<Case> cases = {
      {"change_horse", {{"horse", 72}}, {1, 72, std::nullopt}, {2, 71, std::nullopt}},
      {"change_rider", {{"rider", {{"person", 2}}}}, {2, 71, std::nullopt}, {1, 72, std::nullopt}},
  };
  const auto call = [](Office& office, const char* command, json args) {
    args["show"] = "s";
    const CommandAnswer answer = office.call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  };
  // Stamped in one millisecond, the operations of the office whose device
  // sorts first come first in the merged log: each road is tried first and
  // second.
  for (const auto& [c, changing_first] :
       {std::pair{cases[0], true}, {cases[0], false}, {cases[1], true}, {cases[1], false}}) {
    SCOPED_TRACE(std::string(c.command) + (changing_first ? " first" : " second"));
    const std::string suffix = std::string(c.command) + (changing_first ? "-a" : "-b");
    const std::string one = "desktop-1-100-" + suffix;
    const std::string two = "desktop-2-200-" + suffix;
    std::uint64_t changed = 0;
    {
      std::unique_ptr<Office> first = open_office(one);
      call(*first, "set_fixed_numbers", {{"fixed", true}});
      call(*first, "set_up_class", {{"published", 300}});
      // Rider 1 on ALPHA starts in class 1 and in the eventing class: one
      // number, 1, which the entry of class 1 leaves to the other.
      changed =
          added(*first,
                {{"published", {100, 300}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}})
              .at("entries")
              .at(0);
      call(*first, "number_show", {{"order", "name"}});
    }
    fs::create_directories(dir_ / two);
    fs::copy_file(dir_ / one / "s.show", dir_ / two / "s.show");
    const fs::path from_one = dir_ / (one + ".zip");
    const fs::path from_two = dir_ / (two + ".zip");
    {
      std::unique_ptr<Office> first = office_on(one);
      std::unique_ptr<Office> second = office_on(two);
      Office& changing = changing_first ? *first : *second;
      Office& entering = changing_first ? *second : *first;
      json args = c.args;
      args["entry"] = changed;
      call(changing, c.command, args);
      added(entering, {{"published", {100}},
                       {"rider", {{"person", c.late.rider}}},
                       {"horse", {{"horse", *c.late.horse}}}});
      call(*first, "export_show", {{"path", from_one.string()}});
      call(*second, "export_show", {{"path", from_two.string()}});
      const CommandAnswer into_two = second->call("import_show", {{"path", from_one.string()}});
      ASSERT_TRUE(into_two.ok()) << into_two.error;
      EXPECT_EQ(into_two.value->at("merged"), true);
      const CommandAnswer into_one = first->call("import_show", {{"path", from_two.string()}});
      ASSERT_TRUE(into_one.ok()) << into_one.error;
    }
    const show::ShowState state = state_of(one);
    EXPECT_TRUE(state.conflicts.empty())
        << (state.conflicts.empty() ? "" : state.conflicts.front().message);
    using Numbers = std::set<std::optional<std::uint32_t>>;
    const auto [of_pair, pairs_of] = pair_numbers(state);
    ASSERT_EQ(of_pair.size(), 3u);
    EXPECT_EQ(of_pair.at(show::StartNumberPair{1, 71, std::nullopt}), Numbers{1u});
    EXPECT_EQ(of_pair.at(c.changed).size(), 1u);
    EXPECT_EQ(of_pair.at(c.late).size(), 1u);
    Numbers fresh = of_pair.at(c.changed);
    fresh.insert(of_pair.at(c.late).begin(), of_pair.at(c.late).end());
    EXPECT_EQ(fresh, (Numbers{2u, 3u}));
    for (const auto& [number, pairs] : pairs_of) EXPECT_EQ(pairs.size(), 1u) << number.value_or(0);
    const auto numbered = [](const show::ShowState& s) {
      std::map<std::string, std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>>
          out;
      for (const auto& [id, rows] : s.start_lists) {
        for (const show::Start& row : rows) out[id].emplace_back(row.entry, row.start_number);
      }
      return out;
    };
    EXPECT_EQ(numbered(state_of(two)), numbered(state));
  }
}

// Under fixed numbers given, rider 1 on ALPHA starts in class 1 with the 1.
// One office enters the same pair late in the team class, where it takes
// the pair's 1; the other puts BETA on the entry of class 1, a new pair that
// keeps its own 1 on that office's copy. Whichever of the two edits comes
// first, once the offices have taken in each other's archives no number
// stands on two pairs: the two pairs carry two numbers, each one number in
// all its lists, and both offices show the same lists.
TEST_F(LateEntryIds, ALateEntryOfAPairAndItsHorseChangedOnTwoOfficesGiveTwoNumbers) {
  for (const bool late_first : {true, false}) {
    SCOPED_TRACE(late_first ? "the late entry first" : "the horse change first");
    const std::string suffix = late_first ? "-late" : "-horse";
    const std::string entering = "desktop-1-100" + suffix;
    const std::string changing = "desktop-2-200" + suffix;
    std::uint64_t in_class_one = 0;
    {
      std::unique_ptr<Office> office = open_office(entering);
      called(*office, "set_fixed_numbers", {{"fixed", true}});
      in_class_one = added(*office, kFirstRider).at("entry");
      called(*office, "number_show", {{"order", "name"}});
    }
    fs::create_directories(dir_ / changing);
    fs::copy_file(dir_ / entering / "s.show", dir_ / changing / "s.show");
    {
      const std::uint64_t base = 1'773'135'100'000;
      std::unique_ptr<Office> enters = office_at(entering, base + (late_first ? 0 : 1000));
      std::unique_ptr<Office> changes = office_at(changing, base + (late_first ? 1000 : 0));
      added(*enters, {{"published", {200}},
                      {"rider", {{"person", 1}}},
                      {"horse", {{"horse", 71}}},
                      {"new_team", "Team One"}});
      called(*changes, "change_horse", {{"entry", in_class_one}, {"horse", 72}});
      exchange(*enters, entering, *changes, changing);
    }
    const show::ShowState state = state_of(entering);
    EXPECT_TRUE(state.conflicts.empty())
        << (state.conflicts.empty() ? "" : state.conflicts.front().message);
    const auto [of_pair, pairs_of] = pair_numbers(state);
    ASSERT_EQ(of_pair.size(), 2u);
    EXPECT_EQ(of_pair.at(show::StartNumberPair{1, 71, std::nullopt}).size(), 1u);
    EXPECT_EQ(of_pair.at(show::StartNumberPair{1, 72, std::nullopt}).size(), 1u);
    for (const auto& [number, pairs] : pairs_of) {
      EXPECT_TRUE(number.has_value());
      EXPECT_EQ(pairs.size(), 1u) << number.value_or(0);
    }
    EXPECT_EQ(numbered_lists(state_of(changing)), numbered_lists(state));
    expect_travels(entering);
    expect_travels(changing);
  }
}

// Rider 1 on ALPHA and rider 2 on BETA start in class 1, numbered or not,
// and class 1 is one class or already two sections, one rider in each. One
// office enters rider 2 on ALPHA late in class 1 while the other divides the
// class into those two sections, or joins them into one. Whichever of the
// two edits comes first, once the offices have taken in each other's
// archives every entry of class 1 starts in one of its classes, the late
// entry with the next number there where they are numbered, nothing is
// refused, and both offices show the same lists.
TEST_F(LateEntryIds, ALateEntryWhileAnotherOfficeDividesOrJoinsTheClassStartsInASection) {
  struct Case {
    bool joining;
    bool numbered;
    bool late_first;
  };
  std::vector<Case> cases;
  for (const bool joining : {false, true}) {
    for (const bool numbered : {false, true}) {
      for (const bool late_first : {true, false}) cases.push_back({joining, numbered, late_first});
    }
  }
  // Rider 1 in the first section, rider 2 in the second; or all in one.
  const auto apply_sections = [](Office& office, std::uint64_t parts) {
    const json plan = called(office, "sections", {{"published", 100}});
    json division = json::array();
    for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
      division.push_back({parts == 1 || rider == 0 ? 0 : 1});
    }
    called(office, "apply_sections",
           {{"published", 100}, {"parts", parts}, {"sections", division}});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.joining ? "joined, " : "divided, ") +
                 (c.numbered ? "numbered, " : "") +
                 (c.late_first ? "the late entry first" : "the sections first"));
    const std::string suffix = std::string(c.joining ? "-j" : "-d") + (c.numbered ? "-n" : "") +
                               (c.late_first ? "-late" : "-sections");
    const std::string entering = "desktop-1-100" + suffix;
    const std::string dividing = "desktop-2-200" + suffix;
    {
      std::unique_ptr<Office> office = open_office(entering);
      added(*office, kFirstRider);
      added(*office,
            {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}});
      if (c.numbered) called(*office, "number", {{"class", "k1"}});
      if (c.joining) apply_sections(*office, 2);
    }
    fs::create_directories(dir_ / dividing);
    fs::copy_file(dir_ / entering / "s.show", dir_ / dividing / "s.show");
    std::uint64_t late = 0;
    {
      const std::uint64_t base = 1'773'135'100'000;
      std::unique_ptr<Office> enters = office_at(entering, base + (c.late_first ? 0 : 1000));
      std::unique_ptr<Office> divides = office_at(dividing, base + (c.late_first ? 1000 : 0));
      late = added(*enters,
                   {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 71}}}})
                 .at("entry");
      apply_sections(*divides, c.joining ? 1 : 2);
      exchange(*enters, entering, *divides, dividing);
    }
    const show::ShowState state = state_of(entering);
    EXPECT_TRUE(state.conflicts.empty())
        << (state.conflicts.empty() ? "" : state.conflicts.front().message);
    // The late entry starts where it would have on an office that saw the
    // sections: nothing for the secretary to settle.
    EXPECT_TRUE(state.conflict_records.empty())
        << (state.conflict_records.empty() ? "" : state.conflict_records.front().message);
    const std::vector<std::string> classes =
        c.joining ? std::vector<std::string>{"100"} : std::vector<std::string>{"100a", "100b"};
    std::vector<std::string> held;
    for (const auto& [id, cls] : state.classes) {
      if (cls.published == 100) held.push_back(id);
    }
    EXPECT_EQ(held, classes);
    std::map<std::uint64_t, std::vector<std::string>> starts_in;
    for (const std::string& section : classes) {
      ASSERT_TRUE(state.start_lists.contains(section)) << section;
      std::set<std::uint32_t> numbers;
      for (const show::Start& row : state.start_lists.at(section)) {
        starts_in[row.entry].push_back(section);
        EXPECT_EQ(row.start_number.has_value(), c.numbered) << row.entry;
        if (row.start_number) EXPECT_TRUE(numbers.insert(*row.start_number).second) << section;
      }
    }
    ASSERT_EQ(state.entries.size(), 3u);
    for (const auto& [id, entry] : state.entries) EXPECT_EQ(starts_in[id].size(), 1u) << id;
    if (starts_in[late].size() != 1) continue;
    if (c.numbered) {
      const auto& in = state.start_lists.at(starts_in[late].front());
      const auto row = std::ranges::find(in, late, &show::Start::entry);
      ASSERT_NE(row, in.end());
      EXPECT_EQ(row->start_number, 3u);
    }
    EXPECT_EQ(numbered_lists(state_of(dividing)), numbered_lists(state));
    expect_travels(entering);
    expect_travels(dividing);
  }
}

// Under fixed numbers given, rider 1 on ALPHA starts in class 1 with the 1
// and rider 2 on BETA with the 2. BETA put on the entry of rider 1 makes a
// pair that no list numbers: the entry keeps its 1, which no other pair
// holds, rather than taking the next free 3.
TEST_F(LateEntryIds, AChangedPairKeepsItsNumberWhileNoOtherPairHoldsIt) {
  std::unique_ptr<Office> office = open_office("desktop-1-100");
  called(*office, "set_fixed_numbers", {{"fixed", true}});
  const std::uint64_t first = added(*office, kFirstRider).at("entry");
  const std::uint64_t second =
      added(*office, {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}})
          .at("entry");
  called(*office, "number_show", {{"order", "name"}});
  const auto lists = [&] {
    decltype(numbered_lists(show::ShowState{})) out;
    with_open_show(*office, "s", [&](show::ShowStore& store) { out = numbered_lists(store.state); });
    return out;
  };
  using Rows = std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>>;
  ASSERT_EQ(lists().at("k1"), (Rows{{first, 1u}, {second, 2u}}));
  called(*office, "change_horse", {{"entry", first}, {"horse", 72}});
  EXPECT_EQ(lists().at("k1"), (Rows{{first, 1u}, {second, 2u}}));
}

// Rider 1 on ALPHA and rider 2 on BETA start in class 1 with the 1 and the
// 2. One office enters rider 1 on BETA late, with the 3, and divides the
// class into two sections: rider 1 on ALPHA in the first, the others in
// the second. The other, its clock 1 s ahead, enters rider 2 on ALPHA late,
// with the 3 too. Once merged, that late entry starts in the second section
// with its next free 4, and the state tells that it was given the 4 in
// place of the 3 it came with.
TEST_F(LateEntryIds, ALateEntryStartedInASectionUnderAnotherNumberIsTold) {
  const std::string entering = "desktop-1-100";
  const std::string dividing = "desktop-2-200";
  {
    std::unique_ptr<Office> office = open_office(entering);
    added(*office, kFirstRider);
    added(*office, {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}});
    called(*office, "number", {{"class", "k1"}});
  }
  fs::create_directories(dir_ / dividing);
  fs::copy_file(dir_ / entering / "s.show", dir_ / dividing / "s.show");
  std::uint64_t late = 0;
  {
    const std::uint64_t base = 1'773'135'100'000;
    std::unique_ptr<Office> enters = office_at(entering, base + 1000);
    std::unique_ptr<Office> divides = office_at(dividing, base);
    late = added(*enters,
                 {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 71}}}})
               .at("entry");
    added(*divides, {{"published", {100}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 72}}}});
    const json plan = called(*divides, "sections", {{"published", 100}});
    json division = json::array();
    for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
      division.push_back(json::array());
      for (std::size_t h = 0; h < plan.at("riders")[rider].at("horses").size(); ++h) {
        division.back().push_back(rider == 0 && h == 0 ? 0 : 1);
      }
    }
    called(*divides, "apply_sections", {{"published", 100}, {"parts", 2}, {"sections", division}});
    exchange(*enters, entering, *divides, dividing);
  }
  const show::ShowState state = state_of(entering);
  std::vector<std::string> told;
  for (const show::Renumbered& given : state.renumbered) {
    if (given.entry != late) continue;
    told.push_back(given.class_id + " " + std::to_string(given.from) + ">" +
                   std::to_string(given.to));
  }
  EXPECT_EQ(told, std::vector<std::string>{"100b 3>4"});
  const auto lists = numbered_lists(state);
  ASSERT_TRUE(lists.contains("100b"));
  EXPECT_EQ(lists.at("100b").back(), (std::pair<std::uint64_t, std::optional<std::uint32_t>>{late, 4u}));
  EXPECT_EQ(numbered_lists(state_of(dividing)), numbered_lists(state));
}

// Under fixed numbers given, a federation delivery that comes with an
// archive of another office and puts rider 2 on BETA on the eventing entry
// of rider 1 on ALPHA gives it the 2 that pair carries, in every phase; the
// entry of class 1 keeps the 1 of rider 1 on ALPHA.
TEST_F(LateEntryIds, ADeliveryMergedFromAnArchiveGivesThePairsNumber) {
  const std::string one = "desktop-1-100";
  std::unique_ptr<Office> first = open_office(one);
  const auto call = [&first](const char* command, json args) {
    args["show"] = "s";
    const CommandAnswer answer = first->call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
  };
  call("set_fixed_numbers", {{"fixed", true}});
  call("set_up_class", {{"published", 300}});
  const json entries =
      added(*first,
            {{"published", {100, 300}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}})
          .at("entries");
  added(*first, {{"published", {100}}, {"rider", {{"person", 2}}}, {"horse", {{"horse", 72}}}});
  call("number_show", {{"order", "name"}});
  const std::uint64_t in_class_one = entries.at(0);
  const std::uint64_t eventing = entries.at(1);

  std::vector<show::Operation> log;
  show::Entry delivered;
  with_open_show(*first, "s", [&](show::ShowStore& store) {
    log = show::store_all_operations(store);
    delivered = store.state.entries.at(eventing);
  });
  delivered.rider = 2;
  delivered.horse = 72;
  log.push_back(op("federation-desk", 1'773'135'000'500, 0, show::EntryDelivered{delivered}));
  const fs::path archive = dir_ / "delivered.zip";
  write_file(archive, show::write_show_archive(log, false, "0.1.0", "2026-03-10T00:00:00Z"));
  const CommandAnswer imported = first->call("import_show", {{"path", archive.string()}});
  ASSERT_TRUE(imported.ok()) << imported.error;
  EXPECT_EQ(imported.value->at("merged"), true);

  std::map<std::uint64_t, std::set<std::optional<std::uint32_t>>> numbers;
  with_open_show(*first, "s", [&](show::ShowStore& store) {
    EXPECT_TRUE(store.state.conflicts.empty());
    for (const auto& [id, rows] : store.state.start_lists) {
      for (const show::Start& row : rows) numbers[row.entry].insert(row.start_number);
    }
  });
  using Numbers = std::set<std::optional<std::uint32_t>>;
  EXPECT_EQ(numbers.at(eventing), Numbers{2u});
  EXPECT_EQ(numbers.at(in_class_one), Numbers{1u});
  first.reset();
  // Opened again, the show replays to the same numbers.
  std::map<std::uint64_t, std::set<std::optional<std::uint32_t>>> replayed;
  for (const auto& [id, rows] : state_of(one).start_lists) {
    for (const show::Start& row : rows) replayed[row.entry].insert(row.start_number);
  }
  EXPECT_EQ(replayed, numbers);
}

TEST_F(LateEntryIds, AnIdGivenTwiceIsAConflictAndTheEntryLeftOutIsPutBackUnderItsOwnId) {
  // Two device ids with the same part of the number.
  const std::string one = "office-0";
  std::string two;
  for (int k = 1; two.empty(); ++k) {
    const std::string candidate = "office-" + std::to_string(k);
    if (edits::late_entry_first_id(0, candidate) == edits::late_entry_first_id(0, one)) {
      two = candidate;
    }
  }
  std::uint64_t id = 0;
  {
    std::unique_ptr<Office> first = open_office(one);
    std::unique_ptr<Office> second = open_office(two);
    id = added(*first, kFirstRider).at("entry");
    ASSERT_EQ(added(*second, kSecondRider).at("entry").get<std::uint64_t>(), id);
  }
  // Each office gets the other's operations; both replays agree.
  merge_into(one, two);
  merge_into(two, one);
  for (const std::string& device : {one, two}) {
    const show::ShowState state = state_of(device);
    ASSERT_EQ(state.conflict_records.size(), 1u) << device;
    EXPECT_EQ(state.conflict_records.front().kind, show::ConflictKind::EntryTwice);
    EXPECT_EQ(state.conflict_records.front().id, state_of(one).conflict_records.front().id);
  }
  const std::uint64_t kept_horse = state_of(one).entries.at(id).horse.value();
  const std::string kept = kept_horse == 71 ? "ALPHA" : "BETA";
  const std::string left_out = kept_horse == 71 ? "BETA" : "ALPHA";

  // The user is told, with both pairs, and may put the left-out one back.
  json conflict;
  {
    OfficeOptions options;
    options.now = [] { return std::uint64_t{1'773'135'000'001}; };
    options.author = one;
    std::unique_ptr<Office> office =
        Office::open(dir_ / one, one, std::make_unique<MemoryTokenStore>(), std::move(options));
    const CommandAnswer listed = office->call("conflicts", {{"show", "s"}});
    ASSERT_TRUE(listed.ok()) << listed.error;
    ASSERT_EQ(listed.value->at("conflicts").size(), 1u) << listed.value->dump();
    conflict = listed.value->at("conflicts").at(0);
    EXPECT_EQ(conflict.at("kind"), "entry_twice");
    EXPECT_TRUE(conflict.at("restorable").get<bool>());
    ASSERT_EQ(conflict.at("items").size(), 1u);
    EXPECT_NE(conflict.at("items")[0].at("kept").get<std::string>().find(kept), std::string::npos);
    EXPECT_NE(conflict.at("items")[0].at("replaced").get<std::string>().find(left_out),
              std::string::npos);
    EXPECT_TRUE(conflict.at("kept").is_null());
    ASSERT_TRUE(conflict.at("replaced").is_object());

    const CommandAnswer restored =
        office->call("restore_conflict", {{"show", "s"}, {"id", conflict.at("id")}});
    ASSERT_TRUE(restored.ok()) << restored.error;
    const CommandAnswer again = office->call("conflicts", {{"show", "s"}});
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_FALSE(again.value->at("conflicts").at(0).at("restorable").get<bool>());
    EXPECT_TRUE(again.value->at("conflicts").at(0).at("seen").get<bool>());
    EXPECT_FALSE(office->call("restore_conflict", {{"show", "s"}, {"id", conflict.at("id")}}).ok());
  }

  // Both entries in the show, each in its own class's start list, the team
  // founded with its name, and no row under the old id in the other class.
  const show::ShowState state = state_of(one);
  std::map<std::uint64_t, std::uint64_t> by_horse;  // horse → entry
  for (const auto& [entry_id, entry] : state.entries) by_horse[entry.horse.value()] = entry_id;
  ASSERT_TRUE(by_horse.contains(71));
  ASSERT_TRUE(by_horse.contains(72));
  EXPECT_NE(by_horse.at(71), by_horse.at(72));
  const auto rows = [&state](const std::string& class_id) {
    std::vector<std::uint64_t> entries;
    for (const show::Start& start : state.start_lists.at(class_id)) entries.push_back(start.entry);
    return entries;
  };
  EXPECT_EQ(rows("k1"), std::vector<std::uint64_t>{by_horse.at(71)});
  EXPECT_EQ(rows("t1"), std::vector<std::uint64_t>{by_horse.at(72)});
  const show::Entry& team_rider = state.entries.at(by_horse.at(72));
  ASSERT_TRUE(team_rider.team);
  ASSERT_TRUE(state.teams.contains(*team_rider.team));
  EXPECT_EQ(state.teams.at(*team_rider.team).name, "Team Two");
  EXPECT_EQ(state.teams.at(*team_rider.team).published, 200u);
  // The new id keeps the office's part of the number.
  const std::uint64_t restored = kept_horse == 71 ? by_horse.at(72) : by_horse.at(71);
  EXPECT_EQ(restored % edits::kLateEntryIdStep, id % edits::kLateEntryIdStep);
  expect_travels(one);
  expect_travels(two);
}

// Under fixed numbers given, two offices give one late id to two new pairs,
// each under the next number on its own copy. The entry left out and put
// back under an id of its own takes a number of its own: the two pairs never
// share one.
TEST_F(LateEntryIds, AnEntryPutBackUnderFixedNumbersTakesANumberOfItsOwn) {
  const std::string one = "office-0";
  std::string two;
  for (int k = 1; two.empty(); ++k) {
    const std::string candidate = "office-" + std::to_string(k);
    if (edits::late_entry_first_id(0, candidate) == edits::late_entry_first_id(0, one)) {
      two = candidate;
    }
  }
  {
    std::unique_ptr<Office> first = open_office(one);
    for (const auto& [command, args] :
         {std::pair<const char*, json>{"set_fixed_numbers", {{"fixed", true}}},
          {"number_show", {{"order", "name"}}}}) {
      json call = args;
      call["show"] = "s";
      const CommandAnswer answer = first->call(command, call);
      ASSERT_TRUE(answer.ok()) << command << ": " << answer.error;
    }
  }
  fs::create_directories(dir_ / two);
  fs::copy_file(dir_ / one / "s.show", dir_ / two / "s.show");
  {
    std::unique_ptr<Office> first = office_on(one);
    std::unique_ptr<Office> second = office_on(two);
    const std::uint64_t id = added(*first, kFirstRider).at("entry");
    ASSERT_EQ(added(*second, kSecondRider).at("entry").get<std::uint64_t>(), id);
  }
  merge_into(one, two);
  {
    std::unique_ptr<Office> first = office_on(one);
    const CommandAnswer listed = first->call("conflicts", {{"show", "s"}});
    ASSERT_TRUE(listed.ok()) << listed.error;
    ASSERT_EQ(listed.value->at("conflicts").size(), 1u) << listed.value->dump();
    const json& conflict = listed.value->at("conflicts").at(0);
    ASSERT_EQ(conflict.at("kind"), "entry_twice");
    const CommandAnswer restored =
        first->call("restore_conflict", {{"show", "s"}, {"id", conflict.at("id")}});
    ASSERT_TRUE(restored.ok()) << restored.error;
  }
  const show::ShowState state = state_of(one);
  ASSERT_EQ(state.entries.size(), 2u);
  std::map<show::StartNumberPair, std::set<std::optional<std::uint32_t>>> of_pair;
  for (const auto& [id, rows] : state.start_lists) {
    for (const show::Start& row : rows) {
      of_pair[show::start_number_pair(state.entries.at(row.entry))].insert(row.start_number);
    }
  }
  using Numbers = std::set<std::optional<std::uint32_t>>;
  ASSERT_EQ(of_pair.size(), 2u);
  Numbers both;
  for (const auto& [pair, numbers] : of_pair) {
    EXPECT_EQ(numbers.size(), 1u) << pair.rider;
    both.insert(numbers.begin(), numbers.end());
  }
  EXPECT_EQ(both, (Numbers{1u, 2u}));
}

}  // namespace
}  // namespace corvano::office::testing::late_ids
