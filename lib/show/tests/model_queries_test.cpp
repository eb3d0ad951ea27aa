/*
 * Checks small queries over the show's model: telling local role codes from federation ones,
 * building the role list of a class, finding an entry's horses for a phase, and filtering ids,
 * texts and starts. The filters go through collect so that whole lists can be compared. They keep
 * the order of the input list, and the sets passed beside it decide only what stays.
 */
#include "corvano/show/model_queries.hpp"

#include <gtest/gtest.h>

#include <map>

#include "corvano/show/model_judging.hpp"

namespace corvano::show {
namespace {

using Json = nlohmann::json;

// The prefix is co- with its hyphen, matched by exact case. The prefix alone is enough, while co
// is one byte too short.
TEST(LocalCode, PrefixComparedByBytes) {
  EXPECT_TRUE(is_local_code("co-style"));
  EXPECT_TRUE(is_local_code("co-"));
  EXPECT_FALSE(is_local_code("co"));
  EXPECT_FALSE(is_local_code(""));
  EXPECT_FALSE(is_local_code("CO-style"));
}

// Everything that does not begin with co- counts as a federation role, including the empty role.
TEST(IsFederationId, OppositeOfLocalCodeOnTheRole) {
  const std::pair<std::string_view, bool> cases[] = {
      {"co", true}, {"", true}, {"CO-x", true}, {"ri", true}, {"co-", false}, {"co-style", false},
  };
  for (auto [role, federation] : cases) {
    Assignment assignment;
    assignment.role = role;
    EXPECT_EQ(is_federation_id(assignment), federation) << role;
  }
}

TEST(BuiltinRoles, OneStyleJudgeGivenPerClass) {
  const auto roles = builtin_roles();
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_EQ(roles[0].id, 0u);
  EXPECT_EQ(roles[0].code, "co-style");
  EXPECT_TRUE(roles[0].in_class);
  EXPECT_EQ(roles[0].name_de, "Stilrichter");
  EXPECT_EQ(roles[0].name_fr, "Juge de style");
  EXPECT_EQ(roles[0].name_it, "Giudice di stile");
}

// Federation roles keep their order and lose those not given per class, here B. The built-in role
// comes last and is there even when the federation list is empty.
TEST(ClassRoles, FederationRolesInClassThenBuiltin) {
  auto codes = [](const std::vector<RoleDef>& roles) {
    std::vector<std::string> out;
    for (const auto& role : roles) out.push_back(role.code);
    return out;
  };
  EXPECT_EQ(codes(class_roles({})), std::vector<std::string>{"co-style"});
  const std::vector<RoleDef> federation = {
      {1, "A", true, "", "", ""}, {2, "B", false, "", "", ""}, {3, "C", true, "", "", ""}};
  EXPECT_EQ(codes(class_roles(federation)), (std::vector<std::string>{"A", "C", "co-style"}));
}

TEST(HorsesOnEntryForPhase, TakesHorsesWhosePhasesNameTheKind) {
  Entry entry;
  EXPECT_TRUE(horses_on_entry_for_phase(entry, PhaseKind::Dressage).empty());
  // A horse matches only if its einsaetze is an array holding the exact text for the phase. B
  // fails on the capital letter, C because its value is a plain string, D for lack of the key and
  // 3 because it is no object. In E the number 1 is passed over and the text after it still
  // counts.
  entry.horses_on_entry = {
      Json{{"name", "A"}, {"einsaetze", {"dressur", "gelaende"}}},
      Json{{"name", "B"}, {"einsaetze", {"Dressur"}}},
      Json{{"name", "C"}, {"einsaetze", "dressur"}},
      Json{{"name", "D"}},
      Json(3),
      Json{{"name", "E"}, {"einsaetze", {1, "dressur"}}},
  };
  // The result holds pointers into the entry's own list, so they are good only while that list is
  // neither changed nor destroyed.
  auto names = [&](PhaseKind kind) {
    std::vector<std::string> out;
    for (const Json* horse : horses_on_entry_for_phase(entry, kind)) {
      EXPECT_GE(horse, entry.horses_on_entry.data());  // points into the entry
      out.push_back(horse->at("name"));
    }
    return out;
  };
  EXPECT_EQ(names(PhaseKind::Dressage), (std::vector<std::string>{"A", "E"}));
  EXPECT_EQ(names(PhaseKind::Marathon), std::vector<std::string>{"A"});
  EXPECT_TRUE(names(PhaseKind::Cones).empty());
}

// With a = {7} and b = {5, 7}, 5 is dropped because b has it and a does not, 7 stays because a has
// it, and 9 stays because b never had it. Putting 9 into c removes it too.
TEST(IdsKeptInPlace, KeepsWhatTheOtherSideHoldsOrThisSideAdded) {
  const std::vector<std::uint64_t> list = {5, 7, 9};
  const std::set<std::uint64_t> a = {7}, b = {5, 7}, none;
  EXPECT_EQ(collect(ids_kept_in_place(list, a, b, none)), (std::vector<std::uint64_t>{7, 9}));
  const std::set<std::uint64_t> c = {9};
  EXPECT_EQ(collect(ids_kept_in_place(list, a, b, c)), std::vector<std::uint64_t>{7});
  EXPECT_EQ(collect(ids_kept_in_place(list, none, none, none)), list);
  // Repeated ids are not merged.
  const std::vector<std::uint64_t> twice = {9, 9};
  EXPECT_EQ(collect(ids_kept_in_place(twice, a, b, none)), twice);
}

TEST(TextsKeptInPlace, CMayBeAMap) {
  const std::vector<std::string> list = {"T1", "T2", "T3"};
  const std::set<std::string> a = {"T2"}, b = {"T1", "T2"};
  // Only the map's keys matter: T3 is dropped although its value is 0.
  const std::map<std::string, int> c = {{"T3", 0}};
  EXPECT_EQ(collect(texts_kept_in_place(list, a, b, c)), std::vector<std::string>{"T2"});
  EXPECT_EQ(collect(texts_kept_in_place(list, a, b, std::set<std::string>{})),
            (std::vector<std::string>{"T2", "T3"}));
}

// A text must be in both sets; one set alone keeps nothing.
TEST(TextsInBoth, InListOrder) {
  const std::vector<std::string> list = {"T2", "T1"};
  const std::set<std::string> t1 = {"T1"}, none;
  EXPECT_TRUE(collect(texts_in_both(list, t1, none)).empty());
  EXPECT_TRUE(collect(texts_in_both(list, none, t1)).empty());
  EXPECT_EQ(collect(texts_in_both(list, t1, t1)), std::vector<std::string>{"T1"});
}

TEST(StartsWithoutRemovedEntries, DropsRowsOfRemovedEntries) {
  // The members of a row are entry, order, start number and team order.
  const std::optional<std::vector<Start>> starts =
      std::vector<Start>{{1, 1, 10, std::nullopt}, {2, 2, 11, 1}, {3, 3, std::nullopt, 2}};
  auto entries = [](const std::vector<Start>& rows) {
    std::vector<std::uint64_t> out;
    for (const Start& row : rows) out.push_back(row.entry);
    return out;
  };
  EXPECT_EQ(entries(collect(starts_without_removed_entries(starts, {}))),
            (std::vector<std::uint64_t>{1, 2, 3}));
  const std::set<std::uint64_t> removed = {1};
  const auto kept = collect(starts_without_removed_entries(starts, removed));
  ASSERT_EQ(entries(kept), (std::vector<std::uint64_t>{2, 3}));
  EXPECT_EQ(kept[0].start_number, 11u);
  EXPECT_EQ(kept[0].team_order, 1u);
  // Rows that stay are not renumbered: entry 3 keeps order 3 after entry 1 is gone. A missing list
  // of starts gives an empty result.
  EXPECT_EQ(kept[1].order, 3u);
  EXPECT_FALSE(kept[1].start_number);
  EXPECT_TRUE(collect(starts_without_removed_entries(std::nullopt, removed)).empty());
}

// A line without cells has none missing, so it is complete.
TEST(LineIsComplete, FalseWithAMissingCell) {
  EXPECT_TRUE(line_is_complete(std::vector<std::optional<int>>{}));
  EXPECT_TRUE(line_is_complete(std::vector<std::optional<int>>{1, 2}));
  EXPECT_FALSE(line_is_complete(std::vector<std::optional<int>>{1, std::nullopt, 2}));
}

}  // namespace
}  // namespace corvano::show
