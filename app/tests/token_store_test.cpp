/*
 * Runs the shared token store cases on the in-memory store and checks which names and secrets the
 * keychain store refuses.
 */
#include "keychain_token_store.hpp"
#include "token_store_cases.hpp"

#include <corvano/base/failure.hpp>

#include <gtest/gtest.h>

namespace corvano::app {
namespace {

TEST(TokenStore, MemoryStoreBehavesAsTheCredentialStore) {
  office::MemoryTokenStore store;
  testing::expect_token_store_behaviour(store, "");
  // Uses the same store again, which works because the cases before delete what they stored.
  testing::expect_entries_listed_by_prefix(store);
}

// Refusals come before the credential store is asked, so they hold without
// one; none of them quotes the secret.
TEST(TokenStore, KeychainRefusesWhatTheStoreCannotHoldWithoutQuotingTheSecret) {
  KeychainTokenStore store("ch.corvano.office");
  struct Case {
    std::string name;
    std::optional<std::string> value;
  };
  // An empty name, a name that is not UTF-8, a secret that is not UTF-8, and a secret with a zero
  // byte. The length 8 counts six letters, the zero and the x.
  const Case cases[] = {
      {"", std::string("s3cret")},
      {"bad \xff name", std::string("s3cret")},
      {"access_key:1", std::string("s3cret\xff")},
      {"access_key:1", std::string("s3cret\0x", 8)},
  };
  for (const auto& each : cases) {
    try {
      store.set(each.name, each.value);
      ADD_FAILURE() << "no failure for " << each.name;
    } catch (const base::Failure& failure) {
      std::string text = failure.message();
      EXPECT_TRUE(text.starts_with("keychain: ")) << text;
      EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    }
  }
  EXPECT_THROW(store.get(""), base::Failure);
}

}  // namespace
}  // namespace corvano::app
