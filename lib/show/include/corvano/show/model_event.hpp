#pragma once
// The event as the federation published it, its published classes, the prize
// money of a published class, the federation's definitions (scoring tables,
// programmes, categories, reasons, roles) and what was sent to the federation.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"

namespace corvano::show {

using base::Decimal;

struct Event {
  std::uint64_t id = 0;
  std::string number;
  std::vector<std::string> title;
  std::string place;
  std::string from;
  std::string to;
  bool fixed_start_numbers = false;
  bool start_numbers_assigned = false;
  std::string organiser;
  std::string postcode;
  std::vector<std::string> disciplines;
  std::optional<std::string> fed_last_change;
  nlohmann::json record;  // the federation's raw event record; null when none
};

struct PublishedClass {
  std::uint64_t id = 0;
  std::string number;
  std::string discipline;
  std::string category;
  std::optional<std::uint32_t> scoring_table;
  std::optional<std::uint32_t> team_size;
  std::uint32_t discipline_id = 0;
  std::optional<std::uint32_t> category_id;
  std::string category_text;
  std::uint32_t levels = 0;
  std::string date;
  std::optional<std::string> scoring_text;
  std::string description;
  std::vector<nlohmann::json> driving_phases;
  std::optional<Decimal> fee;
  nlohmann::json record;
};

// The prize money of one published class.
struct Prizes {
  Decimal minimum;
  std::vector<Decimal> amounts;  // rank 1 first
  std::vector<std::string> natural;
};

struct ScoringTableDef {
  std::uint32_t id = 0;
  std::string code;
  std::string name;
  std::string name_fr;
  std::string name_it;
  std::string definition;  // a JSON document held as text
};

struct ProgrammeDef {
  std::uint32_t id = 0;
  std::string name;
  Decimal max_points;
  std::string definition;  // a JSON document held as text
  std::optional<std::uint32_t> discipline_id;
};

struct CategoryDef {
  std::uint32_t id = 0;
  std::string code;
  std::optional<std::uint32_t> programme;
  nlohmann::json record;
};

// Why a competitor is out of a class.
struct ReasonDef {
  std::uint32_t id = 0;
  std::optional<std::string> discipline;
  std::string name;
};

// An official's role.
struct RoleDef {
  std::uint32_t id = 0;
  std::string code;
  bool in_class = false;
  std::string name_de;
  std::string name_fr;
  std::string name_it;
};

// The variants of Upload.
struct UploadResults {
  std::string class_id;
};

struct UploadStartLists {
  std::uint64_t published = 0;
};

struct UploadStartListsWithdrawn {
  std::uint64_t published = 0;
};

struct UploadEvent {};

struct UploadCombined {
  std::string ranking;
};

// What one sending to the federation carried.
struct Upload {
  using Results = UploadResults;
  using StartLists = UploadStartLists;
  using StartListsWithdrawn = UploadStartListsWithdrawn;
  using Event = UploadEvent;
  using Combined = UploadCombined;
  std::variant<Results, StartLists, StartListsWithdrawn, Event, Combined> value;
};

}  // namespace corvano::show

// JSON forms (declared in the matching *_json.cpp).
CORVANO_JSON_TYPE(corvano::show::Event);
CORVANO_JSON_TYPE(corvano::show::PublishedClass);
CORVANO_JSON_TYPE(corvano::show::Prizes);
CORVANO_JSON_TYPE(corvano::show::ScoringTableDef);
CORVANO_JSON_TYPE(corvano::show::ProgrammeDef);
CORVANO_JSON_TYPE(corvano::show::CategoryDef);
CORVANO_JSON_TYPE(corvano::show::ReasonDef);
CORVANO_JSON_TYPE(corvano::show::RoleDef);
CORVANO_JSON_TYPE(corvano::show::Upload);
