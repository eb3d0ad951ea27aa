/*
 * Checks that class_roles gives the show's roles flagged for a class, in the order the state holds
 * them, and then adds a built-in style judge with id 0.
 */
#include "corvano/show/roles.hpp"

#include <gtest/gtest.h>

namespace corvano::show {
namespace {

RoleDef role(std::uint32_t id, std::string code, bool in_class) {
  return RoleDef{id, std::move(code), in_class, "de", "fr", "it"};
}

std::vector<std::string> codes(const std::vector<RoleDef>& roles) {
  std::vector<std::string> out;
  for (const auto& r : roles) out.push_back(r.code);
  return out;
}

TEST(ClassRoles, ShowRolesInClassInHeldOrderThenTheStyleJudge) {
  ShowState state;
  EXPECT_EQ(codes(class_roles(state)), (std::vector<std::string>{"co-style"}));
  state.roles = {role(5, "DRI", true), role(2, "TD", false), role(9, "co-style", true),
                 role(1, "PAR", true)};
  const auto roles = class_roles(state);
  // TD drops out for its false flag, and the ids 5, 9, 1 show that nothing is sorted. A show role
  // already coded co-style does not replace the added one.
  EXPECT_EQ(codes(roles), (std::vector<std::string>{"DRI", "co-style", "PAR", "co-style"}));
  EXPECT_EQ(roles.front().id, 5u);
  EXPECT_EQ(roles.front().name_it, "it");
  EXPECT_EQ(roles.back().id, 0u);
  EXPECT_EQ(roles.back().name_de, "Stilrichter");
  EXPECT_EQ(roles.back().name_fr, "Juge de style");
  EXPECT_EQ(roles.back().name_it, "Giudice di stile");
  EXPECT_TRUE(roles.back().in_class);
}

}  // namespace
}  // namespace corvano::show
