// The federation request layer: building a request from its description,
// classifying endpoints, and the answer rules with their two budgets (202
// waits of a load; retries of a GET after 502 to 504 or a transport failure).

#include "corvano/fedapi/requests.hpp"

#include <algorithm>
#include <array>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::fedapi {

namespace {

// The placeholders are filled in order: the status first, then the message.
constexpr std::string_view kRefusedText = "Redaz Ozaruzevez refused the request ({}): {}";
constexpr std::string_view kUnreachableText = "Redaz Ozaruzevez could not be reached: {}";
constexpr std::string_view kPreparingText =
    "Redaz Ozaruzevez is still preparing the data; try again in a few minutes";
constexpr std::string_view kUnreadableText =
    "Redaz Ozaruzevez sent an answer that cannot be read: {}";

struct EndpointName {
  std::string_view segment;
  EndpointKind kind;
};

// The stated size must follow the rows: one row too many does not compile, and one too few leaves
// an empty segment at the end, which no path can match. Several names may share a kind, as the
// backup calls do.
constexpr std::array<EndpointName, 17> kEndpoints{{
    {"getVeranstaltung", EndpointKind::GetVeranstaltung},
    {"getPersonen", EndpointKind::GetPersonen},
    {"getPferde", EndpointKind::GetPferde},
    {"getOffizielle", EndpointKind::GetOffizielle},
    {"getStammdaten", EndpointKind::GetStammdaten},
    {"lookupZuweisung", EndpointKind::LookupZuweisung},
    {"putStartlisten", EndpointKind::PutStartlisten},
    {"deleteStartlisten", EndpointKind::DeleteStartlisten},
    {"putResultate", EndpointKind::PutResultate},
    {"putZwischenresultate", EndpointKind::PutZwischenresultate},
    {"putVeranstaltung", EndpointKind::PutVeranstaltung},
    {"putGeolocation", EndpointKind::PutGeolocation},
    {"getBackup", EndpointKind::Backup},
    {"getBackups", EndpointKind::Backup},
    {"putBackup", EndpointKind::Backup},
    {"updateProgramme", EndpointKind::Programmes},
    {"updateWertungen", EndpointKind::Programmes},
}};

bool is_blank_byte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_blank(std::string_view text) {
  // True for an empty text as well, which is how an answer without a body counts as blank.
  return std::all_of(text.begin(), text.end(), is_blank_byte);
}

bool passes_unencoded(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // "+" is missing from this set on purpose of the encoding: a blank is written as "+", so a real
  // plus sign has to become %2B to stay distinct.
  return std::string_view("!$'()*,-.:;@_~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The retry of a GET after 502 to 504 or a transport failure: n times the
// base delay for the n-th; anything else fails as unreachable.
FedStep retry_or_fail(FedCall& call, std::string text) {
  // Only a GET is repeated, since another method may already have taken effect before its answer
  // was lost. With max_retries 2 the third failure is final.
  if (call.request.method != FedMethod::Get || call.retries >= call.retry.max_retries) {
    return FedFailed{FedUnreachable{std::move(text)}};
  }
  // Counted before the delay is worked out, so the first retry waits one base delay and not zero.
  ++call.retries;
  return FedWait{call.retry.base_delay * call.retries};
}

// The message of a refusal: a non-empty "message" text of an object body,
// else the status text.
std::string refusal_message(const FedResponse& response) {
  // An error page that is not JSON makes the parser throw; the failure is swallowed and the status
  // text serves instead, so the refusal itself is still reported.
  try {
    nlohmann::json value = base::json::parse_json_value(response.body);
    if (value.is_object()) {
      auto found = value.find("message");
      if (found != value.end() && found->is_string() &&
          !found->get_ref<const std::string&>().empty()) {
        return found->get<std::string>();
      }
    }
  } catch (const base::Failure&) {
  }
  return response.status_text;
}

}  // namespace

std::string_view fed_method_text(FedMethod method) {
  switch (method) {
    case FedMethod::Get:
      return "GET";
    case FedMethod::Post:
      return "POST";
    case FedMethod::Patch:
      return "PATCH";
    case FedMethod::Delete:
      return "DELETE";
  }
  return "GET";
}

EndpointKind classify_endpoint(std::string_view path) {
  // Leading slashes are skipped and the text up to the next one is compared exactly:
  // "/getPersonen/12" is looked up as "getPersonen". A path of slashes alone is Other.
  std::size_t start = path.find_first_not_of('/');
  if (start == std::string_view::npos) return EndpointKind::Other;
  std::string_view rest = path.substr(start);
  std::string_view segment = rest.substr(0, rest.find('/'));
  for (const EndpointName& endpoint : kEndpoints) {
    if (endpoint.segment == segment) return endpoint.kind;
  }
  return EndpointKind::Other;
}

std::string fed_error_fmt(const FedError& error) {
  // One overload per kind of error: std::visit does not compile if a new kind is added without its
  // text.
  struct Text {
    std::string operator()(const FedRefused& e) const {
      return base::fill(kRefusedText, e.status, e.message);
    }
    std::string operator()(const FedUnreachable& e) const {
      return base::fill(kUnreachableText, e.text);
    }
    std::string operator()(const FedPreparing&) const { return std::string(kPreparingText); }
    std::string operator()(const FedUnreadable& e) const {
      return base::fill(kUnreadableText, e.text);
    }
  };
  return std::visit(Text{}, error);
}

std::string fed_query_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // The unsigned form keeps the shift below from giving a negative index for bytes above 0x7F.
    // For example "ü b+" becomes "%C3%BC+b%2B".
    const auto c = static_cast<unsigned char>(ch);
    if (passes_unencoded(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

FedRequest fed_build_request(std::string_view base, FedCallPlan plan) {
  // Gives the query a fixed order by key; the stable sort keeps repeated keys in the order the
  // caller gave them.
  std::stable_sort(plan.query.begin(), plan.query.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string query;
  for (const auto& [key, value] : plan.query) {
    // An empty query marks the first pair. Even an empty key and value add "=", so the separator
    // is right from the second pair on.
    if (!query.empty()) query += '&';
    query += fed_query_encode(key);
    query += '=';
    query += fed_query_encode(value);
  }
  FedRequest request;
  // Base and path are joined as they are, neither encoded nor given a slash between them.
  request.url = std::string(base) + plan.path;
  if (!query.empty()) request.url += "?" + query;
  request.headers.emplace_back("Accept", "application/json, text/plain, */*");
  // A present body holding JSON null is still sent; only an absent one leaves out the body and its
  // content type.
  if (plan.body) {
    request.headers.emplace_back("Content-Type", "application/json;charset=utf-8");
    request.body = base::json::json_value_to_text(*plan.body);
  }
  request.method = plan.method;
  return request;
}

FedCall fed_call_new(std::string_view base, FedCallPlan plan, const RetryConfig& retry) {
  FedCall call;
  // Rests on the declared order of EndpointKind: kinds before GetStammdaten are loads, so moving
  // an enumerator changes which calls wait on a 202. The path must be classified before the plan
  // is moved away below.
  call.load = static_cast<std::uint8_t>(classify_endpoint(plan.path)) <
              static_cast<std::uint8_t>(EndpointKind::GetStammdaten);
  call.request = fed_build_request(base, std::move(plan));
  call.retry = retry;
  return call;
}

FedRequest fed_next_request(const FedCall& call) {
  return call.request;
}

FedStep fed_handle_response(FedCall& call, const FedResponse& response) {
  const std::uint16_t status = response.status;
  // Must come before the general 2xx case, which would take a 202 for a finished answer, as it
  // does for calls that are not loads. With max_waits 3, three answers lead to a wait and the
  // fourth fails as still preparing.
  if (status == 202 && call.load) {
    ++call.waits;
    if (call.waits <= call.retry.max_waits) return FedWait{call.retry.load_wait};
    return FedFailed{FedPreparing{}};
  }
  if (status >= 200 && status <= 299) {
    // A blank body is a success with JSON null; the parser would turn it down.
    if (is_blank(response.body)) return FedDone{nullptr};
    try {
      return FedDone{base::json::parse_json_value(response.body)};
    } catch (const base::Failure& failure) {
      // A successful status with an unreadable body fails at once and is not retried.
      return FedFailed{FedUnreadable{failure.message()}};
    }
  }
  if (status >= 502 && status <= 504) {
    return retry_or_fail(call, std::to_string(status) + " " + response.status_text);
  }
  // Takes what is left, such as redirects, 4xx, 500 and 501: none of them is retried.
  return FedFailed{FedRefused{status, refusal_message(response)}};
}

// Transport failures draw on the same retry count as the 502 to 504 answers, so mixing the two
// gains no extra attempts.
FedStep fed_retry_delay(FedCall& call, std::string_view failure) {
  return retry_or_fail(call, std::string(failure));
}

// Sends, judges the answer, waits and sends again until the call is done or failed. Each wait uses
// up one of the two budgets in the call, so there are at most 1 + max_waits + max_retries sends.
std::variant<nlohmann::json, FedError> fed_drive_call(FedCall& call, const FedTransport& transport,
                                                      const FedWaiter& wait) {
  FedRequest request = fed_next_request(call);
  for (;;) {
    FedStep step = [&]() -> FedStep {
      try {
        return fed_handle_response(call, transport(request));
      } catch (const base::Failure& failure) {
        return fed_retry_delay(call, failure.message());
      }
    }();
    if (auto* waiting = std::get_if<FedWait>(&step)) {
      wait(waiting->delay);
      request = fed_next_request(call);
    } else if (auto* done = std::get_if<FedDone>(&step)) {
      return std::move(done->value);
    } else if (auto* failed = std::get_if<FedFailed>(&step)) {
      return std::move(failed->error);
    } else {
      request = std::get<FedSend>(std::move(step)).request;
    }
  }
}

}  // namespace corvano::fedapi
