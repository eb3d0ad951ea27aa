// The HTTP agent on libcurl. Easy handles are pooled: a request takes an idle
// handle (with its open connections) or makes one, and gives it back when
// done, so connections are reused without sharing a handle between threads.

#include "corvano/office/web_client.hpp"

#include "corvano/office/curl_library.hpp"

#include <algorithm>
#include <cctype>

#include "corvano/base/failure.hpp"

namespace corvano::office {

namespace {

struct BodySink {
  HttpResponse* response;
  std::size_t limit;
};

// Stops the transfer (by answering less than it was given) once the body
// would grow past the limit.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* target) {
  auto& sink = *static_cast<BodySink*>(target);
  std::string& body = sink.response->body;
  if (sink.limit != 0 && size * count > sink.limit - std::min(body.size(), sink.limit)) {
    sink.response->too_large = true;
    return 0;
  }
  body.append(data, size * count);
  return size * count;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* target) {
  auto& headers = *static_cast<std::vector<std::pair<std::string, std::string>>*>(target);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a redirect or "100 Continue" starts a new set
    return size * count;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return size * count;
  std::string name(line.substr(0, colon));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
    value.remove_suffix(1);
  }
  headers.emplace_back(std::move(name), std::string(value));
  return size * count;
}

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() {
    if (list != nullptr) curl_library().slist_free_all(list);
  }
};

}  // namespace

struct WebClient::Handle {
  CURL* curl = nullptr;
  // The size of the last body this handle received: the pages of a pull
  // come one after another at about one size, so the next body gets room
  // for as much at once instead of growing by doubling as it arrives.
  std::size_t last_body = 0;
  Handle() : curl(curl_library().easy_init()) {}
  ~Handle() {
    if (curl != nullptr) curl_library().easy_cleanup(curl);
  }
};

WebClient::WebClient(WebTimeouts timeouts) : timeouts_(timeouts) {}

WebClient::~WebClient() = default;

std::unique_ptr<WebClient::Handle> WebClient::take_handle() {
  {
    std::lock_guard<std::mutex> hold(pool_mutex_);
    if (!idle_.empty()) {
      auto handle = std::move(idle_.back());
      idle_.pop_back();
      return handle;
    }
  }
  auto handle = std::make_unique<Handle>();
  if (handle->curl == nullptr) throw base::Failure("the HTTP client could not start");
  return handle;
}

void WebClient::give_back(std::unique_ptr<Handle> handle) {
  std::lock_guard<std::mutex> hold(pool_mutex_);
  idle_.push_back(std::move(handle));
}

HttpResponse WebClient::send(const HttpRequest& request) {
  std::unique_ptr<Handle> handle = take_handle();
  const CurlLibrary& api = curl_library();
  CURL* curl = handle->curl;
  api.easy_reset(curl);

  HttpResponse response;
  char error_text[CURL_ERROR_SIZE] = {};
  HeaderList headers;
  for (const auto& [name, value] : request.headers) {
    headers.list = api.slist_append(headers.list, (name + ": " + value).c_str());
  }
  api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.deadline.count()));
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  // libcurl sends a request once more when a reused connection turns out to
  // be closed before any answer; a request that must not go twice never
  // rides on a reused connection.
  api.easy_setopt(curl, CURLOPT_FRESH_CONNECT, request.repeatable ? 0L : 1L);
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "HEAD") api.easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (request.body) {
    api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
    api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body->size()));
  }
  api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  BodySink sink{&response, request.answer_limit};
  constexpr std::size_t kMostReserved = std::size_t{64} << 20;
  std::size_t room = std::min(handle->last_body, kMostReserved);
  if (request.answer_limit != 0) room = std::min(room, request.answer_limit);
  response.body.reserve(room);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  api.easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);

  CURLcode code = api.easy_perform(curl);
  if (code == CURLE_WRITE_ERROR && response.too_large) code = CURLE_OK;
  if (code != CURLE_OK) {
    std::string text = error_text[0] != '\0' ? error_text : api.easy_strerror(code);
    give_back(std::move(handle));
    throw base::Failure(std::move(text));
  }
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  handle->last_body = response.body.size();
  give_back(std::move(handle));
  return response;
}

}  // namespace corvano::office
