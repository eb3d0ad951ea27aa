// Requests to the maker's web service: the address check, the signed road,
// the classification of answers into codes and texts, job polling with its
// back-off, and the user messages of failed sends and relayed downloads.

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/web_client.hpp"
#include "corvano/office/web_service.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// The loop in web_request counts hops from 0 and refuses once the count reaches this limit, so
// five redirects are followed and a sixth is refused.
constexpr int kRedirectLimit = 5;
// Twenty minutes. wait_for_job tests it after a poll, so the real wait can run over by one pause
// and one request.
constexpr std::uint64_t kJobGiveUpMillis = 1'200'000;

// Kept as an extension of the Office, so each Office has its own hook. An empty function means a
// real sleep; the mutex guards the function against a concurrent set_job_sleep.
struct JobSleep {
  std::mutex mutex;
  std::function<void(std::chrono::milliseconds)> sleep;
};

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can give.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "scheme://authority" of an absolute URL (scheme and host lower-cased, the
// default port written out), none for anything else.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  friend bool operator==(const Origin&, const Origin&) = default;
};

std::optional<Origin> url_origin(std::string_view url) {
  std::size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  Origin origin;
  origin.scheme = lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no user info
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with("[")) {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The brackets of an IPv6 address stay in the host, which is why is_loopback compares with
    // "[::1]". They also keep the address's own colons from being taken for the port separator.
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (std::size_t at = authority.rfind(':'); at != std::string_view::npos) {
    host = authority.substr(0, at);
    port = authority.substr(at + 1);
  }
  if (host.empty()) return std::nullopt;
  // An empty port passes this test and gets its default below. The port is compared as text, with
  // no range check.
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  origin.host = lower(host);
  origin.port = port.empty() ? (origin.scheme == "https" ? "443" : "80") : std::string(port);
  return origin;
}

// The "scheme://authority" part of a URL as written.
std::string origin_text(std::string_view url) {
  std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return std::string(url);
  // The search starts after "://" so that its slashes do not end the text. Without a path, query
  // or fragment it finds npos and substr runs to the end.
  return std::string(url.substr(0, url.find_first_of("/?#", colon + 3)));
}

bool is_loopback(const Origin& origin) {
  return origin.host == "127.0.0.1" || origin.host == "localhost" || origin.host == "[::1]";
}

// The first match wins and the comparison is case-sensitive, so the name must be spelt as the
// response stores it.
std::optional<std::string> header(const HttpResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The body as JSON, read by the project's reader: at most 127 levels deep,
// so no answer can make a later walk of it overflow the stack. A body that
// does not read (too deep included) is null.
json parse_body(const std::string& text) {
  if (text.empty()) return nullptr;
  try {
    return base::json::parse_json_value(text);
  } catch (const base::Failure&) {
    return nullptr;
  }
}

void job_sleep(Office& office, std::chrono::milliseconds pause) {
  JobSleep& hook = office.extension<JobSleep>();
  // The hook is copied under the lock and called after it is released; a long pause then does not
  // block set_job_sleep, and a hook may itself replace the hook.
  std::function<void(std::chrono::milliseconds)> sleep;
  {
    std::lock_guard<std::mutex> hold(hook.mutex);
    sleep = hook.sleep;
  }
  if (sleep) {
    sleep(pause);
  } else {
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace

WebReply WebReply::success(json body, std::uint16_t status) {
  WebReply reply;
  reply.kind = Kind::Ok;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

WebReply WebReply::failed(std::uint16_t status, json body) {
  WebReply reply;
  reply.kind = Kind::Failed;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

WebReply WebReply::unreachable(std::string error) {
  WebReply reply;
  reply.kind = Kind::Unreachable;
  reply.error = std::move(error);
  return reply;
}

// Shapes a failure found on this side like a server answer: reply_error returns this text and
// reply_code gives "error".
WebReply WebReply::local_failure(std::string text) {
  return failed(500, json{{"error", std::move(text)}});
}

// Returns quietly for https to any host and for http to a loopback host. Anything else, an address
// that does not split included, ends in base::fail.
void check_server_address(std::string_view base) {
  std::optional<Origin> origin = url_origin(base);
  if (origin && (origin->scheme == "https" || (origin->scheme == "http" && is_loopback(*origin)))) {
    return;
  }
  base::fail("{} is not an https address: the web service is reached only over https", base);
}

// The entry name contains the server's base URL, so a token stored for one server is not found
// after the setting changes to another.
std::optional<std::string> account_token(Office& office) {
  std::optional<std::string> token =
      office.token_store().get(std::string(kTokenEntryPrefix) + server_base_url(office));
  if (token) office.remember_secret(*token);
  return token;
}

// Needs both a recorded account for the current server and a stored token. Unlike
// web_request_signed, it lets a failure of the token store pass to its caller.
std::optional<SignedIn> signed_in_account(Office& office) {
  Settings settings = load_settings(office);
  if (!settings.account || settings.account->server != server_base_url(settings)) {
    return std::nullopt;
  }
  std::optional<std::string> token = account_token(office);
  if (!token) return std::nullopt;
  return SignedIn{*settings.account, *token};
}

// Reports a refused address, a failed send, an oversized answer and a refused redirect as replies,
// so callers test the reply instead of catching these.
WebReply web_request(Office& office, std::string_view method, const std::string& url,
                     const std::optional<std::string>& token, const std::optional<json>& body,
                     std::size_t answer_limit, Resend resend, Answer answer) {
  std::optional<Origin> origin = url_origin(url);
  try {
    // Only the origin is checked, which keeps the path and query out of the failure text. Once
    // this passes, origin is known to hold a value.
    check_server_address(origin_text(url));
  } catch (const base::Failure& failure) {
    return WebReply::local_failure(failure.message());
  }
  HttpRequest request;
  request.method = std::string(method);
  request.url = url;
  // The client must hand redirects back, because the loop below compares their target with the
  // first origin before the token is sent again.
  request.follow_redirects = false;
  request.answer_limit = answer_limit;
  request.repeatable = method == "GET" || resend == Resend::Allowed;
  request.headers.emplace_back("Accept", "application/json");
  if (token) request.headers.emplace_back("Authorization", "Bearer " + *token);
  if (body) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body->dump();
  } else if (method == "POST") {
    request.body.emplace();  // no body, said with a length of 0
  }
  for (int hop = 0;; ++hop) {
    HttpResponse response;
    try {
      response = office.web().send(request);
    } catch (const base::Failure& failure) {
      return WebReply::unreachable(failure.message());
    }
    if (response.too_large) {
      // The shift turns bytes into whole MiB, rounded down: 8,388,608 >> 20 is 8.
      return WebReply::local_failure(base::fill("the web service's answer is larger than {} MiB",
                                                answer_limit >> 20));
    }
    const long status = response.status;
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    std::optional<std::string> location = redirect ? header(response, "location") : std::nullopt;
    // A redirect status without a Location header ends here too and, being below 400, counts as a
    // success.
    if (!location) {
      // Clamping first keeps an out-of-range status from wrapping: 65,736 would otherwise become
      // 200.
      std::uint16_t code = static_cast<std::uint16_t>(std::clamp(status, 0L, 65'535L));
      // Text is handed over unparsed for good answers only. An error body is still read as JSON so
      // that its code and message reach the caller.
      if (status < 400 && answer == Answer::Text) {
        WebReply reply = WebReply::success(nullptr, code);
        reply.text = std::move(response.body);
        return reply;
      }
      json parsed = parse_body(response.body);
      return status >= 400 ? WebReply::failed(code, std::move(parsed))
                           : WebReply::success(std::move(parsed), code);
    }
    // A redirect is followed only within the same scheme, host and port: the
    // token and the body never go anywhere else.
    std::string next = *location;
    // Only a path such as "/a" is completed. "//host/a" and "a/b" stay as they are, have no origin
    // and are refused by the next test.
    if (next.starts_with("/") && !next.starts_with("//")) next = origin_text(request.url) + next;
    // Compared with the first URL's origin, not the previous hop's. A target that does not split
    // is nullopt and so differs from origin, which is set.
    if (url_origin(next) != origin || hop >= kRedirectLimit) {
      return WebReply::local_failure(base::fill(
          "the web service sent the request on to another address ({}); it was not followed",
          next));
    }
    request.url = next;
    // A 303 turns any method into GET, while 301 and 302 do so just for POST. 307 and 308 repeat
    // the method and body unchanged.
    if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
      request.method = "GET";
      request.body.reset();
      std::erase_if(request.headers, [](const auto& h) { return h.first == "Content-Type"; });
    }
  }
}

// Without a token, or with an account of another server, this answers 401 without sending
// anything; reply_code reads that as "signed_out". The path is joined directly to the base URL, so
// it needs its leading slash.
WebReply web_request_signed(Office& office, std::string_view method, std::string_view path,
                            const std::optional<json>& body, std::size_t answer_limit,
                            Resend resend, Answer answer) {
  std::optional<std::string> token;
  try {
    token = account_token(office);
  } catch (const base::Failure& failure) {
    // A failing credential store is reported as what it is, not as a
    // user who is signed out.
    return WebReply::local_failure(failure.message());
  }
  if (!token) return WebReply::failed(401, nullptr);
  Settings settings = load_settings(office);
  const std::string base = server_base_url(settings);
  if (!settings.account || settings.account->server != base) return WebReply::failed(401, nullptr);
  return web_request(office, method, base + std::string(path), token, body, answer_limit, resend,
                     answer);
}

// The order decides: 401 and 429 win over a code in the body, but a body code wins over 404. A 404
// with code "key" gives "key"; a bare 404 gives "no_access".
std::string reply_code(const WebReply& reply) {
  if (reply.kind == WebReply::Kind::Unreachable) return "offline";
  if (reply.status == 401) return "signed_out";
  if (reply.status == 429) return "too_many";
  if (reply.body.is_object()) {
    auto code = reply.body.find("code");
    if (code != reply.body.end() && code->is_string()) return code->get<std::string>();
  }
  if (reply.status == 404) return "no_access";
  return "error";
}

std::string reply_error(const WebReply& reply) {
  if (reply.kind == WebReply::Kind::Unreachable) return reply.error;
  if (reply.body.is_object()) {
    auto error = reply.body.find("error");
    if (error != reply.body.end() && error->is_string()) return error->get<std::string>();
  }
  return base::fill("HTTP {}", reply.status);
}

json failed_reply_answer(const WebReply& reply) {
  return {{"code", reply_code(reply)}, {"error", reply_error(reply)}, {"ok", false}};
}

json reply_field(const WebReply& reply, std::string_view key) {
  if (!reply.ok()) return failed_reply_answer(reply);
  return {{"ok", true}, {std::string(key), reply.body}};
}

void set_job_sleep(Office& office, std::function<void(std::chrono::milliseconds)> sleep) {
  JobSleep& hook = office.extension<JobSleep>();
  std::lock_guard<std::mutex> hold(hook.mutex);
  hook.sleep = std::move(sleep);
}

// Starts the job with a POST and polls it until it stops working. A first answer without a textual
// "job" is already the result and is returned as it is.
WebReply wait_for_job(Office& office, std::string_view path, const std::optional<json>& body,
                      std::size_t answer_limit) {
  WebReply started = web_request_signed(office, "POST", path, body, answer_limit);
  if (!started.ok()) return started;
  if (!started.body.is_object() || !started.body.contains("job") ||
      !started.body["job"].is_string()) {
    return started;
  }
  const std::string job = started.body["job"].get<std::string>();
  const std::uint64_t start = office.now_millis();
  for (unsigned poll = 0;; ++poll) {
    // The pauses are 250, 500, 1000 and then 2000 ms for every later poll; the cap on the shift
    // stops the doubling. The first pause comes before the first poll.
    job_sleep(office, std::chrono::milliseconds(250u << std::min(poll, 3u)));
    // Each poll reads the token again, so signing out while a job runs ends the wait with 401. The
    // job id comes from the server and is escaped to stay one path segment.
    WebReply state =
        web_request_signed(office, "GET", "/api/jobs/" + path_segment(job), std::nullopt, answer_limit);
    if (!state.ok()) return state;
    // Only a literal true keeps the loop going; a missing or differently typed "working" ends it.
    // The object test must come first, since value() throws on other JSON types.
    if (!state.body.is_object() || state.body.value("working", json()) != json(true)) return state;
    const std::uint64_t now = office.now_millis();
    // The first test guards the unsigned subtraction: if the clock is set back from 5000 to 4000,
    // the difference would wrap to a huge number and end the wait at once.
    if (now > start && now - start > kJobGiveUpMillis) {
      return WebReply::failed(
          504, json{{"code", "voziv_ivuradadud"},
                    {"error",
                     "Redaz Ozaruzevez is still preparing the event; try again in a few minutes"}});
    }
  }
}

// A code without its own sentence, such as "too_many", falls through to the error text given by
// the caller.
std::string send_error_message(std::string_view code, std::string_view error) {
  const std::string host(kServiceHostName);
  if (code == "clock" || code == "not_synced") {
    return "this computer's clock runs ahead: some changes wait; set the computer's time, then "
           "send";
  }
  if (code == "offline") {
    return host + " does not answer: sending to Redaz Ozaruzevez waits for the connection";
  }
  if (code == "need_key") return "the show has no event's key on " + host;
  if (code == "no_access") return "you no longer work on this show on " + host;
  if (code == "signed_out") return "sign in to " + host + " to send to Redaz Ozaruzevez";
  return std::string(error);
}

// Works from the whole reply and words "key" and "too_many" itself, unlike send_error_message.
// Other codes fall back to reply_error, so a bare 503 reads "HTTP 503".
std::string relay_error_message(const WebReply& reply) {
  const std::string host(kServiceHostName);
  const std::string code = reply_code(reply);
  if (code == "key") {
    return "Redaz Ozaruzevez does not know the show's key: it only accepts the key of an event "
           "that is not over yet";
  }
  if (code == "offline") return host + " does not answer; try again once the connection is back";
  if (code == "need_key") return "the show has no event's key on " + host;
  if (code == "too_many") {
    return "too many downloads from Redaz Ozaruzevez for this account; try again in an hour";
  }
  if (code == "no_access") return "you no longer work on this show on " + host;
  if (code == "signed_out") return "sign in to " + host + " first";
  return reply_error(reply);
}

std::string path_segment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Escapes byte by byte, so "a/é" in UTF-8 becomes "a%2F%C3%A9". The unsigned type keeps c >> 4
  // within the 16 hex digits.
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '~' || c == '.';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  // "." and ".." would move up the path: escape them whole.
  if (out == "." || out == "..") {
    std::string escaped;
    for (std::size_t i = 0; i < out.size(); ++i) escaped += "%2E";
    return escaped;
  }
  return out;
}

}  // namespace corvano::office
