#pragma once
// The updater's HTTP GET over libcurl: the answer's status and body, each
// received chunk reported as it arrives. Redirects are followed within the
// allowed schemes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace corvano::app {

struct HttpGet {
  std::string url;
  std::string accept;
  std::string user_agent;
  // "https" for the release check; "http,https" for the signed download.
  std::string schemes = "https";
  // A file of trusted certificates in place of the system's (tests).
  std::string ca_file;
  // Called after each chunk: bytes so far, the Content-Length if there is one.
  std::function<void(std::uint64_t done, std::optional<std::uint64_t> total)> on_chunk;
};

struct HttpGot {
  long status = 0;
  std::string body;
};

// Throws `Failure` with libcurl's text when no answer came.
HttpGot http_get(const HttpGet& request);

}  // namespace corvano::app
