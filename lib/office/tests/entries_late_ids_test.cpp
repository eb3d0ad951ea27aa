// Two offices of one show add late entries in the same millisecond, each on
// its own copy of the log; the logs merged (as the synchronisation merges
// them) keep both entries and the teams they founded, without a refusal.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/show/store.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::late_ids {
namespace {

// The event with a plain class (published 100, class "k1") and a team class
// (published 200, class "t1"); riders 1 and 2, horses 71 "ALPHA" and 72
// "BETA".
std::vector<show::Operation> late_show() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  import.event.from = "2026-03-10";
  for (const std::uint64_t id : {100, 200}) {
    show::PublishedClass& published = import.published_classes.emplace_back();
    published.id = id;
    published.number = std::to_string(id / 100);
    published.discipline = "CS";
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

  TempDir dir_;
};

TEST_F(LateEntryIds, TwoOfficesInOneMillisecondKeepBothEntriesWhenMerged) {
  std::unique_ptr<Office> first = open_office("desktop-1-100");
  std::unique_ptr<Office> second = open_office("desktop-2-200");
  const json riders[] = {
      {{"published", {100}}, {"rider", {{"person", 1}}}, {"horse", {{"horse", 71}}}},
      {{"published", {200}},
       {"rider", {{"person", 2}}},
       {"horse", {{"horse", 72}}},
       {"new_team", "Team Two"}},
  };
  const std::uint64_t a = added(*first, riders[0]).at("entry");
  const std::uint64_t b = added(*second, riders[1]).at("entry");
  EXPECT_NE(a, b);
  // Both ids still tell the millisecond of the edit.
  EXPECT_EQ(a / edits::kLateEntryIdStep, 1'773'135'000'000u);
  EXPECT_EQ(b / edits::kLateEntryIdStep, 1'773'135'000'000u);
  first.reset();
  second.reset();

  // The second office's operations stored in the first one's file.
  std::vector<show::Operation> theirs;
  {
    show::ShowStore store = show::store_open(dir_ / "desktop-2-200" / "s.show");
    theirs = show::store_load_operations(store.database);
  }
  show::ShowStore merged = show::store_open(dir_ / "desktop-1-100" / "s.show");
  show::store_record_synced(merged, theirs);
  const show::ShowState& state = merged.state;
  EXPECT_TRUE(state.conflicts.empty())
      << (state.conflicts.empty() ? "" : state.conflicts.front().message);
  ASSERT_TRUE(state.entries.contains(a));
  ASSERT_TRUE(state.entries.contains(b));
  EXPECT_EQ(state.entries.at(a).horse, 71u);
  EXPECT_EQ(state.entries.at(b).horse, 72u);
  EXPECT_EQ(state.entries.at(b).team, std::to_string(b));
  ASSERT_TRUE(state.teams.contains(std::to_string(b)));
  EXPECT_EQ(state.teams.at(std::to_string(b)).name, "Team Two");
}

}  // namespace
}  // namespace corvano::office::testing::late_ids
