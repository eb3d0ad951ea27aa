// The registry files on disk, their index and the searches.

#include "corvano/office/registry.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::office {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Owns one fresh directory for the object's lifetime and deletes it with everything inside when
// the object goes, so a test can leave files behind.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvano-registry-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in this buffer with the name it chose, so the string
    // must be writable and is the real path only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code remove_all reports trouble instead of throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators keep blanks and line breaks, so comparisons are byte for byte. A file
  // that can't be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the next line reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

json parse_registry(const std::string& text) {
  return base::json::parse_json_value(text);
}

std::vector<json> records(const std::string& text) {
  return parse_registry(text).get<std::vector<json>>();
}

// Lists the ids in the order found. A text id counts as 0, because get would throw on it; each
// record passed in must have an "id".
std::vector<std::uint64_t> ids_of(const std::vector<json>& found) {
  std::vector<std::uint64_t> ids;
  for (const json& record : found)
    ids.push_back(record["id"].is_string() ? 0 : record["id"].get<std::uint64_t>());
  return ids;
}

class RegistryTest : public ::testing::Test {
 protected:
  // The same path store_ is given. The fixture doesn't create it, so a test starts without a
  // registry folder.
  fs::path folder() const { return dir_.path() / "registry"; }
  // Must stand before store_: members are initialised in this order and store_ takes its path from
  // here. The directory is also deleted last.
  TempDir dir_;
  RegistryStore store_{dir_.path() / "registry"};
};

TEST_F(RegistryTest, EmptyWithoutFolder) {
  EXPECT_EQ(read_registry_about(store_), About{});
  EXPECT_TRUE(search_registry_persons(store_, "müller", 40).empty());
  EXPECT_EQ(find_persons(store_, 1), std::nullopt);
  EXPECT_EQ(find_registry_horses(store_, 1), std::nullopt);
  EXPECT_EQ(about_value(About{}), parse_registry(R"({"persons":0,"horses":0,"persons_at":null,
      "horses_at":null,"simulated":false,"account":null})"));
}

TEST_F(RegistryTest, StoreWritesTheFiles) {
  const About about =
      store_registry(store_, records(R"([{"id":1,"nachname":"Muster"},{"id":2}])"),
                     records(R"([{"id":9,"name":"Zora"}])"), 1700, false, "https://x.ch#7");
  EXPECT_EQ(about, (About{2, 1, 1700, 1700, false, "https://x.ch#7"}));
  EXPECT_EQ(read_file(folder() / "persons.json"), R"([{"id":1,"nachname":"Muster"},{"id":2}])");
  EXPECT_EQ(read_file(folder() / "horses.json"), R"([{"id":9,"name":"Zora"}])");
  // The lists are written compactly, but this file is indented by two blanks, in this key order
  // and without a final line break.
  EXPECT_EQ(read_file(folder() / "about.json"),
            "{\n  \"persons\": 2,\n  \"horses\": 1,\n  \"persons_at\": 1700,\n  \"horses_at\": "
            "1700,\n  \"simulated\": false,\n  \"account\": \"https://x.ch#7\"\n}");
  EXPECT_EQ(read_registry_about(store_), about);
  for (const char* temporary : {"persons.tmp", "horses.tmp", "about.tmp"})
    EXPECT_FALSE(fs::exists(folder() / temporary)) << temporary;

  // Persons only: the horses stay; the flag and the account always change.
  const About second =
      store_registry(store_, records(R"([{"id":3}])"), std::nullopt, 1800, true, std::nullopt);
  EXPECT_EQ(second, (About{1, 1, 1800, 1700, true, std::nullopt}));
  EXPECT_EQ(read_file(folder() / "horses.json"), R"([{"id":9,"name":"Zora"}])");
  EXPECT_EQ(find_registry_horses(store_, 9), parse_registry(R"({"id":9,"name":"Zora"})"));
  EXPECT_EQ(find_persons(store_, 3), parse_registry(R"({"id":3})"));
  // A stored list replaces the former one and isn't merged into it: person 1 is gone.
  EXPECT_EQ(find_persons(store_, 1), std::nullopt);
}

TEST_F(RegistryTest, FailedStoreLeavesTheOldSetWhole) {
  store_registry(store_, records(R"([{"id":1,"nachname":"Alt"}])"),
                 records(R"([{"id":9,"name":"Alt"}])"), 1, false, std::nullopt);
  // Searching here, before the failing store, gets an index of the old set cached for the checks
  // further down.
  EXPECT_EQ(search_registry_persons(store_, "alt", 40).size(), 1u);
  const std::string about_before = read_file(folder() / "about.json");
  // A directory under the temporary file's name can't be opened as a file for writing.
  fs::create_directory(folder() / "horses.tmp");  // the horse list can't be written
  try {
    store_registry(store_, records(R"([{"id":2,"nachname":"Neu"}])"),
                   records(R"([{"id":8,"name":"Neu"}])"), 2, false, std::nullopt);
    FAIL();
  } catch (const base::Failure& failure) {
    // rfind from position 0 tests for a prefix: the message must begin with the path, while the
    // reason after it may vary by system.
    EXPECT_EQ(failure.message().rfind((folder() / "horses.tmp").string() + ": ", 0), 0u)
        << failure.message();
  }
  // The new person list was valid, yet it isn't in place either: both lists change or neither
  // does.
  EXPECT_EQ(read_file(folder() / "persons.json"), R"([{"id":1,"nachname":"Alt"}])");
  EXPECT_EQ(read_file(folder() / "about.json"), about_before);
  EXPECT_FALSE(fs::exists(folder() / "persons.tmp"));
  // The index cached before the store serves on.
  EXPECT_EQ(search_registry_persons(store_, "alt", 40).size(), 1u);
  EXPECT_TRUE(search_registry_persons(store_, "neu", 40).empty());

  fs::remove(folder() / "horses.tmp");
  store_registry(store_, records(R"([{"id":2,"nachname":"Neu"}])"), std::nullopt, 3, false,
                 std::nullopt);
  // A store that succeeds does replace the cached index.
  EXPECT_EQ(search_registry_persons(store_, "neu", 40).size(), 1u);
  EXPECT_TRUE(search_registry_persons(store_, "alt", 40).empty());
}

TEST_F(RegistryTest, ReadsLeniently) {
  fs::create_directories(folder());
  // The array is cut off after its comma, so no person is found and nothing throws. The horses are
  // read on their own, and the blank after their array does no harm.
  write_file(folder() / "persons.json", "[{\"id\":1},");
  write_file(folder() / "horses.json", R"([{"id":4,"name":"Ok"}] )");
  EXPECT_EQ(find_persons(store_, 1), std::nullopt);
  EXPECT_TRUE(find_registry_horses(store_, 4));
  // An empty file, a wrong type, a missing or negative count, a flag as text, trailing text: one
  // bad part drops the whole record, even a good "horses":1.
  for (const char* about :
       {"", "[]", R"({"horses":1})", R"({"persons":-1,"horses":1})",
        R"({"persons":1,"horses":1,"simulated":"yes"})", R"({"persons":1,"horses":1} x)"}) {
    write_file(folder() / "about.json", about);
    EXPECT_EQ(read_registry_about(store_), About{}) << about;
  }
  // Unknown keys are skipped, and the absent times and flag take their defaults. The bad files
  // read just before by the same store don't stick.
  write_file(folder() / "about.json", R"({"persons":1,"horses":2,"other":[1],"account":null})");
  EXPECT_EQ(read_registry_about(store_),
            (About{1, 2, std::nullopt, std::nullopt, false, std::nullopt}));
}

TEST_F(RegistryTest, Searches) {
  std::vector<json> persons = records(R"([
      {"id":1,"nachname":"MÜLLER","vorname":"Hans","ort":"Bern"},
      {"id":2,"nachname":"Mueller","vorname":"Eva","ort":"Thun"},
      {"id":3,"nachname":"Muller","vorname":"Jo","ort":"Bern"},
      {"id":4,"nachname":"Müller","vorname":"Ida","ort":"Zug"},
      {"id":123456,"nachname":"Digit"},
      {"id":"123457","nachname":"Text"},
      {"nachname":"Noid"},
      {"id":4,"nachname":"Later","vorname":"Ida"}])");
  for (int i = 0; i < 41; ++i)
    persons.push_back({{"id", 1000 + i}, {"nachname", "Many"}, {"vorname", "Al"}});
  store_registry(store_, persons,
                 records(R"([{"id":7,"name":"Quick-Step"},{"id":8,"name":"Bolt"}])"), 1, false,
                 std::nullopt);

  // Accents are folded on both sides; a query word is still the beginning of
  // a record's word, byte by byte.
  for (const char* query : {"müller", "Muller", "MÜL", "mul"}) {
    EXPECT_EQ(ids_of(search_registry_persons(store_, query, 40)),
              (std::vector<std::uint64_t>{1, 3, 4}))
        << query;
  }
  // The umlaut folds to "u", not "ue", so "mue" finds Mueller alone and "müller" above doesn't
  // find it.
  EXPECT_EQ(ids_of(search_registry_persons(store_, "mue", 40)), (std::vector<std::uint64_t>{2}));
  EXPECT_TRUE(search_registry_persons(store_, "ller", 40).empty());
  // All the query words must match, in any order and across fields: Müller in Zug and Mueller in
  // Thun drop out.
  EXPECT_EQ(ids_of(search_registry_persons(store_, "bern müller", 40)),
            (std::vector<std::uint64_t>{1, 3}));
  // Two-letter words are dropped from a query, and a query with no words left finds nobody rather
  // than everybody.
  EXPECT_TRUE(search_registry_persons(store_, "jo al mü", 40).empty());
  // Ids are searched by their beginning too, whether stored as the number 123456 or the text
  // "123457".
  EXPECT_EQ(search_registry_persons(store_, "12345", 40).size(), 2u);
  EXPECT_EQ(search_registry_persons(store_, "many", 40).size(), 40u);
  // 41 records match, ids 1000 to 1040; the limit of 40 keeps the first ones in stored order, so
  // 1040 is cut.
  EXPECT_EQ(search_registry_persons(store_, "many", 40).back()["id"], 1039);
  // Two records with one id: the lookup gives the later, a search lists both.
  EXPECT_EQ(find_persons(store_, 4)->at("nachname"), "Later");
  EXPECT_EQ(ids_of(search_registry_persons(store_, "ida", 40)), (std::vector<std::uint64_t>{4, 4}));

  EXPECT_EQ(ids_of(search_registry_horses(store_, "step", 40)), (std::vector<std::uint64_t>{7}));
  EXPECT_EQ(ids_of(search_registry_horses(store_, "QUICK", 40)), (std::vector<std::uint64_t>{7}));
  EXPECT_EQ(ids_of(search_registry_horses(store_, "quick-step", 40)),
            (std::vector<std::uint64_t>{7}));
  // Hyphen, slash, comma and blanks part words, and a double blank makes no empty one. Æ is only
  // lowercased, not split into two letters. Single letters stay here, unlike in a query.
  EXPECT_EQ(registry_text_words("Quick-Step a/b,c  ÉTÉ Bjørn Æsir"),
            (std::vector<std::string>{"quick", "step", "a", "b", "c", "ete", "bjorn", "æsir"}));
  EXPECT_EQ(query_search_words("Al Bo Müll x"), (std::vector<std::string>{"mull"}));

  // The registry store serves the argument readers of the entry commands.
  const auto rider = fedapi::registry_rider_arg(store_, parse_registry(R"({"person":1})"));
  // The name comes back as stored; folding serves the search only. std::get throws if the reader
  // answered with another alternative.
  EXPECT_EQ(std::get<fedapi::RegistryRider>(rider).person.last_name, "MÜLLER");

  reset_registry_store(store_);
  EXPECT_FALSE(fs::exists(folder()));
  // Person 1 was found just before, so the reset must also clear what the store holds in memory.
  EXPECT_EQ(find_persons(store_, 1), std::nullopt);
}

// Only a list that lacks the year asked for says no. A missing or null list, or no year to ask
// for, counts as paid.
TEST(RegistrySportYears, Table) {
  const json none = parse_registry("{}");
  // One year is a number and one is text, since both forms must match.
  const json list = parse_registry(R"({"bezahlte_sportjahre":[2023,"2024"]})");
  const json empty = parse_registry(R"({"bezahlte_sportjahre":[]})");
  EXPECT_TRUE(has_paid_sport_year(none, 2025));
  EXPECT_TRUE(has_paid_sport_year(empty, std::nullopt));
  EXPECT_TRUE(has_paid_sport_year(list, 2023));
  EXPECT_TRUE(has_paid_sport_year(list, 2024));
  EXPECT_FALSE(has_paid_sport_year(list, 2025));
  EXPECT_FALSE(has_paid_sport_year(empty, 2025));
  EXPECT_TRUE(has_paid_sport_year(parse_registry(R"({"bezahlte_sportjahre":null})"), 2025));
}

}  // namespace
}  // namespace corvano::office
