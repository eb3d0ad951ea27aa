// The HTTP agent against a loopback server: methods, bodies, headers,
// redirects, reused connections, the deadline and a refused connection.

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/web_client.hpp"

namespace corvano::office::testing {
namespace {

// A real HTTP server on its own thread, so the client is tested over actual sockets. Once the
// constructor returns the server is running, and the destructor ends the thread before the members
// go.
class Loopback {
 public:
  Loopback() {
    server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.status = 201;
      // Sends the request's Authorization value back, so a test can tell from the answer that the
      // header arrived.
      response.set_header("X-Seen", request.get_header_value("Authorization"));
      response.set_content(request.body, "application/json");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/plain");
    });
    server_.Get("/plain", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("here", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("late", "text/plain");
    });
    // Binding comes before the thread starts, so the port is already known when url() is called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Loopback() {
    // Stopping first lets listen_after_bind return; otherwise the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST(WebClient, SendsAndReadsAnswers) {
  Loopback server;
  WebClient client;
  EXPECT_EQ(client.timeouts().connect, std::chrono::seconds(5));
  EXPECT_EQ(client.timeouts().deadline, std::chrono::seconds(120));

  HttpRequest post{"POST", server.url("/echo"), {{"Authorization", "Bearer t"}}, "{\"a\":1}"};
  for (int round = 0; round < 2; ++round) {  // the second goes over a pooled handle
    HttpResponse answer = client.send(post);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, "{\"a\":1}");
    // The server sets "X-Seen" but the match is on "x-seen": the client hands header names over in
    // lower case.
    EXPECT_THAT(answer.headers,
                ::testing::Contains(std::pair<std::string, std::string>("x-seen", "Bearer t")));
  }
  // Status 200 with the body of /plain shows that send followed the redirect itself.
  HttpResponse moved = client.send({"GET", server.url("/moved"), {}, std::nullopt});
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.body, "here");
  // An error status is still an answer: send returns it and does not throw.
  EXPECT_EQ(client.send({"GET", server.url("/none"), {}, std::nullopt}).status, 404);
}

TEST(WebClient, DeadlineAndRefusalAreFailures) {
  Loopback server;
  // Both limits are far below the 1500 ms that /slow sleeps.
  WebClient quick({std::chrono::milliseconds(500), std::chrono::milliseconds(300)});
  EXPECT_THROW(quick.send({"GET", server.url("/slow"), {}, std::nullopt}), base::Failure);
  WebClient client;
  std::string closed = server.url("/echo");
  closed.replace(closed.find("127.0.0.1:") + 10, std::string::npos, "1/x");  // port 1
  try {
    client.send({"GET", closed, {}, std::nullopt});
    FAIL() << "answered";
  } catch (const base::Failure& failure) {
    // Leaving out the first letter matches both "Connect" and "connect".
    EXPECT_NE(failure.message().find("onnect"), std::string::npos) << failure.message();
  }
}

TEST(WebClient, OnlyWebProtocols) {
  WebClient client;
  EXPECT_THROW(client.send({"GET", "file:///etc/passwd", {}, std::nullopt}), base::Failure);
}

}  // namespace
}  // namespace corvano::office::testing
