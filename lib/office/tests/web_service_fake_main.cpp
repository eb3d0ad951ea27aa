// The stand-in of the web service as a program of its own, for the tests of
// the real window (e2e/): the program points its window at it through
// CORVANO_SERVER. Its first line of output is {"base": <address>}; then it
// reads one command per line on its input, a JSON object, and answers one
// JSON line for each. It ends when its input closes, so it never outlives the
// test that started it. Its clock is the wall clock, as the window's is.
//
//   {"add_user": {"name": "Anna", "email": "anna@example.ch", "password": "secret"}}
//       -> {"id": 1}
//   {"add_event": {"access_key": "k-1", "event_id": 7, "name": "Concours"}}  -> {}
//   {"shows": null}  -> [{"id", "name", "event_id", "archived", "ops": <count>}, ...]
//   {"demo_sample": null}  -> {}  (both demonstration events answer the practice sample)
//   {"give_show": {"show": <id>, "to": <user id>}}  -> {}  (the user owns it, alone)
//   {"answer_requests": {"show": <id>, "accept": true}}  -> {"answered": <count>}
//       (the owner answers the show's pending access requests)
//   {"ask": {"show": <id>, "user": <user id>, "kind": "access"}}  -> {"id": <request id>}
//       (the user asks the show's owner, from an office of its own)
//   {"withdraw_requests": {"show": <id>}}  -> {"withdrawn": <count>}
//       (the askers take their pending requests to the show back)
//   {"remove_member": {"show": <id>, "user": <user id>}}  -> {}
//   {"add_ops": {"show": <id>, "ops": [<operation>, ...]}}  -> {}
//       (another office's operations, sent to the show)
//   {"hold": <path prefix>}  -> {}  (requests whose path begins so wait ...)
//   {"release": null}  -> {}       (... until this)
// A command it cannot do answers {"error": <text>}.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

#include "corvano/office/practice.hpp"
#include "web_service_fake.hpp"

namespace {

using corvano::office::testing::FakeService;
using corvano::office::testing::FakeShow;
using nlohmann::json;

json run(FakeService& service, const json& command) {
  if (!command.is_object() || command.size() != 1) {
    throw std::invalid_argument("a command is an object with one key");
  }
  const std::string& name = command.begin().key();
  const json& args = command.begin().value();
  if (name == "add_user") {
    return {{"id", service.add_user(args.at("name").get<std::string>(),
                                    args.at("email").get<std::string>(),
                                    args.at("password").get<std::string>())}};
  }
  if (name == "add_event") {
    service.add_event(args.at("access_key").get<std::string>(),
                      args.at("event_id").get<std::uint64_t>(), args.at("name").get<std::string>());
    return json::object();
  }
  if (name == "demo_sample") {
    const json sample = json::parse(corvano::office::practice_sample_text());
    service.set_demo(false, sample);
    service.set_demo(true, sample);
    return json::object();
  }
  if (name == "give_show") {
    service.set_owner(args.at("show").get<std::string>(), args.at("to").get<std::int64_t>());
    return json::object();
  }
  if (name == "answer_requests") {
    return {{"answered", service.answer_requests(args.at("show").get<std::string>(),
                                                 args.at("accept").get<bool>())}};
  }
  if (name == "ask") {
    return {{"id", service.ask(args.at("show").get<std::string>(),
                               args.at("user").get<std::int64_t>(), args.value("kind", "access"))}};
  }
  if (name == "withdraw_requests") {
    return {{"withdrawn", service.withdraw_requests(args.at("show").get<std::string>())}};
  }
  if (name == "remove_member") {
    service.remove_member(args.at("show").get<std::string>(), args.at("user").get<std::int64_t>());
    return json::object();
  }
  if (name == "add_ops") {
    service.add_ops(args.at("show").get<std::string>(), args.at("ops").get<std::vector<json>>());
    return json::object();
  }
  if (name == "hold") {
    service.hold(args.get<std::string>());
    return json::object();
  }
  if (name == "release") {
    service.release();
    return json::object();
  }
  if (name == "shows") {
    json list = json::array();
    for (const std::string& id : service.show_ids()) {
      const FakeShow show = service.show(id);
      list.push_back({{"id", show.id},
                      {"name", show.name},
                      {"event_id", show.event_id ? json(*show.event_id) : json()},
                      {"archived", show.archived},
                      {"ops", show.ops.size()}});
    }
    return list;
  }
  throw std::invalid_argument("unknown command " + name);
}

std::uint64_t wall_millis() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

int main() {
  std::unique_ptr<FakeService> started;
  try {
    started = std::make_unique<FakeService>();
  } catch (const std::exception& failure) {
    std::cerr << "web_service_fake: " << failure.what() << std::endl;
    return 1;
  }
  FakeService& service = *started;
  std::atomic<bool> running{true};
  std::thread clock([&] {
    while (running) {
      service.set_now(wall_millis());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::cout << json{{"base", service.base()}}.dump() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    json answer;
    try {
      answer = run(service, json::parse(line));
    } catch (const std::exception& failure) {
      answer = {{"error", failure.what()}};
    }
    std::cout << answer.dump() << std::endl;
  }
  running = false;
  clock.join();
  return 0;
}
