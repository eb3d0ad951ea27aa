// The simulated federation server: the address and query of a request read
// as the federation would read them, the two key checks, the routes, and the
// log of each show (at most 200 requests, the access key hidden, long
// answers logged as their size).

#include "corvano/fedapi/simulation.hpp"

#include <algorithm>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {

namespace {

constexpr std::string_view kHidden = "\u2022\u2022\u2022";

struct ReadRequest {
  std::string path;
  std::string endpoint;
  QueryPairs query;
  std::optional<nlohmann::json> body;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two characters read as one byte in hexadecimal, a "+" sign allowed first.
std::optional<unsigned char> hex_byte(char first, char second) {
  const int low = hex_digit(second);
  if (low < 0) return std::nullopt;
  if (first == '+') return static_cast<unsigned char>(low);
  const int high = hex_digit(first);
  if (high < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();)
    base::append_utf8(out, base::decode_utf8(bytes, pos));
  return out;
}

QueryPairs read_query(std::string_view query) {
  QueryPairs pairs;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (piece.empty()) continue;
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
      pairs.emplace_back(std::string(piece), std::string());
    } else {
      pairs.emplace_back(std::string(piece.substr(0, eq)),
                         simulation_query_decode(piece.substr(eq + 1)));
    }
  }
  return pairs;
}

ReadRequest read_request(const FedRequest& request) {
  ReadRequest read;
  std::string_view rest = request.url;
  if (rest.size() >= kSimulationBase.size() && rest.starts_with(kSimulationBase)) {
    rest.remove_prefix(kSimulationBase.size());
  }
  const std::size_t question = rest.find('?');
  std::string_view path = rest.substr(0, question);
  std::string_view query =
      question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
  const std::size_t start = path.find_first_not_of('/');
  path = start == std::string_view::npos ? std::string_view() : path.substr(start);
  read.path = std::string(path);
  read.endpoint = std::string(path.substr(0, path.find('/')));
  read.query = read_query(query);
  if (request.body) {
    try {
      read.body = base::json::parse_json_value(*request.body);
    } catch (const base::Failure&) {
    }
  }
  return read;
}

// The first query pair of the name, else a non-empty text member of an
// object body, else the empty text.
std::string key_value(const ReadRequest& read, std::string_view name) {
  for (const auto& [key, value] : read.query) {
    if (key == name) return value;
  }
  if (read.body && read.body->is_object()) {
    auto found = read.body->find(name);
    if (found != read.body->end() && found->is_string() &&
        !found->get_ref<const std::string&>().empty()) {
      return found->get<std::string>();
    }
  }
  return {};
}

nlohmann::json message(std::string text) {
  return nlohmann::json{{"message", std::move(text)}};
}

std::uint64_t next_assignment_id(SimulationState& state) {
  std::lock_guard<std::mutex> hold(state.counter_mutex);
  ++state.assignment_counter;
  return 9'000'000 + state.assignment_counter;
}

struct Answer {
  std::uint16_t status;
  nlohmann::json value;
};

Answer route(SimulationState& state, const FedRequest& request, const ReadRequest& read,
             std::string_view expected_day_key, const SimulatedLoad& load) {
  if (base::trim_white_space(key_value(read, "access_key")).empty()) {
    return {403, message("Simulation: no access_key")};
  }
  const std::string no_endpoint = base::fill("Simulation: no endpoint {}", read.endpoint);
  switch (request.method) {
    case FedMethod::Get: {
      if (read.endpoint == "lookupZuweisung") {
        return {200, nlohmann::json{{"id", next_assignment_id(state)}}};
      }
      std::optional<nlohmann::json> value = load ? load(read.endpoint) : std::nullopt;
      if (value) return {200, std::move(*value)};
      return {501, message("Simulation: loading from Redaz Ozaruzevez is not simulated")};
    }
    case FedMethod::Patch:
      return {404, message(no_endpoint)};
    case FedMethod::Post:
    case FedMethod::Delete:
      break;
  }
  const std::string day_key = key_value(read, "veltra_key");
  if (day_key != expected_day_key) {
    return {403, message(base::fill("Simulation: veltra_key {} is not today's", day_key))};
  }
  const bool accepted =
      request.method == FedMethod::Post
          ? (read.endpoint == "putResultate" || read.endpoint == "putStartlisten" ||
             read.endpoint == "putVeranstaltung" || read.endpoint == "putZwischenresultate")
          : read.endpoint == "deleteStartlisten";
  if (accepted) return {200, nlohmann::json::object()};
  return {404, message(no_endpoint)};
}

// The request as logged: the access key's value hidden in the query and in
// an object body, as "•••" when it was given and the empty text when not.
Received log_record(ReadRequest read, const FedRequest& request, std::uint64_t now,
                    const Answer& answer, std::size_t answer_bytes) {
  Received record;
  record.millis = now;
  record.method = std::string(fed_method_text(request.method));
  record.path = std::move(read.path);
  for (auto& [key, value] : read.query) {
    if (key == "access_key") value = value.empty() ? std::string() : std::string(kHidden);
  }
  record.query = std::move(read.query);
  if (read.body && read.body->is_object()) {
    auto found = read.body->find("access_key");
    if (found != read.body->end()) {
      const bool given = found->is_string() && !found->get_ref<const std::string&>().empty();
      *found = given ? std::string(kHidden) : std::string();
    }
  }
  record.body = std::move(read.body);
  record.status = answer.status;
  record.answer = answer_bytes > kSimulationAnswerLimit ? nlohmann::json{{"bytes", answer_bytes}}
                                                        : answer.value;
  return record;
}

struct Version {
  std::uint32_t parts[3] = {0, 0, 0};
  auto operator<=>(const Version&) const = default;
};

std::optional<Version> read_version(std::string_view text) {
  Version version;
  int part = 0;
  std::size_t pos = 0;
  for (;;) {
    if (part == 3) return std::nullopt;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
      if (value > 0xFFFF'FFFFull) return std::nullopt;
      ++pos;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    version.parts[part++] = static_cast<std::uint32_t>(value);
    if (pos == text.size()) break;
    if (text[pos] != '.') return std::nullopt;
    ++pos;
  }
  if (part != 3) return std::nullopt;
  return version;
}

nlohmann::json person_object(const show::Person& person, const show::Contact* contact) {
  static const show::Contact kNoContact;
  const show::Contact& c = contact != nullptr ? *contact : kNoContact;
  return nlohmann::json{
      {"id", person.id},
      {"vorname", person.first_name},
      {"nachname", person.last_name},
      {"ort", person.town},
      {"land", person.nationality},
      {"vereinsname", person.club},
      {"lizenzen", person.licences},
      {"nachwuchsreiter", person.youth},
      {"anrede", c.salutation},
      {"strasse", c.street},
      {"postleitzahl", c.postcode},
      {"email", c.email},
      {"telefon_privat", c.phone_private},
      {"telefon_mobil", c.phone_mobile},
      {"sprache", c.language},
      {"geboren_am", c.birth_date ? nlohmann::json(*c.birth_date) : nlohmann::json()},
  };
}

nlohmann::json horse_object(const show::Horse& horse) {
  if (horse.record.is_object()) return horse.record;
  return nlohmann::json{
      {"id", horse.id},
      {"name", horse.name},
      {"signalement_label", horse.signalement},
      {"besitzer", horse.owner},
      {"zuechter", horse.breeder},
  };
}

}  // namespace

std::string simulation_query_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%') {
      std::optional<unsigned char> byte =
          i + 2 < text.size() ? hex_byte(text[i + 1], text[i + 2]) : std::nullopt;
      if (byte) {
        bytes += static_cast<char>(*byte);
        i += 2;
      } else {
        bytes += '%';
      }
    } else {
      bytes += c;
    }
  }
  return lossy_utf8(bytes);
}

FedResponse simulate_request(SimulationState& state, std::string_view log_key,
                             const FedRequest& request, std::string_view expected_day_key,
                             std::uint64_t now_millis, const SimulatedLoad& load) {
  ReadRequest read = read_request(request);
  Answer answer = route(state, request, read, expected_day_key, load);
  FedResponse response;
  response.status = answer.status;
  response.body = base::json::json_value_to_text(answer.value);
  Received record = log_record(std::move(read), request, now_millis, answer, response.body.size());
  {
    std::lock_guard<std::mutex> hold(state.received_mutex);
    auto found = state.received.find(log_key);
    if (found == state.received.end()) {
      found = state.received.emplace(std::string(log_key), std::deque<Received>()).first;
    }
    found->second.push_back(std::move(record));
    while (found->second.size() > kSimulationLogLimit) found->second.pop_front();
  }
  return response;
}

std::vector<Received> simulation_log_for(SimulationState& state, std::string_view show) {
  std::lock_guard<std::mutex> hold(state.received_mutex);
  auto found = state.received.find(show);
  if (found == state.received.end()) return {};
  return {found->second.rbegin(), found->second.rend()};
}

nlohmann::json received_json(const Received& received) {
  nlohmann::json query = nlohmann::json::array();
  for (const auto& [key, value] : received.query) query.push_back({key, value});
  return nlohmann::json{
      {"answer", received.answer}, {"body", received.body ? *received.body : nlohmann::json()},
      {"method", received.method}, {"millis", received.millis},
      {"path", received.path},     {"query", std::move(query)},
      {"status", received.status},
  };
}

std::string fed_day_key(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string date = base::fill("{:02}{:02}{:04}", day % 100, month % 100, year % 10000);
  std::string encoded;
  for (std::size_t i = 0; i < date.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, date.size() - i);
    for (std::size_t k = 0; k < 3; ++k) {
      group <<= 8;
      if (k < n) group |= static_cast<unsigned char>(date[i + k]);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      encoded += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  for (char& c : encoded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
  }
  return encoded.substr(0, 10);
}

std::string fed_pick_version(std::optional<std::string_view> first,
                             std::optional<std::string_view> second) {
  std::optional<std::string_view> candidates[] = {first, second, std::string_view("3.3.15")};
  std::optional<std::pair<Version, std::string_view>> chosen;
  for (const auto& candidate : candidates) {
    if (!candidate) continue;
    std::optional<Version> version = read_version(*candidate);
    if (!version) continue;
    if (!chosen || !(chosen->first > *version)) chosen.emplace(*version, *candidate);
  }
  return std::string(chosen->second);
}

std::optional<std::string_view> simulated_load_list(std::string_view endpoint) {
  if (endpoint == "getPersonen") return "personen";
  if (endpoint == "getPferde") return "pferde";
  return std::nullopt;
}

void collect_simulated_records(std::map<std::uint64_t, nlohmann::json>& collection,
                               const show::ShowState& state, std::string_view list) {
  if (list == "personen") {
    for (const auto& [id, person] : state.persons) {
      if (collection.contains(id)) continue;
      auto contact = state.contacts.find(id);
      collection.emplace(
          id, person_object(person, contact == state.contacts.end() ? nullptr : &contact->second));
    }
  } else if (list == "pferde") {
    for (const auto& [id, horse] : state.horses) {
      if (id == show::kPlaceholderHorse || collection.contains(id)) continue;
      collection.emplace(id, horse_object(horse));
    }
  }
}

nlohmann::json simulated_load_value(std::string_view list,
                                    const std::map<std::uint64_t, nlohmann::json>& collection) {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& [id, object] : collection) items.push_back(object);
  return nlohmann::json{{"data", nlohmann::json{{std::string(list), std::move(items)}}}};
}

}  // namespace corvano::fedapi
