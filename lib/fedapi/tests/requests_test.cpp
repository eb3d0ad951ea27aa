// The federation request layer: query building and encoding, endpoint
// kinds, the answer rules, and the 202 and retry budgets driven through a
// scripted transport.

#include "corvano/fedapi/requests.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "corvano/base/failure.hpp"

namespace corvano::fedapi {
namespace requests_test {

using nlohmann::json;
using std::chrono::seconds;

// Ends without a slash, because the paths in the call plans bring their own.
constexpr std::string_view kBase = "https://fed.example/api/veranstaltersoftware/v2";

// A transport that answers from a script: a response, or a failure text
// (status 0).
struct Script {
  std::deque<FedResponse> answers;
  std::vector<FedRequest> sent;
  // Delays are noted here and not slept, so minutes of waiting can be tested at once.
  std::vector<std::chrono::nanoseconds> waits;

  // The returned function holds a pointer to this script, so the script must outlive it. Requests
  // are stored before the answer is looked at, which means attempts that end in a throw count in
  // sent as well.
  FedTransport transport() {
    return [this](const FedRequest& request) {
      sent.push_back(request);
      FedResponse answer = answers.front();
      answers.pop_front();
      if (answer.status == 0) throw base::Failure(answer.body);
      return answer;
    };
  }
  FedWaiter waiter() {
    return [this](std::chrono::nanoseconds delay) { waits.push_back(delay); };
  }
  // Builds the call with the retry settings used for sending and runs it to its end. The script
  // needs an answer for every attempt, as the deque is read without a check for empty.
  std::variant<json, FedError> drive(FedCallPlan plan) {
    FedCall call = fed_call_new(kBase, std::move(plan), kSendRetry);
    return fed_drive_call(call, transport(), waiter());
  }
};

FedCallPlan get(std::string path) {
  return FedCallPlan{std::move(path), {}, std::nullopt, FedMethod::Get};
}

// Puts both outcomes into one text for comparison. The "done: " prefix keeps a successful answer
// from being mistaken for an error message.
std::string error_text(const std::variant<json, FedError>& result) {
  if (const auto* error = std::get_if<FedError>(&result)) return fed_error_fmt(*error);
  return "done: " + std::get<json>(result).dump();
}

TEST(FedRequests, QueryIsSortedByKeyAndEncoded) {
  FedCallPlan plan{"/lookupZuweisung",
                   {{"veltra_key", "k"}, {"access_key", "a b&c"}},
                   std::nullopt,
                   FedMethod::Get};
  FedRequest request = fed_build_request(kBase, plan);
  // The pairs are given in the wrong order and come out sorted by key. A space becomes a plus and
  // the ampersand %26, so it cannot split the value in two.
  EXPECT_EQ(request.url, std::string(kBase) + "/lookupZuweisung?access_key=a+b%26c&veltra_key=k");
  ASSERT_EQ(request.headers.size(), 1u);
  EXPECT_EQ(request.headers[0].first, "Accept");
  EXPECT_FALSE(request.body);

  // Equal keys keep their given order, so x=2 stays ahead of x=1. é is encoded byte by byte from
  // its UTF-8 form, as %C3%A9.
  plan.query = {{"x", "2"}, {"ab", "é~*/"}, {"x", "1"}, {"a", "=?#%+"}};
  EXPECT_EQ(fed_build_request(kBase, plan).url,
            std::string(kBase) + "/lookupZuweisung?a=%3D%3F%23%25%2B&ab=%C3%A9~*%2F&x=2&x=1");
  EXPECT_EQ(fed_query_encode("!$'()*,-.:;@_~ Az09"), "!$'()*,-.:;@_~+Az09");
}

TEST(FedRequests, BodyAndHeaders) {
  FedRequest put = fed_build_request(kBase, {"/putResultate", {}, json::object(), FedMethod::Post});
  EXPECT_EQ(put.url, std::string(kBase) + "/putResultate");
  EXPECT_EQ(put.body, "{}");
  // A body adds the Content-Type header after Accept; a request without one has Accept alone.
  ASSERT_EQ(put.headers.size(), 2u);
  EXPECT_EQ(put.headers[1], (std::pair<std::string, std::string>(
                                "Content-Type", "application/json;charset=utf-8")));
  FedRequest nested = fed_build_request(
      kBase, {"/p", {}, json{{"b", json::array({1, "x"})}, {"a", nullptr}}, FedMethod::Post});
  // The JSON library keeps object keys sorted, so a comes before b although it was added second.
  EXPECT_EQ(nested.body, R"({"a":null,"b":[1,"x"]})");
  // A JSON null is still a body and is sent as the text null. Only an unset body sends nothing.
  EXPECT_EQ(fed_build_request(kBase, {"/p", {}, json(), FedMethod::Post}).body, "null");
}

TEST(FedRequests, EndpointKinds) {
  // The kind depends on the first path segment, with any leading slashes skipped and whatever
  // follows ignored. Case matters, so /GetPersonen falls under Other.
  const std::pair<std::string_view, EndpointKind> cases[] = {
      {"/deleteStartlisten/4711", EndpointKind::DeleteStartlisten},
      {"getPersonen", EndpointKind::GetPersonen},
      {"//getPersonen/1", EndpointKind::GetPersonen},
      {"/GetPersonen", EndpointKind::Other},
      {"/getBackups", EndpointKind::Backup},
      {"/updateWertungen", EndpointKind::Programmes},
      {"/getStammdaten", EndpointKind::GetStammdaten},
      {"", EndpointKind::Other},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(classify_endpoint(path), kind) << path;
  // The load flag decides how a 202 is treated: a load waits and asks again, while /getStammdaten
  // takes the 202 as its answer, as the first case of the next test shows.
  EXPECT_TRUE(fed_call_new(kBase, get("/getOffizielle"), kSendRetry).load);
  EXPECT_FALSE(fed_call_new(kBase, get("/getStammdaten"), kSendRetry).load);
}

TEST(FedRequests, AnswersAreClassified) {
  struct Case {
    FedMethod method;
    std::string path;
    FedResponse answer;
    std::string expected;
  };
  // Outside a load, 202 counts as success, and a blank body reads as null. A refusal shows the
  // body's message only if it is a non-empty text inside an object; otherwise the status text is
  // used. Gateway statuses are worded as unreachable, while 500 and 501 are refusals.
  const Case cases[] = {
      {FedMethod::Get, "/getStammdaten", {"", R"({"a":1})", 202}, R"(done: {"a":1})"},
      {FedMethod::Post, "/putResultate", {"", " \t\r\n", 202}, "done: null"},
      {FedMethod::Post, "/putResultate", {"", "", 200}, "done: null"},
      {FedMethod::Post,
       "/putResultate",
       {"", "{} x", 200},
       "Redaz Ozaruzevez sent an answer that cannot be read: "},
      {FedMethod::Post,
       "/putResultate",
       {"", "", 503},
       "Redaz Ozaruzevez could not be reached: 503 "},
      {FedMethod::Delete,
       "/deleteStartlisten/1",
       {"Gateway", "", 502},
       "Redaz Ozaruzevez could not be reached: 502 Gateway"},
      {FedMethod::Post,
       "/putResultate",
       {"", R"({"message":"Simulation: no access_key"})", 403},
       "Redaz Ozaruzevez refused the request (403): Simulation: no access_key"},
      {FedMethod::Post,
       "/putResultate",
       {"Forbidden", R"({"message":""})", 403},
       "Redaz Ozaruzevez refused the request (403): Forbidden"},
      {FedMethod::Get,
       "/x",
       {"", R"(["message"])", 500},
       "Redaz Ozaruzevez refused the request (500): "},
      {FedMethod::Get,
       "/x",
       {"Not Impl", "oops", 501},
       "Redaz Ozaruzevez refused the request (501): Not Impl"},
      {FedMethod::Get,
       "/x",
       {"", R"({"message":7})", 301},
       "Redaz Ozaruzevez refused the request (301): "},
  };
  for (const Case& c : cases) {
    Script script;
    script.answers.push_back(c.answer);
    std::string got = error_text(script.drive({c.path, {}, std::nullopt, c.method}));
    // Only the beginning is compared, because the parser's own wording follows "cannot be read: ".
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.path << " " << c.answer.status;
    // One request and no wait: neither a refused GET nor a gateway answer to a POST or DELETE is
    // tried again.
    EXPECT_EQ(script.sent.size(), 1u);
    EXPECT_TRUE(script.waits.empty());
  }
}

TEST(FedRequests, LoadWaitsOutItsBudgetOf202) {
  // The two counts sit on either side of the limit. After 150 answers of 202 the 151st request
  // gets the data; with one more 202 that same request uses up the budget, and the final 200 is
  // never fetched.
  for (std::uint32_t count : {150u, 151u}) {
    Script script;
    for (std::uint32_t i = 0; i < count; ++i) script.answers.push_back({"", "", 202});
    script.answers.push_back({"", R"({"data":1})", 200});
    std::string got = error_text(script.drive(get("/getVeranstaltung")));
    if (count == 150) {
      EXPECT_EQ(got, R"(done: {"data":1})");
      EXPECT_EQ(script.sent.size(), 151u);
    } else {
      EXPECT_EQ(got, "Redaz Ozaruzevez is still preparing the data; try again in a few minutes");
      EXPECT_EQ(script.sent.size(), 151u);
    }
    // At four seconds each, as checked on the first, 150 waits come to ten minutes.
    EXPECT_EQ(script.waits.size(), 150u);
    EXPECT_EQ(script.waits.front(), seconds(4));
  }
}

TEST(FedRequests, GetRetriesGatewayAnswersAndTransportFailures) {
  Script script;
  script.answers = {{"", "", 502}, {"", "", 503}, {"", "", 504}, {"", "[]", 200}};
  EXPECT_EQ(error_text(script.drive(get("/getStammdaten"))), "done: []");
  // The wait grows by two seconds per retry, and three retries are allowed.
  EXPECT_EQ(script.waits,
            (std::vector<std::chrono::nanoseconds>{seconds(2), seconds(4), seconds(6)}));
  for (const FedRequest& sent : script.sent) EXPECT_EQ(sent.url, script.sent.front().url);

  // Gateway answers and transport failures share one budget; the fourth fails.
  Script mixed;
  mixed.answers = {{"", "refused", 0}, {"", "", 503}, {"", "reset", 0}, {"Bad Gateway", "", 502}};
  // The message describes the last failure, not the first; the refused connection and the reset
  // before it are not mentioned.
  EXPECT_EQ(error_text(mixed.drive(get("/getStammdaten"))),
            "Redaz Ozaruzevez could not be reached: 502 Bad Gateway");
  EXPECT_EQ(mixed.sent.size(), 4u);

  Script failing;
  // When the budget ends on a transport failure, the text it threw takes the place of the status.
  failing.answers = {{"", "a", 0}, {"", "b", 0}, {"", "c", 0}, {"", "no route", 0}};
  EXPECT_EQ(error_text(failing.drive(get("/lookupZuweisung"))),
            "Redaz Ozaruzevez could not be reached: no route");

  // A POST is never repeated, not even after a transport failure.
  Script post;
  post.answers = {{"", "refused", 0}};
  EXPECT_EQ(error_text(post.drive({"/putResultate", {}, json::object(), FedMethod::Post})),
            "Redaz Ozaruzevez could not be reached: refused");
  EXPECT_TRUE(post.waits.empty());
}

}  // namespace requests_test
}  // namespace corvano::fedapi
