// The page's native commands. The page's "corvano" script message handler
// receives {command, args}; the router answers each through its reply:
//
//   call            {command, args}     the office command, on the worker pool
//   update_check    {}                  the update check, on the worker pool
//   update_install  {}                  download and install, with events
//   dialog.open     {multiple, filters} the native open dialog
//   dialog.save     {defaultPath, filters}
//   opener.open     {path}, {folder}    a printed file, the prints folders:
//                   or {url}            {opened}; web, mail and phone links
//
// Answers travel as JSON text; failures as the rejection's message, exactly
// as the office or the updater wrote them. Nothing here logs: answers may
// carry secrets of the user, failures never do.

#include "opener.hpp"
#include "shell/shell.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/office/settings.hpp>

#include <gio/gio.h>

namespace corvano::app {

using nlohmann::json;

PageReply::PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

PageReply::~PageReply() {
  if (reply_) webkit_script_message_reply_return_error_message(reply_, "the native side gave no answer");
  if (reply_) webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

void PageReply::answer(const json& value) {
  answer_text(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

void PageReply::answer_text(const std::string& text) {
  if (!reply_) return;
  JSCValue* result = jsc_value_new_string(context_, text.c_str());
  webkit_script_message_reply_return_value(reply_, result);
  g_object_unref(result);
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

void PageReply::reject(const std::string& text) {
  if (!reply_) return;
  webkit_script_message_reply_return_error_message(reply_, text.c_str());
  webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
}

void send_page_event(Shell& shell, const std::string& name, const json& payload) {
  if (!shell.view) return;
  const std::string script = "window.__corvanoEvent && window.__corvanoEvent(" + json(name).dump() + ", " +
                             payload.dump() + ");";
  webkit_web_view_evaluate_javascript(shell.view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

namespace {

// Runs `work` on the worker pool and answers its JSON text on the main loop.
// A task that ends abnormally answers the text of its failure.
void on_worker_text(Shell& shell, std::shared_ptr<PageReply> reply, std::function<std::string()> work) {
  shell.pool->run([reply = std::move(reply), work = std::move(work)]() mutable {
    std::optional<std::string> text;
    std::string failure;
    try {
      text = work();
    } catch (const base::Failure& error) {
      failure = error.message();
    } catch (const std::exception& error) {
      failure = std::string("the command's task failed: ") + error.what();
    } catch (...) {
      failure = "the command's task failed";
    }
    on_main_loop([reply = std::move(reply), text = std::move(text), failure = std::move(failure)] {
      if (text) {
        reply->answer_text(*text);
      } else {
        reply->reject(failure);
      }
    });
  });
}

// The same for work that answers a value.
void on_worker(Shell& shell, std::shared_ptr<PageReply> reply, std::function<json()> work) {
  on_worker_text(shell, std::move(reply), [work = std::move(work)] {
    return work().dump(-1, ' ', false, json::error_handler_t::replace);
  });
}

void run_call(Shell& shell, const json& args, std::shared_ptr<PageReply> reply) {
  auto command = args.find("command");
  auto command_args = args.find("args");
  if (command == args.end() || !command->is_string() || command_args == args.end()) {
    return reply->reject("call needs a command name (text) and its arguments");
  }
  on_worker_text(shell, std::move(reply),
                 [office = shell.office.get(), name = command->get<std::string>(), call_args = *command_args] {
                   office::CommandTextAnswer answer = office->call_text(name, call_args);
                   if (!answer.ok()) throw base::Failure(answer.error);
                   return std::move(*answer.text);
                 });
}

void open_with_default_program(Shell& shell, const json& args, const std::shared_ptr<PageReply>& reply) {
  std::string uri;
  try {
    uri = opener_uri(shell.office->library_dir(), args);
  } catch (const base::Failure& failure) {
    return reply->reject(failure.message());
  }
  // The desktop's default program for the address (through the desktop
  // portal when the program runs sandboxed). A printed file no program opens
  // is no failure of the print: the answer says so, and the page names the
  // file and offers its folder.
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  if (error) g_error_free(error);
  if (!opened && !args.contains("path")) return reply->reject("no program on this computer opens it");
  reply->answer(json{{"opened", opened}});
}

}  // namespace

void receive_native_command(Shell& shell, const json& message, std::shared_ptr<PageReply> reply) {
  auto command = message.find("command");
  if (!message.is_object() || command == message.end() || !command->is_string()) {
    return reply->reject("a native command needs a name");
  }
  json args = message.value("args", json::object());
  if (!args.is_object()) return reply->reject("a native command's arguments must be an object");
  const std::string name = command->get<std::string>();

  if (name == "call") return run_call(shell, args, std::move(reply));
  if (name == "update_check") {
    return on_worker(shell, std::move(reply), [&shell] { return shell.updater->check(office::server_base_url(*shell.office)); });
  }
  if (name == "update_install") {
    return on_worker(shell, std::move(reply), [&shell] {
      shell.updater->install([&shell](const json& payload) {
        on_main_loop([&shell, payload] { send_page_event(shell, "update-progress", payload); });
      });
      return json(nullptr);
    });
  }
  if (name == "dialog.open") return open_file_dialog(shell, args, std::move(reply));
  if (name == "dialog.save") return save_file_dialog(shell, args, std::move(reply));
  if (name == "opener.open") return open_with_default_program(shell, args, reply);
  reply->reject("Corvano has no native command " + name);
}

}  // namespace corvano::app
