#include "keychain_token_store.hpp"

#include <corvano/base/failure.hpp>

#include <libsecret/secret.h>

#include <memory>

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

}  // namespace corvano::app
