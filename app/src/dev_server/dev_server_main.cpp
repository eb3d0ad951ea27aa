// corvano-dev-server [--data DIR] [--port N]: serves the page and the office
// to a browser on 127.0.0.1 (see dev_server.hpp). Without --data the data
// folder is the desktop program's own ($XDG_DATA_HOME/<application id>).

#include "dev_server/dev_server.hpp"
#include "device_id.hpp"
#include "keychain_token_store.hpp"
#include "memory_use.hpp"
#include "shell_config.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/office/office.hpp>

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

int usage() {
  std::cerr << "usage: corvano-dev-server [--data DIR] [--port N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace corvano;
  app::keep_large_blocks_apart();
  app::keep_the_heap_in_huge_pages();
  std::filesystem::path data;
  int port = 5174;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if ((arg == "--data" || arg == "--port") && i + 1 == argc) return usage();
    if (arg == "--data") {
      data = argv[++i];
    } else if (arg == "--port") {
      std::string_view value = argv[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) return usage();
    } else {
      return usage();
    }
  }
  const app::ShellConfig config = app::shell_config();
  try {
    if (data.empty()) data = app::data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), config.application_id);
    // The port first: a second server started on a port in use touches no data.
    httplib::Server server;
    const int bound = app::bind_dev_server(server, port);
    std::string device = app::read_or_create_device_id(data);
    auto office = office::Office::open(
        data / "library", device,
        std::make_unique<app::KeychainTokenStore>(std::string(config.application_id)));
    app::install_dev_routes(server, *office, data / "dev-files");
    std::cout << "corvano-dev-server: http://127.0.0.1:" << bound << "/ (data " << data.string() << ")"
              << std::endl;
    server.listen_after_bind();
  } catch (const base::Failure& failure) {
    std::cerr << "corvano-dev-server: " << failure.message() << "\n";
    return 1;
  }
  return 0;
}
