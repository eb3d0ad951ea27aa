#pragma once
// The client of the maker's web service: its base address, the account's
// token, one request and the three outcomes of it, the codes and texts of a
// failure, the answer object of a failed request, the polling of jobs and
// the user messages of failed sends and relayed downloads. Other office code
// (the federation send, the demonstration show) reaches the service only
// through these functions.
//
//   WebReply reply = wait_for_job(office, "/api/shows/" + path_segment(remote) + "/send", body);
//   if (!reply.ok()) return send_error_message(reply_code(reply), reply_error(reply));
//
// A failure of the web service is a `WebReply`, never an exception; only
// local failures (settings, token store, show files) throw `Failure`.
//
// Safety: requests go only to an https address (plain http only to this
// computer's loopback address, as the tests' stand-in of the service uses),
// with the client's certificate checks; redirects are followed only within
// the same scheme, host and port, so neither the bearer token nor a body
// (a password) ever goes to another address.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/settings.hpp"

namespace corvano::office {

class Office;
class TokenStore;

// The name of the web service in messages, whatever address is configured.
inline constexpr std::string_view kServiceHostName = "corvano.app";
// The token store's entry of the account token at a base address.
inline constexpr std::string_view kTokenEntryPrefix = "corvano token ";
// The token store's entry of an event's access key: the prefix and the id.
inline constexpr std::string_view kAccessKeyEntryPrefix = "access_key:";

// The most bytes an answer may have: most endpoints answer a few records;
// the registry, a page of a show's operations and the results of jobs (an
// event, a show) carry more. A larger answer is a local failure that says so.
inline constexpr std::size_t kWebAnswerLimit = std::size_t{8} << 20;
inline constexpr std::size_t kWebLargeAnswerLimit = std::size_t{64} << 20;

// The outcome of one request.
struct WebReply {
  enum class Kind { Ok, Failed, Unreachable };
  Kind kind = Kind::Ok;
  std::uint16_t status = 0;  // Ok and Failed
  nlohmann::json body;       // Ok and Failed; null when empty or no JSON
  std::string error;         // Unreachable: the transport's text
  std::string text;          // Ok asked as Answer::Text: the body unparsed (body null)

  bool ok() const { return kind == Kind::Ok; }
  static WebReply success(nlohmann::json body, std::uint16_t status = 200);
  static WebReply failed(std::uint16_t status, nlohmann::json body);
  static WebReply unreachable(std::string error);
  // A local failure on the road of a web failure: 500 with {"error": text}.
  static WebReply local_failure(std::string text);
};

// Refuses an address the client must not talk to: anything but https, and
// http other than to 127.0.0.1, localhost or [::1]. Throws `Failure`.
void check_server_address(std::string_view base);

struct SignedIn {
  Account account;
  std::string token;
};

// The token stored for the current base address; the store's failure throws.
std::optional<std::string> account_token(Office& office);
// The settings' account when it names the current base address and a token
// is stored for it; the store's failure throws.
std::optional<SignedIn> signed_in_account(Office& office);

// Whether a request may go out again when its connection drops before the
// answer. A reading (GET) may; a change only when the service takes it once
// however often it comes (the push of operations, each taken once by its
// id). Any other change that loses its answer is Unreachable ("offline"):
// the service may or may not have done it, and it is not done twice.
enum class Resend { OnlyReading, Allowed };

// How a successful answer comes back: parsed into `body`, or as its text in
// `text` for a caller that reads it straight (a pulled page of operations,
// read without building the whole JSON value first). A failed answer is
// always parsed, for its code and error.
enum class Answer { Parsed, Text };

// One request. `method` is "GET", "POST" or "DELETE"; the body goes as
// compact JSON. Never throws for the service's sake. The answer is read to at
// most `answer_limit` bytes and parsed at most 127 levels deep (deeper is no
// JSON, so null).
WebReply web_request(Office& office, std::string_view method, const std::string& url,
                     const std::optional<std::string>& token,
                     const std::optional<nlohmann::json>& body,
                     std::size_t answer_limit = kWebAnswerLimit,
                     Resend resend = Resend::OnlyReading, Answer answer = Answer::Parsed);
// A request to the current base address with the account's token: Failed 401
// (null body) without a request when nobody is signed in there; a failing
// token store is a local failure carrying its text.
WebReply web_request_signed(Office& office, std::string_view method, std::string_view path,
                            const std::optional<nlohmann::json>& body,
                            std::size_t answer_limit = kWebAnswerLimit,
                            Resend resend = Resend::OnlyReading,
                            Answer answer = Answer::Parsed);

// For a Failed or Unreachable reply: "offline", "signed_out", "too_many", the
// body's "code", "no_access" or "error"; and the text that goes with it.
std::string reply_code(const WebReply& reply);
std::string reply_error(const WebReply& reply);
// {"code", "error", "ok": false}.
nlohmann::json failed_reply_answer(const WebReply& reply);
// {"ok": true, key: body} for an Ok reply, else `failed_reply_answer`.
nlohmann::json reply_field(const WebReply& reply, std::string_view key);

// Starts a job with a signed POST and follows it at /api/jobs/{id}, sleeping
// 0.25 s, 0.5 s, 1 s and then 2 s between polls; gives up after 1,200 s with
// a Failed 504 of code "voziv_ivuradadud".
WebReply wait_for_job(Office& office, std::string_view path,
                      const std::optional<nlohmann::json>& body,
                      std::size_t answer_limit = kWebLargeAnswerLimit);
// The job's sleep and clock, for tests: `sleep` replaces the real sleep (the
// timer reads the office's clock).
void set_job_sleep(Office& office, std::function<void(std::chrono::milliseconds)> sleep);

// The message of a failed send to the federation through the service.
std::string send_error_message(std::string_view code, std::string_view error);
// The message of a failed download relayed from the federation.
std::string relay_error_message(const WebReply& reply);

// One path segment percent-encoded: everything but ASCII letters, digits and
// "-", ".", "_", "~" (and "." or ".." whole) is escaped.
std::string path_segment(std::string_view text);

// The show's remote id when it is linked to the current base address, else
// none (opens the show through the show road; its failures throw).
std::optional<std::string> show_remote_link(Office& office, std::string_view show);

// The library's links to the current base address: remote id to show name.
// A show file that can't be read is skipped and listed in `unreadable`
// (show name to its failure) instead of ending the lookup.
struct LinkedShows {
  std::map<std::string, std::string> by_remote;
  std::map<std::string, std::string> unreadable;
};
LinkedShows linked_shows(Office& office);

// The remote id through which the show's federation requests are relayed:
// none for a practice show or a show not linked to the current base address.
std::optional<std::string> sending_remote(Office& office, std::string_view show);
// The service's log of what it relayed for an online show; its failure
// throws the `send_error_message` text.
nlohmann::json fetch_received_log(Office& office, std::string_view remote);

// The event's access key: a given key that is not blank is trimmed, stored
// and answered; otherwise the stored key. Throws "the show has no event from
// Redaz Ozaruzevez" for a show without one.
std::optional<std::string> resolve_event_access_key(Office& office, std::string_view show,
                                                    const std::optional<std::string>& given);
// Stores the key under the event id when `event_id` is a JSON integer >= 0.
void store_event_access_key(Office& office, const std::string& key, const nlohmann::json& event_id);
// Deletes the stored access key of the show's event unless another show of
// the library belongs to the same event (or can't be read). A show without
// an event keeps nothing and deletes nothing.
void forget_event_key_unless_used(Office& office, std::optional<std::uint64_t> event_id,
                                  std::string_view except_show);
// The federation event id of a show, none when it has no event.
std::optional<std::uint64_t> show_event_id(Office& office, std::string_view show);

// Brings the registry files up to date from the service (the stamp check
// unless forced); answers the `About` as JSON. Throws the message.
nlohmann::json refresh_registry(Office& office, bool force);

// The 25 account and online commands, and `load_demo` and
// `registry_download`, by exact name; "unknown command {}" for any other.
nlohmann::json run_account_command(Office& office, std::string_view command,
                                   const nlohmann::json& args);

}  // namespace corvano::office
