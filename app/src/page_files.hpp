#pragma once
// The page's built files, embedded in the program as a GResource under
// /ch/corvano/office/page/. Only these files are ever served to the web view
// (and by the development server).

#include <glib.h>

#include <string>
#include <string_view>

namespace corvano::app {

struct PageFile {
  GBytes* bytes = nullptr;  // owned by the caller (g_bytes_unref)
  std::string content_type;
};

// The embedded file for a request path ("/" and "" mean "index.html");
// bytes null when there is none. Paths with "." or ".." parts find nothing.
PageFile page_file(std::string_view request_path);

}  // namespace corvano::app
