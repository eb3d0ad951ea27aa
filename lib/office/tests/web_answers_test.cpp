// Hostile answers of the web service through `Office::call`: an answer
// nested too deep for any walk, and one far larger than its endpoint can
// carry. Each gives a clear answer and the office goes on.

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "core_fixture.hpp"

namespace corvano::office::testing {
namespace web_answers_test {

// A loopback service that answers every POST to /api/login with `body`.
class RawService {
 public:
  explicit RawService(std::string body) : body_(std::move(body)) {
    server_.Post("/api/login", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RawService() {
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class WebAnswers : public OfficeTest {};

TEST_F(WebAnswers, AnAnswerNestedTooDeepReadsAsNoAnswer) {
  const std::size_t depth = 1'000'000;
  RawService service("{\"token\":\"t-1\",\"user\":" + std::string(depth, '[') +
                     std::string(depth, ']') + "}");
  ok("set_server", {{"url", service.base()}});
  EXPECT_EQ(error("sign_in", {{"email", "anna@example.ch"}, {"password", "secret"}}),
            "the server gave no token");
  EXPECT_EQ(ok("account")["signed_in"], false);
}

TEST_F(WebAnswers, AnAnswerLargerThanItsEndpointCarriesIsRefused) {
  // Read only up to the bound: the rest never reaches memory.
  RawService service("{\"token\":\"t-1\",\"user\":\"" + std::string(9u << 20, 'u') + "\"}");
  ok("set_server", {{"url", service.base()}});
  EXPECT_EQ(ok("sign_in", {{"email", "anna@example.ch"}, {"password", "secret"}}),
            (json{{"code", "error"},
                  {"error", "the web service's answer is larger than 8 MiB"},
                  {"ok", false}}));
  EXPECT_EQ(ok("account")["signed_in"], false);
}

}  // namespace web_answers_test
}  // namespace corvano::office::testing
