#pragma once
// What the opener may open for the page: printed files (files inside the
// library's "prints" folder), that folder and the folders inside it, and
// http, https, mailto and tel links. Anything else the page names is
// refused, so a page that misbehaves cannot start programs or open other
// files of the user.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corvano::app {

// True for an address whose scheme is http, https, mailto or tel.
bool openable_link(std::string_view uri);

// The address to hand to the desktop for {path} (a printed file), {folder}
// (the prints folder or one inside it) or {url}. Throws `Failure` for
// anything the opener does not open.
std::string opener_uri(const std::filesystem::path& library_dir, const nlohmann::json& args);

}  // namespace corvano::app
