/*
 * Loads the system's libcurl at run time and hands out its functions as a table of pointers. The
 * first call of curl_library opens the library, looks up each function and runs curl's global
 * initialisation. The outcome, table or error text, is then kept for the whole process.
 */
#include "corvano/office/curl_library.hpp"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "corvano/base/failure.hpp"

namespace corvano::office {

namespace {

// The name under which the system's libcurl keeps its binary interface
// (version 4 since 2006).
constexpr const char* kCurlSoname = "libcurl.so.4";

struct LoadedCurl {
  CurlLibrary library{};
  std::optional<std::string> failure;
};

template <typename Function>
bool find_curl_function(void* handle, const char* name, Function& function) {
  // `Function` is deduced from the pointer being filled, so the cast follows that pointer's
  // declared type.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

LoadedCurl load_curl() {
  LoadedCurl loaded;
  // Kept loaded for the rest of the process.
  void* handle = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    // dlerror may return null, which must not be appended to a std::string.
    loaded.failure = std::string("the HTTP client could not start: ") + (error ? error : kCurlSoname);
    return loaded;
  }
  CurlLibrary& l = loaded.library;
  decltype(&::curl_global_init) global_init = nullptr;
  const auto find = [handle](const char* name, auto& function) {
    return find_curl_function(handle, name, function);
  };
  // The chain stops at the first name not found and leaves the later pointers null, so the table
  // is usable only if all were found.
  const bool found =
      find("curl_global_init", global_init) && find("curl_easy_init", l.easy_init) &&
      find("curl_easy_cleanup", l.easy_cleanup) && find("curl_easy_reset", l.easy_reset) &&
      find("curl_easy_setopt", l.easy_setopt) && find("curl_easy_perform", l.easy_perform) &&
      find("curl_easy_getinfo", l.easy_getinfo) && find("curl_easy_strerror", l.easy_strerror) &&
      find("curl_slist_append", l.slist_append) && find("curl_slist_free_all", l.slist_free_all) &&
      find("curl_free", l.free) && find("curl_url", l.url) && find("curl_url_cleanup", l.url_cleanup) &&
      find("curl_url_set", l.url_set) && find("curl_url_get", l.url_get) &&
      find("curl_url_strerror", l.url_strerror);
  if (!found) {
    loaded.failure = std::string("the HTTP client could not start: ") + kCurlSoname + " lacks a function";
    return loaded;
  }
  // Has to succeed before other curl functions are used.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.failure = "the HTTP client could not start";
  }
  return loaded;
}

}  // namespace

const CurlLibrary& curl_library() {
  // The language runs this initialiser once, even with several threads calling at the same time. A
  // failure is kept as well: later calls throw the same text without trying again.
  static const LoadedCurl loaded = load_curl();
  if (loaded.failure) throw base::Failure(*loaded.failure);
  return loaded.library;
}

}  // namespace corvano::office
