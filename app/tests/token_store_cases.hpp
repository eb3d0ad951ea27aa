#pragma once
// The behaviour every token store shares, run against the in-memory store
// and against the real credential store.

#include <corvano/office/token_store.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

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

// The entries of one kind listed at once: only the names that start with
// the prefix, with their secrets, and nothing once they are deleted.
inline void expect_entries_listed_by_prefix(office::TokenStore& store) {
  using Entries = std::map<std::string, std::string>;
  EXPECT_EQ(store.entries_starting_with("access_key:"), Entries{}) << "none stored";
  store.set("access_key:7", "key-7");
  store.set("access_key:70", "key-70 \xc3\xa9");
  store.set("access_key", "no colon");
  store.set("corvano token https://one.example", "token-1");
  EXPECT_EQ(store.entries_starting_with("access_key:"),
            (Entries{{"access_key:7", "key-7"}, {"access_key:70", "key-70 \xc3\xa9"}}));
  EXPECT_EQ(store.entries_starting_with("access_key:70"),
            (Entries{{"access_key:70", "key-70 \xc3\xa9"}}));
  EXPECT_EQ(store.entries_starting_with("access_key:9"), Entries{});

  store.set("access_key:7", "key-7b");
  store.set("access_key:70", std::nullopt);
  EXPECT_EQ(store.entries_starting_with("access_key:"), (Entries{{"access_key:7", "key-7b"}}));
  for (const char* name : {"access_key:7", "access_key", "corvano token https://one.example"})
    store.set(name, std::nullopt);
  EXPECT_EQ(store.entries_starting_with("access_key:"), Entries{});
}

}  // namespace corvano::app::testing
