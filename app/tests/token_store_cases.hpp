#pragma once
// The behaviour every token store shares, run against the in-memory store
// and against the real credential store.

#include <corvano/office/token_store.hpp>

#include <gtest/gtest.h>

namespace corvano::app::testing {

inline void expect_token_store_behaviour(office::TokenStore& store, const std::string& prefix) {
  const std::string first = prefix + "corvano token https://one.example";
  const std::string second = prefix + "corvano token https://two.example";

  EXPECT_EQ(store.get(first), std::nullopt) << "never stored";
  EXPECT_NO_THROW(store.set(first, std::nullopt)) << "deleting what is not there";

  store.set(first, "token-1 \xc3\xa9");
  store.set(second, "token-2");
  EXPECT_EQ(store.get(first), "token-1 \xc3\xa9");
  EXPECT_EQ(store.get(second), "token-2");

  store.set(first, "token-1b");
  EXPECT_EQ(store.get(first), "token-1b") << "replaced";

  store.set(first, std::nullopt);
  EXPECT_EQ(store.get(first), std::nullopt);
  EXPECT_EQ(store.get(second), "token-2") << "the other server's token stays";
  store.set(second, std::nullopt);
}

}  // namespace corvano::app::testing
