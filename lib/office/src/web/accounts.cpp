// Accounts on the web service and the keys of federation events: signing in,
// up and out, the account settings, the choice of server, the lookups that
// tell whether a library show is linked to the service, and the access keys
// kept in the token store.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/sync.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/store_meta.hpp"
#include "web/web_internal.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// Gives the fallback for a value that is no object, a missing key and a member that is not a
// string, so a reply with odd fields doesn't throw.
std::string text_or(const json& object, std::string_view key, std::string fallback) {
  if (!object.is_object()) return fallback;
  auto found = object.find(std::string(key));
  if (found == object.end() || !found->is_string()) return fallback;
  return found->get<std::string>();
}

// 0 stands for no usable id: missing, not a whole number, or too large for the signed type.
std::int64_t signed_id(const json& object) {
  if (!object.is_object()) return 0;
  auto found = object.find("id");
  if (found == object.end()) return 0;
  // The JSON library counts unsigned numbers as integers too, so the signed case has to exclude
  // them. -5 passes here; 7 read from a text is unsigned and takes the next branch, where a value
  // above INT64_MAX falls through to 0.
  if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<std::int64_t>();
  if (found->is_number_unsigned() &&
      found->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(found->get<std::uint64_t>());
  }
  return 0;
}

std::string trimmed(std::string_view text) {
  return std::string(base::trim_white_space(text));
}

}  // namespace

// Joins server and id, since two servers may give out the same id: id 7 gives the server's address
// followed by "#7".
std::string registry_account_key(const Account& account) {
  return base::fill("{}#{}", account.server, account.id);
}

json account_json(const Account& account) {
  return base::json::to_value(account);
}

// The shared end of signing in and signing up. A refusal by the service is returned as an answer,
// with nothing stored; a successful reply without a token throws.
json sign_in_request(Office& office, std::string_view path, const json& body,
                     std::string_view default_language) {
  // Read once, so the request, the account's server and the token's entry name agree even if the
  // settings change meanwhile.
  const std::string base = server_base_url(office);
  WebReply reply = web_request(office, "POST", base + std::string(path), std::nullopt, body);
  if (!reply.ok()) return failed_reply_answer(reply);
  if (!reply.body.is_object() || !reply.body.contains("token") ||
      !reply.body["token"].is_string()) {
    throw base::Failure("the server gave no token");
  }
  const std::string token = reply.body["token"].get<std::string>();
  // Registered before the token is stored or used any further.
  office.remember_secret(token);
  const json user = reply.body.value("user", json());
  Account account;
  account.server = base;
  account.id = signed_id(user);
  account.name = text_or(user, "name", "");
  account.email = text_or(user, "email", "");
  account.language = text_or(user, "language", std::string(default_language));

  // The token goes first: if the token store throws, the settings don't name an account that has
  // no token.
  office.token_store().set(std::string(kTokenEntryPrefix) + base, token);
  update_settings(office, [&](Settings& settings) { settings.account = account; });

  RegistryStore registry = registry_store(office);
  About about = read_registry_about(registry);
  // A registry fetched for another account is emptied before the refresh, so its entries don't
  // show under the new one. A registry that notes no account is kept.
  if (about.account && *about.account != registry_account_key(account)) {
    reset_registry_store(registry);
  }
  try {
    refresh_registry(office, false);
  } catch (const base::Failure&) {
    // The registry is refreshed again after the next `sync_all`.
  }
  return {{"account", account_json(account)}, {"ok", true}};
}

// The login form asks for no language, so an account whose reply lacks one gets an empty text;
// `sign_up` falls back to the language chosen there.
json sign_in(Office& office, const std::string& email, const std::string& password) {
  json body = {{"device", office.device_id()}, {"email", email}, {"password", password}};
  return sign_in_request(office, "/api/login", body, "");
}

json sign_up(Office& office, const std::string& name, const std::string& email,
             const std::string& password, const std::string& language) {
  json body = {{"device", office.device_id()},
               {"email", email},
               {"language", language},
               {"name", name},
               {"password", password}};
  return sign_in_request(office, "/api/register", body, language);
}

json local_account(Office& office) {
  const std::string base = server_base_url(office);
  // A failing credential store is the answer's error, not "signed out".
  std::optional<SignedIn> signed_in = signed_in_account(office);
  if (!signed_in) return {{"server", base}, {"signed_in", false}};
  return {{"account", account_json(signed_in->account)}, {"server", base}, {"signed_in", true}};
}

// Ends with the token, the account, the registry and the sync notes gone from this computer, and
// answers with the resulting `local_account`.
json sign_out(Office& office) {
  const std::string base = server_base_url(office);
  std::optional<std::string> token;
  try {
    token = account_token(office);
  } catch (const base::Failure&) {
    // The store fails again below, where its text is the command's error.
  }
  if (token) {
    // The reply is not looked at: a refusal by the service does not keep the user signed in here.
    web_request(office, "POST", base + "/api/logout", token, std::nullopt);
  }
  office.token_store().set(std::string(kTokenEntryPrefix) + base, std::nullopt);
  update_settings(office, [](Settings& settings) { settings.account.reset(); });
  RegistryStore registry = registry_store(office);
  reset_registry_store(registry);
  clear_sync_notes(office);
  return local_account(office);
}

json forgot_password(Office& office, const std::string& email, const std::string& language) {
  const std::string base = server_base_url(office);
  WebReply reply = web_request(office, "POST", base + "/api/password-reset", std::nullopt,
                               json{{"email", email}, {"language", language}});
  if (!reply.ok()) return failed_reply_answer(reply);
  return {{"ok", true}};
}

// Null is sent on as null; otherwise a whole number from 1 to 104 is needed. A fraction type such
// as 2.0 is refused, as is 0.
json set_account_settings(Office& office, const json& weeks) {
  json value = nullptr;
  if (!weeks.is_null()) {
    bool whole = weeks.is_number_integer();
    std::int64_t n = 0;
    if (whole && weeks.is_number_unsigned()) {
      // Compared while still unsigned, because a huge number turned into a signed one first could
      // become negative or otherwise change.
      whole = weeks.get<std::uint64_t>() <= 104;
      if (whole) n = static_cast<std::int64_t>(weeks.get<std::uint64_t>());
    } else if (whole) {
      n = weeks.get<std::int64_t>();
    }
    if (!whole || n < 1 || n > 104) throw base::Failure("archive after 1 to 104 weeks");
    value = n;
  }
  WebReply reply =
      web_request_signed(office, "POST", "/api/me", json{{"archive_after_weeks", value}});
  return reply_field(reply, "account");
}

// A value that is no string, a blank text or one of slashes alone clears the choice, and
// `server_base_url` then uses the variable or the default. The stored account stays;
// `current_author` passes over it while its server differs.
json set_server(Office& office, const json& url) {
  std::optional<std::string> chosen;
  if (url.is_string()) {
    std::string text = trimmed(url.get<std::string>());
    while (!text.empty() && text.back() == '/') text.pop_back();
    if (!text.empty()) chosen = text;
  }
  // The token goes only where the user can trust it: https, or this computer.
  if (chosen) check_server_address(*chosen);
  update_settings(office, [&](Settings& settings) { settings.server_url = chosen; });
  return local_account(office);
}

// A link counts only for the server now in use. A show linked to another server answers nothing
// here, though its link stays in the file.
std::optional<std::string> show_remote_link(Office& office, std::string_view show) {
  const std::string base = server_base_url(office);
  std::optional<std::string> remote;
  with_open_show(office, show, [&](show::ShowStore& store) {
    std::optional<std::string> server = show::store_meta_get(store, show::kMetaServer);
    if (!server || *server != base) return;
    remote = show::store_meta_get(store, show::kMetaRemote);
  });
  return remote;
}

// Opens each library show to read its link, so the cost grows with the library. If two shows carry
// the same remote id, the one later in the sorted names is kept.
LinkedShows linked_shows(Office& office) {
  LinkedShows links;
  for (const std::string& name : sorted_library_show_names(office)) {
    try {
      if (std::optional<std::string> remote = show_remote_link(office, name)) {
        links.by_remote[*remote] = name;
      }
    } catch (const base::Failure& failure) {
      // One damaged file must not hide the others: it is reported, not fatal.
      links.unreadable[name] = failure.message();
    }
  }
  return links;
}

std::optional<std::uint64_t> show_event_id(Office& office, std::string_view show) {
  return with_show(office, show, [](const show::ShowStore& store) -> std::optional<std::uint64_t> {
    if (!store.state.event) return std::nullopt;
    return store.state.event->id;
  });
}

// A key given by the caller wins and is stored for the event, replacing the former one; a blank
// one counts as not given. No value means that neither the caller nor the token store has a key.
std::optional<std::string> resolve_event_access_key(Office& office, std::string_view show,
                                                    const std::optional<std::string>& given) {
  std::optional<std::uint64_t> event = show_event_id(office, show);
  if (!event) throw base::Failure("the show has no event from Redaz Ozaruzevez");
  const std::string entry = base::fill("{}{}", kAccessKeyEntryPrefix, *event);
  if (given) {
    std::string key = trimmed(*given);
    if (!key.empty()) {
      office.remember_secret(key);
      office.token_store().set(entry, key);
      return key;
    }
  }
  std::optional<std::string> stored = office.token_store().get(entry);
  if (stored) office.remember_secret(*stored);
  return stored;
}

// Stores nothing, without an error, when the id is null, negative or not a whole number; callers
// pass the reply's member on unchecked.
void store_event_access_key(Office& office, const std::string& key, const json& event_id) {
  if (!event_id.is_number_unsigned() &&
      !(event_id.is_number_integer() && event_id.get<std::int64_t>() >= 0)) {
    return;
  }
  office.remember_secret(key);
  office.token_store().set(base::fill("{}{}", kAccessKeyEntryPrefix, event_id.get<std::uint64_t>()),
                           key);
}

// Keys are stored per event, not per show, so the key goes only when no other library show has the
// event.
void forget_event_key_unless_used(Office& office, std::optional<std::uint64_t> event_id,
                                  std::string_view except_show) {
  if (!event_id) return;
  for (const std::string& name : sorted_library_show_names(office)) {
    // The show being unlinked still holds its event and would otherwise keep the key alive itself.
    if (name == except_show) continue;
    try {
      if (show_event_id(office, name) == event_id) return;
    } catch (const base::Failure&) {
      return;  // a show that can't be read may still need the key
    }
  }
  office.token_store().set(base::fill("{}{}", kAccessKeyEntryPrefix, *event_id), std::nullopt);
}

}  // namespace corvano::office
