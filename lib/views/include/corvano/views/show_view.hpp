#pragma once
// The show as its first screen shows it (the event, the set-up classes by
// day, the published classes not set up yet, three counts and the combined
// rankings) and the much smaller summary of one show file that the library
// lists. Both read the state only and cannot fail.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

struct EventView {
  std::uint64_t id = 0;
  std::string number;
  std::vector<std::string> title;
  std::string place;
  std::string from;
  std::string to;
  std::string organiser;
  std::vector<std::string> disciplines;
  bool fixed_numbers = false;
  bool numbers_assigned = false;
  // Why the switch of fixed numbers, and numbering the whole show, would be
  // refused (a final class keeps its numbers); none when they would not.
  std::optional<std::string> fixed_numbers_refusal;
  std::optional<std::string> number_show_refusal;
};

struct Day {
  std::string date;
  std::vector<ClassRow> classes;
};

// A published class from which no class is set up.
struct PublishedRow {
  std::uint64_t id = 0;
  std::string number;
  std::string date;
  std::string discipline;
  std::string category;
  std::string scoring;
  std::uint64_t entries = 0;
};

struct CombinedClass {
  std::string id;
  std::string number;
  std::string date;
};

// A combined ranking's definition as a row.
struct CombinedRow {
  std::string id;
  std::string name;
  std::string method;  // "penalties", "ranks", "percentages"
  std::string tie;     // "none", "faults", "result"; "rank"; "percentage"
  std::optional<std::string> tie_break;
  std::vector<CombinedClass> classes;
  std::string number;
};

struct ShowView {
  std::string id;
  std::optional<EventView> event;
  std::vector<Day> days;
  std::vector<PublishedRow> not_set_up;
  std::uint64_t entries = 0;
  std::uint64_t riders = 0;
  std::uint64_t horses = 0;
  std::vector<CombinedRow> combined;
};

// One show file in the library listing.
struct ShowSummary {
  std::string id;
  std::optional<EventView> event;
  std::uint64_t entries = 0;
  std::uint64_t classes = 0;
  std::uint64_t results = 0;
  bool rehearsal = false;
  bool training = false;
};

// The event of the state; none when the show has no event yet.
std::optional<EventView> event_view(const show::ShowState& state);

// The show view under the name the caller gives.
ShowView build_show_view(const show::ShowState& state, const std::string& id);

// The library's summary of one show. "results" counts the classes that have
// results (`show::class_has_results`), each once.
ShowSummary build_show_summary(const std::string& id, const show::ShowState& state, bool rehearsal,
                               bool training);

// The row of a published class, with the number of its entries.
PublishedRow build_published_row(const show::PublishedClass& published,
                                 const show::ShowState& state);

// The published classes no class is set up from, in ascending id.
std::vector<PublishedRow> collect_not_set_up(const show::ShowState& state);

// A combined ranking's row.
CombinedRow build_combined_row(const show::ShowState& state, const show::CombinedRanking& ranking);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::EventView);
CORVANO_JSON_TYPE(corvano::views::Day);
CORVANO_JSON_TYPE(corvano::views::PublishedRow);
CORVANO_JSON_TYPE(corvano::views::CombinedClass);
CORVANO_JSON_TYPE(corvano::views::CombinedRow);
CORVANO_JSON_TYPE(corvano::views::ShowView);
CORVANO_JSON_TYPE(corvano::views::ShowSummary);
