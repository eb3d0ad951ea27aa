#pragma once
// The desktop shell: one GTK window with a WebKit web view that shows the
// embedded page from corvano://app/ and answers the page's native commands.
// Everything here runs on the GTK main thread; office commands and the
// updater run on the worker pool and hand their answers back with
// `on_main_loop`.

#include <webkit2/webkit2.h>

#include <corvano/office/office.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "shell_config.hpp"
#include "updater/program_installer.hpp"
#include "updater/updater.hpp"
#include "worker_pool.hpp"

namespace corvano::app {

struct Shell {
  ShellConfig config;
  bool automation = false;
  std::unique_ptr<office::Office> office;
  std::unique_ptr<WorkerPool> pool;
  std::unique_ptr<ProgramInstaller> installer;
  std::unique_ptr<Updater> updater;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // Test build only (CORVANO_TEST_DIALOGS, main.cpp): the folder that answers
  // the file dialogs in place of the user; empty otherwise.
  std::string test_dialogs;
  // Test build only (CORVANO_TEST_CHOOSER): the dialogs are the real
  // choosers, worked by the test build's stand-in for the user.
  bool test_chooser = false;
};

// A pending answer to one page message; answers at most once.
class PageReply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context);
  ~PageReply();
  PageReply(const PageReply&) = delete;
  PageReply& operator=(const PageReply&) = delete;

  // The value reaches the page as its JSON text (the bridge parses it).
  void answer(const nlohmann::json& value);
  void answer_text(const std::string& json_text);
  void reject(const std::string& text);

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// The custom scheme corvano:// (host "app") serving the embedded page with
// the Content Security Policy; registered secure.
void register_page_scheme(Shell& shell, WebKitWebContext* context);

// Routes one message {command, args} of the page's "corvano" handler.
void receive_native_command(Shell& shell, const nlohmann::json& message,
                            std::shared_ptr<PageReply> reply);

// Sends a native event to the page's listeners.
void send_page_event(Shell& shell, const std::string& name, const nlohmann::json& payload);

// The native open and save dialogs (answer: the path, or null when
// cancelled) and the page's alert and confirm as message boxes.
void open_file_dialog(Shell& shell, const nlohmann::json& args, std::shared_ptr<PageReply> reply);
void save_file_dialog(Shell& shell, const nlohmann::json& args, std::shared_ptr<PageReply> reply);
gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer shell);

// Builds the window and starts loading the page.
void build_window(Shell& shell);

}  // namespace corvano::app
