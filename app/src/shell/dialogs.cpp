// Native dialogs: GtkFileChooserNative for the page's open and save dialogs
// (through the desktop portal where there is one), GtkMessageDialog for the
// page's alert and confirm.

#include "shell/shell.hpp"

#include <filesystem>
#include <fstream>

namespace corvano::app {

using nlohmann::json;

namespace {

// "*.zip" matching any letter case: "*.[zZ][iI][pP]".
std::string any_case_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '?';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

void add_filters(GtkFileChooser* chooser, const json& args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) return;
  for (const auto& each : *filters) {
    if (!each.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, each.value("name", std::string("Corvano")).c_str());
    for (const auto& extension : each.value("extensions", json::array())) {
      if (extension.is_string()) gtk_file_filter_add_pattern(filter, any_case_pattern(extension.get<std::string>()).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

struct Chooser {
  GtkFileChooserNative* dialog;
  std::shared_ptr<PageReply> reply;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Chooser> chooser(static_cast<Chooser*>(data));
  json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      answer = std::string(file);
      g_free(file);
    }
  }
  chooser->reply->answer(answer);
  g_object_unref(dialog);
}

// The test build's stand-in for the user at a file dialog: each dialog's
// arguments are added as one line to "dialogs.jsonl" in the folder; a save
// dialog answers the proposed name in the folder, an open dialog the path
// written in the folder's file "open-path" (none: cancelled).
void answer_test_dialog(const std::filesystem::path& folder, GtkFileChooserAction action, const json& args,
                        const std::shared_ptr<PageReply>& reply) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  std::ofstream(folder / "dialogs.jsonl", std::ios::app) << json{{"dialog", save ? "save" : "open"}, {"args", args}}.dump()
                                                          << "\n";
  if (save) {
    const std::string name = args.value("defaultPath", std::string("file"));
    return reply->answer((folder / std::filesystem::path(name).filename()).string());
  }
  std::ifstream chosen(folder / "open-path");
  std::string path;
  if (chosen && std::getline(chosen, path) && !path.empty()) return reply->answer(path);
  reply->answer(nullptr);
}

void show_chooser(Shell& shell, GtkFileChooserAction action, const json& args, std::shared_ptr<PageReply> reply) {
  if (!shell.test_dialogs.empty()) return answer_test_dialog(shell.test_dialogs, action, args, reply);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(std::string(shell.config.product_name).c_str(), shell.window, action, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  add_filters(chooser, args);
  if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    auto name = args.find("defaultPath");
    if (name != args.end() && name->is_string()) {
      // Only the proposed name: the folder is the user's choice.
      gtk_file_chooser_set_current_name(
          chooser, std::filesystem::path(name->get<std::string>()).filename().string().c_str());
    }
  }
  auto* pending = new Chooser{dialog, std::move(reply)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_chooser_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void on_message_response(GtkDialog* box, gint response, gpointer data) {
  auto* dialog = static_cast<WebKitScriptDialog*>(data);
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, response == GTK_RESPONSE_OK);
  }
  webkit_script_dialog_close(dialog);
  webkit_script_dialog_unref(dialog);
  gtk_widget_destroy(GTK_WIDGET(box));
}

}  // namespace

void open_file_dialog(Shell& shell, const json& args, std::shared_ptr<PageReply> reply) {
  show_chooser(shell, GTK_FILE_CHOOSER_ACTION_OPEN, args, std::move(reply));
}

void save_file_dialog(Shell& shell, const json& args, std::shared_ptr<PageReply> reply) {
  show_chooser(shell, GTK_FILE_CHOOSER_ACTION_SAVE, args, std::move(reply));
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto& shell = *static_cast<Shell*>(data);
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  // Under automation WebDriver answers the page's dialogs itself.
  if (shell.automation) return FALSE;
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
  const bool alert = type == WEBKIT_SCRIPT_DIALOG_ALERT;
  GtkWidget* box = gtk_message_dialog_new(shell.window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                                          alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
                                          webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), std::string(shell.config.product_name).c_str());
  g_signal_connect(box, "response", G_CALLBACK(on_message_response), webkit_script_dialog_ref(dialog));
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace corvano::app
