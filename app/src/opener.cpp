/*
 * Turns the page's request to open something into one URI, or throws with the same text for every
 * refusal. The keys are tried in the order url, folder, path, and the first one present decides
 * alone: a bad url is refused even beside a good path. Links are judged by scheme, files and
 * folders by where their resolved path lies. Nothing is opened here.
 */
#include "opener.hpp"

#include <corvano/base/failure.hpp>

#include <glib.h>

#include <memory>

namespace corvano::app {

namespace fs = std::filesystem;
using base::fail;

bool openable_link(std::string_view uri) {
  auto colon = uri.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(uri.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(g_ascii_tolower(c));
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

namespace {

// True when `file` lies inside `folder`; with `or_same`, also when it is the
// folder itself.
bool inside(const fs::path& folder, const fs::path& file, bool or_same = false) {
  // Compares whole path parts, not characters, so /lib/prints-old/a.pdf is not inside /lib/prints.
  auto f = folder.begin(), p = file.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == file.end() || *f != *p) return false;
  }
  return p != file.end() || or_same;
}

std::string file_uri(const fs::path& path, std::string_view refused) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr), g_free);
  if (!uri) fail("{}", refused);
  return uri.get();
}

}  // namespace

std::string opener_uri(const fs::path& library_dir, const nlohmann::json& args) {
  constexpr std::string_view refused = "Corvano opens only printed files and http, https, mailto and tel links";
  if (!args.is_object()) fail("{}", refused);
  if (auto url = args.find("url"); url != args.end()) {
    if (!url->is_string() || !openable_link(url->get<std::string>())) fail("{}", refused);
    return url->get<std::string>();
  }
  std::error_code error;
  // Resolves symbolic links and ".." on both sides of the comparison, so a link inside prints
  // counts as its target. The folder need not exist yet.
  const fs::path prints = fs::weakly_canonical(library_dir / "prints", error);
  if (error) fail("{}", refused);
  if (auto folder = args.find("folder"); folder != args.end()) {
    // Tested on the text as given, since resolving a relative path could tie it to the working
    // directory.
    if (!folder->is_string() || !fs::path(folder->get<std::string>()).is_absolute()) fail("{}", refused);
    const fs::path named = fs::weakly_canonical(fs::path(folder->get<std::string>()), error);
    if (error || !inside(prints, named, true) || !fs::is_directory(named, error)) fail("{}", refused);
    return file_uri(named, refused);
  }
  auto path = args.find("path");
  if (path == args.end() || !path->is_string()) fail("{}", refused);
  const fs::path file = fs::weakly_canonical(fs::path(path->get<std::string>()), error);
  // Without or_same the prints folder itself is refused here.
  if (error || !fs::path(path->get<std::string>()).is_absolute() || !inside(prints, file) ||
      !fs::is_regular_file(file, error)) {
    fail("{}", refused);
  }
  return file_uri(file, refused);
}

}  // namespace corvano::app
