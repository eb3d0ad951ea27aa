/*
 * Turns HTTP requests into office commands, stored files and embedded page content, and binds the
 * listening socket. A request first passes a pre-routing check of its origin and announced size,
 * then goes to the first route that matches, in the order of installation. Failures detected in
 * the handlers leave as JSON with an "error" text. Installing the routes and binding may come in
 * either order, but both come before the caller starts listening. The command route keeps a
 * reference to the office, so the office must outlive the serving of requests.
 */
#include "dev_server.hpp"

#include "page_files.hpp"
#include "shell_config.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/base/json_value.hpp>
#include <corvano/office/library.hpp>
#include <corvano/office/office.hpp>

#include <glib.h>
#include <httplib.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace corvano::app {

namespace fs = std::filesystem;
using nlohmann::json;

// A command's arguments are small; a file handed over may be as large as the
// largest show archive the office imports.
constexpr std::size_t kCommandBodyLimit = std::size_t{16} << 20;
// The extra 1 MiB leaves room above the import limit. The server knows only this one limit, so
// commands are held to their smaller one separately.
constexpr std::size_t kFileBodyLimit = static_cast<std::size_t>(office::kImportFileLimit) + (1u << 20);

bool plain_file_name(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", which would lead out of a plain file's
  // place.
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  // The explicit length 3 keeps the zero byte in the searched set; without it the view would end
  // before that byte.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr);
}

namespace {

bool loopback_host(std::string_view host) {
  // The host part of "name[:port]" or "[v6]:port".
  if (host.starts_with("[")) {
    // "[::1]:5174" has its bracket at index 4, so the first five characters, "[::1]", are
    // compared.
    auto end = host.find(']');
    return end != std::string_view::npos && host.substr(0, end + 1) == "[::1]";
  }
  // "localhost:5174" becomes "localhost"; with no colon, find gives npos and the whole text stays.
  // The comparison is exact, so an empty host or "LOCALHOST" is refused.
  host = host.substr(0, host.find(':'));
  return host == "127.0.0.1" || host == "localhost";
}

// Refuses what does not come from this machine's own pages.
bool from_loopback(const httplib::Request& request) {
  if (!loopback_host(request.get_header_value("Host"))) return false;
  if (!request.has_header("Origin")) return true;
  std::string origin = request.get_header_value("Origin");
  constexpr std::string_view http = "http://";
  return std::string_view(origin).starts_with(http) && loopback_host(std::string_view(origin).substr(http.size()));
}

void answer_json(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void answer_error(httplib::Response& response, int status, std::string text) {
  answer_json(response, status, json{{"error", std::move(text)}});
}

std::string percent_encoded(std::string_view name) {
  // GLib allocates the result, hence g_free as the deleter. FALSE escapes non-ASCII bytes too: "a
  // b.pdf" gives "a%20b.pdf".
  std::unique_ptr<char, decltype(&g_free)> escaped(
      g_uri_escape_string(std::string(name).c_str(), nullptr, FALSE), g_free);
  return escaped.get();
}

std::string file_type(const fs::path& file) {
  auto extension = file.extension().string();
  if (extension == ".pdf") return "application/pdf";
  if (extension == ".json") return "application/json";
  if (extension == ".txt" || extension == ".csv") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

void install_dev_routes(httplib::Server& server, office::Office& office, const fs::path& files) {
  std::error_code ignored;
  // An error here does not stop the installation; if the folder is missing later, uploads answer
  // 500 and fetches 404.
  fs::create_directories(files, ignored);
  const std::string csp(shell_config().content_security_policy);

  // The body is read after this check, so a body that is too large is
  // refused by its announced length before any of it is held.
  server.set_payload_max_length(kFileBodyLimit);
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!from_loopback(request)) {
      answer_error(response, 403, "only pages of this computer may use the development server");
      return httplib::Server::HandlerResponse::Handled;
    }
    // A missing Content-Length reads as 0 and passes, which is why the command route measures the
    // body again.
    if (request.path.starts_with("/api/") && request.get_header_value<std::uint64_t>("Content-Length") > kCommandBodyLimit) {
      answer_error(response, 413, "the arguments are larger than 16 MiB");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.Post(R"(/api/([^/]+))", [&office](const httplib::Request& request, httplib::Response& response) {
    // Catches bodies sent without an announced length, such as chunked ones.
    if (request.body.size() > kCommandBodyLimit) {
      return answer_error(response, 413, "the arguments are larger than 16 MiB");
    }
    json args = json::object();
    if (!request.body.empty()) {
      try {
        args = base::json::parse_json_value(request.body);  // at most 127 levels deep
      } catch (const base::Failure& failure) {
        // Tells the two refusals apart by the start of the parser's message, so this text must
        // match its wording.
        const bool deep = failure.message().starts_with("recursion limit exceeded");
        return answer_error(response, 400,
                            deep ? "the arguments nest deeper than 127 levels" : "the arguments are not JSON");
      }
    }
    office::CommandTextAnswer answer = office.call_text(request.matches[1].str(), args);
    if (!answer.ok()) return answer_error(response, 400, answer.error);
    // The answer's text becomes the body as it stands: `set_content` would
    // copy it (a big class's view is hundreds of kilobytes).
    response.status = 200;
    response.body = std::move(*answer.text);
    response.set_header("Content-Type", "application/json");
  });

  // The pattern lets slashes through on purpose of the check below: "a/b" arrives whole as the
  // name and gets a 400.
  server.Post(R"(/files/(.+))", [files](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1].str();
    if (!plain_file_name(name)) return answer_error(response, 400, "not a file name: " + name);
    const fs::path path = files / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << request.body;
    // Closing flushes the buffer, so the test that follows also sees a write that fails only at
    // the end.
    out.close();
    if (!out) return answer_error(response, 500, path.string() + ": cannot be written");
    answer_json(response, 200, json{{"path", fs::absolute(path).string()}, {"url", "/files/" + percent_encoded(name)}});
  });

  server.Get(R"(/files/(.+))", [files](const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.matches[1].str();
    if (!plain_file_name(name)) return answer_error(response, 400, "not a file name: " + name);
    std::ifstream in(files / name, std::ios::binary);
    if (!in) return answer_error(response, 404, "no file " + name);
    std::ostringstream content;
    // An empty file inserts nothing and sets the fail bit of `content`; its text is then empty and
    // the answer is still 200.
    content << in.rdbuf();
    response.set_content(content.str(), file_type(files / name));
  });

  // Matches every GET path, so it must be installed after the files route, which it would
  // otherwise hide.
  server.Get(R"(/.*)", [csp](const httplib::Request& request, httplib::Response& response) {
    PageFile file = page_file(request.path);
    if (!file.bytes) return answer_error(response, 404, "not part of the page: " + request.path);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(file.bytes, &size));
    // The string copies the bytes before the reference is given up, since `data` points into them.
    response.set_content(std::string(data, size), file.content_type);
    g_bytes_unref(file.bytes);
    response.set_header("Content-Security-Policy", csp);
    response.set_header("X-Content-Type-Options", "nosniff");
  });
}

int bind_dev_server(httplib::Server& server, int port) {
  // Must be set before binding, because the options are applied when the socket is created.
  server.set_socket_options([](int fd) {
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Answers go out at once: kept-alive requests otherwise wait on delayed acknowledgements.
  server.set_tcp_nodelay(true);
  // bind_to_port reports only success or failure, so the reason is read from errno; clearing it
  // keeps an older EADDRINUSE from being taken for this call's.
  errno = 0;
  if (port == 0) {
    const int bound = server.bind_to_any_port("127.0.0.1");
    if (bound < 0) base::fail("cannot listen on 127.0.0.1: {}", std::strerror(errno));
    return bound;
  }
  if (server.bind_to_port("127.0.0.1", port)) return port;
  if (errno == EADDRINUSE) base::fail("cannot listen on 127.0.0.1:{}: the port is in use", port);
  base::fail("cannot listen on 127.0.0.1:{}: {}", port, std::strerror(errno));
}

}  // namespace corvano::app
