// The registry's files (persons.json, horses.json and about.json in the
// library's folder "registry") as they lie on disk: any bytes in each of
// them count as a registry or as none, and its index, look-ups and searches
// run to an end without a failure.

#include <fstream>

#include "corvano/office/registry.hpp"
#include "fuzz_support.hpp"
#include "office_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvano;
  static const fuzz::TemporaryFolder kTemporary("corvano-fuzz-registry");
  const std::filesystem::path& kFolder = kTemporary.path();
  const std::string_view bytes = fuzz::input_text(data, size);
  for (const char* name : {"persons.json", "horses.json", "about.json"}) {
    std::ofstream(kFolder / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A store of its own for each input: its index is built from these files.
  const office::RegistryStore store(kFolder);
  (void)office::about_value(office::read_registry_about(store));
  const std::shared_ptr<const office::RegistryIndex> index = office::registry_index(store);
  for (const auto& [id, at] : index->person_ids) (void)office::find_persons(store, id);
  for (const auto& [id, at] : index->horse_ids) (void)office::find_registry_horses(store, id);
  for (const nlohmann::json& person : index->persons) (void)office::has_paid_sport_year(person, 2024);
  (void)office::search_registry_persons(store, "mül bern", 40);
  (void)office::search_registry_horses(store, "ama", 40);
  return 0;
}
