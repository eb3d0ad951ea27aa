// The federation commands through `Office::call`: a practice show's start
// lists and results sent to the simulated server, its log read back, what a
// send records and what a failed one leaves; the connection and the stored
// access key of a show that is not a practice show; and the request layer's
// retries and refusals over HTTP against a loopback server.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "corvano/fedapi/requests.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/web_client.hpp"
#include "corvano/show/store_meta.hpp"
#include "online_fixture.hpp"
#include "practice_fixture.hpp"

namespace corvano::office::testing::federation_commands {
namespace {

// The helpers name a show by its library name. `args` adds that name to a command's arguments, and
// the tests compare `state`, `operation_count` and `logged_paths` from before and after a send to
// see what it changed.
class FederationCommands : public PracticeShowTest {
 protected:
  // Answers a copy of the whole state, taken while the show is open. A snapshot therefore keeps
  // its values when later commands change the show, and the tests can hold one from before a send
  // against one from after it.
  show::ShowState state(const std::string& name) {
    show::ShowState out;
    with_open_show(office(), name, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }
  std::size_t operation_count(const std::string& name) {
    std::size_t count = 0;
    with_open_show(office(), name, [&](show::ShowStore& store) {
      count = static_cast<std::size_t>(show::store_count_operations(store));
    });
    return count;
  }
  // An empty name means the practice show `show_`. `args({})` starts from a null value, which the
  // assignment by key turns into an object, so a command without arguments of its own still names
  // its show.
  json args(json values, const std::string& name = "") {
    values["show"] = name.empty() ? show_ : name;
    return values;
  }
  // The log's paths, oldest first.
  std::vector<std::string> logged_paths(const std::string& name) {
    std::vector<std::string> paths;
    for (const json& request : ok("simulation_log", args({}, name))) {
      // The log lists the newest request first, so putting each path at the front turns the order
      // round: a log of B, A gives A, B.
      paths.insert(paths.begin(), request.at("path").get<std::string>());
    }
    return paths;
  }
  // A plain jumping class of the show, set up, with results for its first
  // three starters.
  std::string jumping_class_with_results() {
    std::optional<std::uint64_t> published;
    // The loop binds to a member of the temporary state, which keeps the whole temporary alive
    // until the loop ends. A call such as `.at()` in this place would return a reference that does
    // not.
    for (const auto& [id, row] : state(show_).published_classes) {
      if (row.discipline == "CS" && !row.team_size) {
        published = id;
        break;
      }
    }
    EXPECT_TRUE(published);
    // The class set up from a published class carries the published number as its id, written as
    // text. The start list is looked up under it here, and `StartListsEventAndWithdrawal` turns it
    // back into the number.
    const std::string id = std::to_string(*published);
    ok("set_up_class", args({{"published", *published}}));
    // Copied into a value of its own: `.at()` refers into a temporary state that is gone at the
    // end of this line.
    const std::vector<show::Start> starts = state(show_).start_lists.at(id);
    // The starters get 0, 4 and 8 faults and the same time of 70, so their results differ by the
    // faults alone. A shorter start list simply gives fewer results.
    for (std::size_t i = 0; i < 3 && i < starts.size(); ++i) {
      ok("edit_result",
         args({{"class", id},
               {"entry", starts[i].entry},
               {"values",
                {{"strafpunkte_initial_1", std::to_string(4 * i)}, {"zeit_initial_1", "70"}}}}));
    }
    // A judge named in the program: the federation's id of this
    // assignment is asked for after the results.
    ok("set_role",
       args({{"class", id}, {"person", state(show_).officials.begin()->first}, {"role", "R"}}));
    return id;
  }
  // A show of the same event that is no practice show.
  std::string plain_show() {
    const FederationAnswers answers = build_training_show("2026-03-10", "fr");
    return create_show_from_federation_answers(office(), "anna", answers.master_data,
                                               answers.officials, answers.event);
  }
};

TEST_F(FederationCommands, PracticeShowSendsResultsToTheSimulation) {
  EXPECT_EQ(ok("simulation_log", args({})), json::array());
  EXPECT_EQ(ok("connection", args({})),
            json::parse(R"({"has_key": true, "key_end": "key", "online": false,
                            "rehearsal": false, "server": "simulation", "training": true})"));

  const std::string id = jumping_class_with_results();
  // Taken after the judge is named and before the send, so the assignments still to be looked up
  // can be told from those that already have an answer.
  const show::ShowState before = state(show_);
  std::vector<std::string> due;
  for (const auto& [assignment_id, assignment] : before.assignments) {
    if (assignment.event && show::is_federation_id(assignment) && !assignment.fed_id &&
        !assignment.looked_up) {
      // Collected in the order of the state's assignments. The checks at the end rely on it, as
      // they expect the simulation to hand out its ids in this same order.
      due.push_back(assignment_id);
    }
  }
  // With nothing due, the checks on the look-ups below would pass without testing anything, so the
  // test stops here.
  ASSERT_FALSE(due.empty());
  const std::size_t operations = operation_count(show_);

  const json answer = ok("send", args({{"what", "results"}, {"class", id}, {"language", "fr"}}));
  // The toast names the class sent.
  const json touched = {{"classes", {state(show_).classes.at(id).number}},
                        {"horses", json::array()},
                        {"riders", json::array()}};
  EXPECT_EQ(answer, json({{"sent", "results"},
                          {"server", "simulation"},
                          {"touched", touched},
                          {"warnings", json::array()}}));

  // One send of results makes several requests: the results first, then the event, then one
  // look-up for each assignment due. With two due the log holds four paths.
  std::vector<std::string> expected{"putResultate", "putVeranstaltung"};
  expected.insert(expected.end(), due.size(), "lookupZuweisung");
  EXPECT_EQ(logged_paths(show_), expected);
  const json log = ok("simulation_log", args({}));
  // The log runs from newest to oldest, so its last row is the first request made, the upload of
  // the results.
  const json& upload = log.back();
  EXPECT_EQ(upload.at("method"), "POST");
  EXPECT_EQ(upload.at("status"), 200);
  EXPECT_EQ(upload.at("body").at("access_key"), "\u2022\u2022\u2022");
  EXPECT_EQ(upload.at("millis"), kPracticeNow);
  // The key must not show up anywhere in the log, be it in a path, a body or an answer; the body
  // checked above has three bullets in its place.
  EXPECT_EQ(log.dump().find(kPracticeAccessKey), std::string::npos);

  // One Uploaded, then one AssignmentLookedUp per look-up with the ids the
  // simulation handed out.
  const show::ShowState after = state(show_);
  EXPECT_EQ(operation_count(show_), operations + 1 + due.size());
  EXPECT_TRUE(after.uploads.contains(show::Upload{show::Upload::Results{id}}));
  for (std::size_t i = 0; i < due.size(); ++i) {
    const show::Assignment& assignment = after.assignments.at(due[i]);
    EXPECT_TRUE(assignment.looked_up);
    // The ids count up from 9000001 in the order of the look-ups: the second assignment due gets
    // 9000002.
    EXPECT_EQ(assignment.fed_id, 9'000'001u + i);
  }

  // Sent again: the answered assignments are not asked again.
  ok("send", args({{"what", "results"}, {"class", id}}));
  // The second send adds only the results and the event. With two assignments due at first, the
  // log grows from four paths to six.
  EXPECT_EQ(logged_paths(show_).size(), expected.size() + 2);
  // A send is no edit: undo takes back the judge named before.
  EXPECT_EQ(ok("undo", args({}))["undone"], "set_role");
}

// The connection shows just the last three characters of the key, so "practice-9x7" appears as
// "9x7". A setting of blanks counts as none: the built-in practice key applies again, with its end
// "key".
TEST_F(FederationCommands, TheSettingsCanNameThePracticeKey) {
  update_settings(office(),
                  [](Settings& settings) { settings.practice_access_key = "practice-9x7"; });
  EXPECT_EQ(ok("connection", args({}))["key_end"], "9x7");
  ok("send", args({{"what", "event"}}));
  update_settings(office(), [](Settings& settings) { settings.practice_access_key = "  "; });
  EXPECT_EQ(ok("connection", args({}))["key_end"], "key");
}

TEST_F(FederationCommands, StartListsEventAndWithdrawal) {
  const std::string id = jumping_class_with_results();
  const std::uint64_t published = std::stoull(id);
  // Null until something has carried the event's update; the start lists sent next do so without a
  // send of the event itself.
  EXPECT_EQ(ok("sending", args({}))["event_sent"], nullptr);
  const json lists = ok("send", args({{"what", "start_lists"}, {"published", published}}));
  EXPECT_EQ(lists["sent"], "start_lists");
  EXPECT_EQ(lists["touched"]["classes"],
            json::array({state(show_).published_classes.at(published).number}));
  // The start lists carried the event's update: the sending view shows the event as sent then.
  const json sending = ok("sending", args({}));
  ASSERT_TRUE(sending["event_sent"].is_object());
  bool listed = false;
  for (const json& row : sending["rows"]) {
    if (!row["lists_here"].get<bool>() || row["class"]["published"] != published) continue;
    EXPECT_EQ(sending["event_sent"], row["start_lists_sent"]);
    listed = true;
  }
  // The loop skips rows that do not match, so without this flag a view lacking the class's row
  // would pass unnoticed.
  EXPECT_TRUE(listed);
  EXPECT_EQ(ok("send", args({{"what", "withdraw_start_lists"}, {"published", 4711}}))["sent"],
            "withdraw_start_lists");
  EXPECT_EQ(ok("send", args({{"what", "event"}}))["warnings"], json::array());
  // Three sends give four requests: the start lists bring the event's update along, while the
  // withdrawal is a single request with the number in its path. The last path belongs to the send
  // of the event.
  EXPECT_EQ(logged_paths(show_),
            (std::vector<std::string>{"putStartlisten", "putVeranstaltung",
                                      "deleteStartlisten/4711", "putVeranstaltung"}));
  const show::ShowState after = state(show_);
  EXPECT_TRUE(after.uploads.contains(show::Upload{show::Upload::StartLists{published}}));
  EXPECT_TRUE(after.uploads.contains(show::Upload{show::Upload::StartListsWithdrawn{4711}}));
  EXPECT_TRUE(after.uploads.contains(show::Upload{show::Upload::Event{}}));
}

TEST_F(FederationCommands, BadArgumentsSendAndRecordNothing) {
  const std::size_t operations = operation_count(show_);
  // `what` must be text and is compared with its case, hence the refusal of "Event". `published`
  // must be a whole number that is not negative: the text "12", -1 and 1.5 are all answered as if
  // the argument were missing.
  const std::pair<json, std::string> cases[] = {
      {json::object(), "missing argument what"},
      {{{"what", 1}}, "missing argument what"},
      {{{"what", "Event"}}, "nothing to send called Event"},
      {{{"what", "start_lists"}, {"published", "12"}}, "missing argument published"},
      {{{"what", "start_lists"}, {"published", -1}}, "missing argument published"},
      {{{"what", "withdraw_start_lists"}, {"published", 1.5}}, "missing argument published"},
      {{{"what", "results"}}, "missing argument class"},
      {{{"what", "combined"}}, "missing argument id"},
      {{{"what", "results"}, {"class", "nope"}}, "unknown class nope"},
  };
  for (const auto& [values, message] : cases) {
    EXPECT_EQ(error("send", args(values)), message) << values.dump();
  }
  // Built without `args`, which would have filled in the show.
  EXPECT_EQ(error("send", json{{"what", "event"}}), "missing argument show");
  EXPECT_EQ(logged_paths(show_), std::vector<std::string>{});
  EXPECT_EQ(operation_count(show_), operations);
}

TEST_F(FederationCommands, ShowThatIsNotAPracticeShowNeedsItsKey) {
  const std::string plain = plain_show();
  const std::uint64_t event = state(plain).event->id;
  // The key is filed under the number of the event, not under the show's name.
  const std::string entry = "access_key:" + std::to_string(event);
  EXPECT_EQ(error("send", args({{"what", "event"}}, plain)),
            "enter the event's access key first (given by Redaz Ozaruzevez)");
  EXPECT_EQ(ok("connection", args({}, plain))["has_key"], false);

  // The key is stored trimmed; blanks and null forget it; no key leaves it.
  EXPECT_EQ(ok("set_connection", args({{"access_key", "  abcdé1a2 "}}, plain)),
            json::parse(R"({"has_key": true, "key_end": "1a2", "online": false,
                            "rehearsal": false, "server": "simulation", "training": false})"));
  EXPECT_EQ(office().token_store().get(entry), "abcdé1a2");
  ok("set_connection", args({{"access_key", "xyzé"}}, plain));
  // The end is counted in characters, not bytes. The é takes two bytes in UTF-8, so the last three
  // bytes of "xyzé" would give only "zé".
  EXPECT_EQ(ok("connection", args({}, plain))["key_end"], "yzé");
  // Leaving `access_key` out changes nothing, unlike passing null, which forgets the key.
  ok("set_connection", args({}, plain));
  EXPECT_EQ(office().token_store().get(entry), "xyzé");
  for (const json& forget : {json("   "), json(nullptr), json(5)}) {
    // A key is stored afresh in each round, so that every value is seen to remove one. A number
    // counts as forgetting too.
    ok("set_connection", args({{"access_key", "k2"}}, plain));
    EXPECT_EQ(ok("set_connection", args({{"access_key", forget}}, plain))["has_key"], false);
    EXPECT_EQ(office().token_store().get(entry), std::nullopt);
  }

  // A key of blanks only, stored behind the command's back, is refused by
  // the simulation and nothing is recorded.
  const std::size_t operations = operation_count(plain);
  office().token_store().set(entry, std::string("   "));
  EXPECT_EQ(error("send", args({{"what", "event"}}, plain)),
            "Redaz Ozaruzevez refused the request (403): Simulation: no access_key");
  EXPECT_EQ(operation_count(plain), operations);

  office().token_store().set(entry, std::string("secret-key-1"));
  EXPECT_EQ(ok("send", args({{"what", "event"}}, plain))["server"], "simulation");
  // The refused request is logged as well: two paths, though only the second send recorded an
  // operation.
  EXPECT_EQ(logged_paths(plain),
            (std::vector<std::string>{"putVeranstaltung", "putVeranstaltung"}));
  EXPECT_EQ(ok("simulation_log", args({}, plain)).dump().find("secret-key-1"), std::string::npos);
  EXPECT_EQ(operation_count(plain), operations + 1);
}

TEST_F(FederationCommands, ConnectionOfAShowWithoutEvent) {
  // An empty file opens as a show without an event, so the refusal comes from the missing event
  // and not from a failed opening.
  write_file(library() / "empty.show", "");
  EXPECT_EQ(error("connection", {{"show", "empty"}}),
            "the show has no event from Redaz Ozaruzevez");
  EXPECT_EQ(error("set_connection", {{"show", "empty"}, {"access_key", "k"}}),
            "the show has no event from Redaz Ozaruzevez");
}

TEST_F(FederationCommands, SimulatedLoadsListTheLibrarysPersonsOnce) {
  const std::string plain = plain_show();
  write_file(library() / "broken.show", "not a database");
  const std::optional<json> persons = simulated_load_answer(office(), "getPersonen");
  ASSERT_TRUE(persons);
  // The practice show and the plain one come from the same event and hold the same persons. The
  // count of a single show means that each person is listed once, and that the unreadable file is
  // passed over without failing the load.
  EXPECT_EQ(persons->at("data").at("personen").size(), state(show_).persons.size());
  const std::optional<json> horses = simulated_load_answer(office(), "getPferde");
  ASSERT_TRUE(horses);
  EXPECT_FALSE(horses->at("data").at("pferde").empty());
  EXPECT_EQ(simulated_load_answer(office(), "getVeranstaltung"), std::nullopt);
}

TEST_F(FederationCommands, CallContextCarriesTheDayKeyOfTheSwissDay) {
  // 2026-03-10 22:59:59 UTC is 23:59:59 in Switzerland; a second later it is
  // the next Swiss day.
  now_ = 1'773'183'599'000;
  const fedapi::FedCallContext before = federation_call_context(office(), "k");
  // A minute earlier on the same Swiss day: the key must stay the same, so it depends on the day
  // and not on the exact time.
  now_ = 1'773'183'540'000;
  EXPECT_EQ(federation_call_context(office(), "k").veltra_key, before.veltra_key);
  now_ = 1'773'183'600'000;
  EXPECT_NE(federation_call_context(office(), "k").veltra_key, before.veltra_key);
  EXPECT_EQ(before.veltra_version, "3.3.15");
  EXPECT_EQ(before.access_key, "k");
}

// An online show whose changes the synchronisation leaves unpushed is not
// sent: the web service's job would send an older show.
class FederationOnline : public online_fixture::OnlineTest {};

TEST_F(FederationOnline, UnpushedChangesStopTheSendBeforeTheJob) {
  desk.make_show("E9", base_operations());
  const json made = desk.ok("put_online", {{"show", "E9"}, {"access_key", " event-key "}});
  ASSERT_EQ(made.value("outcome", ""), "made") << made.dump();
  EXPECT_EQ(desk.ok("connection", {{"show", "E9"}})["online"], true);
  desk.now += 120'000;  // this computer's clock runs two minutes ahead
  desk.ok("edit_entry_details", {{"show", "E9"}, {"entry", 11}, {"comment", "ahead"}});
  EXPECT_EQ(
      desk.error("send", {{"show", "E9"}, {"what", "event"}}),
      "this computer's clock runs ahead: some changes wait; set the computer's time, then send");
  // Neither way out was used: no job was posted to the web service, and the simulation's log stays
  // empty.
  EXPECT_EQ(service.count("POST", "/api/shows/" + made.value("remote", "") + "/send"), 0u);
  EXPECT_EQ(desk.ok("simulation_log", {{"show", "E9"}}), json::array());
}

// A loopback federation: GET /getStammdaten fails with 503 twice, then
// answers; POST /putResultate answers 503; /refused answers 404 with the
// federation's message.
class LoopbackFederation {
 public:
  LoopbackFederation() {
    server_.Get("/api/veranstaltersoftware/v2/getStammdaten",
                [this](const httplib::Request&, httplib::Response& response) {
                  // Counted before the comparison, so requests one and two get the 503 and the
                  // third gets the data.
                  if (++gets_ <= 2) {
                    response.status = 503;
                    return;
                  }
                  response.set_content(R"({"data":{"stammdaten":{}}})", "application/json");
                });
    server_.Post("/api/veranstaltersoftware/v2/putResultate",
                 [this](const httplib::Request&, httplib::Response& response) {
                   ++posts_;
                   response.status = 503;
                 });
    server_.Get("/api/veranstaltersoftware/v2/refused",
                [](const httplib::Request&, httplib::Response& response) {
                  response.status = 404;
                  response.set_content(R"({"message":"access_key not found"})", "application/json");
                });
    // The system picks a free port. Binding happens before the thread starts, so `port_` is set
    // before anyone asks for `base()`.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor returns only once the server runs. A `stop()` that came earlier could go
    // unheard, and the destructor's `join()` would then wait forever.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackFederation() {
    // Must come before the join, as the thread stays in `listen_after_bind` until the server is
    // stopped. Destroying a thread that was not joined would end the program.
    server_.stop();
    thread_.join();
  }
  std::string base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/veranstaltersoftware/v2";
  }
  // Atomic because the server's threads count while the test's thread reads.
  std::atomic<int> gets_{0};
  std::atomic<int> posts_{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The web client as a transport of the request layer.
fedapi::FedTransport web_transport(WebClient& client) {
  // Holds the client by reference, so the client must outlive the transport.
  return [&client](const fedapi::FedRequest& request) {
    HttpResponse answer = client.send({std::string(fedapi::fed_method_text(request.method)),
                                       request.url, request.headers, request.body});
    return fedapi::FedResponse{"", answer.body, static_cast<std::uint16_t>(answer.status)};
  };
}

// Brings an answer and an error to one text, so a test can compare either with a string, and an
// unexpected error shows its message in the failure.
std::string outcome_text(const std::variant<json, fedapi::FedError>& outcome) {
  if (const auto* error = std::get_if<fedapi::FedError>(&outcome))
    return fedapi::fed_error_fmt(*error);
  return std::get<json>(outcome).dump();
}

TEST(FederationOverHttp, RetriesAndRefusals) {
  LoopbackFederation federation;
  WebClient client;
  std::vector<std::chrono::nanoseconds> waits;
  // Notes the delay instead of sleeping, so the test can check the waits without spending them.
  auto wait = [&](std::chrono::nanoseconds delay) { waits.push_back(delay); };

  fedapi::FedCall get = fedapi::fed_call_new(
      federation.base(),
      {"/getStammdaten", {{"access_key", "k"}}, std::nullopt, fedapi::FedMethod::Get},
      fedapi::kSendRetry);
  EXPECT_EQ(outcome_text(fedapi::fed_drive_call(get, web_transport(client), wait)),
            R"({"data":{"stammdaten":{}}})");
  EXPECT_EQ(federation.gets_, 3);
  // The first failure waits two seconds, the second four; the third try succeeds, so no further
  // wait follows.
  EXPECT_EQ(waits, (std::vector<std::chrono::nanoseconds>{std::chrono::seconds(2),
                                                          std::chrono::seconds(4)}));

  fedapi::FedCall post = fedapi::fed_call_new(
      federation.base(), {"/putResultate", {}, json::object(), fedapi::FedMethod::Post},
      fedapi::kSendRetry);
  EXPECT_EQ(outcome_text(fedapi::fed_drive_call(post, web_transport(client), wait)),
            "Redaz Ozaruzevez could not be reached: 503 ");
  // A POST is tried once, although it is given the same retry setting as the GET above.
  EXPECT_EQ(federation.posts_, 1);

  fedapi::FedCall refused = fedapi::fed_call_new(
      federation.base(), {"/refused", {}, std::nullopt, fedapi::FedMethod::Get},
      fedapi::kSendRetry);
  // A 404 is a refusal with the federation's own message, whereas the 503 above counts as not
  // reached.
  EXPECT_EQ(outcome_text(fedapi::fed_drive_call(refused, web_transport(client), wait)),
            "Redaz Ozaruzevez refused the request (404): access_key not found");

  // No answer at all: a GET is tried four times, then fails with the
  // client's own text.
  fedapi::FedCall closed = fedapi::fed_call_new(
      "http://127.0.0.1:1", {"/getStammdaten", {}, std::nullopt, fedapi::FedMethod::Get},
      fedapi::kSendRetry);
  // The waits of the first call are still in the list and would spoil the count below.
  waits.clear();
  const std::string text =
      outcome_text(fedapi::fed_drive_call(closed, web_transport(client), wait));
  // Only the start is compared, since the rest is the client's text for the failed connection.
  EXPECT_EQ(text.rfind("Redaz Ozaruzevez could not be reached: ", 0), 0u) << text;
  // Four tries have three waits between them; none follows the last.
  EXPECT_EQ(waits.size(), 3u);
}

}  // namespace
}  // namespace corvano::office::testing::federation_commands
