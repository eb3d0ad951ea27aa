/*
 * Answers WebKit's requests for the page's files: one call ties the scheme to a handler, which
 * then matches each request by host and path. A file that is found is sent from memory with status
 * 200 and the configured Content Security Policy; anything else ends as a not-found error. The
 * handler gets the Shell as a raw pointer, so the Shell must outlive the web context's use of the
 * scheme.
 */
#include "page_files.hpp"
#include "shell/shell.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace corvano::app {

namespace {

void refuse(WebKitURISchemeRequest* request, const char* text) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, text);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_page_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  const bool ours = uri && g_strcmp0(g_uri_get_host(uri), "app") == 0;
  // Copied, because the path belongs to `uri`, which is released next.
  std::string path = uri ? g_uri_get_path(uri) : "";
  if (uri) g_uri_unref(uri);
  if (!ours) return refuse(request, "not part of the page");

  PageFile file = page_file(path);
  if (!file.bytes) return refuse(request, "not part of the page");
  GInputStream* stream = g_memory_input_stream_new_from_bytes(file.bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(file.bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, file.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy",
                              std::string(shell.config.content_security_policy).c_str());
  soup_message_headers_append(headers, "Content-Type", file.content_type.c_str());
  // The response takes ownership of the headers, so they are not freed below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(file.bytes);
}

}  // namespace

void register_page_scheme(Shell& shell, WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "corvano", on_page_request, &shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "corvano");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "corvano");
}

}  // namespace corvano::app
