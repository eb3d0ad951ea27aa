/*
 * Builds a ShowState record by record and reduces a sorted list to plain ids, so that a test can
 * compare an order with a list of numbers.
 */
#pragma once
// Small shows and a stable-sort helper for the sort-order tests.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::show::testing {

struct Show {
  show::ShowState state;

  // An id already present has these fields overwritten and its others kept. The reference is to
  // the record held in the state, so a test can set further fields through it.
  show::Person& person(std::uint64_t id, const std::string& first, const std::string& last) {
    show::Person& p = state.persons[id];
    p.id = id;
    p.first_name = first;
    p.last_name = last;
    return p;
  }

  show::Horse& horse(std::uint64_t id, const std::string& name) {
    show::Horse& h = state.horses[id];
    h.id = id;
    h.name = name;
    return h;
  }

  show::Entry& entry(std::uint64_t id, std::uint64_t rider,
                     std::optional<std::uint64_t> horse = std::nullopt) {
    show::Entry& e = state.entries[id];
    e.id = id;
    e.rider = rider;
    e.horse = horse;
    return e;
  }
};

inline show::Start start(std::uint64_t entry, std::uint32_t order = 0,
                         std::optional<std::uint32_t> number = std::nullopt,
                         std::optional<std::uint32_t> team_order = std::nullopt) {
  return show::Start{entry, order, number, team_order};
}

// The elements sorted stably by `less`, each written by `id_of`.
template <typename T, typename Less, typename IdOf>
auto sorted(std::vector<T> items, Less less, IdOf id_of) {
  // Elements that `less` holds equal keep their input order, which lets a test tell a tie from a
  // decided order.
  std::ranges::stable_sort(items, less);
  // front() only names a type here and is not run, so an empty list gives an empty result.
  std::vector<decltype(id_of(items.front()))> ids;
  for (const auto& item : items) ids.push_back(id_of(item));
  return ids;
}

inline std::uint64_t entry_of(const show::Start& s) {
  return s.entry;
}

}  // namespace corvano::show::testing
