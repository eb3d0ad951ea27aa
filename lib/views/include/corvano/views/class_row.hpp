#pragma once
// The one-line summary of a set-up class that every class view, the sending
// view and the start-list print carry: identity and texts, how many start, do
// not start and have a result, status, what went to the federation and
// whether it changed since, numbering, entries on no start list, and the
// division advice. Pure functions of the state; none of them fails.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views {

struct ClassRow {
  std::string id;
  std::uint64_t published = 0;
  std::string number;
  std::string name;
  std::string title;
  std::string date;
  std::string time;
  std::string discipline;
  std::string category;
  std::string scoring;
  std::uint64_t starters = 0;
  std::uint64_t not_starting = 0;
  std::uint64_t results = 0;
  std::string status;  // "planned", "running", "final"
  std::optional<std::uint64_t> start_lists_sent;
  std::optional<std::uint64_t> results_sent;
  std::optional<std::string> qualifier;
  bool results_changed = false;
  bool start_lists_changed = false;
  bool numbered = false;
  std::uint64_t unplaced = 0;
  std::optional<std::uint64_t> divide_into;
  std::uint64_t over = 90;
  bool must_divide = false;
  std::optional<std::uint32_t> max_starters;
  std::optional<std::string> phase;
  std::optional<std::string> phase_of;
  std::vector<std::string> phases;
};

// The class's row.
ClassRow build_class_row(const show::ShowState& state, const show::Class& cls);

// The class's trimmed name; without one, the published class's category text
// (else category) and the scoring text, the non-empty ones joined by " · ".
std::string class_title(const show::ShowState& state, const show::Class& cls);

// The entries of a published class that are neither on the waiting list nor
// not starting and stand in none of the start lists of the classes set up
// from it, by id; none when no class is set up from it.
std::vector<std::uint64_t> unplaced_entries(const show::ShowState& state, std::uint64_t published);

// "planned", "running" or "final".
std::string class_status_text(show::ClassStatus status);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::ClassRow);
