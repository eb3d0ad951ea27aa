#pragma once
// The office's token store over the desktop's credential store (Secret
// Service, through libsecret). Each entry is one password item with the
// attributes service = the application identifier and account = the entry
// name, labelled "<entry name>.<application identifier>".
//
// Failures read "keychain: " followed by the store's description; no text of
// a failure ever holds the secret. Passwords that libsecret hands out are
// freed through secret_password_free, which wipes them first.

#include <corvano/office/token_store.hpp>

#include <string>

namespace corvano::app {

class KeychainTokenStore final : public office::TokenStore {
 public:
  explicit KeychainTokenStore(std::string application_id);

  std::optional<std::string> get(std::string_view name) override;
  void set(std::string_view name, const std::optional<std::string>& value) override;
  // One search for the items of this application, then one request for the
  // secrets of those whose names start with the prefix.
  std::map<std::string, std::string> entries_starting_with(std::string_view prefix) override;

 private:
  std::string application_id_;
};

}  // namespace corvano::app
