// corvano: the desktop program. Start-up: the data folder
// ($XDG_DATA_HOME/<application id>), the device identifier, the office with
// the credential-store token store, then the window and its event loop.
// `--automation` lets WebKitWebDriver drive the window (end-to-end tests).

#include <gtk/gtk.h>

#include <algorithm>
#include <corvano/base/failure.hpp>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "device_id.hpp"
#include "keychain_token_store.hpp"
#include "memory_use.hpp"
#include "shell/shell.hpp"

namespace {

using namespace corvano;

// The set-up step: everything the window needs before the page runs.
void shell_setup(app::Shell& shell) {
  const std::filesystem::path data = app::data_folder(
      std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), shell.config.application_id);
  const std::string device = app::read_or_create_device_id(data);
  shell.office = office::Office::open(
      data / "library", device,
      std::make_unique<app::KeychainTokenStore>(std::string(shell.config.application_id)));
}

#ifdef CORVANO_TEST_HOOKS
// Test build only (the CMake option CORVANO_TEST_HOOKS, which a release
// never has, so no release can be steered this way): the end-to-end tests
// offer a real update from a loopback HTTPS server, with a key pair and a
// certificate made for the run, which neither a key built in, nor the
// system's certificates, nor the web service's address can serve. Each
// variable that is set and not empty replaces its setting.
// The native file dialogs cannot be driven through WebDriver either:
// CORVANO_TEST_DIALOGS names a folder that answers them (shell/dialogs.cpp);
// with CORVANO_TEST_CHOOSER the real choosers open, worked from that folder.
void apply_test_hooks(app::UpdaterSettings& updater, app::Shell& shell) {
  for (auto [name, setting] : {std::pair{"CORVANO_TEST_UPDATE_KEY", &updater.public_key},
                               std::pair{"CORVANO_TEST_UPDATE_CA", &updater.ca_file},
                               std::pair{"CORVANO_TEST_UPDATE_URL", &updater.endpoint_base},
                               std::pair{"CORVANO_TEST_DIALOGS", &shell.test_dialogs}}) {
    if (const char* value = std::getenv(name); value && *value) *setting = value;
  }
  if (const char* value = std::getenv("CORVANO_TEST_CHOOSER"); value && *value)
    shell.test_chooser = true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  app::keep_large_blocks_apart();
  app::keep_the_heap_in_huge_pages();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  app::Shell shell;
  shell.config = app::shell_config();
  shell.automation =
      std::find(arguments.begin(), arguments.end(), "--automation") != arguments.end();

  g_set_prgname("corvano");
  g_set_application_name(std::string(shell.config.product_name).c_str());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "Corvano could not start: no display\n");
    return 1;
  }
  try {
    shell_setup(shell);
    shell.installer = std::make_unique<app::ProgramInstaller>(
        app::ProgramInstaller::running_program(), arguments);
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "Corvano could not start: %s\n", failure.message().c_str());
    return 1;
  }
  app::UpdaterSettings updater{std::string(shell.config.version),
                               std::string(shell.config.updater_public_key),
                               "linux",
                               app::machine_arch(),
                               {},
                               {}};
#ifdef CORVANO_TEST_HOOKS
  apply_test_hooks(updater, shell);
#endif
  shell.updater = std::make_unique<app::Updater>(std::move(updater), *shell.installer);
  shell.pool = std::make_unique<app::WorkerPool>(std::max(4u, std::thread::hardware_concurrency()));

  app::build_window(shell);
  gtk_main();
  // The workers finish their commands before the office goes.
  shell.pool.reset();
  return 0;
}
