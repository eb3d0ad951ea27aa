/*
 * Checks that a Box copies its content deeply, compares by content and stays usable after a move.
 */
#include "corvano/base/box.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvano::base {
namespace {

TEST(Box, CopiesAreDeepAndMovedFromBoxesHoldADefaultValue) {
  Box<std::vector<std::string>> a(std::vector<std::string>{"x"});
  Box<std::vector<std::string>> b = a;
  // Had the copy shared its vector with a, this would change both sizes.
  b->push_back("y");
  EXPECT_EQ(a->size(), 1u);
  EXPECT_EQ(b->size(), 2u);
  EXPECT_FALSE(a == b);
  b = a;
  EXPECT_TRUE(a == b);

  Box<std::vector<std::string>> c = std::move(b);
  EXPECT_EQ(c->size(), 1u);
  EXPECT_TRUE(b->empty());  // NOLINT(bugprone-use-after-move): never empty, by design
  // Binding without a dereference also tests the conversion to a const reference.
  const std::vector<std::string>& seen = c;
  EXPECT_EQ(seen.front(), "x");
}

}  // namespace
}  // namespace corvano::base
