#include "keychain_token_store.hpp"

#include <corvano/base/failure.hpp>

#include <libsecret/secret.h>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace corvano::app {

using base::fail;

namespace {

const SecretSchema* token_schema() {
  static const SecretSchema schema = {
      "ch.corvano.office.Token",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  };
  return &schema;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

[[noreturn]] void keychain_failure(GError* raw) {
  std::unique_ptr<GError, ErrorFree> error(raw);
  fail("keychain: {}", error && error->message ? error->message : "the credential store failed");
}

// What the store still demands of an entry: a name, and texts that are UTF-8
// (Secret Service items keep their attributes and these passwords as text;
// g_utf8_validate also refuses zero bytes).
void check_entry(std::string_view name, const std::optional<std::string>& value) {
  if (name.empty()) fail("keychain: the entry name is empty");
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
    fail("keychain: the entry name is not UTF-8 text");
  }
  if (value) {
    if (!g_utf8_validate(value->data(), static_cast<gssize>(value->size()), nullptr)) {
      fail("keychain: the secret is not UTF-8 text");
    }
  }
}

struct ItemsFree {
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};

struct AttributesFree {
  void operator()(GHashTable* attributes) const { g_hash_table_unref(attributes); }
};

struct ValueFree {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// The item's secret as a lookup by name gives it: a text/plain value, or
// one without a type (as older keyrings hand them out) that is UTF-8; up to
// its first zero byte. None for any other value.
std::optional<std::string> password_of(SecretItem* item) {
  std::unique_ptr<SecretValue, ValueFree> value(secret_item_get_secret(item));
  if (!value) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  const gchar* type = secret_value_get_content_type(value.get());
  const bool text = type && std::string_view(type) == "text/plain";
  const bool untyped = !type || std::string_view(type) == "application/octet-stream";
  if (!text && !(untyped && g_utf8_validate(bytes, static_cast<gssize>(length), nullptr))) {
    return std::nullopt;
  }
  return std::string(bytes);
}

}  // namespace

KeychainTokenStore::KeychainTokenStore(std::string application_id)
    : application_id_(std::move(application_id)) {}

std::optional<std::string> KeychainTokenStore::get(std::string_view name) {
  check_entry(name, std::nullopt);
  const std::string account(name);
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(token_schema(), nullptr, &error, "service",
                                              application_id_.c_str(), "account", account.c_str(),
                                              nullptr);
  if (error) keychain_failure(error);
  if (!secret) return std::nullopt;
  std::string value(secret);
  secret_password_free(secret);
  return value;
}

void KeychainTokenStore::set(std::string_view name, const std::optional<std::string>& value) {
  check_entry(name, value);
  const std::string account(name);
  GError* error = nullptr;
  if (!value) {
    secret_password_clear_sync(token_schema(), nullptr, &error, "service", application_id_.c_str(),
                               "account", account.c_str(), nullptr);
    if (error) keychain_failure(error);
    return;
  }
  const std::string label = account + "." + application_id_;
  secret_password_store_sync(token_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value->c_str(),
                             nullptr, &error, "service", application_id_.c_str(), "account",
                             account.c_str(), nullptr);
  if (error) keychain_failure(error);
}

std::map<std::string, std::string> KeychainTokenStore::entries_starting_with(
    std::string_view prefix) {
  GError* error = nullptr;
  std::unique_ptr<GHashTable, AttributesFree> attributes(
      secret_attributes_build(token_schema(), "service", application_id_.c_str(), nullptr));
  // The search gives the items' names (their attributes) but not their
  // secrets; only the secrets of the entries asked for are then loaded,
  // all in one request.
  std::unique_ptr<GList, ItemsFree> items(secret_service_search_sync(
      nullptr, token_schema(), attributes.get(),
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr, &error));
  if (error) keychain_failure(error);

  std::vector<std::pair<std::string, SecretItem*>> named;
  GList* wanted = nullptr;
  for (GList* each = items.get(); each; each = each->next) {
    auto* item = SECRET_ITEM(each->data);
    std::unique_ptr<GHashTable, AttributesFree> found(secret_item_get_attributes(item));
    const auto* account =
        found ? static_cast<const char*>(g_hash_table_lookup(found.get(), "account")) : nullptr;
    if (!account || !std::string_view(account).starts_with(prefix)) continue;
    named.emplace_back(account, item);
    wanted = g_list_prepend(wanted, item);
  }
  if (wanted) {
    const gboolean loaded = secret_item_load_secrets_sync(wanted, nullptr, &error);
    g_list_free(wanted);
    if (!loaded || error) keychain_failure(error);
  }

  std::map<std::string, std::string> entries;
  for (auto& [name, item] : named) {
    // Two items of one name (which this store never makes): the first stands.
    if (entries.contains(name)) continue;
    if (auto secret = password_of(item)) entries.emplace(std::move(name), std::move(*secret));
  }
  return entries;
}

}  // namespace corvano::app
