#pragma once
// libcurl, loaded with the first request instead of when the program starts.
// It and what it brings along (two TLS libraries, LDAP, Kerberos, SSH: about
// half of the libraries a program of the office loads, and half of the symbols
// the dynamic linker binds) would otherwise be loaded and bound at every
// start, also by the many starts that never send a request before their first
// answer.

#include <curl/curl.h>

namespace corvano::office {

// The functions of libcurl that the program calls.
struct CurlLibrary {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_reset) easy_reset;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_free) free;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_strerror) url_strerror;
};

// The library, loaded and set up (curl_global_init) by the first call of the
// process; every later call gives the same. Fails with a text when it can't
// be loaded, and so does every later call.
const CurlLibrary& curl_library();

}  // namespace corvano::office
