// The stand-in of the web service: cpp-httplib on 127.0.0.1, its state in
// memory under one lock.

#include "web_service_fake.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/fedapi/pending_actions.hpp"
#include "corvano/fedapi/simulation.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/state.hpp"

namespace corvano::office::testing {

namespace {

using nlohmann::json;

// How far, in milliseconds, an operation's stamp may run ahead of the service's clock before the
// upload route refuses it. The bound is inclusive: with the clock at 1'000'000, a stamp of
// 1'060'000 is taken and 1'060'001 is refused.
constexpr std::uint64_t kFakeClockSlack = 60'000;
// The device of the operations the send jobs record.
constexpr std::string_view kServiceDevice = "service";

// A text shorter than the prefix is no match, and an empty prefix matches every text. So a failure
// or a hold set with an empty prefix catches whichever request comes next.
bool begins(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The routes and socket options are set before the port is bound, and the listening thread starts
// last, so no request meets a half-built service. The constructor returns once the server runs, so
// a test can connect right away.
FakeService::FakeService()
    : server_(std::make_unique<httplib::Server>()),
      federation_(std::make_unique<fedapi::SimulationState>()) {
  route();
  // Answers go out at once: without it a kept-alive request waits on the
  // client's delayed acknowledgement (about 40 ms) for each answer.
  server_->set_tcp_nodelay(true);
  // The port is the stand-in's alone: no SO_REUSEPORT (the HTTP library's
  // default), under which another server could listen on it too and the
  // system would split the requests between both.
  server_->set_socket_options([](int fd) {
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // A negative port means that the bind failed. Throwing here, before the thread exists, leaves no
  // joinable thread behind for the unwinding to destroy.
  if (port_ < 0) throw base::Failure("the web service stand-in cannot listen on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: held requests are let go first, then the server stops, then the thread is
// joined. A handler still waiting in answer() would keep the server from finishing, and join()
// would never return.
FakeService::~FakeService() {
  release();
  server_->stop();
  thread_.join();
}

std::string FakeService::base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

// Users, shows, tokens, requests and jobs all draw their numbers from next_id_, so a number handed
// to one is not handed to another. A test that mixes up a user's id and a request's id therefore
// finds nothing instead of the wrong record.
std::int64_t FakeService::add_user(const std::string& name, const std::string& email,
                                   const std::string& password) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::int64_t id = next_id_++;
  users_[id] = User{id, name, email, password, "fr", nullptr};
  return id;
}

// Makes the access key known to the creation of shows and to event_key(). A second call with the
// same key replaces its event and name.
void FakeService::add_event(const std::string& access_key, std::uint64_t event_id,
                            const std::string& name) {
  std::lock_guard<std::mutex> hold(mutex_);
  events_[access_key] = {event_id, name};
}

// The number makes the id unique even when two shows share a name: "Cup" may become "Cup-5" and
// then "Cup-6". The owner is put among the members too, since the routes check membership alone to
// let someone reach a show.
std::string FakeService::add_show(std::int64_t owner, const std::string& name,
                                  std::optional<std::uint64_t> event_id) {
  std::lock_guard<std::mutex> hold(mutex_);
  FakeShow show;
  show.id = name + "-" + std::to_string(next_id_++);
  show.name = name;
  show.event_id = event_id;
  show.owner = owner;
  show.members = {owner};
  // The id is copied out before the show is moved into the map, because it is needed both as the
  // key and as the answer.
  std::string id = show.id;
  shows_[id] = std::move(show);
  return id;
}

// The show must exist: at() throws for an unknown id, where operator[] would quietly create an
// empty show. The other setters that take a show's id rely on the same.
void FakeService::add_member(const std::string& show, std::int64_t user) {
  std::lock_guard<std::mutex> hold(mutex_);
  shows_.at(show).members.insert(user);
}

void FakeService::remove_member(const std::string& show, std::int64_t user) {
  std::lock_guard<std::mutex> hold(mutex_);
  shows_.at(show).members.erase(user);
}

void FakeService::set_archived(const std::string& show, bool archived) {
  std::lock_guard<std::mutex> hold(mutex_);
  shows_.at(show).archived = archived;
}

// Puts operations straight into the show's log, as if another computer had sent them. The clock
// check of the upload route does not apply here, so a test can plant stamps from the future.
void FakeService::add_ops(const std::string& show, const std::vector<json>& ops) {
  std::lock_guard<std::mutex> hold(mutex_);
  FakeShow& target = shows_.at(show);
  for (const json& op : ops) {
    // op_ids mirrors the ids in ops. An operation whose id is already there is skipped, so the log
    // keeps its first copy and its positions, which serve as cursors, do not shift.
    if (target.op_ids.insert(op["id"].get<std::string>()).second) target.ops.push_back(op);
  }
}

// The new owner becomes the only member. The former owner and all other members lose the show, and
// their next request for it is answered with 404.
void FakeService::set_owner(const std::string& show, std::int64_t user) {
  std::lock_guard<std::mutex> hold(mutex_);
  FakeShow& found = shows_.at(show);
  found.owner = user;
  found.members = {user};
}

// Plays the owner who answers every pending request of the show at once, and returns how many
// there were. Requests already answered or withdrawn are left as they stand.
std::size_t FakeService::answer_requests(const std::string& show, bool accept) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::size_t answered = 0;
  for (auto& [id, request] : access_requests_) {
    if (request.show != show || request.status != "pending") continue;
    // No word on staying is passed, so when ownership is handed over the former owner remains a
    // member.
    apply_answer(request, accept, nullptr);
    ++answered;
  }
  return answered;
}

std::int64_t FakeService::ask(const std::string& show, std::int64_t user, const std::string& kind) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Called only for its exception: an unknown show must fail here, because add_request() would
  // otherwise create an empty one through operator[].
  shows_.at(show);
  return add_request(show, user, kind);
}

std::size_t FakeService::withdraw_requests(const std::string& show) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::size_t withdrawn = 0;
  for (auto& [id, request] : access_requests_) {
    if (request.show != show || request.status != "pending") continue;
    withdraw(request);
    ++withdrawn;
  }
  return withdrawn;
}

// Expects the lock to be held and the request to be pending. The show's counter stands for its
// pending requests, so withdrawing one twice would count it down twice; the callers check the
// status first.
void FakeService::withdraw(AccessRequest& request) {
  request.status = "withdrawn";
  --shows_[request.show].requests;
}

// Expects the lock to be held and a show that exists. Requests are not merged: a user who asks
// twice gets two ids, and the show's counter goes up by two.
std::int64_t FakeService::add_request(const std::string& show, std::int64_t user,
                                      const std::string& kind) {
  std::int64_t id = next_id_++;
  access_requests_[id] = {id, show, user, kind, "pending"};
  ++shows_[show].requests;
  return id;
}

// Expects the lock to be held and a pending request, as withdraw() does. Accepting either kind
// makes the asker a member; the kind "ownership" also changes the owner.
void FakeService::apply_answer(AccessRequest& request, bool accept, const json& stay) {
  FakeShow& show = shows_[request.show];
  request.status = accept ? "accepted" : "refused";
  --show.requests;
  if (!accept) return;
  show.members.insert(request.user);
  if (request.kind == "ownership") {
    // Only an explicit false removes the former owner; a missing or null value keeps them as a
    // member. This must come before the next line, while show.owner still names the former owner.
    if (stay == json(false)) show.members.erase(show.owner);
    show.owner = request.user;
  }
}

// Returns a copy taken under the lock, so a test can look at it while the server thread goes on
// changing the show. Later changes need a new call.
FakeShow FakeService::show(const std::string& id) {
  std::lock_guard<std::mutex> hold(mutex_);
  return shows_.at(id);
}

std::vector<std::string> FakeService::show_ids() {
  std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::string> ids;
  for (const auto& [id, show] : shows_) ids.push_back(id);
  return ids;
}

// Arms one failure for the next request whose path begins with the prefix; answer() removes it
// once used. A second call with the same prefix replaces the first instead of queueing behind it.
// A location that is not empty is sent as the Location header, for redirects.
void FakeService::fail_next(const std::string& path_prefix, int status, json body,
                            const std::string& location) {
  std::lock_guard<std::mutex> hold(mutex_);
  failures_[path_prefix] = {status, std::move(body), location};
}

// From now on, requests under the prefix stop inside answer() until release(). The count starts
// again at zero, so wait_until_held() waits for a request caught by this hold and not by an
// earlier one. One prefix is held at a time; a new call replaces it.
void FakeService::hold(const std::string& path_prefix) {
  std::lock_guard<std::mutex> hold(mutex_);
  held_prefix_ = path_prefix;
  holding_ = true;
  held_count_ = 0;
}

// The flag changes under the lock, so a handler about to wait cannot miss it. Calling this with
// nothing held does no harm, which the destructor relies on.
void FakeService::release() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    holding_ = false;
  }
  held_changed_.notify_all();
}

// Blocks until a request is caught, so a test can act while that request is surely under way. It
// has no time limit: if no request under the prefix comes, it does not return.
void FakeService::wait_until_held() {
  std::unique_lock<std::mutex> hold(mutex_);
  held_changed_.wait(hold, [this] { return held_count_ > 0; });
}

void FakeService::set_page_size(std::size_t n) {
  std::lock_guard<std::mutex> hold(mutex_);
  page_size_ = n;
}

void FakeService::set_more_forever(bool on) {
  std::lock_guard<std::mutex> hold(mutex_);
  more_forever_ = on;
}

// The service's clock moves only when a test sets it. It decides which uploaded stamps are too far
// ahead and is the earliest time that send_job() stamps on what it records.
void FakeService::set_now(std::uint64_t millis) {
  std::lock_guard<std::mutex> hold(mutex_);
  now_ = millis;
}

// How many times a new job answers that it is still working before it gives its result. Zero or
// less turns jobs off, and the result comes in the first answer. Jobs already started keep their
// own count.
void FakeService::set_job_polls(int polls) {
  std::lock_guard<std::mutex> hold(mutex_);
  job_polls_ = polls;
}

void FakeService::set_registry(std::uint64_t at, json persons, json horses) {
  std::lock_guard<std::mutex> hold(mutex_);
  registry_at_ = at;
  registry_persons_ = std::move(persons);
  registry_horses_ = std::move(horses);
}

// While a body is set, every signed-in user gets it as the list of shows, whatever its shape, so a
// test can send a malformed list. Passing nullopt brings back the list built from the shows.
void FakeService::set_show_list_override(std::optional<json> body) {
  std::lock_guard<std::mutex> hold(mutex_);
  show_list_override_ = std::move(body);
}

// Slot 1 holds the driving answers and slot 0 the others. What is set here is used in place of the
// built-in demo events.
void FakeService::set_demo(bool driving, json answers) {
  std::lock_guard<std::mutex> hold(mutex_);
  demo_[driving ? 1 : 0] = std::move(answers);
}

// The endpoint is the first part of the path after the federation's base address. The next `times`
// calls to it fail, and each attempt uses one up, so a retried request can fail twice and then
// succeed.
void FakeService::fail_federation(const std::string& endpoint, int status,
                                  const std::string& message, int times) {
  std::lock_guard<std::mutex> hold(mutex_);
  federation_failures_[endpoint] = {status, message, times};
}

std::vector<std::string> FakeService::federation_calls() {
  std::lock_guard<std::mutex> hold(mutex_);
  return federation_calls_;
}

std::vector<FakeRequest> FakeService::requests() {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

// Searches from the newest request back and wants the whole path, not a prefix. If none matches,
// it returns an empty FakeRequest instead of throwing.
FakeRequest FakeService::last(const std::string& path) {
  std::lock_guard<std::mutex> hold(mutex_);
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
    if (it->path == path) return *it;
  }
  return {};
}

// The method must match exactly but the path only by its beginning: counting "/api/shows" also
// counts "/api/shows/Cup-5/ops".
std::size_t FakeService::count(const std::string& method, const std::string& path_prefix) {
  std::lock_guard<std::mutex> hold(mutex_);
  std::size_t n = 0;
  for (const FakeRequest& request : requests_) {
    if (request.method == method && begins(request.path, path_prefix)) ++n;
  }
  return n;
}

void FakeService::clear_requests() {
  std::lock_guard<std::mutex> hold(mutex_);
  requests_.clear();
}

void FakeService::reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

// A request that is no longer pending (answered, or withdrawn by its asker)
// is answered or withdrawn no more: the service refuses with the code
// "answered" and says how the request stands.
void FakeService::reply_answered(httplib::Response& response, const AccessRequest& request) {
  reply(response, 409,
        json{{"code", "answered"},
             {"error", "the request was already answered or withdrawn"},
             {"status", request.status}});
}

// A refusal is answered at once with its own status; only a success is wrapped in a job.
void FakeService::reply_job(httplib::Response& response, int status, json result) {
  if (status >= 400) {
    reply(response, status, result);
    return;
  }
  start_job(response, status, std::move(result));
}

// Unlike reply_job(), this also puts a failing result into the job, so the error status reaches
// the client only when it polls.
void FakeService::start_job(httplib::Response& response, int status, json result) {
  if (job_polls_ <= 0) {
    reply(response, status, result);
    return;
  }
  // The id holds a space, as in "job 7", so a client must encode it when it puts it into the path
  // of its poll.
  std::string id = "job " + std::to_string(next_id_++);
  jobs_[id] = Job{job_polls_, std::move(result), status};
  reply(response, 202, json{{"job", id}});
}

// Checks what must hold before send_job() may run, and returns the status and body of the refusal,
// or nothing when the send may go on. The key is checked first, so a show without one is told so
// even if it is also out of date.
std::optional<std::pair<int, json>> FakeService::send_refusal(const FakeShow& show,
                                                              const json& body) {
  if (!event_key(show)) {
    return std::pair{400, json{{"code", "need_key"}, {"error", "the show has no event's key"}}};
  }
  // The job sends the show as the service holds it: it must hold the newest
  // operation of the computer that asks.
  const json through = body.is_object() ? body.value("through", json()) : json();
  // A missing or null "through" asks for no check. Any other value must be the id of an operation
  // the show holds; a value that is not a string is refused like an unknown id.
  if (!through.is_null() &&
      !(through.is_string() && show.op_ids.count(through.get<std::string>()))) {
    return std::pair{409, json{{"code", "not_synced"},
                               {"error", "the service does not hold the show's newest changes"}}};
  }
  return std::nullopt;
}

// Looks backwards through the known keys for the show's event. A show without an event has an
// empty event_id, which equals no number, so it gets nullopt.
std::optional<std::string> FakeService::event_key(const FakeShow& show) const {
  for (const auto& [key, event] : events_) {
    if (show.event_id == event.first) return key;
  }
  return std::nullopt;
}

// Does the whole send while the request is being handled: it rebuilds the show from its
// operations, plans the calls, runs them against the simulated federation and records what was
// sent. The caller must have passed send_refusal(), because the key is read here without a check.
std::pair<int, json> FakeService::send_job(FakeShow& show, const std::string& author,
                                           const json& body) {
  const fedapi::FedCallContext context{*event_key(show), fedapi::fed_day_key(2026, 3, 10),
                                       "3.3.15"};
  std::vector<fedapi::SendAction> actions;
  std::string what;
  try {
    what = string_argument(body, "what");
    actions = send_item_actions(
        show::rebuild_show_state(show::operations_from_value<show::Change>(json(show.ops))), what,
        body, context);
  } catch (const base::Failure& failure) {
    // Covers both an unusable "what" and operations that cannot be turned into a show or into
    // calls. Nothing has reached the federation at this point.
    return {400, json{{"error", failure.message()}}};
  }
  auto federation = [&](const fedapi::FedRequest& request) {
    // The base address and the slash after it are cut off. For base + "/results/5?lang=de", path
    // is "results/5?lang=de", endpoint is "results", and the log gets the method with "results/5".
    const std::string path = request.url.substr(fedapi::kSimulationBase.size() + 1);
    const std::string endpoint = path.substr(0, path.find_first_of("/?"));
    federation_calls_.push_back(std::string(fedapi::fed_method_text(request.method)) + " " +
                                path.substr(0, path.find('?')));
    auto failure = federation_failures_.find(endpoint);
    // A spent entry stays in the map with times at 0 and no longer matches, so the call goes on to
    // the simulation.
    if (failure != federation_failures_.end() && failure->second.times > 0) {
      --failure->second.times;
      const std::string message =
          failure->second.message.empty() ? "" : json{{"message", failure->second.message}}.dump();
      return fedapi::FedResponse{"", message, static_cast<std::uint16_t>(failure->second.status)};
    }
    return fedapi::simulate_request(*federation_, show.id, request, context.veltra_key, now_,
                                    [](std::string_view) { return std::nullopt; });
  };
  // The last argument stands in for sleeping and does nothing, so pauses between retries cost a
  // test no time.
  fedapi::SendOutcome outcome =
      fedapi::run_send_actions(std::move(actions), fedapi::kSendRetry, fedapi::kSimulationBase,
                               federation, [](std::chrono::nanoseconds) {});
  json received = json::array();
  for (const fedapi::Received& request : fedapi::simulation_log_for(*federation_, show.id)) {
    received.push_back(fedapi::received_json(request));
  }
  // Stored before the error is looked at, so the "received" route also shows what arrived before a
  // send broke off. The list is read anew from the simulation's log and replaces the old one.
  show.received = received;
  // After an error the changes are not recorded, and the show's log of operations stays as it was.
  if (outcome.error) return {502, json{{"error", fedapi::fed_error_fmt(*outcome.error)}}};

  // What was sent becomes operations of the show, stamped after every
  // operation the service holds.
  std::uint64_t millis = now_;
  for (const json& op : show.ops) {
    // With the clock at 1000 and operations stamped 400 and 1500, millis becomes 1501. With only
    // the one at 400 it stays 1000.
    millis = std::max(millis, op["stamp"]["millis"].get<std::uint64_t>() + 1);
  }
  std::vector<show::Operation> recorded;
  for (show::Change& change : outcome.changes) {
    // All operations of one send share the same millis; the second field counts 0, 1, 2 and so
    // keeps their stamps, and the ids made from them, apart.
    show::Stamp stamp{millis, static_cast<std::uint32_t>(recorded.size()),
                      std::string(kServiceDevice)};
    recorded.push_back(show::Operation{show::office_operation_id(kServiceDevice, stamp), stamp,
                                       author, std::move(change)});
  }
  // The ids go into op_ids along with the log, so a computer that later names one of these
  // operations in "through" is recognised as up to date.
  for (const json& op : show::operations_to_value(recorded)) {
    show.op_ids.insert(op["id"].get<std::string>());
    show.ops.push_back(op);
  }
  return {200, json{{"sent", what}, {"server", "stage"}, {"warnings", outcome.warnings}}};
}

// Takes the token after "Bearer ", which is 7 characters long. A missing header, another scheme
// and an unknown or logged-out token all give nullopt.
std::optional<std::int64_t> FakeService::user_of(const httplib::Request& request) {
  std::string header = request.get_header_value("Authorization");
  if (!begins(header, "Bearer ")) return std::nullopt;
  auto found = tokens_.find(header.substr(7));
  if (found == tokens_.end()) return std::nullopt;
  return found->second;
}

// Each sign-in makes a new token and leaves the earlier ones valid, so one user can be signed in
// on several computers.
json FakeService::login_answer(const User& user) {
  std::string token = "token-" + std::to_string(user.id) + "-" + std::to_string(next_id_++);
  tokens_[token] = user.id;
  return {
      {"token", token},
      {"user",
       {{"id", user.id}, {"name", user.name}, {"email", user.email}, {"language", user.language}}}};
}

json FakeService::show_entry(const FakeShow& show, std::int64_t user) {
  return {{"id", show.id},
          {"name", show.name},
          {"role", show.owner == user ? "owner" : "member"},
          {"owner", users_.count(show.owner) ? users_.at(show.owner).name : ""},
          {"archived", show.archived},
          {"requests", show.requests}};
}

// Every route passes through here: the request is recorded, perhaps held, perhaps failed, and only
// then given to the route's own code. The lock is kept while that code runs, so it may touch the
// state freely but must not call a public method that takes the same lock again.
void FakeService::answer(const httplib::Request& request, httplib::Response& response,
                         const std::function<void(const json&, httplib::Response&)>& body) {
  std::unique_lock<std::mutex> hold(mutex_);
  // An empty body reads as null. Text that is not JSON gives a discarded value instead of an
  // exception, so the request is still recorded.
  json parsed = request.body.empty() ? json() : json::parse(request.body, nullptr, false);
  // Recorded before the hold and the failures, so a request that is held or made to fail shows up
  // in requests(), last() and count() too.
  requests_.push_back({request.method, request.path, request.target,
                       request.get_header_value("Authorization"), parsed});
  if (holding_ && begins(request.path, held_prefix_)) {
    ++held_count_;
    // Held requests and wait_until_held() share one condition variable, so all are woken and each
    // checks its own condition.
    held_changed_.notify_all();
    // Waiting gives up the lock, so other requests and the test's own calls go on meanwhile. State
    // changed during the hold is what this request then sees, including a failure armed after it
    // was caught.
    held_changed_.wait(hold, [this] { return !holding_; });
  }
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (begins(request.path, it->first)) {
      if (!it->second.location.empty()) response.set_header("Location", it->second.location);
      reply(response, it->second.status, it->second.body);
      // The entry is erased only after its fields were used, and the loop is left at once because
      // the iterator is no longer valid.
      failures_.erase(it);
      return;
    }
  }
  body(parsed, response);
}

void FakeService::route() {
  httplib::Server& s = *server_;
  using Req = httplib::Request;
  using Res = httplib::Response;
  // Answers 401 itself when nobody is signed in; the caller then only has to return. The handlers
  // take this helper and the next one by copy, since both are locals of route() and the handlers
  // live on after it.
  auto signed_in = [this](const Req& request, Res& response) -> std::optional<std::int64_t> {
    std::optional<std::int64_t> user = user_of(request);
    if (!user) reply(response, 401, json{{"error", "not signed in"}});
    return user;
  };
  // Returns the show named in the path, or null after having answered. An unknown show and one the
  // user does not belong to get the same 404. The pointer leads into shows_ and is meant for use
  // while answer() holds the lock.
  auto member_show = [this, signed_in](const Req& request, Res& response) -> FakeShow* {
    std::optional<std::int64_t> user = signed_in(request, response);
    if (!user) return nullptr;
    auto found = shows_.find(request.matches[1]);
    if (found == shows_.end() || !found->second.members.count(*user)) {
      reply(response, 404, nullptr);
      return nullptr;
    }
    return &found->second;
  };

  s.Post("/api/login", [this](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      for (const auto& [id, user] : users_) {
        if (user.email == body.value("email", "") && user.password == body.value("password", "")) {
          reply(r, 200, login_answer(user));
          return;
        }
      }
      reply(r, 401, json{{"error", "wrong e-mail address or password"}});
    });
  });
  s.Post("/api/register", [this](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      for (const auto& [id, user] : users_) {
        if (user.email == body.value("email", "")) {
          reply(r, 409, json{{"code", "taken"}, {"error", "this e-mail address has an account"}});
          return;
        }
      }
      std::int64_t id = next_id_++;
      users_[id] = User{id,
                        body.value("name", ""),
                        body.value("email", ""),
                        body.value("password", ""),
                        body.value("language", ""),
                        nullptr};
      reply(r, 200, login_answer(users_[id]));
    });
  });
  s.Post("/api/logout", [this](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      std::string header = q.get_header_value("Authorization");
      // Needs no valid sign-in: an unknown token is simply not there to erase, and the answer is
      // 200 all the same.
      if (begins(header, "Bearer ")) tokens_.erase(header.substr(7));
      reply(r, 200, json::object());
    });
  });
  s.Post("/api/password-reset", [this](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) { reply(r, 200, json::object()); });
  });
  s.Get("/api/me", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (auto user = signed_in(q, r)) {
        const User& u = users_[*user];
        reply(r, 200,
              json{{"id", u.id}, {"name", u.name}, {"archive_after_weeks", u.archive_after_weeks}});
      }
    });
  });
  s.Post("/api/me", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      if (auto user = signed_in(q, r)) {
        User& u = users_[*user];
        u.archive_after_weeks = body.value("archive_after_weeks", json());
        reply(r, 200,
              json{{"id", u.id}, {"name", u.name}, {"archive_after_weeks", u.archive_after_weeks}});
      }
    });
  });
  s.Get("/api/registry/about", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (signed_in(q, r)) reply(r, 200, json{{"at", registry_at_}});
    });
  });
  s.Get("/api/registry", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (signed_in(q, r)) {
        reply(r, 200,
              json{{"at", registry_at_},
                   {"persons", registry_persons_},
                   {"horses", registry_horses_}});
      }
    });
  });
  s.Get("/api/shows", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      auto user = signed_in(q, r);
      if (!user) return;
      if (show_list_override_) {
        reply(r, 200, *show_list_override_);
        return;
      }
      json list = json::array();
      for (const auto& [id, show] : shows_) {
        if (show.members.count(*user)) list.push_back(show_entry(show, *user));
      }
      reply(r, 200, list);
    });
  });
  s.Post("/api/shows", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      auto user = signed_in(q, r);
      if (!user) return;
      std::optional<std::uint64_t> event;
      std::string name = body.value("name", "");
      // With a key, the show is tied to that key's event, and an event has one show here. Without
      // a key, a new show is made each time.
      if (body.contains("access_key")) {
        auto known = events_.find(body["access_key"].get<std::string>());
        // An event_id sent along must agree with the key's event; a mismatch is answered just like
        // an unknown key.
        if (known == events_.end() ||
            (body.contains("event_id") && body["event_id"] != known->second.first)) {
          reply(r, 400,
                json{{"code", "key"}, {"error", "Redaz Ozaruzevez does not know this key"}});
          return;
        }
        event = known->second.first;
        // A name given by the client wins; the event's name only fills in for an empty one.
        if (name.empty()) name = known->second.second;
        for (auto& [id, show] : shows_) {
          // The first show of the same event settles the request. A member is led to the existing
          // show with "created" false; anyone else gets 409 with the owner's name, so that they
          // can ask for access.
          if (show.event_id != event) continue;
          if (show.members.count(*user)) {
            reply_job(r, 200,
                      json{{"created", false},
                           {"id", id},
                           {"role", show.owner == *user ? "owner" : "member"},
                           {"event_id", *event}});
          } else {
            // The asker's pending request to the owner, if any.
            json pending = nullptr;
            for (const auto& [request_id, request] : access_requests_) {
              if (request.show == id && request.user == *user && request.status == "pending") {
                pending = {{"id", request_id}, {"kind", request.kind}, {"status", "pending"}};
              }
            }
            reply(r, 409,
                  json{{"code", "claimed"},
                       {"id", id},
                       {"name", show.name},
                       {"owner", users_[show.owner].name},
                       {"request", pending},
                       {"event_id", *event}});
          }
          return;
        }
      }
      FakeShow show;
      show.id = name + "-" + std::to_string(next_id_++);
      show.name = name;
      show.event_id = event;
      show.owner = *user;
      show.members = {*user};
      std::string id = show.id;
      shows_[id] = std::move(show);
      json result = {{"created", true}, {"id", id}, {"role", "owner"}};
      if (event) result["event_id"] = *event;
      reply_job(r, 200, result);
    });
  });
  s.Get(R"(/api/jobs/(.+))", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (!signed_in(q, r)) return;
      auto found = jobs_.find(q.matches[1]);
      if (found == jobs_.end()) {
        reply(r, 404, nullptr);
      } else if (found->second.polls_left-- > 0) {
        reply(r, 200, json{{"working", true}});
      } else {
        reply(r, found->second.status, found->second.result);
      }
    });
  });
  s.Post(R"(/api/shows/([^/]+)/ops)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      json refused = json::array();
      for (const json& op : body.value("ops", json::array())) {
        std::uint64_t millis = op["stamp"]["millis"].get<std::uint64_t>();
        std::string id = op["id"].get<std::string>();
        if (millis > now_ + kFakeClockSlack) {
          refused.push_back(id);
        } else if (show->op_ids.insert(id).second) {
          show->ops.push_back(op);
        }
      }
      reply(r, 200, json{{"refused", refused}, {"now", now_}});
    });
  });
  s.Get(R"(/api/shows/([^/]+)/ops)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      std::size_t after = std::stoull(q.get_param_value("after"));
      if (more_forever_) {
        // The cursor comes back unchanged with "more" set, so a client that trusted "more" alone
        // would ask for ever.
        reply(r, 200, json{{"ops", json::array()}, {"cursor", after}, {"more", true}});
        return;
      }
      json ops = json::array();
      std::size_t i = after;
      // The cursor is a position in the log. With 7 operations, a page size of 3 and after = 2,
      // this sends positions 2 to 4, then cursor 5 and "more" true; the next page sends 5 and 6
      // with "more" false. A cursor past the end gives an empty page.
      for (; i < show->ops.size() && ops.size() < page_size_; ++i) ops.push_back(show->ops[i]);
      reply(r, 200, json{{"ops", ops}, {"cursor", i}, {"more", i < show->ops.size()}});
    });
  });
  s.Post(R"(/api/shows/([^/]+)/archive)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      if (FakeShow* show = member_show(q, r)) {
        show->archived = body.value("archived", false);
        reply(r, 200, json{{"archived", show->archived}});
      }
    });
  });
  s.Post(R"(/api/shows/([^/]+)/update)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      // The job adds nothing to the show; it only gives the client an answer of the right shape to
      // wait for.
      if (member_show(q, r)) reply_job(r, 200, json{{"added", 0}});
    });
  });
  s.Post(R"(/api/shows/([^/]+)/registry)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (member_show(q, r)) reply_job(r, 200, json{{"persons", registry_persons_.size()}});
    });
  });
  s.Post(R"(/api/shows/([^/]+)/send)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      // Refusals are answered directly, not through a job, so the client learns at once that
      // nothing was started.
      if (auto refused = send_refusal(*show, body)) {
        reply(r, refused->first, refused->second);
        return;
      }
      // member_show() has already found a user for this request, and the lock has been held since,
      // so user_of() has a value here.
      auto [status, result] = send_job(*show, users_[*user_of(q)].name, body);
      // The work is already done and recorded when the job starts; polling only delays the news of
      // it.
      start_job(r, status, std::move(result));
    });
  });
  s.Get("/api/redaz-ozaruzevez", [this](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) { reply(r, 200, json{{"sends", "stage"}}); });
  });
  s.Get(R"(/api/shows/([^/]+)/received)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      if (FakeShow* show = member_show(q, r)) reply(r, 200, show->received);
    });
  });
  s.Get(R"(/api/shows/([^/]+)/members)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      json people = json::array();
      for (std::int64_t id : show->members) {
        people.push_back({{"id", id},
                          {"name", users_[id].name},
                          {"email", users_[id].email},
                          {"role", id == show->owner ? "owner" : "member"}});
      }
      reply(r, 200, people);
    });
  });
  s.Post(R"(/api/shows/([^/]+)/members)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      for (const auto& [id, user] : users_) {
        if (user.email == body.value("email", "")) {
          show->members.insert(id);
          reply(r, 200, json{{"id", id}, {"name", user.name}, {"email", user.email}});
          return;
        }
      }
      reply(r, 404, json{{"code", "account"}, {"error", "no account with this e-mail address"}});
    });
  });
  s.Delete(R"(/api/shows/([^/]+)/members/(-?\d+))", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      std::int64_t user = std::stoll(q.matches[2]);
      // Keeps the owner among the members, on which access to the show depends. Removing someone
      // who is not a member changes nothing and still answers 200.
      if (user == show->owner) {
        reply(r, 400, json{{"code", "owner"}, {"error", "the owner stays"}});
        return;
      }
      show->members.erase(user);
      reply(r, 200, json{{"id", user}});
    });
  });
  s.Post(R"(/api/shows/([^/]+)/requests)", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      // Being signed in is enough here, unlike the other routes of a show, because the one who
      // asks for access is usually not a member yet.
      auto user = signed_in(q, r);
      if (!user) return;
      auto found = shows_.find(q.matches[1]);
      if (found == shows_.end()) {
        reply(r, 404, nullptr);
        return;
      }
      std::int64_t id = add_request(found->first, *user, body.value("kind", "access"));
      reply(r, 200, json{{"id", id}, {"kind", access_requests_[id].kind}, {"status", "pending"}});
    });
  });
  s.Get(R"(/api/shows/([^/]+)/requests)", [this, member_show](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      FakeShow* show = member_show(q, r);
      if (show == nullptr) return;
      json list = json::array();
      for (const auto& [id, request] : access_requests_) {
        if (request.show != show->id || request.status != "pending") continue;
        list.push_back(
            {{"id", id},
             {"kind", request.kind},
             {"person",
              {{"name", users_[request.user].name}, {"email", users_[request.user].email}}}});
      }
      reply(r, 200, list);
    });
  });
  s.Get("/api/requests", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      auto user = signed_in(q, r);
      if (!user) return;
      json list = json::array();
      for (const auto& [id, request] : access_requests_) {
        if (request.user != *user) continue;
        list.push_back({{"id", id},
                        {"show_name", shows_[request.show].name},
                        {"kind", request.kind},
                        {"status", request.status}});
      }
      reply(r, 200, list);
    });
  });
  s.Post(R"(/api/requests/(-?\d+))", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      auto user = signed_in(q, r);
      if (!user) return;
      auto found = access_requests_.find(std::stoll(q.matches[1]));
      if (found == access_requests_.end()) {
        reply(r, 404, nullptr);
        return;
      }
      AccessRequest& request = found->second;
      FakeShow& show = shows_[request.show];
      // Ownership is checked before the status, so someone who is not the owner gets 403 whether
      // or not the request is still pending.
      if (show.owner != *user) {
        reply(r, 403, json{{"code", "not_owner"}, {"error", "only the owner answers"}});
        return;
      }
      if (request.status != "pending") {
        reply_answered(r, request);
        return;
      }
      apply_answer(request, body.value("accept", false), body.value("stay", json()));
      // apply_answer() has changed the request in place, so this reports the new status,
      // "accepted" or "refused".
      reply(r, 200, json{{"id", request.id}, {"status", request.status}});
    });
  });
  s.Delete(R"(/api/requests/(-?\d+))", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json&, Res& r) {
      auto user = signed_in(q, r);
      if (!user) return;
      auto found = access_requests_.find(std::stoll(q.matches[1]));
      // Only the asker may withdraw a request. Someone else's is answered with 404, as if it did
      // not exist.
      if (found == access_requests_.end() || found->second.user != *user) {
        reply(r, 404, nullptr);
        return;
      }
      if (found->second.status != "pending") {
        reply_answered(r, found->second);
        return;
      }
      withdraw(found->second);
      reply(r, 200, json{{"id", found->first}, {"status", "withdrawn"}});
    });
  });
  s.Post("/api/demo", [this, signed_in](const Req& q, Res& r) {
    answer(q, r, [&](const json& body, Res& r) {
      if (!signed_in(q, r)) return;
      // Only a true boolean selects driving; a missing field, null or a text such as "true" gives
      // riding.
      const bool driving = body.is_object() && body.value("driving", json()) == json(true);
      std::optional<json>& answers = demo_[driving ? 1 : 0];
      // The built-in events are parsed on the first request for the kind and kept in its slot for
      // later ones, unless set_demo() has filled it before.
      if (!answers) answers = json::parse(demo_events_text()).at(driving ? "driving" : "riding");
      reply_job(r, 200, *answers);
    });
  });
}

}  // namespace corvano::office::testing
