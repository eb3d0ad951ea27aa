// A team's members with their entries: member order kept, members without an
// entry or whose entry names no team left out, no team giving none.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"

namespace corvano::show::testing::team_members {
namespace {

TEST(TeamMemberEntries, MembersWithTheirEntriesInMemberOrder) {
  std::map<std::uint64_t, Entry> entries;
  for (std::uint64_t id : {1, 2, 3}) {
    entries[id].id = id;
    if (id != 2) entries[id].team = "A";
  }
  const RankingTeam team{"A", {"3", "2", "9", "1", "x"}};
  std::vector<std::string> found;
  for (const TeamMemberEntry& member : team_member_entries(&team, entries)) {
    EXPECT_EQ(std::to_string(member.entry->id), member.member);
    found.push_back(member.member);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"3", "1"}));
  EXPECT_TRUE(team_member_entries(nullptr, entries).empty());
}

}  // namespace
}  // namespace corvano::show::testing::team_members
