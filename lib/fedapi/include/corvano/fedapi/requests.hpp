#pragma once
// The request layer of the federation's organiser-software interface. It
// owns no connection: a request builder describes a call (`FedCallPlan`),
// `fed_call_new` turns it into a request for a transport, and the driver
// hands each answer back to the call, which says what to do next: wait and
// send again, done with a JSON value, or failed with a `FedError`.
//
//   FedCall call = fed_call_new(base, std::move(plan), kSendRetry);
//   std::variant<nlohmann::json, FedError> result =
//       fed_drive_call(call, transport, [](std::chrono::nanoseconds) {});
//
// Retry rules: a load (getVeranstaltung, getPersonen, getPferde,
// getOffizielle) answered 202 is asked again after `load_wait`, at most
// `max_waits` times; a GET answered 502 to 504, or met by a transport
// failure, is asked again after n times `base_delay` for its n-th retry, at
// most `max_retries` times. A request of any other method is never repeated.
// A call never waits by itself: waiting is the driver's.
//
// Every request of one command carries the same call context
// (call_context.hpp); simulation.hpp says how its day key and version text
// are made.

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvano::fedapi {

// The base address of the federation's interface ends in this path.
inline constexpr std::string_view kFedInterfacePath = "/api/veranstaltersoftware/v2";

enum class FedMethod : std::uint8_t { Get, Post, Patch, Delete };
// "GET", "POST", "PATCH", "DELETE".
std::string_view fed_method_text(FedMethod method);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// One call as a request builder describes it.
struct FedCallPlan {
  std::string path;  // below the base, beginning with "/"
  QueryPairs query;  // in the builder's order, not encoded
  std::optional<nlohmann::json> body;
  FedMethod method = FedMethod::Get;
};

// One request ready for a transport.
struct FedRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;  // compact JSON text
  FedMethod method = FedMethod::Get;
};

// What a transport gives back for one request.
struct FedResponse {
  std::string status_text;
  std::string body;
  std::uint16_t status = 0;
};

struct RetryConfig {
  std::chrono::nanoseconds load_wait;
  std::chrono::nanoseconds base_delay;
  std::uint32_t max_waits = 0;
  std::uint32_t max_retries = 0;
};

// The settings of a send: 4 s after a 202, 2 s per retry, 150 waits, 3 retries.
inline constexpr RetryConfig kSendRetry{std::chrono::seconds(4), std::chrono::seconds(2), 150, 3};

// The kind of an endpoint, from the first segment of its path. The kinds
// below `GetStammdaten` are loads.
enum class EndpointKind : std::uint8_t {
  GetVeranstaltung = 0,
  GetPersonen = 1,
  GetPferde = 2,
  GetOffizielle = 3,
  GetStammdaten = 4,
  LookupZuweisung = 5,
  PutStartlisten = 6,
  DeleteStartlisten = 7,
  PutResultate = 8,
  PutZwischenresultate = 9,
  PutVeranstaltung = 10,
  PutGeolocation = 11,
  Backup = 12,      // getBackup, getBackups, putBackup
  Programmes = 13,  // updateProgramme, updateWertungen
  Other = 14,
};

// Leading "/" removed, the text up to the next "/" compared exactly.
EndpointKind classify_endpoint(std::string_view path);

// One call in progress: its request and its two budgets.
struct FedCall {
  FedRequest request;
  RetryConfig retry;
  std::uint32_t waits = 0;
  std::uint32_t retries = 0;
  bool load = false;
};

// The failure of a call.
struct FedRefused {
  std::uint16_t status = 0;
  std::string message;
};
struct FedUnreachable {
  std::string text;
};
struct FedPreparing {};
struct FedUnreadable {
  std::string text;
};
using FedError = std::variant<FedRefused, FedUnreachable, FedPreparing, FedUnreadable>;

// "Redaz Ozaruzevez refused the request ({}): {}", "... could not be reached:
// {}", "... is still preparing the data; try again in a few minutes", "...
// sent an answer that cannot be read: {}".
std::string fed_error_fmt(const FedError& error);

// What a call asks of its driver next.
struct FedSend {
  FedRequest request;
};
struct FedWait {
  std::chrono::nanoseconds delay;
};
struct FedDone {
  nlohmann::json value;  // null for an empty answer
};
struct FedFailed {
  FedError error;
};
using FedStep = std::variant<FedSend, FedWait, FedDone, FedFailed>;

// The query encoding: letters, digits and !$'()*,-.:;@_~ pass, a space is
// "+", every other byte "%" and two upper-case hexadecimal digits.
std::string fed_query_encode(std::string_view text);

// The request of a call description under a base address (without a closing
// "/"): query pairs sorted stably by key bytes and encoded, "Accept" and,
// with a body, "Content-Type". Never fails.
FedRequest fed_build_request(std::string_view base, FedCallPlan plan);

FedCall fed_call_new(std::string_view base, FedCallPlan plan, const RetryConfig& retry);
// A copy of the call's request; the request never changes between attempts.
FedRequest fed_next_request(const FedCall& call);
// The step after an answer: `FedWait`, `FedDone` or `FedFailed`.
FedStep fed_handle_response(FedCall& call, const FedResponse& response);
// The step after a transport failure (no answer at all).
FedStep fed_retry_delay(FedCall& call, std::string_view failure);

// A transport sends one request as it stands and gives back the complete
// answer; it throws `base::Failure` with its own text when no answer came. It
// neither retries, waits nor reads status codes.
using FedTransport = std::function<FedResponse(const FedRequest&)>;
using FedWaiter = std::function<void(std::chrono::nanoseconds)>;

// The driver's loop: send, hand the answer (or failure) to the call, wait
// when told, until the call is done or failed.
std::variant<nlohmann::json, FedError> fed_drive_call(FedCall& call, const FedTransport& transport,
                                                      const FedWaiter& wait);

}  // namespace corvano::fedapi
