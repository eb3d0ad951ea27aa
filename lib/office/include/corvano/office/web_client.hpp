#pragma once
// The office's HTTP agent for the web service: blocking requests over
// libcurl with a connection time-out of 5 seconds and a deadline of 120
// seconds for each whole request (from its start through its whole answer).
// Everything else is the client's default: TLS with the system's certificate
// roots, redirects followed (to http and https only) unless a request says
// otherwise, idle connections kept for the next request. Requests block the
// worker that makes them; several workers may send at once.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvano::office {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::optional<std::string> body;
  // Off: a redirect is answered as it came, for the caller to judge.
  bool follow_redirects = true;
  // The most bytes of the answer's body that are read (0: no bound).
  std::size_t answer_limit = 0;
  // On: the request may go out again when a kept-alive connection closes
  // before any answer (libcurl then repeats it on a fresh connection). Off:
  // it takes a fresh connection of its own, so a lost answer is reported as
  // no answer and never repeated behind the caller's back.
  bool repeatable = true;
};

struct HttpResponse {
  long status = 0;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  // The body grew past the request's `answer_limit`: reading stopped there
  // and `body` is incomplete.
  bool too_large = false;
};

struct WebTimeouts {
  std::chrono::milliseconds connect{5'000};
  std::chrono::milliseconds deadline{120'000};
};

class WebClient {
 public:
  explicit WebClient(WebTimeouts timeouts = {});
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  const WebTimeouts& timeouts() const { return timeouts_; }

  // Sends one request and answers the server's answer, whatever its status.
  // Throws `Failure` with the client's own text when no answer came (no
  // connection, time-out, TLS refusal).
  HttpResponse send(const HttpRequest& request);

 private:
  struct Handle;
  std::unique_ptr<Handle> take_handle();
  void give_back(std::unique_ptr<Handle> handle);

  WebTimeouts timeouts_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Handle>> idle_;
};

}  // namespace corvano::office
