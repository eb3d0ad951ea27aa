#pragma once
// Rankings over several classes of a show, computed from the current state
// whenever they are asked for: the same rider with the same horse in every
// class (or the same team); eliminated or retired in a class: after the
// others, without a rank; absent from a class: at the end; 30 % are placed.
// Also the results of one class per rider-and-horse pair, which the
// qualifier results read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show {

using base::Decimal;

// The horse of a rider-and-horse pair: none, a registered horse by id, or a
// guest horse by its name.
using CombinedHorse = std::variant<std::monostate, std::uint64_t, std::string>;

struct CombinedPair {
  std::uint64_t rider = 0;
  CombinedHorse horse;
  friend auto operator<=>(const CombinedPair&, const CombinedPair&) = default;
};

// A team by its trimmed name, made unique within a class ("A", "A (2)").
struct CombinedTeam {
  std::string label;
  friend auto operator<=>(const CombinedTeam&, const CombinedTeam&) = default;
};

// A competitor across classes.
using CombinedKey = std::variant<CombinedPair, CombinedTeam>;

// One competitor's result in one class.
struct CombinedClassResult {
  std::optional<std::string> team;  // the team id of a team's result
  std::optional<std::uint32_t> rank;
  // The result's entry; for a team, its lowest entry id (0 without one).
  std::uint64_t entry = 0;
  std::optional<Decimal> faults;
  std::optional<Decimal> time;
  std::optional<Decimal> percentage;
};

// One line of a combined ranking.
struct CombinedRankingLine {
  std::vector<std::optional<CombinedClassResult>> cells;  // one per class, in class order
  CombinedKey competitor;
  std::optional<std::uint32_t> rank;
  std::optional<Decimal> total;
  std::optional<Decimal> tie_break;
  bool placed = false;
};

// The pair an entry stands for: its rider and its guest horse, else its
// registered horse.
CombinedPair entry_pair_key(const Entry& entry);

// A class's ranking and its results by pair (a pair ranked twice keeps its
// strictly better rank).
struct ClassPairResults {
  RankedClass ranking;
  std::map<CombinedKey, CombinedClassResult> results;
};

// Throws a `Failure` "class {}: {}" (the class's number, or its id) when the
// class cannot be ranked.
ClassPairResults class_pair_results(const ShowState& state, const std::string& class_id);

// The ranking's lines in ranking order. Throws a `Failure` "unknown ranking
// {}", or "class {}: {}" for the first class that cannot be ranked.
std::vector<CombinedRankingLine> combined_ranking(const ShowState& state,
                                                  const std::string& ranking_id);

// Every combined ranking's number: its own, or its highest class's number, a
// point and the first free count.
std::map<std::string, std::string> combined_number_index(const ShowState& state);

// The ranking's number; empty for an id no ranking has.
std::string combined_ranking_number(const ShowState& state, const std::string& ranking_id);

// The number a ranking over these classes gets: the number of the ranking
// with that id while its classes are the same, else a new one that no other
// ranking has.
std::string combined_number_for_classes(const ShowState& state,
                                        const std::optional<std::string>& ranking_id,
                                        const std::vector<std::string>& class_ids);

}  // namespace corvano::show
