// Native dialogs: GtkFileChooserNative for the page's open and save dialogs
// (through the desktop portal where there is one), GtkMessageDialog for the
// page's alert and confirm.

#include <filesystem>
#include <fstream>

#include "shell/shell.hpp"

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
      if (extension.is_string())
        gtk_file_filter_add_pattern(filter, any_case_pattern(extension.get<std::string>()).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

struct Chooser {
  GtkFileChooserNative* dialog;
  std::shared_ptr<PageReply> reply;
};

// A dialog answers while it handles the user's key or click. Destroyed
// there, GTK would go on delivering the rest of that input (the key's or
// the button's release, the second click) to widgets that are gone; so a
// dialog is let go once the main loop is idle again.
void destroy_when_idle(GtkWidget* widget) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(data));
        g_object_unref(data);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(widget));
}

void unref_when_idle(gpointer object) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        g_object_unref(data);
        return G_SOURCE_REMOVE;
      },
      object);
}

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Chooser> chooser(static_cast<Chooser*>(data));
  // One answer per dialog, whatever it emits later.
  g_signal_handlers_disconnect_by_data(dialog, data);
  json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      answer = std::string(file);
      g_free(file);
    }
  }
  chooser->reply->answer(answer);
  unref_when_idle(dialog);
}

// The test build's stand-in for the user at a file dialog: each dialog's
// arguments are added as one line to "dialogs.jsonl" in the folder; a save
// dialog answers the proposed name in the folder, an open dialog the path
// written in the folder's file "open-path" (none: cancelled).
void answer_test_dialog(const std::filesystem::path& folder, GtkFileChooserAction action,
                        const json& args, const std::shared_ptr<PageReply>& reply) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  std::ofstream(folder / "dialogs.jsonl", std::ios::app)
      << json{{"dialog", save ? "save" : "open"}, {"args", args}}.dump() << "\n";
  if (save) {
    const std::string name = args.value("defaultPath", std::string("file"));
    return reply->answer((folder / std::filesystem::path(name).filename()).string());
  }
  std::ifstream chosen(folder / "open-path");
  std::string path;
  if (chosen && std::getline(chosen, path) && !path.empty()) return reply->answer(path);
  reply->answer(nullptr);
}

#ifdef CORVANO_TEST_HOOKS
// The test build's stand-in for the user at the real chooser (with
// CORVANO_TEST_CHOOSER set beside CORVANO_TEST_DIALOGS): it waits for the
// chooser's dialog, puts in it the path that answer_test_dialog would give,
// then double-clicks the file to open, or presses Return to save (Escape
// for none), its events queued as the mouse's and the keyboard's are. A
// chooser that does not answer within ten seconds is answered as by a click
// on its default button, which the program's output says.
struct ChooserHand {
  std::string path;
  bool save = false;
  bool entered = false;
  int ticks = 0;
};

GtkWidget* shown_chooser_dialog() {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* each = toplevels; each; each = each->next) {
    GtkWidget* widget = GTK_WIDGET(each->data);
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && gtk_widget_get_mapped(widget)) found = widget;
  }
  g_list_free(toplevels);
  return found;
}

// A key pressed and let go on the window, as the keyboard's events come
// from the X server: queued, then handled by the main loop in turn.
void press_key(GdkWindow* window, guint keyval) {
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = FALSE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.hardware_keycode = count > 0 ? keys[0].keycode : 0;
    event->key.group = count > 0 ? keys[0].group : 0;
    event->key.string = g_strdup("");
    gdk_event_set_device(event, keyboard);
    gdk_event_put(event);
    gdk_event_free(event);
  }
  g_free(keys);
}

// The chooser's list of files, where its selected row is.
void find_file_list(GtkWidget* widget, gpointer found) {
  auto** list = static_cast<GtkTreeView**>(found);
  if (*list) return;
  if (GTK_IS_TREE_VIEW(widget) && gtk_widget_get_mapped(widget)) {
    GList* rows = gtk_tree_selection_get_selected_rows(
        gtk_tree_view_get_selection(GTK_TREE_VIEW(widget)), nullptr);
    if (rows) *list = GTK_TREE_VIEW(widget);
    g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    if (*list) return;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), find_file_list, found);
}

// A double click on the selected file, as the mouse's events come: queued,
// then handled by the main loop in turn. False when the chooser shows no
// selected file.
bool double_click_selected_file(GtkWidget* dialog) {
  GtkTreeView* list = nullptr;
  find_file_list(dialog, &list);
  if (!list) return false;
  GList* rows = gtk_tree_selection_get_selected_rows(gtk_tree_view_get_selection(list), nullptr);
  GdkRectangle cell{};
  gtk_tree_view_get_cell_area(list, static_cast<GtkTreePath*>(rows->data), nullptr, &cell);
  g_list_free_full(rows, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
  GdkWindow* window = gtk_tree_view_get_bin_window(list);
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  const double x = cell.x + 12;
  const double y = cell.y + cell.height / 2.0;
  gint root_x = 0;
  gint root_y = 0;
  gdk_window_get_root_coords(window, static_cast<gint>(x), static_cast<gint>(y), &root_x, &root_y);
  const guint32 now = static_cast<guint32>(g_get_monotonic_time() / 1000);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS,
                            GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.time = now;
    event->button.x = x;
    event->button.y = y;
    event->button.x_root = root_x;
    event->button.y_root = root_y;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(event, pointer);
    gdk_event_put(event);
    gdk_event_free(event);
  }
  return true;
}

gboolean work_the_chooser(gpointer data) {
  auto* hand = static_cast<ChooserHand*>(data);
  constexpr int kTicksBeforeTheButton = 200;  // of 50 ms
  if (++hand->ticks > 2 * kTicksBeforeTheButton) {
    delete hand;
    return G_SOURCE_REMOVE;
  }
  GtkWidget* dialog = shown_chooser_dialog();
  if (!dialog) {
    if (!hand->entered) return G_SOURCE_CONTINUE;
    delete hand;  // answered
    return G_SOURCE_REMOVE;
  }
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  const std::filesystem::path path(hand->path);
  if (!hand->entered) {
    hand->entered = true;
    if (hand->save) {
      gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
      gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    } else if (!hand->path.empty()) {
      gtk_file_chooser_select_filename(chooser, hand->path.c_str());
    }
    return G_SOURCE_CONTINUE;
  }
  if (hand->ticks > kTicksBeforeTheButton) {
    g_printerr("test chooser: no key made the chooser answer; its default button does\n");
    gtk_dialog_response(GTK_DIALOG(dialog),
                        hand->path.empty() ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_ACCEPT);
    return G_SOURCE_CONTINUE;
  }
  // The chooser reads its folder in the background: the key waits until it
  // shows the path.
  bool ready = hand->path.empty();
  if (!ready && hand->save) {
    gchar* folder = gtk_file_chooser_get_current_folder(chooser);
    ready = folder && path.parent_path() == folder;
    g_free(folder);
  } else if (!ready) {
    gchar* file = gtk_file_chooser_get_filename(chooser);
    ready = file && hand->path == file;
    g_free(file);
  }
  if (!ready || hand->ticks % 20 != 2) return G_SOURCE_CONTINUE;
  // A file to open is double-clicked, as users mostly choose one.
  if (!hand->save && !hand->path.empty() && double_click_selected_file(dialog)) {
    g_printerr("test chooser: the file double-clicked\n");
    return G_SOURCE_CONTINUE;
  }
  const guint key = hand->path.empty() ? GDK_KEY_Escape : GDK_KEY_Return;
  press_key(gtk_widget_get_window(dialog), key);
  return G_SOURCE_CONTINUE;
}

void hand_at_the_chooser(const std::filesystem::path& folder, GtkFileChooserAction action,
                         const json& args) {
  const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  std::ofstream(folder / "dialogs.jsonl", std::ios::app)
      << json{{"dialog", save ? "save" : "open"}, {"args", args}, {"chooser", true}}.dump() << "\n";
  auto* hand = new ChooserHand;
  hand->save = save;
  if (save) {
    hand->path =
        (folder / std::filesystem::path(args.value("defaultPath", std::string("file"))).filename())
            .string();
  } else {
    std::ifstream chosen(folder / "open-path");
    std::getline(chosen, hand->path);
  }
  g_timeout_add(50, work_the_chooser, hand);
}
#endif

void show_chooser(Shell& shell, GtkFileChooserAction action, const json& args,
                  std::shared_ptr<PageReply> reply) {
  if (!shell.test_dialogs.empty() && !shell.test_chooser) {
    return answer_test_dialog(shell.test_dialogs, action, args, reply);
  }
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      std::string(shell.config.product_name).c_str(), shell.window, action, nullptr, nullptr);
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
#ifdef CORVANO_TEST_HOOKS
  if (!shell.test_dialogs.empty()) hand_at_the_chooser(shell.test_dialogs, action, args);
#endif
}

void on_message_response(GtkDialog* box, gint response, gpointer data) {
  auto* dialog = static_cast<WebKitScriptDialog*>(data);
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, response == GTK_RESPONSE_OK);
  }
  webkit_script_dialog_close(dialog);
  webkit_script_dialog_unref(dialog);
  g_signal_handlers_disconnect_by_data(box, data);
  gtk_widget_hide(GTK_WIDGET(box));
  destroy_when_idle(GTK_WIDGET(box));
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
  GtkWidget* box = gtk_message_dialog_new(
      shell.window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      alert ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
      alert ? GTK_BUTTONS_OK : GTK_BUTTONS_OK_CANCEL, "%s",
      webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), std::string(shell.config.product_name).c_str());
  g_signal_connect(box, "response", G_CALLBACK(on_message_response),
                   webkit_script_dialog_ref(dialog));
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace corvano::app
