// Writes the seed corpus of the command-request target: the arguments of
// commands as the page sends them, written by our JSON writer, and the
// settings file as the office writes it.
//   fuzz_seeds_office <folder>   makes <folder>/command_request/seed-N

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvano/base/json_value.hpp"
#include "corvano/office/settings.hpp"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace corvano;
  using nlohmann::json;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::path(argv[1]) / "command_request";
  fs::create_directories(folder);
  std::size_t count = 0;
  const auto add = [&](const std::string& bytes) {
    std::ofstream(folder / ("seed-" + std::to_string(count++)), std::ios::binary) << bytes;
  };
  const json requests[] = {
      json::object(),
      {{"show", "CSI Bern"}, {"path", "/tmp/a.zip"}, {"private", true}},
      {{"show", "Bern"}, {"access_key", "KEY-1"}, {"name", "anna"}, {"token", nullptr}},
      {{"email", "anna@example.ch"}, {"password", "secret"}},
      {{"show", "Bern"}, {"class", "J1"}, {"changes", {{{"entry", "e1"}, {"values", {1, 2.5, "x"}}}}}},
  };
  for (const json& request : requests) add(base::json::json_value_to_text(request));
  office::Settings settings;
  add(office::settings_text(settings));
  return 0;
}
