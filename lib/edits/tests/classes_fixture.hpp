#pragma once
// Small shows for the class builders' tests, written as the operations an
// office records (an event import, then classes, start lists, results) and
// replayed through `rebuild_show_state`, with helpers that run a builder and
// tell its failure or its changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits::testing {

using namespace corvano::show;

inline Decimal dec(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

// A jumping table of one round.
inline constexpr std::string_view kOneRoundTable =
    R"({"bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
    R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})";

// A dressage test of one table with two movements.
inline constexpr std::string_view kTwoMovementTest =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 1}, {"nummer": 2, "koeffizient": 2}]}]})";

class ClassesShow {
 public:
  PublishedClass& published(std::uint64_t id, std::string number, std::string discipline,
                            std::string date = "2024-05-01") {
    PublishedClass& published = import_.published_classes.emplace_back();
    published.id = id;
    published.number = std::move(number);
    published.discipline = std::move(discipline);
    published.date = std::move(date);
    return published;
  }

  Person& person(std::uint64_t id, std::string last = "") {
    Person& person = import_.persons.emplace_back();
    person.id = id;
    person.last_name = last.empty() ? "Rider " + std::to_string(id) : std::move(last);
    return person;
  }

  // An entry of rider `rider` (a person made here when new) with horse
  // `horse` (none: no horse).
  Entry& entry(std::uint64_t id, std::uint64_t published, std::uint64_t rider,
               std::optional<std::uint64_t> horse = std::nullopt) {
    if (!has_person(rider)) person(rider);
    Entry& entry = import_.entries.emplace_back();
    entry.id = id;
    entry.published = published;
    entry.rider = rider;
    entry.horse = horse;
    return entry;
  }

  Team& team(std::string id, std::uint64_t published) {
    Team& team = import_.teams.emplace_back();
    team.id = std::move(id);
    team.published = published;
    team.name = "Team " + team.id;
    return team;
  }

  ScoringTableDef& table(std::uint32_t id, std::string code = "A",
                         std::string_view definition = kOneRoundTable) {
    ScoringTableDef& table = import_.scoring_tables.emplace_back();
    table.id = id;
    table.code = std::move(code);
    table.name = "Table " + std::to_string(id);
    table.definition = std::string(definition);
    return table;
  }

  ProgrammeDef& programme(std::uint32_t id, std::string name = "Test",
                          std::string_view definition = kTwoMovementTest) {
    ProgrammeDef& programme = import_.programmes.emplace_back();
    programme.id = id;
    programme.name = std::move(name);
    programme.max_points = Decimal(30);
    programme.definition = std::string(definition);
    return programme;
  }

  CategoryDef& category(std::uint32_t id, std::optional<std::uint32_t> programme) {
    CategoryDef& category = import_.categories.emplace_back();
    category.id = id;
    category.programme = programme;
    return category;
  }

  // A change recorded after the import, in order.
  ClassesShow& then(Change change) {
    later_.push_back(std::move(change));
    return *this;
  }

  // A class set up by hand (no builder), with its start list of entries in
  // order when given.
  ClassesShow& set_class(Class cls, const std::vector<std::uint64_t>& starts = {}) {
    const std::string id = cls.id;
    then(ClassSet{std::move(cls), std::nullopt});
    if (!starts.empty()) {
      StartsSet set;
      set.class_id = id;
      for (std::uint64_t entry : starts) {
        set.starts.push_back(Start{entry, static_cast<std::uint32_t>(set.starts.size() + 1),
                                   std::nullopt, std::nullopt});
      }
      then(std::move(set));
    }
    return *this;
  }

  ShowState state() const {
    std::vector<Operation> operations;
    std::uint64_t millis = 1000;
    auto add = [&operations, &millis](Change change) {
      ++millis;
      Stamp stamp{millis, 0, "t"};
      operations.push_back(
          Operation{"t:" + std::to_string(millis) + ":0", stamp, "test", std::move(change)});
    };
    add(import_);
    for (const Change& change : later_) add(change);
    ShowState state = rebuild_show_state(std::move(operations));
    EXPECT_TRUE(state.conflicts.empty())
        << (state.conflicts.empty() ? "" : state.conflicts.front().message);
    return state;
  }

 private:
  bool has_person(std::uint64_t id) const {
    for (const Person& person : import_.persons) {
      if (person.id == id) return true;
    }
    return false;
  }

  EventImported import_;
  std::vector<Change> later_;
};

inline Class plain_class(std::string id, std::string number, std::uint64_t published = 1,
                         std::string date = "2024-05-01") {
  Class cls;
  cls.id = std::move(id);
  cls.number = std::move(number);
  cls.published = published;
  cls.date = std::move(date);
  return cls;
}

// The builder's failure text; empty when it succeeds.
inline std::string failure_of(const std::function<void()>& builder) {
  try {
    builder();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

// The kind names of the changes, in order.
inline std::vector<std::string> kinds_of(const Changes& changes) {
  std::vector<std::string> kinds;
  for (const Change& change : changes) kinds.emplace_back(change_kind_name(change));
  return kinds;
}

inline const Class& set_class_of(const Change& change) {
  return *std::get<ClassSet>(change).class_;
}

inline const StartsSet& starts_of(const Change& change) {
  return std::get<StartsSet>(change);
}

// The entries of a start list, in list order.
inline std::vector<std::uint64_t> entries_of(const std::vector<Start>& starts) {
  std::vector<std::uint64_t> out;
  for (const Start& start : starts) out.push_back(start.entry);
  return out;
}

// "entry/order/number/team" for each start, in list order.
inline std::vector<std::string> rows_of(const std::vector<Start>& starts) {
  const auto text = [](const std::optional<std::uint32_t>& n) {
    return n ? std::to_string(*n) : std::string("-");
  };
  std::vector<std::string> out;
  for (const Start& start : starts) {
    out.push_back(std::to_string(start.entry) + "/" + std::to_string(start.order) + "/" +
                  text(start.start_number) + "/" + text(start.team_order));
  }
  return out;
}

// Applies changes to a state as stored operations would, in order, and
// answers the refusal messages.
inline std::vector<std::string> apply_changes(ShowState& state, const Changes& changes) {
  std::vector<std::string> refusals;
  std::uint64_t millis = state.last_stamp ? state.last_stamp->millis + 1 : 5000;
  for (const Change& change : changes) {
    Stamp stamp{millis, 0, "u"};
    Operation operation{"u:" + std::to_string(millis) + ":0", stamp, "test", change};
    ++millis;
    if (auto refusal = state_apply_operation(state, operation)) refusals.push_back(*refusal);
  }
  return refusals;
}

}  // namespace corvano::edits::testing
