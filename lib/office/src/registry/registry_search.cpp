// The registry index and its searches: the list files read once per index,
// the search words of every record made once (in search form, accents
// folded, as the query's words), then every lookup one map probe and every
// search one pass over the words, each query word a byte prefix of a word.

#include <unicode/uchar.h>

#include <fstream>
#include <sstream>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/search_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/registry.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;

// A file that is missing, fails to parse or holds something other than an array gives an empty
// list, so the index is still built and lookups in that list find nothing.
std::vector<nlohmann::json> read_list(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  try {
    nlohmann::json value = base::json::parse_json_value(bytes.str());
    if (!value.is_array()) return {};
    return value.get<std::vector<nlohmann::json>>();
  } catch (const base::Failure&) {
    return {};
  } catch (const nlohmann::json::exception&) {
    return {};
  }
}

// Other punctuation stays inside a word: "Meyer-Berg" is two words, while a name with an
// apostrophe or a dot stays whole.
bool is_separator(char32_t cp) {
  return cp == U'/' || cp == U',' || cp == U'-' || u_isUWhiteSpace(static_cast<UChar32>(cp));
}

// Counts code points, not bytes, so an umlaut stored in two bytes counts once. The loop relies on
// the decoder moving `pos` forward.
std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) base::decode_utf8(text, pos);
  return count;
}

// The pointer leads to the string inside the JSON value, without a copy, and must not outlive it.
// Null means that the member is not a string.
const std::string* text_field(const nlohmann::json& record, const char* key) {
  const nlohmann::json& value = fedapi::member(record, key);
  return value.is_string() ? value.get_ptr<const std::string*>() : nullptr;
}

void add_words(std::vector<std::string>& words, const nlohmann::json& record, const char* key) {
  if (const std::string* text = text_field(record, key)) {
    for (std::string& word : registry_text_words(*text)) words.push_back(std::move(word));
  }
}

// Without a readable id the text is empty; such a word matches nothing, since query words are
// never empty.
std::string id_text(const nlohmann::json& record) {
  const auto id = fedapi::id_from_value(fedapi::member(record, "id"));
  return id ? std::to_string(*id) : std::string();
}

// Maps each id to its position in `records`, so the list must keep its order afterwards. When an
// id occurs twice, the later record wins; a record without a readable id is left out here but can
// still be found by its words.
std::unordered_map<std::uint64_t, std::size_t> id_map(const std::vector<nlohmann::json>& records) {
  std::unordered_map<std::uint64_t, std::size_t> ids;
  ids.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (const auto id = fedapi::id_from_value(fedapi::member(records[i], "id"))) ids[*id] = i;
  }
  return ids;
}

// Each record gets exactly one word list, pushed in record order, because the search pairs
// `words[i]` with `records[i]`.
std::shared_ptr<const RegistryIndex> build_index(const fs::path& folder) {
  auto index = std::make_shared<RegistryIndex>();
  index->persons = read_list(folder / "persons.json");
  index->horses = read_list(folder / "horses.json");
  index->person_words.reserve(index->persons.size());
  for (const nlohmann::json& person : index->persons) {
    // The id is a word like the others, so the query "123" also finds the person with id 12345.
    std::vector<std::string> words{id_text(person)};
    add_words(words, person, "nachname");
    add_words(words, person, "vorname");
    add_words(words, person, "ort");
    index->person_words.push_back(std::move(words));
  }
  index->horse_words.reserve(index->horses.size());
  for (const nlohmann::json& horse : index->horses) {
    const std::string* name = text_field(horse, "name");
    std::vector<std::string> words{id_text(horse), name ? base::search_form(*name) : std::string()};
    add_words(words, horse, "name");
    index->horse_words.push_back(std::move(words));
  }
  index->person_ids = id_map(index->persons);
  index->horse_ids = id_map(index->horses);
  return index;
}

// Every query word must begin some word of the record, in any order, and two query words may match
// the same one. An empty query would match every record, so the caller rules it out first.
bool record_matches(const std::vector<std::string>& query, const std::vector<std::string>& words) {
  for (const std::string& wanted : query) {
    bool found = false;
    for (const std::string& word : words) {
      if (word.starts_with(wanted)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Matches are copied in list order, and the pass stops once `limit` is reached; a limit of 0 gives
// none.
std::vector<nlohmann::json> take_registry_matches(
    const std::vector<nlohmann::json>& records, const std::vector<std::vector<std::string>>& words,
    std::string_view query, std::size_t limit) {
  const std::vector<std::string> wanted = query_search_words(query);
  std::vector<nlohmann::json> matches;
  if (wanted.empty()) return matches;
  for (std::size_t i = 0; i < records.size() && matches.size() < limit; ++i) {
    if (record_matches(wanted, words[i])) matches.push_back(records[i]);
  }
  return matches;
}

// Returns a copy, which stays valid after the index is gone.
std::optional<nlohmann::json> find_in(const std::vector<nlohmann::json>& records,
                                      const std::unordered_map<std::uint64_t, std::size_t>& ids,
                                      std::uint64_t id) {
  const auto found = ids.find(id);
  if (found == ids.end()) return std::nullopt;
  return records[found->second];
}

}  // namespace

// Records and queries are both split here, so their words stay comparable. Separators in a row
// make no empty words: "Anna - Berg" gives two.
std::vector<std::string> registry_text_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = base::decode_utf8(text, pos);
    if (is_separator(cp)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // gathered.
      word.clear();
    } else {
      base::append_search_form(word, cp);
    }
  }
  // The last word has no separator after it to store it.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Words under three characters are dropped rather than matched: "de Berg" searches for the second
// word alone, and "de" by itself finds nothing.
std::vector<std::string> query_search_words(std::string_view query) {
  std::vector<std::string> words = registry_text_words(query);
  std::erase_if(words, [](const std::string& word) { return character_count(word) < 3; });
  return words;
}

// The lock is held while the index is built, so callers arriving together wait for one build
// instead of each reading the files. The returned pointer keeps that index alive for its holder,
// even if the cache lets go of it. If building throws, the cache stays empty and the next call
// tries again.
std::shared_ptr<const RegistryIndex> registry_index(const RegistryStore& store) {
  std::lock_guard<std::mutex> hold(store.cache().mutex);
  if (!store.cache().index) store.cache().index = build_index(store.folder());
  return store.cache().index;
}

std::optional<nlohmann::json> find_persons(const RegistryStore& store, std::uint64_t id) {
  const auto index = registry_index(store);
  return find_in(index->persons, index->person_ids, id);
}

std::optional<nlohmann::json> find_registry_horses(const RegistryStore& store, std::uint64_t id) {
  const auto index = registry_index(store);
  return find_in(index->horses, index->horse_ids, id);
}

std::vector<nlohmann::json> search_registry_persons(const RegistryStore& store,
                                                    std::string_view query, std::size_t limit) {
  // This local pointer keeps the records and words alive during the pass, which runs after the
  // lock is released.
  const auto index = registry_index(store);
  return take_registry_matches(index->persons, index->person_words, query, limit);
}

std::vector<nlohmann::json> search_registry_horses(const RegistryStore& store,
                                                   std::string_view query, std::size_t limit) {
  const auto index = registry_index(store);
  return take_registry_matches(index->horses, index->horse_words, query, limit);
}

// Answers false only when a year is asked for and the person has a list without it. A missing or
// non-array member counts as paid, but an empty array does not.
bool has_paid_sport_year(const nlohmann::json& person, std::optional<std::uint32_t> year) {
  if (!year) return true;
  const nlohmann::json& years = fedapi::member(person, "bezahlte_sportjahre");
  if (!years.is_array()) return true;
  for (const nlohmann::json& element : years) {
    // An element that cannot be read as a number compares unequal and is passed over.
    if (fedapi::id_from_value(element) == std::uint64_t{*year}) return true;
  }
  return false;
}

}  // namespace corvano::office
