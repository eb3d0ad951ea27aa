/*
 * Serves the page's files from the resources built into the program. A request path is first
 * reduced to a plain relative name, then checked part by part, and only then looked up; the
 * content type follows from the extension. A refused path and an unknown one give the same empty
 * answer.
 */
#include "page_files.hpp"

#include <gio/gio.h>

namespace corvano::app {

namespace {

// The match is exact, letter case included: "a.png" gives image/png, while "a.PNG" or a name
// without a dot falls through to the general binary type.
std::string content_type_of(std::string_view path) {
  auto dot = path.rfind('.');
  std::string_view extension = dot == std::string_view::npos ? "" : path.substr(dot + 1);
  struct Type {
    std::string_view extension, type;
  };
  static constexpr Type types[] = {
      {"html", "text/html; charset=utf-8"},   {"js", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},     {"json", "application/json"},
      {"svg", "image/svg+xml"},               {"png", "image/png"},
      {"ico", "image/x-icon"},                {"woff2", "font/woff2"},
      {"woff", "font/woff"},                  {"txt", "text/plain; charset=utf-8"},
      {"webp", "image/webp"},                 {"jpg", "image/jpeg"},
  };
  for (const auto& each : types) {
    if (each.extension == extension) return std::string(each.type);
  }
  return "application/octet-stream";
}

// Compares whole parts: "a/../b.js" fails at its second part, "a..b.js" passes.
bool clean(std::string_view path) {
  while (!path.empty()) {
    auto slash = path.find('/');
    auto part = path.substr(0, slash);
    if (part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return true;
}

}  // namespace

PageFile page_file(std::string_view request_path) {
  while (!request_path.empty() && request_path.front() == '/') request_path.remove_prefix(1);
  if (auto query = request_path.find_first_of("?#"); query != std::string_view::npos) {
    request_path = request_path.substr(0, query);
  }
  // Has to follow the cut above: "/?v=2" is empty only once its query is gone.
  if (request_path.empty()) request_path = "index.html";
  if (!clean(request_path)) return {};
  std::string resource = "/ch/corvano/office/page/" + std::string(request_path);
  // The lookup returns a new reference, which passes to the caller in the result.
  GBytes* bytes = g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) return {};
  return {bytes, content_type_of(request_path)};
}

}  // namespace corvano::app
