// Runs inside a D-Bus session of its own with gnome-keyring (with_keyring.sh).

#include "keychain_token_store.hpp"
#include "token_store_cases.hpp"

#include <corvano/base/failure.hpp>

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <string>

namespace corvano::app {
namespace {

// The tests share this service name, so each deletes the entries it stored; a leftover would show
// up in another test's listing.
const char* kService = "ch.corvano.office.test";

TEST(KeychainTokenStore, BehavesAsATokenStoreOnTheRealCredentialStore) {
  // An assertion, so that without a session bus the test ends before the store is used.
  ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run through with_keyring.sh";
  KeychainTokenStore store(kService);
  testing::expect_token_store_behaviour(store, "");
}

TEST(KeychainTokenStore, EntryIsLabelledWithTheNameAndTheApplicationIdentifier) {
  KeychainTokenStore store(kService);
  const std::string name = "access_key:4711";
  store.set(name, "key-4711");

  GError* error = nullptr;
  // Made without free functions, the table only borrows its keys and values. The name must
  // therefore outlive it, and the casts merely satisfy the untyped pointer parameters.
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(kService));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(name.c_str()));
  // SECRET_SEARCH_ALL asks for every match. Without it at most one item comes back, and the count
  // below could not reveal a duplicate.
  GList* items = secret_password_searchv_sync(nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  g_hash_table_unref(attributes);
  // The message is read only when the comparison fails, so a null error is not dereferenced.
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_EQ(g_list_length(items), 1u);
  gchar* label = secret_retrievable_get_label(SECRET_RETRIEVABLE(items->data));
  // The label is the name, a dot and the service: access_key:4711 and ch.corvano.office.test.
  EXPECT_STREQ(label, "access_key:4711.ch.corvano.office.test");
  g_free(label);
  // The list holds a reference to each item, so both the items and the list nodes are released.
  g_list_free_full(items, g_object_unref);

  EXPECT_EQ(store.get(name), "key-4711");
  store.set(name, std::nullopt);
  EXPECT_EQ(store.get(name), std::nullopt);
}

TEST(KeychainTokenStore, ListsTheEntriesOfAPrefixOnTheRealCredentialStore) {
  KeychainTokenStore store(kService);
  testing::expect_entries_listed_by_prefix(store);
}

TEST(KeychainTokenStore, ServicesAreKeptApart) {
  KeychainTokenStore ours(kService), theirs("ch.corvano.office.other");
  ours.set("corvano token https://a", "ours");
  // The same name under the other service finds nothing, so the service is part of what identifies
  // an entry.
  EXPECT_EQ(theirs.get("corvano token https://a"), std::nullopt);
  theirs.set("access_key:8", "theirs");
  EXPECT_EQ(ours.entries_starting_with("access_key:"), (std::map<std::string, std::string>{}));
  ours.set("corvano token https://a", std::nullopt);
  theirs.set("access_key:8", std::nullopt);
}

// An item of our kind that another program stored with a secret that is no
// text (not UTF-8, a zero byte inside) is listed as a lookup gives it.
TEST(KeychainTokenStore, AListingGivesEachSecretAsALookupGivesIt) {
  KeychainTokenStore store(kService);
  store.set("access_key:5", "key-5");
  GError* error = nullptr;
  // The secret is the four bytes 01 ff 00 78. The length is passed by hand because counting up to
  // the zero byte would give 2.
  SecretValue* binary = secret_value_new("\x01\xff\0x", 4, "application/octet-stream");
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(kService));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>("access_key:6"));
  // Stored through libsecret directly, past the store's own set, but with the same two attributes
  // so that the store finds it.
  secret_service_store_sync(nullptr, nullptr, attributes, SECRET_COLLECTION_DEFAULT, "binary", binary,
                            nullptr, &error);
  g_hash_table_unref(attributes);
  secret_value_unref(binary);
  ASSERT_EQ(error, nullptr) << error->message;

  const auto listed = store.entries_starting_with("access_key:");
  // Built from single lookups: a name whose lookup gives nothing is left out, and the listing must
  // then lack it too. The test does not fix which of the two happens to the binary secret.
  std::map<std::string, std::string> looked_up;
  for (const char* name : {"access_key:5", "access_key:6"})
    if (auto secret = store.get(name)) looked_up.emplace(name, *secret);
  EXPECT_EQ(listed, looked_up);
  // Without this line, two empty maps would also pass the comparison above.
  EXPECT_EQ(listed.at("access_key:5"), "key-5");
  store.set("access_key:5", std::nullopt);
  store.set("access_key:6", std::nullopt);
}

}  // namespace
}  // namespace corvano::app
