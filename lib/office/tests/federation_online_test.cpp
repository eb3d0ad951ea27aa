// Sending an online show through `Office::call` and the stand-in of the web
// service: start lists and results go as the service's send jobs between two
// synchronisations, what a job recorded comes back with the pull, and the
// service's record of what the federation received is the show's log. A
// refused upload records nothing anywhere and goes through when sent again;
// the service's refusals become the user's messages, never with the key.

#include <gtest/gtest.h>

#include <thread>

#include "corvano/office/practice.hpp"
#include "corvano/show/state.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing::federation_online_test {
namespace {

using online_fixture::OnlineTest;

constexpr const char* kKey = "fed-key-77";

class OnlineSend : public OnlineTest {
 protected:
  // A show of the sample event (not a practice show), put online with its
  // key; its jumping class without teams set up.
  OnlineSend() {
    const FederationAnswers answers = build_training_show("2026-03-10", "fr");
    show_ = create_show_from_federation_answers(*desk.office, "anna", answers.master_data,
                                                answers.officials, answers.event);
    const show::ShowState before = state();
    service.add_event(kKey, before.event->id, "Concours");
    const json made = desk.ok("put_online", {{"show", show_}, {"access_key", kKey}});
    EXPECT_EQ(made.value("outcome", ""), "made") << made.dump();
    remote_ = made.value("remote", "");
    for (const auto& [id, row] : before.published_classes) {
      if (row.discipline == "CS" && !row.team_size) {
        published_ = id;
        break;
      }
    }
    class_ = desk.ok("set_up_class", {{"show", show_}, {"published", published_}})["class"]
                 .get<std::string>();
  }

  show::ShowState state() {
    show::ShowState out;
    with_open_show(*desk.office, show_, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }
  json args(json values) {
    values["show"] = show_;
    return values;
  }
  std::string send_path() const { return "/api/shows/" + remote_ + "/send"; }
  // The sending view's row of the set-up class.
  json send_row() {
    const json view = desk.ok("sending", args({}));
    for (const json& row : view["rows"]) {
      if (row["class"]["id"] == class_) return row;
    }
    ADD_FAILURE() << "no row of " << class_;
    return {};
  }
  void enter_results() {
    const std::vector<show::Start> starts = state().start_lists.at(class_);
    for (std::size_t i = 0; i < 3; ++i) {
      desk.ok(
          "edit_result",
          args({{"class", class_},
                {"entry", starts[i].entry},
                {"values",
                 {{"strafpunkte_initial_1", std::to_string(4 * i)}, {"zeit_initial_1", "70"}}}}));
    }
    desk.ok("set_role",
            args({{"class", class_}, {"person", state().officials.begin()->first}, {"role", "R"}}));
  }

  std::string show_;
  std::string remote_;
  std::uint64_t published_ = 0;
  std::string class_;
};

TEST_F(OnlineSend, StartListsAndResultsGoAsTheServicesJobs) {
  EXPECT_EQ(desk.ok("connection", args({}))["server"], "stage");
  service.set_job_polls(2);
  const std::vector<std::string> before = desk.operation_ids(show_);

  const json answer = desk.ok(
      "send", args({{"what", "start_lists"}, {"published", published_}, {"language", "fr"}}));
  EXPECT_EQ(
      answer,
      json({{"sent", "start_lists"},
            {"server", "stage"},
            {"touched", {{"classes", {"1"}}, {"horses", json::array()}, {"riders", json::array()}}},
            {"warnings", json::array()}}));
  // The job's body: the arguments as given and the newest operation, which
  // the first synchronisation had pushed.
  EXPECT_EQ(service.last(send_path()).body, json({{"class", nullptr},
                                                  {"id", nullptr},
                                                  {"language", "fr"},
                                                  {"published", published_},
                                                  {"through", before.back()},
                                                  {"what", "start_lists"}}));
  EXPECT_EQ(service.federation_calls(),
            (std::vector<std::string>{"POST putStartlisten", "POST putVeranstaltung"}));
  EXPECT_FALSE(desk.slept.empty());  // the job was polled

  // What the job recorded came back with the second synchronisation.
  EXPECT_TRUE(state().uploads.contains(show::Upload{show::Upload::StartLists{published_}}));
  EXPECT_EQ(send_row()["start_lists_sent"]["author"], "Anna Muster");
  EXPECT_EQ(desk.operation_ids(show_).size(), before.size() + 1);
  EXPECT_EQ(desk.ok("sync_status", args({}))["pending"], 0);

  // The show's log is the service's record, newest first, the key hidden.
  const json log = desk.ok("simulation_log", args({}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["path"], "putVeranstaltung");
  EXPECT_EQ(log[1]["path"], "putStartlisten");
  EXPECT_EQ(log[1]["body"]["access_key"], "\u2022\u2022\u2022");
  EXPECT_EQ(log.dump().find(kKey), std::string::npos);

  // Results: a look-up answered 503 once is asked again by the job, and
  // the federation's id of the assignment comes back with the pull.
  enter_results();
  service.fail_federation("lookupZuweisung", 503, "");
  EXPECT_EQ(desk.ok("send", args({{"what", "results"}, {"class", class_}}))["warnings"],
            json::array());
  const std::vector<std::string> calls = service.federation_calls();
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.begin() + 6),
            (std::vector<std::string>{"POST putResultate", "POST putVeranstaltung",
                                      "GET lookupZuweisung", "GET lookupZuweisung"}));
  const show::ShowState after = state();
  EXPECT_TRUE(after.uploads.contains(show::Upload{show::Upload::Results{class_}}));
  std::size_t looked_up = 0;
  for (const auto& [id, assignment] : after.assignments) {
    if (assignment.looked_up) {
      ++looked_up;
      EXPECT_GE(assignment.fed_id.value_or(0), 9'000'001u) << id;
    }
  }
  EXPECT_EQ(looked_up, calls.size() - 5);
  EXPECT_EQ(send_row()["results_sent"]["author"], "Anna Muster");
}

TEST_F(OnlineSend, ARefusedUploadRecordsNothingAndGoesThroughWhenSentAgain) {
  service.fail_federation("putStartlisten", 403, std::string("access_key '") + kKey + "' unknown");
  const json send = args({{"what", "start_lists"}, {"published", published_}});
  EXPECT_EQ(desk.error("send", send),
            "Redaz Ozaruzevez refused the request (403): access_key '\u2022\u2022\u2022' unknown");
  EXPECT_EQ(desk.ok("error_log").dump().find(kKey), std::string::npos);
  // Nothing recorded, on the service nor here: the start lists are still due.
  const std::vector<std::string> before = desk.operation_ids(show_);
  EXPECT_EQ(service.show(remote_).ops.size(), before.size());
  EXPECT_EQ(send_row()["start_lists_sent"], nullptr);
  EXPECT_EQ(service.federation_calls(), std::vector<std::string>{"POST putStartlisten"});

  // Sent again: through, with the event update refused as a warning only.
  service.fail_federation("putVeranstaltung", 500, std::string("key ") + kKey + " expired");
  EXPECT_EQ(desk.ok("send", send)["warnings"],
            json::array({"The event's officials and entry counts were not updated at Redaz "
                         "Ozaruzevez. Redaz Ozaruzevez refused the request (500): key "
                         "\u2022\u2022\u2022 expired"}));
  EXPECT_NE(send_row()["start_lists_sent"], nullptr);
  EXPECT_EQ(service.show(remote_).ops.size(), before.size() + 1);
  EXPECT_EQ(desk.operation_ids(show_).size(), before.size() + 1);

  // One send of a show at a time: a second one while the first waits for
  // the service is refused, and the start lists go once.
  service.clear_requests();
  service.hold(send_path());
  std::thread first([&] { desk.ok("send", send); });
  service.wait_until_held();
  EXPECT_EQ(desk.error("send", send), "busy");
  service.release();
  first.join();
  EXPECT_EQ(service.count("POST", send_path()), 1u);
  EXPECT_EQ(service.federation_calls().size(), 5u);
}

TEST_F(OnlineSend, TheServicesRefusalsBecomeTheUsersMessages) {
  // The online road checks no argument: the service reads them.
  EXPECT_EQ(desk.error("send", args({{"what", "start_lists"}, {"published", "12"}})),
            "missing argument published");
  EXPECT_EQ(service.last(send_path()).body["published"], "12");
  EXPECT_EQ(desk.error("send", args({{"what", "results"}, {"class", "nope"}})),
            "unknown class nope");
  EXPECT_TRUE(service.federation_calls().empty());

  // A show the service holds without an event's key.
  desk.make_show("bare", {op("base", 1, 0, show::ClassSet{road_class("k1", "1"), {}})});
  EXPECT_EQ(desk.ok("put_online", {{"show", "bare"}})["outcome"], "made");
  EXPECT_EQ(desk.error("send", {{"show", "bare"}, {"what", "event"}}),
            "the show has no event's key on corvano.app");

  service.remove_member(remote_, user);
  EXPECT_EQ(desk.error("send", args({{"what", "event"}})),
            "you no longer work on this show on corvano.app");
  service.add_member(remote_, user);
  desk.ok("sign_out");
  EXPECT_EQ(desk.error("send", args({{"what", "event"}})),
            "sign in to corvano.app to send to Redaz Ozaruzevez");
  EXPECT_TRUE(service.federation_calls().empty());
  EXPECT_TRUE(state().uploads.empty());
}

}  // namespace
}  // namespace corvano::office::testing::federation_online_test
