/*
 * Performs one blocking GET with libcurl and returns the status and the whole body in memory.
 * http_get sets up the handle and a Transfer on its stack; libcurl then calls on_data for each
 * piece received, which extends the body and reports progress, all on the calling thread. A failed
 * transfer throws, but an HTTP error status does not, so the caller must check `status`.
 */
#include "http_get.hpp"

#include <corvano/base/failure.hpp>

#include <corvano/office/curl_library.hpp>

#include <memory>

namespace corvano::app {

using base::fail;

using office::curl_library;

namespace {

// What on_data needs, reached through libcurl's user pointer. The handle and the request are
// borrowed from http_get, which outlives the transfer.
struct Transfer {
  CURL* curl = nullptr;
  const HttpGet* request = nullptr;
  HttpGot got;
  std::uint64_t done = 0;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  transfer.got.body.append(data, length);
  transfer.done += length;
  if (transfer.request->on_chunk) {
    // libcurl leaves -1 here when the server names no length, and the callback then gets no total.
    // With a length of 1000, a first chunk of 400 bytes reports 400 of 1000.
    curl_off_t total = -1;
    curl_library().easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    std::optional<std::uint64_t> known;
    if (total >= 0) known = static_cast<std::uint64_t>(total);
    transfer.request->on_chunk(transfer.done, known);
  }
  // Any other count would make libcurl end the transfer with a write error.
  return length;
}

struct CurlFree {
  void operator()(CURL* curl) const { curl_library().easy_cleanup(curl); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_library().slist_free_all(list); }
};

}  // namespace

HttpGot http_get(const HttpGet& request) {
  const office::CurlLibrary& api = curl_library();
  std::unique_ptr<CURL, CurlFree> curl(api.easy_init());
  if (!curl) fail("the HTTP client could not start");
  Transfer transfer{curl.get(), &request, {}, 0};
  curl_slist* raw_headers = nullptr;
  raw_headers = api.slist_append(raw_headers, ("Accept: " + request.accept).c_str());
  std::unique_ptr<curl_slist, ListFree> headers(raw_headers);

  CURL* c = curl.get();
  api.easy_setopt(c, CURLOPT_URL, request.url.c_str());
  api.easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  api.easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  api.easy_setopt(c, CURLOPT_PROTOCOLS_STR, request.schemes.c_str());
  // The same limit holds for each redirect: with "https" alone, a redirect to an http address
  // fails instead of being followed.
  api.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, request.schemes.c_str());
  api.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api.easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  api.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10'000L);
  // Keeps libcurl from using signals, which are unsuited to a program with several threads.
  api.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A transfer that stalls for a minute ends instead of holding its worker.
  api.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  api.easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  api.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  if (!request.ca_file.empty()) api.easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());

  char message[CURL_ERROR_SIZE] = {};
  api.easy_setopt(c, CURLOPT_ERRORBUFFER, message);
  CURLcode code = api.easy_perform(c);
  // The buffer holds the detailed text when libcurl wrote one; otherwise the general text for the
  // code is used.
  if (code != CURLE_OK) fail("{}", *message ? message : api.easy_strerror(code));
  api.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &transfer.got.status);
  return std::move(transfer.got);
}

}  // namespace corvano::app
