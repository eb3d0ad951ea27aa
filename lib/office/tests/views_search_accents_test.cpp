// The office's searches through `Office::call` fold accents as the page's own
// lists do: "Muller" finds "Müller", "Geneve" finds "Genève", among the show's
// riders and horses, in the registry copy and among the officials.

#include <gtest/gtest.h>

#include "corvano/office/registry.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::search_accents {
namespace {

// Riders of the show: 1 Zoë Müller of Genève on horse 71 "Éclair" (owner
// Brändli), 2 Jo Mueller of Thun; official 9 Ørjan Sørensen.
std::vector<show::Operation> accents_show() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  show::PublishedClass& published = import.published_classes.emplace_back();
  published.id = 100;
  published.number = "1";
  const auto person = [&](std::uint64_t id, std::string first, std::string last, std::string town) {
    show::Person& p = import.persons.emplace_back();
    p.id = id;
    p.first_name = std::move(first);
    p.last_name = std::move(last);
    p.town = std::move(town);
    show::Entry& entry = import.entries.emplace_back();
    entry.id = 10 + id;
    entry.published = 100;
    entry.rider = id;
    entry.horse = 70 + id;
  };
  person(1, "Zoë", "Müller", "Genève");
  person(2, "Jo", "Mueller", "Thun");
  show::Horse& horse = import.horses.emplace_back();
  horse.id = 71;
  horse.name = "Éclair";
  horse.owner = "Brändli";
  show::OfficialsDelivered officials;
  show::Official& official = officials.officials.emplace_back();
  official.person = 9;
  official.first_name = "Ørjan";
  official.last_name = "Sørensen";
  return {op("base", 1, 0, import), op("base", 2, 0, officials)};
}

class SearchAccents : public RoadTest {
 protected:
  SearchAccents() {
    make_show(accents_show());
    RegistryStore registry = registry_store(office());
    store_registry(registry, std::vector<json>{json::parse(R"({"id": 500, "vorname": "Anaïs",
                                       "nachname": "Cœur-Dürr", "ort": "Genève"})")},
                   std::vector<json>{json::parse(R"({"id": 600, "name": "Étoile d'Or"})")}, 1700,
                   false, std::nullopt);
  }

  // The ids under `key` of the rows found.
  std::vector<std::uint64_t> found(const std::string& command, const std::string& query,
                                   const std::string& key) {
    std::vector<std::uint64_t> ids;
    const json answer = ok(command, {{"query", query}, {"show", "s"}});
    for (const json& row : answer.is_array() ? answer : answer.at("found")) {
      ids.push_back(row.at(key).get<std::uint64_t>());
    }
    return ids;
  }
};

TEST_F(SearchAccents, QueriesWithOrWithoutAccentsFindTheSameRecords) {
  using Ids = std::vector<std::uint64_t>;
  const struct {
    const char* command;
    const char* query;
    const char* key;
    Ids ids;
  } cases[] = {
      {"find_riders", "Muller", "person", {1}},
      {"find_riders", "MÜLLER", "person", {1}},
      {"find_riders", "mueller", "person", {2}},
      {"find_riders", "zoe geneve", "person", {1}},
      {"find_riders", "Genève", "person", {1, 500}},
      {"find_riders", "anais", "person", {500}},
      {"find_riders", "durr", "person", {500}},
      {"find_riders", "urr", "person", {}},  // the registry's words match from their start
      {"find_horses", "eclair", "horse", {71}},
      {"find_horses", "brandli", "horse", {71}},
      {"find_horses", "ETOILE", "horse", {600}},
      {"find_officials", "orjan sorensen", "person", {9}},
      {"find_officials", "zoe", "person", {1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.command, c.query, c.key), c.ids) << c.command << " " << c.query;
  }
}

}  // namespace
}  // namespace corvano::office::testing::search_accents
