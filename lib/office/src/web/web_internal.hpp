/*
 * Declares free functions that share their state through the Office passed to them by reference,
 * so a caller needs no object of its own besides it. The two account helpers are the exception and
 * read just the Account they are given. Most functions answer with a JSON value; the link setters
 * answer nothing, and an emptiness check gives a bool.
 */
#pragma once
// The bodies of the account and online commands, shared by the files of
// src/web/ and the command group src/commands/online_commands.cpp.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/office/settings.hpp"

namespace corvano::office {

// A forward declaration is enough for the reference parameters below. A source that calls members
// of Office has to include corvano/office/office.hpp itself.
class Office;

// Accounts (accounts.cpp).
std::string registry_account_key(const Account& account);
nlohmann::json account_json(const Account& account);
nlohmann::json sign_in_request(Office& office, std::string_view path, const nlohmann::json& body,
                               std::string_view default_language);
nlohmann::json sign_in(Office& office, const std::string& email, const std::string& password);
nlohmann::json sign_up(Office& office, const std::string& name, const std::string& email,
                       const std::string& password, const std::string& language);
nlohmann::json sign_out(Office& office);
nlohmann::json local_account(Office& office);
nlohmann::json forgot_password(Office& office, const std::string& email,
                               const std::string& language);
nlohmann::json set_account_settings(Office& office, const nlohmann::json& weeks);
nlohmann::json set_server(Office& office, const nlohmann::json& url);

// Online shows (online_shows.cpp).
nlohmann::json list_online_shows(Office& office);
// An absent access key and an empty one are different values here; nullopt says that none was
// given.
nlohmann::json put_show_online(Office& office, std::string_view show,
                               const std::optional<std::string>& access_key);
nlohmann::json open_show_with_key(Office& office, const std::string& access_key);
nlohmann::json fetch_online_show(Office& office, const std::string& remote);
// The show can be named by either identifier. The types alone rule out neither a call with both
// nor a call with none.
nlohmann::json archive_online_show(Office& office, const std::optional<std::string>& show,
                                   const std::optional<std::string>& remote, bool archived);
nlohmann::json unlink_online_show(Office& office, std::string_view show);
nlohmann::json update_from_federation(Office& office, std::string_view show);
void link_show_to_remote(Office& office, std::string_view show, const std::string& remote);
void clear_show_link(Office& office, std::string_view show);
bool show_is_empty(Office& office, std::string_view show);

// The registry download of an online show and the demonstration show
// (registry_refresh.cpp, demo_show.cpp).
nlohmann::json registry_download(Office& office, std::string_view show);
std::string load_demo_show(Office& office, bool driving);

}  // namespace corvano::office
