// The web service's answers as the office gets them over HTTP: a server on
// this computer answers every request with the input (status 200, or 409
// for an input of odd length, so that error answers are read too), and the
// office signs in (which also downloads the registry), lists the online
// shows and reads the account's settings. Every answer is taken or refused with an
// error text; the office goes on.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "fuzz_support.hpp"
#include "office_fuzz.hpp"

namespace {

struct Server {
  httplib::Server http;
  std::thread thread;
  std::mutex mutex;
  std::string answer;
  int status = 200;
  int port = 0;

  Server() {
    const auto reply = [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard<std::mutex> hold(mutex);
      response.status = status;
      response.set_content(answer, "application/json");
    };
    const char* any = R"(/.*)";
    http.Get(any, reply);
    http.Post(any, reply);
    http.Put(any, reply);
    http.Patch(any, reply);
    http.Delete(any, reply);
    port = http.bind_to_any_port("127.0.0.1");
    if (port <= 0) std::abort();
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    http.stop();
    thread.join();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  static Server server;
  static const fuzz::TemporaryFolder kFolder("corvano-fuzz-web");
  static const std::unique_ptr<office::Office> kOffice = [] {
    auto office = fuzz::fuzz_office(kFolder);
    const office::CommandAnswer set =
        office->call("set_server", {{"url", "http://127.0.0.1:" + std::to_string(server.port)}});
    fuzz::check(set.ok(), "the server on this computer is not taken");
    return office;
  }();
  {
    std::lock_guard<std::mutex> hold(server.mutex);
    server.answer.assign(fuzz::input_text(data, size));
    server.status = size % 2 == 0 ? 200 : 409;
  }
  (void)kOffice->call("sign_in", {{"email", "office@example.ch"}, {"password", "long enough 1"}});
  (void)kOffice->call("online_shows", nlohmann::json::object());
  (void)kOffice->call("account_settings", nlohmann::json::object());
  return 0;
}
