// corvano-first-command DATA SHOW CLASS: one fresh process that does what the
// desktop program does up to the answer of its first command on a show: the
// program's memory settings, the device identifier, the office on DATA's
// library, and the class details of CLASS in SHOW (which opens the show),
// written to standard output. For the benchmark of the first command; never
// installed.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <corvano/office/office.hpp>

#include "device_id.hpp"
#include "keychain_token_store.hpp"
#include "memory_use.hpp"
#include "shell_config.hpp"

int main(int argc, char** argv) {
  using namespace corvano;
  if (argc != 4) {
    std::fputs("usage: corvano-first-command DATA SHOW CLASS\n", stderr);
    return 2;
  }
  app::keep_large_blocks_apart();
  app::keep_the_heap_in_huge_pages();
  const std::filesystem::path data = argv[1];
  const app::ShellConfig config = app::shell_config();
  auto office = office::Office::open(data / "library", app::read_or_create_device_id(data),
                                     std::make_unique<app::KeychainTokenStore>(std::string(config.application_id)));
  const office::CommandAnswer answer =
      office->call("class_details", nlohmann::json{{"show", argv[2]}, {"class", argv[3]}});
  if (!answer.ok()) {
    std::fprintf(stderr, "corvano-first-command: %s\n", answer.error.c_str());
    return 1;
  }
  const std::string text = answer.value->dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  // The answer is out: what the program does at its end (freeing the show's
  // state among it) is no part of the first command's wait.
  _exit(0);
}
