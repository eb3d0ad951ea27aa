#pragma once
// The smaller views: the horses of a show, what was sent to the federation
// and whether it changed since, the facts of a published class, the show
// days the class settings offer, times in minutes and seconds, and the name
// and town of a person or official. All read the state only; none fails.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

struct HorseRow {
  std::uint64_t id = 0;
  std::string name;
  std::string signalement;
  std::string owner;
};

struct SentView {
  std::uint64_t millis = 0;
  std::string author;
};

struct SendRow {
  ClassRow class_row;  // "class"
  std::optional<SentView> results_sent;
  bool results_changed = false;
  bool lists_here = false;
  std::optional<SentView> start_lists_sent;
  bool start_lists_changed = false;
};

struct SendingView {
  std::optional<SentView> event_sent;
  std::vector<SendRow> rows;
};

// A judge of a class as the sheets and multitest views list it.
struct JudgeView {
  std::string assignment;
  std::string letter;
  std::string name;
};

HorseRow build_horse_row(const show::Horse& horse);

// Every horse of the show by name (bytes), equal names in id order.
std::vector<HorseRow> build_horse_rows(const show::ShowState& state);

// The sending row of a class row; none when the show no longer holds the
// class. `listed` holds the published classes whose start lists an earlier
// row carries. A class made of phases counts the lines of its overall as
// its results.
std::optional<SendRow> build_send_row(const ClassRow& row, const show::ShowState& state,
                                      std::set<std::uint64_t>& listed);

// The sending screen: every class row of the show view, in its order.
SendingView build_sending_view(const show::ShowState& state);

// The facts of a published class with the counts of its entries; null when
// the show holds no published class with the id.
nlohmann::json published_class_facts(const show::ShowState& state, std::uint64_t published);

// Each day from the first date to the last ("YYYY-MM-DD", read from the
// first ten bytes), at most 31; empty when a date does not read or the last
// is before the first.
std::vector<std::string> show_days(std::string_view from, std::string_view to);

// Seconds as minutes, a colon and the seconds (75 gives 1:15, 65.5 gives
// 1:05.5): `show::clock_text`.
std::string format_class_number(const base::Decimal& seconds);

// Name ("first last", not trimmed) and town of a person of the show, else of
// an official; "#" and the id with an empty town when neither holds it.
std::pair<std::string, std::string> find_person_and_official(const show::ShowState& state,
                                                             std::uint64_t person);

JudgeView judge_view(const show::Assignment& assignment, const show::ShowState& state);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::HorseRow);
CORVANO_JSON_TYPE(corvano::views::SentView);
CORVANO_JSON_TYPE(corvano::views::SendRow);
CORVANO_JSON_TYPE(corvano::views::SendingView);
CORVANO_JSON_TYPE(corvano::views::JudgeView);
