// An answer of the federation's interface as the request layer gets it: a
// load answered "preparing" once and then with the input, and a refusal
// whose body is the input. Any body is taken as a JSON value or an
// unreadable answer; a value is read as the master data, the officials, the
// event with its entries, persons and horses, and an assignment's look-up,
// each to an end or a Failure.

#include <chrono>
#include <string>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/event.hpp"
#include "corvano/fedapi/master_data.hpp"
#include "corvano/fedapi/pending_actions.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/fedapi/requests.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace corvano;

constexpr fedapi::RetryConfig kNoWaiting{std::chrono::nanoseconds(0), std::chrono::nanoseconds(0), 1, 1};

// The value the layer makes of the body, or none for a failed call.
std::optional<nlohmann::json> answer_of(std::string_view body) {
  fedapi::FedCall call = fedapi::fed_call_new(
      "https://fed.example/api/veranstaltersoftware/v2",
      {.path = "/getVeranstaltung/7", .query = {{"access_key", "K"}}}, kNoWaiting);
  int answered = 0;
  const fedapi::FedTransport transport = [&](const fedapi::FedRequest&) {
    return ++answered == 1 ? fedapi::FedResponse{"Accepted", "", 202}
                           : fedapi::FedResponse{"OK", std::string(body), 200};
  };
  auto result = fedapi::fed_drive_call(call, transport, [](std::chrono::nanoseconds) {});
  if (auto* error = std::get_if<fedapi::FedError>(&result)) {
    (void)fedapi::fed_error_fmt(*error);
    return std::nullopt;
  }
  return std::get<nlohmann::json>(std::move(result));
}

void refusal_of(std::string_view body) {
  fedapi::FedCall call = fedapi::fed_call_new("https://fed.example", {.path = "/putResultate",
                                              .method = fedapi::FedMethod::Post}, kNoWaiting);
  const fedapi::FedStep step = fedapi::fed_handle_response(call, {"Unprocessable", std::string(body), 422});
  if (const auto* failed = std::get_if<fedapi::FedFailed>(&step)) (void)fedapi::fed_error_fmt(failed->error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = fuzz::input_text(data, size);
  refusal_of(body);
  const std::optional<nlohmann::json> value = answer_of(body);
  if (!value) return 0;
  fedapi::FedMasterData master;
  std::vector<show::Official> officials;
  try {
    master = fedapi::fed_read_master_data(*value, 1);
  } catch (const base::Failure&) {
  }
  try {
    officials = fedapi::fed_read_officials(*value);
  } catch (const base::Failure&) {
  }
  try {
    std::uint64_t next = 0;
    (void)fedapi::fed_read_event_answer(*value, master, officials, 1,
                                        [&] { return "id-" + std::to_string(++next); });
  } catch (const base::Failure&) {
  }
  try {
    (void)fedapi::fed_lookup_change("A1", *value);
    (void)fedapi::fed_read_person(1, *value);
    (void)fedapi::fed_read_horse(1, *value);
  } catch (const base::Failure&) {
  }
  return 0;
}
