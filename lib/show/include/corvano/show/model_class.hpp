#pragma once
// A class as the office runs it, with its phases, its status and the layout of
// its start list.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/show/model_options.hpp"

namespace corvano::show {

// What a phase of a class made of phases is.
enum class PhaseKind {
  Dressage,
  Jumping,
  Cross,
  Marathon,
  Cones,
  Derby,
  Open,
  Multitest,
  Presentation
};

// The kind's written name, its JSON form ("dressage", ... "presentation").
std::string phase_kind_name(PhaseKind kind);
// The kind's name in messages ("Dressage", ... "Presentation").
std::string_view phase_kind_display_name(PhaseKind kind);
// The kind a phase or discipline code names, after ASCII lower-casing; none
// for any other text.
std::optional<PhaseKind> phase_kind_from_code(std::string_view code);

enum class ClassStatus { Planned, Running, Final };

// A time of day in minutes since midnight.
struct TimeOfDay {
  std::uint16_t minutes = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// "HH:MM"; values of a day or more wrap round the clock.
std::string fmt_time_of_day(TimeOfDay time);

// The link of a phase class to the class it is a phase of.
struct Phase {
  std::string of;
  PhaseKind kind = PhaseKind::Dressage;
};

// One further line of a class (or of a combined ranking).
struct ExtraField {
  std::string key;
  std::string value;
};

// The variants of StartListLayout.
struct StartListLayoutPlain {};

struct StartListLayoutBlocks {
  std::uint32_t size = 0;
  std::vector<std::string> headings;
  bool move_up = false;
};

struct StartListLayoutStartTimes {
  TimeOfDay first;
  std::uint32_t minutes = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> breaks;
  bool move_up = false;
};

struct StartListLayout {
  using Plain = StartListLayoutPlain;
  using Blocks = StartListLayoutBlocks;
  using StartTimes = StartListLayoutStartTimes;
  std::variant<Plain, Blocks, StartTimes> value;
};

struct StartListSetup {
  StartListLayout layout;
  // A separating line after the n-th start, with its text.
  std::optional<std::pair<std::uint32_t, std::string>> line_after;
};

struct Class {
  std::string id;
  std::uint64_t published = 0;
  std::string number;
  std::string name;
  std::string date;
  std::optional<std::uint32_t> scoring_table;
  std::optional<std::uint32_t> programme;
  ClassOptions options;
  ClassStatus status = ClassStatus::Planned;
  std::optional<std::vector<ExtraField>> extra_fields;
  std::optional<std::uint32_t> position;
  std::string time_text;
  std::optional<std::string> scoring_text;
  // Kept as given; a present null is a logo holding null, not "no logo".
  std::optional<nlohmann::json> logo;
  bool start_numbers_assigned = false;
  std::vector<std::string> teams;
  StartListSetup start_list;
  std::string sponsor;
  std::optional<Phase> phase;
  std::vector<std::string> phases;
};

}  // namespace corvano::show

// JSON forms (declared in the matching *_json.cpp).
CORVANO_JSON_TYPE(corvano::show::PhaseKind);
CORVANO_JSON_TYPE(corvano::show::ClassStatus);
CORVANO_JSON_TYPE(corvano::show::TimeOfDay);
CORVANO_JSON_TYPE(corvano::show::Phase);
CORVANO_JSON_TYPE(corvano::show::ExtraField);
CORVANO_JSON_TYPE(corvano::show::StartListLayout);
CORVANO_JSON_TYPE(corvano::show::StartListSetup);
CORVANO_JSON_TYPE(corvano::show::Class);
