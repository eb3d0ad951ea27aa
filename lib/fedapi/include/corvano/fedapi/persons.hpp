#pragma once
// Riders and horses in the federation's record form, read into the show
// model: a person record gives a `Person` and its private `Contact`, a horse
// record a `Horse`. The same records come with an event answer and from the
// national registry kept on disk; the registry arguments of the entry
// commands tell whether a command names a person or horse of the registry,
// one of the show, or a guest horse. The readers never fail.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/show/model_entry.hpp"

namespace corvano::fedapi {

// A person and its contact; the id given becomes both `id` and `person`.
std::pair<show::Person, show::Contact> fed_read_person(std::uint64_t id,
                                                       const nlohmann::json& record);

// A horse with the whole record kept as received.
show::Horse fed_read_horse(std::uint64_t id, const nlohmann::json& record);

// What a lower library needs of the registry: a copy of the record with an
// id, or none. The office's registry store implements it.
class RegistryLookup {
 public:
  virtual ~RegistryLookup() = default;
  virtual std::optional<nlohmann::json> find_person_record(std::uint64_t id) const = 0;
  virtual std::optional<nlohmann::json> find_horse_record(std::uint64_t id) const = 0;
};

// The registry holds the person: both read from its record.
struct RegistryRider {
  show::Person person;
  show::Contact contact;
};
// The registry has no person with the id: it names a person of the show.
struct ShowPerson {
  std::uint64_t id = 0;
};
using RiderArg = std::variant<RegistryRider, ShowPerson>;

// A guest horse by the name given (taken unchanged, even when empty).
struct Guest {
  std::string name;
};
struct RegistryHorse {
  show::Horse horse;
};
struct ShowHorse {
  std::uint64_t id = 0;
};
using HorseArg = std::variant<Guest, RegistryHorse, ShowHorse>;

// Reads `person` of a command's `rider` object (a missing object counts as
// one without it). Throws `Failure` "a rider of the show or of Redaz
// Ozaruzevez's registry" unless it is a non-negative JSON integer.
RiderArg registry_rider_arg(const RegistryLookup& registry, const nlohmann::json& rider);

// Reads `guest` (a JSON text wins) or else `horse` of the object. Throws
// `Failure` "a horse of the show or of Redaz Ozaruzevez's registry, or a
// guest horse" when neither names one.
HorseArg registry_horse_arg(const RegistryLookup& registry, const nlohmann::json& arguments);

// Splits a typed query into the words the searches below take: in search
// form (lower-cased, accents folded: `base::search_form`), split at white
// space, no empty words.
std::vector<std::string> search_query_words(std::string_view query);

// True when every word occurs in the person's text (first name, last name,
// town, club and id joined by blanks, in search form) as a contiguous part.
bool person_search_text(const std::vector<std::string>& words, const show::Person& person);
// The same over a horse's name, owner and id.
bool horse_search_text(const std::vector<std::string>& words, const show::Horse& horse);

}  // namespace corvano::fedapi
