// The calls of a send: which assignments are looked up and how, how a
// look-up answer is read, the withdrawal call, and how a run sorts its
// outcomes into changes, warnings and the failure that stops it.

#include "corvano/fedapi/pending_actions.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {
namespace pending_actions_test {

using nlohmann::json;

const FedCallContext kContext{"key", "DAYKEY0000", "3.3.15"};

// Builds an assignment that is due for a look-up: it has no fed_id and is not marked as looked up.
// Person 77 and role id 12 are the values that reappear in the query.
show::Assignment assignment(std::string id, std::string role) {
  show::Assignment a;
  a.id = std::move(id);
  a.role = std::move(role);
  a.person = 77;
  a.role_id = 12;
  a.event = 1;
  return a;
}

TEST(PendingActions, LookupCallOfADueAssignment) {
  std::optional<FedCallPlan> call = fed_lookup_call(assignment("a1", "P"), "k&y");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->method, FedMethod::Get);
  EXPECT_EQ(call->path, "/lookupZuweisung");
  EXPECT_FALSE(call->body);
  // The key stays raw here, with its ampersand; encoding happens only when fed_build_request
  // writes the URL.
  EXPECT_EQ(call->query,
            (QueryPairs{{"access_key", "k&y"}, {"funktion_id", "12"}, {"person_id", "77"}}));

  show::Assignment no_role_id = assignment("a1", "co");  // shorter than the local prefix
  no_role_id.role_id.reset();
  ASSERT_TRUE(fed_lookup_call(no_role_id, "k"));
  // A missing role id does not cancel the call. funktion_id, the second pair, is sent with an
  // empty value instead.
  EXPECT_EQ(fed_lookup_call(no_role_id, "k")->query[1].second, "");

  // Each of three things alone makes a look-up unnecessary: an id that is already known, an
  // earlier look-up, or a role such as co-style that carries the local prefix.
  show::Assignment known = assignment("a1", "P");
  known.fed_id = 5;
  show::Assignment asked = assignment("a1", "P");
  asked.looked_up = true;
  EXPECT_FALSE(fed_lookup_call(known, "k"));
  EXPECT_FALSE(fed_lookup_call(asked, "k"));
  EXPECT_FALSE(fed_lookup_call(assignment("a1", "co-style"), "k"));
}

TEST(PendingActions, LookupAnswersAreRead) {
  // An id is a positive whole number, or digits as text with an optional plus.
  // 18446744073709551615 is 2^64 - 1, the largest that fits; one more gives no id instead of
  // wrapping to 0. Text is not trimmed here, so " 42" is refused.
  const std::pair<json, std::optional<std::uint64_t>> cases[] = {
      {json{{"id", 9000001}}, 9000001},
      {json{{"id", "+42"}}, 42},
      {json{{"id", "18446744073709551615"}}, UINT64_MAX},
      {json{{"id", "18446744073709551616"}}, std::nullopt},
      {json{{"id", "-42"}}, std::nullopt},
      {json{{"id", " 42"}}, std::nullopt},
      {json{{"id", "+"}}, std::nullopt},
      {json{{"id", ""}}, std::nullopt},
      {json{{"id", 0}}, std::nullopt},
      {json{{"id", -3}}, std::nullopt},
      {json{{"id", 1.5}}, std::nullopt},
      {json{{"id", nullptr}}, std::nullopt},
      {json::object(), std::nullopt},
      {json::array({1}), std::nullopt},
  };
  for (const auto& [answer, id] : cases) {
    show::AssignmentLookedUp change = fed_lookup_change("a9", answer);
    // The change names its assignment even when no id could be read, so an answer without an id
    // still yields a change.
    EXPECT_EQ(change.assignment, "a9");
    EXPECT_EQ(change.fed_id, id) << answer.dump();
  }
}

TEST(PendingActions, WithdrawalOfAnyPublishedClass) {
  // Only the published id and the call context go in, no show state, so the withdrawal does not
  // depend on what the show still holds.
  std::vector<SendAction> actions = fed_withdrawal_actions(4711, kContext);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].call.method, FedMethod::Delete);
  EXPECT_EQ(actions[0].call.path, "/deleteStartlisten/4711");
  EXPECT_FALSE(actions[0].call.body);
  // The purpose repeats the id from the path, which lets the outcome of the call be recorded
  // against the right published list.
  const auto& upload = std::get<show::Upload>(actions[0].purpose);
  EXPECT_EQ(std::get<show::Upload::StartListsWithdrawn>(upload.value).published, 4711u);
}

TEST(PendingActions, ResultsOfAnUnknownClassFailBeforeAnyCall) {
  show::ShowState state;
  // The state is empty, so the class cannot be found. The throw comes while the actions are being
  // collected, when no transport is involved yet.
  EXPECT_THROW(fed_collect_actions(state, "nope", kContext), base::Failure);
}

// A run over scripted answers: the upload, an event update, two look-ups.
struct ScriptedRun {
  // Used up from the front, one per request. A script needs at least as many answers as the run
  // sends, since front() on an empty deque is undefined.
  std::deque<FedResponse> answers;
  std::vector<std::string> urls;

  // Feeds the actions to run_send_actions with a transport that notes each URL before it answers.
  // The waiter does nothing, so a retry would cost no real time.
  SendOutcome go(std::vector<SendAction> actions) {
    return run_send_actions(
        std::move(actions), kSendRetry, "https://b",
        [this](const FedRequest& request) {
          urls.push_back(request.url);
          FedResponse answer = answers.front();
          answers.pop_front();
          return answer;
        },
        [](std::chrono::nanoseconds) {});
  }
};

// The order matters: scripted answers are matched to calls by position, and the upload has to come
// first because its failure stops the rest.
std::vector<SendAction> results_send() {
  std::vector<SendAction> actions;
  actions.push_back({show::Upload{show::Upload::Results{"c1"}},
                     FedCallPlan{"/putResultate", {}, json::object(), FedMethod::Post}});
  actions.push_back(
      {SendEventUpdate{}, FedCallPlan{"/putVeranstaltung", {}, json::object(), FedMethod::Post}});
  // The look-up call is dereferenced unchecked, which holds because assignment() with role P is
  // always due.
  actions.push_back({SendAssignmentLookup{"a10"}, *fed_lookup_call(assignment("a10", "P"), "k")});
  actions.push_back({SendAssignmentLookup{"a9"}, *fed_lookup_call(assignment("a9", "P"), "k")});
  return actions;
}

TEST(PendingActions, RunRecordsTheUploadAndAnsweredLookups) {
  ScriptedRun run;
  // Each answer lists status text, body and status. In order they accept the upload, refuse the
  // event update, give a10 its id and refuse the look-up for a9.
  run.answers = {{"", "{}", 200},
                 {"", R"({"message":"closed"})", 409},
                 {"", R"({"id":9000001})", 200},
                 {"", R"({"message":"no"})", 404}};
  SendOutcome outcome = run.go(results_send());
  EXPECT_FALSE(outcome.error);
  ASSERT_EQ(outcome.changes.size(), 2u);
  EXPECT_EQ(
      std::get<show::Upload::Results>(std::get<show::Uploaded>(outcome.changes[0]).upload.value)
          .class_id,
      "c1");
  const auto& looked_up = std::get<show::AssignmentLookedUp>(outcome.changes[1]);
  EXPECT_EQ(looked_up.assignment, "a10");
  EXPECT_EQ(looked_up.fed_id, 9000001u);
  // A refusal after the upload becomes a warning and the run goes on, so all four calls are sent.
  // a9 gets no change and is thus not recorded as asked, which is why its warning promises another
  // try.
  EXPECT_EQ(outcome.warnings,
            (std::vector<std::string>{
                "The event's officials and entry counts were not updated at Redaz Ozaruzevez. "
                "Redaz Ozaruzevez refused the request (409): closed",
                "Redaz Ozaruzevez's id for assignment a9 was not asked; it will be next time. "
                "Redaz Ozaruzevez refused the request (404): no"}));
  EXPECT_EQ(run.urls.size(), 4u);
}

TEST(PendingActions, AFailedUploadStopsTheRunAndRecordsNothing) {
  ScriptedRun run;
  // One answer is enough, because the run must not send a second request once the upload has been
  // refused.
  run.answers = {{"", R"({"message":"Simulation: no access_key"})", 403}};
  SendOutcome outcome = run.go(results_send());
  // The failure is returned in the outcome and not thrown, with changes and warnings both empty.
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(fed_error_fmt(*outcome.error),
            "Redaz Ozaruzevez refused the request (403): Simulation: no access_key");
  EXPECT_TRUE(outcome.changes.empty());
  EXPECT_TRUE(outcome.warnings.empty());
  EXPECT_EQ(run.urls, (std::vector<std::string>{"https://b/putResultate"}));
}

}  // namespace pending_actions_test
}  // namespace corvano::fedapi
