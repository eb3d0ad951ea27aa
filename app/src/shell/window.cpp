// The window: one GtkWindow holding the web view. The page comes only from
// corvano://app/ and stays there: every other navigation is refused, and a
// user's click on a web, mail or phone link meant for a new window (target
// "_blank", or Ctrl or Shift held) opens it with the system's default
// program instead.

#include "opener.hpp"
#include "shell/shell.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/base/json_value.hpp>

#include <gio/gio.h>

namespace corvano::app {

using nlohmann::json;

namespace {

constexpr const char* kPageAddress = "corvano://app/index.html";

bool page_address(const char* uri) { return g_str_has_prefix(uri, "corvano://app/"); }

// The plain left click of a user on a link, without Alt or Meta.
bool plain_link_click(WebKitNavigationAction* action) {
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return false;
  if (!webkit_navigation_action_is_user_gesture(action)) return false;
  // Button 1 is the left one; WebKit reports 0 when no mouse button started the navigation.
  if (webkit_navigation_action_get_mouse_button(action) != 1) return false;
  // Ctrl and Shift may be held here: on_decide_policy counts them as a wish for a new window, and
  // testing for them would stop Ctrl+click from opening a link.
  return (webkit_navigation_action_get_modifiers(action) & (GDK_MOD1_MASK | GDK_META_MASK)) == 0;
}

// Returning TRUE tells WebKit that the decision was made here; FALSE leaves it to WebKit's
// default, which lets the load go on. A branch that refuses must therefore both ignore the
// decision and return TRUE.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  // Must come before the cast below: a response decision is not a navigation decision and carries
  // no action.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Ctrl+click on an https link is outward and goes to the default program; the same link clicked
  // without modifiers and without a new-window target is not, and is refused further down.
  const bool outward = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
                       (webkit_navigation_action_get_modifiers(action) & (GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  if (outward) {
    if (plain_link_click(action) && openable_link(uri)) {
      g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    }
    // Ignored whether or not a program was launched, so an outward navigation never loads in a web
    // view.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Under automation the blank page is allowed too; in a normal run it is refused like any other
  // foreign address.
  if (page_address(uri) || (shell.automation && g_strcmp0(uri, "about:blank") == 0)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Turns the page's value into JSON and hands it to the router. The PageReply is made first, so
// that a message that fails to parse can already be rejected through it.
void on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  auto page_reply = std::make_shared<PageReply>(reply, jsc_value_get_context(value));
  // Null when the value has no JSON form, such as undefined; `message` then stays a JSON null,
  // which the router rejects for having no command name.
  gchar* text = jsc_value_to_json(value, 0);
  json message;
  try {
    // At most 127 levels deep: the office walks what it is given.
    if (text) message = base::json::parse_json_value(text);
  } catch (const base::Failure& failure) {
    g_free(text);
    return page_reply->reject("a native command must be JSON: " + failure.message());
  }
  g_free(text);
  receive_native_command(shell, message, std::move(page_reply));
}

// TRUE tells WebKit that the message is being answered. The answer may come after this returns,
// because PageReply holds its own reference to the reply.
gboolean on_script_message_with_reply(WebKitUserContentManager* manager, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer data) {
  on_script_message(manager, value, reply, data);
  return TRUE;
}

// Hands the automation session the window's existing view instead of making a new one; that view
// must have been built as controlled by automation.
WebKitWebView* on_automation_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<Shell*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "corvano");
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_web_view), &shell);
}

}  // namespace

// Sets up the context, the message handler and the view in that order, and loads the page last,
// when the scheme, the policy check and the dialogs are all connected. The signal handlers keep
// the address of `shell`, so it must not move or die while the window lives.
void build_window(Shell& shell) {
  WebKitWebContext* context = webkit_web_context_get_default();
  register_page_scheme(shell, context);
  if (shell.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &shell);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "corvano", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::corvano", G_CALLBACK(on_script_message_with_reply),
                   &shell);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);

  // Built with g_object_new because the context, the content manager and the automation flag can
  // only be set at construction.
  shell.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "settings", settings, "is-controlled-by-automation",
                                            shell.automation ? TRUE : FALSE, nullptr));
  // The view holds its own references to both, so ours are dropped.
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(shell.view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(shell.view, "script-dialog", G_CALLBACK(on_script_dialog), &shell);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  shell.window = GTK_WINDOW(window);
  gtk_window_set_title(shell.window, std::string(shell.config.window_title).c_str());
  gtk_window_set_default_size(shell.window, shell.config.width, shell.config.height);
  GdkGeometry hints{};
  hints.min_width = shell.config.min_width;
  hints.min_height = shell.config.min_height;
  gtk_window_set_geometry_hints(shell.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell.view));
  // Clearing the pointers before the loop quits matters for answers still on their way from the
  // workers: send_page_event returns early once `view` is null.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto& shell = *static_cast<Shell*>(data);
                     shell.view = nullptr;
                     shell.window = nullptr;
                     gtk_main_quit();
                   }),
                   &shell);
  webkit_web_view_load_uri(shell.view, kPageAddress);
  gtk_widget_show_all(window);
}

}  // namespace corvano::app
