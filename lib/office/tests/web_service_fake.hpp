#pragma once
// A stand-in of the maker's web service on 127.0.0.1 for the tests: the
// requests and answers the office relies on (accounts, the registry, online
// shows with their operation logs, members and requests, jobs, the relayed
// federation requests, the demonstration event), kept in memory. Tests can
// make it refuse, fail or hold a request, and read every request it got.
//
//   FakeService service;
//   service.add_user("Anna", "anna@example.ch", "secret");
//   set_server(office, service.base());
//
// Its send job does what the service does for a send: it rebuilds the show
// from the operations it holds, builds the federation's requests with the
// program's own builders, sends them with the client's retry rules to a
// federation of its own (the simulated server, which tests can make refuse
// or fail), records what was sent as operations of the show, which the next
// pull brings, and keeps what the federation received for the show.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace corvano::fedapi {
struct SimulationState;
}

namespace corvano::office::testing {
// The stand-in's two demonstration events, made by scripts/make_demo_events.py:
// {"riding": <answers>, "driving": <answers>}, each holding the three answers
// of the federation under "getStammdaten", "getOffizielle", "getVeranstaltung".
std::string_view demo_events_text();
}  // namespace corvano::office::testing

namespace corvano::office::testing {

struct FakeRequest {
  std::string method;
  std::string path;    // decoded
  std::string target;  // as sent, with its escapes and query
  std::string authorization;
  nlohmann::json body;
};

struct FakeShow {
  std::string id;
  std::string name;
  std::optional<std::uint64_t> event_id;
  std::int64_t owner = 0;
  std::set<std::int64_t> members;  // the owner included
  bool archived = false;
  std::vector<nlohmann::json> ops;
  std::set<std::string> op_ids;
  nlohmann::json received = nlohmann::json::array();
  std::int64_t requests = 0;
};

class FakeService {
 public:
  FakeService();
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  // "http://127.0.0.1:<port>".
  std::string base() const;

  std::int64_t add_user(const std::string& name, const std::string& email,
                        const std::string& password);
  // A federation event the service knows by its access key.
  void add_event(const std::string& access_key, std::uint64_t event_id, const std::string& name);
  // An online show owned by the user; answers its id.
  std::string add_show(std::int64_t owner, const std::string& name,
                       std::optional<std::uint64_t> event_id = std::nullopt);
  void add_member(const std::string& show, std::int64_t user);
  void remove_member(const std::string& show, std::int64_t user);
  void set_archived(const std::string& show, bool archived);
  // The user becomes the show's owner and its only member (the show of
  // another office, whose members are asked for access).
  void set_owner(const std::string& show, std::int64_t user);
  // The owner answers every pending access request of the show, as its
  // POST /api/requests/{id} does; answers how many it answered.
  std::size_t answer_requests(const std::string& show, bool accept);
  // The user asks the show's owner for access or for the show ("access" or
  // "ownership"), as POST /api/shows/{id}/requests does; answers the
  // request's id.
  std::int64_t ask(const std::string& show, std::int64_t user, const std::string& kind);
  // The askers withdraw every pending request to the show, as their
  // DELETE /api/requests/{id} does; answers how many they withdrew.
  std::size_t withdraw_requests(const std::string& show);
  void add_ops(const std::string& show, const std::vector<nlohmann::json>& ops);
  FakeShow show(const std::string& id);
  std::vector<std::string> show_ids();

  // The next request whose path begins with the prefix is answered with
  // this status and body instead (once).
  void fail_next(const std::string& path_prefix, int status, nlohmann::json body,
                 const std::string& location = "");
  // Every request whose path begins with the prefix waits until `release`.
  void hold(const std::string& path_prefix);
  void release();
  // Waits until a held request has arrived.
  void wait_until_held();
  // Pull pages of at most n operations.
  void set_page_size(std::size_t n);
  // Every pull answers "more" true with the same cursor.
  void set_more_forever(bool on);
  // The service's clock ("now" of a push; operations stamped more than 60 s
  // after it are refused).
  void set_now(std::uint64_t millis);
  // Jobs answer "working" for this many polls before their result.
  void set_job_polls(int polls);
  void set_registry(std::uint64_t at, nlohmann::json persons, nlohmann::json horses);
  // Answers an unrelated body to GET /api/shows (tests of broken answers).
  void set_show_list_override(std::optional<nlohmann::json> body);
  // The answers of POST /api/demo for the riding event (driving false) or
  // the driving event: "getStammdaten", "getOffizielle", "getVeranstaltung".
  // Unless set, they are the service's own demonstration events
  // (demo_events_text).
  void set_demo(bool driving, nlohmann::json answers);
  // The federation behind the send jobs answers the next `times` requests to
  // the endpoint (such as "putStartlisten") with this status and, unless it
  // is empty, {"message": message}; a gateway's 502 to 504 is retried by the
  // job for a GET, as the client's rules say.
  void fail_federation(const std::string& endpoint, int status, const std::string& message,
                       int times = 1);
  // The federation's requests of the send jobs, oldest first, as
  // "METHOD path" (the failed ones included).
  std::vector<std::string> federation_calls();

  std::vector<FakeRequest> requests();
  // The last request to exactly this path; an empty one when there was none.
  FakeRequest last(const std::string& path);
  std::size_t count(const std::string& method, const std::string& path_prefix);
  void clear_requests();

 private:
  struct Job {
    int polls_left = 0;
    nlohmann::json result;
    int status = 200;
  };
  struct User {
    std::int64_t id = 0;
    std::string name, email, password, language;
    nlohmann::json archive_after_weeks;
  };

  void route();
  // Runs a handler under the state lock with the request recorded.
  void answer(const httplib::Request& request, httplib::Response& response,
              const std::function<void(const nlohmann::json& body, httplib::Response&)>& body);
  std::optional<std::int64_t> user_of(const httplib::Request& request);
  void reply(httplib::Response& response, int status, const nlohmann::json& body);
  void reply_job(httplib::Response& response, int status, nlohmann::json result);
  // A job even for a failure when jobs take polls: its last poll answers it.
  void start_job(httplib::Response& response, int status, nlohmann::json result);
  nlohmann::json show_entry(const FakeShow& show, std::int64_t user);
  nlohmann::json login_answer(const User& user);
  std::optional<std::string> event_key(const FakeShow& show) const;
  // Why a send is refused before its job starts: no event key on the
  // service, or the asker's newest operation not yet on it.
  std::optional<std::pair<int, nlohmann::json>> send_refusal(const FakeShow& show,
                                                             const nlohmann::json& body);
  // A send job's work on the show: the job's status and result.
  std::pair<int, nlohmann::json> send_job(FakeShow& show, const std::string& author,
                                          const nlohmann::json& body);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  std::mutex mutex_;
  std::condition_variable held_changed_;
  std::string held_prefix_;
  bool holding_ = false;
  int held_count_ = 0;
  struct Failure {
    int status = 500;
    nlohmann::json body;
    std::string location;
  };
  std::map<std::string, Failure> failures_;
  std::vector<FakeRequest> requests_;
  std::map<std::int64_t, User> users_;
  std::map<std::string, std::int64_t> tokens_;
  std::map<std::string, std::pair<std::uint64_t, std::string>> events_;  // key -> id, name
  std::map<std::string, FakeShow> shows_;
  struct AccessRequest {
    std::int64_t id = 0;
    std::string show;
    std::int64_t user = 0;
    std::string kind;
    std::string status = "pending";
  };
  std::map<std::int64_t, AccessRequest> access_requests_;
  // The owner's answer to a request: its status, and who is a member or
  // owner then ("stay" false: an owner who gives the show away leaves it).
  void apply_answer(AccessRequest& request, bool accept, const nlohmann::json& stay);
  // The asker takes a pending request back.
  void withdraw(AccessRequest& request);
  // The refusal of an answer or a withdrawal of a request no longer pending.
  void reply_answered(httplib::Response& response, const AccessRequest& request);
  // A new pending request of the user to the show's owner; answers its id.
  std::int64_t add_request(const std::string& show, std::int64_t user, const std::string& kind);
  std::map<std::string, Job> jobs_;
  std::size_t page_size_ = 500;
  bool more_forever_ = false;
  std::uint64_t now_ = 1'700'000'000'000;
  int job_polls_ = 0;
  std::uint64_t registry_at_ = 0;
  nlohmann::json registry_persons_ = nlohmann::json::array();
  nlohmann::json registry_horses_ = nlohmann::json::array();
  std::optional<nlohmann::json> show_list_override_;
  std::optional<nlohmann::json> demo_[2];  // riding, driving
  std::int64_t next_id_ = 1;
  std::unique_ptr<fedapi::SimulationState> federation_;
  struct FederationFailure {
    int status = 500;
    std::string message;
    int times = 0;
  };
  std::map<std::string, FederationFailure> federation_failures_;
  std::vector<std::string> federation_calls_;
};

}  // namespace corvano::office::testing
