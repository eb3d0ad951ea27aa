/*
 * Looks up embedded page files by request path and checks their bytes and content type. A path
 * that names no embedded file gives null bytes.
 */
#include "page_files.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvano::app {
namespace {

// Copies the bytes by their stored size and leaves the reference with the caller.
std::string text_of(const PageFile& file) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(file.bytes, &size));
  return std::string(data, size);
}

TEST(PageFiles, TheEmbeddedPageStartsAtIndexHtml) {
  // An empty path means the index page, and anything from ? or # on is ignored.
  for (const char* path : {"/", "", "/index.html", "index.html?x=1", "/index.html#/show/a"}) {
    PageFile file = page_file(path);
    ASSERT_NE(file.bytes, nullptr) << path;
    EXPECT_EQ(file.content_type, "text/html; charset=utf-8");
    EXPECT_NE(text_of(file).find("<div id=\"root\">"), std::string::npos);
    g_bytes_unref(file.bytes);
  }
}

TEST(PageFiles, OnlyEmbeddedFilesAreFound) {
  for (const char* path : {"/missing.js", "/../index.html", "/assets/../index.html", "/./index.html",
                           "/etc/passwd", "/assets\\x.js"}) {
    EXPECT_EQ(page_file(path).bytes, nullptr) << path;
  }
}

}  // namespace
}  // namespace corvano::app
