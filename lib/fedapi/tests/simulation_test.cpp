// The simulated federation server: address and query reading, the key
// checks, the routes, the log with the key hidden and its bounds, the day
// key, the version text and the persons and horses of a simulated load.

#include "corvano/fedapi/simulation.hpp"

#include <gtest/gtest.h>

#include <set>

#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/swiss_date.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi {
namespace simulation_test {

using nlohmann::json;

// Sends hand-made requests to simulate_request and checks the status, the JSON answer and what the
// log keeps of them. Sim holds one SimulationState across its requests, so handed-out ids and log
// lines build up and the order of requests within a test matters. The constant below is passed in
// as the day key of the moment, which keeps the key checks independent of the real date. Further
// tests call the helpers directly: query decoding, the day key itself, the version choice and the
// records of a simulated load.
constexpr std::string_view kDayKey = "MDR4ZWUlMj";

// The tail follows the base directly and so brings its own slash; a tail that starts with "?"
// makes a request with an empty path.
FedRequest request(FedMethod method, std::string tail, std::optional<std::string> body = {}) {
  return FedRequest{std::string(kSimulationBase) + tail, {}, std::move(body), method};
}

struct Sim {
  SimulationState state;
  std::vector<std::string> loads;

  // The loader knows getPersonen alone, and its nullopt for another name is what becomes status
  // 501. The body goes through the JSON parser, so refusals must be JSON too. The clock stands at
  // 1000, which the log shows as millis.
  std::pair<std::uint16_t, json> ask(const FedRequest& r) {
    FedResponse answer =
        simulate_request(state, "Show", r, kDayKey, 1000, [this](std::string_view e) {
          // Noted before the choice below, so a load that is turned down is listed as well.
          loads.emplace_back(e);
          return e == "getPersonen" ? std::optional<json>(json{{"data", 1}}) : std::nullopt;
        });
    EXPECT_EQ(answer.status_text, "");
    return {answer.status, base::json::parse_json_value(answer.body)};
  }
  std::string message(const FedRequest& r) {
    auto [status, value] = ask(r);
    return std::to_string(status) + " " +
           (value.contains("message") ? value["message"].get<std::string>() : value.dump());
  }
};

TEST(Simulation, RoutesAndKeyChecks) {
  const std::string keys = "?access_key=abc&veltra_key=" + std::string(kDayKey);
  struct Case {
    FedMethod method;
    std::string tail;
    std::optional<std::string> body;
    std::string expected;
  };
  // The rows show the order of the checks: access key, day key, endpoint. putNothing without a day
  // key gives 403 and with both keys 404. GET passes without a day key, and PATCH reaches its 404
  // without one. An empty access_key in the query wins over a good one in the body. The first two
  // rows are the same request, to see the id count up.
  const Case cases[] = {
      {FedMethod::Get, "/lookupZuweisung?access_key=k", {}, R"(200 {"id":9000001})"},
      {FedMethod::Get, "/lookupZuweisung?access_key=k", {}, R"(200 {"id":9000002})"},
      {FedMethod::Get, "/getPersonen/123?access_key=k", {}, R"(200 {"data":1})"},
      {FedMethod::Get,
       "/getVeranstaltung?access_key=k",
       {},
       "501 Simulation: loading from Redaz Ozaruzevez is not simulated"},
      {FedMethod::Get, "/lookupZuweisung?access_key=%20", {}, "403 Simulation: no access_key"},
      {FedMethod::Post, "/putResultate", R"({"access_key":"k","veltra_key":"MDR4ZWUlMj"})",
       "200 {}"},
      {FedMethod::Post, "/putResultate?access_key=",
       R"({"access_key":"k","veltra_key":"MDR4ZWUlMj"})", "403 Simulation: no access_key"},
      {FedMethod::Post, "/putStartlisten", R"({"access_key":"k","veltra_key":"old"})",
       "403 Simulation: veltra_key old is not today's"},
      {FedMethod::Post, "/putNothing", R"({"access_key":"k"})",
       "403 Simulation: veltra_key  is not today's"},
      {FedMethod::Post, "/putNothing" + keys, {}, "404 Simulation: no endpoint putNothing"},
      {FedMethod::Delete, "/deleteStartlisten/4711" + keys, {}, "200 {}"},
      {FedMethod::Delete, "/putResultate" + keys, {}, "404 Simulation: no endpoint putResultate"},
      {FedMethod::Patch,
       "/putResultate?access_key=k",
       {},
       "404 Simulation: no endpoint putResultate"},
      {FedMethod::Post, keys, {}, "404 Simulation: no endpoint "},
  };
  // One Sim serves the whole table; a fresh one per row would answer 9000001 to the second lookup.
  Sim sim;
  for (const Case& c : cases) {
    EXPECT_EQ(sim.message(request(c.method, c.tail, c.body)), c.expected) << c.tail;
  }
  // The loader gets the bare endpoint name, without the "/123" of the path. Lookups and refused
  // requests do not reach it.
  EXPECT_EQ(sim.loads, (std::vector<std::string>{"getPersonen", "getVeranstaltung"}));

  // An address outside the base keeps its whole text as the path.
  FedRequest elsewhere{
      "https://other.example/putResultate?access_key=k", {}, std::nullopt, FedMethod::Post};
  // The query is still split off and read here: access_key=k passes, and the request fails at the
  // missing day key.
  EXPECT_EQ(sim.message(elsewhere), "403 Simulation: veltra_key  is not today's");
  elsewhere.method = FedMethod::Patch;
  // The endpoint is the path up to its first slash, which for a whole address is "https:".
  EXPECT_EQ(sim.message(elsewhere), "404 Simulation: no endpoint https:");
}

TEST(Simulation, QueryValuesDecode) {
  EXPECT_EQ(simulation_query_decode("a+b%41%zz%4"), "a bA%zz%4");
  // The two characters after "%" are read as a number that may carry a sign: "+A" is 10, a line
  // feed, and its plus does not become a blank. C3 A9 joins to one letter, while a lone FF is not
  // valid UTF-8 and turns into U+FFFD.
  EXPECT_EQ(simulation_query_decode("%+A%C3%A9%ff"), "\n\u00e9\ufffd");
  EXPECT_EQ(simulation_query_decode("%"), "%");
}

TEST(Simulation, LogHidesTheKeyAndKeepsTheLatest200NewestFirst) {
  Sim sim;
  // Covers a repeated name, an empty value and a name without "=". The pairs keep their order and
  // repeats; a filled access_key turns into three bullets and an empty one stays empty, so the log
  // still tells the two apart.
  sim.ask(request(FedMethod::Delete,
                  "/deleteStartlisten/4711?access_key=secret&access_key=&x&veltra_key=" +
                      std::string(kDayKey)));
  sim.ask(request(FedMethod::Post, "/putVeranstaltung",
                  R"({"access_key":"secret","veltra_key":"MDR4ZWUlMj","n":1})"));
  // An access_key that is a number counts as missing: the answer is 403 and the log holds an empty
  // text in its place.
  sim.ask(request(FedMethod::Post, "/putVeranstaltung", R"({"access_key":5,"veltra_key":"x"})"));
  std::vector<Received> log = simulation_log_for(sim.state, "Show");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2].path, "deleteStartlisten/4711");
  EXPECT_EQ(log[2].query, (QueryPairs{{"access_key", "\u2022\u2022\u2022"},
                                      {"access_key", ""},
                                      {"x", ""},
                                      {"veltra_key", std::string(kDayKey)}}));
  EXPECT_EQ(base::json::json_value_to_text(received_json(log[1])),
            R"({"answer":{},"body":{"access_key":"•••","n":1,"veltra_key":"MDR4ZWUlMj"},)"
            R"("method":"POST","millis":1000,"path":"putVeranstaltung","query":[],"status":200})");
  EXPECT_EQ(log[0].body, (json{{"access_key", ""}, {"veltra_key", "x"}}));
  EXPECT_EQ(log[0].status, 403);
  for (const Received& r : log)
    EXPECT_EQ(received_json(r).dump().find("secret"), std::string::npos);

  // Exactly 200 further requests push out the three above. None of those took an id, so the oldest
  // line left has 9000001 and the newest 9000200.
  for (int i = 0; i < 200; ++i) sim.ask(request(FedMethod::Get, "/lookupZuweisung?access_key=k"));
  log = simulation_log_for(sim.state, "Show");
  ASSERT_EQ(log.size(), 200u);
  EXPECT_EQ(log.front().answer, (json{{"id", 9000200}}));
  EXPECT_EQ(log.back().answer, (json{{"id", 9000001}}));
  EXPECT_TRUE(simulation_log_for(sim.state, "Other").empty());
}

TEST(Simulation, LongAnswersAreLoggedAsTheirSize) {
  for (std::size_t bytes : {std::size_t{20'000}, std::size_t{20'001}}) {
    // A fresh state for each size leaves one line in the log to look at.
    SimulationState state;
    // {"s":"…"} is 8 bytes around the text.
    json answer{{"s", std::string(bytes - 8, 'x')}};
    FedResponse response =
        simulate_request(state, "S", request(FedMethod::Get, "/getPferde?access_key=k"), kDayKey, 0,
                         [&](std::string_view) { return std::optional<json>(answer); });
    // The limit concerns the log alone; the caller still gets the full body at 20,001 bytes.
    EXPECT_EQ(response.body.size(), bytes);
    json logged = simulation_log_for(state, "S").front().answer;
    EXPECT_EQ(logged, (bytes == 20'000 ? answer : json{{"bytes", 20'001}}));
  }
}

TEST(Simulation, DayKeyIsTenCharactersAndChangesEveryDay) {
  const std::string key = fed_day_key(2026, 3, 10);
  EXPECT_EQ(key.size(), 10u);
  EXPECT_EQ(key, fed_day_key(2026, 3, 10));
  for (char c : key)
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/');
  // Every day of a year has its own key.
  std::set<std::string> keys;
  // Stepping by day number leaves month lengths to civil_from_days. The set drops repeats, so 365
  // keys at the end mean that no two days shared one.
  const std::int64_t first = days_from_civil({2026, 1, 1});
  for (std::int64_t day = first; day < first + 365; ++day) {
    CivilDate date = civil_from_days(day);
    keys.insert(fed_day_key(static_cast<std::uint32_t>(date.year),
                            static_cast<std::uint32_t>(date.month),
                            static_cast<std::uint32_t>(date.day)));
  }
  EXPECT_EQ(keys.size(), 365u);
}

TEST(Simulation, VersionTexts) {
  // 3.3.15 is the fallback for a setting that is absent, malformed or lower. Parts compare as
  // numbers: as text "3.10.0" would sort below "3.3.15". A part may go up to 4294967295, and one
  // more is refused.
  const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
      {"3.4.0", "3.4.0"},
      {"3.10.0", "3.10.0"},
      {"3.3", "3.3.15"},
      {"v3.4.0", "3.3.15"},
      {"3.4.0-beta", "3.3.15"},
      {"", "3.3.15"},
      {"3.4294967296.0", "3.3.15"},
      {"3.3.015", "3.3.15"},
      {"3.2.99", "3.3.15"},
      {std::nullopt, "3.3.15"},
      {"4294967295.0.0", "4294967295.0.0"},
      {"3..1", "3.3.15"},
  };
  for (const auto& [setting, expected] : cases) {
    EXPECT_EQ(fed_pick_version(std::nullopt, setting), expected) << setting.value_or("none");
  }
  // The first argument, when given, goes before the setting.
  EXPECT_EQ(fed_pick_version("3.5.0", "3.4.0"), "3.5.0");
}

TEST(Simulation, LoadsListPersonsAndHorsesOncePerId) {
  show::ShowState first;
  first.persons[2] = show::Person{2, "Anna", "Meier", "Bern", "SUI", "RC", "R", "Y"};
  first.contacts[2] =
      show::Contact{2, "Frau", "Weg 1", "3000", "CH", "a@x", "1", "2", "de", "2001-02-03"};
  first.persons[1] = show::Person{1, "Ben", "Roth", "", "", "", "", ""};
  // Horse 5 has a name but no other detail and no delivered record, and it is left out of the list
  // below. Horse 8 goes out as its delivered record, so the name "ignored" must not appear.
  first.horses[5] = show::Horse{5, "placeholder", "", "", "", nullptr};
  first.horses[7] = show::Horse{7, "Fino", "braun", "O", "B", nullptr};
  first.horses[8] =
      show::Horse{8, "ignored", "", "", "", json{{"id", 8}, {"pferdename", "Delivered"}}};
  // Person 2 occurs in both shows under different names; the record collected first stays, so the
  // order of the two collecting calls decides.
  show::ShowState second;
  second.persons[2] = show::Person{2, "Other", "", "", "", "", "", ""};
  second.persons[3] = show::Person{3, "Cleo", "", "", "", "", "", ""};

  std::map<std::uint64_t, json> persons;
  collect_simulated_records(persons, first, "personen");
  collect_simulated_records(persons, second, "personen");
  json value = simulated_load_value("personen", persons);
  const json& list = value["data"]["personen"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["id"], 1);
  // Person 1 has no contact: the contact's texts go as empty, but the birth date goes as null.
  EXPECT_EQ(list[0]["anrede"], "");
  EXPECT_TRUE(list[0]["geboren_am"].is_null());
  EXPECT_EQ(list[1], (json{{"id", 2},
                           {"vorname", "Anna"},
                           {"nachname", "Meier"},
                           {"ort", "Bern"},
                           {"land", "SUI"},
                           {"vereinsname", "RC"},
                           {"lizenzen", "R"},
                           {"nachwuchsreiter", "Y"},
                           {"anrede", "Frau"},
                           {"strasse", "Weg 1"},
                           {"postleitzahl", "3000"},
                           {"email", "a@x"},
                           {"telefon_privat", "1"},
                           {"telefon_mobil", "2"},
                           {"sprache", "de"},
                           {"geboren_am", "2001-02-03"}}));
  EXPECT_EQ(list[2]["vorname"], "Cleo");

  std::map<std::uint64_t, json> horses;
  collect_simulated_records(horses, first, "pferde");
  EXPECT_EQ(simulated_load_value("pferde", horses)["data"]["pferde"],
            (json::array({json{{"id", 7},
                               {"name", "Fino"},
                               {"signalement_label", "braun"},
                               {"besitzer", "O"},
                               {"zuechter", "B"}},
                          json{{"id", 8}, {"pferdename", "Delivered"}}})));
  // Nothing collected still gives an empty array, not null or a missing key.
  EXPECT_EQ(simulated_load_value("personen", {}), (json{{"data", {{"personen", json::array()}}}}));
  // Endpoint names are matched with their case, so this one has no list.
  EXPECT_EQ(simulated_load_list("getpersonen"), std::nullopt);
  EXPECT_EQ(simulated_load_list("getPferde"), "pferde");
}

}  // namespace simulation_test
}  // namespace corvano::fedapi
