#pragma once
// The registry: the office's copy of the federation's persons and horses, in
// the folder "registry" of the library as "persons.json", "horses.json" (the
// records as delivered, compact JSON arrays) and "about.json" (what was
// stored, when and for whom). Searches and lookups go through an index built
// once from the files and shared until the next store or emptying drops it.
//
//   RegistryStore registry = registry_store(office);
//   store_registry(registry, persons, std::nullopt, stamp, false, "https://host#7");
//   auto found = search_registry_persons(registry, "bern müller", 40);
//
// A store writes all three files to temporary files first and renames them
// only when every one is written, under the index lock, so a failed store
// leaves the old set whole and an index is always built from one set.
// Files the office reads for itself are read leniently: missing, unreadable
// or malformed counts as empty, without a message.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvano/fedapi/persons.hpp"

namespace corvano::office {

class Office;

// What the registry files hold; the default stands for no registry.
struct About {
  std::uint64_t persons = 0;
  std::uint64_t horses = 0;
  std::optional<std::uint64_t> persons_at;
  std::optional<std::uint64_t> horses_at;
  bool simulated = false;
  std::optional<std::string> account;

  friend bool operator==(const About&, const About&) = default;
};

// The six keys always present, null for an absent value.
nlohmann::json about_value(const About& about);

// Built at once from one set of files and never changed.
struct RegistryIndex {
  std::vector<nlohmann::json> persons;
  std::vector<nlohmann::json> horses;
  std::vector<std::vector<std::string>> person_words;
  std::vector<std::vector<std::string>> horse_words;
  std::unordered_map<std::uint64_t, std::size_t> person_ids;  // a later record wins
  std::unordered_map<std::uint64_t, std::size_t> horse_ids;
};

// The cached index of one registry folder; lives as long as the office.
struct RegistryCache {
  std::mutex mutex;
  std::shared_ptr<const RegistryIndex> index;
};

class RegistryStore : public fedapi::RegistryLookup {
 public:
  // A store with a cache of its own (tests, tools).
  explicit RegistryStore(std::filesystem::path folder);
  RegistryStore(std::filesystem::path folder, RegistryCache& cache);

  const std::filesystem::path& folder() const { return folder_; }
  RegistryCache& cache() const { return *cache_; }

  std::optional<nlohmann::json> find_person_record(std::uint64_t id) const override;
  std::optional<nlohmann::json> find_horse_record(std::uint64_t id) const override;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<RegistryCache> owned_;
  RegistryCache* cache_;
};

// The office's registry: the folder "registry" of the library with the
// office's one cache.
RegistryStore registry_store(Office& office);

// The `About` of "about.json"; the default when it can't be read. Never fails.
About read_registry_about(const RegistryStore& store);

// Stores the lists given (none keeps a list as it is) with the stamp, and
// the simulated flag and account whatever they were. Throws `Failure`
// "<path>: <system message>"; the files then are those of the last store.
About store_registry(RegistryStore& store,
                     const std::optional<std::vector<nlohmann::json>>& persons,
                     const std::optional<std::vector<nlohmann::json>>& horses, std::uint64_t stamp,
                     bool simulated, const std::optional<std::string>& account);

// Removes the folder and drops the index. Throws `Failure` "<folder>: <system
// message>" and keeps the index when the folder can't be removed.
void reset_registry_store(RegistryStore& store);

// The shared index, built on first use. Never fails.
std::shared_ptr<const RegistryIndex> registry_index(const RegistryStore& store);

// A copy of the record with the id, or none.
std::optional<nlohmann::json> find_persons(const RegistryStore& store, std::uint64_t id);
std::optional<nlohmann::json> find_registry_horses(const RegistryStore& store, std::uint64_t id);

// Copies of the records, in file order, of which every query word (at least
// three characters) begins some search word; at most `limit`.
std::vector<nlohmann::json> search_registry_persons(const RegistryStore& store,
                                                    std::string_view query, std::size_t limit);
std::vector<nlohmann::json> search_registry_horses(const RegistryStore& store,
                                                   std::string_view query, std::size_t limit);

// The words of a text: split at white space, "/", "," and "-", each in search
// form (`base::search_form`: lower-cased, accents folded).
std::vector<std::string> registry_text_words(std::string_view text);
// The words of a query that count: those of at least three characters.
std::vector<std::string> query_search_words(std::string_view query);

// True without a year, or when "bezahlte_sportjahre" is not an array;
// otherwise whether one of its elements reads as the year.
bool has_paid_sport_year(const nlohmann::json& person, std::optional<std::uint32_t> year);

}  // namespace corvano::office
