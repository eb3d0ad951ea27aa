// Writes the seed corpora of the office's targets from our own writers: the
// settings file of a few settings, the registry's files as a store writes
// them, requests of the page as the bridge carries them (naming the
// practice show and its records), and answers of the web service's shape.
//   fuzz_seeds_office <folder>   makes <folder>/<target>/seed-N for each target

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "corvano/base/json_value.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/token_store.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvano;
using nlohmann::json;

// Numbering starts at 0 for each object, so a further run into the same folder writes over seed-0,
// seed-1 and so on, and leaves higher numbers of an earlier run in place.
class Corpus {
 public:
  // Parents are made too and a folder that exists is no error, so the first corpus also brings the
  // root into being.
  Corpus(const fs::path& root, const char* target) : folder_(root / target) {
    fs::create_directories(folder_);
  }
  // Binary mode keeps the bytes as given, since a target reads them raw.
  void add(std::string_view bytes) {
    std::ofstream(folder_ / ("seed-" + std::to_string(count_++)), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void add_value(const json& value) { add(base::json::json_value_to_text(value)); }

 private:
  fs::path folder_;
  std::size_t count_ = 0;
};

// A file that can't be opened gives an empty text rather than an error, as an empty one does.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  // Each name must be that of the target which reads the folder.
  Corpus settings_file(root, "settings_file"), registry_files(root, "registry_files"),
      command_arguments(root, "command_arguments"), web_answers(root, "web_answers"),
      command_request(root, "command_request");
  const fs::path work = root / "office-seeds";
  fs::create_directories(work);

  // The arguments of commands as the page sends them.
  const json requests[] = {
      json::object(),
      {{"show", "CSI Bern"}, {"path", "/tmp/a.zip"}, {"private", true}},
      {{"show", "Bern"}, {"access_key", "KEY-1"}, {"name", "anna"}, {"token", nullptr}},
      {{"email", "anna@example.ch"}, {"password", "secret"}},
      {{"show", "Bern"}, {"class", "J1"}, {"changes", {{{"entry", "e1"}, {"values", {1, 2.5, "x"}}}}}},
  };
  // Written bare, without "command" and "args" around them, because this target takes the whole
  // body as the arguments. The five requests become seed-0 to seed-4.
  for (const json& request : requests) command_request.add_value(request);

  office::Settings settings;
  settings_file.add(office::settings_text(settings));
  // That target hands its input to the settings reader as well, so a settings text reaches past
  // the reader's refusals there too.
  command_request.add(office::settings_text(settings));
  settings.server_url = "https://office.example";
  settings.veltra_version = "4.2";
  settings.account = office::Account{"https://office.example", 12, "Anna Muster", "anna@example.ch", "de"};
  settings.demo_access_keys = {"DEMO-1", "DEMO-2"};
  settings.practice_access_key = "PRACTICE";
  settings_file.add(office::settings_text(settings));

  // Ids and paid years come both as numbers and as texts of digits (101 and "102", 2023 and
  // "2024"), so the seeds hold both forms.
  const json persons = json::array(
      {{{"id", 101}, {"vorname", "Anna"}, {"name", "Müller"}, {"ort", "Bern"},
        {"bezahlte_sportjahre", {2023, "2024"}}},
       {{"id", "102"}, {"vorname", "Élodie"}, {"name", "Dubois-Roth"}, {"ort", "La Chaux-de-Fonds"}}});
  const json horses = json::array(
      {{{"id", 501}, {"name", "Amadeus CH"}, {"vater_name", "Arko"}},
       {{"id", 502}, {"name", "Bella / Blue"}}});
  office::RegistryStore store(work / "registry");
  office::store_registry(store, persons.get<std::vector<json>>(), horses.get<std::vector<json>>(),
                         1714552200000, false, "https://office.example#12");
  // Read back only after the store has written them; seed-0 is the persons, seed-1 the horses,
  // seed-2 the about file. The target puts one input into all three files.
  for (const char* name : {"persons.json", "horses.json", "about.json"}) {
    registry_files.add(file_text(work / "registry" / name));
  }

  const auto office = office::Office::open(work / "library", "seed-desk",
                                           std::make_unique<office::MemoryTokenStore>());
  const office::CommandAnswer practice = office->call("create_practice", {{"language", "de"}});
  // When the practice show can't be made, the fallback stands in for its name and the requests
  // below are still written.
  const std::string show = practice.ok() ? practice.value->value("show", "") : "";
  // Without "args" the target passes an empty object. A command name must also be in the target's
  // own list, or the input ends there before the office is called.
  command_arguments.add_value(json{{"command", "library"}});
  command_arguments.add_value(json{{"command", "show"}, {"args", {{"show", show}}}});
  command_arguments.add_value(json{{"command", "history"}, {"args", {{"show", show}}}});
  command_arguments.add_value(json{{"command", "find_riders"}, {"args", {{"show", show}, {"query", "mül"}}}});
  command_arguments.add_value(json{{"command", "error_log"}, {"args", json::object()}});
  if (const office::CommandAnswer state = office->call("show", {{"show", show}}); state.ok()) {
    // The classes the practice show holds, as the page names them.
    for (const auto& [key, item] : state.value->items()) {
      // Any list in the answer counts, whatever its key; other values are passed over.
      if (!item.is_array()) continue;
      for (const json& record : item) {
        if (!record.is_object() || !record.contains("id")) continue;
        command_arguments.add_value(json{{"command", "class_details"}, {"args", {{"show", show}, {"class", record["id"]}}}});
        command_arguments.add_value(json{{"command", "start_list"}, {"args", {{"show", show}, {"class", record["id"]}}}});
        // One record with an id is enough for each list: a list of 12 such records adds two seeds,
        // not 24.
        break;
      }
    }
  }

  const json user = {{"id", 12}, {"name", "Anna Muster"}, {"email", "anna@example.ch"}, {"language", "de"}};
  // The target answers every request of a run with the same input, so each seed fits some of its
  // calls and is an unexpected answer to the others.
  web_answers.add_value(json{{"token", "t-0123456789"}, {"user", user}});
  web_answers.add_value(json{{"shows", json::array({{{"id", "r-1"}, {"name", "CSI Bern"}, {"archived", false}}})}});
  web_answers.add_value(json{{"account", user}});
  // The status isn't part of the seed: the target sends 409 only when the text's length in bytes
  // is odd, else 200.
  web_answers.add_value(json{{"error", "conflict"}, {"code", "email_taken"}});
  web_answers.add_value(json{{"persons", persons}, {"horses", horses}, {"stamp", 1714552200000}});
  std::error_code ignored;
  // The error code overload doesn't throw for a file it can't remove, so the finished corpora
  // still end in success.
  fs::remove_all(work, ignored);
  return 0;
}
