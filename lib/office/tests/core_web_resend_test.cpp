// A request whose kept-alive connection closes before the answer: a reading
// and the push of operations go again on a fresh connection, while a request
// that changes something on the service is reported as no answer
// ("offline") and reaches the service once, never repeated behind the
// user's back.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/office/web_service.hpp"

namespace corvano::office::testing::web_resend {
namespace {

// A loopback HTTP/1.1 server that keeps connections open and answers every
// request with {} except the second one it reads, after which it closes that
// connection without a word: the drop of a kept-alive connection.
class DroppingServer {
 public:
  DroppingServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0) {
      throw std::runtime_error("no loopback socket");
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_all(); });
  }
  ~DroppingServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    acceptor_.join();
    {
      std::lock_guard<std::mutex> hold(mutex_);
      for (int client : clients_) shutdown(client, SHUT_RDWR);
    }
    for (std::thread& worker : workers_) worker.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The request lines read, in order ("POST /api/shows").
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> hold(mutex_);
    return requests_;
  }

 private:
  void accept_all() {
    while (!stopping_) {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard<std::mutex> hold(mutex_);
      clients_.push_back(client);
      workers_.emplace_back([this, client] { serve(client); });
    }
  }

  void serve(int client) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
      std::size_t end = buffer.find("\r\n\r\n");
      while (end == std::string::npos) {
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) {
          close(client);
          return;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        end = buffer.find("\r\n\r\n");
      }
      std::size_t body = 0;
      const std::size_t length_at = buffer.find("Content-Length: ");
      if (length_at != std::string::npos && length_at < end) {
        body = std::stoul(buffer.substr(length_at + 16));
      }
      while (buffer.size() < end + 4 + body) {
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) {
          close(client);
          return;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
      }
      const std::string line = buffer.substr(0, buffer.find(" HTTP/"));
      buffer.erase(0, end + 4 + body);
      std::size_t seen = 0;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        requests_.push_back(line);
        seen = requests_.size();
      }
      if (seen == 2) {
        close(client);
        return;
      }
      const std::string answer =
          "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
  }

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
  std::vector<std::string> requests_;
};

class WebResend : public OfficeTest {};

TEST_F(WebResend, OnlyReadingsAndThePushGoAgainAfterADroppedConnection) {
  const struct {
    const char* method;
    const char* path;
    Resend resend;
    bool answered;  // else Unreachable, after one request
  } cases[] = {
      {"GET", "/api/shows", Resend::OnlyReading, true},
      {"POST", "/api/shows/r1/ops", Resend::Allowed, true},
      {"POST", "/api/shows", Resend::OnlyReading, false},
      {"POST", "/api/shows/r1/send", Resend::OnlyReading, false},
      {"DELETE", "/api/requests/7", Resend::OnlyReading, false},
  };
  for (const auto& c : cases) {
    DroppingServer server;
    // The first request leaves a kept-alive connection behind.
    ASSERT_TRUE(web_request(office(), "GET", server.url("/api/me"), "t", std::nullopt).ok());
    const std::optional<json> body =
        std::string(c.method) == "POST" ? std::optional<json>(json{{"a", 1}}) : std::nullopt;
    const WebReply reply =
        web_request(office(), c.method, server.url(c.path), "t", body, kWebAnswerLimit, c.resend);
    const std::string line = std::string(c.method) + " " + c.path;
    const std::vector<std::string> seen = server.requests();
    const auto times = std::count(seen.begin(), seen.end(), line);
    if (c.answered) {
      EXPECT_TRUE(reply.ok()) << line << ": " << reply.error;
      EXPECT_EQ(times, 2) << line;
    } else {
      EXPECT_EQ(reply.kind, WebReply::Kind::Unreachable) << line;
      EXPECT_EQ(reply_code(reply), "offline") << line;
      EXPECT_EQ(times, 1) << line;
    }
  }
}

}  // namespace
}  // namespace corvano::office::testing::web_resend
