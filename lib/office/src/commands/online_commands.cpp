// The account, online-show and synchronisation commands: each reads its
// arguments in table order and calls the web-service client. Failures of the
// web service come back as answers ({"ok": false, "code", "error"} or an
// "outcome"), never as error texts.

#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/sync.hpp"
#include "corvano/office/web_service.hpp"
#include "web/web_internal.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// A JSON integer within the signed 64-bit range, or a text of an optional
// sign and digits within it; else "missing argument <key>".
std::int64_t integer_argument(const json& args, std::string_view key) {
  const json& value = argument_value(args, key);
  // True for signed and unsigned storage alike; the parser keeps a non-negative whole number as
  // unsigned. A fraction such as 3.0 is a float and falls through to the failure.
  if (value.is_number_integer()) {
    if (!value.is_number_unsigned()) return value.get<std::int64_t>();
    // Compared as unsigned before the cast, so 9223372036854775808 (one above INT64_MAX) is
    // refused instead of turning into a negative id.
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
      return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Needs at least one digit after the sign, so "" and "+" fail. The check comes before
    // std::stoll because that would skip leading white space and stop quietly at the first other
    // character: " 12" and "12a" are refused here.
    bool digits =
        text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
    if (digits) {
      // A text of digits alone can still be too long for 64 bits; std::stoll then throws, and the
      // catch lets it run on to the same failure as any other unusable value.
      try {
        std::size_t used = 0;
        std::int64_t n = std::stoll(text, &used, 10);
        if (used == text.size()) return n;
      } catch (const std::exception&) {
        // out of range: missing argument
      }
    }
  }
  base::fail("missing argument {}", key);
}

// Only the exact text "de" gives German; another text ("DE", "it") or a value that is no text
// gives "fr" and is not refused.
std::string language_argument(const json& args) {
  const json& value = argument_value(args, "language");
  return value.is_string() && value.get<std::string>() == "de" ? "de" : "fr";
}

// The remote id of a member or request command's show.
std::string linked_remote(Office& office, const json& args) {
  // Fails before any request is made when the show has no link. The result has already been
  // through path_segment, so callers put it into a path as it is and must not encode it again.
  std::optional<std::string> remote = show_remote_link(office, string_argument(args, "show"));
  if (!remote) base::fail("the show is not on {}", kServiceHostName);
  return path_segment(*remote);
}

// For use once the web service has replied: a failed sync must not replace that reply. Only
// base::Failure is swallowed; an exception of another type still ends the command.
void sync_quietly(Office& office, std::string_view show) {
  try {
    sync_show(office, show);
  } catch (const base::Failure&) {
    // The answer of the command stands; the next periodic sync retries.
  }
}

json sign_in_command(Office& office, const json& args) {
  // Read into locals one by one, since C++ leaves the order in which call arguments are evaluated
  // open: with both missing, the failure is always about the email.
  std::string email = string_argument(args, "email");
  std::string password = string_argument(args, "password");
  return sign_in(office, email, password);
}

json sign_up_command(Office& office, const json& args) {
  // Read first although it is passed last; the order of these lines decides which bad argument is
  // reported.
  std::string language = language_argument(args);
  std::string name = string_argument(args, "name");
  std::string email = string_argument(args, "email");
  std::string password = string_argument(args, "password");
  return sign_up(office, name, email, password, language);
}

json sign_out_command(Office& office, const json&) {
  return sign_out(office);
}

json account_command(Office& office, const json&) {
  return local_account(office);
}

json account_settings_command(Office& office, const json&) {
  return reply_field(web_request_signed(office, "GET", "/api/me", std::nullopt), "account");
}

json set_account_settings_command(Office& office, const json& args) {
  // Handed on as raw JSON; its type and range are not checked here.
  return set_account_settings(office, argument_value(args, "archive_after_weeks"));
}

json forgot_password_command(Office& office, const json& args) {
  std::string email = string_argument(args, "email");
  return forgot_password(office, email, language_argument(args));
}

json set_server_command(Office& office, const json& args) {
  return set_server(office, argument_value(args, "url"));
}

json online_shows_command(Office& office, const json&) {
  return list_online_shows(office);
}

json put_online_command(Office& office, const json& args) {
  std::string show = string_argument(args, "show");
  return put_show_online(office, show, optional_text_argument(args, "access_key"));
}

json open_with_key_command(Office& office, const json& args) {
  return open_show_with_key(office, string_argument(args, "access_key"));
}

json download_show_command(Office& office, const json& args) {
  return fetch_online_show(office, string_argument(args, "remote"));
}

json archive_show_command(Office& office, const json& args) {
  return archive_online_show(office, optional_text_argument(args, "show"),
                             optional_text_argument(args, "remote"),
                             flag_argument(args, "archived"));
}

json unlink_show_command(Office& office, const json& args) {
  return unlink_online_show(office, string_argument(args, "show"));
}

json update_from_fed_command(Office& office, const json& args) {
  return update_from_federation(office, string_argument(args, "show"));
}

json ask_owner_command(Office& office, const json& args) {
  const json& kind_value = argument_value(args, "kind");
  // Anything but the exact text "ownership" asks for plain access, so a mistyped kind never asks
  // for the larger right.
  const std::string kind = kind_value.is_string() && kind_value.get<std::string>() == "ownership"
                               ? "ownership"
                               : "access";
  std::optional<std::string> given = optional_text_argument(args, "access_key");
  std::optional<std::string> key;
  // With a show, the key is resolved from that show and the key given; without one, only the given
  // key counts, trimmed, and a text of white space alone is the same as no key.
  if (std::optional<std::string> show = optional_text_argument(args, "show")) {
    key = resolve_event_access_key(office, *show, given);
  } else if (given) {
    std::string trimmed(base::trim_white_space(*given));
    if (!trimmed.empty()) key = trimmed;
  }
  // An answer rather than a failure, so the caller can ask for the key. It comes before "remote"
  // is read and before anything is sent.
  if (!key) return {{"code", "need_key"}, {"ok", false}};
  // Registered before the request that carries the key in its body, so keep this ahead of the
  // call.
  office.remember_secret(*key);
  std::string remote = string_argument(args, "remote");
  WebReply reply =
      web_request_signed(office, "POST", "/api/shows/" + path_segment(remote) + "/requests",
                         json{{"access_key", *key}, {"kind", kind}});
  return reply_field(reply, "request");
}

// A signed GET of one of the show's lists, answered under `key`.
json show_list(Office& office, const json& args, std::string_view list, std::string_view key) {
  // `list` is the last part of the path and `key` the field taken from the reply; they may differ,
  // as for the people, fetched from "members" and answered under "people".
  std::string remote = linked_remote(office, args);
  return reply_field(
      web_request_signed(office, "GET", base::fill("/api/shows/{}/{}", remote, list), std::nullopt),
      key);
}

json show_requests_command(Office& office, const json& args) {
  return show_list(office, args, "requests", "requests");
}

json answer_request_command(Office& office, const json& args) {
  const json& accept = argument_value(args, "accept");
  // Three states are sent: true, false, or null when the value is no boolean. "accept" has only
  // two: the text "true" or the number 1 counts as false.
  const json& stay = argument_value(args, "stay");
  json body = {{"accept", accept.is_boolean() ? accept.get<bool>() : false},
               {"stay", stay.is_boolean() ? json(stay.get<bool>()) : json()}};
  std::int64_t id = integer_argument(args, "id");
  json answer = reply_field(
      web_request_signed(office, "POST", base::fill("/api/requests/{}", id), body), "request");
  // The show is optional because the request is addressed by its id alone; when named, it is
  // synced after the reply.
  if (std::optional<std::string> show = optional_text_argument(args, "show")) {
    sync_quietly(office, *show);
  }
  return answer;
}

json withdraw_request_command(Office& office, const json& args) {
  std::int64_t id = integer_argument(args, "id");
  return reply_field(
      web_request_signed(office, "DELETE", base::fill("/api/requests/{}", id), std::nullopt),
      "request");
}

json show_people_command(Office& office, const json& args) {
  return show_list(office, args, "members", "people");
}

json add_person_command(Office& office, const json& args) {
  std::string remote = linked_remote(office, args);
  std::string email = string_argument(args, "email");
  return reply_field(web_request_signed(office, "POST", "/api/shows/" + remote + "/members",
                                        json{{"email", email}}),
                     "person");
}

json remove_person_command(Office& office, const json& args) {
  std::string remote = linked_remote(office, args);
  // Checked to be a whole number, so it can go into the path without path_segment.
  std::int64_t user = integer_argument(args, "user");
  json answer = reply_field(
      web_request_signed(office, "DELETE", base::fill("/api/shows/{}/members/{}", remote, user),
                         std::nullopt),
      "removed");
  // Runs after the removal, yet can't fail for a missing show: linked_remote has already read the
  // same argument.
  sync_quietly(office, string_argument(args, "show"));
  return answer;
}

json sync_command(Office& office, const json& args) {
  std::string show = string_argument(args, "show");
  // Unlike in sync_quietly, a failure here ends the command. The status is read afterwards, so it
  // tells of this sync.
  sync_show(office, show);
  return show_sync_status(office, show);
}

json sync_status_command(Office& office, const json& args) {
  return show_sync_status(office, string_argument(args, "show"));
}

json sync_all_command(Office& office, const json&) {
  return sync_all_shows(office);
}

json load_demo_command(Office& office, const json& args) {
  return {{"show", load_demo_show(office, flag_argument(args, "driving"))}};
}

json registry_download_command(Office& office, const json& args) {
  return registry_download(office, string_argument(args, "show"));
}

// Pairs a name with its function for the lookup in run_account_command.
struct AccountCommand {
  std::string_view name;
  CommandBody body;
};

// Both the rows offered to the dispatcher and the lookup by name come from this table, so a new
// command needs an entry only here. Names must be unique: the lookup stops at the first match.
constexpr AccountCommand kAccountCommands[] = {
    {"sign_in", sign_in_command},
    {"sign_up", sign_up_command},
    {"sign_out", sign_out_command},
    {"account", account_command},
    {"account_settings", account_settings_command},
    {"set_account_settings", set_account_settings_command},
    {"forgot_password", forgot_password_command},
    {"set_server", set_server_command},
    {"online_shows", online_shows_command},
    {"put_online", put_online_command},
    {"open_with_key", open_with_key_command},
    {"download_show", download_show_command},
    {"archive_show", archive_show_command},
    {"unlink_show", unlink_show_command},
    {"update_from_fed", update_from_fed_command},
    {"ask_owner", ask_owner_command},
    {"show_requests", show_requests_command},
    {"answer_request", answer_request_command},
    {"withdraw_request", withdraw_request_command},
    {"show_people", show_people_command},
    {"add_person", add_person_command},
    {"remove_person", remove_person_command},
    {"sync", sync_command},
    {"sync_status", sync_status_command},
    {"sync_all", sync_all_command},
    {"load_demo", load_demo_command},
    {"registry_download", registry_download_command},
};

std::vector<CommandRow> make_rows() {
  std::vector<CommandRow> rows;
  for (const AccountCommand& command : kAccountCommands) {
    // The second field, which holds the function in the other command files, is null here; the
    // third is the shared runner, which takes the command's name and finds the function itself.
    rows.push_back({command.name, nullptr, run_account_command});
  }
  return rows;
}

}  // namespace

json run_account_command(Office& office, std::string_view command, const json& args) {
  for (const AccountCommand& row : kAccountCommands) {
    if (row.name == command) return row.body(office, args);
  }
  base::fail("unknown command {}", command);
}

std::span<const CommandRow> online_commands() {
  // Built once, on the first call, and kept until the program ends. The returned span only points
  // into this vector, so a plain local would leave it dangling.
  static const std::vector<CommandRow> rows = make_rows();
  return rows;
}

}  // namespace corvano::office
